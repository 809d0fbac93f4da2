// quintaro-batch, the sizing of the heat pump over the season.
#include <algorithm>
#include <memory>

#include "app/batch.h"
#include "app/grafici_batch.h"
#include "common/formato.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "graphs/grafico_dimensionamento.h"
#include "studi/catalogo_pdc.h"
#include "studi/dimensionamento.h"

namespace quintaro::batch {

// The study's lines into the state's report, its chart into --grafici, one row per size
// tried into --riepilogo; with --mandata one study per supply temperature (a chart each)
// and their comparison. The catalogue of the data folder, when there is one, names a model.
int modo_dimensionamento(const Dati& d, const Opzioni& opzioni) {
  // Each wall at its largest stable dt, as the sweep and the map take it, unless a dt is
  // given (by an option or by the project, whose dt is the designer's).
  Opzioni o = opzioni;
  if (!dt_dato(o) && !o.progetto) o.dt_dato = o.dt_auto = true;
  MessaggiStderr msg;
  auto c = std::make_unique<Calcolo>(d, msg);
  std::string errore;
  if (!imposta(*c, o, o.parete, o.provincia, errore)) return calcolo_non_eseguito(errore);
  const std::vector<double> mandate =
      o.mandate.empty() ? std::vector<double>{c->t_mandata_pdc} : o.mandate;
  if (!o.mandate.empty() && !verifica_mandate(d, mandate, errore))
    return calcolo_non_eseguito("--mandata: " + errore);
  const CatalogoPdc catalogo = leggi_catalogo_pdc(d.cartella_dati + nome_catalogo_pdc);
  OpzioniDimensionamento od;
  od.ore_limite = o.progetto && !data(o, "--ore-critiche") ? o.progetto->studi.ore_limite
                                                           : static_cast<std::uint32_t>(o.ore_critiche);
  od.prezzo_kWh = o.prezzo_energia;
  od.catalogo = catalogo.presente ? &catalogo : nullptr;
  avvia_cronometro(*c);
  ProgressoStderr progresso("stagioni calcolate", o.thread);
  DimensionamentoMandate m;
  if (o.mandate.empty()) {
    m.studi.push_back(dimensiona(d, *c, od, progresso.avanzamento));
    m.ok = m.studi.back().ok;
    m.errore = m.studi.back().errore;
  } else {
    m = dimensiona_mandate(d, *c, mandate, od, progresso.avanzamento);
  }
  progresso.fine();
  if (!m.ok) return calcolo_non_eseguito(m.errore);
  svuota(c->righe);
  righe_dimensionamento_mandate(c->righe, d, m);
  int esito = 0;
  for (const Dimensionamento& s : m.studi) {
    // One chart per supply temperature when there are several.
    const std::string nome =
        m.studi.size() > 1 ? "dimensionamento_m" + fr(s.t_mandata, 0, 0) : "dimensionamento";
    if (!o.grafici.empty() &&
        !scrivi_disegno(procedura_dimensionamento(s), o.grafici, nome_disegno(s.parete, nome, s.provincia),
                        errore)) {
      scrivi_uscita(stderr, "quintaro-batch: " + errore + "\n");
      esito = 2;
    }
    if (s.scelta < 0)
      scrivi_uscita(stderr, "quintaro-batch: " +
                                (m.studi.size() > 1 ? "mandata " + fr(s.t_mandata, 0, 0) + " °C: "
                                                    : std::string()) +
                                "nessuna taglia provata tiene l'ambiente nella banda\n");
  }
  if (!o.riepilogo.empty() && !scrivi_riepilogo(o.riepilogo, csv_dimensionamento_mandate(d, m)))
    esito = 2;
  avvisa_modello_zona(*c);
  StudiRelazione studi;
  studi.dimensionamento = &m.studi.front();
  esito = scrivi_relazione(d, o, nullptr, studi, esito);
  return scrivi_tabulato(*c, o, esito);
}

}  // namespace quintaro::batch
