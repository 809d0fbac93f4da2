#include "app/scheda_dimensionamento.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <memory>

#include "app/finestre.h"
#include "app/interfaccia.h"
#include "common/formato.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "graphs/grafico_dimensionamento.h"
#include "graphs/qt/file_grafici.h"
#include "report/righe.h"

namespace quintaro {

namespace {

const char* const colonne[] = {"t bilancio\n°C", "rapporto",       "A7/W35\nkW",
                               "A2/W35\nkW",     "A-7/W35\nkW",    "ore sotto\nla banda",
                               "ta minima\n°C",  "Q risc.\nkWh",   "E elettrica\nkWh",
                               "COP\nmedio",     "ore a piena\npotenza", ""};

// A number as the windows show it: decimal comma.
std::string v(double x, int decimali) {
  std::string t = fr(x, 0, decimali);
  for (char& ch : t)
    if (ch == '.') ch = ',';
  return t;
}

QString numero(double x, int decimali) { return QString::fromStdString(v(x, decimali)); }

}  // namespace

SchedaDimensionamento::SchedaDimensionamento(ContestoStudi& contesto, QWidget* genitore)
    : SchedaStudio(contesto, genitore) {
  lavoro_ = new LavoroStudio(this);
  dati = new QLabel(this);
  dati->setWordWrap(true);
  etichetta_ore = new QLabel("Ore ammesse sotto la banda:", this);
  ore = new QSpinBox(this);
  ore->setRange(0, 8760);
  calcola = new QPushButton("Calcola", this);
  stampa = new QPushButton("Stampa", this);
  salva = new QPushButton("salva immagine", this);
  for (QPushButton* b : {calcola, stampa, salva}) b->setAutoDefault(false);
  avanzamento = new PannelloAvanzamento(*lavoro_, this);
  esito = new QLabel(this);
  esito->setWordWrap(true);
  esito->setTextInteractionFlags(Qt::TextSelectableByMouse);
  tabella = new QTableWidget(0, static_cast<int>(std::size(colonne)), this);
  for (int k = 0; k < tabella->columnCount(); ++k)
    tabella->setHorizontalHeaderItem(k, new QTableWidgetItem(colonne[k]));
  tabella->verticalHeader()->setVisible(false);
  tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
  grafico = new VistaGrafico(this);
  stampa->setEnabled(false);
  salva->setEnabled(false);
  connect(calcola, &QPushButton::clicked, this, &SchedaDimensionamento::calcola_click);
  connect(stampa, &QPushButton::clicked, this, &SchedaDimensionamento::stampa_click);
  connect(salva, &QPushButton::clicked, this, &SchedaDimensionamento::salva_click);
  connect(lavoro_, &LavoroStudio::finito, this, &SchedaDimensionamento::mostra);
}

void SchedaDimensionamento::disponi(QSize area) {
  const int W = area.width(), H = area.height(), m = 6;
  const int h = std::max(24, H / 16);
  dati->setGeometry(m, m, W - 2 * m, h);
  const int alto = m + h + m;
  etichetta_ore->setGeometry(m, alto, frazione(0.16, W), h);
  ore->setGeometry(etichetta_ore->geometry().right() + 1, alto, frazione(0.06, W), h);
  calcola->setGeometry(ore->geometry().right() + 1 + 2 * m, alto, frazione(0.09, W), h);
  stampa->setGeometry(calcola->geometry().right() + 1 + m, alto, frazione(0.09, W), h);
  salva->setGeometry(stampa->geometry().right() + 1 + m, alto, frazione(0.11, W), h);
  const int da = salva->geometry().right() + 1 + 2 * m;
  avanzamento->setGeometry(da, alto, W - m - da, h);
  const int alto_esito = alto + h + m;
  esito->setGeometry(m, alto_esito, W - 2 * m, h);
  const int alto_tabella = alto_esito + h + m;
  // The table as wide as its columns (at most 55 %), the chart beside it.
  tabella->setFont(font_finestra(9));
  tabella->horizontalHeader()->setFont(font_finestra(9));
  tabella->verticalHeader()->setDefaultSectionSize(tabella->fontMetrics().height() + 6);
  tabella->resizeColumnsToContents();
  int colonne_tot = 2 * tabella->frameWidth() + tabella->verticalScrollBar()->sizeHint().width();
  for (int k = 0; k < tabella->columnCount(); ++k) colonne_tot += tabella->columnWidth(k);
  const int larghezza_tabella = std::min(colonne_tot, frazione(0.55, W));
  tabella->setGeometry(m, alto_tabella, larghezza_tabella, H - alto_tabella - m);
  grafico->setGeometry(m + larghezza_tabella + m, alto_tabella, W - 3 * m - larghezza_tabella,
                       H - alto_tabella - m);
  for (QWidget* w : std::initializer_list<QWidget*>{dati, etichetta_ore, ore, calcola, stampa, salva, esito})
    imposta_font(w, 11);
}

void SchedaDimensionamento::inizia() {
  const Calcolo& c = k_.c;
  dati->setText(QString::fromStdString(
      "Ambiente: superficie " + v(c.superficie, 1) + " m², volume " + v(c.volume, 1) +
      " m³, ricambi " + v(c.ricambi_orari, 2) + " /h, banda " + v(c.t_min_reg, 2) +
      "–" + v(c.t_max_reg, 2) + " °C.   Pompa di calore: mandata " +
      v(c.t_mandata_pdc, 1) + " °C, temperatura di bilancio attuale " +
      v(c.t_bilancio_pdc, 1) + " °C."));
}

void SchedaDimensionamento::calcola_click() {
  if (lavoro_->in_corso()) return;
  // The study runs on its own copy of the data: the window may change them meanwhile.
  const Dati& d = *k_.c.dati;
  auto msg = std::make_shared<MessaggiRaccolti>();
  auto base = std::make_shared<Calcolo>(d, *msg);
  copia_parametri(*base, k_.c);
  base->parete_corr = k_.c.parete_corr == 0 ? 1 : k_.c.parete_corr;
  base->provincia_corr = k_.c.provincia_corr;
  const auto limite = static_cast<std::uint32_t>(ore->value());
  avvia_cronometro(k_.c);  // the report's calculation time
  calcola->setEnabled(false);
  stampa->setEnabled(false);
  salva->setEnabled(false);
  esito->setText("Calcolo in corso...");
  lavoro_->avvia([this, &d, base, msg, limite](const Avanzamento& a) {
    risultato_ = dimensiona(d, *base, limite, a);
  });
}

void SchedaDimensionamento::mostra(bool annullato) {
  calcola->setEnabled(true);
  tabella->setRowCount(0);
  if (annullato || risultato_.annullato) {
    mostrato_ = false;
    grafico->imposta({});
    esito->setText("Studio annullato: nessun risultato.");
    return;
  }
  mostrato_ = true;
  const Dimensionamento& s = risultato_;
  if (!s.ok) {
    grafico->imposta({});
    esito->setText(QString::fromStdString("Studio non eseguito: " + s.errore));
    k_.messaggi.mostra("Studio non eseguito: " + s.errore);
    return;
  }
  tabella->setRowCount(static_cast<int>(s.taglie.size()));
  for (int r = 0; r < tabella->rowCount(); ++r) {
    const TagliaPdc& g = s.taglie[static_cast<std::size_t>(r)];
    const EsitoStagione& e = g.stagione;
    const QString testi[] = {numero(g.t_bilancio_pdc, 1),
                             numero(e.rapporto_pdc, 4),
                             numero(g.potenza_A7W35_kW, 2),
                             numero(g.potenza_A2W35_kW, 2),
                             numero(g.potenza_Am7W35_kW, 2),
                             QString::number(e.ore_critiche),
                             numero(e.t_ambiente_minima, 2),
                             numero(e.q_riscaldamento_kWh, 0),
                             numero(e.energia_elettrica_kWh, 0),
                             numero(e.cop_medio, 3),
                             QString::number(e.ore_piena_potenza),
                             QString(g.scelta ? "scelta" : "") +
                                 (g.scelta && g.attuale ? ", " : "") + (g.attuale ? "attuale" : "")};
    for (int k = 0; k < tabella->columnCount(); ++k) {
      auto* it = new QTableWidgetItem(testi[k]);
      it->setTextAlignment(k + 1 < tabella->columnCount() ? Qt::AlignRight | Qt::AlignVCenter
                                                          : Qt::AlignLeft | Qt::AlignVCenter);
      if (g.scelta) {
        QFont f = it->font();
        f.setBold(true);
        it->setFont(f);
      }
      tabella->setItem(r, k, it);
    }
  }
  disponi(size());
  if (s.scelta >= 0) tabella->selectRow(s.scelta);
  std::string testo =
      "Dispersione alla temperatura di progetto (" + v(s.t_progetto, 1) + " °C): " +
      v(s.dispersione_progetto_kW, 2) + " kW.   ";
  if (s.scelta < 0) {
    testo += "Nessuna taglia basta: anche la più grande lascia " +
             std::to_string(s.taglie.front().stagione.ore_critiche) + " ore sotto la banda.";
  } else {
    const TagliaPdc& g = s.taglie[static_cast<std::size_t>(s.scelta)];
    testo += "Taglia scelta: bilancio a " + v(g.t_bilancio_pdc, 1) + " °C, " +
             v(g.potenza_A7W35_kW, 2) + " kW a A7/W35, " + std::to_string(g.stagione.ore_critiche) +
             " ore sotto la banda, COP stagionale " + v(g.stagione.cop_medio, 2) + ".";
    if (s.scelta_al_limite) testo += " (la più piccola provata)";
  }
  {
    std::vector<EsitoStagione> stagioni;
    for (const TagliaPdc& g : s.taglie) stagioni.push_back(g.stagione);
    for (const std::string& a : avvisi_modello(stagioni)) testo += "\nATTENZIONE: " + a;
  }
  esito->setText(QString::fromStdString(testo));
  grafico->imposta(procedura_dimensionamento(s));
  stampa->setEnabled(true);
  salva->setEnabled(true);
}

void SchedaDimensionamento::stampa_click() {
  if (!mostrato_) return;
  svuota(k_.c.righe);
  righe_dimensionamento(k_.c.righe, *k_.c.dati, risultato_);
  k_.finestre.tabulato();
}

void SchedaDimensionamento::salva_click() {
  if (!mostrato_ || !risultato_.ok) return;
  const auto scelto = k_.dialoghi.file_da_salvare(this, "Immagine PNG (*.png);;Disegno SVG (*.svg)",
                                                  "dimensionamento.png");
  if (!scelto) return;
  std::string percorso = scelto->toStdString();
  const QString min = scelto->toLower();
  if (!min.endsWith(".png") && !min.endsWith(".svg")) percorso += ".png";
  std::string errore;
  if (!salva_immagine_grafico(procedura_dimensionamento(risultato_), percorso, 1600, 900, errore))
    k_.messaggi.mostra("Immagine non salvata: " + errore);
}

}  // namespace quintaro
