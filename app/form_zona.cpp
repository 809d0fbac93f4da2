/*
 * Builds and runs the zone editor window: a table with one row per element, the floor area and
 * volume fields, a design-load table with a bar chart, and the buttons. Rows are created by
 * metti_riga, which keeps copie_ and tipi_ aligned with the table rows by index. Every edit calls
 * aggiorna, which reads the whole zone back through zona_scritta, computes it with carico_progetto
 * and refills the H, Φ and load figures. riempimento_ is set while the code itself writes cells,
 * so the table and combo signals do not recompute on each write. inizia must run when the window
 * opens: it loads the zone and records mostrata_, the baseline that confermaClick and reject
 * compare against.
 */
#include "app/form_zona.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <memory>

#include "common/formato.h"
#include "common/testo.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "graphs/grafico_elementi.h"
#include "graphs/qt/tela_qt.h"
#include "report/riepilogo_zona.h"

namespace quintaro {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Boundaries in the order of the boundary combo's entries: a combo index is an index into this
// array, and indice_confine maps back.
const Confine confini[] = {Confine::esterno, Confine::non_riscaldato, Confine::terreno,
                           Confine::adiacente};

// Combo index of a boundary; a value not among the four falls back to 0, the outside air.
int indice_confine(Confine c) {
  for (int k = 0; k < 4; ++k)
    if (confini[k] == c) return k;
  return 0;
}

// A number as typed in a cell: "," or "." as decimal point, blanks around allowed.
bool numero_cella(const QString& testo, double& v) {
  // Commas become points so that leggi_numero reads either form, e.g. " 2,5 " becomes "2.5"; a
  // blank cell is not a number.
  std::string t = testo.trimmed().toStdString();
  for (char& ch : t)
    if (ch == ',') ch = '.';
  return !t.empty() && leggi_numero(t, v);
}

// Shown with a decimal comma and as many decimals as read back to the same value (at most 6).
QString numero(double v) {
  // Tries 0 to 6 decimals and keeps the first text that parses back to exactly v: 2.5 fails at 0
  // decimals and is shown as "2,5"; a value that no text of up to 6 decimals reproduces is shown
  // with 6.
  for (int d = 0; d <= 6; ++d) {
    const std::string t = fr_virgola(v, d);
    double x = 0;
    std::string p = t;
    for (char& ch : p)
      if (ch == ',') ch = '.';
    if (leggi_numero(p, x) && x == v) return q(t);
  }
  return q(fr_virgola(v, 6));
}

// Element type of an archive wall from its tipo_parete; any other value counts as opaque.
TipoElemento tipo_archivio(const Tparete& p) {
  if (p.tipo_parete == tipo_trasparente) return TipoElemento::trasparente;
  if (p.tipo_parete == tipo_ponte_termico) return TipoElemento::ponte_termico;
  return TipoElemento::opaco;
}

// Short position text for a combo entry; any value other than the two horizontal ones reads as
// vertical.
const char* posizione(std::uint16_t p) {
  switch (p) {
    case posizione_orizz_basso: return "orizz. basso";
    case posizione_orizz_alto: return "orizz. alto";
    default: return "verticale";
  }
}

// Read-only cell: enabled only, neither editable nor selectable, right-aligned unless asked
// otherwise.
QTableWidgetItem* cella_fissa(const QString& testo, bool numero_a_destra = true) {
  auto* i = new QTableWidgetItem(testo);
  i->setFlags(Qt::ItemIsEnabled);
  if (numero_a_destra) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return i;
}

// The entry of a typed thermal bridge in the elements' combo.
constexpr int psi_digitato = 0;

}  // namespace

// Creates every control with its headers and tooltips and wires the signals; the contents are
// loaded later by inizia and the layout set by disponi.
TZona::TZona(Calcolo& c, Dialoghi& dialoghi, Messaggi& messaggi, QWidget* genitore)
    : FinestraModale(genitore), c_(c), dialoghi_(dialoghi), messaggi_(messaggi) {
  etichetta_nome = new QLabel("Nome della zona", this);
  nome = new QLineEdit(this);
  nome->setMaxLength(static_cast<int>(max_nome_zona));
  etichetta_pavimento = new QLabel("Superficie utile del pavimento [m²]", this);
  pavimento = new QLineEdit(this);
  etichetta_volume = new QLabel("Volume riscaldato [m³]", this);
  volume = new QLineEdit(this);
  schede = new QTabWidget(this);
  // Starts with no rows; the Colonna enum fixes the column order that the headers below follow.
  elementi = new QTableWidget(0, n_colonne, schede);
  elementi->setHorizontalHeaderLabels({"Elemento (archivio delle pareti)", "Etichetta", "A / l",
                                       "", "Confine", "b / θ [°C]", "U / ψ", "H [W/K]", "Φ [W]"});
  elementi->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  elementi->setSelectionBehavior(QAbstractItemView::SelectRows);
  elementi->setSelectionMode(QAbstractItemView::SingleSelection);
  elementi->setEditTriggers(QAbstractItemView::AllEditTriggers);
  elementi->horizontalHeaderItem(c_valore)->setToolTip(
      "locale non riscaldato: il fattore b (0…1) del progettista; locale riscaldato adiacente: "
      "la sua temperatura in °C; aria esterna e terreno: nessun valore");
  elementi->horizontalHeaderItem(c_quantita)->setToolTip("area in m², lunghezza in m per un ponte termico");
  elementi->horizontalHeaderItem(c_u)->setToolTip(
      "U [W/m²K], ψ [W/mK]; parete opaca: U dagli strati con gli alfa di DATI calcolo; finestra: la K dell'archivio; "
      "ponte termico: ψ digitato qui, o la K di un elemento \"ponte termico\" dell'archivio letta "
      "come ψ");
  auto* pagina_carico = new QWidget(schede);
  // Read-only summary of the load: one row per element, then transmission, ventilation and total
  // rows, all rebuilt by aggiorna.
  carico = new QTableWidget(0, 9, pagina_carico);
  carico->setHorizontalHeaderLabels({"Elemento", "Tipo", "Confine", "U / ψ", "A [m²] / l [m]", "b",
                                     "H [W/K]", "Φ [W]", "Quota [%]"});
  carico->setEditTriggers(QAbstractItemView::NoEditTriggers);
  carico->verticalHeader()->hide();
  schede->addTab(elementi, "Elementi");
  grafico_perdite = new GraficoPerdite(pagina_carico);
  grafico_perdite->setToolTip("Dispersioni per elemento alla temperatura esterna di progetto: potenza e quota del carico");
  auto* colonna_carico = new QVBoxLayout(pagina_carico);
  colonna_carico->setContentsMargins(0, 0, 0, 0);
  // The table first: its totals must show without scrolling in a zone of a few elements.
  colonna_carico->addWidget(carico, 3);
  colonna_carico->addWidget(grafico_perdite, 2);
  schede->addTab(pagina_carico, "Carico termico di progetto");
  totali = new QLabel(this);
  totali->setWordWrap(true);
  totali->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  totali->setTextInteractionFlags(Qt::TextSelectableByMouse);
  aggiungi_parete = new QPushButton("Aggiungi parete opaca", this);
  aggiungi_finestra = new QPushButton("Aggiungi finestra", this);
  aggiungi_ponte = new QPushButton("Aggiungi ponte termico", this);
  togli = new QPushButton("Togli elemento", this);
  parete_singola = new QPushButton("Parete singola", this);
  parete_singola->setToolTip("il calcolo torna alla sola parete scelta con \"Scelta parete\", "
                             "di superficie e volume di DATI calcolo");
  conferma = new QPushButton("Conferma", this);
  annulla = new QPushButton("Annulla", this);
  // Enter confirms a cell, never the window.
  for (QPushButton* b : {aggiungi_parete, aggiungi_finestra, aggiungi_ponte, togli, parete_singola,
                         conferma, annulla})
    b->setAutoDefault(false);
  connect(aggiungi_parete, &QPushButton::clicked, this, [this] { aggiungi(TipoElemento::opaco); });
  connect(aggiungi_finestra, &QPushButton::clicked, this, [this] { aggiungi(TipoElemento::trasparente); });
  connect(aggiungi_ponte, &QPushButton::clicked, this, [this] { aggiungi(TipoElemento::ponte_termico); });
  // Removes the current row from the table and from copie_ and tipi_ at the same index, keeping
  // the three aligned, then recomputes.
  connect(togli, &QPushButton::clicked, this, [this] {
    const int r = elementi->currentRow();
    if (r < 0 || r >= elementi->rowCount()) {
      messaggi_.mostra("Scegliere prima la riga dell'elemento da togliere.");
      return;
    }
    elementi->removeRow(r);
    copie_.erase(copie_.begin() + r);
    tipi_.erase(tipi_.begin() + r);
    aggiorna();
  });
  connect(parete_singola, &QPushButton::clicked, this, [this] {
    // The zone of the single wall, as "DATI calcolo" and "Scelta parete" have it.
    Zona z;
    std::string errore;
    // c_.zona is cleared only for this call, so zona_in_uso builds the single-wall zone, and is
    // put back at once: the stored zone changes only through Conferma.
    const std::shared_ptr<const Zona> prima = c_.zona;
    c_.zona.reset();
    const bool ok = zona_in_uso(c_, z, errore);
    c_.zona = prima;
    if (!ok) {
      messaggi_.mostra("Parete singola non disponibile: " + errore);
      return;
    }
    // Rows are rebuilt with recomputing off; singola_ then makes Conferma clear the stored zone
    // and makes reject ask before closing.
    riempimento_ = true;
    elementi->setRowCount(0);
    copie_.clear();
    tipi_.clear();
    for (const ElementoZona& e : z.elementi) metti_riga(elementi->rowCount(), e);
    volume->setText(numero(z.volume));
    riempimento_ = false;
    singola_ = true;
    aggiorna();
  });
  connect(conferma, &QPushButton::clicked, this, &TZona::confermaClick);
  connect(annulla, &QPushButton::clicked, this, &TZona::reject);
  // Any cell edit recomputes, except writes the code makes itself while riempimento_ is set.
  connect(elementi, &QTableWidget::itemChanged, this, [this] {
    if (!riempimento_) aggiorna();
  });
  for (QLineEdit* e : {pavimento, volume})
    connect(e, &QLineEdit::textEdited, this, [this] { aggiorna(); });
  // Editing the name drops the single-wall choice, so Conferma stores the zone as edited.
  connect(nome, &QLineEdit::textEdited, this, [this] { singola_ = false; });
}

QComboBox* TZona::scelta_elemento(int r) const {
  return qobject_cast<QComboBox*>(elementi->cellWidget(r, c_elemento));
}

QComboBox* TZona::scelta_confine(int r) const {
  return qobject_cast<QComboBox*>(elementi->cellWidget(r, c_confine));
}

// Entries carry the archive wall number as data, counted from 1, so value 0 is free for the typed
// ψ entry of a thermal bridge; only named archive walls of the same type are listed.
void TZona::riempi_scelta(QComboBox* b, TipoElemento tipo, const ElementoZona* copia) const {
  const Dati& d = *c_.dati;
  b->clear();
  if (tipo == TipoElemento::ponte_termico) b->addItem("ψ digitato nella colonna U / ψ", psi_digitato);
  bool copia_in_archivio = false;
  for (std::uint16_t w = 1; w <= d.n_pareti; ++w) {
    const Tparete& p = d.pareti[w];
    if (p.nome.empty() || tipo_archivio(p) != tipo) continue;
    // stessa: the row's copy still matches archive wall w, so the archive entry itself stands for
    // it.
    const bool stessa = copia && copia->numero == w && copia->parete == p;
    // An element kept in the zone as the archive held it then: its own entry when it changed.
    if (copia && copia->numero == w && !stessa) continue;
    copia_in_archivio = copia_in_archivio || stessa;
    b->addItem(q(std::to_string(w) + "  " + p.nome + "  (" + posizione(p.posizione) + ", K " +
                 fr_virgola(p.trasmittanza, 3) + ")"),
               w);
  }
  // When the copy is not listed as it stands, it gets its own entry with its old number as data,
  // placed first or right after the typed ψ entry; metti_riga then selects it by that number.
  if (copia && copia->numero != 0 && !copia_in_archivio) {
    b->insertItem(tipo == TipoElemento::ponte_termico ? 1 : 0,
                  q(std::to_string(copia->numero) + "  " + copia->parete.nome +
                    "  (copia della zona: l'archivio non la ha più così)"),
                  static_cast<int>(copia->numero));
  }
  // Long archive names: the whole name in each entry's tooltip, and a list wide enough for it.
  for (int i = 0; i < b->count(); ++i) b->setItemData(i, b->itemText(i), Qt::ToolTipRole);
  // The popup list is made 24 pixels wider than its widest entry's text.
  b->view()->setMinimumWidth(b->view()->sizeHintForColumn(0) + 24);
}

// Inserts row r and its entries in copie_ and tipi_ at the same index; copie_[r] must exist before
// confine_cambiato runs below, since it reads the default b and temperature from it.
void TZona::metti_riga(int r, const ElementoZona& e) {
  const TipoElemento tipo = tipo_elemento(e);
  elementi->insertRow(r);
  copie_.insert(copie_.begin() + r, e);
  tipi_.insert(tipi_.begin() + r, tipo);
  auto* scelta = new QComboBox;
  riempi_scelta(scelta, tipo, &e);
  // Selects the entry whose data is the element's number (0 for typed ψ); if none matches, the
  // first entry.
  scelta->setCurrentIndex(std::max(0, scelta->findData(static_cast<int>(e.numero))));
  scelta->setToolTip(scelta->currentText());
  connect(scelta, &QComboBox::currentTextChanged, scelta, &QComboBox::setToolTip);
  elementi->setCellWidget(r, c_elemento, scelta);
  elementi->setItem(r, c_etichetta, new QTableWidgetItem(q(e.etichetta)));
  auto* quantita = new QTableWidgetItem(numero(e.quantita));
  quantita->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  elementi->setItem(r, c_quantita, quantita);
  elementi->setItem(r, c_unita, cella_fissa(tipo == TipoElemento::ponte_termico ? "m" : "m²", false));
  auto* confine = new QComboBox;
  for (Confine k : confini) confine->addItem(descrizione_confine(k));
  confine->setCurrentIndex(indice_confine(e.confine));
  elementi->setCellWidget(r, c_confine, confine);
  auto* valore = new QTableWidgetItem;
  valore->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  elementi->setItem(r, c_valore, valore);
  // U/ψ holds text only for a typed ψ (number 0); other rows get their U written by aggiorna.
  auto* u = new QTableWidgetItem(e.numero == 0 ? numero(e.psi) : QString());
  u->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  elementi->setItem(r, c_u, u);
  elementi->setItem(r, c_h, cella_fissa(""));
  elementi->setItem(r, c_phi, cella_fissa(""));
  // The row's widgets find their row when they change: rows move as others are removed.
  connect(scelta, &QComboBox::currentIndexChanged, this, [this, scelta] {
    for (int k = 0; k < elementi->rowCount(); ++k)
      if (scelta_elemento(k) == scelta) {
        QTableWidgetItem* u = elementi->item(k, c_u);
        const bool digitato = scelta->currentData().toInt() == psi_digitato;
        u->setFlags(digitato ? Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsSelectable
                             : Qt::ItemIsEnabled);
      }
    if (!riempimento_) aggiorna();
  });
  // Same row search for the boundary combo; confine_cambiato resets the b/θ cell before the
  // recompute.
  connect(confine, &QComboBox::currentIndexChanged, this, [this, confine] {
    for (int k = 0; k < elementi->rowCount(); ++k)
      if (scelta_confine(k) == confine) confine_cambiato(k);
    if (!riempimento_) aggiorna();
  });
  // Sets the b/θ cell and the U/ψ flags with recomputing off, then restores the caller's
  // riempimento_ instead of clearing it, since aggiungi, inizia and Parete singola hold it set
  // around this call.
  const bool prima = riempimento_;
  riempimento_ = true;
  confine_cambiato(r);
  u->setFlags(e.numero == 0 ? Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsSelectable
                            : Qt::ItemIsEnabled);
  riempimento_ = prima;
}

// Makes the b/θ cell editable only for unheated or adjacent heated rooms, filling it from the
// element when its text does not fit.
void TZona::confine_cambiato(int r) {
  // A combo with no current entry (-1) is read as index 0.
  const Confine k = confini[std::max(0, scelta_confine(r)->currentIndex())];
  QTableWidgetItem* v = elementi->item(r, c_valore);
  const ElementoZona& e = copie_[static_cast<std::size_t>(r)];
  const bool prima = riempimento_;
  riempimento_ = true;
  // A text that still reads is kept across boundaries: switching from a b of 0,5 to adjacent keeps
  // 0,5 as the temperature, while switching from 20 °C to unheated puts back the element's b,
  // since 20 > 1.
  if (k == Confine::non_riscaldato || k == Confine::adiacente) {
    v->setFlags(Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsSelectable);
    double x = 0;
    // A value typed for the other boundary is no b nor temperature for this one.
    if (v->text().isEmpty() || !numero_cella(v->text(), x) ||
        (k == Confine::non_riscaldato && (x < 0 || x > 1)))
      v->setText(numero(k == Confine::non_riscaldato ? e.b : e.t_adiacente));
    v->setToolTip(k == Confine::non_riscaldato
                      ? "fattore b del locale non riscaldato, da 0 (nessuna dispersione) a 1 "
                        "(come verso l'esterno)"
                      : "temperatura del locale riscaldato adiacente [°C]");
  } else {
    // Outside air and ground take no value: the cell is emptied and made read-only.
    v->setFlags(Qt::ItemIsEnabled);
    v->setText("");
    v->setToolTip("");
  }
  riempimento_ = prima;
}

// Refuses at max_elementi_zona rows; otherwise the new row goes last and becomes current at its
// area or length cell.
bool TZona::aggiungi(TipoElemento tipo) {
  const Dati& d = *c_.dati;
  if (elementi->rowCount() >= static_cast<int>(max_elementi_zona)) {
    messaggi_.mostra("La zona ha già " + std::to_string(max_elementi_zona) + " elementi, il massimo.");
    return false;
  }
  ElementoZona e;
  std::uint16_t primo = 0;
  // Finds the lowest-numbered named archive wall of this type; 0 means none.
  for (std::uint16_t w = 1; w <= d.n_pareti && !primo; ++w)
    if (!d.pareti[w].nome.empty() && tipo_archivio(d.pareti[w]) == tipo) primo = w;
  if (tipo == TipoElemento::ponte_termico) {
    // A thermal bridge needs no archive entry: it is built by elemento_psi and shown as a typed ψ
    // row.
    e = elemento_psi(0, 1, "");
  } else if (!primo) {
    messaggi_.mostra(std::string("L'archivio delle pareti non ha elementi di tipo \"") +
                     descrizione_tipo(tipo) + "\": crearne uno con \"Pareti\" (tipo \"" +
                     descrizione_tipo(tipo) + "\" nell'editor delle pareti), poi aggiungerlo qui.");
    return false;
  } else {
    std::string errore;
    elemento_da_archivio(d, primo, e, errore);
    // The area starts at 1 m² for the user to overwrite.
    e.quantita = 1;
  }
  const int r = elementi->rowCount();
  riempimento_ = true;
  metti_riga(r, e);
  riempimento_ = false;
  // Focus goes to the area or length cell, and adding a row leaves the single-wall choice.
  elementi->setCurrentCell(r, c_quantita);
  singola_ = false;
  aggiorna();
  return true;
}

// Reads every control into a fresh zone and writes z only when all rows read and verifica_zona
// accepts it, so z is untouched on failure; row errors name the row counted from 1.
bool TZona::zona_scritta(Zona& z, std::string& errore) const {
  const Dati& d = *c_.dati;
  Zona r;
  r.nome = senza_spazi_finali(nome->text().trimmed().toStdString());
  // Reads a field as a non-negative number, or writes the error for it.
  const auto campo = [&](QLineEdit* e, const char* cosa, double& v) {
    if (numero_cella(e->text(), v) && v >= 0) return true;
    errore = std::string(cosa) + ": \"" + e->text().toStdString() + "\" non è un numero valido.";
    return false;
  };
  // An empty floor area is allowed and stored as 0; the volume has no such default.
  if (pavimento->text().trimmed().isEmpty())
    r.superficie_pavimento = 0;
  else if (!campo(pavimento, "Superficie utile del pavimento", r.superficie_pavimento))
    return false;
  if (!campo(volume, "Volume riscaldato", r.volume)) return false;
  for (int k = 0; k < elementi->rowCount(); ++k) {
    const std::string riga = "Riga " + std::to_string(k + 1);
    const ElementoZona& copia = copie_[static_cast<std::size_t>(k)];
    // The chosen entry's data decides the source: 0 is typed ψ, the row's own copy number keeps
    // the copy, any other number reads that archive wall afresh.
    const int w = scelta_elemento(k)->currentData().toInt();
    ElementoZona e;
    if (w == psi_digitato) {
      double psi = 0;
      if (!numero_cella(elementi->item(k, c_u)->text(), psi)) {
        errore = riga + ": ψ \"" + elementi->item(k, c_u)->text().toStdString() +
                 "\" non è un numero (W/mK).";
        return false;
      }
      // Label, quantity and boundary are set below for every source, so only ψ is taken from here.
      e = elemento_psi(psi, 0, "");
    } else if (w == copia.numero) {
      e = copia;  // as the zone keeps it, even when the archive's wall changed since
    } else if (!elemento_da_archivio(d, static_cast<std::uint16_t>(w), e, errore)) {
      errore = riga + ": " + errore;
      return false;
    }
    // The label is trimmed at both ends; the limit counts characters through n_caratteri, not
    // bytes.
    e.etichetta = senza_spazi_finali(elementi->item(k, c_etichetta)->text().trimmed().toStdString());
    if (n_caratteri(e.etichetta) > max_etichetta_elemento) {
      errore = riga + ": etichetta di più di " + std::to_string(max_etichetta_elemento) + " caratteri.";
      return false;
    }
    if (!numero_cella(elementi->item(k, c_quantita)->text(), e.quantita)) {
      errore = riga + ": " + (tipi_[static_cast<std::size_t>(k)] == TipoElemento::ponte_termico
                                  ? "la lunghezza" : "l'area") +
               " \"" + elementi->item(k, c_quantita)->text().toStdString() + "\" non è un numero.";
      return false;
    }
    // The b or temperature is read only for the boundary that uses it; otherwise e keeps what its
    // source gave.
    e.confine = confini[std::max(0, scelta_confine(k)->currentIndex())];
    const QString valore = elementi->item(k, c_valore)->text();
    if (e.confine == Confine::non_riscaldato && !numero_cella(valore, e.b)) {
      errore = riga + ": il fattore b \"" + valore.toStdString() + "\" non è un numero (0…1).";
      return false;
    }
    if (e.confine == Confine::adiacente && !numero_cella(valore, e.t_adiacente)) {
      errore = riga + ": la temperatura del locale adiacente \"" + valore.toStdString() +
               "\" non è un numero (°C).";
      return false;
    }
    r.elementi.push_back(std::move(e));
  }
  // Zone-wide rules are left to verifica_zona.
  if (!verifica_zona(r, errore)) return false;
  z = std::move(r);
  return true;
}

// Draws the bars of the last computed load, or only the background when aggiorna found none.
void GraficoPerdite::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!carico) {
    // Nothing drawn that the controls no longer give.
    p.fillRect(rect(), palette().window());
    return;
  }
  TelaQt t(p);
  disegna_perdite_elementi(t, width(), height(), *carico, {});
}

// Clears every computed figure first, so a failing zone leaves no stale H, Φ, table or chart; then
// reads the zone, computes the load and fills the figures back.
void TZona::aggiorna() {
  const bool prima = riempimento_;
  riempimento_ = true;
  for (int k = 0; k < elementi->rowCount(); ++k) {
    elementi->item(k, c_h)->setText("");
    elementi->item(k, c_phi)->setText("");
  }
  carico->setRowCount(0);
  grafico_perdite->carico.reset();
  grafico_perdite->update();
  Zona z;
  CaricoProgetto k;
  std::string errore;
  // Either step can fail; the error goes into totali in red, HTML-escaped since it may quote typed
  // text.
  if (!zona_scritta(z, errore) || !carico_progetto(c_, z, k, errore)) {
    // Nothing shown that the controls no longer give.
    totali->setText("<span style=\"color:#c80000\"><b>Carico termico non calcolabile:</b> " +
                    q(errore).toHtmlEscaped() + "</span>");
    riempimento_ = prima;
    return;
  }
  // k.elementi is read by row index, in the order zona_scritta pushed the rows; rows with an
  // archive entry also show the U the load used, while typed ψ rows keep the typed text.
  for (int r = 0; r < elementi->rowCount(); ++r) {
    const CaricoElemento& x = k.elementi[static_cast<std::size_t>(r)];
    if (scelta_elemento(r)->currentData().toInt() != psi_digitato)
      elementi->item(r, c_u)->setText(q(fr_virgola(x.u, 3)));
    elementi->item(r, c_h)->setText(q(fr_virgola(x.h, 2)));
    elementi->item(r, c_phi)->setText(q(fr_virgola(x.phi, 0)));
  }
  // Appends one read-only row to the load table; columns from the fourth on are right-aligned
  // figures, and the total row is bold.
  const auto riga = [&](std::vector<QString> v, bool grassetto) {
    const int r = carico->rowCount();
    carico->insertRow(r);
    for (int c = 0; c < static_cast<int>(v.size()); ++c) {
      QTableWidgetItem* i = cella_fissa(v[static_cast<std::size_t>(c)], c >= 3);
      if (grassetto) {
        QFont f = i->font();
        f.setBold(true);
        i->setFont(f);
      }
      carico->setItem(r, c, i);
    }
  };
  for (const CaricoElemento& x : k.elementi)
    riga({q(x.nome), descrizione_tipo(x.tipo), descrizione_confine(x.confine), q(fr_virgola(x.u, 3)),
          q(fr_virgola(x.quantita, 2)), q(fr_virgola(x.b, 3)), q(fr_virgola(x.h, 2)),
          q(fr_virgola(x.phi, 0)), q(fr_virgola(x.quota, 1))},
         false);
  // Share of the total load in percent, 0 when the total is 0: 300 W of 1200 W shows 25,0.
  const auto quota = [&](double phi) { return q(fr_virgola(k.phi != 0 ? 100 * phi / k.phi : 0.0, 1)); };
  riga({"Trasmissione ΣH_T", "", "", "", "", "", q(fr_virgola(k.h_trasmissione, 2)),
        q(fr_virgola(k.phi_trasmissione, 0)), quota(k.phi_trasmissione)},
       false);
  riga({"Ventilazione H_V = ρ c n V", "", "", "", "", "", q(fr_virgola(k.h_ventilazione, 2)),
        q(fr_virgola(k.phi_ventilazione, 0)), quota(k.phi_ventilazione)},
       false);
  // The total's H sums transmission and ventilation, and its share is written as 100,0.
  riga({"Carico termico di progetto", "", "", "", "", "",
        q(fr_virgola(k.h_trasmissione + k.h_ventilazione, 2)), q(fr_virgola(k.phi, 0)), "100,0"},
       true);
  grafico_perdite->carico = k;
  grafico_perdite->update();
  // The whole text is escaped and only the escaped <b> is turned back into a tag, so numbers and
  // labels are never read as markup.
  totali->setText(q("Trasmissione ΣH_T = " + fr_virgola(k.h_trasmissione, 2) +
                    " W/K   ·   ventilazione H_V = " + fr_virgola(k.h_ventilazione, 2) + " W/K (n " +
                    fr_virgola(c_.ricambi_orari, 2) + " 1/h di DATI calcolo)   ·   <b>carico termico di "
                    "progetto ")
                      .toHtmlEscaped()
                      .replace("&lt;b&gt;", "<b>") +
                  q(testo_carico(k)).toHtmlEscaped() + "</b>");
  riempimento_ = prima;
}

// Runs each time the window opens: records iniziale_ (none when no zone is stored), fills the
// controls from zona_in_uso and computes once.
void TZona::inizia() {
  setWindowTitle("Zona");
  a_schermo_intero(this, {0, 0}, [this](QSize s) { disponi(s); });
  iniziale_.reset();
  if (c_.zona) iniziale_ = *c_.zona;
  singola_ = false;
  Zona z;
  std::string errore;
  // When even that fails, the window opens with no rows and the volume of the calculation data.
  if (!zona_in_uso(c_, z, errore)) {
    // No wall to start from: an empty zone, the designer adds its elements.
    z = Zona{};
    z.volume = c_.volume;
  }
  riempimento_ = true;
  nome->setText(q(z.nome));
  // A floor area of 0 shows as an empty field, which zona_scritta reads back as 0.
  pavimento->setText(z.superficie_pavimento > 0 ? numero(z.superficie_pavimento) : QString());
  volume->setText(numero(z.volume));
  elementi->setRowCount(0);
  copie_.clear();
  tipi_.clear();
  for (const ElementoZona& e : z.elementi) metti_riga(elementi->rowCount(), e);
  riempimento_ = false;
  schede->setCurrentIndex(0);
  aggiorna();
  // mostrata_ is the zone read back from the controls just filled, so later comparisons see only
  // the user's edits; when it cannot be read, it holds no elements.
  mostrata_ = Zona{};
  std::string e2;
  if (!zona_scritta(mostrata_, e2)) mostrata_.elementi.clear();
}

// Places every control by hand for a window of size schermo: at 1920×1080 rows are 49 high, labels
// 384 wide and fields 240, and each of the seven buttons is (1920 − 40 − 145) / 7 = 247 wide.
void TZona::disponi(QSize schermo) {
  const int W = schermo.width(), H = schermo.height();
  const int margine = 5, h = H / 22;
  const int etichetta = W / 5, campo = W / 8;
  int y = margine;
  etichetta_nome->setGeometry(margine, y, etichetta, h);
  nome->setGeometry(margine + etichetta, y, frazione(0.4, W), h);
  y += h + margine;
  etichetta_pavimento->setGeometry(margine, y, etichetta, h);
  pavimento->setGeometry(margine + etichetta, y, campo, h);
  etichetta_volume->setGeometry(pavimento->geometry().right() + 1 + 4 * margine, y, W / 7, h);
  volume->setGeometry(etichetta_volume->geometry().right() + 1, y, campo, h);
  y += h + margine;
  const int alto_bottoni = frazione(0.06, H);
  const int alto_totali = 2 * h;
  // The tabs take the height left once the buttons, the two-line totals and their margins are set
  // aside at the bottom.
  const int fondo = H - margine - alto_bottoni - margine - alto_totali - margine;
  schede->setGeometry(margine, y, W - 2 * margine, fondo - y);
  totali->setGeometry(margine, fondo + margine, W - 2 * margine, alto_totali);
  const int yb = H - margine - alto_bottoni;
  // The corner of the Help button stays free.
  const int aiuto = std::max(90, W / 14) + 8;
  // Eight margins: one before each of the seven buttons and one after the last.
  const int wb = (W - 8 * margine - aiuto) / 7;
  int x = margine;
  for (QPushButton* b : {aggiungi_parete, aggiungi_finestra, aggiungi_ponte, togli, parete_singola,
                         conferma, annulla}) {
    b->setGeometry(x, yb, wb, alto_bottoni);
    imposta_font(b, 11);
    x += wb + margine;
  }
  for (QWidget* w : {static_cast<QWidget*>(etichetta_nome), static_cast<QWidget*>(nome),
                     static_cast<QWidget*>(etichetta_pavimento), static_cast<QWidget*>(pavimento),
                     static_cast<QWidget*>(etichetta_volume), static_cast<QWidget*>(volume),
                     static_cast<QWidget*>(schede), static_cast<QWidget*>(totali)})
    imposta_font(w, 11);
  // Columns: the element's name takes what the figures leave.
  const int larghezza = schede->width() - 2 * elementi->frameWidth() - elementi->verticalHeader()->width() - 24;
  const double frazioni[n_colonne] = {0.30, 0.15, 0.07, 0.03, 0.13, 0.06, 0.10, 0.07, 0.07};
  for (int k = 0; k < n_colonne; ++k) elementi->setColumnWidth(k, frazione(frazioni[k], larghezza));
  const double frazioni_carico[9] = {0.28, 0.09, 0.15, 0.07, 0.09, 0.06, 0.08, 0.08, 0.08};
  for (int k = 0; k < 9; ++k) carico->setColumnWidth(k, frazione(frazioni_carico[k], larghezza));
  // Row height follows the field height but never goes under 24 pixels.
  elementi->verticalHeader()->setDefaultSectionSize(std::max(h, 24));
}

// An unreadable zone keeps the window open and shows the error.
void TZona::confermaClick() {
  Zona z;
  std::string errore;
  if (!zona_scritta(z, errore)) {
    messaggi_.mostra("Zona non confermata: " + errore);
    return;
  }
  // Three outcomes: the single-wall choice clears the stored zone; a window opened on the single
  // wall (no iniziale_) and left as shown stores nothing; any other case stores the zone read,
  // even one equal to the stored one.
  if (singola_) {
    c_.zona.reset();
  } else if (!iniziale_ && z == mostrata_) {
    // Opened on the single wall and left as it was: the single wall stays.
  } else {
    c_.zona = std::make_shared<const Zona>(std::move(z));
  }
  accept();
}

// Asks only when the single wall was chosen, the controls no longer read, or the zone differs from
// mostrata_; otherwise closes at once.
void TZona::reject() {
  Zona z;
  std::string errore;
  const bool letta = zona_scritta(z, errore);
  if (singola_ || !letta || !(z == mostrata_)) {
    const int r = dialoghi_.scegli(this, "La zona è stata modificata.",
                                   {"Conferma le modifiche", "Scarta le modifiche", "Resta"}, 2);
    // Confirming can still fail on an unreadable zone; confermaClick then shows the error and the
    // window stays open.
    if (r == 0) {
      confermaClick();
      return;
    }
    // Resta keeps the window open; the discard choice falls through and closes without touching
    // the stored zone.
    if (r == 2) return;
  }
  FinestraModale::reject();
}

}  // namespace quintaro
