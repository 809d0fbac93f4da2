// The node model against the transfer matrix for every wall of a data folder: the outdoor
// air swings sinusoidally over 24 h, the room air stays still, and the flux into the room
// of the explicit scheme (at the wall's automatic time step) is set beside |Yie| and its
// time shift (UNI EN ISO 13786), for the original and the refined node model.
//
// Uso: quintaro-confronto-dinamico [CARTELLA_DATI]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "report/esecuzione.h"
#include "engine/caratteristiche.h"
#include "common/formato.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/parete.h"
#include "engine/risposta.h"
#include "engine/stato.h"

using namespace quintaro;

int main(int argc, char** argv) {
  const std::string cartella = argc > 1 ? std::string(argv[1]) + "/" : cartella_predefinita();
  auto d = std::make_unique<Dati>();
  MessaggiRaccolti m;
  carica_dati(*d, cartella, m);
  if (d->n_pareti == 0) {
    std::fprintf(stderr, "nessuna parete in %s\n", cartella.c_str());
    return 2;
  }
  std::printf("Confronto simulazione / matrice di trasferimento (24 h, alfa del calcolo)\n");
  std::printf("par  mod nodi  dt[s]  |Yie| matr  sfas matr  |Yie| sim  sfas sim   diff %%  diff h\n");
  int esito = 0;
  for (std::uint16_t w = 1; w <= d->n_pareti; ++w) {
    for (std::uint16_t modello : {0, 1}) {
      MessaggiRaccolti mc;
      Calcolo c(*d, mc);
      c.modello_nodi = modello;
      std::string e;
      const Calcolo* prova = prova_parete(c, w, e);
      if (!prova) {
        std::printf("%3u  %3u  %s\n", w, modello, e.c_str());
        esito = 1;
        continue;
      }
      c.dt = std::min(240.0, prova->dt_massimo_stabile);
      std::vector<StratoPeriodico> strati;
      if (!prepara_parete(c, w, e) || !strati_periodici(d->pareti[w], *d, strati, e)) {
        std::printf("%3u  %3u  %s\n", w, modello, e.c_str());
        esito = 1;
        continue;
      }
      const auto tm = caratteristiche_strati(strati, 1 / c.alfa_interno, 1 / c.alfa_esterno);
      const RispostaNodi r = risposta_periodica(c, 86400, argc > 2 ? std::atoi(argv[2]) : 20);
      const double yie = std::abs(r.yie), ritardo = ritardo_ore(r.yie);
      std::printf("%3u  %3u %4u %6.0f %11.4f %10.2f %10.4f %9.2f %8.2f %7.2f  %s\n", w, modello,
                  c.n_nodi, c.dt, tm.yie, tm.sfasamento_yie, yie, ritardo,
                  (yie / tm.yie - 1) * 100, ritardo - tm.sfasamento_yie,
                  modello == 0 ? d->pareti[w].nome.c_str() : "");
    }
  }
  return esito;
}
