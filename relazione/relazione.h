// "Relazione di calcolo": the document a designer hands on, built from the records of a run
// and of the studies (never from the report's lines): cover, location and climate, the
// wall, the calculation data, the results with their charts, the studies, the listing.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/archivio.h"
#include "engine/parete.h"
#include "progetto/intestazione.h"
#include "relazione/documento.h"
#include "relazione/sezione_zona.h"
#include "sintesi/sintesi.h"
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
  // Each study, when the studies go in.
  bool dimensionamento = true, confronto = true, mappa = true;
};

// What the document needs of one run, taken from the state once its season is over: the
// wall as computed (an open project's copy, or the archive's then, each layer with its
// material), the parameters with their defaults, the season's numbers and the charts as drawn.
struct CorsaRelazione {
  std::uint16_t parete = 0, provincia = 0;
  PareteFissata parete_usata;
  bool copia_progetto = false;  // the wall is an open project's copy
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
  // The season at a glance: the heat pump's size, its figures at the design temperature and
  // the under-sizing rule, as the windows show them.
  Sintesi sintesi;
  std::vector<Figura> grafici;
  // A zone of several elements: its elements, design load and losses (the single wall: none).
  std::optional<ZonaRelazione> zona;
};

// The record of the run `c` just made (one wall, after calcola).
CorsaRelazione registra_corsa(const Calcolo& c);

// The studies run since the program started; each may be missing.
struct StudiRelazione {
  const Dimensionamento* dimensionamento = nullptr;
  const Confronto* confronto = nullptr;
  const StudioMappa* mappa = nullptr;
  std::shared_ptr<const DatiMappa> dati_mappa;  // the map's outline and capitals
  // A result the studies window marks out of date: its inputs changed since it was computed.
  bool dimensionamento_vecchio = false, confronto_vecchio = false, mappa_vecchia = false;
  // The case of the state now (wall as computed, province, data), to name what changed
  // since an out-of-date study; none: not named.
  std::shared_ptr<const CasoStudio> attuale;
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

enum class QualeStudio { dimensionamento, confronto, mappa };

// How a study stands against the run the document describes: of another case (another
// wall as computed, province or calculation data), out of date, and what differs, in words.
struct GiudizioStudio {
  bool presente = false;
  bool altro_caso = false;
  bool vecchio = false;
  std::vector<std::string> differenze;  // from the run's case (altro_caso)
  std::vector<std::string> cambiati;    // from the state now (vecchio), when known
};
GiudizioStudio giudica_studio(const Dati& d, const IngressoRelazione& in, QualeStudio q);

// The sections a document holds unless the user says otherwise: every section with content
// but the appendix; a study only when it is of the run's own case and not out of date.
SceltaSezioni scelta_predefinita(const Dati& d, const IngressoRelazione& in);

// The drawing size of the charts in the document, pixels.
inline constexpr int larghezza_grafici = 1000, altezza_grafici = 560;

Documento relazione(const Dati& d, const IngressoRelazione& in, const SceltaSezioni& scelta);

// Degree-days of the hourly year of province p over the legal heating period of its zone:
// the sum of 20 − daily mean over the days whose mean is below 20 °C.
double gradi_giorno_anno(const Dati& d, std::uint16_t p);
// Monthly mean outdoor temperatures of province p's hourly year, [1..12] (0 unused).
std::vector<double> medie_mensili(const Dati& d, std::uint16_t p);

}  // namespace quintaro
