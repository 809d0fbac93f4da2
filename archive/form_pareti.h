// The wall editor: walls of the archive composed from layers and materials, their K
// computed, rows deleted and inserted, walls switched and created, the archive listed and
// saved to "pareti_nuove.csv".
#pragma once
#include "app/interfaccia.h"
#include <cstdint>
#include <string>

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
  Tkappa(Dati& dati, Calcolo& c, Finestre& finestre, Messaggi& messaggi,
         QWidget* genitore = nullptr);

  std::uint16_t parete_edit = 1;
  std::uint16_t riga_corr = 1;

  void inizia() override;
  void disponi(QSize schermo);
  void titolo_archivio();
  void svuota_riga(int r);
  void lista_pareti();
  void mostra_parete(std::uint16_t w);
  // Stores the grid into wall w; false (with one message, the cells marked) when a cell
  // or a name cannot be stored, and then nothing is stored.
  bool memorizza_parete(std::uint16_t w);
  double resistenza_liminare();
  // K of the grid into wall w and rows 1..10; false when a number cell is not a number.
  bool calcola_parete(std::uint16_t w);
  // The wall the grid holds, as memorizza_parete would store it into wall w, without
  // storing it; false (with the message) when it cannot be stored.
  bool parete_dalla_griglia(std::uint16_t w, Tparete& p);
  // The periodic characteristics of the wall in the grid (or of wall w as archived).
  void mostra_caratteristiche(const Tparete& p);

  // Grid cell (row 1..10, column 1..5) as the description counts them.
  QString cella(int riga, int colonna) const;
  void imposta_cella(int riga, int colonna, const QString& testo);

  QTableWidget* StringGrid1;
  QListWidget* ListBox1;  // materials
  QListWidget* ListBox2;  // walls
  QLineEdit* Edit1;
  QGroupBox* RadioGroup1;  // "disposizione"
  QGroupBox* RadioGroup2;  // "tipo "
  QButtonGroup* disposizione;
  QButtonGroup* tipo;
  QPlainTextEdit* Memo1;
  QLabel* Label10;                 // "caratteristiche dinamiche"
  QTableWidget* caratteristiche;  // label and value of each periodic characteristic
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
  void BitBtn6Click();
  void BitBtn7Click();
  void inseriscoriga();

  private:
  // Numbers of columns 2..4 of rows 1..8; false, with one message and the bad cells
  // marked, when a cell is neither empty nor a number.
  bool leggi_numeri(double (&valori)[9][5]);
  void segna(int riga, int colonna, bool errata);
  Dati& d_;
  Calcolo& c_;
  Finestre& finestre_;
  Messaggi& messaggi_;
};

}  // namespace quintaro
