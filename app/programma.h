// Start-up of the desktop program: data loaded from the data folder, calculation state with
// its defaults, windows created with the main window first.
#pragma once
#include <memory>
#include <string>

#include "app/base_form.h"
#include "app/finestre_qt.h"
#include "app/interfaccia.h"
#include "data/dati.h"
#include "engine/stato.h"

namespace quintaro {

class Tmateriali;

struct Programma {
  // Loads the data folder (messages through `messaggi`) and creates the windows;
  // a QApplication must exist. `spedita`: the shipped folder when it is not `cartella`.
  Programma(const std::string& cartella, Messaggi& messaggi, Dialoghi& dialoghi,
            const std::string& spedita = {});
  std::unique_ptr<Dati> dati;
  std::unique_ptr<Calcolo> calcolo;
  FinestreQt finestre;
  TForm1 principale;
  // Edits the archive itself, so it is made here, where the archive is not read-only.
  Tmateriali* form_materiali = nullptr;
};

// The application icon: "quintaro_icon1.ico" beside the executable, else in the data
// folder; nothing (the default icon) when neither is there.
void carica_icona(const std::string& cartella_dati);

}  // namespace quintaro
