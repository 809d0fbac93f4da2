#include "common/limiti.h"

#include <array>
#include <charconv>
#include <cmath>

namespace quintaro {

namespace {

// The bounds are wide enough for every real room, wall, material and heat pump, and
// narrow enough that no product of them overflows or divides by nearly nothing.
constexpr std::array<Limite, 35> tabella = {{
    // Calculation parameters, rows of the calculation data window.
    {"numero_iterazioni", "numero iterazioni", "", 0, 2147483647, true, true},
    {"t_riposo", "temperatura ambiente di riposo[°C]", "°C", -30, 50, false, true},
    {"dt", "intervallo di tempo di calcolo[sec]", "s", 1, 3600, false, true},
    {"alfa_interno", "alfa interno[w/mq°C]", "W/(m²·°C)", 0.5, 100, false, true},
    {"alfa_esterno", "alfa esterno[w/mq°C]", "W/(m²·°C)", 0.5, 300, false, true},
    // Very large capacities hold the room at a fixed temperature, to measure the wall alone.
    {"capacita_ambiente", "capacità termica ambiente[J/°C]", "J/°C", 1000, 1e16, false, true},
    {"t_min_reg", "minima temperatura ambiente[°C]", "°C", 5, 35, false, true},
    {"t_max_reg", "massima temperatura ambiente[°C]", "°C", 5, 35, false, true},
    {"superficie", "Superfice disperdente[mq]", "m²", 0.1, 100000, false, true},
    {"volume", "Volume riscaldato[mc]", "m³", 0.1, 1000000, false, true},
    {"ricambi_orari", "numero ricambi orari", "1/h", 0, 100, false, true},
    // Below 20 °C, the set-point: the balance heat loss must be positive.
    {"t_bilancio_pdc", "temperatura bilancio pdc[°C]", "°C", -30, 19, false, true},
    {"t_mandata_pdc", "temperatura mandata PDC[°C]", "°C", 20, 80, false, true},
    {"modello_nodi", "modello nodi (0 origine, 1 raffinato)", "", 0, 1, true, true},
    // Wall archive, "pareti_nuove.csv".
    {"trasmittanza", "trasmittanza K", "W/(m²·°C)", 0, 1000},
    {"posizione", "posizione", "", 1, 3, true},
    {"tipo_parete", "tipo parete", "", 1, 3, true},
    // A gap's conductance shares the field; vacuum panels go down to about 0.004. 0 is a
    // layer whose resistance was typed (the wall editor writes it); the wall set-up refuses
    // it for the calculation, the transmittance takes the typed resistance.
    {"lambda_cond", "conduttività/conduttanza", "W/(m·°C)", 0, 1000},
    {"spessore", "spessore", "mm", 0, 10000},
    {"resistenza", "resistenza", "m²·°C/W", 0, 10000},
    // 0: a layer typed in the wall editor without a material of the archive.
    {"codice", "codice materiale", "", 0, 200, true},
    // Materials archive, "materiali.csv"; 0 density and specific heat mark an air gap.
    {"lambda", "lambda", "W/(m·°C)", 0.0001, 1000},
    {"calore_spec", "calore specifico", "J/(kg·°C)", 0, 10000},
    {"massa_vol", "densità", "kg/m³", 0, 25000},
    // Heat pump, "ilmiocompressore.csv".
    // A test point gives some output: none, or less than 100 W, is a mistyped table.
    {"potenza_pdc", "potenza termica", "kW", 0.1, 10000},
    {"cop", "COP", "", 0.5, 20},
    // Provinces, "province.csv"; zones end at 9999 degree-days.
    {"altitudine", "altitudine", "m", -500, 5000},
    {"temperatura_progetto", "temperatura di progetto", "°C", -50, 30},
    {"gradi_giorno", "gradi giorno", "", 0, 9999, true},
    // Weather import, EPW hourly rows.
    {"mese", "mese", "", 1, 12, true},
    {"giorno", "giorno", "", 1, 31, true},
    {"ora", "ora", "", 1, 24, true},
    {"temperatura_oraria", "temperatura a bulbo secco", "°C", -50, 50},
    {"provincia", "numero di provincia", "", 1, 110, true},
    // Sizing study: price of electricity for the yearly running cost.
    {"prezzo_energia", "prezzo dell'energia elettrica", "€/kWh", 0, 10},
}};

constexpr std::size_t n_parametri = 14;

}  // namespace

std::span<const Limite> limiti_parametri() {
  return std::span<const Limite>(tabella.data(), n_parametri);
}

std::span<const Limite> limiti_tutti() { return tabella; }

const Limite* trova_limite(std::string_view nome) {
  for (const Limite& l : tabella)
    if (l.nome == nome) return &l;
  return nullptr;
}

std::string testo_numero(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[64];
  // Whole numbers in full ("100000", not "1e+05"); others as short as reads back the same.
  if (v == std::trunc(v) && std::fabs(v) < 1e15)
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed).ptr);
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

bool verifica_valore(const Limite& l, double valore, std::string& errore) {
  const bool dentro = std::isfinite(valore) && valore >= l.minimo && valore <= l.massimo &&
                      (!l.intero || valore == std::trunc(valore));
  if (dentro) return true;
  // Appended piece by piece: GCC 12 misreads long chains of + on strings (-Wrestrict).
  std::string t;
  if (l.parametro) {
    t.append("\"").append(l.etichetta).append("\" (").append(l.nome).append(")");
  } else {
    t.append(l.etichetta);
  }
  t.append(" = ").append(testo_numero(valore)).append(": ");
  if (!std::isfinite(valore)) t.append("non è un numero finito; ");
  t.append(l.intero ? "ammesso un intero da " : "ammesso un valore da ");
  t.append(testo_numero(l.minimo)).append(" a ").append(testo_numero(l.massimo));
  if (!l.unita.empty()) t.append(" ").append(l.unita);
  errore = std::move(t);
  return false;
}

bool verifica_parametro(std::string_view nome, double valore, std::string& errore) {
  const Limite* l = trova_limite(nome);
  if (!l || !l->parametro) {
    std::string nomi;
    for (const Limite& p : limiti_parametri()) nomi += (nomi.empty() ? "" : ", ") + std::string(p.nome);
    errore = "parametro sconosciuto: \"" + std::string(nome) + "\" (parametri: " + nomi + ")";
    return false;
  }
  return verifica_valore(*l, valore, errore);
}

}  // namespace quintaro
