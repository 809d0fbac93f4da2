// The wall editor: walls of the archive composed from layers and materials, their K
// computed, rows deleted and inserted, walls switched, created, duplicated and removed, the
// archive listed and saved to "pareti_nuove.csv". The editor works on a copy of the whole
// archive (CopiaPareti), into which the grid's wall is stored (switch, new wall, compute,
// print, save); the program's archive and the file change only on "Esci e salVa".
#pragma once
#include "app/interfaccia.h"
#include "data/archivio.h"
#include "data/copia_pareti.h"
#include "archive/griglia_strati.h"
#include "archive/pannello_caratteristiche.h"
#include <cstdint>
#include <memory>
#include <string>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;
class QButtonGroup;
class QTableWidget;

namespace quintaro {

struct Calcolo;
struct Dati;
struct Tparete;
class Dialoghi;
class Finestre;
class Messaggi;
class PannelloSezione;

class Tkappa : public FinestraModale {
  Q_OBJECT
 public:
  Tkappa(Dati& dati, Calcolo& c, Finestre& finestre, Dialoghi& dialoghi, Messaggi& messaggi,
         QWidget* genitore = nullptr);

  std::uint16_t parete_edit = 1;
  std::uint16_t riga_corr = 1;

  void inizia() override;
  void disponi(QSize schermo);
  void titolo_archivio();
  void svuota_riga(int r);
  void lista_pareti();
  // Shows wall w in the grid and makes a fresh copy of it to edit.
  void mostra_parete(std::uint16_t w);
  // Stores the grid (and the copy's material numbers) into wall w, appending it when it is
  // the new wall; false (with one message, the cells marked) when a cell or a name cannot
  // be stored, and then nothing is stored.
  bool memorizza_parete(std::uint16_t w);
  // Stores the copy when it has changes since the last store; true when nothing is left
  // unstored.
  bool memorizza_se_modificata();
  double resistenza_liminare();
  // K of the grid into rows 1..10 and the copy; false when a number cell is not a number.
  bool calcola_parete();
  // The wall the grid holds, as memorizza_parete would store it, without storing it;
  // false (with the message, unless `in_silenzio`) when it cannot be stored.
  bool parete_dalla_griglia(Tparete& p, bool in_silenzio = false);
  // The periodic characteristics of a wall.
  void mostra_caratteristiche(const Tparete& p);
  // The panel for the wall the grid holds now (emptied when the grid cannot be read).
  void aggiorna_caratteristiche();
  // Everything shown from the grid as it holds the wall now, quietly: the R column, the
  // surface resistance and the summary, the section and the panel, the caption, the wall's
  // entry in the list. A cell that is not a number is marked and the results are cleared.
  void aggiorna_vista();

  // Saves the archive to "pareti_nuove.csv" by the data folder's writer rule: a file
  // holding walls beyond the archive is replaced only when the user confirms; a file
  // changed on disk since it was read is not replaced, and the user may reload it, the
  // wall being edited staying in the editor to be stored and saved again.
  bool salva_archivio();
  // The archive copy this visit works on.
  const CopiaPareti& archivio() const { return *archivio_; }
  // A wall's entry in the wall list: name (`nome` characters, cut or padded) and K.
  static std::string voce_parete(const Tparete& p, std::size_t nome = 20);
  // The characters of name the wall list holds at its width now (at least 20).
  std::size_t caratteri_lista() const { return caratteri_lista_; }

  // The wall created in this visit (with "Nuova parete") and saved to the file: its number
  // in the program's archive, which becomes the main window's current wall; 0 when none.
  std::uint16_t nuova_salvata() const { return nuova_salvata_; }

  // Changes since the last store (grid, name, position, type, material numbers).
  bool modificata() const { return modificata_; }
  // The wall being edited is a new one, not yet in the archive (parete_edit = n_pareti + 1).
  bool nuova() const { return nuova_; }
  // The working copy: material numbers of the layers, and K of the last computation.
  Tparete copia() const;

  // Grid cell (row 1..10, column 1..5) as the description counts them.
  QString cella(int riga, int colonna) const;
  void imposta_cella(int riga, int colonna, const QString& testo);

  GrigliaStrati* StringGrid1;
  QListWidget* ListBox1;  // materials
  QListWidget* ListBox2;  // walls
  QLineEdit* Edit1;
  QGroupBox* RadioGroup1;  // "disposizione"
  QGroupBox* RadioGroup2;  // "tipo "
  QButtonGroup* disposizione;
  QButtonGroup* tipo;
  QPlainTextEdit* Memo1;
  QLabel* Label10;                 // "caratteristiche dinamiche"
  QLabel* ordine;                  // which side layer 1 and the last layer face
  PannelloCaratteristiche* caratteristiche;  // label and value of each periodic characteristic
  PannelloSezione* sezione;       // the wall's section drawing
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label7;
  QLabel* Label9;
  QPushButton* BitBtn4;  // "&Calcola parete corrente"
  QPushButton* BitBtn6;  // "C&Ancella riga corrente"
  QPushButton* BitBtn8;  // "&Inserisce una riga alla posizione corrente"
  QPushButton* BitBtn7;  // "&Stampa"
  QPushButton* BitBtn5;  // "&Help"
  QPushButton* BitBtn1;  // "&ESCI senza salvare"
  QPushButton* BitBtn2;  // "Esci e sal&Va "
  QPushButton* BitBtn3;  // "&Nuova parete"
  QPushButton* Elimina;  // "Elimina parete"
  QPushButton* Duplica;  // "Duplica parete"

 public slots:
  void ass(int riga, int colonna, int riga_prima, int colonna_prima);
  void ListBox1Click(QListWidgetItem* voce);
  void ListBox2Click(QListWidgetItem* voce);
  void RadioGroup1Click();
  void RadioGroup2Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void BitBtn5Click();
 public:
  // "Help" and F1: the manual at the editor's chapter (set by whoever owns the manual).
  std::function<void()> aiuto;
 public slots:
  void BitBtn6Click();
  void BitBtn7Click();
  void inseriscoriga();
  void elimina_parete();
  void duplica_parete();
  // Closing ("ESCI senza salvare", the window's close box) with unstored changes asks
  // whether to store them, discard them or stay.
  void reject() override;

 protected:
  // Escape cancels a cell edit (the cell editor takes it) and never closes the window.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void segna_modificata();
  // The caption: the archive (on opening, after a removal), the wall being edited (name and
  // K as the grid holds them) or the new wall not yet stored.
  enum class Titolo { archivio, parete, nuova };
  Titolo titolo_ = Titolo::archivio;
  void aggiorna_titolo();
  // The wall list refilled with the edited wall highlighted (none for a new wall).
  void aggiorna_lista();
  // The copy written to the file, with the questions its outcome asks.
  bool scrivi_archivio();
  // The file as another program saved it, merged into the copy.
  void ricarica_archivio();
  // Numbers of columns 2..4 of rows 1..8; false, with one message and the bad cells
  // marked, when a cell is neither empty nor a number.
  bool leggi_numeri(double (&valori)[9][5]);
  Dati& d_;
  Calcolo& c_;
  Finestre& finestre_;
  Dialoghi& dialoghi_;
  Messaggi& messaggi_;
  std::unique_ptr<CopiaPareti> archivio_;
  Tparete parete_;
  bool modificata_ = false;
  bool nuova_ = false;
  bool caricando_ = false;  // the grid is being filled by the program, not typed
  // The wall created in this visit, by its number in the copy (0: none, or removed).
  std::uint16_t creata_ = 0;
  std::uint16_t nuova_salvata_ = 0;
  std::size_t caratteri_lista_ = 20;
};

}  // namespace quintaro
