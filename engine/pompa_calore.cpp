/*
 * Reads heat-pump output (kW) and COP from tables indexed by supply and outdoor temperature, and
 * builds the sizing figures on them. punto_pdc locates a temperature pair once and interpola turns
 * that location into a bilinear value, so power and COP share one search. The room loss from
 * potenza_dispersa is matched against the scaled table output: dimensiona_pdc fixes the scale
 * factor, t_bivalenza and t_bilancio_per_potenza find crossing temperatures by bisection, and
 * stampa_dati_pdc prints the scaled table and the part-load coefficients.
 */
#include "engine/pompa_calore.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/formato.h"
#include "common/limiti.h"
#include "common/messaggi.h"
#include "common/scrittura.h"
#include "common/testo.h"
#include "data/dati.h"
#include "engine/stato.h"

namespace quintaro {

namespace {

// Part-load points in % and the COP coefficient at each, also in %; correzione_cop interpolates
// between neighbours and divides by 100. Entry 0 is never read.
constexpr double carico_y[5] = {0, 10, 26, 53, 100};
constexpr double coeff_y[5] = {0, 95, 96, 104, 100};

}  // namespace

namespace {

// Where (t_mandata, t_esterna) falls in the tables.
struct PuntoPdc {
  int i = 0, j = 0;  // supply column, outdoor row; 0 only for NaN inputs
  double f = 0;      // fraction along the supply axis
  // Offset of the outdoor temperature above row j and that row's spacing; interpola takes their
  // ratio as the outdoor fraction.
  double d_est = 0, ampiezza_est = 0;
};

PuntoPdc punto_pdc(double t_mandata, double t_esterna) {
  const auto& tm = asse_mandata;
  const auto& te = asse_esterna;
  // Inputs are clamped before the search, so reads outside these bounds are held at them.
  if (t_esterna > 16) t_esterna = 16;
  if (t_esterna < -10) t_esterna = -10;
  if (t_mandata > 55) t_mandata = 55;
  if (t_mandata < 35) t_mandata = 35;
  PuntoPdc p;
  // The loop stops at the first segment containing the value, so a value on a shared axis point
  // takes the lower segment; both segments give the same result there.
  for (int k = 1; k <= 2 && p.i == 0; ++k)
    if (tm[k] <= t_mandata && t_mandata <= tm[k + 1]) p.i = k;
  for (int k = 1; k <= 5 && p.j == 0; ++k)
    if (te[k] <= t_esterna && t_esterna <= te[k + 1]) p.j = k;
  // A value matching no segment (NaN fails every comparison) leaves i or j at 0, which interpola
  // reads as no data and turns into 0.
  if (p.i == 0 || p.j == 0) return p;
  p.f = (t_mandata - tm[p.i]) / (tm[p.i + 1] - tm[p.i]);
  p.d_est = t_esterna - te[p.j];
  p.ampiezza_est = te[p.j + 1] - te[p.j];
  return p;
}

double interpola(const std::array<std::array<double, 4>, 18>& T, const PuntoPdc& p) {
  if (p.i == 0 || p.j == 0) return 0.0;
  const int i = p.i, j = p.j;
  // Rows are outdoor temperatures, columns supply temperatures: rows j and j+1 are each
  // interpolated along supply by f, then the two results along outdoor. Example: y1 2, y2 4,
  // d_est/ampiezza_est 0.25 gives 2.5.
  const double y1 = T[j][i] + (T[j][i + 1] - T[j][i]) * p.f;
  const double y2 = T[j + 1][i] + (T[j + 1][i + 1] - T[j + 1][i]) * p.f;
  return y1 + (y2 - y1) * p.d_est / p.ampiezza_est;
}

}  // namespace

double valore_pdc(const TabellePdc& tab, int grandezza, double t_mandata, double t_esterna) {
  // Any grandezza other than 1 reads the COP table.
  return interpola(grandezza == 1 ? tab.tab_potenza : tab.tab_cop, punto_pdc(t_mandata, t_esterna));
}

void figure_pdc(const TabellePdc& tab, double t_mandata, double t_esterna, double& potenza,
                double& cop) {
  const PuntoPdc p = punto_pdc(t_mandata, t_esterna);
  potenza = interpola(tab.tab_potenza, p);
  cop = interpola(tab.tab_cop, p);
}

double potenza_tabella(const TabellePdc& t, double t_mandata, double t_esterna) {
  return valore_pdc(t, 1, t_mandata, t_esterna);
}

double potenza_tabella_massima(const TabellePdc& t, double t_mandata) {
  // The lookup holds the outdoor temperature within the axis and is linear between its
  // rows, so its largest value is at one of them.
  double p = 0;
  for (int j = 1; j <= 6; ++j) p = std::max(p, potenza_tabella(t, t_mandata, asse_esterna[j]));
  return p;
}

double t_esterna_minima_pdc() { return asse_esterna[1]; }

std::string nota_progetto_fuori_tabella(double t_progetto) {
  // Negated comparison: a NaN design temperature also gives the empty note.
  if (!(t_progetto < asse_esterna[1])) return {};
  return "la temperatura esterna di progetto (" + fr(t_progetto, 0, 1) +
         " °C) è sotto il campo della tabella della pompa di calore (da " +
         fr(asse_esterna[1], 0, 0) + " °C, già estrapolato dai dati a " +
         fr(asse_esterna[2], 0, 0) + " °C): la potenza e il COP a " + fr(t_progetto, 0, 1) +
         " °C sono un'estrapolazione, tenuti costanti al valore di " + fr(asse_esterna[1], 0, 0) +
         " °C, e possono essere ottimistici";
}

double cop_tabella(const TabellePdc& t, double t_mandata, double t_esterna) {
  return valore_pdc(t, 0, t_mandata, t_esterna);
}

double correzione_cop(double carico) {
  // Load is clamped to 10..100 %, so the lowest segment used is 10..26 and any load but NaN (which
  // gives 0) finds one. Example: 50 % falls in 26..53, r = 96 + 24 × 8 / 27 ≈ 103.11, returned as
  // 1.0311.
  if (carico > 100) carico = 100;
  if (carico < 10) carico = 10;
  double r = 0;
  for (int k = 1; k <= 3; ++k)
    if (carico_y[k] <= carico && carico <= carico_y[k + 1])
      r = coeff_y[k] + (carico - carico_y[k]) * (coeff_y[k + 1] - coeff_y[k]) /
                           (carico_y[k + 1] - carico_y[k]);
  return r / 100.0;
}

double cop_medio(double q_riscaldamento_kWh, double energia_elettrica_kWh) {
  return energia_elettrica_kWh == 0 ? q_riscaldamento_kWh
                                    : q_riscaldamento_kWh / energia_elettrica_kWh;
}

double potenza_dispersa(double ricambi_orari, double volume, double kappa, double superficie,
                        double t_esterna) {
  // Ventilation and wall conductances summed, times the difference to a fixed 20 °C room; above 20
  // °C outside the result is negative.
  return (ricambi_orari * volume * 1.22 * 1004 / 3600 + kappa * superficie) * (20 - t_esterna);
}

double potenza_dispersa(const Calcolo& c, double t_esterna) {
  return potenza_dispersa(c.ricambi_orari, c.volume, c.kappa, c.superficie, t_esterna);
}

bool dimensiona_pdc(Calcolo& c, std::string& errore) {
  c.potenza_bilancio = potenza_dispersa(c, c.t_bilancio_pdc);
  // The table gives kW and the loss W, hence the factor 1000. The negated test also rejects zero,
  // negative and NaN output, leaving rapporto_pdc at 0 rather than infinite.
  const double p = potenza_tabella(c.dati->pdc, c.t_mandata_pdc, c.t_bilancio_pdc);
  if (!(p > 0)) {
    c.rapporto_pdc = 0;
    errore = "La pompa di calore non fornisce potenza a " + fr(c.t_bilancio_pdc, 0, 1) +
             " °C esterni e mandata " + fr(c.t_mandata_pdc, 0, 1) +
             " °C: mancano i dati di \"ilmiocompressore.csv\".";
    return false;
  }
  // Scale factor making table output × 1000 × rapporto equal the loss at the balance temperature.
  // Example: loss 4000 W, table 8 kW gives 0.5.
  c.rapporto_pdc = c.potenza_bilancio / (p * 1000);
  return true;
}

double t_bivalenza(const TabellePdc& pdc, double t_mandata, double r, double h) {
  // The output grows with te and the loss falls, so the difference crosses zero once;
  // found to 1e-9 K.
  const auto scarto = [&](double te) {
    return potenza_tabella(pdc, t_mandata, te) * 1000 * r - h * (20 - te);
  };
  // At 20 °C the loss is zero, so the crossing lies in [-60, 20] while output is not negative. The
  // loop keeps scarto(lo) < 0 and scarto(hi) >= 0; the 80 K interval reaches 1e-9 after about 37
  // halvings, within the 80-step cap.
  double lo = -60, hi = 20;
  if (scarto(lo) >= 0) return lo;
  for (int k = 0; k < 80 && hi - lo > 1e-9; ++k) {
    const double m = (lo + hi) / 2;
    (scarto(m) < 0 ? lo : hi) = m;
  }
  return (lo + hi) / 2;
}

double potenza_A7W35_kW(const Calcolo& c, double t_bilancio) {
  const double p = potenza_tabella(c.dati->pdc, c.t_mandata_pdc, t_bilancio);
  // No output at the balance temperature returns 0 instead of dividing by zero.
  if (!(p > 0)) return 0;
  // As the run scales it (dimensiona_pdc), then read at A7/W35 as the sizing study does.
  const double rapporto = potenza_dispersa(c, t_bilancio) / (p * 1000);
  return potenza_tabella(c.dati->pdc, 35, 7) * rapporto;
}

bool t_bilancio_per_potenza(const Calcolo& c, double potenza_kW, double& t_bilancio,
                            std::string& errore) {
  // The range is the t_bilancio_pdc parameter's limits. Size falls as the balance temperature
  // rises, so p_lo is the largest size and p_hi the smallest; the negated test also rejects NaN or
  // infinite requests.
  const Limite& l = *trova_limite("t_bilancio_pdc");
  double lo = l.minimo, hi = l.massimo;
  const double p_lo = potenza_A7W35_kW(c, lo), p_hi = potenza_A7W35_kW(c, hi);
  if (!(std::isfinite(potenza_kW) && potenza_kW <= p_lo && potenza_kW >= p_hi && p_hi > 0)) {
    errore = "potenza della pompa di calore " + testo_numero(potenza_kW) +
             " kW (A7/W35): per questo ambiente e questa parete le taglie vanno da " +
             fr(p_hi, 0, 2) + " kW (bilancio a " + fr(hi, 0, 0) + " °C) a " + fr(p_lo, 0, 2) +
             " kW (bilancio a " + fr(lo, 0, 0) + " °C)";
    return false;
  }
  // Halved until the two ends are adjacent doubles: the size read back is the one typed.
  for (int k = 0; k < 200 && hi - lo > 0; ++k) {
    // Midpoint as lo plus half the gap; once it rounds onto an end the ends are adjacent doubles
    // and the loop stops. lo keeps a size above the request, hi one at or below it.
    const double m = lo + (hi - lo) / 2;
    if (m <= lo || m >= hi) break;
    (potenza_A7W35_kW(c, m) > potenza_kW ? lo : hi) = m;
  }
  // Of the two final ends, the one whose size lies nearer the request is returned.
  t_bilancio = std::fabs(potenza_A7W35_kW(c, lo) - potenza_kW) <=
                       std::fabs(potenza_A7W35_kW(c, hi) - potenza_kW)
                   ? lo
                   : hi;
  return true;
}

void stampa_dati_pdc(Calcolo& c) {
  Righe& r = c.righe;
  const TabellePdc& t = c.dati->pdc;
  linea_trattini(r, 40);
  scrivi_riga(r, "@Dati della pompa di calore");
  scrivi_riga(r, "temperatura mandata:" + fr(c.t_mandata_pdc, 5, 1) + "°C");
  scrivi_riga(r, "fattore di correzione:" + fr(c.rapporto_pdc, 5, 3));
  scrivi_riga(r, "     test......W term    Potenza   W ass     COP");
  scrivi_riga(r, "               base      corr");
  scrivi_riga(r, "       °C      watt      watt      watt");
  // One row per whole degree from -5 to 14 °C: base output in W, output scaled by rapporto_pdc,
  // absorbed power as scaled output over COP, and the COP.
  for (int k = -5; k <= 14; ++k) {
    const double tt = k;
    const double p = potenza_tabella(t, c.t_mandata_pdc, tt);
    const double cop = cop_tabella(t, c.t_mandata_pdc, tt);
    scrivi_riga(r, fr(tt, 10, 1) + fr(p * 1000, 10, 0) + fr(p * 1000 * c.rapporto_pdc, 10, 0) +
                       fr(p * 1000 * c.rapporto_pdc / cop, 10, 0) + fr(cop, 10, 3));
  }
  scrivi_riga(r, "coefficiente di correzione Y del COP per effetto della regolazione di potenza "
                 "con inverter");
  scrivi_riga(r, "  carico %      Y");
  for (int carico = 10; carico <= 100; carico += 10)
    scrivi_riga(r, fr(carico, 10, 0) + fr(correzione_cop(carico), 10, 2));
}

}  // namespace quintaro
