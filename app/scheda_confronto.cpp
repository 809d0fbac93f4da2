#include "app/scheda_confronto.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <memory>

#include "app/finestre.h"
#include "app/interfaccia.h"
#include "common/formato.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "graphs/qt/file_grafici.h"
#include "report/righe.h"
#include "studi/disegno_sezione.h"
#include "studi/grafici_confronto.h"

namespace quintaro {

namespace {

// A number as the windows show it: decimal comma.
std::string v(double x, int decimali) {
  std::string t = fr(x, 0, decimali);
  for (char& ch : t)
    if (ch == '.') ch = ',';
  return t;
}

QString q(const std::string& s) { return QString::fromStdString(s); }

std::string senza_spazi_finali(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

SchedaConfronto::SchedaConfronto(ContestoStudi& contesto, QWidget* genitore)
    : SchedaStudio(contesto, genitore) {
  lavoro_ = new LavoroStudio(this);
  dati = new QLabel(this);
  dati->setWordWrap(true);
  etichetta_pareti = new QLabel("Pareti da confrontare (da 2 a 6):", this);
  pareti = new QListWidget(this);
  calcola = new QPushButton("Calcola", this);
  stampa = new QPushButton("Stampa", this);
  salva = new QPushButton("salva immagine", this);
  for (QPushButton* b : {calcola, stampa, salva}) b->setAutoDefault(false);
  avanzamento = new PannelloAvanzamento(*lavoro_, this);
  esito = new QLabel(this);
  esito->setWordWrap(true);
  esito->setTextInteractionFlags(Qt::TextSelectableByMouse);
  tabella = new QTableWidget(0, 0, this);
  tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tabella->setWordWrap(true);
  disegno = new QComboBox(this);
  grafico = new VistaGrafico(this);
  stampa->setEnabled(false);
  salva->setEnabled(false);
  connect(calcola, &QPushButton::clicked, this, &SchedaConfronto::calcola_click);
  connect(stampa, &QPushButton::clicked, this, &SchedaConfronto::stampa_click);
  connect(salva, &QPushButton::clicked, this, &SchedaConfronto::salva_click);
  connect(disegno, &QComboBox::currentIndexChanged, this, &SchedaConfronto::mostra_disegno);
  connect(lavoro_, &LavoroStudio::finito, this, &SchedaConfronto::mostra);
}

void SchedaConfronto::disponi(QSize area) {
  const int W = area.width(), H = area.height(), m = 6;
  const int h = std::max(24, H / 16);
  dati->setGeometry(m, m, W - 2 * m, h);
  const int alto = m + h + m;
  const int lista = frazione(0.22, W);
  etichetta_pareti->setGeometry(m, alto, lista, h);
  pareti->setGeometry(m, alto + h, lista, H - alto - h - m);
  const int x = m + lista + 2 * m;
  calcola->setGeometry(x, alto, frazione(0.09, W), h);
  stampa->setGeometry(calcola->geometry().right() + 1 + m, alto, frazione(0.09, W), h);
  salva->setGeometry(stampa->geometry().right() + 1 + m, alto, frazione(0.11, W), h);
  const int da = salva->geometry().right() + 1 + 2 * m;
  avanzamento->setGeometry(da, alto, W - m - da, h);
  const int alto_esito = alto + h + m;
  esito->setGeometry(x, alto_esito, W - m - x, h);
  const int alto_tabella = alto_esito + h + m;
  const int resto = H - alto_tabella - m;
  const int larghezza = W - m - x;
  // The table on the left of the drawing, which keeps the page's proportions.
  const int larghezza_tabella = frazione(0.58, larghezza);
  tabella->setGeometry(x, alto_tabella, larghezza_tabella, resto);
  const int xg = x + larghezza_tabella + m;
  disegno->setGeometry(xg, alto_tabella, W - m - xg, h);
  grafico->setGeometry(xg, alto_tabella + h + m, W - m - xg, resto - h - m);
  for (QWidget* w : std::initializer_list<QWidget*>{dati, etichetta_pareti, calcola, stampa, salva,
                                                    esito, disegno})
    imposta_font(w, 11);
  pareti->setFont(font_finestra(10));
  tabella->setFont(font_finestra(9));
  tabella->horizontalHeader()->setFont(font_finestra(9));
  tabella->verticalHeader()->setFont(font_finestra(9));
}

void SchedaConfronto::scegli(std::uint16_t w, bool scelta) {
  for (int i = 0; i < pareti->count(); ++i)
    if (pareti->item(i)->data(Qt::UserRole).toUInt() == w)
      pareti->item(i)->setCheckState(scelta ? Qt::Checked : Qt::Unchecked);
}

void SchedaConfronto::inizia() {
  const Calcolo& c = k_.c;
  const Dati& d = *c.dati;
  std::string luogo = "provincia " + std::to_string(c.provincia_corr);
  if (c.provincia_corr >= 1 && c.provincia_corr <= d.n_province)
    luogo += " (" + senza_spazi_finali(d.province[c.provincia_corr].nome) + ", progetto " +
             v(d.province[c.provincia_corr].temperatura_progetto, 1) + " °C)";
  dati->setText(q("Confronto su " + luogo + ": superficie " + v(c.superficie, 1) + " m², volume " +
                  v(c.volume, 1) + " m³, ricambi " + v(c.ricambi_orari, 2) + " /h, banda " +
                  v(c.t_min_reg, 2) + "–" + v(c.t_max_reg, 2) +
                  " °C. Ogni parete al proprio dt stabile massimo (al più 240 s)."));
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
  if (nessuna && c.parete_corr >= 1 && c.parete_corr <= d.n_pareti) scelte[c.parete_corr] = true;
  pareti->clear();
  for (std::uint16_t w = 1; w <= d.n_pareti; ++w) {
    if (d.pareti[w].nome.empty()) continue;
    auto* it = new QListWidgetItem(q(std::to_string(w) + "  " + d.pareti[w].nome), pareti);
    it->setData(Qt::UserRole, static_cast<unsigned>(w));
    it->setToolTip(q(d.pareti[w].nome));
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    it->setCheckState(scelte[w] ? Qt::Checked : Qt::Unchecked);
  }
}

void SchedaConfronto::calcola_click() {
  if (lavoro_->in_corso()) return;
  std::vector<std::uint16_t> scelte;
  for (int i = 0; i < pareti->count(); ++i)
    if (pareti->item(i)->checkState() == Qt::Checked)
      scelte.push_back(static_cast<std::uint16_t>(pareti->item(i)->data(Qt::UserRole).toUInt()));
  const Dati& d = *k_.c.dati;
  const std::string difetto = difetto_lista_confronto(d, scelte);
  if (!difetto.empty()) {
    esito->setText(q(difetto));
    return;
  }
  // The study runs on its own copy of the data: the window may change them meanwhile.
  auto msg = std::make_shared<MessaggiRaccolti>();
  auto base = std::make_shared<Calcolo>(d, *msg);
  copia_parametri(*base, k_.c);
  base->giorno_iniziale = k_.c.giorno_iniziale;
  base->mese_iniziale = k_.c.mese_iniziale;
  const std::uint16_t provincia = k_.c.provincia_corr;
  calcola->setEnabled(false);
  stampa->setEnabled(false);
  salva->setEnabled(false);
  esito->setText("Calcolo in corso...");
  lavoro_->avvia([this, &d, base, msg, scelte, provincia](const Avanzamento& a) {
    Confronto c;
    std::string e;
    riuscito_ = confronta_pareti(d, *base, scelte, provincia, a, c, e);
    risultato_ = std::move(c);
    errore_ = e;
  });
}

void SchedaConfronto::mostra(bool annullato) {
  calcola->setEnabled(true);
  tabella->clear();
  tabella->setRowCount(0);
  tabella->setColumnCount(0);
  disegno->clear();
  if (annullato || !riuscito_) {
    mostrato_ = false;
    grafico->imposta({});
    esito->setText(annullato ? "Confronto annullato: nessun risultato."
                             : q("Confronto non eseguito: " + errore_));
    return;
  }
  mostrato_ = true;
  const Confronto& c = risultato_;
  const auto& voci = voci_confronto();
  const int n = static_cast<int>(c.colonne.size());
  tabella->setColumnCount(n);
  tabella->setRowCount(static_cast<int>(voci.size()) + 1);
  QStringList righe{"esito"};
  for (const auto& voce : voci)
    righe << q(std::string(voce.etichetta) + (*voce.unita ? std::string(" [") + voce.unita + "]" : ""));
  tabella->setVerticalHeaderLabels(righe);
  int rifiutate = 0;
  for (int k = 0; k < n; ++k) {
    const ColonnaConfronto& col = c.colonne[static_cast<std::size_t>(k)];
    tabella->setHorizontalHeaderItem(
        k, new QTableWidgetItem(q("parete " + std::to_string(col.parete) + "\n" + col.nome.substr(0, 16))));
    tabella->horizontalHeaderItem(k)->setToolTip(q(col.nome));
    auto* e = new QTableWidgetItem(col.stagione.ok ? "calcolata" : "rifiutata");
    if (!col.stagione.ok) {
      ++rifiutate;
      e->setText(q("rifiutata: " + col.stagione.errore));
      e->setForeground(Qt::darkRed);
    }
    e->setToolTip(q(col.stagione.errore));
    tabella->setItem(0, k, e);
    const ColonnaConfronto& primo = c.colonne[0];
    for (std::size_t r = 0; r < voci.size(); ++r) {
      const auto x = voci[r].valore(col);
      std::string t = x ? v(*x, voci[r].decimali) : (col.stagione.ok ? "n.d." : "—");
      if (k > 0)
        if (const auto p = differenza_percento(x, voci[r].valore(primo)))
          t += " (" + std::string(*p >= 0 ? "+" : "") + v(*p, 1) + "%)";
      auto* it = new QTableWidgetItem(q(t));
      it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      tabella->setItem(static_cast<int>(r) + 1, k, it);
    }
  }
  tabella->resizeColumnsToContents();
  tabella->resizeRowsToContents();
  std::string testo = std::to_string(n) + " pareti confrontate su " + c.nome_provincia +
                      "; differenze in % dalla prima parete.";
  if (rifiutate) testo += " " + std::to_string(rifiutate) + " rifiutate: il motivo è nella loro colonna.";
  {
    std::vector<EsitoStagione> stagioni;
    for (const auto& col : c.colonne) stagioni.push_back(col.stagione);
    for (const std::string& a : avvisi_modello(stagioni)) testo += "\nATTENZIONE: " + a;
  }
  esito->setText(q(testo));
  esito->setToolTip(q(testo));  // whole, where the line is too narrow
  disegno->addItem("Energia di riscaldamento ed elettrica per parete");
  disegno->addItem(q("Flusso dall'ambiente nella parete, giorno " + std::to_string(c.giorno) + "/" +
                     std::to_string(c.mese)));
  for (const auto& col : c.colonne)
    disegno->addItem(q("Sezione della parete " + std::to_string(col.parete) +
                       (col.sezione ? "" : " (non disegnabile)")));
  disegno->setCurrentIndex(0);
  mostra_disegno(0);
  stampa->setEnabled(true);
  salva->setEnabled(true);
}

ProceduraDisegno SchedaConfronto::procedura(int indice) const {
  if (!mostrato_ || indice < 0) return {};
  if (indice == 0) return procedura_energie_confronto(risultato_);
  if (indice == 1) return procedura_flussi_confronto(risultato_);
  const auto k = static_cast<std::size_t>(indice - 2);
  if (k < risultato_.colonne.size() && risultato_.colonne[k].sezione)
    return procedura_sezione(*risultato_.colonne[k].sezione);
  return {};
}

void SchedaConfronto::mostra_disegno(int indice) { grafico->imposta(procedura(indice)); }

void SchedaConfronto::stampa_click() {
  if (!mostrato_) return;
  svuota(k_.c.righe);
  scrivi_confronto(k_.c.righe, risultato_);
  k_.finestre.tabulato();
}

void SchedaConfronto::salva_click() {
  const ProceduraDisegno p = procedura(disegno->currentIndex());
  if (!p) return;
  const int i = disegno->currentIndex();
  const std::string nome =
      i == 0 ? "confronto_energie.png"
      : i == 1 ? "confronto_flussi.png"
               : "parete" + std::string(risultato_.colonne[static_cast<std::size_t>(i - 2)].parete < 10 ? "0" : "") +
                     std::to_string(risultato_.colonne[static_cast<std::size_t>(i - 2)].parete) + "_sezione.png";
  const auto scelto = k_.dialoghi.file_da_salvare(this, "Immagine PNG (*.png);;Disegno SVG (*.svg)", q(nome));
  if (!scelto) return;
  std::string percorso = scelto->toStdString();
  const QString min = scelto->toLower();
  if (!min.endsWith(".png") && !min.endsWith(".svg")) percorso += ".png";
  std::string errore;
  if (!salva_immagine_grafico(p, percorso, 1600, 900, errore))
    k_.messaggi.mostra("Immagine non salvata: " + errore);
}

}  // namespace quintaro
