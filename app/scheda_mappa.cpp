#include "app/scheda_mappa.h"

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
  CellaNumero(const QString& testo, bool ha_valore, double valore)
      : QTableWidgetItem(testo), ha_(ha_valore), v_(valore) {
    setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  bool operator<(const QTableWidgetItem& altro) const override {
    const auto* o = dynamic_cast<const CellaNumero*>(&altro);
    if (!o) return QTableWidgetItem::operator<(altro);
    const bool crescente = !tableWidget() ||
                           tableWidget()->horizontalHeader()->sortIndicatorOrder() ==
                               Qt::AscendingOrder;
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

void VistaMappa::imposta(std::shared_ptr<const DatiMappa> d, std::shared_ptr<const Mappa> m) {
  dati_ = std::move(d);
  mappa_ = std::move(m);
  ridisponi();
  update();
}

void VistaMappa::ridisponi() {
  disp_ = (dati_ && mappa_) ? disponi_mappa(*dati_, *mappa_, width(), height())
                            : DisposizioneMappa{};
}

void VistaMappa::resizeEvent(QResizeEvent*) { ridisponi(); }

void VistaMappa::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (!dati_ || !mappa_) return;
  TelaQt tela(p);
  Grafico g(tela, width(), height());
  g.procedura_disegno = procedura_mappa(dati_, mappa_);
  disegna_finestra(g);
}

void VistaMappa::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  const int i = provincia_sotto(disp_, p.x(), p.y());
  if (i != sopra_) {
    sopra_ = i;
    setCursor(i >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    emit sopra(i);
  }
}

void VistaMappa::leaveEvent(QEvent*) {
  if (sopra_ != -1) {
    sopra_ = -1;
    emit sopra(-1);
  }
}

void VistaMappa::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint p = e->position().toPoint();
  const int i = provincia_sotto(disp_, p.x(), p.y());
  if (i >= 0) emit scelta(i);
}

// ------------------------------------------------------------------------ the tab

SchedaMappa::SchedaMappa(ContestoStudi& contesto, QWidget* genitore)
    : SchedaStudio(contesto, genitore) {
  lavoro_ = new LavoroStudio(this);
  dati = new QLabel(this);
  dati->setWordWrap(true);
  etichetta_grandezza = new QLabel("Grandezza:", this);
  grandezza = new QComboBox(this);
  for (const DescrizioneGrandezza& g : grandezze_mappa())
    grandezza->addItem(q(std::string(g.titolo) + (g.unita[0] ? std::string(" (") + g.unita + ")" : "")));
  calcola = new QPushButton("Calcola", this);
  salva = new QPushButton("salva immagine", this);
  for (QPushButton* b : {calcola, salva}) b->setAutoDefault(false);
  salva->setEnabled(false);
  avanzamento = new PannelloAvanzamento(*lavoro_, this);
  esito = new QLabel(this);
  esito->setWordWrap(true);
  esito->setTextInteractionFlags(Qt::TextSelectableByMouse);
  sotto_mouse = new QLabel(this);
  mappa = new VistaMappa(this);
  tabella = new QTableWidget(0, 4, this);
  const char* intestazioni[] = {"N.", "Provincia", "Valore", "Note"};
  for (int k = 0; k < 4; ++k) tabella->setHorizontalHeaderItem(k, new QTableWidgetItem(intestazioni[k]));
  tabella->verticalHeader()->setVisible(false);
  tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
  tabella->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);  // province order
  tabella->setSortingEnabled(true);
  connect(calcola, &QPushButton::clicked, this, &SchedaMappa::calcola_click);
  connect(salva, &QPushButton::clicked, this, &SchedaMappa::salva_click);
  connect(grandezza, &QComboBox::currentIndexChanged, this, &SchedaMappa::grandezza_cambiata);
  connect(lavoro_, &LavoroStudio::finito, this, &SchedaMappa::mostra);
  connect(mappa, &VistaMappa::scelta, this, &SchedaMappa::scegli_provincia);
  connect(mappa, &VistaMappa::sopra, this, [this](int i) {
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
  const int i = std::max(0, grandezza->currentIndex());
  return grandezze_mappa()[static_cast<std::size_t>(i)].grandezza;
}

void SchedaMappa::disponi(QSize area) {
  const int W = area.width(), H = area.height(), m = 6;
  const int h = std::max(24, H / 16);
  dati->setGeometry(m, m, W - 2 * m, h);
  const int alto = m + h + m;
  etichetta_grandezza->setGeometry(m, alto, frazione(0.08, W), h);
  grandezza->setGeometry(etichetta_grandezza->geometry().right() + 1, alto, frazione(0.30, W), h);
  calcola->setGeometry(grandezza->geometry().right() + 1 + 2 * m, alto, frazione(0.09, W), h);
  salva->setGeometry(calcola->geometry().right() + 1 + m, alto, frazione(0.11, W), h);
  const int da = salva->geometry().right() + 1 + 2 * m;
  avanzamento->setGeometry(da, alto, W - m - da, h);
  const int alto_esito = alto + h + m;
  const int larghezza_mappa = frazione(0.64, W);
  esito->setGeometry(m, alto_esito, larghezza_mappa, h);
  sotto_mouse->setGeometry(2 * m + larghezza_mappa, alto_esito, W - 3 * m - larghezza_mappa, h);
  const int alto_mappa = alto_esito + h + m;
  mappa->setGeometry(m, alto_mappa, larghezza_mappa, H - alto_mappa - m);
  tabella->setGeometry(2 * m + larghezza_mappa, alto_mappa, W - 3 * m - larghezza_mappa,
                       H - alto_mappa - m);
  for (QWidget* w : std::initializer_list<QWidget*>{dati, etichetta_grandezza, grandezza, calcola,
                                                    salva, esito, sotto_mouse})
    imposta_font(w, 11);
  tabella->setFont(font_finestra(10));
  tabella->horizontalHeader()->setFont(font_finestra(9));
  tabella->resizeColumnsToContents();
}

void SchedaMappa::inizia() {
  const Calcolo& c = k_.c;
  const Dati& d = *c.dati;
  const std::uint16_t w = c.parete_corr == 0 ? 1 : c.parete_corr;
  std::string parete = "Parete " + std::to_string(w);
  if (w <= d.n_pareti) parete += " \"" + d.pareti[w].nome + "\"";
  dati->setText(q(parete + " in ogni provincia, al massimo dt stabile.   Ambiente: superficie " +
                  fr_virgola(c.superficie, 1) + " m², volume " + fr_virgola(c.volume, 1) +
                  " m³, ricambi " + fr_virgola(c.ricambi_orari, 2) + " /h, banda " +
                  fr_virgola(c.t_min_reg, 2) + "–" + fr_virgola(c.t_max_reg, 2) +
                  " °C, bilancio pompa di calore " + fr_virgola(c.t_bilancio_pdc, 1) + " °C."));
}

void SchedaMappa::calcola_click() {
  if (lavoro_->in_corso()) return;
  // The study runs on its own copy of the data: the window may change them meanwhile.
  const Dati& d = *k_.c.dati;
  auto msg = std::make_shared<MessaggiRaccolti>();
  auto base = std::make_shared<Calcolo>(d, *msg);
  copia_parametri(*base, k_.c);
  base->parete_corr = k_.c.parete_corr == 0 ? 1 : k_.c.parete_corr;
  base->provincia_corr = k_.c.provincia_corr;
  MessaggiRaccolti avvisi;  // the map shows them, no box
  dati_mappa_ = std::make_shared<DatiMappa>(leggi_dati_mappa(d.cartella_dati, avvisi));
  const GrandezzaMappa g = scelta();
  calcola->setEnabled(false);
  salva->setEnabled(false);
  esito->setText("Calcolo in corso...");
  auto dm = dati_mappa_;
  lavoro_->avvia([this, &d, base, msg, dm, g](const Avanzamento& a) {
    risultato_ = calcola_mappa(d, *dm, *base, g, a);
  });
}

void SchedaMappa::mostra(bool annullato) {
  calcola->setEnabled(true);
  if (annullato || risultato_.annullato) {
    mostrato_ = false;
    risultato_ = StudioMappa{};
    tabella->setRowCount(0);
    mappa->imposta({}, {});
    esito->setText("Calcolo annullato: nessun risultato.");
    return;
  }
  mostrato_ = true;
  riempi();
}

void SchedaMappa::riempi() {
  const StudioMappa& s = risultato_;
  const Mappa& m = s.mappa;
  mappa->imposta(dati_mappa_, std::make_shared<const Mappa>(m));
  tabella->setSortingEnabled(false);
  tabella->setRowCount(static_cast<int>(m.valori.size()));
  const DescrizioneGrandezza& g = descrizione(m.grandezza);
  tabella->horizontalHeaderItem(2)->setText(q(g.unita[0] ? std::string("Valore (") + g.unita + ")" : "Valore"));
  for (int r = 0; r < tabella->rowCount(); ++r) {
    const ValoreMappa& v = m.valori[static_cast<std::size_t>(r)];
    tabella->setItem(r, 0, new CellaNumero(QString::number(v.provincia), true, v.provincia));
    tabella->setItem(r, 1, new QTableWidgetItem(q(v.nome)));
    tabella->setItem(r, 2, new CellaNumero(v.ha_valore ? q(testo_valore(m, v.valore)) : "—",
                                           v.ha_valore, v.valore));
    std::string nota = v.ha_valore ? "" : v.motivo;
    if (!v.ha_posizione) nota += std::string(nota.empty() ? "" : "; ") + "senza posizione sulla mappa";
    tabella->setItem(r, 3, new QTableWidgetItem(q(nota)));
  }
  tabella->setSortingEnabled(true);
  tabella->resizeColumnsToContents();
  std::string testo;
  std::size_t senza = 0;
  for (const auto& v : m.valori) senza += !v.ha_valore;
  if (!s.ok)
    testo = "Nessun valore: " + s.errore;
  else
    testo = std::to_string(m.valori.size() - senza) + " province con valore" +
            (senza ? ", " + std::to_string(senza) + " senza (tratteggiate)" : "") + ".";
  if (dati_mappa_)
    for (const auto& a : dati_mappa_->avvisi) testo += "  " + a;
  for (const std::string& a : avvisi_modello(s.stagioni)) testo += "\nATTENZIONE: " + a;
  esito->setText(q(testo));
  salva->setEnabled(true);
}

void SchedaMappa::grandezza_cambiata() {
  if (!mostrato_ || lavoro_->in_corso()) return;
  const GrandezzaMappa g = scelta();
  if (descrizione(g).serve_stagione && risultato_.stagioni.empty()) {
    esito->setText("Premere Calcola per le stagioni di questa grandezza.");
    return;
  }
  cambia_grandezza(*k_.c.dati, *dati_mappa_, risultato_, g);
  riempi();
}

void SchedaMappa::scegli_provincia(int indice) {
  if (!mostrato_ || indice < 0 || indice >= static_cast<int>(risultato_.mappa.valori.size()))
    return;
  const Dati& d = *k_.c.dati;
  const std::uint16_t p = risultato_.mappa.valori[static_cast<std::size_t>(indice)].provincia;
  if (p < 1 || p > d.n_province) return;
  // As the selection window does.
  k_.c.provincia_corr = p;
  carica_clima_anno(d, p, *k_.c.clima_anno);
  k_.messaggi.mostra("hai scelto la provincia:" + d.province[p].nome);
  emit provincia_cambiata();
}

void SchedaMappa::salva_click() {
  if (!mostrato_) return;
  const auto scelto = k_.dialoghi.file_da_salvare(
      this, "Immagine PNG (*.png);;Disegno SVG (*.svg)", "mappa_italia.png");
  if (!scelto) return;
  std::string percorso = scelto->toStdString();
  const QString min = scelto->toLower();
  if (!min.endsWith(".png") && !min.endsWith(".svg")) percorso += ".png";
  std::string errore;
  if (!salva_immagine_grafico(
          procedura_mappa(dati_mappa_, std::make_shared<const Mappa>(risultato_.mappa)), percorso,
          1600, 1200, errore))
    k_.messaggi.mostra("Immagine non salvata: " + errore);
}

}  // namespace quintaro
