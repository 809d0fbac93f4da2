// The season of a zone: every opaque element its own node network under the wall's kernel,
// windows and thermal bridges as conductances without mass, the room one node that sums
// every element's flux, the ventilation and the heat pump, as it sums one wall's.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/stato.h"
#include "zona/zona.h"

namespace quintaro {

struct ElementoStagione {
  TipoElemento tipo = TipoElemento::opaco;
  Confine confine = Confine::esterno;
  double b = 1;
  // The fixed temperature beyond it: the ground's or the adjacent space's, °C.
  double t_confine = 0;
  // Opaque: the node network as prepara_parete builds it, and the area, m².
  std::uint16_t n_nodi = 0;
  std::array<double, max_nodi + 1> csx{}, cdx{}, mcs{};
  std::array<double, max_nodi + 1> t{}, t_nuova{};
  double area = 0;
  double kappa = 0;
  // Transparent and thermal bridge: U·A or ψ·l, W/K.
  double conduttanza = 0;
  // Season sums, J: into the room through the inner face (negative: the room loses),
  // entering the outer face, stored in the element.
  double q_usc_tot = 0, q_ent_tot = 0, q_acc_tot = 0;
};

struct StatoZona {
  std::vector<ElementoStagione> elementi;
};

// The temperature beyond element e with the room at ta and outdoor air at te:
// θu = θi − b (θi − θe) beyond an unheated space (b = 1: the outdoor air itself).
inline double temperatura_confine(const ElementoStagione& e, double ta, double te) {
  switch (e.confine) {
    case Confine::esterno: return te;
    case Confine::non_riscaldato: return e.b == 1 ? te : ta - e.b * (ta - te);
    case Confine::terreno:
    case Confine::adiacente: return e.t_confine;
  }
  return te;
}

// The room's conductance to everything it exchanges with in one step, W/°C: each opaque
// element's room side times its area, each conductance (times b beyond an unheated space,
// whose temperature follows the room's), and the ventilation.
double conduttanza_ambiente_zona(const Calcolo& c, const StatoZona& z);
// The largest dt dividing 3600 at which every opaque element's nodes and the room are
// stable (the single wall's rules over every element); 0 when none.
double dt_stabile_zona(const Calcolo& c, const StatoZona& z);

// The season as simula_stagione, legend and thermal analysis included; then the balance and
// the heat pump data as esegui_calcolo (nothing after a stopped run).
void esegui_calcolo_zona(Calcolo& c, StatoZona& z);
void simula_stagione_zona(Calcolo& c, StatoZona& z);

}  // namespace quintaro
