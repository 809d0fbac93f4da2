/*
 * A modal viewer for manual pages. The constructor builds a text browser, exit and print buttons,
 * and a search bar with its shortcuts. inizia loads the page at percorso_pagina(), or shows an
 * HTML notice when that file is missing, and then scrolls to the requested section. Links that
 * point into the current page scroll within it, and all others are handed to
 * dialoghi_.apri_esterno. apri_documentazione sets sezione only for the duration of exec.
 */
#include "viewer/browser_unit.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTextCursor>
#include <QTextDocument>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include "app/interfaccia.h"
#include "common/testo.h"

namespace quintaro {

// When messaggi is null, messaggi_ binds to the member in_finestra_, so it is always a usable
// reference.
Tmiobrowser::Tmiobrowser(std::string cartella_dati, Dialoghi& dialoghi, QWidget* genitore,
                         Messaggi* messaggi)
    : FinestraModale(genitore),
      cartella_(std::move(cartella_dati)),
      dialoghi_(dialoghi),
      messaggi_(messaggi ? *messaggi : in_finestra_) {
  SpeedButton2 = new QPushButton(this);
  WebBrowser1 = new QTextBrowser(this);
  BitBtn1 = new QPushButton(this);
  // Enter is used to run the search, so neither button may become the dialog's auto-default and be
  // pressed by it.
  SpeedButton2->setAutoDefault(false);
  BitBtn1->setAutoDefault(false);
  // Links are followed here only within the manual; anything else goes to the system browser.
  WebBrowser1->setOpenLinks(false);
  connect(WebBrowser1, &QTextBrowser::anchorClicked, this, &Tmiobrowser::segui_collegamento);
  connect(SpeedButton2, &QPushButton::clicked, this, &Tmiobrowser::SpeedButton2Click);
  connect(BitBtn1, &QPushButton::clicked, this, &Tmiobrowser::BitBtn1Click);
  cerca = new QLineEdit(this);
  cerca->setPlaceholderText("Cerca");
  cerca->setClearButtonEnabled(true);
  cerca->setToolTip("Testo da cercare nel manuale: Invio o F3 il successivo, Maiusc+F3 il "
                    "precedente");
  precedente = new QPushButton("◀", this);
  successivo = new QPushButton("▶", this);
  precedente->setToolTip("Precedente (Maiusc+F3)");
  successivo->setToolTip("Successivo (Invio, F3)");
  for (QPushButton* b : {precedente, successivo}) b->setAutoDefault(false);
  esito = new QLabel(this);
  connect(cerca, &QLineEdit::returnPressed, this, [this] { cerca_testo(); });
  // Any edit drops the previous highlight and message, so a stale "2 di 5" never sits beside new
  // text.
  connect(cerca, &QLineEdit::textChanged, this, [this] {
    // A new text: the old match no longer answers it.
    esito->clear();
    WebBrowser1->setExtraSelections({});
  });
  connect(successivo, &QPushButton::clicked, this, [this] { cerca_testo(); });
  connect(precedente, &QPushButton::clicked, this, [this] { cerca_testo(true); });
  // The shortcuts are parented to the dialog, so F3, Shift+F3 and Ctrl+F work from any child
  // widget, not only the search field.
  auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
  connect(f3, &QShortcut::activated, this, [this] { cerca_testo(); });
  auto* shift_f3 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this);
  connect(shift_f3, &QShortcut::activated, this, [this] { cerca_testo(true); });
  auto* ctrl_f = new QShortcut(QKeySequence::Find, this);
  connect(ctrl_f, &QShortcut::activated, this, [this] {
    cerca->setFocus();
    cerca->selectAll();
  });
}

// Returns true only when a match is selected and highlighted, and false for empty text or no
// match.
bool Tmiobrowser::cerca_testo(bool indietro) {
  const QString testo = cerca->text();
  WebBrowser1->setExtraSelections({});
  if (testo.isEmpty()) {
    mostra_esito("Scrivere il testo da cercare", true);
    cerca->setFocus();
    return false;
  }
  QTextDocument* doc = WebBrowser1->document();
  const QTextDocument::FindFlags modo = indietro ? QTextDocument::FindBackward
                                                 : QTextDocument::FindFlags();
  // From the match shown (a selection is passed over), else from where the page is read.
  QTextCursor da = WebBrowser1->textCursor();
  // With no selection, the search starts at the top-left visible position, so the first hit is at
  // or after what is on screen.
  if (!da.hasSelection()) da = WebBrowser1->cursorForPosition(QPoint(0, 0));
  QTextCursor trovato = doc->find(testo, da, modo);
  bool da_capo = false;
  // If nothing lies between the start point and the document's end (or start, when searching
  // backwards), the search is retried from the opposite end, and da_capo marks the wrap.
  if (trovato.isNull()) {
    // A cursor built from the document starts at position 0, so a forward retry covers the whole
    // text.
    QTextCursor estremo(doc);
    if (indietro) estremo.movePosition(QTextCursor::End);
    trovato = doc->find(testo, estremo, modo);
    da_capo = !trovato.isNull();
  }
  if (trovato.isNull()) {
    // Nothing stays selected: a match of an earlier text would read as an answer.
    QTextCursor qui = WebBrowser1->textCursor();
    qui.clearSelection();
    WebBrowser1->setTextCursor(qui);
    mostra_esito("\"" + testo + "\" non trovato", true);
    return false;
  }
  WebBrowser1->setTextCursor(trovato);
  WebBrowser1->ensureCursorVisible();
  QTextEdit::ExtraSelection evidenziato;
  evidenziato.cursor = trovato;
  evidenziato.format.setBackground(QColor(255, 220, 0));
  WebBrowser1->setExtraSelections({evidenziato});
  // Which match of how many, so that the user knows when the page has been gone through.
  int totale = 0, questo = 0;
  // Each find resumes at the end of the previous match, so overlapping matches are not counted.
  // The current match is found by its start position. For example, three hits with the second
  // selected gives "2 di 3".
  for (QTextCursor k = doc->find(testo, 0); !k.isNull(); k = doc->find(testo, k)) {
    ++totale;
    if (k.selectionStart() == trovato.selectionStart()) questo = totale;
  }
  mostra_esito(QString::number(questo) + " di " + QString::number(totale) +
                   (da_capo ? (indietro ? " (ricominciato dalla fine)"
                                        : " (ricominciato dall'inizio)")
                            : QString()),
               false);
  return true;
}

void Tmiobrowser::mostra_esito(const QString& testo, bool avviso) {
  QPalette p = esito->palette();
  // A warning is shown in dark red, and otherwise in the dialog's own text colour, so earlier red
  // is reset.
  p.setColor(QPalette::WindowText, avviso ? QColor(Qt::darkRed) : palette().color(QPalette::WindowText));
  esito->setPalette(p);
  esito->setText(testo);
}

// Sizes scale with the screen size passed in. Widgets are placed relative to earlier geometries,
// so they must be set in this order.
void Tmiobrowser::disponi(QSize schermo) {
  const int W = schermo.width(), H = schermo.height();
  WebBrowser1->setGeometry(0, 0, frazione(0.975, W), frazione(0.825, H));
  // bottom() is the browser's last pixel row, so +1 is the first free row and +5 is the gap above
  // the buttons.
  const int alto = WebBrowser1->geometry().bottom() + 1 + 5;
  SpeedButton2->setGeometry(2, alto, frazione(0.3, W), frazione(0.06, H));
  BitBtn1->setGeometry(SpeedButton2->geometry().right() + 1 + 5, alto, frazione(0.3, W),
                       frazione(0.06, H));
  imposta_font(SpeedButton2, 16);
  imposta_font(BitBtn1, 16);
  // The search right of the buttons, its outcome under it.
  const int x = BitBtn1->geometry().right() + 1 + 15, h = frazione(0.045, H);
  cerca->setGeometry(x, alto, frazione(0.18, W), h);
  precedente->setGeometry(cerca->geometry().right() + 1 + 4, alto, h + 8, h);
  successivo->setGeometry(precedente->geometry().right() + 1 + 4, alto, h + 8, h);
  esito->setGeometry(x, alto + h + 2, frazione(0.3, W), frazione(0.035, H));
  for (QWidget* w : {static_cast<QWidget*>(cerca), static_cast<QWidget*>(precedente),
                     static_cast<QWidget*>(successivo), static_cast<QWidget*>(esito)})
    imposta_font(w, 12);
}

void Tmiobrowser::inizia() {
  a_schermo_intero(this, {0, 0}, [this](QSize s) { disponi(s); });
  sezione_mostrata = sezione;
  const std::string percorso = percorso_pagina();
  setWindowTitle(QString::fromStdString(percorso));
  SpeedButton2->setText("Esci");
  BitBtn1->setText("stampa");
  esito->clear();
  WebBrowser1->setExtraSelections({});
  // reload forces a fresh read even when the source URL is unchanged from a previous opening.
  if (file_esiste(percorso)) {
    WebBrowser1->setSource(QUrl::fromLocalFile(QString::fromStdString(percorso)));
    WebBrowser1->reload();
    // Once the page is laid out at the window's size.
    if (!sezione.empty())
      QTimer::singleShot(0, this, [this, a = QString::fromStdString(sezione)] {
        WebBrowser1->scrollToAnchor(a);
      });
  } else {
    // The old source is cleared so that links in the notice do not resolve against the previous
    // page.
    WebBrowser1->setSource(QUrl());
    WebBrowser1->setHtml(QString::fromStdString(
        "<h2>Documentazione non disponibile</h2><p>La pagina del manuale <b>" +
        testo_xml(percorso) +
        "</b> non esiste.</p><p>Il manuale fa parte della cartella dei dati "
        "<i>archivi_pareti</i> distribuita con il programma: ripristinarla accanto "
        "all'eseguibile.</p>"));
  }
}

void Tmiobrowser::segui_collegamento(const QUrl& indirizzo) {
  const QUrl pagina = QUrl::fromLocalFile(QString::fromStdString(percorso_pagina()));
  // Case one is a bare "#anchor", which scrolls inside the page.
  if (indirizzo.isRelative() && indirizzo.path().isEmpty() && indirizzo.hasFragment()) {
    WebBrowser1->scrollToAnchor(indirizzo.fragment());
    return;
  }
  // Case two is a link that resolves to this same file and carries a fragment, which also only
  // scrolls. Anything else, such as another page or a web address, opens externally.
  const QUrl assoluto = WebBrowser1->source().resolved(indirizzo);
  if (assoluto.adjusted(QUrl::RemoveFragment) == pagina && assoluto.hasFragment()) {
    WebBrowser1->scrollToAnchor(assoluto.fragment());
    return;
  }
  dialoghi_.apri_esterno(assoluto);
}

void Tmiobrowser::SpeedButton2Click() { accept(); }

// The whole document is printed, not just the visible part. Either dialog can cancel the print.
void Tmiobrowser::BitBtn1Click() {
  QPrinter stampante;
  // With no printer the user hears it (and may choose a PDF) before laying out a page.
  if (!destinazione_stampa(dialoghi_, messaggi_, this, stampante, "manuale.pdf")) return;
  if (!dialoghi_.pagina(this, stampante)) return;
  WebBrowser1->document()->print(&stampante);
}

void apri_documentazione(Tmiobrowser& viewer, const std::string& sezione) {
  viewer.sezione = sezione;
  viewer.exec();
  // The section is cleared so that the next opening without one starts at the top of the page.
  viewer.sezione.clear();
}

}  // namespace quintaro
