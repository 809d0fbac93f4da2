/*
 * Runs the materials window: a grid of 200 rows and five columns, filled from the archive's
 * materials, checked and saved back to materiali.csv by "Salva ed ESCI", and printed into the
 * report lines. inizia copies the archive's materials into mostrati_ and base_ and records the
 * file's impronta, then riempi writes them into the grid. While riempi fills the grid, caricando_
 * is set, so filling never marks the window as edited. On save, the grid texts go to
 * controlla_materiali and then salva_materiali; when the file changed on disk, unisci_con_il_file
 * merges base_, the grid and the file. After a successful save, walls keeping an old conductivity
 * are offered for update, and reject asks before dropping edits while modificata_ is set.
 */
#include "archive/form_materiali.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>

#include "app/interfaccia.h"
#include "data/archivio.h"
#include "data/archivio_materiali.h"
#include "engine/trasmittanza.h"
#include "common/formato.h"
#include "common/messaggi.h"
#include "common/scrittura.h"
#include "data/dati.h"
#include "engine/stato.h"

namespace quintaro {

namespace {

// Captions in grid column order: entry c is the caption of column c of StringGrid2, and
// spiegazioni[c] is that column's tooltip.
const char* const intestazioni[5] = {"ord", "descrizione", "lambda/cond[w/m K]", "ro[kg/mc]",
                                     "cal sp[j/kg K]"};

// Each caption's quantity and unit, for the newcomer.
const char* const spiegazioni[5] = {
    "ord: numero del materiale (le pareti lo indicano con questo numero)",
    "descrizione del materiale",
    "lambda/cond: conduttività λ [W/mK] del materiale oppure conduttanza C [W/m²K] di uno "
    "strato senza spessore (es. un'intercapedine d'aria)",
    "ro: massa volumica ρ [kg/m³]",
    "cal sp: calore specifico c [J/kgK]"};

// Returns an empty text when the cell has no item, so reading a row never touches a null item.
QString testo_cella(const QTableWidget* g, int r, int c) {
  const QTableWidgetItem* i = g->item(r, c);
  return i ? i->text() : QString();
}

}  // namespace

// Only builds and connects the widgets; the grid contents, captions and layout come from inizia.
Tmateriali::Tmateriali(Dati& d, Calcolo& c, Dialoghi& dialoghi, Messaggi& messaggi,
                       QWidget* genitore)
    : FinestraModale(genitore), d_(d), c_(c), dialoghi_(dialoghi), messaggi_(messaggi) {
  // Column 0 is the material number, and columns 1 to 4 hold the four RigaMateriale texts in grid
  // order.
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
  for (int c = 0; c < 5; ++c) {
    auto* testa = new QTableWidgetItem(intestazioni[c]);
    testa->setToolTip(QString::fromUtf8(spiegazioni[c]));
    StringGrid2->setHorizontalHeaderItem(c, testa);
  }
  BitBtn1 = new QPushButton(this);
  BitBtn2 = new QPushButton(this);
  BitBtn3 = new QPushButton(this);
  // With auto-default off, no button becomes the dialog's default on focus, so Enter in a cell
  // presses nothing.
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) b->setAutoDefault(false);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  // Changes that riempi makes while caricando_ is set are loading, not edits.
  connect(StringGrid2, &QTableWidget::itemChanged, this, [this] {
    if (!caricando_) modificata_ = true;
  });
  connect(BitBtn2, &QPushButton::clicked, this, &Tmateriali::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &Tmateriali::vai_stampa);
}

// Column widths are proportional to larghezze through D, a share of the screen width. Rows are a
// thirtieth of the screen height (a 900-pixel screen gives 30-pixel rows). The three buttons line
// up under the grid, 10 pixels apart.
void Tmateriali::disponi(QSize schermo) {
  const int W = schermo.width(), H = schermo.height();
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
  // bottom() is the grid's last pixel row, so adding 1 is just below it, and adding 5 more leaves
  // a gap.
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
  a_schermo_intero(this, {0, 0}, [this](QSize s) { disponi(s); });
  BitBtn1->setText("Esci");
  BitBtn2->setText("Salva ed ESCI");
  BitBtn3->setText("Stampa");
  // The archive's materials start at index 1, so this copies entries 1 to n_materiali. mostrati_
  // and base_ start equal, and impronta_ records the file the copy came from, for the save's
  // check.
  mostrati_.assign(d_.materiali.begin() + 1, d_.materiali.begin() + 1 + d_.n_materiali);
  base_ = mostrati_;
  impronta_ = d_.impronta_materiali;
  riempi(mostrati_);
  // Clears any edit state left from a previous visit.
  modificata_ = false;
  StringGrid2->scrollToTop();
  // Starts on row 1's description cell, because column 0 is not editable.
  StringGrid2->setCurrentCell(0, 1);
  setWindowTitle(QString::fromStdString("materiali numero:" + fi(d_.n_materiali, 4)));
}

// Every row gets fresh items. Rows past the end of materiali get the empty texts of a default
// RigaMateriale, so a shorter list leaves no old text behind.
void Tmateriali::riempi(const std::vector<Tmateriale>& materiali) {
  caricando_ = true;
  StringGrid2->clearContents();
  for (int r = 1; r <= righe_materiali; ++r) {
    // The number column is the material number walls refer to: not for typing in.
    auto* numero = new QTableWidgetItem(QString::fromStdString(fi(r, 2)));
    // Only enabled: the number can be neither selected nor edited.
    numero->setFlags(Qt::ItemIsEnabled);
    numero->setBackground(palette().button());
    StringGrid2->setItem(r - 1, 0, numero);
    RigaMateriale t;
    if (static_cast<std::size_t>(r) <= materiali.size()) t = righe_griglia(materiali[r - 1]);
    const std::string* celle[4] = {&t.nome, &t.lambda, &t.massa_vol, &t.calore_spec};
    for (int c = 1; c <= 4; ++c)
      StringGrid2->setItem(r - 1, c, new QTableWidgetItem(QString::fromStdString(*celle[c - 1])));
  }
  caricando_ = false;
}

// The report lines of c_ get the archive list, and mostra_tabulato shows them only when it has
// been set.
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

// A failed check shows the faults and returns, leaving the window open with the grid as typed.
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
  const std::string difetti = controlla_materiali(d_, mostrati_, righe, nuovi);
  if (!difetti.empty()) {
    messaggi_.mostra(difetti);
    return;
  }
  // The archive before the save, so the wall offer can tell which conductivities this save
  // changed.
  std::vector<Tmateriale> prima(d_.materiali.begin() + 1, d_.materiali.begin() + 1 + d_.n_materiali);
  const Scrittura r = salva_materiali(d_, nuovi, impronta_);
  if (r.esito == EsitoScrittura::cambiato_su_disco) {
    // Another program saved the materials since this one read them: its file and this
    // grid merged lose nothing, so reloading is the default.
    const int s = dialoghi_.scegli(
        this,
        r.messaggio + "\n\nRicaricare il file e unirlo alla griglia? I materiali cambiati "
                      "solo qui o solo nel file restano; per ogni materiale cambiato da "
                      "entrambi si sceglie quale tenere.",
        {"Ricarica il file", "Non ricaricare"}, 0);
    // Whichever answer is given, the window stays open; after a merge the grid must be saved
    // again.
    if (s == 0) unisci_con_il_file(nuovi);
    return;
  }
  if (!r.ok()) {
    messaggi_.mostra(r.messaggio);
    return;
  }
  // Success also shows its message; the wall offer then runs before the window closes.
  messaggi_.mostra(r.messaggio);
  modificata_ = false;
  offri_aggiornamento_pareti(prima);
  accept();
}

// A new impronta comes with the reread file. When the file cannot be read, the grid, base_ and
// impronta_ stay as they were.
void Tmateriali::unisci_con_il_file(const std::vector<Tmateriale>& miei) {
  std::vector<Tmateriale> file;
  Impronta impronta;
  ProblemiFile prob(d_.cartella_dati + "materiali.csv");
  std::string errore;
  if (!leggi_file_materiali(d_.cartella_dati, file, impronta, prob, errore)) {
    messaggi_.mostra("Il file non può essere riletto, nulla è cambiato: " + errore);
    return;
  }
  prob.invia(messaggi_);
  // unisci_materiali calls this for each material changed both here and in the file. The dialog's
  // default, index 2, keeps both.
  auto scegli = [this](const ConflittoMateriale& c) {
    auto testo = [](const Tmateriale& m) {
      return m.nome.empty() ? std::string("(vuoto)")
                            : "\"" + m.nome + "\" lambda " + fr(m.lambda, 0, 3) + ", ro " +
                                  fr(m.massa_vol, 0, 1) + ", cal sp " + fr(m.calore_spec, 0, 1);
    };
    const int s = dialoghi_.scegli(
        this,
        "Il materiale " + std::to_string(c.numero) + " è stato cambiato sia qui sia da un altro "
        "programma nel file.\n\nQui: " + testo(*c.mio) + "\nNel file: " + testo(*c.del_file) +
            "\n\nQuale tenere? In modo predefinito quello del file resta al suo numero e "
            "questo si aggiunge in fondo con un nuovo numero.",
        {"Tieni il mio", "Prendi quello del file", "Entrambi (il mio in fondo)"}, 2);
    // Answer 0 keeps mine, 1 takes the file's, and any other answer keeps both.
    return s == 0 ? SceltaMateriale::tieni_mio
                  : s == 1 ? SceltaMateriale::prendi_file : SceltaMateriale::entrambi;
  };
  std::vector<Tmateriale> uniti;
  std::string messaggio;
  // On success the merge becomes what the grid shows, the file just read becomes the base for a
  // later merge, and its impronta is the one the next save checks. modificata_ is set because the
  // merged grid is not saved yet, and the message is shown either way.
  if (unisci_materiali(base_, miei, file, scegli, uniti, messaggio)) {
    mostrati_ = uniti;
    base_ = file;
    impronta_ = impronta;
    riempi(mostrati_);
    modificata_ = true;
  }
  messaggi_.mostra(messaggio);
}

void Tmateriali::offri_aggiornamento_pareti(const std::vector<Tmateriale>& prima) {
  // Only the layers of materials whose conductivity this save changed: a difference the
  // archive already had is not news, and is marked in the wall listing.
  std::vector<StratoDaAggiornare> strati;
  // The layer's codice is its 1-based material number, so prima[m - 1] is that material before the
  // save and d_.materiali[m] after it. A number beyond the old list is a new material and is
  // always included.
  for (const StratoDaAggiornare& s : strati_da_aggiornare(d_)) {
    const auto m = static_cast<std::size_t>(d_.pareti[s.parete].codice[static_cast<std::size_t>(s.strato)]);
    if (m > prima.size() || prima[m - 1].lambda != d_.materiali[m].lambda) strati.push_back(s);
  }
  if (strati.empty()) return;
  // The default answer, 1, leaves the walls as they are.
  const int r = dialoghi_.scegli(
      this,
      "Questi strati delle pareti hanno ancora la conduttività precedente del loro materiale, "
      "mentre densità e calore specifico vengono dal materiale modificato:\n\n" +
          elenco_strati_da_aggiornare(d_, strati) +
          "\nAggiornarli (conduttività, R e K ricalcolati e file \"pareti_nuove.csv\" salvato)?",
      {"Aggiorna le pareti", "Lascia le pareti come sono"}, 1);
  if (r != 0) return;
  Dati& d = d_;
  // Kept whole so that a refused save leaves the archive in memory as the file.
  std::vector<Tparete> vecchie;
  // Every wall touched is copied before aggiorna_strati, so a refused salva_pareti puts each one
  // back as it was.
  for (const StratoDaAggiornare& s : strati) vecchie.push_back(d.pareti[s.parete]);
  aggiorna_strati(d, strati);
  if (!salva_pareti(d, messaggi_)) {
    for (std::size_t i = strati.size(); i-- > 0;) d.pareti[strati[i].parete] = vecchie[i];
  }
}

void Tmateriali::reject() {
  // Without edits the window closes at once. Answer 2, the default, stays; 0 saves and closes only
  // if the save succeeds; 1 drops the edits and closes.
  if (modificata_) {
    const int r = dialoghi_.scegli(
        this,
        "Le modifiche ai materiali non sono state salvate.\n\n"
        "Salvarle nel file \"materiali.csv\", scartarle, o restare nella finestra?",
        {"Salva ed esci", "Scarta le modifiche", "Resta"}, 2);
    if (r == 2) return;
    if (r == 0) {
      BitBtn2Click();  // closes the window when the save succeeds
      return;
    }
    modificata_ = false;
  }
  QDialog::reject();
}

void Tmateriali::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    return;
  }
  FinestraModale::keyPressEvent(e);
}

}  // namespace quintaro
