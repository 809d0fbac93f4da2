/*
 * Reads a wall's layers, from the archive or from a project's fixed copy, and checks them. It
 * turns each massive layer into equally spaced nodes with conductances and capacities per square
 * metre, prints the node and layer tables, computes K and the design heat loss, and picks the time
 * step. prepara_parete runs these in a fixed order on one shared Calcolo: leggi_strati, then
 * costruisci_nodi, then stampa_nodi, then stampa_strati (which sets c.kappa), then
 * calcola_dispersione (which reads it), then dimensiona_pdc, and last dt_ammissibile. Layer and
 * node tables are indexed from 1.
 */
#include "engine/parete.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/formato.h"
#include "common/testo.h"
#include "data/dati.h"
#include "engine/pompa_calore.h"
#include "engine/stato.h"

namespace quintaro {

namespace {

std::string nome_parete(const Tparete& p, std::uint16_t w) {
  return "parete " + std::to_string(w) + " \"" + p.nome + "\"";
}

// Thickness in mm: under 30 gives 3 nodes, 30 to 120 inclusive gives 5, and anything thicker gives
// 8. For example, 120 mm gets 5 nodes and 121 mm gets 8.
std::uint16_t nodi_per_spessore(double spessore) {
  if (spessore < 30) return 3;
  if (spessore <= 120) return 5;
  return 8;
}

// Node spacing of a massive layer, m.
double passo(const Tstrato& s, std::uint16_t m) { return s.spessore / ((m - 1) * 1000.0); }

}  // namespace

// The depth is in metres and the thickness is converted from mm. Example: lambda 1, rho 2000, c
// 1000 gives depth sqrt(86400 / 6.283e6) ≈ 0.117 m. A 300 mm layer then needs ceil(0.9 / 0.117) =
// 8 intervals, so 9 nodes. The negated test below also catches NaN.
std::uint32_t nodi_strato_raffinato(const Tstrato& s) {
  const double profondita = std::sqrt(s.lambda * 86400 / (M_PI * s.massa_vol * s.calore_spec));
  const double intervalli = std::ceil(3 * (s.spessore / 1000) / profondita);
  // Beyond any node table: the caller refuses the wall.
  if (!(intervalli < 1e6)) return 1000000;
  // At least 3 nodes, so every massive layer has two face nodes and at least one inner node, and m
  // - 1 in the spacing is never zero.
  return std::max<std::uint32_t>(3, static_cast<std::uint32_t>(intervalli) + 1);
}

// Kinds: 0 is a massless resistance from thickness and conductivity, 1 is massive, 2 takes lambda
// as a conductance, and 3 (set only by leggi_strati_parete) is a given resistance. Outside the
// refined model, a layer with no density and no specific heat is kind 2. Otherwise lambda below
// 0.1 makes it kind 0 and the rest are massive.
std::uint8_t tipo_strato(const Calcolo& c, const Tstrato& s) {
  if (c.modello_nodi == 1 && s.massa_vol * s.calore_spec > 0) return 1;
  if (s.massa_vol == 0 && s.calore_spec == 0) return 2;
  return s.lambda < 0.1 ? 0 : 1;
}

std::uint32_t nodi_di_strato(const Calcolo& c, const Tstrato& s) {
  return c.modello_nodi == 1 ? nodi_strato_raffinato(s) : nodi_per_spessore(s.spessore);
}

// The fixed copy takes precedence over the archive wall with the same number; archive walls are
// numbered 1..n_pareti.
const Tparete* parete_in_uso(const Calcolo& c, std::uint16_t w) {
  if (c.parete_fissata && c.parete_fissata->numero == w) return &c.parete_fissata->parete;
  if (w >= 1 && w <= c.dati->n_pareti) return &c.dati->pareti[w];
  return nullptr;
}

// out is reset first, so nothing from an earlier call survives. Layers with no material code keep
// a default material.
bool parete_archivio(const Dati& d, std::uint16_t w, PareteFissata& out) {
  if (w < 1 || w > d.n_pareti) return false;
  out = PareteFissata{};
  out.numero = w;
  out.parete = d.pareti[w];
  for (std::size_t j = 1; j <= max_strati_parete; ++j) {
    const std::int32_t k = out.parete.codice[j];
    if (k < 1) continue;
    if (k <= d.n_materiali) {
      out.materiali[j] = d.materiali[static_cast<std::size_t>(k)];
      out.materiali[j].lambda = 0;  // the layer's own conductivity is the one used
    } else {
      // The layer keeps a default material carrying this defect, and leggi_strati_parete refuses
      // it with this text when the wall is read.
      out.materiali[j].difetto = "non esiste nell'archivio dei materiali (" +
                                 std::to_string(d.n_materiali) + " materiali)";
    }
  }
  return true;
}

// The fixed copy is returned whole, materials included, so the archive is not consulted for it.
bool parete_calcolata(const Calcolo& c, std::uint16_t w, PareteFissata& out) {
  if (c.parete_fissata && c.parete_fissata->numero == w) {
    out = *c.parete_fissata;
    return true;
  }
  return parete_archivio(*c.dati, w, out);
}

// For the fixed copy, its own materials are passed, so the material-number range check in
// leggi_strati_parete is skipped.
bool leggi_strati(Calcolo& c, std::uint16_t w, std::string& errore) {
  if (c.parete_fissata && c.parete_fissata->numero == w)
    return leggi_strati_parete(c, c.parete_fissata->parete, w, errore,
                               &c.parete_fissata->materiali);
  const Dati& d = *c.dati;
  if (w < 1 || w > d.n_pareti) {
    errore = "La parete " + std::to_string(w) + " non esiste: l'archivio contiene " +
             std::to_string(d.n_pareti) + " pareti.";
    return false;
  }
  return leggi_strati_parete(c, d.pareti[w], w, errore);
}

// Everything is checked on a local layer array. c.strati and c.n_strati are written only at the
// end, so a refused wall leaves them as they were. Nodes are counted here only to check them
// against max_nodi; costruisci_nodi counts them again.
bool leggi_strati_parete(Calcolo& c, const Tparete& p, std::uint16_t w, std::string& errore,
                         const std::array<Tmateriale, max_strati_parete + 1>* propri) {
  const Dati& d = *c.dati;
  if (!p.difetto.empty()) {
    errore = "La " + nome_parete(p, w) + " non è utilizzabile: " + p.difetto + ".";
    return false;
  }
  std::array<Tstrato, max_strati + 1> strati{};
  std::uint16_t n = 0;
  std::uint32_t nodi = 0;
  // A layer is there when it has a material or a text; the first one with neither ends
  // the wall.
  const auto presente = [&](std::uint16_t j) {
    return p.codice[j] >= 1 || !p.materiale[j].empty();
  };
  for (std::uint16_t j = 1; j <= max_strati_parete; ++j) {
    Tstrato& s = strati[j];
    if (!presente(j)) {
      // A layer after an empty one would be silently lost.
      for (std::uint16_t k = j + 1; k <= max_strati_parete; ++k)
        if (presente(k)) {
          errore = "La " + nome_parete(p, w) + " ha lo strato " + std::to_string(j) +
                   " vuoto seguito dallo strato " + std::to_string(k) +
                   ": gli strati dopo il primo vuoto non sarebbero calcolati.";
          return false;
        }
      break;
    }
    // Without a material: thickness and conductivity give kind 0, conductivity with zero thickness
    // gives kind 2, and both zero with a finite positive resistance give kind 3. Any other
    // combination is refused.
    if (p.codice[j] < 1) {
      // No material, so no mass: the layer is a resistance between its neighbours, given
      // by thickness and conductivity, by its conductance, or typed.
      const std::string quale = nome_parete(p, w) + ", strato " + std::to_string(j) + " (" +
                                p.materiale[j] + ")";
      n = j;
      s.nome = taglia(p.materiale[j], 50);
      s.lambda = p.lambda_cond[j];
      s.spessore = p.spessore[j];
      if (s.lambda > 0 && s.spessore > 0) {
        s.tipo = 0;
      } else if (s.lambda > 0 && s.spessore == 0) {
        s.tipo = 2;
      } else if (s.lambda == 0 && s.spessore == 0 && p.resistenza[j] > 0 &&
                 std::isfinite(p.resistenza[j])) {
        s.tipo = 3;
        s.resistenza = p.resistenza[j];
      } else {
        errore = "La " + quale +
                 " non ha materiale e la sua resistenza non è definita: indicare conduttività "
                 "e spessore, la conduttanza o la resistenza.";
        return false;
      }
      continue;
    }
    const std::string quale = nome_parete(p, w) + ", strato " + std::to_string(j) + " (" +
                              p.materiale[j] + ")";
    // The range check applies only to the archive; with propri, each layer's material comes from
    // the copy by layer position.
    if (!propri && p.codice[j] > d.n_materiali) {
      errore = "La " + quale + " usa il materiale " + std::to_string(p.codice[j]) +
               ", che non esiste nell'archivio dei materiali (" + std::to_string(d.n_materiali) +
               " materiali).";
      return false;
    }
    s.codice = static_cast<std::uint16_t>(p.codice[j]);
    const Tmateriale& mat = propri ? (*propri)[j] : d.materiali[s.codice];
    if (!mat.difetto.empty()) {
      errore = "La " + quale + " usa il materiale " + std::to_string(p.codice[j]) +
               ", che non è utilizzabile: " + mat.difetto + ".";
      return false;
    }
    n = j;
    s.lambda = p.lambda_cond[j];
    s.spessore = p.spessore[j];
    s.calore_spec = mat.calore_spec;
    s.massa_vol = mat.massa_vol;
    s.nome = taglia(mat.nome, 50);
    // The kind depends on c.modello_nodi, so one wall can split into different numbers of massive
    // layers under the two models.
    s.tipo = tipo_strato(c, s);
    // This is checked for massive layers too, since their spacing conductance lambda / dx would
    // otherwise be zero or negative.
    if (!(s.lambda > 0)) {
      errore = "La " + quale + " ha " +
               (s.tipo == 2 ? "conduttanza" : "conduttività") +
               " nulla o negativa: la sua resistenza termica sarebbe infinita.";
      return false;
    }
    if (s.tipo == 1) {
      if (!(s.spessore > 0)) {
        errore = "La " + quale + " è uno strato massivo di spessore nullo: indicare lo spessore.";
        return false;
      }
      if (!(s.massa_vol > 0 && s.calore_spec > 0)) {
        errore = "La " + quale + " ha densità o calore specifico nulli o negativi.";
        return false;
      }
      // The total counts face nodes before interface merging, so it can exceed the final n_nodi by
      // one per pair of touching massive layers.
      nodi += nodi_di_strato(c, s);
    }
  }
  if (n == 0) {
    errore = "La " + nome_parete(p, w) + " non ha strati: nulla da calcolare.";
    return false;
  }
  // At least one massive layer is required: only massive layers produce nodes, and without nodes
  // the room sees no wall.
  if (nodi == 0) {
    errore = "La " + nome_parete(p, w) +
             " non ha strati massivi (solo isolanti o intercapedini): senza nodi il calcolo "
             "ignorerebbe le dispersioni della parete.";
    return false;
  }
  if (nodi > max_nodi) {
    errore = "La " + nome_parete(p, w) + " richiede " + std::to_string(nodi) +
             " nodi: il massimo è " + std::to_string(max_nodi) +
             (c.modello_nodi == 1
                  ? " (modello nodi raffinato). Usare il modello nodi 0 o ridurre gli strati."
                  : ". Ridurre il numero di strati massivi.");
    return false;
  }
  c.strati = strati;
  c.n_strati = n;
  return true;
}

// Each node's layer is the first layer whose primo..ultimo range contains it. After merging, a
// shared interface node lies in the earlier layer's range.
void stampa_nodi(Calcolo& c) {
  Righe& r = c.righe;
  scrivi_riga(r, "@Dati parete");
  scrivi_riga(r, "nodo............CSX.......CDX.......MCS...strato");
  // Reset so the stored value is the largest ratio over this wall's nodes only.
  c.parametro_convergenza = 0;
  for (std::uint16_t k = 1; k <= c.n_nodi; ++k) {
    std::uint16_t strato = 0;
    for (std::uint16_t i = 1; i <= c.n_strati && strato == 0; ++i)
      if (c.primo_nodo[i] != 0 && c.primo_nodo[i] <= k && k <= c.ultimo_nodo[i]) strato = i;
    std::string s = "      " + fi(k, 3) + fr(c.csx[k], 10, 3) + fr(c.cdx[k], 10, 3) +
                    fr(c.mcs[k], 10, 0) + fi(strato, 5);
    if (c.mcs[k] > 0) {
      // The explicit update is stable when the node's total conductance times dt
      // does not exceed its capacity.
      const double rapporto = (c.csx[k] + c.cdx[k]) * c.dt / c.mcs[k];
      c.parametro_convergenza = std::max(c.parametro_convergenza, rapporto);
      s += fr(rapporto, 10, 3);
    }
    scrivi_riga(r, s);
  }
  scrivi_riga(r, "parametro convergenza:" + fr(c.parametro_convergenza, 7, 3) +
                     (c.parametro_convergenza <= 1 ? " OK minore di 1" : " OK maggiore di 1"));
  // The room air is updated by the same explicit rule: its own ratio, not in the table.
  c.rapporto_ambiente = conduttanza_ambiente(c) * c.dt / c.capacita_ambiente;
  // The scheme's own limit; the regulated room, which needs K and the heat pump's size, is
  // added by prepara_parete.
  c.dt_massimo_stabile = dt_stabile(c);
  scrivi_riga(r, "dt massimo stabile[sec]:" + fr(c.dt_massimo_stabile, 7, 0));
}

// Density 1.22 kg/m³ times air changes per hour, volume in m³ and 1004 J/(kg·°C), over 3600 s,
// gives W/°C. Example: 0.5 changes and 50 m³ give about 8.51 W/°C.
double conduttanza_ventilazione(const Calcolo& c) {
  return 1.22 * c.ricambi_orari * c.volume * 1004 / 3600;
}

// The last node's room-side conductance is per m², so it is multiplied by the area; with no nodes,
// only ventilation remains.
double conduttanza_ambiente(const Calcolo& c) {
  const double parete = c.n_nodi > 0 ? c.cdx[c.n_nodi] * c.superficie : 0.0;
  return parete + conduttanza_ventilazione(c);
}

// Only divisors of 3600 are tried, from the largest down, so an hour is always a whole number of
// steps. Example: a node with capacity 40000 and total conductance 50 allows 800 s; 800 does not
// divide 3600, so 720 is returned if the room also allows it.
double dt_stabile(const Calcolo& c) {
  const double g_ambiente = conduttanza_ambiente(c);
  for (int d = 3600; d >= 1; --d) {
    if (3600 % d != 0) continue;
    // The negated comparison lets a ratio of exactly 1 pass.
    bool ok = !(g_ambiente * d / c.capacita_ambiente > 1);
    for (std::uint16_t k = 1; k <= c.n_nodi && ok; ++k)
      if (c.mcs[k] > 0 && (c.csx[k] + c.cdx[k]) * d / c.mcs[k] > 1) ok = false;
    if (ok) return d;
  }
  return 0;
}

RegolazioneAmbiente regolazione_ambiente(const Calcolo& c) {
  return regolazione_ambiente(c, conduttanza_ambiente(c), c.rapporto_pdc);
}

// The table maximum is in kW, so it is multiplied by 1000 and by the room's heat pump ratio. Ti is
// in minutes. Example: 6000 W over a 2 °C band gives Kp 3000 W/°C, and Ti 10 gives Ki = 3000 / 600
// = 5 W/(°C·s). When the guard fails, both gains stay 0.
RegolazioneAmbiente regolazione_ambiente(const Calcolo& c, double conduttanza, double rapporto_pdc) {
  RegolazioneAmbiente r;
  r.conduttanza = conduttanza;
  r.potenza_massima = potenza_tabella_massima(c.dati->pdc, c.t_mandata_pdc) * 1000 * rapporto_pdc;
  r.banda = c.t_max_reg - c.t_min_reg;
  const double ti = c.reg_ambiente.tempo_integrale;
  // Without a band or an integral time the run is refused before it starts.
  if (r.banda > 0 && ti > 0 && r.potenza_massima > 0) {
    r.guadagno_p = r.potenza_massima / r.banda;
    r.guadagno_i = r.guadagno_p / (60 * ti);
  }
  return r;
}

double rapporto_regolazione(const RegolazioneAmbiente& r, double capacita, double dt) {
  return dt * (r.conduttanza + r.guadagno_p) / capacita;
}

double rapporto_integrale(const RegolazioneAmbiente& r, double capacita, double dt) {
  return dt * dt * r.guadagno_i / capacita;
}

// a ≤ 1.5 requires C ≥ dt(G + Kp) / 1.5, and b ≤ 1 requires C ≥ dt² Ki; the larger bound wins.
// Example: dt 1, G 100, Kp 3000, Ki 5 gives max(2066.7, 5) = 2066.7 J/°C.
double capacita_per_dt(const RegolazioneAmbiente& r, double dt) {
  return std::max(dt * (r.conduttanza + r.guadagno_p) / limite_regolazione, dt * dt * r.guadagno_i);
}

// This is the same divisor-of-3600 search as dt_stabile. Zero gains leave only the room's own
// conductance in a, still held to 1.5.
double dt_regolazione(const Calcolo& c) {
  const RegolazioneAmbiente r = regolazione_ambiente(c);
  for (int d = 3600; d >= 1; --d) {
    if (3600 % d != 0) continue;
    if (!(rapporto_regolazione(r, c.capacita_ambiente, d) > limite_regolazione) &&
        !(rapporto_integrale(r, c.capacita_ambiente, d) > 1))
      return d;
  }
  return 0;
}

// Both searches return divisors of 3600 or 0, so the minimum is one as well, and it is 0 when
// either search fails.
double dt_ammissibile(const Calcolo& c) { return std::min(dt_stabile(c), dt_regolazione(c)); }

// The cause is chosen in order: the regulator when the scheme alone has a stable step, then the
// room air when it is tighter than every node, and otherwise the tightest node.
std::string motivo_nessun_dt(const Calcolo& c, std::uint16_t w) {
  if (dt_stabile(c) > 0) {
    // The scheme is stable at some step: it is the regulated room that needs less than 1 s.
    const RegolazioneAmbiente r = regolazione_ambiente(c);
    return "Nessun intervallo di tempo di almeno 1 s fa convergere l'ambiente regolato: la "
           "capacità termica ambiente (" + fr(c.capacita_ambiente, 0, 0) + " J/°C) divisa per "
           "la conduttanza dell'ambiente (" + fr(r.conduttanza, 0, 1) + " W/°C) più il "
           "guadagno del regolatore (" + fr(r.guadagno_p, 0, 1) + " W/°C: la pompa di calore "
           "fino a " + fr(r.potenza_massima, 0, 0) + " W sulla banda di " + fr(r.banda, 0, 2) +
           " °C) dà " + fr(c.capacita_ambiente / (r.conduttanza + r.guadagno_p), 0, 3) +
           " s; il passo può esserne al più " + fr(limite_regolazione, 0, 1) +
           " volte: meno di 1 s. Usare una capacità termica ambiente di almeno " +
           fr(std::ceil(capacita_per_dt(r, 1)), 0, 0) +
           " J/°C (in J/°C, non kJ/°C) o allargare la banda di regolazione.";
  }
  // The tightest node: the smallest capacity over conductance, i.e. the largest dt it allows.
  double limite = 1e300;
  std::uint16_t nodo = 0;
  for (std::uint16_t k = 1; k <= c.n_nodi; ++k) {
    const double g = c.csx[k] + c.cdx[k];
    if (c.mcs[k] > 0 && g > 0 && c.mcs[k] / g < limite) {
      limite = c.mcs[k] / g;
      nodo = k;
    }
  }
  const double g_amb = conduttanza_ambiente(c);
  // The room is named when no node has both capacity and conductance, or when its own capacity
  // over conductance falls below the tightest node's.
  if (nodo == 0 || c.capacita_ambiente / g_amb < limite) {
    return "Nessun intervallo di tempo rende stabile il calcolo: la capacità termica "
           "ambiente (" + fr(c.capacita_ambiente, 0, 0) + " J/°C) divisa per la conduttanza "
           "dell'ambiente (" + fr(g_amb, 0, 1) + " W/°C: parete lato ambiente " +
           fr(g_amb - conduttanza_ventilazione(c), 0, 1) + ", ventilazione " +
           fr(conduttanza_ventilazione(c), 0, 1) + ") dà " + fr(c.capacita_ambiente / g_amb, 0, 3) +
           " s, meno di 1 s. Aumentare la capacità termica ambiente (in J/°C, non kJ/°C) "
           "o ridurre superficie, volume o ricambi orari.";
  }
  // Same layer lookup as in stampa_nodi; strato stays 0 when the node lies in no layer range, and
  // the layer details are then left out.
  std::uint16_t strato = 0;
  for (std::uint16_t i = 1; i <= c.n_strati && strato == 0; ++i)
    if (c.primo_nodo[i] != 0 && c.primo_nodo[i] <= nodo && nodo <= c.ultimo_nodo[i]) strato = i;
  // An unknown wall number gives an empty name instead of a null dereference.
  std::string s = "Nessun intervallo di tempo rende stabile la parete " + std::to_string(w) +
                  " \"" + (parete_in_uso(c, w) ? parete_in_uso(c, w)->nome : std::string()) +
                  "\": il nodo " + std::to_string(nodo);
  if (strato > 0)
    s += " (strato " + std::to_string(strato) + ", " + c.strati[strato].nome + ", " +
         fr(c.strati[strato].spessore, 0, 6) + " mm)";
  s += " ha capacità " + fr(c.mcs[nodo], 0, 6) + " J/(m²·°C) e conduttanze " +
       fr(c.csx[nodo] + c.cdx[nodo], 0, 1) + " W/(m²·°C): la sua capacità divisa per le "
       "conduttanze dà " + fr(limite, 0, 6) +
       " s, meno di 1 s. Lo strato è troppo sottile per lo schema esplicito: aumentarne lo "
       "spessore o toglierlo dalla parete.";
  return s;
}

// Besides printing, this sets c.kappa, which calcola_dispersione reads. MC sums only massive
// layers, in J/(m²·°C).
void stampa_strati(Calcolo& c) {
  Righe& r = c.righe;
  scrivi_riga(r, "strati=" + fi(c.n_strati, 3) + " nodi totali=" + fi(c.n_nodi, 4));
  scrivi_riga(r, "strato.......codice....lambda...massa ........cal ..spess....RES     inizio   "
                 "fine...kappa");
  scrivi_riga(r, "                                vol .........spec            term");
  scrivi_riga(r, "                       W/m°C    kg/mc     j(kg°C)     mm      ");
  double R = 0, MC = 0;
  for (std::uint16_t i = 1; i <= c.n_strati; ++i) {
    const Tstrato& s = c.strati[i];
    const double Ri = s.tipo == 3   ? s.resistenza
                      : s.tipo == 2 ? 1 / s.lambda
                                    : 0.001 * s.spessore / s.lambda;
    R += Ri;
    if (s.tipo == 1) MC += s.spessore / 1000 * s.massa_vol * s.calore_spec;
    scrivi_riga(r, "      " + fi(i, 3) + fi(s.codice, 10) + fr(s.lambda, 10, 3) +
                       fr(s.massa_vol, 10, 3) + fr(s.calore_spec, 10, 3) +
                       fr(s.spessore, 10, 3) + fr(Ri, 6, 3) + fi(c.primo_nodo[i], 3) +
                       fi(c.ultimo_nodo[i], 3) + "  " + s.nome);
  }
  // Example: alfa_interno 8, alfa_esterno 25 and R 2 give K = 1 / (0.125 + 2 + 0.04) ≈ 0.462
  // W/(m²·°C).
  c.kappa = 1 / (1 / c.alfa_interno + R + 1 / c.alfa_esterno);
  scrivi_riga(r, "Resistenza termica[mq°C/watt]:" + fr(R, 6, 3));
  scrivi_riga(r, "Trasmittanza[watt/mq°C]      :" + fr(c.kappa, 6, 3));
  scrivi_riga(r, "MC totale[J/°C]              :" + fr(MC, 6, 0));
}

// Unlike stampa_strati, this neither stores c.kappa nor writes report lines.
double kappa_strati(const Calcolo& c) {
  double R = 0;
  for (std::uint16_t i = 1; i <= c.n_strati; ++i) {
    const Tstrato& s = c.strati[i];
    const double Ri = s.tipo == 3   ? s.resistenza
                      : s.tipo == 2 ? 1 / s.lambda
                                    : 0.001 * s.spessore / s.lambda;
    R += Ri;
  }
  return 1 / (1 / c.alfa_interno + R + 1 / c.alfa_esterno);
}

// Ventilation (the same product as conduttanza_ventilazione) plus K times area, over the
// difference between 20 °C and the balance temperature. Example: 8.51 + 0.462 × 10 = 13.13 W/°C
// over 25 °C gives about 328 W. c.kappa must already be set.
double calcola_dispersione(const Calcolo& c) {
  return (c.ricambi_orari * c.volume * 1.22 * 1004 / 3600 + c.kappa * c.superficie) *
         (20 - c.t_bilancio_pdc);
}

// This needs layers from a successful leggi_strati. Node k's csx links it to node k-1 (for node 1,
// to outdoors) and its cdx to node k+1 (for the last node, to the room), all per m². Layers with
// no nodes keep 0 in primo_nodo and ultimo_nodo.
void costruisci_nodi(Calcolo& c) {
  const std::uint16_t n = c.n_strati;
  auto& st = c.strati;
  // 2. Clear the layer-indexed node tables
  for (std::uint16_t i = 1; i <= n; ++i) c.primo_nodo[i] = c.ultimo_nodo[i] = c.nodi_strato[i] = 0;
  // 3. Count nodes
  c.n_nodi = 0;
  for (std::uint16_t i = 1; i <= n; ++i)
    if (st[i].tipo == 1) {
      c.nodi_strato[i] = static_cast<std::uint16_t>(nodi_di_strato(c, st[i]));
      c.n_nodi = static_cast<std::uint16_t>(c.n_nodi + c.nodi_strato[i]);
    }
  // 4.
  for (std::uint16_t k = 1; k <= c.n_nodi; ++k) c.csx[k] = c.cdx[k] = 0;
  // 5. Equally spaced nodes, one on each face of a massive layer
  for (std::uint16_t i = 1; i <= n; ++i) {
    if (st[i].tipo != 1) continue;
    // Example: a 200 mm layer with 5 nodes has dx 0.05 m. With lambda 1, rho 2000 and c 1000, G is
    // 20 and h is 50000 J/(m²·°C). Face nodes carry a half cell h; inner nodes carry 2h.
    const std::uint16_t m = c.nodi_strato[i];
    std::uint16_t prima = 1;
    // Non-massive layers add 0 here, since their counts were cleared in step 2.
    for (std::uint16_t k = 1; k < i; ++k) prima = static_cast<std::uint16_t>(prima + c.nodi_strato[k]);
    c.primo_nodo[i] = prima;
    c.ultimo_nodo[i] = static_cast<std::uint16_t>(prima + m - 1);
    const double dx = passo(st[i], m);
    const double G = st[i].lambda / dx;
    const double h = st[i].massa_vol * st[i].calore_spec * dx / 2;
    for (std::uint16_t k = c.primo_nodo[i]; k <= c.ultimo_nodo[i]; ++k) {
      if (k == c.primo_nodo[i]) {
        c.cdx[k] = G;
        c.mcs[k] = h;
      } else if (k == c.ultimo_nodo[i]) {
        c.csx[k] = G;
        c.mcs[k] = h;
      } else {
        c.csx[k] = G;
        c.cdx[k] = G;
        c.mcs[k] = 2 * h;
      }
    }
  }
  // 6. Resistances on the outdoor side of each massive layer
  double R = 1 / c.alfa_esterno;
  for (std::uint16_t i = 1; i <= n; ++i) {
    if (st[i].tipo == 0) R += st[i].spessore / 1000 / st[i].lambda;
    if (st[i].tipo == 2) R += 1 / st[i].lambda;
    if (st[i].tipo == 3) R += st[i].resistenza;
    if (st[i].tipo == 1) {
      if (R != 0) c.csx[c.primo_nodo[i]] = 1 / R;
      R = 0;
    }
  }
  // 7. ... and on the room side
  R = 1 / c.alfa_interno;
  for (std::uint16_t i = n; i >= 1; --i) {
    if (st[i].tipo == 0) R += st[i].spessore / 1000 / st[i].lambda;
    if (st[i].tipo == 2) R += 1 / st[i].lambda;
    if (st[i].tipo == 3) R += st[i].resistenza;
    if (st[i].tipo == 1) {
      if (R != 0) c.cdx[c.ultimo_nodo[i]] = 1 / R;
      R = 0;
    }
  }
  // 8a. Touching massive layers
  for (std::uint16_t i = 1; i + 1 <= n; ++i) {
    if (st[i].tipo != 1 || st[i + 1].tipo != 1) continue;
    const double dx1 = passo(st[i], c.nodi_strato[i]);
    const double dx2 = passo(st[i + 1], c.nodi_strato[i + 1]);
    const std::uint16_t u = c.ultimo_nodo[i], p = c.primo_nodo[i + 1];
    c.cdx[u] = st[i + 1].lambda / dx2;
    c.csx[p] = st[i].lambda / dx1;
    const double mc = st[i].massa_vol * st[i].calore_spec * dx1 / 2 +
                      st[i + 1].massa_vol * st[i + 1].calore_spec * dx2 / 2;
    c.mcs[u] = mc;
    c.mcs[p] = mc;
  }
  // 8b. Merge the two face nodes of each interface into one
  for (std::uint16_t i = 1; i + 1 <= n; ++i) {
    const std::uint16_t u = c.ultimo_nodo[i];
    if (u == 0 || c.primo_nodo[i + 1] != u + 1) continue;
    for (std::uint16_t k = static_cast<std::uint16_t>(u + 2); k <= c.n_nodi; ++k) {
      c.csx[k - 1] = c.csx[k];
      c.cdx[k - 1] = c.cdx[k];
      c.mcs[k - 1] = c.mcs[k];
    }
    --c.ultimo_nodo[i + 1];
    for (std::uint16_t k = static_cast<std::uint16_t>(i + 2); k <= n; ++k) {
      if (c.primo_nodo[k] != 0) --c.primo_nodo[k];
      if (c.ultimo_nodo[k] != 0) --c.ultimo_nodo[k];
    }
    --c.n_nodi;
  }
}

// Order matters: stampa_strati must set K before calcola_dispersione reads it, and dt_ammissibile
// must come after dimensiona_pdc. Its result replaces the scheme-only step that stampa_nodi
// stored.
bool prepara_parete(Calcolo& c, std::uint16_t w, std::string& errore) {
  // Refuse before touching anything when the heat pump cannot be sized.
  if (!(potenza_tabella(c.dati->pdc, c.t_mandata_pdc, c.t_bilancio_pdc) > 0)) {
    errore = "Impossibile dimensionare la pompa di calore: potenza nulla a " +
             fr(c.t_bilancio_pdc, 0, 1) + " °C esterni (mandata " + fr(c.t_mandata_pdc, 0, 1) +
             " °C). Controllare il file \"ilmiocompressore.csv\".";
    return false;
  }
  // 1. Layers
  if (!leggi_strati(c, w, errore)) return false;
  costruisci_nodi(c);
  // 9-10. Reports and K
  stampa_nodi(c);
  stampa_strati(c);
  // 11. Design heat loss and heat pump sizing
  c.potenza_bilancio = calcola_dispersione(c);
  // A local string is used so that errore is written only when sizing fails.
  std::string e;
  if (!dimensiona_pdc(c, e)) {
    errore = e;
    return false;
  }
  c.dt_massimo_stabile = dt_ammissibile(c);
  return true;
}

}  // namespace quintaro
