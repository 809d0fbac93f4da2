#include "app/studi.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "app/esecuzione.h"
#include "app/finestre.h"
#include "app/scheda_confronto.h"
#include "app/scheda_dimensionamento.h"
#include "app/scheda_mappa.h"

namespace quintaro {

namespace {

// The tabs, in their order; a study adds its own line here.
std::vector<SchedaStudio*> crea_schede(ContestoStudi& k, QWidget* genitore) {
  return {new SchedaDimensionamento(k, genitore), new SchedaConfronto(k, genitore),
          new SchedaMappa(k, genitore)};
}

}  // namespace

TStudi::TStudi(Calcolo& c, Finestre& finestre, Dialoghi& dialoghi, Messaggi& messaggi,
               QWidget* genitore)
    : FinestraModale(genitore), k_{c, finestre, dialoghi, messaggi} {
  stato = new QLabel(this);
  stato->setTextInteractionFlags(Qt::TextSelectableByMouse);
  localita = new QPushButton(this);
  parete = new QPushButton(this);
  dati = new QPushButton(this);
  esci = new QPushButton(this);
  schede = new QTabWidget(this);
  for (QPushButton* b : {localita, parete, dati, esci}) b->setAutoDefault(false);
  elenco = crea_schede(k_, schede);
  for (SchedaStudio* s : elenco) schede->addTab(s, s->titolo());
  // A province chosen on the map is the current one: the status line and the tabs follow.
  for (SchedaStudio* s : elenco)
    if (auto* m = qobject_cast<SchedaMappa*>(s))
      connect(m, &SchedaMappa::provincia_cambiata, this, [this] { aggiorna(); });
  connect(localita, &QPushButton::clicked, this, [this] {
    k_.finestre.scelta(1);
    aggiorna();
  });
  connect(parete, &QPushButton::clicked, this, [this] {
    k_.finestre.scelta(2);
    aggiorna();
  });
  connect(dati, &QPushButton::clicked, this, [this] {
    k_.finestre.dati_calcolo();
    aggiorna();
  });
  connect(esci, &QPushButton::clicked, this, &QDialog::accept);
}

SchedaStudio* TStudi::scheda(const QString& titolo) const {
  for (SchedaStudio* s : elenco)
    if (s->titolo() == titolo) return s;
  return nullptr;
}

void TStudi::disponi(QSize schermo) {
  const int W = schermo.width(), H = schermo.height();
  move(origine_schermo());
  resize(W, H);
  const int h = H / 20, margine = 5;
  const int w = W / 8;
  localita->setGeometry(margine, margine, w, h);
  parete->setGeometry(localita->geometry().right() + 1 + margine, margine, w, h);
  dati->setGeometry(parete->geometry().right() + 1 + margine, margine, w, h);
  esci->setGeometry(W - margine - w, margine, w, h);
  for (QPushButton* b : {localita, parete, dati, esci}) imposta_font(b, 12);
  const int sinistra = dati->geometry().right() + 1 + 2 * margine;
  stato->setGeometry(sinistra, margine, esci->x() - 2 * margine - sinistra, h);
  stato->setWordWrap(true);
  stato->setFont(font_finestra(9));
  const int alto = margine + h + margine;
  schede->setGeometry(margine, alto, W - 2 * margine, H - alto - margine);
  schede->setFont(font_finestra(11));
}

void TStudi::aggiorna() {
  stato->setText(QString::fromStdString(testo_stato(k_.c)));
  for (SchedaStudio* s : elenco) s->inizia();
}

void TStudi::inizia() {
  setWindowTitle("Studi");
  disponi(dimensione_schermo());
  localita->setText("Scelta località");
  parete->setText("Scelta parete");
  dati->setText("DATI calcolo");
  esci->setText("Esci");
  aggiorna();
}

void TStudi::done(int r) {
  for (SchedaStudio* s : elenco)
    if (LavoroStudio* l = s->lavoro(); l && l->in_corso()) {
      l->annulla();
      l->attendi();
    }
  FinestraModale::done(r);
}

}  // namespace quintaro
