#include "archive/form_materiali.h"

#include <QHeaderView>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>

#include "app/interfaccia.h"
#include "archive/archivio_materiali.h"
#include "common/formato.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/stato.h"

namespace quintaro {

namespace {

const char* const intestazioni[5] = {"ord", "descrizione", "lambda/cond[w/m K]", "ro[kg/mc]",
                                     "cal sp[j/kg K]"};

QString testo_cella(const QTableWidget* g, int r, int c) {
  const QTableWidgetItem* i = g->item(r, c);
  return i ? i->text() : QString();
}

}  // namespace

Tmateriali::Tmateriali(Dati& d, Calcolo& c, Dialoghi& dialoghi, Messaggi& messaggi,
                       QWidget* genitore)
    : FinestraModale(genitore), d_(d), c_(c), dialoghi_(dialoghi), messaggi_(messaggi) {
  StringGrid2 = new QTableWidget(righe_materiali, 5, this);
  StringGrid2->verticalHeader()->hide();
  StringGrid2->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid2->horizontalHeader()->setHighlightSections(false);
  StringGrid2->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Typing or a double click edits a cell; moving onto it does not.
  StringGrid2->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
  StringGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
  for (int c = 0; c < 5; ++c)
    StringGrid2->setHorizontalHeaderItem(c, new QTableWidgetItem(intestazioni[c]));
  BitBtn1 = new QPushButton(this);
  BitBtn2 = new QPushButton(this);
  BitBtn3 = new QPushButton(this);
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) b->setAutoDefault(false);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn2, &QPushButton::clicked, this, &Tmateriali::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &Tmateriali::vai_stampa);
}

void Tmateriali::disponi(QSize schermo) {
  const int W = schermo.width(), H = schermo.height();
  move(origine_schermo());
  resize(W, H);
  const int D = frazione(0.12, W);
  const double larghezze[5] = {0.5, 4, 1.2, 0.8, 1};
  for (int c = 0; c < 5; ++c) StringGrid2->setColumnWidth(c, frazione(larghezze[c], D));
  const int riga = H / 30;
  StringGrid2->verticalHeader()->setMinimumSectionSize(1);
  StringGrid2->verticalHeader()->setDefaultSectionSize(riga);
  StringGrid2->horizontalHeader()->setFixedHeight(riga);
  const QFont courier = font_di("courier new", 12);
  StringGrid2->setFont(courier);
  StringGrid2->horizontalHeader()->setFont(courier);
  StringGrid2->setGeometry(10, 10, frazione(0.925, W), frazione(0.85, H));
  const int alto = StringGrid2->geometry().bottom() + 1 + 5;
  const int larghezza = frazione(0.3, W), altezza = frazione(0.05, H);
  int sinistra = 10;
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) {
    b->setGeometry(sinistra, alto, larghezza, altezza);
    b->setFont(font_di("VERDANA", 16));
    sinistra += larghezza + 10;
  }
}

void Tmateriali::inizia() {
  disponi(dimensione_schermo());
  BitBtn1->setText("Esci");
  BitBtn2->setText("Salva ed ESCI");
  BitBtn3->setText("Stampa");
  StringGrid2->clearContents();
  for (int r = 1; r <= righe_materiali; ++r) {
    // The number column is the material number walls refer to: not for typing in.
    auto* numero = new QTableWidgetItem(QString::fromStdString(fi(r, 2)));
    numero->setFlags(Qt::ItemIsEnabled);
    numero->setBackground(palette().button());
    StringGrid2->setItem(r - 1, 0, numero);
    RigaMateriale t;
    if (r <= d_.n_materiali) t = righe_griglia(d_.materiali[r]);
    const std::string* celle[4] = {&t.nome, &t.lambda, &t.massa_vol, &t.calore_spec};
    for (int c = 1; c <= 4; ++c)
      StringGrid2->setItem(r - 1, c, new QTableWidgetItem(QString::fromStdString(*celle[c - 1])));
  }
  StringGrid2->scrollToTop();
  StringGrid2->setCurrentCell(0, 1);
  setWindowTitle(QString::fromStdString("materiali numero:" + fi(d_.n_materiali, 4)));
}

void Tmateriali::vai_stampa() {
  QPrinter stampante;
  dialoghi_.stampante(this, stampante);  // the answer does not change what follows
  // A fresh report: the list alone, not after the last calculation's lines.
  svuota(c_.righe);
  for (const std::string& l : elenco_materiali(d_)) {
    // A name beginning with a report mark would be read as a mark: one blank before it.
    const bool segno = !l.empty() && (l[0] == '&' || l[0] == '#' || l[0] == '@');
    scrivi_riga(c_.righe, segno ? " " + l : l);
  }
  if (mostra_tabulato) mostra_tabulato();
}

void Tmateriali::BitBtn2Click() {
  // A cell still being typed in holds its text in the editor: commit it first.
  StringGrid2->setCurrentItem(nullptr);
  std::vector<RigaMateriale> righe(righe_materiali);
  for (int r = 0; r < righe_materiali; ++r) {
    std::string* celle[4] = {&righe[r].nome, &righe[r].lambda, &righe[r].massa_vol,
                             &righe[r].calore_spec};
    for (int c = 1; c <= 4; ++c) *celle[c - 1] = testo_cella(StringGrid2, r, c).toStdString();
  }
  std::vector<Tmateriale> nuovi;
  const std::string difetti = controlla_materiali(d_, righe, nuovi);
  if (!difetti.empty()) {
    messaggi_.mostra(difetti);
    return;
  }
  std::string errore;
  if (!salva_materiali(d_, nuovi, errore)) {
    messaggi_.mostra(errore);
    return;
  }
  messaggi_.mostra("Salvato su disco il file:materiali.csv");
  accept();
}

}  // namespace quintaro
