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

// The axes of the tables are constants: supply 35, 45, 55 C; outdoor -10..16 C.
constexpr double asse_mandata[] = {0, 35, 45, 55};
constexpr double asse_esterna[] = {0, -10, -7, 2, 7, 12, 16};

void imposta_assi(TabellePdc& t) {
  for (int i = 1; i <= 3; ++i) t.t_mandata_tab[i] = asse_mandata[i];
  t.n_mandata = 3;
  for (int j = 1; j <= 6; ++j) t.t_esterna_tab[j] = asse_esterna[j];
  t.n_esterna = 6;
}

// Output or COP at a test point over the value at a neighbouring one, at most (either way).
constexpr double rapporto_vicini_max = 2;

constexpr double carico_y[5] = {0, 10, 26, 53, 100};
constexpr double coeff_y[5] = {0, 95, 96, 104, 100};

}  // namespace

namespace {

// Where (t_mandata, t_esterna) falls in the tables.
struct PuntoPdc {
  int i = 0, j = 0;  // supply column, outdoor row; 0 only for NaN inputs
  double f = 0;      // fraction along the supply axis
  double d_est = 0, ampiezza_est = 0;
};

PuntoPdc punto_pdc(double t_mandata, double t_esterna) {
  const auto& tm = asse_mandata;
  const auto& te = asse_esterna;
  if (t_esterna > 16) t_esterna = 16;
  if (t_esterna < -10) t_esterna = -10;
  if (t_mandata > 55) t_mandata = 55;
  if (t_mandata < 35) t_mandata = 35;
  PuntoPdc p;
  for (int k = 1; k <= 2 && p.i == 0; ++k)
    if (tm[k] <= t_mandata && t_mandata <= tm[k + 1]) p.i = k;
  for (int k = 1; k <= 5 && p.j == 0; ++k)
    if (te[k] <= t_esterna && t_esterna <= te[k + 1]) p.j = k;
  if (p.i == 0 || p.j == 0) return p;
  p.f = (t_mandata - tm[p.i]) / (tm[p.i + 1] - tm[p.i]);
  p.d_est = t_esterna - te[p.j];
  p.ampiezza_est = te[p.j + 1] - te[p.j];
  return p;
}

double interpola(const std::array<std::array<double, 4>, 18>& T, const PuntoPdc& p) {
  if (p.i == 0 || p.j == 0) return 0.0;
  const int i = p.i, j = p.j;
  const double y1 = T[j][i] + (T[j][i + 1] - T[j][i]) * p.f;
  const double y2 = T[j + 1][i] + (T[j + 1][i + 1] - T[j + 1][i]) * p.f;
  return y1 + (y2 - y1) * p.d_est / p.ampiezza_est;
}

}  // namespace

double valore_pdc(const TabellePdc& tab, int grandezza, double t_mandata, double t_esterna) {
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

namespace {

// Fields of a heat pump line: ';' and blank separate, runs count as one,
// ',' is the decimal point, at most 40 characters a field.
std::vector<std::string> campi_compressore(const std::string& riga) {
  std::vector<std::string> campi;
  std::string cur;
  auto chiudi = [&] {
    if (!cur.empty()) campi.push_back(taglia(cur, 40));
    cur.clear();
  };
  for (char ch : riga) {
    if (ch == ';' || ch == ' ' || ch == '\t')
      chiudi();
    else
      cur.push_back(ch == ',' ? '.' : ch);
  }
  chiudi();
  return campi;
}

}  // namespace

void estrapola_righe(TabellePdc& t) {
  // Carried a few kelvin past the last measured point, a steep slope could reach zero or
  // below; no heat pump loses half its output or COP in 3 or 4 K, so the extrapolated
  // value never falls below half the measured end of its column.
  auto almeno_meta = [](double v, double estremo) {
    const double meta = estremo / 2;
    return v < meta ? meta : v;
  };
  for (auto* T : {&t.tab_potenza, &t.tab_cop})
    for (int c = 1; c <= 3; ++c) {
      (*T)[1][c] = almeno_meta((*T)[2][c] - ((*T)[3][c] - (*T)[2][c]) * 3 / 9, (*T)[2][c]);
      (*T)[6][c] = almeno_meta((*T)[5][c] + ((*T)[5][c] - (*T)[4][c]) * 4 / 5, (*T)[5][c]);
    }
}

void leggi_compressore(TabellePdc& t, const std::string& percorso, Messaggi& m) {
  std::string testo;
  if (!leggi_file_dati(percorso, max_byte_pdc, testo, m)) return;
  const std::vector<std::string> righe = dividi_righe(testo);
  ProblemiFile prob(percorso);
  TabellePdc nuova;
  imposta_assi(nuova);
  bool ok = true;
  for (int l = 2; l <= 3; ++l) {
    auto& T = l == 2 ? nuova.tab_potenza : nuova.tab_cop;
    const char* cosa = l == 2 ? "potenze termiche" : "COP";
    if (static_cast<int>(righe.size()) < l) {
      prob.aggiungi(static_cast<std::size_t>(l), std::string("riga dei ") + cosa + " mancante");
      ok = false;
      continue;
    }
    const auto campi = campi_compressore(da_cp1252(righe[static_cast<std::size_t>(l - 1)]));
    if (campi.size() < 12) {
      prob.aggiungi(static_cast<std::size_t>(l), std::string("attesi 12 valori di ") + cosa +
                                                     ", trovati " + std::to_string(campi.size()));
      ok = false;
    } else if (campi.size() > 12) {
      prob.aggiungi(static_cast<std::size_t>(l),
                    std::to_string(campi.size() - 12) + " valori oltre il dodicesimo ignorati");
    }
    const Limite& lim = *trova_limite(l == 2 ? "potenza_pdc" : "cop");
    for (std::size_t n = 1; n <= 12 && n <= campi.size(); ++n) {
      double v = 0;
      std::string cosa;
      const bool letto = leggi_numero(campi[n - 1], v);
      if (letto && verifica_valore(lim, v, cosa)) {
        T[2 + (n - 1) / 3][1 + (n - 1) % 3] = v;
        continue;
      }
      if (!letto) cosa = "non numerico: \"" + campi[n - 1] + "\"";
      prob.aggiungi(static_cast<std::size_t>(l), "valore " + std::to_string(n) + " " + cosa);
      ok = false;
    }
  }
  if (ok) {
    // Neighbouring test points of a real heat pump, 5 to 10 K apart outdoors or 10 K apart in
    // supply, differ in output and in COP by tens of percent: a colder point may give more
    // output (an inverter run faster), defrosting may lower the COP at 2 C, but never twice as
    // much or half as much. Beyond that factor the table is mistyped and the interpolation
    // between the two points would carry the slip into every hour read there.
    for (int l = 2; l <= 3; ++l) {
      const auto& T = l == 2 ? nuova.tab_potenza : nuova.tab_cop;
      const std::string cosa = l == 2 ? "potenza termica" : "COP";
      const std::string unita = l == 2 ? " kW" : "";
      auto numero = [](int j, int c) { return (j - 2) * 3 + c; };
      auto controlla = [&](int j, int c, int j2, int c2) {
        // (j, c) the earlier point, (j2, c2) the next warmer one along one axis.
        const double prima = T[j][c], dopo = T[j2][c2];
        const bool doppio = prima > rapporto_vicini_max * dopo;
        if (!doppio && !(dopo > rapporto_vicini_max * prima)) return;
        const bool lungo_esterna = j2 != j;
        std::string dove_prima = lungo_esterna
                                     ? testo_numero(asse_esterna[j]) + " °C"
                                     : "mandata " + testo_numero(asse_mandata[c]) + " °C";
        prob.aggiungi(static_cast<std::size_t>(l),
                      "valore " + std::to_string(numero(j2, c2)) + " " + cosa + " = " +
                          testo_numero(dopo) + unita + " a " +
                          testo_numero(asse_esterna[j2]) + " °C esterni (mandata " +
                          testo_numero(asse_mandata[c2]) + " °C), ma il valore " +
                          std::to_string(numero(j, c)) + " a " + dove_prima + " è " +
                          testo_numero(prima) + unita +
                          (doppio ? ", più del doppio" : ", meno della metà") + ": tra " +
                          (lungo_esterna ? "due temperature esterne vicine"
                                         : "due temperature di mandata vicine") +
                          (l == 2 ? " la potenza" : " il COP") +
                          " di una pompa di calore non cambia più di 2 volte");
        ok = false;
      };
      for (int j = 2; j <= 5; ++j)
        for (int c = 1; c <= 3; ++c) {
          if (j < 5) controlla(j, c, j + 1, c);
          if (c < 3) controlla(j, c, j, c + 1);
        }
    }
  }
  estrapola_righe(nuova);
  if (ok) {
    nuova.caricata = true;
    t = nuova;
  } else {
    prob.aggiungi(0, "dati della pompa di calore non caricati: il calcolo non è possibile "
                     "finché il file non è corretto");
  }
  prob.invia(m);
}

double potenza_dispersa(double ricambi_orari, double volume, double kappa, double superficie,
                        double t_esterna) {
  return (ricambi_orari * volume * 1.22 * 1004 / 3600 + kappa * superficie) * (20 - t_esterna);
}

double potenza_dispersa(const Calcolo& c, double t_esterna) {
  return potenza_dispersa(c.ricambi_orari, c.volume, c.kappa, c.superficie, t_esterna);
}

bool dimensiona_pdc(Calcolo& c, std::string& errore) {
  c.potenza_bilancio = potenza_dispersa(c, c.t_bilancio_pdc);
  const double p = potenza_tabella(c.dati->pdc, c.t_mandata_pdc, c.t_bilancio_pdc);
  if (!(p > 0)) {
    c.rapporto_pdc = 0;
    errore = "La pompa di calore non fornisce potenza a " + fr(c.t_bilancio_pdc, 0, 1) +
             " °C esterni e mandata " + fr(c.t_mandata_pdc, 0, 1) +
             " °C: mancano i dati di \"ilmiocompressore.csv\".";
    return false;
  }
  c.rapporto_pdc = c.potenza_bilancio / (p * 1000);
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
