// The "Relazione di calcolo" dialog: which sections, the header of the document, the file
// (PDF or web page) and whether to open it once written. Opened by the report window (the
// run and the studies) and by the "Studi" window (the studies).
#pragma once
#include <QDialog>
#include <functional>
#include <optional>

#include "progetto/intestazione.h"
#include "relazione/relazione.h"
#include "report/tabulato.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace quintaro {

class Dialoghi;
class Messaggi;

class DialogoRelazione : public QDialog {
  Q_OBJECT
 public:
  DialogoRelazione(const Dati& d, Dialoghi& dialoghi, Messaggi& messaggi, QWidget* genitore = nullptr);

  // What the document can hold: the run (none for the studies alone), the studies run, the
  // listing for the appendix, the province when there is no run. Sections without content
  // are shown disabled.
  void imposta(std::optional<CorsaRelazione> corsa, StudiRelazione studi,
               std::optional<Tabulato> tabulato, std::uint16_t provincia);

  SceltaSezioni scelta() const;
  Intestazione intestazione() const;
  void imposta_intestazione(const Intestazione& h);
  // Writes the document to the file named; false (the reason shown) when it cannot.
  bool crea_documento();
  // The last file written, empty before the first.
  const QString& scritto() const { return scritto_; }
  // The folder a file name without folder goes to: the open project's, else the user's
  // documents (never the program's folder).
  void imposta_cartella(const QString& cartella);
  const QString& cartella() const { return cartella_; }
  // Opens the manual at the document's chapter (F1 and "Aiuto"); set by the program.
  std::function<void()> aiuto;
  // Told the whole path of each document written (the main window's status line shows it).
  std::function<void(const QString& percorso)> scritta;

  QCheckBox *copertina, *localita, *parete, *dati, *risultati, *studi, *appendice;
  // Each study, under "studi": ticked by default only when of the run's own case and not
  // out of date; its text says which case.
  QCheckBox *studio_dimensionamento, *studio_confronto, *studio_mappa;
  QLineEdit *titolo, *committente, *luogo, *progettista;
  QPlainTextEdit* note;
  QRadioButton *pdf, *html;
  QLineEdit* file;
  QPushButton* sfoglia;  // "Sfoglia…"
  QCheckBox* apri;       // open in the system viewer once written
  QPushButton* crea;     // "Crea relazione"
  QPushButton* annulla;  // "Annulla", the default
  QPushButton* bottone_aiuto;  // "Aiuto" (F1)
  QLabel* esito;

 public slots:
  void sfoglia_click();
  void crea_click();
  void formato_cambiato();

 private:
  const Dati& d_;
  Dialoghi& dialoghi_;
  Messaggi& messaggi_;
  std::optional<CorsaRelazione> corsa_;
  StudiRelazione studi_;
  std::optional<Tabulato> tabulato_;
  std::uint16_t provincia_ = 0;
  QString scritto_;
  QString cartella_;
};

}  // namespace quintaro
