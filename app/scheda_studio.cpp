/*
 * Provides what every study tab shares: a worker thread that runs one study at a time, a delayed
 * progress panel, the veil over out-of-date views, and the SchedaStudio base. A tab passes its
 * task to avvia. SchedaStudio records the inputs and LavoroStudio runs the task on its own thread.
 * Back on the GUI thread, finito leads to studio_finito and then verifica_ingressi. Each input is
 * a text string built with every digit, so comparing the ingressi() list from the start with the
 * current one tells which inputs changed; the result, its views and its buttons are then marked
 * out of date. disponi lays out the common rows and hands the rest of the area to disponi_corpo.
 */
#include "app/scheda_studio.h"

#include <QEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "app/aiuto_finestre.h"
#include "app/finestre.h"
#include "app/interfaccia.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/parete.h"
#include "engine/stato.h"
#include "graphs/qt/file_grafici.h"
#include "graphs/qt/tela_qt.h"
#include "engine/righe.h"
#include "common/formato.h"
#include "zona/zona.h"

namespace quintaro {

LavoroStudio::LavoroStudio(QObject* genitore) : QObject(genitore) {}

// Asks the task to stop and waits for it, so the thread never outlives the object it posts to. The
// destructor returns only when the task does.
LavoroStudio::~LavoroStudio() {
  annulla_ = true;
  if (thread_.joinable()) thread_.join();
}

bool LavoroStudio::avvia(std::function<void(const Avanzamento&)> compito) {
  // A thread that has ended but not yet been joined by chiudi still counts, so a second start is
  // refused until the first finito.
  if (thread_.joinable()) return false;
  annulla_ = false;
  terminato_ = false;
  thread_ = std::thread([this, compito = std::move(compito)] {
    Avanzamento a;
    a.annulla = &annulla_;
    // Progress calls come from the worker thread. Each is queued to this object's thread, where
    // progresso is emitted.
    a.progresso = [this](std::size_t fatte, std::size_t totale) {
      QMetaObject::invokeMethod(
          this, [this, fatte, totale] { emit progresso(static_cast<int>(fatte), static_cast<int>(totale)); },
          Qt::QueuedConnection);
    };
    compito(a);
    // Set before chiudi is queued; attendi polls this flag.
    terminato_ = true;
    // chiudi then runs on the GUI thread. If attendi has already joined the thread, this queued
    // call finds nothing joinable and does nothing.
    QMetaObject::invokeMethod(this, [this] { chiudi(); }, Qt::QueuedConnection);
  });
  // Emitted at once on the calling thread, while the task may already be running.
  emit iniziato();
  return true;
}

void LavoroStudio::chiudi() {
  if (!thread_.joinable()) return;
  thread_.join();
  // annullato reports whether cancellation was requested, even if the task reached its end.
  emit finito(annulla_.load());
}

void LavoroStudio::attendi() {
  // Polls every 5 ms instead of waiting for the queued call. It then joins and emits finito
  // directly, so the result is handled before attendi returns.
  while (thread_.joinable() && !terminato_.load())
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  chiudi();
}

PannelloAvanzamento::PannelloAvanzamento(LavoroStudio& lavoro, QWidget* genitore)
    : QWidget(genitore), lavoro_(lavoro) {
  barra = new QProgressBar(this);
  barra->setFormat("%v/%m stagioni");
  annulla = new QPushButton("Annulla", this);
  annulla->setAutoDefault(false);
  // The panel appears only if the study still runs 500 ms after starting, so short studies never
  // show it.
  ritardo_ = new QTimer(this);
  ritardo_->setSingleShot(true);
  ritardo_->setInterval(500);
  hide();
  connect(ritardo_, &QTimer::timeout, this, [this] {
    if (lavoro_.in_corso()) show();
  });
  connect(&lavoro_, &LavoroStudio::iniziato, this, [this] {
    // A 0–0 range makes Qt show a busy bar.
    barra->setRange(0, 0);  // busy until the first season is done
    ritardo_->start();
  });
  connect(&lavoro_, &LavoroStudio::progresso, this, [this](int fatte, int totale) {
    // With the bar's format, 3 of 10 seasons reads "3/10 stagioni".
    barra->setRange(0, totale);
    barra->setValue(fatte);
  });
  connect(&lavoro_, &LavoroStudio::finito, this, [this] {
    ritardo_->stop();
    hide();
  });
  // This only asks the job to stop; the panel hides on finito.
  connect(annulla, &QPushButton::clicked, this, [this] { lavoro_.annulla(); });
}

void PannelloAvanzamento::resizeEvent(QResizeEvent*) {
  const int w = width(), h = height();
  // The bar takes 75% of the width and the button runs from 77% to the right edge, leaving a gap
  // between them.
  barra->setGeometry(0, 0, frazione(0.75, w), h);
  annulla->setGeometry(frazione(0.77, w), 0, w - frazione(0.77, w), h);
}

void vela_non_aggiornato(QWidget& w, QPainter& p) {
  // A white layer at alpha 180 dims the drawing beneath without hiding it.
  p.fillRect(w.rect(), QColor(255, 255, 255, 180));
  QFont f = font_finestra(16);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(0x80, 0, 0));
  p.drawText(w.rect(), Qt::AlignCenter, QString::fromUtf8(testo_non_aggiornato));
}

void VistaGrafico::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  // The view stays plain white until a procedure is set.
  if (!procedura_) return;
  {
    TelaQt tela(p);
    Grafico g(tela, width(), height());
    g.procedura_disegno = procedura_;
    disegna_finestra(g);
  }
  if (!isEnabled()) vela_non_aggiornato(*this, p);
}

void VistaGrafico::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange) update();
  QWidget::changeEvent(e);
}

// ------------------------------------------------------------------------ the tab

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Every digit of a number, so that any change of an input shows.
std::string esatto(double v) {
  char s[40];
  // Seventeen significant digits tell any two different doubles apart, so two strings are equal
  // only for equal values.
  std::snprintf(s, sizeof s, "%.17g", v);
  return s;
}

}  // namespace

SchedaStudio::SchedaStudio(ContestoStudi& contesto, const QString& titolo, bool con_stampa,
                           QWidget* genitore)
    : QWidget(genitore), k_(contesto), titolo_(titolo) {
  lavoro_ = new LavoroStudio(this);
  dati = new QLabel(this);
  dati->setWordWrap(true);
  calcola = new QPushButton("Calcola", this);
  // Without con_stampa there is no Stampa button, and every use below checks for it.
  if (con_stampa) stampa = new QPushButton("Stampa", this);
  salva = new QPushButton("salva immagine", this);
  for (QPushButton* b : {calcola, stampa, salva})
    if (b) {
      b->setAutoDefault(false);
      // Until a result exists, only Calcola is enabled.
      b->setEnabled(b == calcola);
    }
  avanzamento = new PannelloAvanzamento(*lavoro_, this);
  esito = new QLabel(this);
  esito->setWordWrap(true);
  esito->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  esito->setTextInteractionFlags(Qt::TextSelectableByMouse);
  avvisi = new QLabel(this);
  avvisi->setWordWrap(true);
  avvisi->setTextInteractionFlags(Qt::TextSelectableByMouse);
  avvisi->setStyleSheet(stile_avvisi);
  avvisi->hide();
  connect(calcola, &QPushButton::clicked, this, &SchedaStudio::calcola_click);
  if (stampa) connect(stampa, &QPushButton::clicked, this, &SchedaStudio::stampa_click);
  connect(salva, &QPushButton::clicked, this, &SchedaStudio::salva_click);
  // studio_finito runs first, so the check that follows sees the mostrato_ state the tab's new
  // result has set.
  connect(lavoro_, &LavoroStudio::finito, this, [this](bool annullato) {
    calcola->setEnabled(true);
    studio_finito(annullato);
    // Inputs changed while the study ran: its result is out of date at once.
    verifica_ingressi();
  });
}

void SchedaStudio::aggiungi_controllo(QWidget* w, double frazione) { controlli_.emplace_back(w, frazione); }

void SchedaStudio::disponi(QSize area) {
  const int W = area.width(), H = area.height(), m = 6;
  // The row height is H/16 but never below 24: 800 gives 50, and 300 gives 24.
  const int h = std::max(24, H / 16);
  for (QWidget* w : std::initializer_list<QWidget*>{dati, calcola, stampa, salva, esito, avvisi})
    if (w) imposta_font(w, 11);
  for (const auto& [w, f] : controlli_) imposta_font(w, 11);
  dati->setGeometry(m, m, W - 2 * m, h);
  const int alto = m + h + m;
  const int colonna = frazione(colonna_, W);
  // With a left column, the controls start to its right after a double margin.
  const int x = colonna > 0 ? m + colonna + 2 * m : m;
  int xc = x;
  for (const auto& [w, f] : controlli_) {
    // A fraction of zero or less uses the control's size-hint width. Controls sit 1 pixel apart.
    const int l = f > 0 ? frazione(f, W) : w->sizeHint().width();
    w->setGeometry(xc, alto, l, h);
    xc += l + 1;
  }
  if (!controlli_.empty()) xc += 2 * m;
  calcola->setGeometry(xc, alto, frazione(0.09, W), h);
  xc = calcola->geometry().right() + 1 + m;
  if (stampa) {
    stampa->setGeometry(xc, alto, frazione(0.09, W), h);
    xc = stampa->geometry().right() + 1 + m;
  }
  salva->setGeometry(xc, alto, frazione(0.11, W), h);
  const int da = salva->geometry().right() + 1 + 2 * m;
  avanzamento->setGeometry(da, alto, std::max(0, W - m - da), h);
  // The result line and the warnings as high as their text, the warnings whole: they say
  // when the numbers above cannot be trusted.
  const int larghezza = W - m - x;
  int y = alto + h + m;
  const int riga_testo = esito->fontMetrics().lineSpacing();
  // The height is held between one and three lines: a line spacing of 15 gives 19 to 49 pixels.
  // Longer text is cut, and the tooltip holds it whole.
  const int he = std::clamp(esito->heightForWidth(larghezza), riga_testo + 4, 3 * riga_testo + 4);
  esito->setGeometry(x, y, larghezza, he);
  y += he + m;
  // The warnings take space only when there are some.
  if (!avvisi->text().isEmpty()) {
    const int ha = std::max(riga_testo, avvisi->heightForWidth(larghezza));
    avvisi->setGeometry(x, y, larghezza, ha);
    avvisi->show();
    y += ha + m;
  } else {
    avvisi->hide();
  }
  Spazi s;
  s.corpo = QRect(x, y, larghezza, std::max(0, H - y - m));
  if (colonna > 0) s.colonna = QRect(m, alto, colonna, std::max(0, H - alto - m));
  s.riga = h;
  // fondo_destra starts at the body's bottom. It is raised above the top of the window's Help
  // button, mapped from window coordinates into this tab's.
  s.fondo_destra = s.corpo.bottom();
  if (const QWidget* f = window(); f && f != this)
    s.fondo_destra = std::min(s.fondo_destra, mapFrom(f, QPoint(0, cima_aiuto(*f))).y() - m);
  // This runs last, so the subclass gets the final rectangles.
  disponi_corpo(s);
}

void SchedaStudio::inizia() {
  // The header is rebuilt from the current inputs before they are checked against the result.
  dati->setText(q(intestazione()));
  verifica_ingressi();
}

void SchedaStudio::calcola_click() {
  if (lavoro_->in_corso()) return;
  avvia_studio();
}

void SchedaStudio::avvia(std::function<void(const Avanzamento&)> compito) {
  // Inputs recorded before the task starts are the ones the result is later compared with.
  ingressi_risultato_ = ingressi();
  calcola->setEnabled(false);
  if (stampa) stampa->setEnabled(false);
  salva->setEnabled(false);
  esito->setStyleSheet({});
  esito->setText("Calcolo in corso...");
  // LavoroStudio::avvia refuses while a thread is joinable; calcola_click already guards against
  // this.
  lavoro_->avvia(std::move(compito));
}

void SchedaStudio::mostra_risultato(const std::string& testo,
                                    const std::vector<std::string>& avvisi_modello) {
  esito_nuovo(true, testo, avvisi_modello);
}

void SchedaStudio::nessun_risultato(const std::string& testo) { esito_nuovo(false, testo, {}); }

void SchedaStudio::esito_nuovo(bool con_risultato, const std::string& testo,
                               const std::vector<std::string>& avvisi_modello) {
  // mostrato_ is false after a cancelled study, so later checks and saves have no result to act
  // on.
  mostrato_ = con_risultato;
  non_aggiornato_ = false;
  testo_esito_ = testo;
  esito->setStyleSheet({});
  esito->setText(q(testo));
  esito->setToolTip(q(testo));  // whole, where the line is too narrow
  std::string a;
  // Two warnings become two lines, each starting with "ATTENZIONE: ".
  for (const std::string& s : avvisi_modello) a += (a.empty() ? "" : "\n") + ("ATTENZIONE: " + s);
  avvisi->setText(q(a));
  if (stampa) stampa->setEnabled(con_risultato);
  salva->setEnabled(con_risultato);
  for (QWidget* w : viste_) w->setEnabled(true);
  avvisi->setStyleSheet(stile_avvisi);
  // The layout is redone because the height of the warnings may have changed.
  disponi(size());
}

void SchedaStudio::cambia_esito(const std::string& testo) {
  testo_esito_ = testo;
  // While the result is out of date, that mark stays on screen. The stored text returns when
  // verifica_ingressi finds the inputs current again.
  if (!non_aggiornato_) {
    esito->setText(q(testo));
    esito->setToolTip(q(testo));
  }
}

void SchedaStudio::ingressi_aggiornati() {
  if (!mostrato_ || lavoro_->in_corso()) return;
  // Takes the current inputs as the result's own, so nothing counts as changed.
  ingressi_risultato_ = ingressi();
  verifica_ingressi();
}

void SchedaStudio::verifica_ingressi() {
  if (!mostrato_ || lavoro_->in_corso()) return;
  const std::vector<Ingresso> ora = ingressi();
  std::string cambiati;
  // The lists are compared position by position. An entry is named when the old list lacks it or
  // holds a different one.
  for (std::size_t i = 0; i < ora.size(); ++i)
    if (i >= ingressi_risultato_.size() || !(ora[i] == ingressi_risultato_[i]))
      cambiati += (cambiati.empty() ? "" : ", ") + ora[i].nome;
  // When only the lengths differ, for example one entry fewer with the rest equal, the change is
  // named "dati".
  if (ora.size() != ingressi_risultato_.size() && cambiati.empty()) cambiati = "dati";
  non_aggiornato_ = !cambiati.empty();
  if (non_aggiornato_) {
    esito->setStyleSheet("color: #800000; font-weight: bold");
    esito->setText(q("Risultato " + std::string(testo_non_aggiornato) + " (cambiati: " + cambiati +
                     ")."));
  } else {
    esito->setStyleSheet({});
    esito->setText(q(testo_esito_));
  }
  if (stampa) stampa->setEnabled(!non_aggiornato_);
  salva->setEnabled(!non_aggiornato_);
  // Disabled views paint the veil over themselves.
  for (QWidget* w : viste_) w->setEnabled(!non_aggiornato_);
  // The warnings belong to the old result: greyed with it, red again when it is current.
  avvisi->setStyleSheet(non_aggiornato_ ? stile_avvisi_non_aggiornati : stile_avvisi);
  disponi(size());
}

void SchedaStudio::stampa_click() {
  // Never a result under the header of other inputs.
  if (!aggiornato()) return;
  // The rows are rebuilt from the current result on each print.
  svuota(k_.c.righe);
  scrivi_righe(k_.c.righe);
  k_.finestre.tabulato();
}

void SchedaStudio::salva_click() {
  if (!aggiornato()) return;
  const Disegno d = disegno_da_salvare();
  if (!d.procedura) return;
  const auto scelto =
      k_.dialoghi.file_da_salvare(this, "Immagine PNG (*.png);;Disegno SVG (*.svg)", q(d.nome));
  if (!scelto) return;
  std::string percorso = scelto->toStdString();
  const QString min = scelto->toLower();
  // "grafico" becomes "grafico.png"; "A.SVG" is kept, since the test uses lower case.
  if (!min.endsWith(".png") && !min.endsWith(".svg")) percorso += ".png";
  std::string errore;
  if (!salva_immagine_grafico(d.procedura, percorso, d.larghezza, d.altezza, errore))
    k_.messaggi.mostra("Immagine non salvata: " + errore);
}

std::shared_ptr<Calcolo> SchedaStudio::copia_stato() const {
  // Calcolo is built with a reference to messaggi; holding both in one struct gives them the same
  // lifetime.
  struct Stato {
    MessaggiRaccolti messaggi;
    Calcolo c;
    explicit Stato(const Dati& d) : c(d, messaggi) {}
  };
  auto s = std::make_shared<Stato>(*k_.c.dati);
  copia_parametri(s->c, k_.c);
  // Wall 0 is computed as wall 1.
  s->c.parete_corr = k_.c.parete_corr == 0 ? 1 : k_.c.parete_corr;
  // The zone open in the main window is what every study computes, as "Calcola" does.
  s->c.zona = k_.c.zona;
  s->c.provincia_corr = k_.c.provincia_corr;
  s->c.giorno_iniziale = k_.c.giorno_iniziale;
  s->c.mese_iniziale = k_.c.mese_iniziale;
  // This aliasing constructor points at c but owns the whole Stato, so the messages live as long
  // as the Calcolo.
  return std::shared_ptr<Calcolo>(s, &s->c);
}

Ingresso SchedaStudio::ingresso_provincia() const {
  return {"provincia", std::to_string(k_.c.provincia_corr)};
}

Ingresso SchedaStudio::ingresso_parete(std::uint16_t w) const {
  // When parete_calcolata finds no wall, the value is just its number.
  std::string v = std::to_string(w);
  // The wall as the study computes it: an open project's copy, or the archive's.
  PareteFissata f;
  if (parete_calcolata(k_.c, w, f)) {
    const Tparete& p = f.parete;
    v += "|" + p.nome + "|" + std::to_string(p.posizione) + "|" + std::to_string(p.tipo_parete) +
         "|" + p.difetto;
    // Layers are read from index 1.
    for (std::size_t k = 1; k < p.materiale.size(); ++k) {
      v += "|" + p.materiale[k] + ";" + esatto(p.spessore[k]) + ";" + esatto(p.lambda_cond[k]) +
           ";" + esatto(p.resistenza[k]) + ";" + std::to_string(p.codice[k]);
      // A material changed in the materials window changes the wall made of it.
      if (p.codice[k] >= 1) {
        // Properties are taken from f.materiali at the same index as the layer.
        const Tmateriale& t = f.materiali[k];
        v += ";" + esatto(t.lambda) + ";" + esatto(t.calore_spec) + ";" + esatto(t.massa_vol) +
             ";" + t.difetto;
      }
    }
  }
  return {"parete", v};
}

Ingresso SchedaStudio::ingresso_zona() const {
  const Zona* z = k_.c.zona.get();
  // With no zone the value is empty, so opening a zone later counts as a change.
  if (!z) return {"zona", ""};
  std::string v = z->nome + "|" + esatto(z->superficie_pavimento) + "|" + esatto(z->volume);
  // Each element with its wall as kept in the zone (layers and materials).
  for (const ElementoZona& e : z->elementi) {
    v += "|" + std::to_string(e.numero) + ";" + e.etichetta + ";" + esatto(e.quantita) + ";" +
         parola_confine(e.confine) + ";" + esatto(e.b) + ";" + esatto(e.t_adiacente) + ";" +
         esatto(e.psi) + ";" + e.parete.nome + ";" + std::to_string(e.parete.tipo_parete) + ";" +
         std::to_string(e.parete.posizione) + ";" + esatto(e.parete.trasmittanza);
    for (std::size_t k = 1; k < e.parete.materiale.size(); ++k) {
      v += ";" + e.parete.materiale[k] + "," + esatto(e.parete.spessore[k]) + "," +
           esatto(e.parete.lambda_cond[k]) + "," + esatto(e.parete.resistenza[k]) + "," +
           std::to_string(e.parete.codice[k]);
      // Material properties are added only where the index is within e.materiali and the code is
      // at least 1.
      if (k < e.materiali.size() && e.parete.codice[k] >= 1)
        v += "," + esatto(e.materiali[k].lambda) + "," + esatto(e.materiali[k].calore_spec) + "," +
             esatto(e.materiali[k].massa_vol);
    }
  }
  return {"zona", v};
}

std::string SchedaStudio::testo_zona_aperta() const {
  const Zona* z = k_.c.zona.get();
  if (!z) return {};
  const std::size_t n = z->elementi.size();
  // With one element and no floor area the text reads "(1 elemento, pavimento non dato, …)".
  return "Zona" + (z->nome.empty() ? std::string() : " \"" + z->nome + "\"") + " (" +
         std::to_string(n) + (n == 1 ? " elemento" : " elementi") + ", pavimento " +
         (z->superficie_pavimento > 0 ? fr_virgola(z->superficie_pavimento, 1) + " m²" : "non dato") +
         ", volume " + fr_virgola(z->volume, 1) + " m³)";
}

Ingresso SchedaStudio::ingresso_dati() const {
  const Calcolo& c = k_.c;
  // Not the data window's dt: each study runs every wall at its own stable dt.
  std::string v;
  // Each value is written with every digit and a semicolon, and the data folder comes last, so a
  // different folder also changes this entry.
  for (double x : {static_cast<double>(c.numero_iterazioni), c.t_riposo, c.alfa_interno,
                   c.alfa_esterno, c.capacita_ambiente, c.t_min_reg, c.t_max_reg, c.superficie,
                   c.volume, c.ricambi_orari, c.t_bilancio_pdc, c.t_mandata_pdc,
                   static_cast<double>(c.modello_nodi), c.reg_ambiente.tempo_integrale,
                   static_cast<double>(c.giorno_iniziale), static_cast<double>(c.mese_iniziale)})
    v += esatto(x) + ";";
  return {"dati di calcolo", v + c.dati->cartella_dati};
}

}  // namespace quintaro
