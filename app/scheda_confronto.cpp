/*
 * Runs the "Confronto pareti" study. The user checks archive walls, and `confronta_pareti` runs
 * them on a worker thread over a copy of the calculation state. The result appears as a table with
 * a row per figure and a column per wall, plus a selector over two charts and one section per
 * wall. `intestazione` rebuilds the wall list and, with a zone open, the element combo from the
 * current archive and zone each time it is asked. `avvia_studio` stores the chosen walls, the
 * element and the state copy, so `ingressi` and the under-sizing warnings describe the run that
 * produced the result rather than the current checks. `studio_finito` fills the table and
 * selector, and `procedura` maps a selector index to its drawing.
 */
#include "sintesi/sintesi.h"
#include "app/scheda_confronto.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <cstdlib>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>
#include <memory>

#include "app/finestre.h"
#include "app/interfaccia.h"
#include "common/formato.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "graphs/qt/file_grafici.h"
#include "engine/righe.h"
#include "graphs/disegno_sezione.h"
#include "graphs/grafici_confronto.h"
#include "zona/zona.h"

namespace quintaro {

namespace {

// A number as the windows show it: decimal comma.
const auto v = fr_virgola;

QString q(const std::string& s) { return QString::fromStdString(s); }

// A row label on two lines, broken at the blank nearest its middle, when it is the longest
// kind (the few that would widen the table most).
QString etichetta_riga(const std::string& s) {
  // Example: for a 40-character label the middle is 20. With blanks at 17 and 25 the distances are
  // 3 and 5, so the break goes at 17. Ties keep the earlier blank because the test is strict, and
  // a blank at index 0 is never used.
  QString t = q(s);
  if (t.size() <= 30) return t;
  int migliore = -1;
  for (int i = 0; i < t.size(); ++i)
    if (t[i] == ' ' && (migliore < 0 || std::abs(i - t.size() / 2) < std::abs(migliore - t.size() / 2)))
      migliore = i;
  if (migliore > 0) t[migliore] = '\n';
  return t;
}

// A wall's name in lines of at most `largo` pixels, broken at blanks: three lines at most, the
// last cut with "…" when the name is longer (the header's tooltip has it whole).
QString nome_in_righe(const std::string& nome, const QFontMetrics& m, int largo) {
  // The list starts with one empty line, so `back()` is always valid. Lines fill greedily, and a
  // single word wider than `largo` still gets a line of its own and is cut further down.
  QStringList righe{QString()};
  for (const QString& parola : q(nome).split(' ', Qt::SkipEmptyParts)) {
    QString& r = righe.back();
    if (!r.isEmpty() && m.horizontalAdvance(r + ' ' + parola) > largo) righe << parola;
    else r += (r.isEmpty() ? "" : " ") + parola;
  }
  if (righe.size() > 3) {
    QString resto = righe.mid(2).join(' ');
    righe = righe.mid(0, 2);
    righe << m.elidedText(resto, Qt::ElideRight, largo);
  }
  // The floor of four "M" widths keeps a readable stub even when `largo` is tiny.
  for (QString& r : righe) r = m.elidedText(r, Qt::ElideRight, std::max(largo, m.horizontalAdvance("MMMM")));
  return righe.join('\n');
}

// Only trailing blanks go; tabs and newlines stay.
std::string senza_spazi_finali(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

// The element controls start hidden and `intestazione` shows them once a zone is open. The event
// filter on the table lets the refused cells recolour when the table is enabled or disabled. Check
// changes made by the user emit `impostazioni_cambiate`, while rebuilds block that signal.
SchedaConfronto::SchedaConfronto(ContestoStudi& contesto, QWidget* genitore)
    : SchedaStudio(contesto, "Confronto pareti", true, genitore) {
  etichetta_pareti = new QLabel("Pareti da confrontare (da 2 a 6):", this);
  etichetta_pareti->setWordWrap(true);  // whole, on two lines, when the column is narrow
  pareti = new QListWidget(this);
  etichetta_elemento = new QLabel("Al posto della parete dell'elemento:", this);
  elemento = new QComboBox(this);
  etichetta_elemento->hide();
  elemento->hide();
  tabella = new QTableWidget(0, 0, this);
  tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tabella->setWordWrap(true);
  disegno = new QComboBox(this);
  grafico = new VistaGrafico(this);
  aggiungi_vista(tabella);
  aggiungi_vista(grafico);
  tabella->installEventFilter(this);
  colonna_sinistra(0.22);
  connect(disegno, &QComboBox::currentIndexChanged, this, &SchedaConfronto::mostra_disegno);
  connect(pareti, &QListWidget::itemChanged, this, [this] { emit impostazioni_cambiate(); });
  // The element's whole description, which a narrow column cuts.
  connect(elemento, &QComboBox::currentIndexChanged, this,
          [this] { elemento->setToolTip(elemento->currentText()); });
}

void SchedaConfronto::disponi_corpo(const Spazi& s) {
  // Example: with h = 20 and a zone open, `sopra` is 46, so the wall list starts 66 px below the
  // column top, under the element label and combo.
  const int m = 6, h = s.riga;
  // The zone's element first, when a zone is open.
  const int sopra = k_.c.zona ? 2 * h + m : 0;
  etichetta_elemento->setGeometry(s.colonna.x(), s.colonna.y(), s.colonna.width(), h);
  elemento->setGeometry(s.colonna.x(), s.colonna.y() + h, s.colonna.width(), h);
  imposta_font(etichetta_elemento, 11);
  imposta_font(elemento, 10);
  etichetta_pareti->setGeometry(s.colonna.x(), s.colonna.y() + sopra, s.colonna.width(), h);
  pareti->setGeometry(s.colonna.x(), s.colonna.y() + sopra + h, s.colonna.width(),
                      s.colonna.height() - h - sopra);
  imposta_font(etichetta_pareti, 11);
  imposta_font(disegno, 11);
  pareti->setFont(font_finestra(10));
  tabella->setFont(font_finestra(9));
  tabella->horizontalHeader()->setFont(font_finestra(9));
  tabella->verticalHeader()->setFont(font_finestra(9));
  // The table on the left of the drawing, as wide as its columns need (every wall shows),
  // the drawing keeping at least 28 %; the rows' scroll bar counted only when needed.
  const QRect& r = s.corpo;
  int serve = 2 * tabella->frameWidth() + tabella->verticalHeader()->sizeHint().width();
  for (int k = 0; k < tabella->columnCount(); ++k) serve += tabella->columnWidth(k);
  int alto = tabella->horizontalHeader()->sizeHint().height() + 2 * tabella->frameWidth();
  for (int k = 0; k < tabella->rowCount(); ++k) alto += tabella->rowHeight(k);
  if (alto > r.height()) serve += tabella->verticalScrollBar()->sizeHint().width();
  // Example: a body 1000 px wide with columns needing 800 px caps the table at 720 and starts the
  // drawing at x + 726. With no columns yet, as before the first result, the table takes 58 %.
  const int larghezza_tabella =
      tabella->columnCount() > 0 ? std::min(serve, frazione(0.72, r.width())) : frazione(0.58, r.width());
  tabella->setGeometry(r.x(), r.y(), larghezza_tabella, r.height());
  const int xg = r.x() + larghezza_tabella + m;
  disegno->setGeometry(xg, r.y(), r.right() + 1 - xg, h);
  // The chart stops at the higher of the body's bottom and `fondo_destra`, and its height never
  // goes below zero.
  grafico->setGeometry(xg, r.y() + h + m, r.right() + 1 - xg,
                       std::max(0, std::min(r.bottom(), s.fondo_destra) + 1 - (r.y() + h + m)));
}

// Items are matched by the wall number stored as item data, not by row; a wall absent from the
// list, such as an unnamed one, is ignored.
void SchedaConfronto::scegli(std::uint16_t w, bool scelta) {
  for (int i = 0; i < pareti->count(); ++i)
    if (pareti->item(i)->data(Qt::UserRole).toUInt() == w)
      pareti->item(i)->setCheckState(scelta ? Qt::Checked : Qt::Unchecked);
}

// Besides returning the header, this refreshes the element combo and the wall list, so they follow
// any change to the zone or archive. Only a province in 1..n_province gets its name and design
// temperature; otherwise just its number is shown.
std::string SchedaConfronto::intestazione() {
  const Calcolo& c = k_.c;
  const Dati& d = *c.dati;
  std::string luogo = "provincia " + std::to_string(c.provincia_corr);
  if (c.provincia_corr >= 1 && c.provincia_corr <= d.n_province)
    luogo += " (" + senza_spazi_finali(d.province[c.provincia_corr].nome) + ", progetto " +
             v(d.province[c.provincia_corr].temperatura_progetto, 1) + " °C)";
  const std::string testo =
      c.zona ? "Confronto nella " + testo_zona_aperta() + " su " + luogo +
                   ": ogni parete scelta al posto di quella dell'elemento scelto (area, confine "
                   "ed etichetta restano); ricambi " + v(c.ricambi_orari, 2) + " /h, banda " +
                   v(c.t_min_reg, 2) + "–" + v(c.t_max_reg, 2) +
                   " °C. Ogni zona al proprio dt stabile massimo (al più 240 s)."
             : "Confronto su " + luogo + ": superficie " + v(c.superficie, 1) + " m², volume " +
                   v(c.volume, 1) + " m³, ricambi " + v(c.ricambi_orari, 2) + " /h, banda " +
                   v(c.t_min_reg, 2) + "–" + v(c.t_max_reg, 2) +
                   " °C. Ogni parete al proprio dt stabile massimo (al più 240 s).";
  // The zone's opaque elements, the choice kept by row while the zone allows it.
  {
    const QSignalBlocker quieto(elemento);
    // The previous choice is the element's row in the zone, or 0 when the combo was empty. It is
    // restored if still offered, otherwise the zone's default is used, otherwise the first item.
    // With no items the combo stays empty and `avvia_studio` refuses to run.
    const std::size_t prima = elemento->currentIndex() >= 0
                                  ? static_cast<std::size_t>(elemento->currentData().toUInt())
                                  : 0;
    elemento->clear();
    if (c.zona) {
      const Zona& z = *c.zona;
      for (std::size_t n = 1; n <= z.elementi.size(); ++n) {
        // Elements for which `difetto_elemento_confronto` returns text are not offered.
        if (!difetto_elemento_confronto(z, n).empty()) continue;
        const ElementoZona& e = z.elementi[n - 1];
        elemento->addItem(q(nome_elemento_confronto(z, n) + ", " + v(e.quantita, 1) + " m², " +
                            descrizione_confine(e.confine)),
                          static_cast<unsigned>(n));
      }
      int i = elemento->findData(static_cast<unsigned>(prima));
      if (i < 0) i = elemento->findData(static_cast<unsigned>(elemento_confronto_predefinito(z)));
      elemento->setCurrentIndex(std::max(0, i));
    }
    const bool zona = c.zona != nullptr;
    // The layout is redone only when visibility flips, because `disponi_corpo` moves the wall list
    // by `sopra`.
    if (etichetta_elemento->isVisibleTo(this) != zona) {
      etichetta_elemento->setVisible(zona);
      elemento->setVisible(zona);
      disponi(size());
    }
  }
  // The archive may have changed in the wall editor: the list follows it, checks kept.
  // Walls without a name are empty records, not offered.
  std::vector<bool> scelte(static_cast<std::size_t>(d.n_pareti) + 1, false);
  bool nessuna = true;
  for (int i = 0; i < pareti->count(); ++i) {
    const auto w = pareti->item(i)->data(Qt::UserRole).toUInt();
    if (w >= 1 && w <= d.n_pareti && pareti->item(i)->checkState() == Qt::Checked) {
      scelte[w] = true;
      nessuna = false;
    }
  }
  // Wall 0 is the start-up choice, which computes wall 1.
  const std::uint16_t corrente = c.parete_corr == 0 ? 1 : c.parete_corr;
  // With nothing checked, as on first showing, the current wall is pre-checked. Example:
  // `parete_corr` 0 checks wall 1 when the archive has one. If that wall has no name it is skipped
  // below and nothing ends up checked.
  if (nessuna && corrente <= d.n_pareti) scelte[corrente] = true;
  // The blocker lasts until the function returns, so the rebuild emits no `itemChanged`.
  const QSignalBlocker quieto(pareti);  // the list rebuilt is not a change of the checks
  pareti->clear();
  for (std::uint16_t w = 1; w <= d.n_pareti; ++w) {
    if (d.pareti[w].nome.empty()) continue;
    auto* it = new QListWidgetItem(q(std::to_string(w) + "  " + d.pareti[w].nome), pareti);
    it->setData(Qt::UserRole, static_cast<unsigned>(w));
    it->setToolTip(q(d.pareti[w].nome));
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    it->setCheckState(scelte[w] ? Qt::Checked : Qt::Unchecked);
  }
  return testo;
}

// These come from the walls and element stored when the run started, not from the current checks.
// The element entry is added only for a zone run, where it is non-zero.
std::vector<Ingresso> SchedaConfronto::ingressi() const {
  // The walls of the result (the checks are the next comparison's), the province, the data.
  std::vector<Ingresso> r{ingresso_provincia(), ingresso_dati(), ingresso_zona()};
  if (elemento_confrontato_) r.push_back({"elemento", std::to_string(elemento_confrontato_)});
  for (std::uint16_t w : pareti_confrontate_) {
    Ingresso i = ingresso_parete(w);
    i.nome = "parete " + std::to_string(w);
    r.push_back(std::move(i));
  }
  return r;
}

void SchedaConfronto::avvia_studio() {
  std::vector<std::uint16_t> scelte;
  for (int i = 0; i < pareti->count(); ++i)
    if (pareti->item(i)->checkState() == Qt::Checked)
      scelte.push_back(static_cast<std::uint16_t>(pareti->item(i)->data(Qt::UserRole).toUInt()));
  const Dati& d = *k_.c.dati;
  // A non-empty text from `difetto_lista_confronto` stops the run and is shown as the outcome.
  const std::string difetto = difetto_lista_confronto(d, scelte);
  if (!difetto.empty()) {
    cambia_esito(difetto);
    return;
  }
  std::size_t n = 0;
  if (k_.c.zona) {
    if (elemento->currentIndex() < 0) {
      cambia_esito("La zona non ha elementi opachi: nessuna parete da sostituire.");
      return;
    }
    n = static_cast<std::size_t>(elemento->currentData().toUInt());
  }
  // The worker reads this copy, and `base_risultato_` keeps it for the warnings after the live
  // state has changed. The archive is captured by reference, so it must outlive the worker.
  auto base = copia_stato();
  const std::uint16_t provincia = k_.c.provincia_corr;
  pareti_confrontate_ = scelte;  // the inputs kept for the result are these walls
  elemento_confrontato_ = n;
  base_risultato_ = base;
  avvia([this, &d, base, scelte, provincia, n](const Avanzamento& a) {
    Confronto c;
    std::string e;
    riuscito_ = confronta_pareti(d, *base, scelte, provincia, a, c, e, n);
    risultato_ = std::move(c);
    errore_ = e;
  });
}

void SchedaConfronto::studio_finito(bool annullato) {
  // The previous result is cleared first, so a failed or cancelled run shows nothing stale.
  tabella->clear();
  tabella->setRowCount(0);
  tabella->setColumnCount(0);
  disegno->clear();
  grafico->imposta({});
  if (annullato || !riuscito_) {
    nessun_risultato(annullato ? "Confronto annullato: nessun risultato."
                               : "Confronto non eseguito: " + errore_);
    return;
  }
  mostrato_ = true;  // procedura() draws the result
  const Confronto& c = risultato_;
  const auto& voci = voci_confronto(c);
  const int n = static_cast<int>(c.colonne.size());
  tabella->setColumnCount(n);
  tabella->setRowCount(static_cast<int>(voci.size()) + 1);
  // Row 0 holds each wall's outcome, and rows 1.. follow `voci` in order, each label carrying its
  // unit in brackets when it has one.
  QStringList righe{"esito"};
  for (const auto& voce : voci)
    righe << etichetta_riga(std::string(voce.etichetta) + (*voce.unita ? std::string(" [") + voce.unita + "]" : ""));
  tabella->setVerticalHeaderLabels(righe);
  int rifiutate = 0;
  for (int k = 0; k < n; ++k) {
    const ColonnaConfronto& col = c.colonne[static_cast<std::size_t>(k)];
    tabella->setHorizontalHeaderItem(k, new QTableWidgetItem(q("parete " + std::to_string(col.parete))));
    tabella->horizontalHeaderItem(k)->setToolTip(q(col.nome));
    auto* e = new QTableWidgetItem(col.stagione.ok ? "calcolata" : "rifiutata");
    if (!col.stagione.ok) {
      ++rifiutate;
      e->setText(q("rifiutata: " + col.stagione.errore));
      // This flag marks the cell for `colora_rifiutate`, which recolours only flagged cells.
      e->setData(Qt::UserRole, true);
    }
    e->setToolTip(q(col.stagione.errore));
    tabella->setItem(0, k, e);
    const ColonnaConfronto& primo = c.colonne[0];
    for (std::size_t r = 0; r < voci.size(); ++r) {
      const auto x = voci[r].valore(col);
      // A missing figure shows "n.d." for a computed wall and "—" for a refused one. From the
      // second column on, the difference from the first wall is appended, with its dots turned
      // into decimal commas.
      std::string t = x ? v(*x, voci[r].decimali) : (col.stagione.ok ? "n.d." : "—");
      if (k > 0)
        if (auto d = testo_differenza(voci[r], x, voci[r].valore(primo))) {
          std::replace(d->begin(), d->end(), '.', ',');
          t += " (" + *d + ")";
        }
      auto* it = new QTableWidgetItem(q(t));
      it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      tabella->setItem(static_cast<int>(r) + 1, k, it);
    }
  }
  colora_rifiutate();
  tabella->setFont(font_finestra(9));
  tabella->horizontalHeader()->setFont(font_finestra(9));
  tabella->verticalHeader()->setFont(font_finestra(9));
  // Columns are sized once to learn their widths, the headers are rewritten with names wrapped to
  // those widths (at least "MATTONI PIENI" wide), then columns and rows are sized again for the
  // taller headers.
  tabella->resizeColumnsToContents();
  // Each wall's name under its number, on the lines its column's width gives.
  const QFontMetrics mh(tabella->horizontalHeader()->font());
  for (int k = 0; k < n; ++k) {
    const ColonnaConfronto& col = c.colonne[static_cast<std::size_t>(k)];
    const int largo = std::max(tabella->columnWidth(k) - 10, mh.horizontalAdvance("MATTONI PIENI"));
    tabella->horizontalHeaderItem(k)->setText(
        q("parete " + std::to_string(col.parete) +
          (c.elemento ? " nell'elemento " + std::to_string(c.elemento) : "")) +
        "\n" + nome_in_righe(col.nome, mh, largo));
  }
  tabella->resizeColumnsToContents();
  tabella->resizeRowsToContents();
  // The wall list narrower when the table needs the room, so that the chart keeps more than
  // a quarter of the width (the list at most 22 %, at least 12 % of it).
  {
    const int W = std::max(1, width());
    int serve = 2 * tabella->frameWidth() + tabella->verticalHeader()->sizeHint().width();
    for (int k = 0; k < n; ++k) serve += tabella->columnWidth(k);
    // Example: W = 1400 and serve = 900 give (1400 − 900 − 392 − 40) / 1400 ≈ 0.05, clamped to
    // 0.12. W = 2000 and serve = 800 give 0.30, clamped to 0.22.
    const double libera = (W - serve - 0.28 * W - 40) / W;
    colonna_sinistra(std::clamp(libera, 0.12, 0.22));
  }
  std::string testo = std::to_string(n) + " pareti confrontate" +
                      (c.elemento ? " al posto di quella dell'" + c.nome_elemento + " della zona" : "") +
                      " su " + c.nome_provincia +
                      "; differenze dalla prima parete (ore e temperature in h e K, il resto in %). " +
                      testo_pompa_confronto(c);
  if (rifiutate) testo += " " + std::to_string(rifiutate) + " rifiutate: il motivo è nella loro colonna.";
  std::vector<EsitoStagione> stagioni;
  for (const auto& col : c.colonne) stagioni.push_back(col.stagione);
  // Selector indices: 0 is energies, 1 is fluxes, and 2 + k is column k's section. `procedura` and
  // `disegno_da_salvare` rely on this order. Walls without a section are still listed, marked as
  // not drawable.
  disegno->addItem(c.elemento ? "Energia di riscaldamento ed elettrica della zona per parete"
                              : "Energia di riscaldamento ed elettrica per parete");
  disegno->addItem(q(std::string(c.elemento ? "Flusso dall'ambiente nell'involucro, per m² di pareti "
                                              "e finestre"
                                            : "Flusso dall'ambiente nella parete") +
                     ", giorno " + std::to_string(c.giorno) + "/" + std::to_string(c.mese)));
  for (const auto& col : c.colonne)
    disegno->addItem(q("Sezione della parete " + std::to_string(col.parete) +
                       (col.sezione ? "" : " (non disegnabile)")));
  disegno->setCurrentIndex(0);
  mostra_disegno(0);
  std::vector<std::string> avvisi = avvisi_modello(stagioni);
  // The under-sizing check uses the state of the run, and its callback gives the same
  // `rimando_finestre` text for every wall.
  for (std::string& a : avvisi_sottodimensionata(stagioni, *base_risultato_, [](const Sintesi&) {
         return std::string(rimando_finestre);
       }))
    // Each column of a zone's comparison is the zone with that wall.
    avvisi.push_back(c.elemento && a.rfind("parete ", 0) == 0 ? "zona con la " + a : std::move(a));
  mostra_risultato(testo, avvisi);
}

bool SchedaConfronto::eventFilter(QObject* o, QEvent* e) {
  // The table's enabled state changes when the result goes out of date or becomes current again,
  // and the refused cells' colour follows it.
  if (o == tabella && e->type() == QEvent::EnabledChange) colora_rifiutate();
  return SchedaStudio::eventFilter(o, e);
}

void SchedaConfronto::colora_rifiutate() {
  if (tabella->rowCount() == 0) return;
  const QColor c = tabella->isEnabled() ? QColor(Qt::darkRed)
                                        : tabella->palette().color(QPalette::Disabled, QPalette::Text);
  for (int k = 0; k < tabella->columnCount(); ++k)
    if (QTableWidgetItem* it = tabella->item(0, k); it && it->data(Qt::UserRole).toBool())
      it->setForeground(c);
}

ProceduraDisegno SchedaConfronto::procedura(int indice) const {
  // Before a result is shown, and for any index with no matching column or section, the procedure
  // is empty.
  if (!mostrato_ || indice < 0) return {};
  if (indice == 0) return procedura_energie_confronto(risultato_);
  if (indice == 1) return procedura_flussi_confronto(risultato_);
  const auto k = static_cast<std::size_t>(indice - 2);
  if (k < risultato_.colonne.size() && risultato_.colonne[k].sezione)
    return procedura_sezione(*risultato_.colonne[k].sezione);
  return {};
}

void SchedaConfronto::mostra_disegno(int indice) { grafico->imposta(procedura(indice)); }

void SchedaConfronto::scrivi_righe(Righe& r) { scrivi_confronto(r, risultato_); }

// A non-empty procedure with i ≥ 2 means column i − 2 exists, so the lambda indexes safely.
// Example: wall 7 in province 15 gives "parete07_p15_sezione.png".
SchedaStudio::Disegno SchedaConfronto::disegno_da_salvare() const {
  const int i = disegno->currentIndex();
  const ProceduraDisegno p = procedura(i);
  if (!p) return {};
  const auto parete = [&] {
    const std::uint16_t w = risultato_.colonne[static_cast<std::size_t>(i - 2)].parete;
    return "parete" + std::string(w < 10 ? "0" : "") + std::to_string(w) + "_p" +
           std::to_string(risultato_.provincia) + "_sezione.png";
  };
  return {p, i == 0 ? "confronto_energie.png" : i == 1 ? "confronto_flussi.png" : parete()};
}

void SchedaConfronto::leggi_impostazioni(const ImpostazioniStudi& i) {
  // Saved walls missing from the list are ignored, and listed walls not saved are unchecked.
  if (i.pareti_confronto.empty()) return;  // none saved: the checks stay as they are
  for (int k = 0; k < pareti->count(); ++k) {
    QListWidgetItem* it = pareti->item(k);
    const auto w = static_cast<std::uint16_t>(it->data(Qt::UserRole).toUInt());
    const bool scelta = std::find(i.pareti_confronto.begin(), i.pareti_confronto.end(), w) !=
                        i.pareti_confronto.end();
    it->setCheckState(scelta ? Qt::Checked : Qt::Unchecked);
  }
}

// The accepted range is `min_pareti_confronto`..`max_pareti_confronto`; any other count saves an
// empty list.
void SchedaConfronto::scrivi_impostazioni(ImpostazioniStudi& i) const {
  std::vector<std::uint16_t> scelte;
  for (int k = 0; k < pareti->count(); ++k)
    if (pareti->item(k)->checkState() == Qt::Checked)
      scelte.push_back(static_cast<std::uint16_t>(pareti->item(k)->data(Qt::UserRole).toUInt()));
  // A project keeps a list the comparison accepts, or none.
  if (scelte.size() >= min_pareti_confronto && scelte.size() <= max_pareti_confronto)
    i.pareti_confronto = std::move(scelte);
  else
    i.pareti_confronto.clear();
}

}  // namespace quintaro
