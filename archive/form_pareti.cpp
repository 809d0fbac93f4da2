/*
 * Runs the walls window. It edits one wall at a time in a layer grid (GrigliaStrati), beside the
 * materials list, the list of walls, the section drawing and the periodic characteristics panel.
 * inizia takes a CopiaPareti copy of the archive, fills both lists and shows wall 1. Every grid
 * edit, name edit or radio click sets modificata_ and refreshes the computed k, the panels, the
 * title and the wall's list entry through aggiorna_vista, except while caricando_ is set during a
 * load. parete_dalla_griglia turns the grid into a Tparete, and memorizza_parete stores it in the
 * copy at parete_edit; nuova_ marks a wall not yet in the copy.
 */
#include "archive/form_pareti.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableWidget>

#include "report/esecuzione.h"
#include "app/finestre.h"
#include "app/interfaccia.h"
#include "data/archivio.h"
#include "data/copia_pareti.h"
#include "archive/griglia_strati.h"
#include "archive/pannello_caratteristiche.h"
#include "archive/pannello_sezione.h"
#include "engine/trasmittanza.h"
#include "common/formato.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "engine/righe.h"

namespace quintaro {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The id becomes the group's checkedId: 0-based, so the posizione and tipo_parete stored in a wall
// are id + 1.
QRadioButton* aggiungi_voce(QGroupBox* g, QButtonGroup* b, const char* testo, int id) {
  auto* r = new QRadioButton(testo, g);
  b->addButton(r, id);
  return r;
}

// Stacks a box's radio buttons evenly under its title. For example, a 120-pixel box with a
// 12-pixel font has a 16-pixel title, and three buttons get (120 − 16 − 4) / 3 = 33 pixels each.
// The max guards keep the height at least 1 and avoid dividing by zero when there are no buttons.
void disponi_voci(QGroupBox* g) {
  const auto voci = g->findChildren<QRadioButton*>();
  const int testa = g->fontMetrics().height() + 4;
  const int h = std::max(1, (g->height() - testa - 4) / std::max<int>(1, voci.size()));
  int k = 0;
  for (QRadioButton* r : voci) r->setGeometry(8, testa + h * k++, g->width() - 12, h);
}

}  // namespace

// Only builds and connects the widgets; the contents come from inizia.
Tkappa::Tkappa(Dati& dati, Calcolo& c, Finestre& finestre, Dialoghi& dialoghi,
               Messaggi& messaggi, QWidget* genitore)
    : FinestraModale(genitore),
      d_(dati),
      c_(c),
      finestre_(finestre),
      dialoghi_(dialoghi),
      messaggi_(messaggi) {
  StringGrid1 = new GrigliaStrati(this);
  ListBox1 = new QListWidget(this);
  ListBox2 = new QListWidget(this);
  Edit1 = new QLineEdit(this);
  RadioGroup1 = new QGroupBox(this);
  RadioGroup2 = new QGroupBox(this);
  disposizione = new QButtonGroup(this);
  tipo = new QButtonGroup(this);
  aggiungi_voce(RadioGroup1, disposizione, "Verticale", 0);
  aggiungi_voce(RadioGroup1, disposizione, "Orizz basso", 1);
  aggiungi_voce(RadioGroup1, disposizione, "Orizz alto", 2);
  aggiungi_voce(RadioGroup2, tipo, "opaca", 0);
  aggiungi_voce(RadioGroup2, tipo, "trasparente", 1);
  aggiungi_voce(RadioGroup2, tipo, "ponte termico", 2);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Label10 = new QLabel(this);
  ordine = new QLabel(this);
  ordine->setWordWrap(true);
  ordine->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  caratteristiche = new PannelloCaratteristiche(this);
  sezione = new PannelloSezione(messaggi_, this);
  Label3 = new QLabel(this);
  Label4 = new QLabel(this);
  Label7 = new QLabel(this);
  Label9 = new QLabel(this);
  Label9->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The five labels are drawn with red text.
  for (QLabel* l : {Label3, Label4, Label7, Label9, Label10}) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
  }
  BitBtn4 = new QPushButton(this);
  BitBtn6 = new QPushButton(this);
  BitBtn8 = new QPushButton(this);
  BitBtn7 = new QPushButton(this);
  BitBtn5 = new QPushButton(this);
  BitBtn1 = new QPushButton(this);
  BitBtn2 = new QPushButton(this);
  BitBtn3 = new QPushButton(this);
  Elimina = new QPushButton(this);
  Duplica = new QPushButton(this);
  for (QPushButton* b :
       {BitBtn4, BitBtn6, BitBtn8, BitBtn7, BitBtn5, BitBtn1, BitBtn2, BitBtn3, Elimina, Duplica})
    b->setAutoDefault(false);
  connect(StringGrid1, &QTableWidget::currentCellChanged, this, &Tkappa::ass);
  // Everything shown follows the grid as it is typed.
  connect(StringGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    // Clears any background the edited cell had, such as a fault mark, before the view is checked
    // again.
    it->setData(Qt::BackgroundRole, QVariant());
    segna_modificata();
    if (!caricando_) aggiorna_vista();
  });
  connect(Edit1, &QLineEdit::textChanged, this, [this] {
    segna_modificata();
    if (!caricando_) aggiorna_vista();
  });
  // Each radio click marks the edit, runs its group's own handler and then refreshes the view,
  // since Qt calls the connections in the order they were made.
  connect(disposizione, &QButtonGroup::idClicked, this, [this] { segna_modificata(); });
  connect(tipo, &QButtonGroup::idClicked, this, [this] { segna_modificata(); });
  connect(ListBox1, &QListWidget::itemClicked, this, &Tkappa::ListBox1Click);
  connect(ListBox2, &QListWidget::itemClicked, this, &Tkappa::ListBox2Click);
  connect(disposizione, &QButtonGroup::idClicked, this, &Tkappa::RadioGroup1Click);
  connect(tipo, &QButtonGroup::idClicked, this, &Tkappa::RadioGroup2Click);
  for (QButtonGroup* g : {disposizione, tipo})
    connect(g, &QButtonGroup::idClicked, this, [this] { aggiorna_vista(); });
  connect(BitBtn4, &QPushButton::clicked, this, &Tkappa::BitBtn4Click);
  connect(BitBtn6, &QPushButton::clicked, this, &Tkappa::BitBtn6Click);
  connect(BitBtn8, &QPushButton::clicked, this, &Tkappa::inseriscoriga);
  connect(BitBtn7, &QPushButton::clicked, this, &Tkappa::BitBtn7Click);
  connect(BitBtn5, &QPushButton::clicked, this, &Tkappa::BitBtn5Click);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn2, &QPushButton::clicked, this, &Tkappa::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &Tkappa::BitBtn3Click);
  connect(Elimina, &QPushButton::clicked, this, &Tkappa::elimina_parete);
  connect(Duplica, &QPushButton::clicked, this, &Tkappa::duplica_parete);
}

// The wall as loaded, with the grid's current material codes in place of the stored ones.
Tparete Tkappa::copia() const {
  Tparete p = parete_;
  p.codice = StringGrid1->codici;
  return p;
}

// Settings made while a wall is being loaded are not edits.
void Tkappa::segna_modificata() {
  if (!caricando_) modificata_ = true;
}

QString Tkappa::cella(int riga, int colonna) const { return StringGrid1->cella(riga, colonna); }

void Tkappa::imposta_cella(int riga, int colonna, const QString& testo) {
  StringGrid1->imposta_cella(riga, colonna, testo);
}

void Tkappa::disponi(QSize schermo) {
  const int sw = schermo.width(), sh = schermo.height();
  StringGrid1->disponi(sw, sh);
  // The layer order, under the grid in the band it leaves free.
  ordine->setFont(font_di("VERDANA", 9));
  ordine->setGeometry(StringGrid1->x() + 4, StringGrid1->geometry().bottom() + 1 + 2,
                      StringGrid1->width() - 8, std::max(0, StringGrid1->spazio_sotto - 4));
  const int destra_griglia = StringGrid1->geometry().right() + 1;
  const int alto_liste = frazione(0.05, sh);
  // The wall list is at least as wide as its entries, measured in its font (at a large
  // scale factor a fraction of the screen is not): the materials list gives up the rest.
  int larghezza_materiali = frazione(0.29, sw), larghezza_pareti = frazione(0.22, sw);
  {
    const QFontMetrics m(font_di("courier new", 12));
    // serve is an entry with the default name width plus the k part, the scrollbar, both frames
    // and an 8-pixel margin.
    const int serve = m.horizontalAdvance(q(voce_parete(Tparete{}))) +
                      ListBox2->verticalScrollBar()->sizeHint().width() +
                      2 * ListBox2->frameWidth() + 8;
    if (serve > larghezza_pareti) {
      // The materials list shrinks by the excess but never below half its width: 464 pixels with
      // 40 more needed becomes 424.
      larghezza_materiali = std::max(larghezza_materiali / 2,
                                     larghezza_materiali - (serve - larghezza_pareti));
      larghezza_pareti = serve;
    }
  }
  // The materials list leaves the lower part of its column to the section drawing.
  ListBox1->setGeometry(destra_griglia + 5, alto_liste, larghezza_materiali, frazione(0.3, sh));
  // The section drawing runs from 5 pixels under the materials list down to alto_liste plus 80% of
  // the screen height.
  sezione->setGeometry(ListBox1->x(), ListBox1->geometry().bottom() + 1 + 5, ListBox1->width(),
                       alto_liste + frazione(0.8, sh) - ListBox1->geometry().bottom() - 6);
  // The wall list shares its column with the periodic characteristics below it.
  ListBox2->setGeometry(ListBox1->geometry().right() + 1 + 5, alto_liste, larghezza_pareti,
                        frazione(0.36, sh) - frazione(0.045, sh));
  // Removing and duplicating act on the wall list: their buttons sit under it.
  const int mezza = (ListBox2->width() - 5) / 2;
  Elimina->setGeometry(ListBox2->x(), ListBox2->geometry().bottom() + 1 + 3, mezza,
                       frazione(0.04, sh));
  Duplica->setGeometry(Elimina->geometry().right() + 1 + 5, Elimina->y(),
                       ListBox2->width() - mezza - 5, Elimina->height());
  for (QPushButton* b : {Elimina, Duplica}) b->setFont(font_di("VERDANA", 10));
  Label10->setGeometry(ListBox2->x(), Elimina->geometry().bottom() + 1 + 2, ListBox2->width(),
                       frazione(0.035, sh));
  // Ends at the same height as the section drawing, so both columns close level.
  caratteristiche->setGeometry(ListBox2->x(), Label10->geometry().bottom() + 1,
                               ListBox2->width(),
                               alto_liste + frazione(0.8, sh) - Label10->geometry().bottom() - 1);
  caratteristiche->setFont(font_di("VERDANA", 9));
  Label10->setFont(font_di("VERDANA", 10));
  caratteristiche->adatta();
  // As much of each name as the wall list's width holds (the tooltip has it whole).
  {
    const QFontMetrics m(font_di("courier new", 12));
    // The name width n is the free width measured in 'M' widths, less the characters of the k
    // part, and never under 20. For example, 400 free pixels, 10-pixel characters and a
    // 9-character tail give 31. The list is rebuilt only when n changes and there are entries to
    // rebuild.
    const int spazio = ListBox2->width() - 2 * ListBox2->frameWidth() -
                       ListBox2->verticalScrollBar()->sizeHint().width() - 8;
    const int carattere = std::max(1, m.horizontalAdvance(QLatin1Char('M')));
    const int coda = static_cast<int>(voce_parete(Tparete{}, 0).size());
    const auto n = static_cast<std::size_t>(std::max(20, spazio / carattere - coda));
    if (n != caratteri_lista_) {
      caratteri_lista_ = n;
      if (archivio_ && ListBox2->count() > 0) aggiorna_lista();
    }
  }
  Label3->setGeometry(ListBox1->x(), 5, ListBox1->width(), alto_liste - 5);
  Label4->setGeometry(ListBox2->x(), 5, ListBox2->width(), alto_liste - 5);
  for (QListWidget* l : {ListBox1, ListBox2}) l->setFont(font_di("courier new", 12));
  for (QLabel* l : {Label3, Label4}) l->setFont(font_di("VERDANA", 12));
  // The memo, radio groups and name row start below the band left under the grid for the layer
  // order text.
  const int alto_memo = StringGrid1->geometry().bottom() + 1 + StringGrid1->spazio_sotto + 10;
  Memo1->setGeometry(5, alto_memo, frazione(0.24, sw), frazione(0.275, sh));
  Memo1->setFont(font_di("VERDANA", 10));
  RadioGroup1->setGeometry(Memo1->geometry().right() + 1 + 3, alto_memo, frazione(0.1, sw),
                           frazione(0.2, sh));
  RadioGroup2->setGeometry(RadioGroup1->geometry().right() + 1 + 8, alto_memo, frazione(0.12, sw),
                           frazione(0.2, sh));
  for (QGroupBox* g : {RadioGroup1, RadioGroup2}) {
    g->setFont(font_di("VERDANA", 12));
    disponi_voci(g);
  }
  const int alto_nome = Memo1->geometry().bottom() + 1 + 5;
  Label7->setGeometry(StringGrid1->x(), alto_nome, frazione(0.11, sw), frazione(0.05, sh));
  Edit1->setGeometry(Label7->geometry().right() + 1 + 5, alto_nome, frazione(2.1, Label7->width()),
                     Label7->height());
  Label9->setGeometry(Edit1->geometry().right() + 1 + 5, alto_nome, frazione(0.35, sw),
                      frazione(0.15, sh));
  for (QWidget* w : {static_cast<QWidget*>(Label7), static_cast<QWidget*>(Edit1),
                     static_cast<QWidget*>(Label9)})
    w->setFont(font_di("VERDANA", 14));
  // Two button rows. The lower one, at 87.5% of the screen height, holds the editing buttons; the
  // upper one, just above it, holds leaving, storing and the new wall. Each button starts 5 pixels
  // after the previous one's right edge.
  const int alto1 = frazione(0.875, sh), h1 = frazione(0.055, sh);
  const int w4 = frazione(0.185, sw);
  struct P {
    QPushButton* b;
    int larghezza, punti;
  };
  int x = StringGrid1->x();
  for (const P& p : {P{BitBtn4, w4, 14}, P{BitBtn6, w4, 14}, P{BitBtn8, frazione(0.32, sw), 14},
                     P{BitBtn7, frazione(0.75, w4), 18}, P{BitBtn5, frazione(0.75, w4), 18}}) {
    p.b->setGeometry(x, alto1, p.larghezza, h1);
    p.b->setFont(font_di("VERDANA", p.punti));
    x = p.b->geometry().right() + 1 + 5;
  }
  const int h2 = frazione(0.045, sh), alto2 = alto1 - 5 - h2;
  const int w1 = frazione(0.17, sw);
  x = StringGrid1->x();
  for (const P& p : {P{BitBtn1, w1, 16}, P{BitBtn2, frazione(0.14, sw), 16},
                     P{BitBtn3, frazione(0.8, w1), 16}}) {
    p.b->setGeometry(x, alto2, p.larghezza, h2);
    p.b->setFont(font_di("VERDANA", p.punti));
    x = p.b->geometry().right() + 1 + 5;
  }
}

// The name is padded with nome blanks before taglia takes nome characters, so short names still
// fill the width and the k values line up in the fixed-width font.
std::string Tkappa::voce_parete(const Tparete& p, std::size_t nome) {
  return taglia(p.nome + std::string(nome, ' '), nome) + " k=" + testo_trasmittanza(p.trasmittanza, 6);
}

void Tkappa::titolo_archivio() {
  setWindowTitle(q("Archivio pareti numero pareti:" + fi(archivio_->n(), 3)));
}

void Tkappa::svuota_riga(int r) { StringGrid1->svuota_riga(r); }

// List row w - 1 is wall w of the copy. Its tooltip has the whole name and the transmittance text
// built with the surface resistance of the wall's position and type.
void Tkappa::lista_pareti() {
  ListBox2->clear();
  for (std::uint16_t w = 1; w <= archivio_->n(); ++w) {
    const Tparete& p = archivio_->parete(w);
    ListBox2->addItem(q(voce_parete(p, caratteri_lista_)));
    ListBox2->item(w - 1)->setToolTip(
        q(p.nome + "\n" + testo_k_archivio(p.trasmittanza,
                                           quintaro::resistenza_liminare(p.posizione, p.tipo_parete))));
  }
}

// Selects the row of the wall being edited only when it is stored in the copy; a new wall or an
// out-of-range number leaves no row selected.
void Tkappa::aggiorna_lista() {
  lista_pareti();
  if (!nuova_ && parete_edit >= 1 && parete_edit <= archivio_->n()) {
    ListBox2->setCurrentRow(parete_edit - 1);
  } else {
    ListBox2->setCurrentRow(-1);
    ListBox2->clearSelection();
  }
}

// Loads wall w of the copy into every control with caricando_ set, so the signals these settings
// fire neither mark an edit nor refresh the view in the middle of a load. A posizione or
// tipo_parete outside 1–3 falls back to the first button. The edit state is reset only after k has
// been recomputed.
void Tkappa::mostra_parete(std::uint16_t w) {
  caricando_ = true;
  parete_ = archivio_->parete(w);
  const Tparete& p = parete_;
  StringGrid1->mostra(p);
  Edit1->setText(q(p.nome));
  Edit1->setCursorPosition(0);
  const int pos = p.posizione >= 1 && p.posizione <= 3 ? p.posizione - 1 : 0;
  const int tp = p.tipo_parete >= 1 && p.tipo_parete <= 3 ? p.tipo_parete - 1 : 0;
  disposizione->button(pos)->setChecked(true);
  tipo->button(tp)->setChecked(true);
  RadioGroup1Click();
  RadioGroup2Click();
  calcola_parete();
  mostra_caratteristiche(p);
  nuova_ = false;
  modificata_ = false;
  caricando_ = false;
  aggiorna_titolo();
}

// A non-numeric cell gives a message listing the faulty cells from errate, and false.
bool Tkappa::leggi_numeri(double (&valori)[9][5]) {
  std::string errate;
  if (StringGrid1->numeri(valori, &errate, true)) return true;
  messaggi_.mostra("Valori non numerici nella griglia (celle segnate): correggerli prima di "
                   "continuare; nulla è stato memorizzato." + errate);
  return false;
}

double Tkappa::resistenza_liminare() {
  return StringGrid1->resistenza_liminare(disposizione->checkedId(), tipo->checkedId());
}

// On a bad number or a bad name, a message is shown and parete_.trasmittanza keeps its previous
// value.
bool Tkappa::calcola_parete() {
  double v[9][5];
  if (!leggi_numeri(v)) return false;
  const std::string nome = Edit1->text().toStdString();
  const std::string difetto = difetto_nome_parete(nome);
  if (!difetto.empty()) {
    messaggi_.mostra("Il nome della parete " + difetto + ": correggerlo prima di continuare.");
    return false;
  }
  parete_.trasmittanza = StringGrid1->calcola(v, disposizione->checkedId(), tipo->checkedId());
  return true;
}

// With in_silenzio the grid is checked without messages or cell marks, for the live view. The name
// and each layer text of rows 1–8 are checked, and every fault goes into one message.
bool Tkappa::parete_dalla_griglia(Tparete& p, bool in_silenzio) {
  double v[9][5];
  if (in_silenzio) {
    if (!StringGrid1->numeri(v, nullptr, false)) return false;
  } else if (!leggi_numeri(v)) {
    return false;
  }
  std::string difetti;
  const std::string nome = Edit1->text().toStdString();
  if (const std::string e = difetto_nome_parete(nome); !e.empty())
    difetti += "\n- il nome della parete " + e;
  for (int r = 1; r <= 8; ++r) {
    const std::string t = cella(r, 1).toStdString();
    const std::string e = difetto_nome_strato(t);
    if (!in_silenzio) StringGrid1->segna(r, 1, !e.empty());
    if (!e.empty()) difetti += "\n- riga " + std::to_string(r) + ": il testo dello strato " + e;
  }
  if (!difetti.empty()) {
    if (!in_silenzio)
      messaggi_.mostra("La parete \"" + nome + "\" (numero " + std::to_string(parete_edit) +
                       ") non può essere memorizzata:" + difetti);
    return false;
  }
  // Starts from the loaded wall for the fields the grid does not hold; the layers and codes are
  // rebuilt from the grid below.
  p = parete_;
  svuota_parete(p);
  p.codice = {};
  p.nome = nome;
  p.posizione = static_cast<std::uint16_t>(disposizione->checkedId() + 1);
  p.tipo_parete = static_cast<std::uint16_t>(tipo->checkedId() + 1);
  // The layer rows close up, as the file gives them back: the wall in memory is the wall
  // the next load reads, and the calculation takes its layers from the first on.
  int j = 0;
  // Layers on grid rows 1, 3 and 4, for example, become layers 1, 2 and 3 of the wall.
  for (int r = 1; r <= 8; ++r) {
    if (!StringGrid1->riga_di_strato(r)) continue;
    ++j;
    p.materiale[j] = cella(r, 1).toStdString();
    p.lambda_cond[j] = v[r][2];
    p.spessore[j] = v[r][3];
    p.codice[j] = StringGrid1->codici[r];
    // A typed resistance keeps its decimals; a computed one is stored as the file holds it.
    const double R = resistenza_strato(v[r][2], v[r][3], v[r][4]);
    // Zero conductivity and zero thickness together are what marks the resistance as typed.
    p.resistenza[j] = v[r][2] == 0 && v[r][3] == 0 ? R : come_nel_file(R);
  }
  return true;
}

// w must be a stored wall or, for a new wall, the next number n + 1, which is refused when the
// copy already holds max_pareti walls; any other w stores nothing. k is stored rounded as the file
// holds it. On success the edit state is reset, and the list and title are refreshed.
bool Tkappa::memorizza_parete(std::uint16_t w) {
  Tparete p;
  if (!parete_dalla_griglia(p)) return false;
  calcola_parete();
  p.trasmittanza = come_nel_file(parete_.trasmittanza);
  if (nuova_ && w == archivio_->n() + 1 && archivio_->n() >= max_pareti) {
    messaggi_.mostra("archivio pareti pieno: " + std::to_string(max_pareti) + " pareti");
    return false;
  }
  if (!(nuova_ && w == archivio_->n() + 1) && (w < 1 || w > archivio_->n())) return false;
  archivio_->memorizza(w, p);
  // A new wall stored under its name is a wall of the archive: the caption says so.
  if (nuova_) {
    titolo_ = Titolo::parete;
    creata_ = w;
  }
  nuova_ = false;
  parete_ = p;
  modificata_ = false;
  aggiorna_lista();
  aggiorna_titolo();
  return true;
}

// With nothing to store the answer is success, so callers go on.
bool Tkappa::memorizza_se_modificata() {
  if (!modificata_) return true;
  return memorizza_parete(parete_edit);
}

void Tkappa::aggiorna_caratteristiche() { aggiorna_vista(); }

void Tkappa::aggiorna_vista() {
  // Quietly: a cell being typed may not be a number yet; it is marked, and nothing computed
  // from the grid is shown until it is.
  double v[9][5];
  Tparete p;
  // Faulty cells are marked here without a message; a grid that does not read shows no result, and
  // parete_ keeps its last k.
  if (StringGrid1->numeri(v, nullptr, true)) {
    parete_.trasmittanza = StringGrid1->calcola(v, disposizione->checkedId(), tipo->checkedId());
  } else {
    resistenza_liminare();
    StringGrid1->senza_risultato();
  }
  // The panels need a wall that would also pass the store check. Its k is the one just computed,
  // or the previous one when the grid did not read.
  if (StringGrid1->numeri(v, nullptr, false) && parete_dalla_griglia(p, true)) {
    p.trasmittanza = parete_.trasmittanza;
    mostra_caratteristiche(p);
  } else {
    caratteristiche->svuota();
    sezione->svuota();
  }
  aggiorna_titolo();
  // The list entry of the wall being edited shows it as the grid holds it.
  if (!nuova_ && parete_edit >= 1 && parete_edit <= ListBox2->count()) {
    Tparete t;
    t.nome = Edit1->text().toStdString();
    t.trasmittanza = parete_.trasmittanza;
    ListBox2->item(parete_edit - 1)->setText(q(voce_parete(t, caratteri_lista_)));
  }
}

// nuova shows the index the new wall would take; parete shows the name as typed with the last
// computed k.
void Tkappa::aggiorna_titolo() {
  switch (titolo_) {
    case Titolo::archivio: titolo_archivio(); break;
    case Titolo::nuova: setWindowTitle(q("nuova parete indice=" + fi(parete_edit, 3))); break;
    case Titolo::parete: {
      Tparete t;
      t.nome = Edit1->text().toStdString();
      t.trasmittanza = parete_.trasmittanza;
      // The whole name: a title bar has the room the list has not.
      setWindowTitle(q("parete corrente:" + t.nome + "  k=" + testo_trasmittanza(t.trasmittanza, 6)));
      break;
    }
  }
}

void Tkappa::mostra_caratteristiche(const Tparete& p) {
  sezione->mostra_parete(p, parete_edit, d_, c_);
  caratteristiche->mostra(p, parete_edit, d_, c_);
}

void Tkappa::inizia() {
  // Every visit works on a copy of the archive, taken now.
  archivio_ = std::make_unique<CopiaPareti>(d_);
  creata_ = 0;
  nuova_salvata_ = 0;
  titolo_ = Titolo::archivio;
  a_schermo_intero(this, {0, 0}, [this](QSize s) { disponi(s); });
  titolo_archivio();
  Label3->setText("materiali");
  Label4->setText("pareti(clic=carica)");
  Label7->setText("parete corrente");
  Label10->setText("caratteristiche dinamiche");
  ordine->setText("Ordine degli strati: riga 1 = lato esterno (aria esterna) … ultimo strato "
                  "= lato interno (ambiente riscaldato)");
  RadioGroup1->setTitle("disposizione");
  RadioGroup2->setTitle("tipo ");
  BitBtn4->setText("&Calcola parete corrente");
  BitBtn6->setText("C&Ancella riga corrente");
  BitBtn8->setText("&Inserisce una riga alla posizione corrente");
  BitBtn7->setText("&Stampa");
  BitBtn5->setText("&Help");
  BitBtn1->setText("&ESCI senza salvare");
  BitBtn2->setText("Esci e sal&Va ");
  BitBtn3->setText("&Nuova parete");
  Elimina->setText("Elimina parete");
  Duplica->setText("Duplica parete");
  Memo1->setPlainText(
      "cliccando sulla lista materiali \nl'elemento \nverrà collocato nella\nriga puntata dal "
      "mouse o \nfrecce \nCANC=cancella la riga \ncorrente\n");
  // Rows 1 to 10 start empty, so an empty archive shows a clear grid.
  for (int r = 1; r <= 10; ++r) svuota_riga(r);
  disposizione->button(0)->setChecked(true);
  tipo->button(0)->setChecked(true);
  ListBox1->clear();
  ListBox2->clear();
  lista_pareti();
  // Materials are listed from the archive itself, numbered 1 to n_materiali.
  for (std::uint16_t m = 1; m <= d_.n_materiali; ++m)
    ListBox1->addItem(q(fi(m, 3) + " " + d_.materiali[m].nome));
  parete_edit = 1;
  parete_ = Tparete{};
  StringGrid1->codici = {};
  nuova_ = false;
  // With no walls, none is loaded and parete_edit stays 1.
  if (archivio_->n() >= 1) mostra_parete(1);
  aggiorna_lista();
  modificata_ = false;
  Label9->setText(q("riga corrente=" + fi(1, 2)));
  riga_corr = 1;
  // Blocking the grid's signals keeps this move from reaching ass or marking an edit.
  const QSignalBlocker blocco(StringGrid1);
  StringGrid1->setCurrentCell(0, 1);
}

}  // namespace quintaro
