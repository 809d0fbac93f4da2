// The windows the main window opens, behind one seam: the program opens the real modal
// windows, tests answer in their place.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "report/esecuzione.h"
#include "graphs/file_svg.h"
#include "progetto/intestazione.h"

namespace quintaro {

struct Calcolo;

class Finestre {
 public:
  virtual ~Finestre() = default;
  // Output options window: the confirmed choice, nullopt when the run is cancelled.
  virtual std::optional<SceltaCalcolo> opzioni_uscita() = 0;
  // Calculation data window.
  virtual void dati_calcolo() = 0;
  // Selection window in mode 1 (province), 2 (wall) or 3 (example); the choice goes
  // into the calculation state.
  virtual void scelta(std::uint16_t modo) = 0;
  // Report window, emptied and then filled with the report lines.
  virtual void tabulato() = 0;
  // The same after a calculation: the run's summary above the report, and the run's
  // charts offered from it (shown on demand, over the state the run left).
  virtual void tabulato_calcolo(const std::vector<GraficoCalcolo>&) { tabulato(); }
  // Graph window with chart 1, 2 or 3 of `c`, during a run (all the examples at once).
  virtual void grafico(const Calcolo& c, int quale) = 0;
  virtual void documentazione() = 0;
  // Wall editor and materials window.
  virtual void pareti() = 0;
  virtual void materiali() = 0;
  // The "Studi" window.
  virtual void studi() = 0;
  // The header window of a project: the confirmed header, nullopt when left unchanged.
  virtual std::optional<Intestazione> intestazione(const Intestazione&) { return std::nullopt; }
  // The output choice the output options window starts from (an open project's); nullopt:
  // its own start-up choice.
  virtual void proponi_uscita(const std::optional<SceltaCalcolo>&) {}
};

}  // namespace quintaro
