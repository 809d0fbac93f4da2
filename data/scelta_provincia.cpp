/*
 * Builds one modal window that picks a province, a wall or an example, according to `modo_scelta`.
 * The constructor creates every widget once and wires its signals. `inizia` resets `scelto`, shows
 * the widget of the current mode, fills it from `c_.dati` and hands `disponi` to
 * `a_schermo_intero` as its layout step. A click, or Enter on an entry, ends in `sceltaprov` or
 * `scegli_provincia`: these write the choice into `c_`, show a message, set `scelto` and accept.
 * `uscita` rejects and leaves `c_` as it was.
 */
#include "data/scelta_provincia.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <algorithm>

#include "app/interfaccia.h"
#include "common/formato.h"
#include "common/testo.h"
#include "data/clima.h"
#include "data/dati.h"
#include "engine/stato.h"

namespace quintaro {

std::string intestazione_province() { return "...localita.......alt...gg...te"; }

// Number and name share one field cut to 16 characters by `taglia`; altitude, listed degree days
// and design temperature follow at the widths given to `fr` and `fi`.
std::string voce_provincia(const Dati& d, std::uint16_t k) {
  const Tprovincia& p = d.province[k];
  return taglia(fi(k, 2) + " " + p.nome, 16) + " " + fr(p.altitudine, 4, 0) + " " +
         fi(p.gradi_giorno_lista, 4) + " " + fr(p.temperatura_progetto, 4, 0);
}

std::string intestazione_pareti(std::size_t nome) {
  // For the default width of 30 the gap before K is 26 blanks; for a width of 4 or less it is a
  // single blank.
  return "   parete" + std::string(nome > 4 ? nome - 4 : 1, ' ') + "K";
}

std::string voce_parete(const Dati& d, std::uint16_t k, std::size_t nome) {
  const Tparete& w = d.pareti[k];
  // The name is padded with `nome` blanks and then cut to `nome` characters, so every entry's K
  // starts at the same place. For example, "muro" with a width of 30 becomes "muro" followed by 26
  // blanks.
  return fi(k, 2) + " " + taglia(w.nome + std::string(nome, ' '), nome) + " " +
         fr(w.trasmittanza, 6, 3);
}

namespace {

// Numbers sort as numbers, names as names (the value is kept in the row's user role).
class RigaProvincia : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  bool operator<(const QTreeWidgetItem& altra) const override {
    // Reads the value kept in the sort column's user role, using column 0 when the row is not in a
    // tree. Names and zones are stored as QString and compare as text in the locale's order; the
    // other columns compare as numbers.
    const int k = treeWidget() ? treeWidget()->sortColumn() : 0;
    const QVariant a = data(k, Qt::UserRole), b = altra.data(k, Qt::UserRole);
    if (a.userType() == QMetaType::QString)
      return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
    return a.toDouble() < b.toDouble();
  }
};

// Case and accents do not matter when looking for a name ("forli" finds "Forlì").
QString per_cercare(const QString& s) {
  // Decomposition splits an accented letter into its base letter plus a combining mark. Dropping
  // the non-spacing marks and case folding turns "Forlì" into "forli"; trimming removes blanks at
  // either end.
  const QString d = s.normalized(QString::NormalizationForm_D);
  QString out;
  for (const QChar ch : d)
    if (ch.category() != QChar::Mark_NonSpacing) out += ch.toCaseFolded();
  return out.trimmed();
}

}  // namespace

TForm3::TForm3(Calcolo& c, Messaggi& messaggi, QWidget* genitore)
    : FinestraModale(genitore), c_(c), messaggi_(messaggi) {
  ListBox1 = new QListWidget(this);
  cerca = new QLineEdit(this);
  cerca->setPlaceholderText("cerca per nome o sigla (es. Frosinone, FR)");
  cerca->setClearButtonEnabled(true);
  elenco_province = new QTreeWidget(this);
  elenco_province->setRootIsDecorated(false);
  elenco_province->setUniformRowHeights(true);
  elenco_province->setAllColumnsShowFocus(true);
  elenco_province->setHeaderLabels({"n.", "località", "altitudine m", "gradi giorno",
                                    "temperatura di progetto °C", "zona"});
  // Clickable headers with sorting enabled let the user sort by any column;
  // `RigaProvincia::operator<` decides the order.
  elenco_province->setSortingEnabled(true);
  elenco_province->header()->setSortIndicatorShown(true);
  elenco_province->header()->setSectionsClickable(true);
  connect(cerca, &QLineEdit::textChanged, this, &TForm3::filtra);
  // Enter in the search box chooses the first province shown.
  connect(cerca, &QLineEdit::returnPressed, this, [this] {
    // Rows come in on-screen order, so the front is the first row shown under the current sort and
    // filter.
    const auto v = province_visibili();
    if (!v.empty()) scegli_provincia(riga_provincia(v.front()));
  });
  connect(elenco_province, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* r, int) { scegli_provincia(r); });
  connect(elenco_province, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* r, int) {
    // As with the lists below, the guard keeps an activation that arrives after a click has
    // already chosen from choosing a second time.
    if (isVisible() && !scelto) scegli_provincia(r);
  });
  CheckListBox1 = new QListWidget(this);
  BitBtn1 = new QPushButton(this);
  // Without auto-default, Enter in the search box or a list is not taken as a press of the exit
  // button.
  BitBtn1->setAutoDefault(false);
  // Row i becomes `esempio_corr` i + 1, so the twelfth row (value 12) is reported as all examples.
  const char* esempi[] = {"esempio 1", "esempio 2", "esempio 3", "esempio 4",
                          "esempio 5", "esempio 6", "esempio 7", "esempio 8",
                          "esempio 9", "esempio 10", "esempio11", "tutti gli esempi"};
  for (const char* e : esempi) {
    auto* v = new QListWidgetItem(e, CheckListBox1);
    v->setFlags(v->flags() | Qt::ItemIsUserCheckable);
    // The entries can carry a check mark, but the choice itself is made by the click; `inizia`
    // clears every mark.
    v->setCheckState(Qt::Unchecked);
  }
  // A click chooses; so does Enter on the current entry (itemActivated), which a
  // double click also sends once the window is already gone.
  for (QListWidget* l : {ListBox1, CheckListBox1}) {
    connect(l, &QListWidget::itemClicked, this, &TForm3::sceltaprov);
    connect(l, &QListWidget::itemActivated, this, [this](QListWidgetItem* v) {
      if (isVisible() && !scelto) sceltaprov(v);
    });
  }
  connect(BitBtn1, &QPushButton::clicked, this, &TForm3::uscita);
}

void TForm3::disponi(QSize schermo) {
  const int W = schermo.width(), H = schermo.height();
  for (QListWidget* l : {ListBox1, CheckListBox1}) {
    // Both lists take the same place; `inizia` shows at most one of them.
    l->setGeometry(5, 10, frazione(0.35, W), frazione(0.9, H));
    l->setFont(font_di("courier new", 14));
  }
  // The walls' names whole where the screen allows: the list takes the width their longest
  // name needs, up to three quarters of the window, and the entries follow.
  if (modo_scelta == 2) {
    const QFontMetrics m(ListBox1->font());
    // At least 1 pixel, so the division that computes `entra` can never be by zero.
    const int carattere = std::max(1, m.horizontalAdvance(QLatin1Char('M')));
    const int bordi = 2 * ListBox1->frameWidth() + ListBox1->verticalScrollBar()->sizeHint().width() + 12;
    std::size_t piu_lungo = 30;
    for (std::uint16_t k = 1; k <= c_.dati->n_pareti; ++k)
      piu_lungo = std::max(piu_lungo, n_caratteri(c_.dati->pareti[k].nome));
    const int massima = frazione(0.75, W);
    // Number, blanks and K take 10 characters; 2 more keep K off the edge (the item's margins).
    const int serve = static_cast<int>(piu_lungo + 12) * carattere + bordi;
    ListBox1->setGeometry(5, 10, std::clamp(serve, frazione(0.35, W), massima), frazione(0.9, H));
    // Counts back from the width actually given, which may be cut to three quarters of the screen.
    // With 456 pixels this gives (456 − 40) / 8 − 12 = 40 characters. The clamp then keeps the
    // result between 30 and the longest name.
    const int entra = (ListBox1->width() - bordi) / carattere - 12;
    caratteri_nome_ = static_cast<std::size_t>(std::clamp<int>(entra, 30, static_cast<int>(piu_lungo)));
    // Rebuilds the entries so names and K follow the new width.
    riempi_pareti();
  }
  // The provinces' table needs room for its six headed columns.
  const int alto_cerca = std::max(24, H / 25);
  cerca->setGeometry(5, 10, frazione(0.55, W), alto_cerca);
  cerca->setFont(font_finestra(12));
  elenco_province->setGeometry(5, 10 + alto_cerca + 4, frazione(0.55, W),
                               frazione(0.9, H) - alto_cerca - 4);
  elenco_province->setFont(font_finestra(12));
  elenco_province->header()->setFont(font_finestra(10));
  // The exit button sits just right of whichever widget the mode shows.
  if (modo_scelta == 1)
    BitBtn1->setGeometry(elenco_province->x() + elenco_province->width() + 10, cerca->y(), W / 5,
                         H / 20);
  else
    BitBtn1->setGeometry(ListBox1->x() + ListBox1->width() + 10, ListBox1->y(), W / 5, H / 20);
  imposta_font(BitBtn1, 16);
}

void TForm3::inizia() {
  // Clearing `scelto` lets the activation guards accept a choice again at this showing.
  scelto = false;
  setWindowTitle(modo_scelta == 1   ? "scelta provincia   clicca per scegliere"
                 : modo_scelta == 2 ? "scelta parete      clicca per scegliere"
                                    : "scelta esempio");
  a_schermo_intero(this, {2, 5}, [this](QSize s) { disponi(s); });
  ListBox1->setVisible(modo_scelta == 2);
  cerca->setVisible(modo_scelta == 1);
  elenco_province->setVisible(modo_scelta == 1);
  CheckListBox1->setVisible(modo_scelta == 3);
  BitBtn1->setText("Esci nessuna scelta");
  ListBox1->clear();
  const Dati& d = *c_.dati;
  QStringList voci;
  if (modo_scelta == 1) {
    // Sorting stays off while rows are added; it is then switched back on and sorted by name once.
    elenco_province->setSortingEnabled(false);
    elenco_province->clear();
    for (std::uint16_t k = 1; k <= d.n_province; ++k) {
      const Tprovincia& p = d.province[k];
      auto* r = new RigaProvincia(elenco_province);
      const QString nome = QString::fromStdString(senza_spazi_finali(p.nome));
      // The seed's numbers, as the list always showed them.
      r->setText(col_numero, QString::number(k));
      r->setText(col_nome, nome);
      r->setText(col_altitudine, QString::fromStdString(fr(p.altitudine, 0, 0)));
      r->setText(col_gradi_giorno, QString::number(p.gradi_giorno_lista));
      r->setText(col_progetto, QString::fromStdString(fr(p.temperatura_progetto, 0, 0)));
      r->setText(col_zona, QString::fromStdString(zona_climatica(p.gradi_giorno)));
      // The user role keeps the raw values for sorting. The number column keeps k, which lets
      // `riga_provincia`, `filtra` and `scegli_provincia` find the province wherever sorting has
      // put its row.
      r->setData(col_numero, Qt::UserRole, k);
      r->setData(col_nome, Qt::UserRole, nome);
      r->setData(col_altitudine, Qt::UserRole, p.altitudine);
      r->setData(col_gradi_giorno, Qt::UserRole, p.gradi_giorno_lista);
      r->setData(col_progetto, Qt::UserRole, p.temperatura_progetto);
      r->setData(col_zona, Qt::UserRole, QString::fromStdString(zona_climatica(p.gradi_giorno)));
      for (int col : {col_numero, col_altitudine, col_gradi_giorno, col_progetto})
        r->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
      r->setTextAlignment(col_zona, Qt::AlignCenter);
    }
    elenco_province->setSortingEnabled(true);
    elenco_province->sortByColumn(col_nome, Qt::AscendingOrder);
    for (int col = 0; col < elenco_province->columnCount(); ++col)
      elenco_province->resizeColumnToContents(col);
    cerca->clear();
    // Shows again any rows a search at an earlier opening left hidden.
    filtra({});
    // Makes the current province's row current without selecting it; this is skipped when no row
    // carries that number.
    if (QTreeWidgetItem* r = riga_provincia(c_.provincia_corr)) {
      elenco_province->setCurrentItem(r, 0, QItemSelectionModel::NoUpdate);
      elenco_province->scrollToItem(r, QAbstractItemView::PositionAtCenter);
    }
  }
  ListBox1->addItems(voci);
  if (modo_scelta == 2) riempi_pareti();
  // No mark left from an earlier opening: every example is offered afresh.
  for (int k = 0; k < CheckListBox1->count(); ++k)
    CheckListBox1->item(k)->setCheckState(Qt::Unchecked);
  CheckListBox1->setCurrentRow(0);
  // The heading is shown, not chosen; the list opens at the current choice.
  if (ListBox1->count() > 0) ListBox1->item(0)->setFlags(Qt::ItemIsEnabled);
  ListBox1->setCurrentRow(-1);
  const int corrente = c_.parete_corr;
  // Row k is wall k because row 0 holds the heading.
  if (modo_scelta == 2 && corrente > 0 && corrente < ListBox1->count()) {
    // Current, not chosen: Enter confirms it, the arrows move from it.
    ListBox1->setCurrentRow(corrente, QItemSelectionModel::NoUpdate);
    ListBox1->scrollToItem(ListBox1->item(corrente), QAbstractItemView::PositionAtCenter);
  }
  if (modo_scelta == 1)
    cerca->setFocus();
  else
    (modo_scelta == 3 ? CheckListBox1 : ListBox1)->setFocus();
}

void TForm3::riempi_pareti() {
  const Dati& d = *c_.dati;
  // Saved before clearing, so a re-layout keeps the user on the same wall.
  const int corrente = ListBox1->currentRow();
  ListBox1->clear();
  ListBox1->addItem(QString::fromStdString(intestazione_pareti(caratteri_nome_)));
  for (std::uint16_t k = 1; k <= d.n_pareti; ++k) {
    ListBox1->addItem(QString::fromStdString(voce_parete(d, k, caratteri_nome_)));
    // `item(k)` is wall k, since the heading occupies row 0.
    ListBox1->item(k)->setToolTip(QString::fromStdString(d.pareti[k].nome));
  }
  // Enabled but not selectable, so the heading can never be chosen.
  ListBox1->item(0)->setFlags(Qt::ItemIsEnabled);
  if (corrente > 0 && corrente < ListBox1->count())
    ListBox1->setCurrentRow(corrente, QItemSelectionModel::NoUpdate);
}

void TForm3::sceltaprov(QListWidgetItem* voce) {
  if (!voce) return;
  const Dati& d = *c_.dati;
  if (modo_scelta == 3) {
    const int i = CheckListBox1->row(voce);
    if (i < 0) return;
    // Row 0 gives example 1; row 11 gives 12, which the message reports as all examples.
    c_.esempio_corr = static_cast<std::uint16_t>(i + 1);
    messaggi_.mostra(c_.esempio_corr > 11 ? std::string("Hai scelto tutti gli esempi")
                                          : "Hai scelto esempio:" + fi(c_.esempio_corr, 3));
  } else {
    // The heading line is entry 0: a click on it chooses nothing and the window stays.
    const int i = ListBox1->row(voce);
    if (i < 1) return;
    const auto k = static_cast<std::uint16_t>(i);
    if (modo_scelta == 1) {
      // A row beyond the data chooses nothing, and the window stays open.
      if (k > d.n_province) return;
      c_.provincia_corr = k;
      // Choosing a province reloads the year's climate into `clima_anno` before the message is
      // shown.
      carica_clima_anno(d, k, *c_.clima_anno);
      messaggi_.mostra("hai scelto la provincia:" + senza_spazi_finali(d.province[k].nome));
    } else {
      if (k > d.n_pareti) return;
      c_.parete_corr = k;
      messaggi_.mostra("hai scelto la parete:" + d.pareti[k].nome + " K=" +
                       fr(d.pareti[k].trasmittanza, 6, 3));
    }
  }
  // `scelto` is set before `accept`, so an activation that follows is ignored by the guards.
  scelto = true;
  accept();
}

QTreeWidgetItem* TForm3::riga_provincia(std::uint16_t k) const {
  // A linear scan matching the number kept in the user role, because row positions change with
  // sorting.
  for (int i = 0; i < elenco_province->topLevelItemCount(); ++i) {
    QTreeWidgetItem* r = elenco_province->topLevelItem(i);
    if (r->data(col_numero, Qt::UserRole).toInt() == k) return r;
  }
  return nullptr;
}

std::vector<std::uint16_t> TForm3::province_visibili() const {
  std::vector<std::uint16_t> v;
  for (int i = 0; i < elenco_province->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* r = elenco_province->topLevelItem(i);
    // Hidden rows are skipped, and the rest keep the tree's current order.
    if (!r->isHidden()) v.push_back(static_cast<std::uint16_t>(r->data(col_numero, Qt::UserRole).toInt()));
  }
  return v;
}

void TForm3::filtra(const QString& testo) {
  const QString t = per_cercare(testo);
  const Dati& d = *c_.dati;
  for (int i = 0; i < elenco_province->topLevelItemCount(); ++i) {
    QTreeWidgetItem* r = elenco_province->topLevelItem(i);
    const int k = r->data(col_numero, Qt::UserRole).toInt();
    // A number outside 1..`n_province` gives an empty code, so only the name can match that row.
    const QString sigla = k >= 1 && k <= d.n_province
                              ? QString::fromStdString(d.province[k].sigla).toCaseFolded()
                              : QString();
    // A row stays shown when the text is empty, when its folded name contains the text, or when
    // its folded code equals the text exactly. For example, "fr" matches Frosinone by its name and
    // by its code FR.
    r->setHidden(!t.isEmpty() && !per_cercare(r->text(col_nome)).contains(t) && sigla != t);
  }
  // The first row shown is the one Enter and the arrows start from.
  const auto v = province_visibili();
  // With the text empty, the row that `inizia` made current stays current.
  if (!t.isEmpty() && !v.empty())
    elenco_province->setCurrentItem(riga_provincia(v.front()), 0, QItemSelectionModel::NoUpdate);
}

void TForm3::scegli_provincia(QTreeWidgetItem* riga) {
  if (!riga || modo_scelta != 1) return;
  const Dati& d = *c_.dati;
  const int k = riga->data(col_numero, Qt::UserRole).toInt();
  // The stored number is checked against the data, so a stray row chooses nothing.
  if (k < 1 || k > d.n_province) return;
  c_.provincia_corr = static_cast<std::uint16_t>(k);
  carica_clima_anno(d, c_.provincia_corr, *c_.clima_anno);
  messaggi_.mostra("hai scelto la provincia:" + senza_spazi_finali(d.province[k].nome));
  scelto = true;
  accept();
}

// Rejecting leaves `scelto` false and `c_` untouched.
void TForm3::uscita() { reject(); }

}  // namespace quintaro
