/*
 * Builds the desktop program's objects in the order each needs the previous one: the archive
 * loaded from the data folder, the calculation state over it, the window set, then the main
 * window. It then wires the wall and material editors, the print and studies forms, and F1 to the
 * manual. Most callbacks capture `this` and read `principale.progetto` when they run, so a project
 * opened later supplies its own header, folder and study settings. `carica_icona` stands apart and
 * sets the first icon file that exists and loads.
 */
#include "app/programma.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QShortcut>

#include "app/aiuto_finestre.h"
#include "archive/form_materiali.h"
#include "archive/form_pareti.h"
#include "app/studi.h"
#include "report/stampa_unit.h"
#include "relazione/dialogo_relazione.h"
#include "common/testo.h"

namespace quintaro {

namespace {

// `cartella_spedita` is set only when the shipped folder differs from the folder `carica_dati`
// recorded in `cartella_dati`, so an empty value means the two are the same.
std::unique_ptr<Dati> carica(const std::string& cartella, const std::string& spedita,
                             Messaggi& messaggi) {
  auto d = std::make_unique<Dati>();
  carica_dati(*d, cartella, messaggi);
  if (!spedita.empty() && spedita != d->cartella_dati) d->cartella_spedita = spedita;
  return d;
}

}  // namespace

// Members are initialised in their declaration order (dati, calcolo, finestre, principale), which
// is what lets each initialiser take a reference to the one before it.
Programma::Programma(const std::string& cartella, Messaggi& messaggi, Dialoghi& dialoghi,
                     const std::string& spedita)
    : dati(carica(cartella, spedita, messaggi)),
      calcolo(std::make_unique<Calcolo>(*dati, messaggi)),
      finestre(*calcolo, dialoghi, messaggi),
      principale(*calcolo, finestre, dialoghi, messaggi) {
  finestre.crea(&principale);
  // The editor is parented to the main window, which deletes it, so the raw pointer in the lambda
  // stays valid while the main window lives.
  auto* editor = new Tkappa(*dati, *calcolo, finestre, dialoghi, messaggi, &principale);
  finestre.apri_pareti = [editor] { editor->exec(); };
  editor->aiuto = [this] { finestre.documentazione("f-pareti"); };
  // F1 inside the wall editor fires the editor's own `BitBtn5Click` slot, not the main window's
  // shortcut.
  auto* f1_editor = new QShortcut(QKeySequence::HelpContents, editor);
  QObject::connect(f1_editor, &QShortcut::activated, editor, &Tkappa::BitBtn5Click);
  // The document's header is the open project's.
  const auto intestazione = [this] { return principale.progetto.intestazione; };
  finestre.form_stampa->intestazione_progetto = intestazione;
  finestre.form_studi->intestazione_progetto = intestazione;
  // The document goes beside the open project; its dialog opens the manual at its chapter.
  const auto prepara = [this](DialogoRelazione& r) {
    r.aiuto = [this] { finestre.documentazione("f-relazione"); };
    r.scritta = [this](const QString& percorso) {
      principale.ultima_relazione = percorso.toStdString();
      principale.inizia();
    };
    const SessioneProgetto& s = principale.progetto;
    // Only an open project with a saved path sets the dialog's starting folder; otherwise the
    // dialog keeps its own.
    if (s.aperto && !s.percorso.empty())
      r.imposta_cartella(QFileInfo(QString::fromStdString(s.percorso)).absolutePath());
  };
  finestre.form_stampa->prepara_relazione = prepara;
  finestre.form_studi->prepara_relazione = prepara;
  // The studies' settings are the project's (kept without a project too, for its first save).
  finestre.form_studi->impostazioni_progetto = [this] { return &principale.progetto.studi; };
  form_materiali = new Tmateriali(*dati, *calcolo, dialoghi, messaggi, &principale);
  form_materiali->mostra_tabulato = [this] { finestre.tabulato(); };
  finestre.apri_materiali = [this] { form_materiali->exec(); };
  // `principale` gets the recent-files list and a pointer to the archive, which `dati` owns for
  // the program's lifetime.
  principale.file_recenti = file_recenti();
  principale.archivio = dati.get();
  collega_aiuto(form_materiali, [this] { finestre.documentazione("f-materiali"); });
  // The main window has its "Documentazione" button; F1 opens its own chapter.
  auto* f1 = new QShortcut(QKeySequence::HelpContents, &principale);
  QObject::connect(f1, &QShortcut::activated, &principale,
                   [this] { finestre.documentazione("f-principale"); });
}

// Example: "/opt/q/dati/" loses its trailing slash, giving "/opt/q/dati", then is cut after the
// last '/' to "/opt/q/". A path with no '/' gives npos + 1 = 0, so the first candidate is the bare
// file name.
void carica_icona(const std::string& cartella_dati) {
  std::string eseguibile = cartella_dati;
  // The data folder sits beside the executable: its parent is the executable's folder.
  if (!eseguibile.empty() && eseguibile.back() == '/') eseguibile.pop_back();
  eseguibile = eseguibile.substr(0, eseguibile.rfind('/') + 1);
  for (const std::string& p : {eseguibile + "quintaro_icon1.ico", cartella_dati + "quintaro_icon1.ico"}) {
    if (!file_esiste(p)) continue;
    const QIcon icona(QString::fromStdString(p));
    // A file that exists but that Qt cannot read gives a null icon, and the next candidate is
    // tried.
    if (!icona.isNull()) {
      QApplication::setWindowIcon(icona);
      return;
    }
  }
}

}  // namespace quintaro
