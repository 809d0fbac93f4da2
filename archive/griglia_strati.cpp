#include "archive/griglia_strati.h"

#include <QHeaderView>
#include <cmath>

#include "app/interfaccia.h"
#include "engine/trasmittanza.h"
#include "common/formato.h"
#include "common/testo.h"

namespace quintaro {

const char* const GrigliaStrati::intestazioni[6] = {"pos", "materiale", "L/C", "s[mm]", "R ", "cod "};

// What each caption means, with its unit: the captions are short, the newcomer reads these.
const char* const GrigliaStrati::spiegazioni[6] = {
    "posizione dello strato: 1 = lato esterno (aria esterna), l'ultimo strato = lato interno "
    "(ambiente riscaldato)",
    "descrizione dello strato (dalla lista materiali o digitata)",
    "L/C: conduttività λ [W/mK] del materiale oppure conduttanza C [W/m²K] dello strato "
    "(con spessore vuoto o 0, es. un'intercapedine d'aria)",
    "s[mm]: spessore dello strato [mm]; vuoto per uno strato dato con la sua conduttanza C",
    "R: resistenza termica dello strato [m²K/W] = s / λ, oppure 1 / C; digitata solo quando "
    "L/C e s sono vuoti",
    "cod: numero del materiale nell'archivio materiali (0 o vuoto: strato digitato)"};

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A typed number: "," or "." as the decimal point; false for anything else but blanks.
bool numero_cella(const QString& testo, double& v) {
  std::string t = testo.trimmed().toStdString();
  for (char& ch : t)
    if (ch == ',') ch = '.';
  v = 0;
  return t.empty() || (leggi_numero(t, v) && std::isfinite(v));
}

}  // namespace

GrigliaStrati::GrigliaStrati(QWidget* genitore) : QTableWidget(10, 6, genitore) {
  verticalHeader()->hide();
  // No edit on a click of the current cell: that edit waits for the double-click interval,
  // and a key typed meanwhile would not reach the cell. Typing opens the cell at once.
  setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  setSelectionMode(QAbstractItemView::SingleSelection);
  for (int col = 0; col < 6; ++col) {
    auto* testa = new QTableWidgetItem(intestazioni[col]);
    testa->setToolTip(QString::fromUtf8(spiegazioni[col]));
    setHorizontalHeaderItem(col, testa);
  }
  for (int r = 0; r < 10; ++r)
    for (int col = 0; col < 6; ++col) {
      auto* it = new QTableWidgetItem;
      // The row numbers, the material numbers and the two summary rows are not typed in.
      if (col == 0 || col == 5 || r >= 8) it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      if (col == 0 && r < 8) {
        it->setText(QString::number(r + 1));
        // Layer 1 faces the outdoor air: the calculation adds 1/alfa esterno before it.
        it->setToolTip(r == 0 ? "strato 1: lato esterno (aria esterna)"
                              : QString("strato %1, verso l'interno: l'ultimo strato è il lato "
                                        "interno (ambiente riscaldato)").arg(r + 1));
      } else if (r < 8 && col >= 2 && col <= 5) {
        it->setToolTip(QString::fromUtf8(spiegazioni[col]));
      }
      setItem(r, col, it);
    }
  item(8, 1)->setToolTip(
      "resistenza liminare totale Rsi + Rse [m²K/W] della parete opaca, per disposizione: "
      "Verticale 0.193, Orizz basso 0.10, Orizz alto 0.11");
  item(8, 4)->setToolTip(item(8, 1)->toolTip());
}

QString GrigliaStrati::cella(int riga, int colonna) const {
  const QTableWidgetItem* it = item(riga - 1, colonna);
  return it ? it->text() : QString();
}

void GrigliaStrati::imposta_cella(int riga, int colonna, const QString& testo) {
  QTableWidgetItem* it = item(riga - 1, colonna);
  it->setText(testo);
  it->setData(Qt::BackgroundRole, QVariant());
}

void GrigliaStrati::svuota_riga(int r) {
  const QSignalBlocker blocco(this);
  for (int col = 1; col <= 5; ++col) imposta_cella(r, col, QString());
}

void GrigliaStrati::apri_cella(int riga, int colonna) {
  // Moving onto a cell opens it; already there, it is opened here.
  setCurrentCell(riga - 1, colonna);
  if (state() != QAbstractItemView::EditingState) edit(currentIndex());
}

void GrigliaStrati::segna(int riga, int colonna, bool errata) {
  QTableWidgetItem* it = item(riga - 1, colonna);
  const QSignalBlocker blocco(this);
  if (errata) it->setBackground(QColor(255, 170, 170));
  else it->setData(Qt::BackgroundRole, QVariant());
}

void GrigliaStrati::disponi(int sw, int sh) {
  const int D = sw / 15;
  const int larghezze[6] = {frazione(0.45, D), frazione(3.5, D), frazione(0.8, D),
                            frazione(0.8, D),  frazione(0.8, D), frazione(0.45, D)};
  const int H = sh / 30;
  int larghezza = 0;
  for (int col = 0; col < 6; ++col) {
    setColumnWidth(col, frazione(1.05, larghezze[col]));
    larghezza += frazione(1.05, larghezze[col]);
  }
  for (int r = 0; r < 10; ++r) setRowHeight(r, H);
  horizontalHeader()->setFixedHeight(H);
  setFont(font_di("courier new", 12));
  horizontalHeader()->setFont(font_di("courier new", 12));
  // As tall as its heading and ten rows: the space below, to the window's next row of
  // controls, is the editor's (it says there which side layer 1 is on).
  setGeometry(0, 10, larghezza + 2 * frameWidth(), 11 * H + 2 * frameWidth());
  spazio_sotto = frazione(14, H) - height();
}

void GrigliaStrati::mostra(const Tparete& p) {
  for (int r = 1; r <= righe_strato; ++r) svuota_riga(r);
  const QSignalBlocker blocco(this);
  for (int j = 1; j <= max_strati_parete; ++j) {
    codici[j] = p.codice[j];
    if (p.materiale[j].empty()) continue;
    imposta_cella(j, 1, q(p.materiale[j]));
    // Shown with the decimals the value needs, so that storing it again keeps it.
    imposta_cella(j, 2, p.lambda_cond[j] > 0 ? q(fr_esatto(p.lambda_cond[j], 6, 3)) : QString());
    imposta_cella(j, 3, p.spessore[j] > 0 ? q(fr_esatto(p.spessore[j], 6, 0)) : QString());
    imposta_cella(j, 4, p.resistenza[j] > 0 ? q(fr_esatto(p.resistenza[j], 6, 3)) : QString());
    imposta_cella(j, 5, p.codice[j] > 0 ? q(fi(p.codice[j], 3)) : QString());
  }
}

void GrigliaStrati::metti_materiale(int r, std::int32_t m, const Tmateriale& mat) {
  codici[r] = m;
  const QSignalBlocker blocco(this);
  imposta_cella(r, 1, q(mat.nome));
  imposta_cella(r, 2, q(fr_esatto(mat.lambda, 6, 3)));
  imposta_cella(r, 5, q(fi(m, 3)));
}

void GrigliaStrati::cancella_riga(int r) {
  const QSignalBlocker blocco(this);
  for (int k = r; k <= righe_strato - 1; ++k) {
    for (int col = 1; col <= 5; ++col) imposta_cella(k, col, cella(k + 1, col));
    codici[k] = codici[k + 1];
  }
  svuota_riga(righe_strato);
  codici[righe_strato] = 0;
}

void GrigliaStrati::inserisci_riga(int r) {
  const QSignalBlocker blocco(this);
  for (int k = righe_strato - 1; k >= r; --k) {
    for (int col = 1; col <= 5; ++col) imposta_cella(k + 1, col, cella(k, col));
    codici[k + 1] = codici[k];
  }
  svuota_riga(r);
  codici[r] = 0;
}

bool GrigliaStrati::riga_8_occupata() const {
  for (int col = 1; col <= 4; ++col)
    if (!cella(righe_strato, col).trimmed().isEmpty()) return true;
  return false;
}

bool GrigliaStrati::numeri(Numeri& v, std::string* errate, bool segna_errate) {
  bool tutti = true;
  for (int r = 1; r <= righe_strato; ++r)
    for (int col = 2; col <= 4; ++col) {
      double x = 0;
      const bool ok = numero_cella(cella(r, col), x);
      v[r][col] = ok ? x : 0;
      if (segna_errate) segna(r, col, !ok);
      if (ok) continue;
      tutti = false;
      if (errate)
        *errate += "\n- riga " + std::to_string(r) + ", colonna \"" + intestazioni[col] + "\": \"" +
                   cella(r, col).toStdString() + "\"";
    }
  return tutti;
}

bool GrigliaStrati::riga_di_strato(int r) const {
  const QString t = cella(r, 1);
  double numero = 0;
  return !t.trimmed().isEmpty() && !leggi_numero(t.toStdString(), numero);
}

double GrigliaStrati::resistenza_liminare(int posizione, int tipo) {
  if (tipo != 0) return 0;
  const QSignalBlocker blocco(this);
  if (posizione >= 0 && posizione <= 2)
    imposta_cella(9, 4, posizione == 0 ? "0.193" : posizione == 1 ? "0.10" : "0.11");
  imposta_cella(9, 1, "res limin");
  return quintaro::resistenza_liminare(static_cast<std::uint16_t>(posizione + 1), 1);
}

double GrigliaStrati::calcola(const Numeri& v, int posizione, int tipo) {
  double S = 0;
  {
    const QSignalBlocker blocco(this);
    // Every layer row counts, wherever it is: stored, the layers close up in this order.
    for (int r = 1; r <= righe_strato; ++r) {
      if (!riga_di_strato(r)) continue;
      const double R = resistenza_strato(v[r][2], v[r][3], v[r][4]);
      // A typed resistance keeps all its decimals; a computed one is shown as (6, 3).
      const bool digitata = v[r][2] == 0 && v[r][3] == 0;
      imposta_cella(r, 4, q(digitata ? fr_esatto(R, 6, 3) : fr(R, 6, 3)));
      S += R;
    }
  }
  const double Rs = tipo == 0 ? resistenza_liminare(posizione, tipo) : 0;
  const double K = S != 0 ? 1 / (S + Rs) : 0;
  const QSignalBlocker blocco(this);
  imposta_cella(10, 1, q("R=" + fr(S, 6, 3) + "  K=" + (S != 0 ? testo_trasmittanza(K, 6) : std::string())));
  // The K of the archive, with its own surface resistance; the season's calculation and the
  // section take 1/alfa of DATI calcolo instead.
  item(9, 1)->setToolTip(
      S != 0 ? q("R: somma delle resistenze degli strati [m²K/W]; " + testo_k_archivio(K, Rs) +
                 ", come la scrive l'archivio pareti. Il calcolo e la sezione usano 1/alfa "
                 "interno e 1/alfa esterno di DATI calcolo.")
             : QString());
  return K;
}

void GrigliaStrati::senza_risultato() {
  const QSignalBlocker blocco(this);
  imposta_cella(10, 1, "R=   ?  K=");
  item(9, 1)->setToolTip(QString());
}

}  // namespace quintaro
