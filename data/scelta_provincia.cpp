#include "data/scelta_provincia.h"

#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

#include "app/interfaccia.h"
#include "common/formato.h"
#include "common/testo.h"
#include "data/clima.h"
#include "data/dati.h"
#include "engine/stato.h"

namespace quintaro {

std::string intestazione_province() { return "...localita.......alt...gg...te"; }

std::string voce_provincia(const Dati& d, std::uint16_t k) {
  const Tprovincia& p = d.province[k];
  return taglia(fi(k, 2) + " " + p.nome, 16) + " " + fr(p.altitudine, 4, 0) + " " +
         fi(p.gradi_giorno_lista, 4) + " " + fr(p.temperatura_progetto, 4, 0);
}

std::string intestazione_pareti() { return "   parete                          K"; }

std::string voce_parete(const Dati& d, std::uint16_t k) {
  const Tparete& w = d.pareti[k];
  return fi(k, 2) + " " + taglia(w.nome + std::string(21, ' '), 30) + " " +
         fr(w.trasmittanza, 6, 3);
}

TForm3::TForm3(Calcolo& c, Messaggi& messaggi, QWidget* genitore)
    : FinestraModale(genitore), c_(c), messaggi_(messaggi) {
  ListBox1 = new QListWidget(this);
  CheckListBox1 = new QListWidget(this);
  BitBtn1 = new QPushButton(this);
  BitBtn1->setAutoDefault(false);
  const char* esempi[] = {"esempio 1", "esempio 2", "esempio 3", "esempio 4",
                          "esempio 5", "esempio 6", "esempio 7", "esempio 8",
                          "esempio 9", "esempio 10", "esempio11", "tutti gli esempi"};
  for (const char* e : esempi) {
    auto* v = new QListWidgetItem(e, CheckListBox1);
    v->setFlags(v->flags() | Qt::ItemIsUserCheckable);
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
  move(origine_schermo() + QPoint(2, 5));
  resize(W, H);
  for (QListWidget* l : {ListBox1, CheckListBox1}) {
    l->setGeometry(5, 10, frazione(0.35, W), frazione(0.9, H));
    l->setFont(font_di("courier new", 14));
  }
  BitBtn1->setGeometry(ListBox1->x() + ListBox1->width() + 10, ListBox1->y(), W / 5, H / 20);
  imposta_font(BitBtn1, 16);
}

void TForm3::inizia() {
  scelto = false;
  setWindowTitle(modo_scelta == 1   ? "scelta provincia   clicca per scegliere"
                 : modo_scelta == 2 ? "scelta parete      clicca per scegliere"
                                    : "scelta esempio");
  disponi(dimensione_schermo());
  ListBox1->setVisible(modo_scelta != 3);
  CheckListBox1->setVisible(modo_scelta == 3);
  BitBtn1->setText("Esci nessuna scelta");
  ListBox1->clear();
  const Dati& d = *c_.dati;
  QStringList voci;
  if (modo_scelta == 1) {
    voci << QString::fromStdString(intestazione_province());
    for (std::uint16_t k = 1; k <= d.n_province; ++k)
      voci << QString::fromStdString(voce_provincia(d, k));
  } else if (modo_scelta == 2) {
    voci << QString::fromStdString(intestazione_pareti());
    for (std::uint16_t k = 1; k <= d.n_pareti; ++k)
      voci << QString::fromStdString(voce_parete(d, k));
  }
  ListBox1->addItems(voci);
  // No mark left from an earlier opening: every example is offered afresh.
  for (int k = 0; k < CheckListBox1->count(); ++k)
    CheckListBox1->item(k)->setCheckState(Qt::Unchecked);
  CheckListBox1->setCurrentRow(0);
  // The heading is shown, not chosen; the list opens at the current choice.
  if (ListBox1->count() > 0) ListBox1->item(0)->setFlags(Qt::ItemIsEnabled);
  ListBox1->setCurrentRow(-1);
  const int corrente = modo_scelta == 1 ? c_.provincia_corr : c_.parete_corr;
  if (corrente > 0 && corrente < ListBox1->count()) {
    // Current, not chosen: Enter confirms it, the arrows move from it.
    ListBox1->setCurrentRow(corrente, QItemSelectionModel::NoUpdate);
    ListBox1->scrollToItem(ListBox1->item(corrente), QAbstractItemView::PositionAtCenter);
  }
  (modo_scelta == 3 ? CheckListBox1 : ListBox1)->setFocus();
}

void TForm3::sceltaprov(QListWidgetItem* voce) {
  if (!voce) return;
  const Dati& d = *c_.dati;
  if (modo_scelta == 3) {
    const int i = CheckListBox1->row(voce);
    if (i < 0) return;
    c_.esempio_corr = static_cast<std::uint16_t>(i + 1);
    messaggi_.mostra(c_.esempio_corr > 11 ? std::string("Hai scelto tutti gli esempi")
                                          : "Hai scelto esempio:" + fi(c_.esempio_corr, 3));
  } else {
    // The heading line is entry 0: a click on it chooses nothing and the window stays.
    const int i = ListBox1->row(voce);
    if (i < 1) return;
    const auto k = static_cast<std::uint16_t>(i);
    if (modo_scelta == 1) {
      if (k > d.n_province) return;
      c_.provincia_corr = k;
      carica_clima_anno(d, k, *c_.clima_anno);
      messaggi_.mostra("hai scelto la provincia:" + senza_spazi_finali(d.province[k].nome));
    } else {
      if (k > d.n_pareti) return;
      c_.parete_corr = k;
      messaggi_.mostra("hai scelto la parete:" + d.pareti[k].nome + " K=" +
                       fr(d.pareti[k].trasmittanza, 6, 3));
    }
  }
  scelto = true;
  accept();
}

void TForm3::uscita() { reject(); }

}  // namespace quintaro
