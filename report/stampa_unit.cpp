/*
 * Builds and drives the report window. The constructor makes the widgets and wires the buttons and
 * the edit menu. inizia lays them out full screen, composes the report from the calculation's line
 * buffer and appends it with aggiungi, which turns sizes and title flags into character formats.
 * contenuto reads those formats back from the edited text, so saving and the document dialog see
 * the user's edits, while printing and PDF use a wrapped clone of the document. Callers must call
 * svuota before a new report, because inizia only appends.
 */
#include "report/stampa_unit.h"

#include <QBuffer>
#include <QLabel>
#include <QMenu>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/interfaccia.h"
#include "common/testo.h"
#include "engine/stato.h"
#include "relazione/dialogo_relazione.h"

namespace quintaro {

TForm_stampa::TForm_stampa(Calcolo& c, Dialoghi& dialoghi, Messaggi& messaggi, QWidget* genitore)
    : FinestraModale(genitore), c_(c), dialoghi_(dialoghi), messaggi_(messaggi) {
  sintesi = new QLabel(this);
  sintesi->setTextFormat(Qt::RichText);
  sintesi->setTextInteractionFlags(Qt::TextSelectableByMouse);
  sintesi->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  sintesi->setWordWrap(true);
  sintesi->hide();
  RichEdit1 = new QPlainTextEdit(this);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
  RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
  BitBtn1 = new QPushButton(this);
  BitBtn2 = new QPushButton(this);
  BitBtn3 = new QPushButton(this);
  BitBtn4 = new QPushButton(this);
  // With autoDefault off, no button becomes the dialog's default on focus, so Enter does not press
  // one.
  BitBtn4->setAutoDefault(false);
  BitBtn5 = new QPushButton(this);
  BitBtn5->setAutoDefault(false);
  // imposta_grafici shows it only when the run has charts.
  BitBtn5->hide();
  menu_grafici = new QMenu(this);
  BitBtn1->setAutoDefault(false);
  BitBtn2->setAutoDefault(false);
  BitBtn3->setAutoDefault(false);
  PopupMenu1 = new QMenu(this);
  taglia1 = PopupMenu1->addAction("taglia");
  copia1 = PopupMenu1->addAction("copia");
  incolla1 = PopupMenu1->addAction("incolla");
  connect(taglia1, &QAction::triggered, RichEdit1, &QPlainTextEdit::cut);
  connect(copia1, &QAction::triggered, RichEdit1, &QPlainTextEdit::copy);
  connect(incolla1, &QAction::triggered, RichEdit1, &QPlainTextEdit::paste);
  // PopupMenu1 replaces the edit's own context menu and is opened at the click point by vai_popup.
  connect(RichEdit1, &QPlainTextEdit::customContextMenuRequested, this, &TForm_stampa::vai_popup);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm_stampa::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &TForm_stampa::BitBtn3Click);
  connect(BitBtn4, &QPushButton::clicked, this, &TForm_stampa::BitBtn4Click);
  connect(BitBtn5, &QPushButton::clicked, this, &TForm_stampa::BitBtn5Click);
  setWindowTitle("tabulato  calcolo");
}

void TForm_stampa::svuota() {
  RichEdit1->clear();
  imposta_sintesi({});
  imposta_grafici({});
}

void TForm_stampa::imposta_grafici(std::vector<GraficoCalcolo> g) {
  grafici_ = std::move(g);
  // The menu is rebuilt from scratch on every call. Each action captures its own copy of the
  // chart, so the chart stays valid after grafici_ is replaced.
  menu_grafici->clear();
  for (const GraficoCalcolo& k : grafici_) {
    QAction* a = menu_grafici->addAction(titolo_grafico(k.quale));
    connect(a, &QAction::triggered, this, [this, k] {
      if (mostra_grafico) mostra_grafico(k);
    });
  }
  BitBtn5->setVisible(!grafici_.empty());
  BitBtn5->setToolTip(grafici_.empty() ? QString()
                                       : "I grafici del calcolo: " +
                                             QString::number(grafici_.size()) +
                                             ", uno alla volta a tutto schermo");
}

void TForm_stampa::imposta_sintesi(const QString& html) {
  sintesi->setText(html);
  sintesi->setVisible(!html.isEmpty());
}

void TForm_stampa::disponi(QSize schermo) {
  const int W = schermo.width(), H = schermo.height();
  // The summary takes its height from the top of the report, which keeps its bottom.
  int alto_report = 0;
  // With no summary, alto_report stays 0 and the report starts at the top.
  if (!sintesi->text().isEmpty()) {
    sintesi->setFont(font_finestra(10));
    const int larghezza = frazione(0.985, W) - 10;
    // The summary is as tall as its wrapped text, capped at frazione(0.4, H), plus 6 pixels of
    // margin. The report below loses that much from its top, so its bottom edge does not move.
    alto_report = std::min(sintesi->heightForWidth(larghezza), frazione(0.4, H)) + 6;
    sintesi->setGeometry(5, 3, larghezza, alto_report - 6);
  }
  RichEdit1->setGeometry(0, alto_report, frazione(0.985, W), frazione(0.85, H) - alto_report);
  // QRect::bottom is the last pixel row, so +1 is just below the report. The buttons start 5
  // pixels lower and sit 5 pixels apart.
  const int alto = RichEdit1->geometry().bottom() + 1 + 5;
  // A fifth button when the run has charts: the row keeps within the window.
  const int larghezza = frazione(grafici_.empty() ? 0.24 : 0.19, W), altezza = frazione(0.06, H);
  BitBtn1->setGeometry(2, alto, larghezza, altezza);
  BitBtn2->setGeometry(BitBtn1->geometry().right() + 1 + 5, alto, larghezza, altezza);
  BitBtn3->setGeometry(BitBtn2->geometry().right() + 1 + 5, alto, larghezza, altezza);
  BitBtn4->setGeometry(BitBtn3->geometry().right() + 1 + 5, alto, larghezza, altezza);
  BitBtn5->setGeometry(BitBtn4->geometry().right() + 1 + 5, alto, larghezza, altezza);
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5}) imposta_font(b, 16);
}

void TForm_stampa::inizia() {
  a_schermo_intero(this, {0, 0}, [this](QSize s) { disponi(s); });
  setWindowTitle("tabulato  calcolo");
  RichEdit1->setFont(font_di("COURIER NEW", punti_normale));
  BitBtn1->setText("Esci");
  BitBtn2->setText("&Stampa");
  BitBtn3->setText("salva su &File");
  BitBtn4->setText("&Relazione");
  BitBtn5->setText("&Grafici");
  // componi_tabulato also writes an 80-dash line into c_.righe, so each call changes the buffer.
  // The closing block follows the report lines.
  const Tabulato t = componi_tabulato(c_.righe, c_.righe.tempo_calcolo, data_ora_corrente());
  aggiungi(t.righe);
  RichEdit1->setFocus();
}

void TForm_stampa::aggiungi(const std::vector<RigaTabulato>& righe) {
  QTextDocument* doc = RichEdit1->document();
  // The fill is not something to undo; the user's own edits are.
  doc->setUndoRedoEnabled(false);
  QTextCursor cur(doc);
  cur.movePosition(QTextCursor::End);
  cur.beginEditBlock();
  const QFont base = font_di("COURIER NEW", punti_normale);
  // Four formats cover every line: bold italic or not for titles, table or normal size. Any size
  // other than punti_tabella gets the normal one.
  QTextCharFormat formati[2][2];  // [title][table]
  for (int t = 0; t < 2; ++t)
    for (int s = 0; s < 2; ++s) {
      QTextCharFormat& f = formati[t][s];
      f.setFont(base);
      f.setFontPointSize(s ? punti_tabella : punti_normale);
      f.setFontWeight(t ? QFont::Bold : QFont::Normal);
      f.setFontItalic(t != 0);
    }
  // In an empty document the first line takes the existing empty block, so no blank paragraph
  // leads the report.
  bool primo = doc->isEmpty();
  for (const RigaTabulato& r : righe) {
    const QTextCharFormat& f = formati[r.titolo ? 1 : 0][r.punti == punti_tabella ? 1 : 0];
    if (primo) {
      cur.setBlockCharFormat(f);
      primo = false;
    } else {
      cur.insertBlock(QTextBlockFormat(), f);
    }
    cur.insertText(QString::fromStdString(r.testo), f);
  }
  cur.endEditBlock();
  doc->setUndoRedoEnabled(true);
  // The view opens at the report's start rather than at the end of the fill.
  RichEdit1->moveCursor(QTextCursor::Start);
}

Tabulato TForm_stampa::contenuto() const {
  Tabulato t;
  for (QTextBlock b = RichEdit1->document()->begin(); b.isValid(); b = b.next()) {
    RigaTabulato r;
    r.testo = b.text().toStdString();
    // A paragraph takes the size and style of its first character (or of the paragraph
    // mark when it is empty).
    QTextCharFormat f = b.charFormat();
    if (b.begin() != b.end()) f = b.begin().fragment().charFormat();
    // A missing point size (0) reads as normal. A title needs both bold and italic, so a line the
    // user has only made bold comes back as a plain one.
    const double punti = f.fontPointSize() > 0 ? f.fontPointSize() : punti_normale;
    r.punti = static_cast<int>(std::lround(punti));
    r.titolo = f.fontWeight() >= QFont::Bold && f.fontItalic();
    t.righe.push_back(std::move(r));
  }
  return t;
}


namespace {

// The report as it goes on paper: lines that the page cannot hold are wrapped, never cut.
std::unique_ptr<QTextDocument> da_stampare(const QTextDocument& d) {
  // The wrap mode set for paper goes on a clone, so it never reaches the on-screen document, which
  // does not wrap.
  std::unique_ptr<QTextDocument> copia(d.clone());
  QTextOption o = copia->defaultTextOption();
  o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  copia->setDefaultTextOption(o);
  return copia;
}

bool salva_pdf(const QString& percorso, QTextDocument& doc, std::string& errore) {
  // Drawn in memory, then written by the same atomic writer as the other formats, so a
  // failure reads the same (and in Italian) whatever the format.
  QByteArray dati;
  {
    // The writer and the buffer live only in this block, which ends them before dati is used.
    QBuffer buffer(&dati);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setResolution(300);
    pdf.setTitle("tabulato calcolo");
    doc.print(&pdf);
  }
  std::string motivo;
  if (!scrivi_file_atomico(percorso.toStdString(), dati.toStdString(), motivo)) {
    errore = "Impossibile salvare il tabulato in " + percorso.toStdString() + " (" + motivo + ")";
    return false;
  }
  return true;
}

}  // namespace

bool TForm_stampa::salva(const QString& percorso) {
  // Extensions are compared in lower case. PDF prints the document itself; the other formats go
  // through contenuto. Any name not ending in .pdf, .txt, .html or .htm is saved as RTF.
  const QString min = percorso.toLower();
  std::string errore;
  bool ok;
  if (min.endsWith(".pdf")) {
    ok = salva_pdf(percorso, *da_stampare(*RichEdit1->document()), errore);
  } else {
    const FormatoTabulato f = min.endsWith(".txt")                              ? FormatoTabulato::testo
                              : min.endsWith(".html") || min.endsWith(".htm") ? FormatoTabulato::html
                                                                              : FormatoTabulato::rtf;
    ok = salva_tabulato(percorso.toStdString(), contenuto(), f, errore);
  }
  if (!ok) messaggi_.mostra(errore);
  return ok;
}

void TForm_stampa::BitBtn2Click() {
  QPrinter stampante;
  // Landscape, like the saved PDF: an hourly row fits one printed line.
  stampante.setPageOrientation(QPageLayout::Landscape);
  // Nothing is printed when either the printer dialog or the destination step returns false.
  if (!dialoghi_.stampante(this, stampante)) return;
  if (!destinazione_stampa(dialoghi_, messaggi_, this, stampante, "tabulato.pdf")) return;
  stampante.setDocName(QString());
  da_stampare(*RichEdit1->document())->print(&stampante);
}

void TForm_stampa::BitBtn3Click() {
  const auto scelto = nome_da_salvare(dialoghi_, this, filtri_tabulato, "tabulato.rtf");
  if (scelto) salva(*scelto);
}

bool TForm_stampa::corsa_singola() const {
  // Returns false for a run without a computing time (a listing), without hours, or stopped part
  // way.
  if (c_.righe.tempo_calcolo < 0 || c_.n_ore == 0 || !c_.calcolo_interrotto.empty()) return false;
  // "Esempi" over all the examples leaves the last one in the state: not one run.
  int esempi = 0;
  // Counts the title lines in slots 1..n_righe that begin with the example marker, and the
  // vector's size bounds the index. rfind at position 0 tests only the prefix.
  for (std::uint16_t i = 1; i <= c_.righe.n_righe && i < c_.righe.righe.size(); ++i)
    if (c_.righe.righe[i].rfind("@----------- ESEMPIO", 0) == 0) ++esempi;
  return esempi <= 1;
}

void TForm_stampa::BitBtn4Click() {
  // The dialog is made once, as a child of this window, and later clicks reuse it.
  if (!dialogo_relazione) dialogo_relazione = new DialogoRelazione(*c_.dati, dialoghi_, messaggi_, this);
  if (prepara_relazione) prepara_relazione(*dialogo_relazione);
  std::optional<CorsaRelazione> corsa;
  // The run is recorded for the document only when the window shows a single run.
  if (corsa_singola()) corsa = registra_corsa(c_);
  dialogo_relazione->imposta(std::move(corsa), studi_fatti ? studi_fatti() : StudiRelazione{},
                             contenuto(), c_.provincia_corr);
  // The project header is passed to the dialog only when the callback is set and the header it
  // returns is not empty.
  if (intestazione_progetto)
    if (const Intestazione h = intestazione_progetto(); !h.vuota())
      dialogo_relazione->imposta_intestazione(h);
  dialogo_relazione->open();
}

void TForm_stampa::BitBtn5Click() {
  if (grafici_.empty()) return;
  // One chart opens at once; more are listed by title under the button.
  if (grafici_.size() == 1) {
    if (mostra_grafico) mostra_grafico(grafici_.front());
    return;
  }
  // Shifting the menu up by its own height makes it open above the button.
  menu_grafici->popup(BitBtn5->mapToGlobal(QPoint(0, 0)) -
                      QPoint(0, menu_grafici->sizeHint().height()));
}

void TForm_stampa::vai_popup(const QPoint& dove) {
  // dove is in viewport coordinates, as the edit's context-menu signal gives them.
  PopupMenu1->popup(RichEdit1->viewport()->mapToGlobal(dove));
}

}  // namespace quintaro
