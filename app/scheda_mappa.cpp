/*
 * Shows one chosen quantity for every province at once, as a map and as a sortable table, and lets
 * a click on the map make a province the current one. VistaMappa holds the map data and the
 * computed values, recomputes the province layout on each resize, and uses that layout both to
 * draw and to find the province under the mouse. SchedaMappa reads the map outline on the GUI
 * thread, runs calcola_mappa on the worker, then fills the table and the map from risultato_.
 * Changing the quantity rebuilds the values from that same result through cambia_grandezza,
 * without a new run, unless the quantity needs seasons the result lacks.
 */
#include "app/scheda_mappa.h"

#include <algorithm>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <cmath>

#include "app/finestre.h"
#include "app/interfaccia.h"
#include "common/formato.h"
#include "common/messaggi.h"
#include "data/clima.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "graphs/qt/file_grafici.h"
#include "graphs/qt/tela_qt.h"

namespace quintaro {

namespace {

// A cell sorted by a number, not by its text; rows without a value go last either way.
class CellaNumero : public QTableWidgetItem {
 public:
  // ha_valore false marks a row with no number; its valore then only orders such rows among
  // themselves.
  CellaNumero(const QString& testo, bool ha_valore, double valore)
      : QTableWidgetItem(testo), ha_(ha_valore), v_(valore) {
    setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  bool operator<(const QTableWidgetItem& altro) const override {
    const auto* o = dynamic_cast<const CellaNumero*>(&altro);
    // Against an ordinary text cell the comparison falls back to Qt's own text order.
    if (!o) return QTableWidgetItem::operator<(altro);
    // With no table, the order is taken as ascending.
    const bool crescente = !tableWidget() ||
                           tableWidget()->horizontalHeader()->sortIndicatorOrder() ==
                               Qt::AscendingOrder;
    // Rows without a value end last in both directions. Ascending, the row with a value is the
    // smaller one. Descending, Qt puts larger items first, so the row without a value is made the
    // smaller one. For example, ascending, a value against "—" returns true for the value.
    if (ha_ != o->ha_) return crescente ? ha_ : !ha_;
    return v_ < o->v_;
  }

 private:
  bool ha_;
  double v_;
};

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// ------------------------------------------------------------------------ map view

VistaMappa::VistaMappa(QWidget* genitore) : QWidget(genitore) { setMouseTracking(true); }

// Replaces both pointers, lays the provinces out again for the current size and schedules a
// repaint; two empty pointers clear the map.
void VistaMappa::imposta(std::shared_ptr<const DatiMappa> d, std::shared_ptr<const Mappa> m) {
  dati_ = std::move(d);
  mappa_ = std::move(m);
  ridisponi();
  update();
}

// The layout stays empty unless both data and values are set, so provincia_sotto finds no province
// on an empty map.
void VistaMappa::ridisponi() {
  disp_ = (dati_ && mappa_) ? disponi_mappa(*dati_, *mappa_, width(), height())
                            : DisposizioneMappa{};
}

// Hit-testing reads disp_, so the layout must follow every size change.
void VistaMappa::resizeEvent(QResizeEvent*) { ridisponi(); }

void VistaMappa::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (!dati_ || !mappa_) return;
  TelaQt tela(p);
  {
    Grafico g(tela, width(), height());
    g.procedura_disegno = procedura_mappa(dati_, mappa_);
    disegna_finestra(g);
  }
  // When the view is disabled because the result is out of date, the veil is painted over the
  // finished drawing, after the Grafico block has closed.
  if (!isEnabled()) vela_non_aggiornato(*this, p);
}

void VistaMappa::changeEvent(QEvent* e) {
  // Repaints on enable and disable, so the veil appears or goes at once.
  if (e->type() == QEvent::EnabledChange) update();
  QWidget::changeEvent(e);
}

// Because the constructor turns on mouse tracking, this runs on every move, not only while a
// button is held.
void VistaMappa::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  const int i = provincia_sotto(disp_, p.x(), p.y());
  // sopra is emitted only when the province under the pointer changes, with -1 meaning none, so
  // the label is not rewritten at every pixel.
  if (i != sopra_) {
    sopra_ = i;
    setCursor(i >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    emit sopra(i);
  }
}

// Leaving the widget clears the hover, unless nothing was under the pointer already.
void VistaMappa::leaveEvent(QEvent*) {
  if (sopra_ != -1) {
    sopra_ = -1;
    emit sopra(-1);
  }
}

// Only a left click on a province chooses it; clicks elsewhere do nothing.
void VistaMappa::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint p = e->position().toPoint();
  const int i = provincia_sotto(disp_, p.x(), p.y());
  if (i >= 0) emit scelta(i);
}

// ------------------------------------------------------------------------ the tab

SchedaMappa::SchedaMappa(ContestoStudi& contesto, QWidget* genitore)
    : SchedaStudio(contesto, "Mappa d'Italia", false, genitore) {
  etichetta_grandezza = new QLabel("Grandezza:", this);
  grandezza = new QComboBox(this);
  for (const DescrizioneGrandezza& g : grandezze_mappa())
    grandezza->addItem(q(std::string(g.titolo) + (g.unita[0] ? std::string(" (") + g.unita + ")" : "")));
  // These widths are fractions of the tab width: 8% for the label and 30% for the combo.
  aggiungi_controllo(etichetta_grandezza, 0.08);
  aggiungi_controllo(grandezza, 0.30);
  sotto_mouse = new QLabel(this);
  mappa = new VistaMappa(this);
  tabella = new QTableWidget(0, 4, this);
  aggiungi_vista(mappa);
  aggiungi_vista(tabella);
  const char* intestazioni[] = {"N.", "Provincia", "Valore", "Note"};
  for (int k = 0; k < 4; ++k) tabella->setHorizontalHeaderItem(k, new QTableWidgetItem(intestazioni[k]));
  tabella->verticalHeader()->setVisible(false);
  tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Column 0 holds the province number, so the table starts in province order.
  tabella->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);  // province order
  tabella->setSortingEnabled(true);
  // grandezza_cambiata redraws from the current result; the second handler tells the window the
  // settings changed.
  connect(grandezza, &QComboBox::currentIndexChanged, this, &SchedaMappa::grandezza_cambiata);
  connect(grandezza, &QComboBox::currentIndexChanged, this, [this] { emit impostazioni_cambiate(); });
  connect(mappa, &VistaMappa::scelta, this, &SchedaMappa::scegli_provincia);
  connect(mappa, &VistaMappa::sopra, this, [this](int i) {
    // The label is cleared before any result, after a cancel, and for an index beyond the values.
    if (!mostrato_ || i < 0 || i >= static_cast<int>(risultato_.mappa.valori.size())) {
      sotto_mouse->clear();
      return;
    }
    const ValoreMappa& v = risultato_.mappa.valori[static_cast<std::size_t>(i)];
    const DescrizioneGrandezza& g = descrizione(risultato_.mappa.grandezza);
    sotto_mouse->setText(q(v.nome + ": " +
                           (v.ha_valore ? testo_valore(risultato_.mappa, v.valore) +
                                              (g.unita[0] ? std::string(" ") + g.unita : "")
                                        : "nessun valore (" + v.motivo + ")")));
  });
}

GrandezzaMappa SchedaMappa::scelta() const {
  // currentIndex is -1 when nothing is selected; this is clamped to the first quantity.
  const int i = std::max(0, grandezza->currentIndex());
  return grandezze_mappa()[static_cast<std::size_t>(i)].grandezza;
}

void SchedaMappa::disponi_corpo(const Spazi& s) {
  const int m = 6;
  const QRect& r = s.corpo;
  // The map takes 64% of the body. The label and the table share the rest to its right, after a
  // 6-pixel margin.
  const int larghezza_mappa = frazione(0.64, r.width());
  mappa->setGeometry(r.x(), r.y(), larghezza_mappa, r.height());
  const int x = r.x() + larghezza_mappa + m, l = r.right() + 1 - x;
  imposta_font(sotto_mouse, 11);
  sotto_mouse->setGeometry(x, r.y(), l, s.riga);
  // The province table ends above the window's Help button, which stands in this corner.
  const int fondo = std::min(r.bottom(), s.fondo_destra);
  // Example: body top 100, row 30 and margin 6 put the table top at 136; with fondo 500 its height
  // is 365. The height is never below zero.
  tabella->setGeometry(x, r.y() + s.riga + m, l, std::max(0, fondo + 1 - (r.y() + s.riga + m)));
  tabella->setFont(font_finestra(10));
  tabella->horizontalHeader()->setFont(font_finestra(9));
  tabella->resizeColumnsToContents();
}

std::string SchedaMappa::intestazione() {
  const Calcolo& c = k_.c;
  const Dati& d = *c.dati;
  // The quantities as the map of what is open names them (a zone's per m² of floor).
  const auto& gg = grandezze_mappa();
  // The loop stops at the shorter of the combo and the list. Only the item texts change, so the
  // selected index is kept.
  for (int k = 0; k < grandezza->count() && static_cast<std::size_t>(k) < gg.size(); ++k) {
    const DescrizioneGrandezza& g = gg[static_cast<std::size_t>(k)];
    grandezza->setItemText(k, q(titolo_grandezza(g.grandezza, c.zona != nullptr) +
                                (g.unita[0] ? std::string(" (") + g.unita + ")" : "")));
  }
  if (c.zona) {
    const bool pavimento = c.zona->superficie_pavimento > 0;
    return testo_zona_aperta() + " in ogni provincia, al massimo dt stabile della zona" +
           (pavimento ? "" : "; senza la superficie del pavimento nessun valore per m²") +
           ".   Ambiente: ricambi " + fr_virgola(c.ricambi_orari, 2) + " /h, banda " +
           fr_virgola(c.t_min_reg, 2) + "–" + fr_virgola(c.t_max_reg, 2) +
           " °C, bilancio pompa di calore " + fr_virgola(c.t_bilancio_pdc, 1) + " °C.";
  }
  // Wall 0 is shown as wall 1, as copia_stato computes it. The name is added only for a wall
  // number within n_pareti.
  const std::uint16_t w = c.parete_corr == 0 ? 1 : c.parete_corr;
  std::string parete = "Parete " + std::to_string(w);
  if (w <= d.n_pareti) parete += " \"" + d.pareti[w].nome + "\"";
  return parete + " in ogni provincia, al massimo dt stabile.   Ambiente: superficie " +
         fr_virgola(c.superficie, 1) + " m², volume " + fr_virgola(c.volume, 1) + " m³, ricambi " +
         fr_virgola(c.ricambi_orari, 2) + " /h, banda " + fr_virgola(c.t_min_reg, 2) + "–" +
         fr_virgola(c.t_max_reg, 2) + " °C, bilancio pompa di calore " +
         fr_virgola(c.t_bilancio_pdc, 1) + " °C.";
}

std::vector<Ingresso> SchedaMappa::ingressi() const {
  // Every province is computed: the current one is no input of the map.
  if (k_.c.zona) return {ingresso_zona(), ingresso_dati()};
  // Order matters, because verifica_ingressi compares the two lists position by position.
  return {ingresso_parete(k_.c.parete_corr == 0 ? 1 : k_.c.parete_corr), ingresso_dati(),
          ingresso_zona()};
}

void SchedaMappa::avvia_studio() {
  const Dati& d = *k_.c.dati;
  // The state is copied on the GUI thread before the worker starts, so parameter edits made during
  // the run do not reach this study.
  auto base = copia_stato();
  MessaggiRaccolti avvisi;  // the map shows them, no box
  // Warnings are collected here rather than shown in a box; riempi appends dati_mappa_->avvisi to
  // the result line.
  dati_mappa_ = std::make_shared<DatiMappa>(leggi_dati_mappa(d.cartella_dati, avvisi));
  const GrandezzaMappa g = scelta();
  auto dm = dati_mappa_;
  // The task holds its own shared pointers to the state and the map data. risultato_ is read again
  // only in studio_finito, after the thread has been joined.
  avvia([this, &d, base, dm, g](const Avanzamento& a) {
    risultato_ = calcola_mappa(d, *dm, *base, g, a);
  });
}

void SchedaMappa::studio_finito(bool annullato) {
  // Either the job's cancel flag or the study's own annullato discards the partial result and
  // empties both the table and the map.
  if (annullato || risultato_.annullato) {
    risultato_ = StudioMappa{};
    tabella->setRowCount(0);
    mappa->imposta({}, {});
    nessun_risultato("Calcolo annullato: nessun risultato.");
    return;
  }
  riempi();
}

void SchedaMappa::riempi() {
  const StudioMappa& s = risultato_;
  const Mappa& m = s.mappa;
  mappa->imposta(dati_mappa_, std::make_shared<const Mappa>(m));
  // Sorting is off while the table is filled. With it on, Qt may move a row as soon as one of its
  // cells is set, and the later cells would land in other rows.
  tabella->setSortingEnabled(false);
  tabella->setRowCount(static_cast<int>(m.valori.size()));
  const DescrizioneGrandezza& g = descrizione(m.grandezza);
  tabella->horizontalHeaderItem(2)->setText(q(g.unita[0] ? std::string("Valore (") + g.unita + ")" : "Valore"));
  for (int r = 0; r < tabella->rowCount(); ++r) {
    const ValoreMappa& v = m.valori[static_cast<std::size_t>(r)];
    // The province number always counts as a value, so column 0 sorts fully by number.
    tabella->setItem(r, 0, new CellaNumero(QString::number(v.provincia), true, v.provincia));
    tabella->setItem(r, 1, new QTableWidgetItem(q(v.nome)));
    tabella->setItem(r, 2, new CellaNumero(v.ha_valore ? q(testo_valore(m, v.valore)) : "—",
                                           v.ha_valore, v.valore));
    std::string nota = v.ha_valore ? "" : v.motivo;
    // Example: a missing value with reason "x" and no position gives "x; senza posizione sulla
    // mappa".
    if (!v.ha_posizione) nota += std::string(nota.empty() ? "" : "; ") + "senza posizione sulla mappa";
    tabella->setItem(r, 3, new QTableWidgetItem(q(nota)));
  }
  tabella->setSortingEnabled(true);
  tabella->resizeColumnsToContents();
  std::string testo;
  std::size_t senza = 0;
  // Example: 110 provinces with 3 lacking a value give "107 province con valore, 3 senza
  // (tratteggiate)."
  for (const auto& v : m.valori) senza += !v.ha_valore;
  if (!s.ok)
    testo = "Nessun valore: " + s.errore;
  else
    testo = std::to_string(m.valori.size() - senza) + " province con valore" +
            (senza ? ", " + std::to_string(senza) + " senza (tratteggiate)" : "") + ".";
  if (dati_mappa_)
    for (const auto& a : dati_mappa_->avvisi) testo += "  " + a;
  // mostra_risultato clears the out-of-date mark and enables saving.
  mostra_risultato(testo, avvisi_modello(s.stagioni));
}

void SchedaMappa::grandezza_cambiata() {
  // Acts only when a result is shown and no study is running.
  if (!mostrato_ || lavoro()->in_corso()) return;
  const GrandezzaMappa g = scelta();
  // A quantity that needs seasons cannot come from a result computed without them. The result
  // stays, and only the line asks for a new Calcola.
  if (descrizione(g).serve_stagione && risultato_.stagioni.empty()) {
    cambia_esito("Premere Calcola per le stagioni di questa grandezza.");
    return;
  }
  // riempi goes through mostra_risultato, which clears the out-of-date mark. verifica_ingressi
  // afterwards sets the mark again when the inputs no longer match the result.
  cambia_grandezza(*k_.c.dati, *dati_mappa_, risultato_, g);
  riempi();
  verifica_ingressi();  // the map of another wall stays marked
}

void SchedaMappa::scegli_provincia(int indice) {
  if (!mostrato_ || indice < 0 || indice >= static_cast<int>(risultato_.mappa.valori.size()))
    return;
  const Dati& d = *k_.c.dati;
  const std::uint16_t p = risultato_.mappa.valori[static_cast<std::size_t>(indice)].provincia;
  // Province numbers outside 1..n_province are ignored, so d.province[p] is never read out of
  // range.
  if (p < 1 || p > d.n_province) return;
  // As the selection window does.
  k_.c.provincia_corr = p;
  carica_clima_anno(d, p, *k_.c.clima_anno);
  k_.messaggi.mostra("hai scelto la provincia:" + d.province[p].nome);
  emit provincia_cambiata();
}

SchedaStudio::Disegno SchedaMappa::disegno_da_salvare() const {
  if (!mostrato_) return {};
  return {procedura_mappa(dati_mappa_, std::make_shared<const Mappa>(risultato_.mappa)),
          "mappa_italia.png", 1600, 1200};
}

void SchedaMappa::leggi_impostazioni(const ImpostazioniStudi& i) {
  const auto& g = grandezze_mappa();
  // A name that matches nothing leaves the current choice. A match changes the index, which runs
  // grandezza_cambiata and emits impostazioni_cambiate.
  for (std::size_t k = 0; k < g.size(); ++k)
    if (i.grandezza_mappa == g[k].nome) grandezza->setCurrentIndex(static_cast<int>(k));
}

void SchedaMappa::scrivi_impostazioni(ImpostazioniStudi& i) const {
  const int k = grandezza->currentIndex();
  const auto& g = grandezze_mappa();
  // When nothing is selected, nothing is written.
  if (k >= 0 && static_cast<std::size_t>(k) < g.size()) i.grandezza_mappa = g[static_cast<std::size_t>(k)].nome;
}

}  // namespace quintaro
