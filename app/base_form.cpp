#include "app/base_form.h"

#include <algorithm>
#include <vector>

#include <QEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QTextEdit>

#include "app/esecuzione.h"
#include "app/finestre.h"
#include "app/interfaccia.h"
#include "common/formato.h"
#include "engine/stato.h"
#include "sintesi/sintesi.h"
#include "sintesi/vista_sintesi.h"

namespace quintaro {

TForm1::TForm1(Calcolo& c, Finestre& finestre, Dialoghi& dialoghi, Messaggi& messaggi,
               QWidget* genitore)
    : QWidget(genitore), c_(c), finestre_(finestre), dialoghi_(dialoghi), messaggi_(messaggi) {
  Memo1 = new QTextEdit(this);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setLineWrapMode(QTextEdit::NoWrap);
  Memo1->setAcceptRichText(false);
  stato = new QLabel(this);
  stato->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Wrapped: the per-user folder, the version and the files to merge must all stay readable.
  stato->setWordWrap(true);
  stato->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  BitBtn1 = new QPushButton("&USCITA", this);
  BitBtn2 = new QPushButton(this);
  BitBtn3 = new QPushButton(this);
  BitBtn10 = new QPushButton(this);
  BitBtn4 = new QPushButton(this);
  BitBtn6 = new QPushButton(this);
  BitBtn7 = new QPushButton(this);
  BitBtn8 = new QPushButton(this);
  BitBtn9 = new QPushButton(this);
  BitBtn5 = new QPushButton(this);
  BitBtn11 = new QPushButton(this);
  connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm1::avvia);
  connect(BitBtn3, &QPushButton::clicked, this, &TForm1::calcola);
  connect(BitBtn10, &QPushButton::clicked, this, &TForm1::BitBtn10Click);
  connect(BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
  connect(BitBtn6, &QPushButton::clicked, this, &TForm1::BitBtn6Click);
  connect(BitBtn7, &QPushButton::clicked, this, &TForm1::BitBtn7Click);
  connect(BitBtn8, &QPushButton::clicked, this, &TForm1::BitBtn8Click);
  connect(BitBtn9, &QPushButton::clicked, this, &TForm1::BitBtn9Click);
  connect(BitBtn5, &QPushButton::clicked, this, &TForm1::BitBtn5Click);
  connect(BitBtn11, &QPushButton::clicked, this, &TForm1::BitBtn11Click);
  // Charts are shown in the graph window while the run goes on.
  c_.mostra_grafico = [this](const Calcolo& calcolo, int quale) {
    finestre_.grafico(calcolo, quale);
  };
}

void TForm1::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!e->spontaneous()) inizia();
}

void TForm1::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) inizia();
}

void TForm1::disponi(QSize schermo) {
  const int W = schermo.width(), H = schermo.height();
  // Placed by its frame: title bar and borders inside the screen, the client area takes
  // what is left (the frame is known once the window manager has framed the window).
  const QRect f = frameGeometry(), g = geometry();
  const QMargins cornice(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                         f.bottom() - g.bottom());
  const QRect area = area_dentro_schermo(QRect(origine_schermo(), schermo), cornice, {1, 1});
  move(area.topLeft() - QPoint(cornice.left(), cornice.top()));
  resize(area.size());
  Memo1->setGeometry(0, 0, frazione(0.99, W), frazione(0.75, H));
  Memo1->setFont(font_finestra(12));
  const int h = H / 15, w = W / 10;
  const int alto = Memo1->geometry().bottom() + 1 + 5;
  BitBtn1->setGeometry(0, alto, w, h);
  imposta_font(BitBtn1, 14);
  struct Pulsante {
    QPushButton* b;
    double larghezza;
    int punti;
    int distanza;
  };
  const Pulsante fila[] = {{BitBtn2, 1.1, 14, 5},  {BitBtn3, 0.8, 14, 10}, {BitBtn4, 1.0, 14, 5},
                           {BitBtn6, 1.15, 14, 5}, {BitBtn7, 1.15, 14, 5}, {BitBtn8, 1.0, 16, 5},
                           {BitBtn9, 1.25, 16, 5}, {BitBtn5, 1.2, 14, 5}};
  int sinistra = BitBtn1->geometry().right() + 1;
  for (const Pulsante& p : fila) {
    const int larghezza = p.larghezza == 1.0 ? w : frazione(p.larghezza, w);
    p.b->setGeometry(sinistra + p.distanza, alto, larghezza, h);
    imposta_font(p.b, p.punti);
    sinistra = p.b->geometry().right() + 1;
  }
  BitBtn10->setGeometry(BitBtn3->x(), BitBtn3->geometry().bottom() + 1 + 5, frazione(0.8, w), h);
  imposta_font(BitBtn10, 14);
  // The studies open beside the examples, in the second row.
  BitBtn11->setGeometry(BitBtn10->geometry().right() + 1 + 5, BitBtn10->y(), frazione(0.8, w), h);
  imposta_font(BitBtn11, 14);
  // The status line wraps (and holds the node-model warning when there is one).
  const int alto_stato = BitBtn10->geometry().bottom() + 1 + 5;
  stato->setGeometry(5, alto_stato, frazione(0.99, W) - 5, std::max(H / 30, H - alto_stato - 2));
  stato->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  stato->setFont(font_finestra(11));
  BitBtn5->setVisible(true);
}

void TForm1::inizia() {
  setWindowTitle(titolo_principale);
  disponi(dimensione_schermo());
  Memo1->clear();
  BitBtn2->setText("DATI calcolo");
  BitBtn3->setText("Calcola");
  BitBtn10->setText("Esempi");
  BitBtn4->setText("Stampa");
  BitBtn6->setText("Scelta località");
  BitBtn7->setText("Scelta parete");
  BitBtn8->setText("Pareti");
  BitBtn9->setText("Materiali");
  BitBtn5->setText("Documentazione");
  BitBtn11->setText("Studi");
  // The answer of the last run, in the area that nothing else writes to.
  const QString sintesi = html_sintesi(c_);
  // The summary wraps to the area, so the warning is read whole without scrolling.
  Memo1->setLineWrapMode(sintesi.isEmpty() ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
  if (!sintesi.isEmpty()) Memo1->setHtml(sintesi);
  std::vector<std::string> avvisi;
  if (std::string a = avviso_modello_stato(c_); !a.empty()) avvisi.push_back(std::move(a));
  if (!sintesi_superata(c_))
    if (std::string a = avviso_sottodimensionata(c_.sintesi); !a.empty())
      avvisi.push_back(std::move(a));
  if (avvisi.empty()) {
    stato->setTextFormat(Qt::PlainText);
    stato->setText(QString::fromStdString(testo_stato(c_)));
  } else {
    stato->setTextFormat(Qt::RichText);
    QString t = QString::fromStdString(testo_stato(c_)).toHtmlEscaped();
    for (const std::string& a : avvisi)
      t += "<br><span style=\"color:#c80000; font-weight:bold\">" +
           QString::fromStdString(a).toHtmlEscaped() + "</span>";
    stato->setText(t);
  }
}

void TForm1::avvia() {
  finestre_.dati_calcolo();
  inizia();
}

bool TForm1::esegui_con_offerta(const std::function<bool(std::string&)>& esegui) {
  std::string errore;
  if (esegui(errore)) return true;
  if (c_.dt_proposto > 0) {
    const double dt = c_.dt_proposto;
    if (!dialoghi_.domanda(this, errore + "\n\nEseguire il calcolo con il dt massimo stabile (" +
                                     fr(dt, 0, 0) + " s)?"))
      return false;
    c_.dt = dt;
    if (esegui(errore)) return true;
  }
  messaggi_.mostra("Calcolo non eseguito: " + errore);
  return false;
}

void TForm1::calcola() {
  const auto scelta = finestre_.opzioni_uscita();
  if (scelta) {
    const SceltaCalcolo s = *scelta;
    if (esegui_con_offerta([&](std::string& e) { return quintaro::calcola(c_, s, e); }))
      finestre_.tabulato_calcolo();
    c_.tutti_esempi = false;
  }
  inizia();
}

void TForm1::BitBtn10Click() {
  c_.esempio_corr = 0;
  finestre_.scelta(3);
  const std::uint16_t esempio = c_.esempio_corr;
  if (esempio != 0) {
    std::string errore;
    if (esegui_esempi(c_, esempio, errore))
      finestre_.tabulato_calcolo();
    else
      messaggi_.mostra("Calcolo non eseguito: " + errore);
  }
  c_.esempio_corr = 0;
  c_.tutti_esempi = false;
  inizia();
}

void TForm1::BitBtn4Click() {
  QPrinter stampante;
  if (dialoghi_.stampante(this, stampante) &&
      destinazione_stampa(dialoghi_, messaggi_, this, stampante, "quintaro.pdf"))
    Memo1->document()->print(&stampante);
  inizia();
}

void TForm1::BitBtn6Click() {
  finestre_.scelta(1);
  inizia();
}

void TForm1::BitBtn7Click() {
  finestre_.scelta(2);
  inizia();
}

void TForm1::BitBtn8Click() {
  finestre_.pareti();
  inizia();
}

void TForm1::BitBtn9Click() {
  finestre_.materiali();
  inizia();
}

void TForm1::BitBtn11Click() {
  finestre_.studi();
  inizia();
}

void TForm1::BitBtn5Click() {
  finestre_.documentazione();
  inizia();
}

}  // namespace quintaro
