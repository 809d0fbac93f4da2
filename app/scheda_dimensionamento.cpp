/*
 * Runs the "Dimensionamento" study, which sizes the heat pump. `dimensiona` runs on a worker over
 * a copy of the calculation state, limited by the hours allowed below the band. The result is a
 * table with one row per size, plus a chart. The table's columns come from `tabella_taglie`, so
 * the window shares the report's column order, and the leading entries of `colonne_finestra`
 * replace their headers. "usa questa taglia" is enabled only while the result is current and a
 * valid row is selected. Clicking it writes the row's balance temperature into `k_.c` and re-marks
 * the rows without rerunning the study.
 */
#include "app/scheda_dimensionamento.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <memory>

#include "app/interfaccia.h"
#include "common/formato.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "graphs/grafico_dimensionamento.h"
#include "engine/righe.h"
#include "studi/catalogo_pdc.h"
#include "zona/zona.h"

namespace quintaro {

namespace {

// A number as the windows show it: decimal comma.
const auto v = fr_virgola;

// The table's headers in the window: short, on up to three lines, so that the 17 columns fit
// beside the chart at 1366×768; each header's tooltip names its column in full.
struct Colonna {
  // The short text is the header shown in the window; the full text becomes its tooltip.
  const char* breve;
  const char* intera;
};
// Entries match `tabella_taglie`'s columns by position, and columns beyond the array keep that
// function's own header text.
constexpr Colonna colonne_finestra[] = {
    {"t bil.\n°C", "temperatura di bilancio della pompa di calore [°C]"},
    {"rapporto", "rapporto di scala della pompa di calore (potenza della taglia / potenza delle tabelle)"},
    {"A7/W35\nkW", "potenza termica a A7/W35 [kW]"},
    {"A2/W35\nkW", "potenza termica a A2/W35 [kW]"},
    {"A-7/W35\nkW", "potenza termica a A-7/W35 [kW]"},
    {"sotto\nbanda\npiena p.", "ore sotto la banda a piena potenza (la pompa di calore dava tutto)"},
    {"sotto\nbanda\nregolaz.", "ore sotto la banda per la regolazione (pompa non a piena potenza)"},
    {"ta\nminima\n°C", "temperatura ambiente minima [°C]"},
    {"Q\nrisc.\nkWh", "energia di riscaldamento della stagione [kWh]"},
    {"E\nelettr.\nkWh", "energia elettrica della stagione [kWh]"},
    {"COP\nmedio", "COP medio della stagione"},
    {"ore a\npiena\npotenza", "ore a piena potenza"},
    {"P\nprogetto\nkW", "potenza alla temperatura di progetto [kW]"},
    {"copertura\n%", "copertura della dispersione alla temperatura di progetto [%]"},
    {"bivalenza\n°C", "temperatura di bivalenza [°C]"},
    {"costo\n€", "costo dell'energia elettrica della stagione [€]"},
    {"", "taglia scelta dallo studio, taglia attuale dei dati di calcolo"},
};

}  // namespace

SchedaDimensionamento::SchedaDimensionamento(ContestoStudi& contesto, QWidget* genitore)
    : SchedaStudio(contesto, "Dimensionamento", true, genitore) {
  etichetta_ore = new QLabel("Ore ammesse sotto la banda:", this);
  ore = new QSpinBox(this);
  // 0..8760 spans the hours of a non-leap year.
  ore->setRange(0, 8760);
  aggiungi_controllo(etichetta_ore, 0.16);
  aggiungi_controllo(ore, 0.06);
  usa_taglia = new QPushButton("usa questa taglia", this);
  usa_taglia->setAutoDefault(false);
  usa_taglia->setEnabled(false);
  usa_taglia->setToolTip(
      "Porta la taglia della riga scelta nei dati di calcolo (temperatura di bilancio e "
      "potenza a A7/W35): il prossimo Calcola la usa");
  aggiungi_controllo(usa_taglia, 0.11);
  // The study's own columns, as its report and CSV have them, under short headers.
  const TabellaTaglie intestazione = tabella_taglie(Dimensionamento{});
  tabella = new QTableWidget(0, static_cast<int>(intestazione.colonne.size()), this);
  for (int k = 0; k < tabella->columnCount(); ++k) {
    const auto i = static_cast<std::size_t>(k);
    const bool breve = i < std::size(colonne_finestra);
    auto* it = new QTableWidgetItem(QString::fromUtf8(breve ? colonne_finestra[i].breve
                                                            : intestazione.colonne[i].c_str()));
    if (breve) it->setToolTip(QString::fromUtf8(colonne_finestra[i].intera));
    tabella->setHorizontalHeaderItem(k, it);
  }
  tabella->verticalHeader()->setVisible(false);
  tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
  grafico = new VistaGrafico(this);
  aggiungi_vista(tabella);
  aggiungi_vista(grafico);
  // A new hour limit rechecks the inputs and is saved into the project's study settings.
  connect(ore, &QSpinBox::valueChanged, this, [this] {
    verifica_ingressi();
    emit impostazioni_cambiate();
  });
  connect(tabella, &QTableWidget::itemSelectionChanged, this, [this] {
    const int r = tabella->currentRow();
    // All conditions must hold, so an out-of-date result keeps the button disabled whatever row is
    // selected.
    usa_taglia->setEnabled(aggiornato() && risultato_.ok && r >= 0 &&
                           r < static_cast<int>(risultato_.taglie.size()));
  });
  connect(usa_taglia, &QPushButton::clicked, this, &SchedaDimensionamento::usa_taglia_click);
}

void SchedaDimensionamento::disponi_corpo(const Spazi& s) {
  const QRect& r = s.corpo;
  const int m = 6;
  // The table as wide as its columns (at most 66 %), the chart beside it; the rows' scroll
  // bar counted only when the rows are more than the height shows.
  tabella->setFont(font_finestra(9));
  tabella->horizontalHeader()->setFont(font_finestra(9));
  // The height estimate below multiplies this default row height by the row count, rather than
  // summing actual row heights.
  tabella->verticalHeader()->setDefaultSectionSize(tabella->fontMetrics().height() + 6);
  tabella->resizeColumnsToContents();
  int colonne_tot = 2 * tabella->frameWidth();
  for (int k = 0; k < tabella->columnCount(); ++k) colonne_tot += tabella->columnWidth(k);
  const int righe_alte = tabella->horizontalHeader()->sizeHint().height() + 2 * tabella->frameWidth() +
                         tabella->rowCount() * tabella->verticalHeader()->defaultSectionSize();
  if (righe_alte > r.height()) colonne_tot += tabella->verticalScrollBar()->sizeHint().width();
  // Example: a 1200 px body with columns needing 900 px caps the table at 792, and the chart takes
  // the remaining 402 px.
  const int larghezza_tabella = std::min(colonne_tot, frazione(0.66, r.width()));
  tabella->setGeometry(r.x(), r.y(), larghezza_tabella, r.height());
  grafico->setGeometry(r.x() + larghezza_tabella + m, r.y(), r.width() - larghezza_tabella - m,
                       std::max(0, std::min(r.bottom(), s.fondo_destra) + 1 - r.y()));
}

// With a zone the header describes the zone; otherwise it describes the room's surface and volume.
// Both report the heat pump's supply temperature and its current balance temperature.
std::string SchedaDimensionamento::intestazione() {
  const Calcolo& c = k_.c;
  if (c.zona)
    return testo_zona_aperta() + ", ricambi " + v(c.ricambi_orari, 2) + " /h, banda " +
           v(c.t_min_reg, 2) + "–" + v(c.t_max_reg, 2) + " °C.   Pompa di calore: mandata " +
           v(c.t_mandata_pdc, 1) + " °C, temperatura di bilancio attuale " +
           v(c.t_bilancio_pdc, 1) + " °C.   La zona al proprio dt stabile massimo (al più 240 s).";
  return "Ambiente: superficie " + v(c.superficie, 1) + " m², volume " + v(c.volume, 1) +
         " m³, ricambi " + v(c.ricambi_orari, 2) + " /h, banda " + v(c.t_min_reg, 2) + "–" +
         v(c.t_max_reg, 2) + " °C.   Pompa di calore: mandata " + v(c.t_mandata_pdc, 1) +
         " °C, temperatura di bilancio attuale " + v(c.t_bilancio_pdc, 1) +
         " °C.   La parete al proprio dt stabile massimo (al più 240 s).";
}

std::vector<Ingresso> SchedaDimensionamento::ingressi() const {
  // Wall 0 is the start-up choice, which computes wall 1. A zone run lists the zone instead of a
  // wall.
  const std::uint16_t w = k_.c.parete_corr == 0 ? 1 : k_.c.parete_corr;
  if (k_.c.zona)
    return {ingresso_zona(), ingresso_provincia(), ingresso_dati(),
            {"ore ammesse", std::to_string(ore->value())}};
  return {ingresso_parete(w), ingresso_provincia(), ingresso_dati(),
          {"ore ammesse", std::to_string(ore->value())}, ingresso_zona()};
}

void SchedaDimensionamento::avvia_studio() {
  const Dati& d = *k_.c.dati;
  auto base = copia_stato();
  const auto limite = static_cast<std::uint32_t>(ore->value());
  // The timer starts before the worker, so the report's calculation time includes the whole run.
  avvia_cronometro(k_.c);  // the report's calculation time
  avvia([this, &d, base, limite](const Avanzamento& a) {
    // The wall at its own stable dt, by the rule of the other studies.
    std::string errore;
    // `base` is a copy, so setting its dt leaves `k_.c` untouched. A zone dt at or below zero
    // means no stable step: the result becomes a default `Dimensionamento` carrying the error,
    // which `studio_finito` reports.
    if (base->zona) {
      const double dt = dt_ammissibile_zona(*base, *base->zona, errore);
      if (dt <= 0) {
        risultato_ = Dimensionamento{};
        risultato_.errore = errore;
        return;
      }
      base->dt = std::min(240.0, dt);
    } else if (!imposta_dt_automatico(*base, base->parete_corr, errore)) {
      risultato_ = Dimensionamento{};
      risultato_.errore = errore;
      return;
    }
    // The catalogue of the data folder, when there is one, names a model (as the batch does).
    const CatalogoPdc catalogo = leggi_catalogo_pdc(d.cartella_dati + nome_catalogo_pdc);
    OpzioniDimensionamento od;
    od.ore_limite = limite;
    od.catalogo = catalogo.presente ? &catalogo : nullptr;
    risultato_ = dimensiona(d, *base, od, a);
  });
}

void SchedaDimensionamento::studio_finito(bool annullato) {
  tabella->setRowCount(0);
  grafico->imposta({});
  usa_taglia->setEnabled(false);
  // A cancelled run gives only the outcome text, while a failed run also shows a message.
  if (annullato || risultato_.annullato) {
    nessun_risultato("Studio annullato: nessun risultato.");
    return;
  }
  const Dimensionamento& s = risultato_;
  if (!s.ok) {
    nessun_risultato("Studio non eseguito: " + s.errore);
    k_.messaggi.mostra("Studio non eseguito: " + s.errore);
    return;
  }
  mostra_tabella();
  // A negative `scelta` leaves no row selected, and so the button stays disabled.
  if (s.scelta >= 0) tabella->selectRow(s.scelta);
  const std::string testo = esito_dimensionamento(s);
  std::vector<EsitoStagione> stagioni;
  for (const TagliaPdc& g : s.taglie) stagioni.push_back(g.stagione);
  grafico->imposta(procedura_dimensionamento(s));
  mostra_risultato(testo, avvisi_modello(stagioni));
  usa_taglia->setEnabled(aggiornato() && tabella->currentRow() >= 0);
}

// Table row r is built from `tabella_taglie` row r and `s.taglie[r]`, so both must be in the same
// order. The last column is text and aligned left, and the chosen size is bold.
void SchedaDimensionamento::mostra_tabella() {
  const Dimensionamento& s = risultato_;
  const TabellaTaglie t = tabella_taglie(s);
  tabella->setRowCount(static_cast<int>(t.righe.size()));
  for (int r = 0; r < tabella->rowCount(); ++r) {
    const auto& riga = t.righe[static_cast<std::size_t>(r)];
    const bool scelta = s.taglie[static_cast<std::size_t>(r)].scelta;
    for (int k = 0; k < tabella->columnCount(); ++k) {
      auto* it = new QTableWidgetItem(QString::fromStdString(riga[static_cast<std::size_t>(k)]));
      it->setTextAlignment(k + 1 < tabella->columnCount() ? Qt::AlignRight | Qt::AlignVCenter
                                                          : Qt::AlignLeft | Qt::AlignVCenter);
      if (scelta) {
        QFont f = it->font();
        f.setBold(true);
        it->setFont(f);
      }
      tabella->setItem(r, k, it);
    }
  }
}

void SchedaDimensionamento::usa_taglia_click() {
  const int r = tabella->currentRow();
  // The checks of the selection handler are repeated, so a click on an out-of-date result or an
  // invalid row does nothing.
  if (!aggiornato() || !risultato_.ok || r < 0 || r >= static_cast<int>(risultato_.taglie.size()))
    return;
  Dimensionamento& s = risultato_;
  const TagliaPdc& g = s.taglie[static_cast<std::size_t>(r)];
  k_.c.t_bilancio_pdc = g.t_bilancio_pdc;
  // The study's seasons do not depend on today's size: only its mark moves.
  s.t_bilancio_attuale = g.t_bilancio_pdc;
  // Example: using a row with balance temperature 2.5 °C sets `k_.c.t_bilancio_pdc` to 2.5 and
  // marks as current every row with exactly 2.5. `ingressi_aggiornati` then follows, the
  // calculation data having changed.
  for (TagliaPdc& x : s.taglie) x.attuale = x.t_bilancio_pdc == g.t_bilancio_pdc;
  mostra_tabella();
  tabella->selectRow(r);
  ingressi_aggiornati();
  cambia_esito("Taglia usata nei dati di calcolo: " + v(g.potenza_A7W35_kW, 2) +
               " kW a A7/W35 (temperatura di bilancio " + v(g.t_bilancio_pdc, 1) +
               " °C); il prossimo Calcola la usa. " + esito_dimensionamento(s));
}

void SchedaDimensionamento::scrivi_righe(Righe& r) {
  righe_dimensionamento(r, *k_.c.dati, risultato_);
}

SchedaStudio::Disegno SchedaDimensionamento::disegno_da_salvare() const {
  if (!mostrato_ || !risultato_.ok) return {};
  const Dimensionamento& s = risultato_;
  // Example: wall 3 in province 58 gives "parete03_p58_dimensionamento.png".
  return {procedura_dimensionamento(s), "parete" + std::string(s.parete < 10 ? "0" : "") +
                                            std::to_string(s.parete) + "_p" +
                                            std::to_string(s.provincia) + "_dimensionamento.png"};
}

void SchedaDimensionamento::leggi_impostazioni(const ImpostazioniStudi& i) {
  // A saved value above 8760 is cut to the spin box's maximum.
  ore->setValue(static_cast<int>(std::min<std::uint32_t>(i.ore_limite, 8760)));
}

void SchedaDimensionamento::scrivi_impostazioni(ImpostazioniStudi& i) const {
  i.ore_limite = static_cast<std::uint32_t>(ore->value());
}

}  // namespace quintaro
