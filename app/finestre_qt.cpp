/*
 * Implements the window seam with Qt dialogs that all share the calculation state, dialogs and
 * messages given to the constructor. crea builds every window once over the main window and wires
 * the report's callbacks and each window's help key. Every other method prepares a window's
 * inputs, runs it modally with exec and, where the seam asks, returns what it confirmed. crea must
 * run before any other method, because they dereference the window pointers, which start as null.
 */
#include "app/finestre_qt.h"

#include <string>
#include <utility>

#include "app/aiuto_finestre.h"
#include "app/form_scelta.h"
#include "app/input_dati.h"
#include "app/scheda_confronto.h"
#include "app/scheda_mappa.h"
#include "app/studi.h"
#include "data/dati.h"
#include "data/scelta_provincia.h"
#include "engine/stato.h"
#include "graphs/Grafgen.h"
#include "progetto/qt/form_intestazione.h"
#include <QTabWidget>
#include "report/stampa_unit.h"
#include "sintesi/vista_sintesi.h"
#include "viewer/browser_unit.h"
#include "app/form_zona.h"

namespace quintaro {

namespace {

// The studies' chapter, or the chapter of the tab in front when it has one.
std::string sezione_studi(const TStudi& f) {
  // The tab in front picks the chapter: the comparison and map tabs have their own, any other tab
  // falls back to the studies window's.
  QWidget* davanti = f.schede->currentWidget();
  if (qobject_cast<SchedaConfronto*>(davanti)) return "confronto";
  if (qobject_cast<SchedaMappa*>(davanti)) return "mappa";
  return "f-studi";
}

}  // namespace

FinestreQt::FinestreQt(Calcolo& c, Dialoghi& dialoghi, Messaggi& messaggi)
    : c_(c), dialoghi_(dialoghi), messaggi_(messaggi) {}

FinestreQt::~FinestreQt() = default;

void FinestreQt::crea(QWidget* principale) {
  form2 = new TForm2(c_, messaggi_, principale);
  form8 = new TForm8(dialoghi_, messaggi_, principale);
  form_stampa = new TForm_stampa(c_, dialoghi_, messaggi_, principale);
  form3 = new TForm3(c_, messaggi_, principale);
  form4 = new TForm4(principale);
  miobrowser = new Tmiobrowser(cartella_manuale(*c_.dati), dialoghi_, principale, &messaggi_);
  form_studi = new TStudi(c_, *this, dialoghi_, messaggi_, principale);
  form_intestazione = new TFormIntestazione(principale);
  form_zona = new TZona(c_, dialoghi_, messaggi_, principale);
  // The report asks the studies window, when it needs to know, which studies have been run.
  form_stampa->studi_fatti = [this] { return form_studi->studi_fatti(); };
  // The report's charts: the run's state stays as it was while the report is open.
  form_stampa->mostra_grafico = [this](const GraficoCalcolo& g) {
    form8->imposta(c_, g);
    form8->exec();
  };
  // F1 and "Help" in each window, at the window's own chapter of the manual.
  const std::pair<QWidget*, const char*> aiuti[] = {
      {form2, "f-dati"},  {form8, "f-grafici"}, {form_stampa, "f-tabulato"},
      {form3, "f-scelta"}, {form4, "f-output"}, {form_intestazione, "progetti"},
      {form_zona, "f-zona"}};
  // Each handler keeps its own std::string copy of the chapter name.
  for (const auto& [finestra, sezione] : aiuti)
    collega_aiuto(finestra, [this, s = std::string(sezione)] { documentazione(s); });
  // The studies chapter is chosen when help is asked for, so it follows the tab in front at that
  // moment.
  collega_aiuto(form_studi, [this] { documentazione(sezione_studi(*form_studi)); });
}

std::optional<SceltaCalcolo> FinestreQt::opzioni_uscita() {
  // The coming run's dt reaches the window before it opens, for its warning and its descriptions.
  form4->dt_calcolo = c_.dt;
  form4->exec();
  // nullopt unless the window was closed with Calcola and a day count.
  return form4->scelta();
}

void FinestreQt::dati_calcolo() { form2->exec(); }

void FinestreQt::scelta(std::uint16_t modo) {
  form3->modo_scelta = modo;
  form3->exec();
}

void FinestreQt::tabulato() {
  // Emptied first, so the report starts from nothing on each showing.
  form_stampa->svuota();
  form_stampa->exec();
}

void FinestreQt::tabulato_calcolo(const std::vector<GraficoCalcolo>& grafici) {
  form_stampa->svuota();
  // Summary and charts are set before exec, so they are in place when the window appears.
  form_stampa->imposta_sintesi(html_sintesi(c_));
  form_stampa->imposta_grafici(grafici);
  form_stampa->exec();
}

void FinestreQt::grafico(const Calcolo& c, int quale) {
  form8->imposta(c, quale);
  form8->exec();
}

void FinestreQt::documentazione() { apri_documentazione(*miobrowser); }

void FinestreQt::documentazione(const std::string& sezione) {
  apri_documentazione(*miobrowser, sezione);
}

void FinestreQt::pareti() {
  // Does nothing while no provider has set apri_pareti; materiali behaves the same with
  // apri_materiali.
  if (apri_pareti) apri_pareti();
}

void FinestreQt::materiali() {
  if (apri_materiali) apri_materiali();
}

void FinestreQt::studi() { form_studi->exec(); }

void FinestreQt::zona() { form_zona->exec(); }

std::optional<Intestazione> FinestreQt::intestazione(const Intestazione& i) {
  form_intestazione->imposta(i);
  form_intestazione->exec();
  // A header window left without confirming gives nullopt, which the seam reads as the header left
  // unchanged.
  if (!form_intestazione->confermata()) return std::nullopt;
  return form_intestazione->intestazione();
}

// Only stored; the output window applies it at its next activation.
void FinestreQt::proponi_uscita(const std::optional<SceltaCalcolo>& s) { form4->proposta = s; }

}  // namespace quintaro
