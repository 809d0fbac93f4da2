#include "app/input_dati.h"

#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <cmath>

#include "report/esecuzione.h"
#include "app/interfaccia.h"
#include "common/formato.h"
#include "common/limiti.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "engine/stato.h"

namespace quintaro {

namespace {

struct RigaDati {
  const char* didascalia;
  const char* nome;  // the parameter, as the core's table of ranges names it
  int decimali;
  const char* spiegazione = nullptr;  // the quantity and its unit, where the caption is terse
};

const RigaDati righe_dati[TForm2::righe_valori] = {
    {"numero iterazioni", "numero_iterazioni", 0},
    {"temperatura ambiente di riposo[°C]", "t_riposo", 0},
    {"intervallo di tempo di calcolo[sec]", "dt", 0,
     "passo di tempo Δt del calcolo alle differenze finite [s]"},
    {"alfa interno[w/mq°C]", "alfa_interno", 0,
     "coefficiente liminare interno αi [W/m²K] (convezione e irraggiamento sul lato "
     "ambiente); resistenza superficiale interna Rsi = 1/αi [m²K/W]"},
    {"alfa esterno[w/mq°C]", "alfa_esterno", 0,
     "coefficiente liminare esterno αe [W/m²K] (lato aria esterna); resistenza superficiale "
     "esterna Rse = 1/αe [m²K/W]"},
    {"capacità termica ambiente[J/°C]", "capacita_ambiente", 0,
     "capacità termica dell'ambiente (aria e arredi) [J/K]"},
    {"minima temperatura ambiente[°C]", "t_min_reg", 1},
    {"massima temperatura ambiente[°C]", "t_max_reg", 1},
    {"Superfice disperdente[mq]", "superficie", 0,
     "superficie della parete che disperde verso l'esterno [m²]"},
    {"Volume riscaldato[mc]", "volume", 0, "volume riscaldato dell'ambiente [m³]"},
    {"numero ricambi orari", "ricambi_orari", 2,
     "ricambi d'aria n: volumi d'aria rinnovati in un'ora [1/h]"},
    {"temperatura bilancio pdc[°C]", "t_bilancio_pdc", 1},
    {"temperatura mandata PDC[°C]", "t_mandata_pdc", 1},
    {"modello nodi (0 origine, 1 raffinato)", "modello_nodi", 0},
};

double valore(const Calcolo& c, const RigaDati& r) { return valore_parametro(c, r.nome); }

// What the row takes: its unit and range from the table of ranges. The room capacity is
// typed in J/°C while the report echoes it in kJ/°C: a value meant in kJ would be a
// thousand times too small.
QString suggerimento(const RigaDati& r) {
  const Limite* l = trova_limite(r.nome);
  if (!l) return r.spiegazione ? QString::fromUtf8(r.spiegazione) : QString();
  // Appended piece by piece: GCC 12 misreads chains of + on strings (-Wrestrict).
  std::string t;
  if (r.spiegazione) t.append(r.spiegazione).append("; ");
  if (std::string_view(r.nome) == "capacita_ambiente")
    t.append("in J/°C, non kJ/°C: 5000000 J/°C = 5000 kJ/°C (il tabulato la riporta in kJ/°C); ");
  t.append("ammesso da ").append(testo_numero(l->minimo)).append(" a ").append(testo_numero(l->massimo));
  if (!l->unita.empty()) t.append(" ").append(l->unita);
  return QString::fromStdString(t);
}

}  // namespace

TForm2::TForm2(Calcolo& c, Messaggi& messaggi, QWidget* genitore)
    : FinestraModale(genitore), c_(c), messaggi_(messaggi) {
  StringGrid1 = new QTableWidget(righe_griglia, 2, this);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
  BitBtn1 = new QPushButton(this);
  BitBtn1->setAutoDefault(false);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm2::disponi(QSize schermo) {
  const int W = schermo.width(), H = schermo.height();
  const int riga = H / 20;
  StringGrid1->setColumnWidth(0, W / 4);
  StringGrid1->setColumnWidth(1, W / 8);
  for (int r = 0; r < righe_griglia; ++r) StringGrid1->setRowHeight(r, riga);
  const int bordo = 2 * StringGrid1->frameWidth();
  StringGrid1->setGeometry(0, H / 30, W / 4 + W / 8 + bordo, static_cast<int>((15 + 0.5) * riga));
  StringGrid1->setFont(font_finestra(12));
  BitBtn1->setGeometry(StringGrid1->x(), StringGrid1->geometry().bottom() + 1 + 10,
                       frazione(0.25, W), frazione(0.1, H));
  imposta_font(BitBtn1, 12);
}

void TForm2::inizia() {
  setWindowTitle("introduzione dati");
  a_schermo_intero(this, {0, 0}, [this](QSize s) { disponi(s); });
  BitBtn1->setText("&ESCI e SALVA in memoria");
  StringGrid1->clearContents();
  for (int r = 0; r < righe_griglia; ++r) {
    auto* didascalia = new QTableWidgetItem(r < righe_valori ? righe_dati[r].didascalia : "");
    didascalia->setFlags(Qt::ItemIsEnabled);
    auto* cella = new QTableWidgetItem;
    if (r < righe_valori) {
      didascalia->setToolTip(suggerimento(righe_dati[r]));
      cella->setToolTip(didascalia->toolTip());
      mostrato_[r] = QString::fromStdString(fr(valore(c_, righe_dati[r]), 7, righe_dati[r].decimali));
      cella->setText(mostrato_[r]);
      cella->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The heading row and the two spare rows take no input.
    if (r == 0 || r >= righe_valori) {
      cella->setFlags(Qt::ItemIsEnabled);
      didascalia->setBackground(palette().button());
      cella->setBackground(palette().button());
    }
    StringGrid1->setItem(r, 0, didascalia);
    StringGrid1->setItem(r, 1, cella);
  }
  StringGrid1->setCurrentCell(1, 1);
}

void TForm2::done(int r) {
  cattura();
  QDialog::done(r);
}

void TForm2::cattura() {
  // A cell still being typed in holds its text in the editor: commit it first.
  StringGrid1->setCurrentItem(nullptr);
  std::string scartate;
  for (int r = 1; r < righe_valori; ++r) {
    const QTableWidgetItem* cella = StringGrid1->item(r, 1);
    const QString testo = cella ? cella->text() : QString();
    if (testo == mostrato_[r]) continue;  // not edited: the exact value stays
    std::string t = testo.trimmed().toStdString();
    for (char& ch : t)
      if (ch == ',') ch = '.';
    double v = 0;
    if (!leggi_numero(t, v)) {
      scartate += "\n- riga " + std::to_string(r) + " \"" + righe_dati[r].didascalia +
                  "\": \"" + testo.toStdString() + "\" non è un numero";
      continue;
    }
    // Outside its physical range the value is refused too; the previous one stays.
    std::string errore;
    if (!imposta_parametro(c_, righe_dati[r].nome, v, errore))
      scartate += "\n- riga " + std::to_string(r) + ": " + errore;
  }
  if (!scartate.empty())
    messaggi_.mostra("Valori non accettati: è rimasto il valore precedente." + scartate);
}

}  // namespace quintaro
