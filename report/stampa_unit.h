// The report window: the collected report lines with their titles and tables, the closing
// block, printing, saving (rich text, PDF, web page, text) and a cut/copy/paste menu.
#pragma once
#include "app/interfaccia.h"
#include <QString>
#include <functional>
#include <vector>

#include "progetto/intestazione.h"
#include "graphs/file_svg.h"
#include "relazione/relazione.h"
#include "report/tabulato.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QMenu;
class QAction;

namespace quintaro {

struct Calcolo;
class Dialoghi;
class Messaggi;
class DialogoRelazione;

class TForm_stampa : public FinestraModale {
  Q_OBJECT
 public:
  TForm_stampa(Calcolo& c, Dialoghi& dialoghi, Messaggi& messaggi, QWidget* genitore = nullptr);

  // Callers clear the text (and the summary) before a new report; each activation appends
  // the buffered lines.
  void svuota();
  // The run's summary, shown above the report and not part of it; empty for none.
  void imposta_sintesi(const QString& html);
  // The run's charts, offered by "Grafici" (hidden when there are none).
  void imposta_grafici(std::vector<GraficoCalcolo> g);
  const std::vector<GraficoCalcolo>& grafici() const { return grafici_; }
  // Activation: layout, line transfer, closing block.
  void inizia() override;
  void disponi(QSize schermo);

  // What the window holds now, the user's edits included, one line per paragraph.
  Tabulato contenuto() const;
  // Saves the content; the format follows the extension (.rtf .pdf .html/.htm .txt).
  bool salva(const QString& percorso);
  // The file types of "salva su File"; the chosen one gives a name without extension its own.
  static constexpr const char* filtri_tabulato =
      "Testo formattato (*.rtf);;Documento PDF (*.pdf);;Pagina web (*.html *.htm);;Testo (*.txt)";

  QLabel* sintesi;  // above the report, outside it
  QPlainTextEdit* RichEdit1;  // lays out lazily: a 20 000-line report opens at once
  QPushButton* BitBtn1;  // "Esci"
  QPushButton* BitBtn2;  // "&Stampa"
  QPushButton* BitBtn3;  // "salva su &File"
  QPushButton* BitBtn4;  // "&Relazione": the calculation document of the run
  QPushButton* BitBtn5;  // "&Grafici": the run's charts, one at a time
  QMenu* menu_grafici;   // one item per chart, by its title
  // Opens a chart in the graph window (set by whoever owns that window).
  std::function<void(const GraficoCalcolo&)> mostra_grafico;
  // The studies run since the program started, for the document (set by whoever owns them).
  std::function<StudiRelazione()> studi_fatti;
  // The open project's header, which the document takes (set by whoever owns the project).
  std::function<Intestazione()> intestazione_progetto;
  // Readies the document dialog each time it opens: its folder (the project's), its help.
  std::function<void(DialogoRelazione&)> prepara_relazione;
  // The document dialog, made at the first "Relazione" (nullptr before).
  DialogoRelazione* dialogo_relazione = nullptr;
  // Whether the window shows one wall's run (not a listing, not all the examples at once).
  bool corsa_singola() const;
  QMenu* PopupMenu1;
  QAction* taglia1;
  QAction* copia1;
  QAction* incolla1;

 public slots:
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void BitBtn5Click();
  void vai_popup(const QPoint& dove);

  private:
  void aggiungi(const std::vector<RigaTabulato>& righe);
  std::vector<GraficoCalcolo> grafici_;
  Calcolo& c_;
  Dialoghi& dialoghi_;
  Messaggi& messaggi_;
};

}  // namespace quintaro
