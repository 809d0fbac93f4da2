// "pareti_nuove.csv": a wall is either marked unusable or holds layers inside their ranges;
// the set-up of the calculation refuses or accepts it with a message, and the archive
// written back reads back to the same walls.
#include <memory>

#include "data/archivio.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "data/dati.h"
#include "engine/parete.h"
#include "engine/pompa_calore.h"
#include "engine/stato.h"
#include "fuzz_comune.h"

using namespace quintaro;

namespace {

Dati& dati_base() {
  static Dati d = [] {
    Dati x;
    ProblemiFile p("materiali.csv");
    // Plaster, brick, insulation, an air gap, a damaged line.
    leggi_testo_materiali(x, "INTONACO;0,9;1000;1800\nMATTONE;0.72;840;1800\n"
                             "EPS;0.04;1450;25\nARIA;5.56;0;0\nGUASTO;x;1;1\n", p);
    // A heat pump, without which no wall set-up is accepted.
    const std::string pdc = "Pompa di prova\r\n6,2;5,8;5,3;7,6;7,2;6,7;9,0;8,6;8,1;10,4;9,9;9,3\r\n"
                            "2,70;2,20;1,80;3,70;3,00;2,40;4,70;3,80;3,00;5,40;4,40;3,50\r\n";
    fuzz::scrivi("ilmiocompressore.csv", reinterpret_cast<const std::uint8_t*>(pdc.data()), pdc.size());
    MessaggiRaccolti m;
    leggi_compressore(x.pdc, fuzz::cartella() + "ilmiocompressore.csv", m);
    if (!x.pdc.caricata) std::abort();
    return x;
  }();
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  Dati& d = dati_base();
  ProblemiFile prob("pareti_nuove.csv");
  leggi_testo_pareti(d, std::string(reinterpret_cast<const char*>(dati), n), prob);
  fuzz::verifica(d.n_pareti <= max_pareti, "numero di pareti");
  MessaggiRaccolti m;
  static std::unique_ptr<Calcolo> c;
  if (!c) c = std::make_unique<Calcolo>(d, m);
  svuota(c->righe);
  bool tutte_pronte = true;
  for (std::uint16_t w = 1; w <= d.n_pareti; ++w) {
    const Tparete& p = d.pareti[w];
    std::string errore;
    const bool pronta = prepara_parete(*c, w, errore);
    tutte_pronte = tutte_pronte && pronta;
    fuzz::verifica(pronta || !errore.empty(), "rifiuto senza messaggio");
    if (!p.difetto.empty()) {
      fuzz::verifica(!pronta, "parete difettosa calcolata");
      continue;
    }
    for (int j = 1; j <= max_strati_parete && p.codice[j] >= 1; ++j) {
      fuzz::nel_limite(p.lambda_cond[j], "lambda_cond");
      fuzz::nel_limite(p.spessore[j], "spessore");
      fuzz::nel_limite(p.codice[j], "codice");
    }
  }
  // Walls read without a defect are written so that they read back as the same walls,
  // field by field (texts in upper case, as the file keeps them).
  bool sane = true;
  for (std::uint16_t w = 1; w <= d.n_pareti; ++w) sane = sane && d.pareti[w].difetto.empty();
  const bool calcolabili = sane && d.n_pareti > 0 && tutte_pronte;
  if (sane) {
    static Dati riletti;
    ProblemiFile p2("pareti_nuove.csv");
    leggi_testo_pareti(riletti, a_cp1252(testo_pareti(d)), p2);
    fuzz::verifica(riletti.n_pareti == d.n_pareti, "pareti rilette");
    for (std::uint16_t w = 1; w <= d.n_pareti; ++w) {
      const Tparete& a = d.pareti[w];
      const Tparete& b = riletti.pareti[w];
      fuzz::verifica(b.difetto.empty(), "parete riletta difettosa");
      fuzz::verifica(b.nome == maiuscolo(a.nome), "nome riletto");
      fuzz::verifica(b.trasmittanza == a.trasmittanza && b.posizione == a.posizione &&
                         b.tipo_parete == a.tipo_parete,
                     "trasmittanza, posizione e tipo riletti");
      for (int j = 1; j <= max_strati_parete; ++j) {
        fuzz::verifica(b.materiale[j] == maiuscolo(a.materiale[j]), "testo dello strato riletto");
        fuzz::verifica(b.lambda_cond[j] == a.lambda_cond[j] && b.spessore[j] == a.spessore[j] &&
                           b.resistenza[j] == a.resistenza[j] && b.codice[j] == a.codice[j],
                       "valori dello strato riletti");
      }
    }
  }
  fuzz::accettato(calcolabili, "pareti sane, riscritte uguali e calcolabili");
  return 0;
}
