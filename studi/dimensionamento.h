// Sizing the heat pump over the whole season: the smallest heat pump that keeps the room in
// its band (hours closed below t_min_reg with the heat pump at full output at most a limit),
// found by running full seasons.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "studi/catalogo_pdc.h"
#include "studi/corse.h"

namespace quintaro {

struct Calcolo;
struct Dati;
struct Righe;

// One size tried: its balance temperature and its season.
struct TagliaPdc {
  double t_bilancio_pdc = 0;
  EsitoStagione stagione;
  // The table's heat output scaled to this size at A7/W35, A2/W35, A-7/W35 (kW).
  double potenza_A7W35_kW = 0, potenza_A2W35_kW = 0, potenza_Am7W35_kW = 0;
  // At the province's design temperature and the study's supply temperature: this size's
  // output and its share of the design heat loss.
  double potenza_progetto_kW = 0, copertura_pct = 0;
  // Where its output meets the room's heat loss (the balance temperature, which the size is
  // scaled to: computed again from the tables as a check the designer can read), °C.
  double t_bivalenza = 0;
  double costo_euro = 0;  // the season's electric energy at the study's price
  bool scelta = false, attuale = false;
};

inline constexpr double prezzo_energia_predefinito = 0.30;  // €/kWh, household tariff

struct OpzioniDimensionamento {
  std::uint32_t ore_limite = 0;       // hours below the band at full output allowed
  double t_mandata = -1;              // supply temperature, °C; negative: the base's
  double prezzo_kWh = prezzo_energia_predefinito;
  const CatalogoPdc* catalogo = nullptr;  // none: no model named
};

struct Dimensionamento {
  bool ok = false;
  bool annullato = false;
  std::string errore;  // why the study was refused, as a run with these data says it
  double dt_proposto = 0;  // the dt that would be accepted, when refused for its dt
  std::uint16_t parete = 0, provincia = 0;
  // The study of a zone of several elements (base.zona): its name and size.
  std::string nome_zona;
  std::size_t elementi_zona = 0;
  CasoStudio caso;  // the wall as computed, the province and the data
  double dt = 0;
  std::uint32_t ore_limite = 0;
  double t_progetto = 0;               // the province's design temperature, °C
  double dispersione_progetto_kW = 0;  // the room's heat loss there
  double t_bilancio_attuale = 0;       // today's size
  std::vector<TagliaPdc> taglie;       // by balance temperature, largest heat pump first
  // The chosen size (index into taglie), -1 when even the largest heat pump fails.
  int scelta = -1;
  // The smallest heat pump of the range still keeps the limit: the choice is that end.
  bool scelta_al_limite = false;
  double t_mandata = 35;   // °C
  double prezzo_kWh = 0;   // €/kWh
  // The catalogue, when one was given and its file exists.
  bool catalogo_presente = false;
  std::vector<std::string> catalogo_scartate;  // refused lines, as the reader says them
  std::string catalogo_errore;
  // The smallest catalogue model meeting the criterion (all its outputs given at least the
  // chosen size's), -1 when none or no size chosen; how much larger it is at A7/W35, %.
  int modello = -1;
  ModelloPdc modello_scelto;
  double sovradimensionamento_pct = 0;
  std::size_t n_modelli = 0;
  ModelloPdc modello_massimo;  // the largest model, named when none is enough
};

// The range scanned around the design temperature, in whole degrees, and the final step.
inline constexpr double scarto_minimo_C = -5, scarto_massimo_C = 12, passo_fine_C = 0.1;

// The study for base's wall (parete_corr, 1 when 0), province, parameters and dt. A
// cancelled study has annullato set and no sizes.
Dimensionamento dimensiona(const Dati& d, const Calcolo& base, std::uint32_t ore_limite,
                           const Avanzamento& avanzamento = {});
Dimensionamento dimensiona(const Dati& d, const Calcolo& base, const OpzioniDimensionamento& o,
                           const Avanzamento& avanzamento = {});

// The same study at several supply temperatures (the heat pump file's columns), one after
// the other; refused or cancelled as a whole.
struct DimensionamentoMandate {
  bool ok = false, annullato = false;
  std::string errore;
  std::vector<Dimensionamento> studi;  // in the order of the supply temperatures given
};
// The supply temperatures the heat pump tables hold, °C.
std::vector<double> mandate_pdc(const Dati& d);
// False, saying which values the tables hold, when a temperature is not one of them or
// repeats.
bool verifica_mandate(const Dati& d, const std::vector<double>& mandate, std::string& errore);
DimensionamentoMandate dimensiona_mandate(const Dati& d, const Calcolo& base,
                                          const std::vector<double>& mandate,
                                          const OpzioniDimensionamento& o,
                                          const Avanzamento& avanzamento = {});
// One line per supply temperature above the lowest with a chosen size: what it costs in
// electric energy (and euro) against the lowest.
std::vector<std::string> costo_mandate(const DimensionamentoMandate& m);
// The balance temperature as computed: one decimal when that is exact, else as many as needed.
std::string testo_t_bilancio(double t);

// What the two kinds of hours below the band mean, as the report and the tab say it.
inline constexpr const char* spiegazione_ore_sotto_banda[] = {
    "ore sotto banda a piena potenza: la pompa di calore dava tutta la sua potenza e non bastava;",
    "  una taglia più grande le riduce, e solo queste decidono la taglia.",
    "ore sotto banda per la regolazione: la pompa di calore poteva dare di più e il regolatore non",
    "  lo chiedeva (l'azione integrale torna da un lungo periodo sopra la banda): non dipendono",
    "  dalla taglia."};

// The table of sizes as a window shows it (decimal comma): the column headings (two lines
// each) and one row of texts per size; the last column says "scelta" / "attuale".
struct TabellaTaglie {
  std::vector<std::string> colonne;
  std::vector<std::vector<std::string>> righe;
};
TabellaTaglie tabella_taglie(const Dimensionamento& s);
// The study's outcome in a few sentences (decimal comma): the design loss, the size chosen
// with its design point, or that none is enough; the catalogue's model.
std::string esito_dimensionamento(const Dimensionamento& s);

// The study's report lines (titles, the table of sizes, the conclusion).
void righe_dimensionamento(Righe& r, const Dati& d, const Dimensionamento& s);
// Each supply temperature's lines, then the table of the chosen sizes and the cost lines.
void righe_dimensionamento_mandate(Righe& r, const Dati& d, const DimensionamentoMandate& m);

// The CSV: the sweep's columns, then the study's own, one row per size, end of lines included.
std::string csv_dimensionamento(const Dati& d, const Dimensionamento& s);
// Every supply temperature's rows under one header.
std::string csv_dimensionamento_mandate(const Dati& d, const DimensionamentoMandate& m);

}  // namespace quintaro
