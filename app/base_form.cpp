/*
 * Builds and drives the main window. The text area shows the last run's summary, the status line
 * shows the open project, zone and warnings, and the buttons open the other windows through
 * Finestre or start a run. Every handler ends with inizia, which rebuilds captions, summary and
 * status from the shared Calcolo. Charts requested through c_.mostra_grafico during a run collect
 * in grafici_, and grafici_in_ordine hands them sorted to the report. The project commands keep
 * the SessioneProgetto in step with the file on disk and the recent list, asking about unsaved
 * changes before anything could lose them.
 */
#include "app/base_form.h"

#include <algorithm>
#include <vector>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QTextEdit>

#include "report/esecuzione.h"
#include "app/finestre.h"
#include "app/interfaccia.h"
#include "data/archivio.h"
#include "common/formato.h"
#include "common/testo.h"
#include "data/clima.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "progetto/progetto.h"
#include "sintesi/sintesi.h"
#include "sintesi/vista_sintesi.h"
#include "report/riepilogo_zona.h"

namespace quintaro {

// Only creates the widgets and connects them; captions, sizes and text come later from inizia and
// disponi, when the window is shown or activated.
TForm1::TForm1(Calcolo& c, Finestre& finestre, Dialoghi& dialoghi, Messaggi& messaggi,
               QWidget* genitore)
    : QWidget(genitore), c_(c), finestre_(finestre), dialoghi_(dialoghi), messaggi_(messaggi) {
  Memo1 = new QTextEdit(this);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setLineWrapMode(QTextEdit::NoWrap);
  Memo1->setAcceptRichText(false);
  stato = new QLabel(this);
  stato->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Wrapped: the per-user folder, the version and the files to merge must all stay readable.
  stato->setWordWrap(true);
  stato->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  BitBtn1 = new QPushButton("&USCITA", this);
  BitBtn2 = new QPushButton(this);
  BitBtn3 = new QPushButton(this);
  BitBtn10 = new QPushButton(this);
  BitBtn4 = new QPushButton(this);
  BitBtn6 = new QPushButton(this);
  BitBtn7 = new QPushButton(this);
  BitBtn8 = new QPushButton(this);
  BitBtn9 = new QPushButton(this);
  BitBtn5 = new QPushButton(this);
  BitBtn11 = new QPushButton(this);
  BitBtn12 = new QPushButton(this);
  BitBtn13 = new QPushButton(this);
  // The menu's parent is the button, so Qt deletes it with the button. The recent projects are
  // appended after the last separator by aggiorna_recenti.
  menu_progetto = new QMenu(BitBtn12);
  azione_nuovo = menu_progetto->addAction("Nuovo progetto");
  azione_apri = menu_progetto->addAction("Apri progetto…");
  azione_salva = menu_progetto->addAction("Salva progetto");
  azione_salva_come = menu_progetto->addAction("Salva progetto come…");
  menu_progetto->addSeparator();
  azione_intestazione = menu_progetto->addAction("Intestazione del progetto…");
  menu_progetto->addSeparator();
  BitBtn12->setMenu(menu_progetto);
  connect(azione_nuovo, &QAction::triggered, this, [this] { nuovo_progetto(); });
  connect(azione_apri, &QAction::triggered, this, [this] { apri_progetto(); });
  connect(azione_salva, &QAction::triggered, this, [this] { salva_progetto(); });
  connect(azione_salva_come, &QAction::triggered, this, [this] { salva_progetto_come(); });
  connect(azione_intestazione, &QAction::triggered, this, &TForm1::intestazione_progetto);
  // Rebuilding on every aboutToShow means the list reflects projects opened or saved since the
  // menu was last shown.
  connect(menu_progetto, &QMenu::aboutToShow, this, &TForm1::aggiorna_recenti);
  connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm1::avvia);
  connect(BitBtn3, &QPushButton::clicked, this, &TForm1::calcola);
  connect(BitBtn10, &QPushButton::clicked, this, &TForm1::BitBtn10Click);
  connect(BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
  connect(BitBtn6, &QPushButton::clicked, this, &TForm1::BitBtn6Click);
  connect(BitBtn7, &QPushButton::clicked, this, &TForm1::BitBtn7Click);
  connect(BitBtn8, &QPushButton::clicked, this, &TForm1::BitBtn8Click);
  connect(BitBtn9, &QPushButton::clicked, this, &TForm1::BitBtn9Click);
  connect(BitBtn5, &QPushButton::clicked, this, &TForm1::BitBtn5Click);
  connect(BitBtn11, &QPushButton::clicked, this, &TForm1::BitBtn11Click);
  connect(BitBtn13, &QPushButton::clicked, this, &TForm1::BitBtn13Click);
  // All the examples at once show their charts while the run goes on, as they always did;
  // any other run keeps them for the report, which opens first and offers them.
  c_.mostra_grafico = [this](const Calcolo& calcolo, int quale) {
    if (calcolo.tutti_esempi) {
      finestre_.grafico(calcolo, quale);
      return;
    }
    const auto q = static_cast<QualeGrafico>(quale);
    // The chart's name is worked out when the run requests it; grafici_in_ordine later sorts these
    // entries for the report.
    grafici_.push_back({q, nome_grafico(calcolo, "", q)});
  };
}

void TForm1::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Spontaneous show events come from the window system; only a show requested by the program
  // rebuilds the window here.
  if (!e->spontaneous()) inizia();
}

void TForm1::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // Each time the window becomes active again, for example when another window opened by a button
  // closes, it is rebuilt from the current state.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) inizia();
}

// Lays everything out as fractions of the screen: the text area fills the top three quarters, the
// first button row sits below it, a second row sits under Calcola, and the status line takes the
// rest.
void TForm1::disponi(QSize schermo) {
  const int W = schermo.width(), H = schermo.height();
  Memo1->setGeometry(0, 0, frazione(0.99, W), frazione(0.75, H));
  Memo1->setFont(font_finestra(12));
  // Buttons are a tenth of the screen width and a fifteenth of its height: on 1920x1080, w = 192
  // and h = 72.
  const int h = H / 15, w = W / 10;
  // QRect::bottom() is the last pixel row, hence +1; the row then starts 5 px lower.
  const int alto = Memo1->geometry().bottom() + 1 + 5;
  BitBtn1->setGeometry(0, alto, w, h);
  imposta_font(BitBtn1, 14);
  struct Pulsante {
    QPushButton* b;
    double larghezza;
    int punti;
    int distanza;
  };
  // Each button starts distanza px after the previous one's right edge, with a width of larghezza
  // times w; Calcola leaves 10 px before itself.
  const Pulsante fila[] = {{BitBtn2, 1.1, 14, 5},  {BitBtn3, 0.8, 14, 10}, {BitBtn4, 1.0, 14, 5},
                           {BitBtn6, 1.15, 14, 5}, {BitBtn7, 1.15, 14, 5}, {BitBtn8, 1.0, 16, 5},
                           {BitBtn9, 1.25, 16, 5}, {BitBtn5, 1.2, 14, 5}};
  int sinistra = BitBtn1->geometry().right() + 1;
  for (const Pulsante& p : fila) {
    // A factor of 1.0 uses w as it is; otherwise frazione scales it, for example 1.25 of 192 gives
    // about 240 for Materiali.
    const int larghezza = p.larghezza == 1.0 ? w : frazione(p.larghezza, w);
    p.b->setGeometry(sinistra + p.distanza, alto, larghezza, h);
    imposta_font(p.b, p.punti);
    sinistra = p.b->geometry().right() + 1;
  }
  // The second row starts at Calcola's x, so Esempi sits directly under it.
  BitBtn10->setGeometry(BitBtn3->x(), BitBtn3->geometry().bottom() + 1 + 5, frazione(0.8, w), h);
  imposta_font(BitBtn10, 14);
  // The studies open beside the examples, in the second row.
  BitBtn11->setGeometry(BitBtn10->geometry().right() + 1 + 5, BitBtn10->y(), frazione(0.8, w), h);
  imposta_font(BitBtn11, 14);
  // The projects beside the studies: a menu of their commands and the last ones opened.
  BitBtn12->setGeometry(BitBtn11->geometry().right() + 1 + 5, BitBtn10->y(), frazione(1.15, w), h);
  imposta_font(BitBtn12, 14);
  // The zone beside the projects: what the next "Calcola" computes.
  BitBtn13->setGeometry(BitBtn12->geometry().right() + 1 + 5, BitBtn10->y(), frazione(0.8, w), h);
  imposta_font(BitBtn13, 14);
  // The status line wraps (and holds the node-model warning when there is one).
  const int alto_stato = BitBtn10->geometry().bottom() + 1 + 5;
  // The height takes whatever is left below the second row minus 2 px, but never less than a
  // thirtieth of the screen.
  stato->setGeometry(5, alto_stato, frazione(0.99, W) - 5, std::max(H / 30, H - alto_stato - 2));
  stato->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  stato->setFont(font_finestra(11));
  BitBtn5->setVisible(true);
}

// Greedy: each field joins the current line while the line stays within larghezza. The first field
// of a line is kept even if it is wider, so no field is ever split and no empty line appears. For
// example, with only two fields fitting, "A   |   B   |   C" becomes "A   |   B" and "C".
QString a_capo_fra_campi(const QString& testo, const QFontMetrics& m, int larghezza) {
  const QString separa = "   |   ";
  QString out, riga;
  for (const QString& campo : testo.split(separa)) {
    const QString con = riga.isEmpty() ? campo : riga + separa + campo;
    if (!riga.isEmpty() && m.horizontalAdvance(con) > larghezza) {
      out += riga + "\n";
      riga = campo;
    } else {
      riga = con;
    }
  }
  // The last line has no trailing newline, and empty text gives an empty string.
  return out + riga;
}

// Runs on show, on activation and after every command, so each step must give the same result when
// repeated.
void TForm1::inizia() {
  setWindowTitle(QString::fromStdString(progetto.titolo(c_, titolo_principale)));
  a_schermo_intero(this, {1, 1}, [this](QSize s) { disponi(s); });
  // Cleared each time; only the last run's summary is put back, and with none the area goes back
  // to plain text without wrapping.
  Memo1->clear();
  BitBtn2->setText("DATI calcolo");
  BitBtn3->setText("Calcola");
  BitBtn10->setText("Esempi");
  BitBtn4->setText("Stampa");
  BitBtn6->setText("Scelta località");
  BitBtn7->setText("Scelta parete");
  BitBtn8->setText("Pareti");
  BitBtn9->setText("Materiali");
  BitBtn5->setText("Documentazione");
  BitBtn11->setText("Studi");
  BitBtn12->setText("Progetto");
  BitBtn13->setText("Zona");
  // The answer of the last run, in the area that nothing else writes to.
  QString sintesi = html_sintesi(c_);
  // A zone of several elements: its design load heads the area, before any run.
  if (calcola_una_zona(c_)) {
    CaricoProgetto carico;
    std::string errore;
    QString z = "<p style=\"margin:0\"><b>Carico termico di progetto</b> &mdash; " +
                QString::fromStdString(testo_zona_breve(*c_.zona, nullptr)).toHtmlEscaped() + "<br>";
    if (carico_progetto(c_, *c_.zona, carico, errore))
      z += QString::fromStdString(testo_carico(carico) + "; trasmissione ΣH_T " +
                                  fr_virgola(carico.h_trasmissione, 2) + " W/K, ventilazione H_V " +
                                  fr_virgola(carico.h_ventilazione, 2) + " W/K")
               .toHtmlEscaped();
    else
      z += "<span style=\"color:#c80000\">" + QString::fromStdString(errore).toHtmlEscaped() + "</span>";
    sintesi = z + "</p>" + sintesi;
  }
  // The summary wraps to the area, so the warning is read whole without scrolling.
  Memo1->setLineWrapMode(sintesi.isEmpty() ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
  if (!sintesi.isEmpty()) Memo1->setHtml(sintesi);
  std::vector<std::string> avvisi;
  if (std::string a = avviso_modello_stato(c_); !a.empty()) avvisi.push_back(std::move(a));
  // The undersized warning is skipped whenever sintesi_superata reports true for the current
  // state.
  if (!sintesi_superata(c_))
    if (std::string a = avviso_sottodimensionata(c_.sintesi); !a.empty())
      avvisi.push_back(std::move(a));
  // The open project leads the status line too: not every desktop shows the title bar.
  std::string testo = testo_stato_zona(c_);
  // The project comes first, joined with the same "   |   " separator that a_capo_fra_campi breaks
  // on.
  if (progetto.aperto)
    testo = "Progetto " + (progetto.percorso.empty() ? std::string("senza nome") : progetto.percorso) +
            (progetto.modificato(c_) ? " (modifiche non salvate)" : "") + "   |   " + testo;
  if (!ultima_relazione.empty()) testo += "   |   Relazione scritta in " + ultima_relazione;
  // A line too long for the window goes on between two of its fields, never inside one.
  const QString righe = a_capo_fra_campi(QString::fromStdString(testo), stato->fontMetrics(),
                                         stato->width() - 4);
  // Plain text when there are no warnings, so characters such as '<' in paths show literally. With
  // warnings, the lines are HTML-escaped and joined with <br> so the red warnings can follow them.
  if (avvisi.empty()) {
    stato->setTextFormat(Qt::PlainText);
    stato->setText(righe);
  } else {
    stato->setTextFormat(Qt::RichText);
    QString t = righe.toHtmlEscaped().replace('\n', "<br>");
    for (const std::string& a : avvisi)
      t += "<br><span style=\"color:#c80000; font-weight:bold\">" +
           QString::fromStdString(a).toHtmlEscaped() + "</span>";
    stato->setText(t);
  }
}

void TForm1::avvia() {
  finestre_.dati_calcolo();
  inizia();
}

// Tries once. If that fails and the run left a positive dt_proposto, it asks whether to retry with
// that dt and tries once more. Answering no returns false without a message; any other failure
// shows the error.
bool TForm1::esegui_con_offerta(const std::function<bool(std::string&)>& esegui) {
  std::string errore;
  if (esegui(errore)) return true;
  if (c_.dt_proposto > 0) {
    const double dt = c_.dt_proposto;
    // The answer changes the data of the later runs too: the question says so.
    if (!dialoghi_.domanda(this, errore + "\n\nEseguire il calcolo con il dt massimo stabile (" +
                                     fr(dt, 0, 0) + " s)?\nIl dt resterà " + fr(dt, 0, 0) +
                                     " s anche per i calcoli successivi (riga \"intervallo di "
                                     "tempo di calcolo\" di DATI calcolo)."))
      return false;
    // Set before the retry and kept even when the retry fails, as the question warns.
    c_.dt = dt;
    if (esegui(errore)) return true;
  }
  messaggi_.mostra("Calcolo non eseguito: " + errore);
  return false;
}

void TForm1::rileggi_archivi() {
  // With no archive attached, there is nothing to read again.
  if (!archivio) return;
  const std::string detto = rileggi_archivi_cambiati(*archivio, messaggi_);
  if (!detto.empty()) messaggi_.mostra(detto);
}

void TForm1::calcola() {
  rileggi_archivi();
  const auto scelta = finestre_.opzioni_uscita();
  // When the output dialog is cancelled, nothing runs, but the window is still refreshed.
  if (scelta) {
    const SceltaCalcolo s = *scelta;
    // The project keeps the output of its last run, also the one saved for the first time
    // after it.
    progetto.uscita = s;
    if (progetto.aperto) finestre_.proponi_uscita(s);
    // Charts left from an earlier run are dropped, so only this run's charts reach the report.
    grafici_.clear();
    if (esegui_con_offerta([&](std::string& e) { return quintaro::calcola(c_, s, e); }))
      finestre_.tabulato_calcolo(grafici_in_ordine());
    // Reset after every run, successful or not, so the next run stores its charts instead of
    // showing them at once.
    c_.tutti_esempi = false;
  }
  inizia();
}

void TForm1::BitBtn10Click() {
  rileggi_archivi();
  // Zeroed before the chooser so that 0 afterwards means no example was picked, and zeroed again
  // after so later runs do not inherit it.
  c_.esempio_corr = 0;
  finestre_.scelta(3);
  const std::uint16_t esempio = c_.esempio_corr;
  if (esempio != 0) {
    std::string errore;
    grafici_.clear();
    if (esegui_esempi(c_, esempio, errore))
      finestre_.tabulato_calcolo(grafici_in_ordine());
    else
      messaggi_.mostra("Calcolo non eseguito: " + errore);
  }
  c_.esempio_corr = 0;
  c_.tutti_esempi = false;
  inizia();
}

std::vector<GraficoCalcolo> TForm1::grafici_in_ordine() {
  // The run asks for the power distribution first (it ends the season's analysis); the
  // report lists the charts in their own order.
  std::vector<GraficoCalcolo> g = std::move(grafici_);
  grafici_.clear();
  std::stable_sort(g.begin(), g.end(),
                   [](const GraficoCalcolo& a, const GraficoCalcolo& b) { return a.quale < b.quale; });
  return g;
}

// Prints only when a printer is chosen and the destination is confirmed; what prints is the text
// area's current document.
void TForm1::BitBtn4Click() {
  QPrinter stampante;
  if (dialoghi_.stampante(this, stampante) &&
      destinazione_stampa(dialoghi_, messaggi_, this, stampante, "quintaro.pdf"))
    Memo1->document()->print(&stampante);
  inizia();
}

void TForm1::BitBtn6Click() {
  finestre_.scelta(1);
  inizia();
}

void TForm1::BitBtn7Click() {
  rileggi_archivi();
  finestre_.scelta(2);
  inizia();
}

void TForm1::BitBtn8Click() {
  rileggi_archivi();
  finestre_.pareti();
  inizia();
}

void TForm1::BitBtn9Click() {
  rileggi_archivi();
  finestre_.materiali();
  inizia();
}

void TForm1::BitBtn11Click() {
  rileggi_archivi();
  finestre_.studi();
  inizia();
}

void TForm1::BitBtn13Click() {
  finestre_.zona();
  inizia();
}

void TForm1::BitBtn5Click() {
  finestre_.documentazione();
  inizia();
}

// ---------------------------------------------------------------- projects

namespace {

const QString filtro_progetti = "Progetti di Quintaro (*.quintaro)";

// With no '/', rfind gives npos, and npos + 1 wraps to 0, so the whole string is returned.
std::string nome_file(const std::string& percorso) { return percorso.substr(percorso.rfind('/') + 1); }

}  // namespace

void TForm1::closeEvent(QCloseEvent* e) {
  // Closing is cancelled when the user chooses to stay or when the save fails.
  if (chiedi_se_salvare())
    e->accept();
  else
    e->ignore();
}

bool TForm1::chiedi_se_salvare() {
  if (!progetto.modificato(c_)) return true;
  const std::string nome = progetto.percorso.empty() ? "senza nome" : nome_file(progetto.percorso);
  // The default choice is index 2, "Resta".
  const int r = dialoghi_.scegli(this, "Il progetto \"" + nome + "\" ha modifiche non salvate.",
                                 {"Salva", "Non salvare", "Resta"}, 2);
  // "Salva" goes on only if the save succeeded, and a cancelled "save as" dialog counts as a
  // failure. Any answer other than 0 or 1 means stay.
  if (r == 0) return salva_progetto();
  return r == 1;
}

bool TForm1::nuovo_progetto() {
  if (!chiedi_se_salvare()) return false;
  // Resets the calculation to its start values and drops the fixed wall, the zone and the header.
  // The fresh session is then marked saved, so it starts unmodified.
  imposta_avvio(c_);
  c_.parete_corr = 0;
  c_.parete_fissata.reset();
  c_.zona.reset();
  c_.righe_intestazione.clear();
  progetto = SessioneProgetto{};
  progetto.aperto = true;
  progetto.segna_salvato(c_);
  finestre_.proponi_uscita(progetto.uscita);
  inizia();
  return true;
}

bool TForm1::apri_progetto() {
  if (!chiedi_se_salvare()) return false;
  // The dialog opens in the current project's folder, or in the home folder when the project has
  // no file.
  const QString cartella =
      progetto.percorso.empty() ? QDir::homePath() : QFileInfo(QString::fromStdString(progetto.percorso)).path();
  const auto f = dialoghi_.file_da_aprire(this, filtro_progetti, cartella);
  if (!f) return false;
  return apri_senza_chiedere(f->toStdString());
}

bool TForm1::apri_progetto(const std::string& percorso) {
  if (!chiedi_se_salvare()) return false;
  return apri_senza_chiedere(percorso);
}

bool TForm1::apri_senza_chiedere(const std::string& dato) {
  // Paths are made absolute, so one file always gives the same recent-list entry and the same
  // comparison in "save as".
  const std::string percorso = QFileInfo(QString::fromStdString(dato)).absoluteFilePath().toStdString();
  Progetto p;
  Impronta letta;
  std::string errore;
  if (!quintaro::apri_progetto(percorso, p, letta, errore)) {
    // Only when the file no longer exists and is in the recent list is it removed from the list,
    // and the message says so.
    if (!file_esiste(percorso) && !file_recenti.empty()) {
      const auto r = leggi_recenti(file_recenti);
      if (std::find(r.begin(), r.end(), percorso) != r.end()) {
        togli_recente(file_recenti, percorso);
        errore += ": tolto dall'elenco dei progetti recenti";
      }
    }
    messaggi_.mostra("Progetto non aperto: " + errore + ".");
    inizia();
    return false;
  }
  const Dati& d = *c_.dati;
  // The loops read diff.avvisi in this order: the missing-wall warning first when parete_mancante
  // is set, then the changed-wall warnings up to avvisi_pareti, then all the others.
  const Differenze diff = differenze(p, d);
  ScegliParete scelta = ScegliParete::progetto;
  std::vector<std::string> avvisi = p.avvisi;
  // Walls changed in the archive (the wall's, a zone element's): one question for all.
  const bool diverse = diff.parete_diversa || !diff.elementi_diversi.empty();
  if (diverse) {
    std::string t;
    for (std::size_t k = diff.parete_mancante ? 1 : 0; k < diff.avvisi_pareti; ++k)
      t += (t.empty() ? "" : "\n") + diff.avvisi[k];
    const bool una = diff.elementi_diversi.empty();
    // The default answer, 0, keeps the project's own walls, which reproduce the saved results.
    const int r = dialoghi_.scegli(
        this, t + (una ? "\n\nQuale parete usare? La parete del progetto ridà i risultati salvati."
                       : "\n\nQuali pareti usare? Le pareti del progetto ridanno i risultati salvati."),
        {una ? "usa la parete del progetto" : "usa le pareti del progetto",
         una ? "usa la parete dell'archivio" : "usa le pareti dell'archivio"},
        0);
    if (r == 1) scelta = ScegliParete::archivio;
  }
  bool aggiungi = false;
  if (diff.parete_mancante) {
    // Adding is offered only with an archive attached and room left below max_pareti; otherwise
    // the missing wall is just reported.
    if (archivio && archivio->n_pareti < max_pareti)
      aggiungi = dialoghi_.domanda(
          this, diff.avvisi.front() + "\n\nAggiungerla all'archivio delle pareti come parete " +
                    std::to_string(archivio->n_pareti + 1) + "?");
    else
      avvisi.push_back(diff.avvisi.front());
  }
  // When the question was asked, its warnings are not repeated; otherwise the list resumes right
  // after the missing-wall warning.
  for (std::size_t k = diverse ? diff.avvisi_pareti : diff.parete_mancante ? 1 : 0;
       k < diff.avvisi.size(); ++k)
    avvisi.push_back(diff.avvisi[k]);
  // The fingerprints of today's data differ from the file's: the project shows "*", and
  // says why.
  if (diff.clima_cambiato || diff.pdc_cambiata)
    avvisi.push_back(std::string("Il progetto è segnato come modificato (*): salvandolo registra i dati ") +
                     (diff.clima_cambiato && diff.pdc_cambiata ? "climatici e della pompa di calore"
                      : diff.clima_cambiato                    ? "climatici"
                                                               : "della pompa di calore") +
                     " di oggi.");
  // The session is replaced only after applica succeeds, so a refused project leaves the previous
  // session's fields in place.
  if (!applica(p, c_, scelta, errore)) {
    messaggi_.mostra("Progetto non aperto: " + percorso + ": " + errore);
    inizia();
    return false;
  }
  progetto = SessioneProgetto{};
  progetto.aperto = true;
  progetto.percorso = percorso;
  progetto.letta = letta;
  progetto.intestazione = p.intestazione;
  progetto.uscita = p.uscita;
  progetto.studi = p.studi;
  progetto.riferimento = p;
  // The wall goes into slot n, for example 41 when the archive holds 40. If saving the archive
  // fails, the slot and the count are rolled back so memory matches the file.
  if (aggiungi) {
    // The copy joins the archive under the next number; the project computes it as saved.
    const auto n = static_cast<std::uint16_t>(archivio->n_pareti + 1);
    archivio->pareti[n] = p.parete.parete;
    archivio->n_pareti = n;
    if (salva_pareti(*archivio, messaggi_)) {
      auto copia = std::make_shared<PareteFissata>(p.parete);
      copia->numero = n;
      c_.parete_fissata = copia;
      c_.parete_corr = n;
    } else {
      archivio->pareti[n] = Tparete{};
      archivio->n_pareti = static_cast<std::uint16_t>(n - 1);
    }
  }
  if (!avvisi.empty()) {
    std::string t = "Progetto " + nome_file(percorso) + ":";
    for (const std::string& a : avvisi) t += "\n- " + a;
    messaggi_.mostra(t);
  }
  // The recent list is kept only when a file for it is set.
  if (!file_recenti.empty()) aggiungi_recente(file_recenti, percorso);
  finestre_.proponi_uscita(progetto.uscita);
  inizia();
  return true;
}

// On success the session takes this path and fingerprint and marks the state saved, so the project
// counts as unmodified until the next change.
bool TForm1::scrivi_progetto(const std::string& percorso, Impronta letta) {
  const Scrittura s = quintaro::salva_progetto(percorso, progetto.attuale(c_), letta);
  if (!s.ok()) {
    messaggi_.mostra("Progetto non salvato: " + s.messaggio);
    return false;
  }
  progetto.aperto = true;
  progetto.percorso = percorso;
  progetto.letta = letta;
  progetto.segna_salvato(c_);
  if (!file_recenti.empty()) aggiungi_recente(file_recenti, percorso);
  inizia();
  return true;
}

bool TForm1::salva_progetto() {
  // With no project open or no file yet, this goes through "save as".
  if (!progetto.aperto || progetto.percorso.empty()) return salva_progetto_come();
  return scrivi_progetto(progetto.percorso, progetto.letta);
}

bool TForm1::salva_progetto_come() {
  const QString proposto = progetto.percorso.empty()
                               ? QDir::home().filePath("progetto.quintaro")
                               : QString::fromStdString(progetto.percorso);
  const auto nome = nome_da_salvare(dialoghi_, this, filtro_progetti, proposto);
  if (!nome) return false;
  const std::string percorso = QFileInfo(*nome).absoluteFilePath().toStdString();
  // The file as it is now: the user agreed to replace it, or it is this project's own.
  Impronta letta;
  std::string testo, errore;
  // The same file reuses the fingerprint held since opening. Another file is read now, up to
  // max_byte_progetto, only for its fingerprint; the text and error of that read are not used.
  if (percorso == progetto.percorso)
    letta = progetto.letta;
  else
    leggi_file_limitato(percorso, max_byte_progetto, testo, errore, &letta);
  return scrivi_progetto(percorso, letta);
}

void TForm1::intestazione_progetto() {
  const auto i = finestre_.intestazione(progetto.intestazione);
  if (!i) return;
  if (!progetto.aperto) {
    // A header starts a project of the state as it is.
    progetto.aperto = true;
    progetto.segna_salvato(c_);
  }
  progetto.intestazione = *i;
  // The header is also turned into the calculation's header lines.
  c_.righe_intestazione = righe_intestazione(*i);
  inizia();
}

void TForm1::aggiorna_recenti() {
  // deleteLater rather than an immediate delete, because this runs inside the menu's own
  // aboutToShow.
  for (QAction* a : azioni_recenti) {
    menu_progetto->removeAction(a);
    a->deleteLater();
  }
  azioni_recenti.clear();
  if (file_recenti.empty()) return;
  int k = 0;
  for (const std::string& p : leggi_recenti(file_recenti)) {
    // An entry reads, for example, "&1  casa.quintaro   (/dati/progetti)"; the number gives the
    // keyboard accelerator.
    QAction* a = menu_progetto->addAction(QString("&%1  %2   (%3)")
                                              .arg(++k)
                                              .arg(QString::fromStdString(nome_file(p)))
                                              .arg(QString::fromStdString(p.substr(0, p.rfind('/')))));
    // p is captured by value because the list returned by leggi_recenti is a temporary.
    connect(a, &QAction::triggered, this, [this, p] { apri_progetto(p); });
    azioni_recenti.push_back(a);
  }
}

}  // namespace quintaro
