// The main window: a text area, a status line and the row of commands from which every
// other window and every calculation starts.
#pragma once
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>
#include <string>

#include "graphs/file_svg.h"
#include "progetto/sessione.h"

class QAction;
class QCloseEvent;
class QLabel;
class QMenu;
class QPushButton;
class QTextEdit;

class QFontMetrics;

namespace quintaro {

// `testo`, fields parted by "   |   ", with a line break before each field that would pass
// `larghezza` pixels: lines break between fields only.
QString a_capo_fra_campi(const QString& testo, const QFontMetrics& m, int larghezza);

struct Calcolo;
struct Dati;
class Dialoghi;
class Finestre;
class Messaggi;

inline constexpr const char* titolo_principale =
    "Quintaro in regime variabile con pompa di calore e regolazione PI";

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  TForm1(Calcolo& c, Finestre& finestre, Dialoghi& dialoghi, Messaggi& messaggi,
         QWidget* genitore = nullptr);

  // Activation: title, layout, captions, empty text area, status line.
  void inizia();
  void disponi(QSize schermo);

  QTextEdit* Memo1;
  QLabel* stato;  // current province, wall of the next "Calcola", dt
  std::string ultima_relazione;  // the last document written, named in the status line
  QPushButton* BitBtn1;   // "&USCITA"
  QPushButton* BitBtn2;   // "DATI calcolo"
  QPushButton* BitBtn3;   // "Calcola"
  QPushButton* BitBtn10;  // "Esempi"
  QPushButton* BitBtn4;   // "Stampa"
  QPushButton* BitBtn6;   // "Scelta località"
  QPushButton* BitBtn7;   // "Scelta parete"
  QPushButton* BitBtn8;   // "Pareti"
  QPushButton* BitBtn9;   // "Materiali"
  QPushButton* BitBtn5;   // "Documentazione"
  QPushButton* BitBtn11;  // "Studi"
  QPushButton* BitBtn12;  // "Progetto": the menu of the project commands
  QPushButton* BitBtn13;  // "Zona": the heated zone's elements and its design heat load
  QMenu* menu_progetto;
  QAction* azione_nuovo;        // "Nuovo progetto"
  QAction* azione_apri;         // "Apri progetto…"
  QAction* azione_salva;        // "Salva progetto"
  QAction* azione_salva_come;   // "Salva progetto come…"
  QAction* azione_intestazione; // "Intestazione del progetto…"
  std::vector<QAction*> azioni_recenti;  // the last projects opened

  // The open project; the file of the recent projects (empty: none kept); the archive a
  // project's missing wall can be added to (nullptr: not offered).
  SessioneProgetto progetto;
  std::string file_recenti;
  Dati* archivio = nullptr;

 public slots:
  void avvia();
  void calcola();
  void BitBtn10Click();
  void BitBtn4Click();
  void BitBtn6Click();
  void BitBtn7Click();
  void BitBtn8Click();
  void BitBtn9Click();
  void BitBtn5Click();
  void BitBtn11Click();
  void BitBtn13Click();
  // The project commands. Each asks first about unsaved changes where they would be lost;
  // false when nothing was done (cancelled, refused).
  bool nuovo_progetto();
  bool apri_progetto();
  bool apri_progetto(const std::string& percorso);
  bool salva_progetto();
  bool salva_progetto_come();
  void intestazione_progetto();
  // Rebuilds the recent projects at the end of the menu.
  void aggiorna_recenti();

 protected:
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 public:
  // Before a run and when a window of the archives opens: the walls' and materials' files
  // another program changed since are read again, and the user is told which changed.
  void rileggi_archivi();

 private:
  // Runs `esegui`; a refusal shows its message, an unstable wall offers its stable dt.
  bool esegui_con_offerta(const std::function<bool(std::string&)>& esegui);
  // Unsaved changes: save, discard or stay (the default). True when the caller may go on.
  bool chiedi_se_salvare();
  bool apri_senza_chiedere(const std::string& percorso);
  bool scrivi_progetto(const std::string& percorso, Impronta letta);
  // The charts the run in progress asked for, sorted for the report (and cleared).
  std::vector<GraficoCalcolo> grafici_in_ordine();
  std::vector<GraficoCalcolo> grafici_;
  Calcolo& c_;
  Finestre& finestre_;
  Dialoghi& dialoghi_;
  Messaggi& messaggi_;
};

}  // namespace quintaro
