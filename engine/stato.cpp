/*
 * Sets up a calculation state and its start-up defaults, keeps a run stopwatch that leaves out
 * chart-viewing time, and reads and writes numeric parameters by name. The double parameters go
 * through a table of member pointers; the two integer parameters are handled by name first.
 */
#include "engine/stato.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <string_view>

#include "common/limiti.h"
#include "data/dati.h"

namespace quintaro {

// clima_anno is allocated in the initializer list, before the body, because imposta_avvio loads
// the climate year into it. The hourly series get max_ore+1 slots.
Calcolo::Calcolo(const Dati& d, Messaggi& m)
    : dati(&d),
      messaggi(&m),
      clima_anno(std::make_unique<ClimaAnno>()),
      serie_ore_te(max_ore + 1, 0.0),
      serie_ore_w(max_ore + 1, 0.0) {
  imposta_avvio(*this);
}

void imposta_avvio(Calcolo& c) {
  c.numero_iterazioni = 0;
  c.t_riposo = 20.0;
  c.dt = 240.0;
  c.alfa_interno = 7.0;
  c.alfa_esterno = 20.0;
  c.capacita_ambiente = 5000000.0;
  c.t_min_reg = 19.7;
  c.t_max_reg = 20.3;
  c.superficie = 100.0;
  c.volume = 300.0;
  c.ricambi_orari = 0.25;
  c.t_bilancio_pdc = 1.0;
  c.t_mandata_pdc = 35.0;
  c.modello_nodi = 0;
  c.reg_ambiente = Tregolatore{};
  c.reg_ambiente.t_inf = c.t_min_reg;
  c.reg_ambiente.t_sup = c.t_max_reg;
  // 20.3 - 19.7 gives a band of 0.6 °C.
  c.reg_ambiente.banda = c.reg_ambiente.t_sup - c.reg_ambiente.t_inf;
  c.reg_ambiente.tempo_integrale = 20.0;
  c.ta = c.t_riposo;
  c.provincia_corr = 38;
  // Must follow provincia_corr, whose climate year it loads.
  carica_clima_anno(*c.dati, c.provincia_corr, *c.clima_anno);
}

std::int64_t ora_del_giorno_ms() {
  using namespace std::chrono;
  const auto adesso = system_clock::now();
  const std::time_t t = system_clock::to_time_t(adesso);
  std::tm loc{};
  localtime_r(&t, &loc);
  // The sub-second part comes from the epoch count: 14:05:30.250 gives 50730*1000 + 250 =
  // 50730250.
  const auto ms = duration_cast<milliseconds>(adesso.time_since_epoch()).count() % 1000;
  return ((loc.tm_hour * 3600LL + loc.tm_min * 60LL + loc.tm_sec) * 1000LL) + ms;
}

void avvia_cronometro(Calcolo& c) {
  c.cronometro_inizio = ora_del_giorno_ms();
  c.cronometro_fermo = 0;
}

double ferma_cronometro(const Calcolo& c) {
  std::int64_t fine = ora_del_giorno_ms();
  // A run that crosses midnight still gets its true duration.
  if (fine < c.cronometro_inizio) fine += 24LL * 3600 * 1000;
  // A run from 86000000 to 1000000 ms becomes 87400000 - 86000000 ms = 1400 s, less the chart
  // seconds, and never below 0.
  const double s = static_cast<double>(fine - c.cronometro_inizio) / 1000.0 - c.cronometro_fermo;
  return s > 0 ? s : 0;
}

void apri_grafico(Calcolo& c, int quale) {
  if (!c.mostra_grafico) return;
  // A monotonic clock, so the chart time it adds to cronometro_fermo is unaffected by changes to
  // the wall clock.
  const auto inizio = std::chrono::steady_clock::now();
  c.mostra_grafico(c, quale);
  c.cronometro_fermo +=
      std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
}

namespace {

// Returns nullptr for a name not in the table, including the two integer parameters.
double* campo_parametro(Calcolo& c, std::string_view nome) {
  struct P {
    std::string_view nome;
    double Calcolo::*campo;
  };
  static constexpr P campi[] = {
      {"t_riposo", &Calcolo::t_riposo},
      {"dt", &Calcolo::dt},
      {"alfa_interno", &Calcolo::alfa_interno},
      {"alfa_esterno", &Calcolo::alfa_esterno},
      {"capacita_ambiente", &Calcolo::capacita_ambiente},
      {"t_min_reg", &Calcolo::t_min_reg},
      {"t_max_reg", &Calcolo::t_max_reg},
      {"superficie", &Calcolo::superficie},
      {"volume", &Calcolo::volume},
      {"ricambi_orari", &Calcolo::ricambi_orari},
      {"t_bilancio_pdc", &Calcolo::t_bilancio_pdc},
      {"t_mandata_pdc", &Calcolo::t_mandata_pdc}};
  for (const auto& p : campi)
    if (nome == p.nome) return &(c.*(p.campo));
  return nullptr;
}

}  // namespace

double valore_parametro(const Calcolo& c, std::string_view nome) {
  if (nome == "numero_iterazioni") return c.numero_iterazioni;
  if (nome == "modello_nodi") return c.modello_nodi;
  // The cast only shares the lookup; the field is only read here.
  const double* p = campo_parametro(const_cast<Calcolo&>(c), nome);
  // An unknown name gives NaN.
  return p ? *p : std::nan("");
}

bool imposta_parametro(Calcolo& c, std::string_view nome, double valore, std::string& errore) {
  if (!verifica_parametro(nome, valore, errore)) return false;
  // Checked whole and inside 0..2^31-1 above, so the conversion is exact.
  if (nome == "numero_iterazioni")
    c.numero_iterazioni = static_cast<std::int32_t>(valore);
  else if (nome == "modello_nodi")
    c.modello_nodi = static_cast<std::uint16_t>(valore);
  else
    *campo_parametro(c, nome) = valore;
  return true;
}

}  // namespace quintaro
