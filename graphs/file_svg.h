// Charts as documents: SVG text of a drawing procedure and the file names of a
// calculation's charts.
#pragma once
#include <string>

#include "engine/stato.h"
#include "graphs/grafico.h"

namespace quintaro {

// The drawing as the graph window would show it on a screen of larghezza × altezza.
std::string svg_grafico(const ProceduraDisegno& procedura, int larghezza, int altezza);

// Charts of a calculation, in the order they are shown.
enum class QualeGrafico { regolazione = 1, flussi = 2, distribuzione = 3 };
ProceduraDisegno procedura_grafico(const Calcolo& c, QualeGrafico quale);

// "<prefisso>_esempio03_andamento_regolazione" (no extension); "esempioNN" for an example,
// "pareteNN" for a wall of an ordinary run; no leading "_" when the prefix is empty.
std::string nome_grafico(const Calcolo& c, const std::string& prefisso, QualeGrafico quale);

// The chart's title, as its window and the report's list of charts show it.
const char* titolo_grafico(QualeGrafico quale);

// A chart of a run kept to be shown on demand: which one, and the file name (no extension)
// it offers, taken while the run went on (an example names its charts after itself).
struct GraficoCalcolo {
  QualeGrafico quale = QualeGrafico::regolazione;
  std::string nome;
};

// Whether the run's output shows charts: hourly or cycle output, and not critical values.
bool grafici_previsti(const Calcolo& c);

}  // namespace quintaro
