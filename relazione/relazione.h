// "Relazione di calcolo": the document a designer hands on, built from the records of a run
// and of the studies (never from the report's lines): cover, location and climate, the
// wall, the calculation data, the results with their charts, the studies, the listing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/archivio.h"
#include "progetto/intestazione.h"
#include "relazione/documento.h"
#include "studi/corse.h"

namespace quintaro {

struct Calcolo;
struct Dati;
struct Dimensionamento;
struct Confronto;
struct StudioMappa;
struct DatiMappa;
struct Tabulato;

struct SceltaSezioni {
  bool copertina = true, localita = true, parete = true, dati = true, risultati = true,
       studi = true, appendice = false;
};

// What the document needs of one run, taken from the state once its season is over: the
// wall as the archive held it, the parameters with their defaults, the season's numbers
// and the charts as drawn.
struct CorsaRelazione {
  std::uint16_t parete = 0, provincia = 0;
  Tparete parete_usata;
  struct Parametro {
    std::string nome, etichetta, unita;
    double valore = 0, predefinito = 0;
  };
  std::vector<Parametro> parametri;
  double kappa = 0;  // the run's K, W/m²K
  double alfa_interno = 0, alfa_esterno = 0;
  std::uint16_t modello_nodi = 0, nodi = 0;
  double t_min_reg = 0;
  std::string uscita;  // the output chosen, as the options window names it
  EsitoStagione esito;
  std::vector<Figura> grafici;
};

// The record of the run `c` just made (one wall, after calcola).
CorsaRelazione registra_corsa(const Calcolo& c);

// The studies run since the program started; each may be missing.
struct StudiRelazione {
  const Dimensionamento* dimensionamento = nullptr;
  const Confronto* confronto = nullptr;
  const StudioMappa* mappa = nullptr;
  std::shared_ptr<const DatiMappa> dati_mappa;  // the map's outline and capitals
};

struct IngressoRelazione {
  Intestazione intestazione;
  const CorsaRelazione* corsa = nullptr;  // no run: the study sections only
  StudiRelazione studi;
  const Tabulato* tabulato = nullptr;     // the appendix's listing
  std::string data;                       // "16/12/2026"; today when empty
  // Where the climate year comes from when no run names a province (the studies').
  std::uint16_t provincia = 0;
};

// The drawing size of the charts in the document, pixels.
inline constexpr int larghezza_grafici = 1000, altezza_grafici = 560;

Documento relazione(const Dati& d, const IngressoRelazione& in, const SceltaSezioni& scelta);

// Degree-days of the hourly year of province p over the legal heating period of its zone:
// the sum of 20 − daily mean over the days whose mean is below 20 °C.
double gradi_giorno_anno(const Dati& d, std::uint16_t p);
// Monthly mean outdoor temperatures of province p's hourly year, [1..12] (0 unused).
std::vector<double> medie_mensili(const Dati& d, std::uint16_t p);

}  // namespace quintaro
