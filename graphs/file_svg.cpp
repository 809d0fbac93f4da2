#include "graphs/file_svg.h"

#include <cstdio>

#include "graphs/risultati.h"
#include "graphs/tela_svg.h"

namespace quintaro {

std::string svg_grafico(const ProceduraDisegno& procedura, int larghezza, int altezza) {
  TelaSvg tela(larghezza, altezza);
  Grafico g(tela, larghezza, altezza);
  g.procedura_disegno = procedura;
  disegna_finestra(g);
  return tela.documento();
}

ProceduraDisegno procedura_grafico(const Calcolo& c, QualeGrafico quale) {
  switch (quale) {
    case QualeGrafico::regolazione: return procedura_andamento(c, 1);
    case QualeGrafico::flussi: return procedura_andamento(c, 2);
    case QualeGrafico::distribuzione: return procedura_distribuzione(c);
  }
  return {};
}

std::string nome_grafico(const Calcolo& c, const std::string& prefisso, QualeGrafico quale) {
  char chi[32];
  if (c.esempio_corr >= 1 && c.esempio_corr <= 11)
    std::snprintf(chi, sizeof chi, "esempio%02u", static_cast<unsigned>(c.esempio_corr));
  else
    std::snprintf(chi, sizeof chi, "parete%02u", static_cast<unsigned>(c.parete_corr));
  const char* cosa = quale == QualeGrafico::regolazione ? "andamento_regolazione"
                     : quale == QualeGrafico::flussi    ? "andamento_flussi"
                                                        : "distribuzione_potenze";
  return (prefisso.empty() ? "" : prefisso + "_") + chi + "_" + cosa;
}

bool grafici_previsti(const Calcolo& c) {
  return (c.out_orario || c.out_bilanci) && !c.out_critici;
}

}  // namespace quintaro
