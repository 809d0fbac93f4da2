/*
 * Builds the "Studi" window: its tabs are made once, the top buttons open the usual choosers and
 * then refresh every tab, and the report button gathers each tab's result for the document dialog.
 * A `leggendo_` flag is raised while the tabs are refreshed from the state or filled from the
 * project's settings, so that those refreshes are not written back as the user's changes. Closing
 * the window first cancels each running study and waits for it to end.
 */
#include "app/studi.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "report/esecuzione.h"
#include "app/finestre.h"
#include "app/scheda_confronto.h"
#include "app/scheda_dimensionamento.h"
#include "app/scheda_mappa.h"
#include "engine/stato.h"
#include "relazione/dialogo_relazione.h"
#include "report/riepilogo_zona.h"

namespace quintaro {

namespace {

// The tabs, in their order; a study adds its own line here.
std::vector<SchedaStudio*> crea_schede(ContestoStudi& k, QWidget* genitore) {
  // The order of this list is the order of the tabs, and each tab is parented to the tab widget.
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
  relazione = new QPushButton(this);
  esci = new QPushButton(this);
  schede = new QTabWidget(this);
  for (QPushButton* b : {localita, parete, dati, relazione, esci}) b->setAutoDefault(false);
  elenco = crea_schede(k_, schede);
  for (SchedaStudio* s : elenco) schede->addTab(s, s->titolo());
  for (SchedaStudio* s : elenco)
    connect(s, &SchedaStudio::impostazioni_cambiate, this, [this] {
      // Every tab writes all of its settings, not only the one that changed. Nothing is written
      // while `leggendo_` is raised or when no settings are provided.
      ImpostazioniStudi* i = impostazioni_progetto ? impostazioni_progetto() : nullptr;
      if (!i || leggendo_) return;
      for (SchedaStudio* t : elenco) t->scrivi_impostazioni(*i);
    });
  // A province chosen on the map is the current one: the status line and the tabs follow.
  for (SchedaStudio* s : elenco)
    if (auto* m = qobject_cast<SchedaMappa*>(s))
      connect(m, &SchedaMappa::provincia_cambiata, this, [this] { aggiorna(); });
  connect(localita, &QPushButton::clicked, this, [this] {
    // Afterwards, `aggiorna` brings the status line and every tab's header in line with the state
    // as it now stands, so that results that no longer match it are marked.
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
  connect(relazione, &QPushButton::clicked, this, &TStudi::relazione_click);
  connect(esci, &QPushButton::clicked, this, &QDialog::accept);
}

StudiRelazione TStudi::studi_fatti() const {
  StudiRelazione s;
  for (SchedaStudio* k : elenco) {
    // A result whose inputs changed since ("Risultato non aggiornato") is said so.
    if (auto* d = qobject_cast<SchedaDimensionamento*>(k)) {
      s.dimensionamento = d->risultato();
      // A flag is raised only when a result exists and the tab no longer holds it as current; a
      // missing result is never marked old.
      s.dimensionamento_vecchio = s.dimensionamento && !d->aggiornato();
    }
    if (auto* c = qobject_cast<SchedaConfronto*>(k)) {
      s.confronto = c->risultato();
      s.confronto_vecchio = s.confronto && !c->aggiornato();
    }
    if (auto* m = qobject_cast<SchedaMappa*>(k)) {
      s.mappa = m->risultato();
      s.mappa_vecchia = s.mappa && !m->aggiornato();
      if (s.mappa) s.dati_mappa = m->dati_mappa();
    }
  }
  // A current wall of 0 falls back to wall 1 for the present case; for example, `parete_corr` 0
  // gives w = 1.
  const std::uint16_t w = k_.c.parete_corr ? k_.c.parete_corr : 1;
  s.attuale = std::make_shared<const CasoStudio>(caso_studio(k_.c, w, k_.c.provincia_corr));
  return s;
}

void TStudi::relazione_click() {
  // The dialog is made at the first click and then reused, so its state carries over between
  // openings.
  if (!dialogo_relazione) dialogo_relazione = new DialogoRelazione(*k_.c.dati, k_.dialoghi, k_.messaggi, this);
  if (prepara_relazione) prepara_relazione(*dialogo_relazione);
  dialogo_relazione->imposta(std::nullopt, studi_fatti(), std::nullopt, k_.c.provincia_corr);
  // The header is applied only when it is not empty; an empty one leaves the dialog's earlier
  // header in place.
  if (intestazione_progetto)
    if (const Intestazione h = intestazione_progetto(); !h.vuota())
      dialogo_relazione->imposta_intestazione(h);
  dialogo_relazione->open();
}

SchedaStudio* TStudi::scheda(const QString& titolo) const {
  for (SchedaStudio* s : elenco)
    if (s->titolo() == titolo) return s;
  return nullptr;
}

// Worked example for a 1600×900 screen: h = 45 and w = 200. The buttons sit at x 5, 210 and 415,
// "Relazione" at 1190 and "Esci" at 1395. The status line starts at 614+1+10 = 625 and is
// 1190−10−625 = 555 wide. The tabs begin at y = 55 and are 840 tall.
void TStudi::disponi(QSize schermo) {
  const int W = schermo.width(), H = schermo.height();
  const int h = H / 20, margine = 5;
  const int w = W / 8;
  localita->setGeometry(margine, margine, w, h);
  parete->setGeometry(localita->geometry().right() + 1 + margine, margine, w, h);
  dati->setGeometry(parete->geometry().right() + 1 + margine, margine, w, h);
  esci->setGeometry(W - margine - w, margine, w, h);
  relazione->setGeometry(esci->x() - margine - w, margine, w, h);
  for (QPushButton* b : {localita, parete, dati, relazione, esci}) imposta_font(b, 12);
  const int sinistra = dati->geometry().right() + 1 + 2 * margine;
  stato->setGeometry(sinistra, margine, relazione->x() - 2 * margine - sinistra, h);
  stato->setWordWrap(true);
  stato->setFont(font_finestra(9));
  const int alto = margine + h + margine;
  schede->setGeometry(margine, alto, W - 2 * margine, H - alto - margine);
  schede->setFont(font_finestra(11));
}

void TStudi::aggiorna() {
  // The zone in place of the wall when one is open, as the main window says it.
  stato->setText(QString::fromStdString(testo_stato_zona(k_.c)));
  // Controls refreshed from the state are not the user's changes of a setting.
  const bool prima = leggendo_;
  leggendo_ = true;
  for (SchedaStudio* s : elenco) s->inizia();
  leggendo_ = prima;
}

void TStudi::inizia() {
  setWindowTitle("Studi");
  a_schermo_intero(this, {0, 0}, [this](QSize s) { disponi(s); });
  localita->setText("Scelta località");
  parete->setText("Scelta parete");
  dati->setText("DATI calcolo");
  relazione->setText("Relazione");
  esci->setText("Esci");
  // The state refresh comes before the settings are read, so the project's settings are the last
  // thing written into the tab controls.
  aggiorna();
  if (ImpostazioniStudi* i = impostazioni_progetto ? impostazioni_progetto() : nullptr) {
    leggendo_ = true;
    for (SchedaStudio* s : elenco) s->leggi_impostazioni(*i);
    leggendo_ = false;
  }
}

// Each running study is cancelled and waited for in turn, so no worker is still running when the
// dialog completes.
void TStudi::done(int r) {
  for (SchedaStudio* s : elenco)
    if (LavoroStudio* l = s->lavoro(); l && l->in_corso()) {
      l->annulla();
      l->attendi();
    }
  FinestraModale::done(r);
}

}  // namespace quintaro
