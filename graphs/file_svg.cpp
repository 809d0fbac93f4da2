/*
 * Turns a calculation's charts into SVG text and gives them titles and file names. svg_grafico
 * runs a drawing procedure through the same window routine the screen uses, but onto an SVG
 * canvas. procedura_grafico picks the procedure for a chart, and nome_grafico builds its file
 * name.
 */
#include "graphs/file_svg.h"

#include <cstdio>

#include "graphs/risultati.h"
#include "graphs/tela_svg.h"
#include "zona/zona.h"

namespace quintaro {

// disegna_finestra clears the page and sets the pen and font before running the procedure, so the
// SVG matches the window; the text is read only after that.
std::string svg_grafico(const ProceduraDisegno& procedura, int larghezza, int altezza) {
  TelaSvg tela(larghezza, altezza);
  Grafico g(tela, larghezza, altezza);
  g.procedura_disegno = procedura;
  disegna_finestra(g);
  return tela.documento();
}

ProceduraDisegno procedura_grafico(const Calcolo& c, QualeGrafico quale) {
  switch (quale) {
    // Both time charts come from procedura_andamento, told apart by the argument 1 or 2.
    case QualeGrafico::regolazione: return procedura_andamento(c, 1);
    case QualeGrafico::flussi: return procedura_andamento(c, 2);
    case QualeGrafico::distribuzione: return procedura_distribuzione(c);
  }
  return {};
}

std::string nome_grafico(const Calcolo& c, const std::string& prefisso, QualeGrafico quale) {
  // Example 11 computes wall 1 as "example 1": the example in progress names the files,
  // and an ordinary run names the wall being computed, so no chart overwrites another.
  char chi[32];
  // A value above 0 in the run wins. Example: esempio_in_corso 0 and esempio_corr 3 give
  // "esempio03".
  const unsigned esempio = c.esempio_in_corso > 0 ? c.esempio_in_corso : c.esempio_corr;
  const unsigned parete = c.parete_calcolo > 0 ? c.parete_calcolo : c.parete_corr;
  if (esempio >= 1 && esempio <= 11)
    std::snprintf(chi, sizeof chi, "esempio%02u", esempio);
  else if (c.zona && !zona_una_parete(*c.zona))
    std::snprintf(chi, sizeof chi, "zona");  // a zone's charts are not its first wall's
  else
    std::snprintf(chi, sizeof chi, "parete%02u", parete);
  const char* cosa = quale == QualeGrafico::regolazione ? "andamento_regolazione"
                     : quale == QualeGrafico::flussi    ? "andamento_flussi"
                                                        : "distribuzione_potenze";
  // Example: prefix "a", wall 2 of an ordinary run and the flux chart give
  // "a_parete02_andamento_flussi".
  return (prefisso.empty() ? "" : prefisso + "_") + chi + "_" + cosa;
}

const char* titolo_grafico(QualeGrafico quale) {
  switch (quale) {
    case QualeGrafico::regolazione: return "Regolazione: azioni del regolatore e temperature";
    case QualeGrafico::flussi: return "Energie della parete e temperature";
    case QualeGrafico::distribuzione: return "Distribuzione delle potenze di riscaldamento";
  }
  return "";
}

bool grafici_previsti(const Calcolo& c) {
  // Critical-values output suppresses charts even when hourly output is on.
  return (c.out_orario || c.out_bilanci) && !c.out_critici;
}

}  // namespace quintaro
