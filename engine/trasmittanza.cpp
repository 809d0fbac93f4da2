/*
 * Computes the transmittance K of an archived wall from its layers and formats U, K and surface
 * resistances as text. It also lists the wall archive and finds layers whose conductivity no
 * longer matches their material's. aggiorna_strati updates those layers and relies on strati_di
 * listing them wall by wall to recompute each wall's K once. Values written back pass through
 * come_nel_file, so they equal what the wall file would hold. The file also checks wall names and
 * layer texts for the file. Walls and layers are counted from 1.
 */
#include "engine/trasmittanza.h"

#include "data/archivio.h"
#include "common/formato.h"
#include "common/testo.h"

namespace quintaro {

// Cases are tried in order. A nonzero a with zero b gives 1/a. Both nonzero give b × 0.001 / a, so
// a = 0.8 and b = 250 give 0.3125. Both zero pass r through unchanged. A zero a with a nonzero b
// gives 0.
double resistenza_strato(double a, double b, double r) {
  if (a != 0 && b == 0) return 1 / a;
  if (a != 0) return b * 0.001 / a;
  if (b == 0) return r;
  return 0;
}

double resistenza_liminare(std::uint16_t posizione, std::uint16_t tipo_parete) {
  // Only type 1 gets a surface resistance; any other type, or a position outside 1..3, adds 0, so
  // K is then 1 / (sum of the layers).
  if (tipo_parete != 1) return 0;
  switch (posizione) {
    case 1: return 0.193;
    case 2: return 0.10;
    case 3: return 0.11;
    default: return 0;
  }
}

double come_nel_file(double v) {
  double letto = 0;
  // Formats v with width 6 and three decimals, then reads the text back, so 0.49863 returns as
  // 0.499; if the text does not parse, v is returned as is.
  return leggi_numero(fr(v, 6, 3), letto) ? letto : v;
}

std::string testo_trasmittanza(double u, int larghezza) {
  return fr(u, larghezza, 3);
}

std::string testo_resistenza(double r) {
  std::string s = fr(r, 0, 4);
  // Trailing zeros go, the first decimal stays: 0.0500 -> 0.05, 0.1000 -> 0.10.
  const std::size_t punto = s.find('.');
  if (punto == std::string::npos) return s;
  while (s.size() > punto + 3 && s.back() == '0') s.pop_back();
  return s;
}

std::string testo_u(double u, double rsi, double rse) {
  return "U = " + testo_trasmittanza(u) + " W/m²K (Rsi " + testo_resistenza(rsi) + ", Rse " +
         testo_resistenza(rse) + " m²K/W)";
}

std::string testo_k_archivio(double k, double rs) {
  // A zero rs is what a wall that is not opaque, or has a position outside 1..3, gets from
  // resistenza_liminare, so the text names no figure.
  if (rs == 0) return "K = " + testo_trasmittanza(k) + " W/m²K (senza resistenze liminari)";
  return "K = " + testo_trasmittanza(k) + " W/m²K (Rsi + Rse " + testo_resistenza(rs) + " m²K/W)";
}

double calcola_trasmittanza(Tparete& p) {
  double S = 0;
  // The loop stops at the first empty layer text, so layers after a gap take no part in K; each
  // visited layer's resistenza is overwritten with its recomputed value.
  for (int j = 1; j <= max_strati_parete && !p.materiale[j].empty(); ++j) {
    p.resistenza[j] = resistenza_strato(p.lambda_cond[j], p.spessore[j], p.resistenza[j]);
    S += p.resistenza[j];
  }
  // Layers with no resistance at all give K = 0 instead of dividing by zero. Example: layers
  // 0.3125 and 1.5 on an opaque vertical wall give 1 / (1.8125 + 0.193) ≈ 0.49863.
  p.trasmittanza = S != 0 ? 1 / (S + resistenza_liminare(p.posizione, p.tipo_parete)) : 0;
  return p.trasmittanza;
}

}  // namespace quintaro

#include "common/formato.h"
#include "common/testo.h"
#include "data/dati.h"
#include "engine/righe.h"

namespace quintaro {

namespace {

// Text filled with blanks or cut to n characters.
std::string campo(const std::string& s, std::size_t n) {
  const std::size_t k = n_caratteri(s);
  return k >= n ? taglia(s, n) : s + std::string(n - k, ' ');
}

std::string difetto_comune(const std::string& t, std::size_t massimo) {
  // The checks run in this order, and the first that fails is the only reason given; an empty
  // result means the text can be written.
  if (t.find(';') != std::string::npos) return "contiene \";\", il separatore del file";
  if (t.find_first_of("\r\n") != std::string::npos) return "contiene un a capo";
  if (n_caratteri(t) > massimo)
    return "è lungo " + std::to_string(n_caratteri(t)) + " caratteri (al massimo " +
           std::to_string(massimo) + ")";
  std::size_t persi = 0;
  // The converted text is discarded; only the count of characters that could not be mapped
  // matters.
  a_cp1252(t, &persi);
  if (persi > 0) return "contiene caratteri che il file (Windows-1252) non può scrivere";
  return {};
}

}  // namespace

std::string testo_resistenza_liminare(std::uint16_t posizione) {
  switch (posizione) {
    case 1: return "0.13";
    case 2: return "0.10";
    case 3: return "0.11";
    default: return {};
  }
}

namespace {

std::vector<StratoDaAggiornare> strati_di(const Dati& d, const std::vector<Tparete>& pareti,
                                          std::uint16_t n) {
  std::vector<StratoDaAggiornare> out;
  for (std::uint16_t w = 1; w <= n; ++w) {
    const Tparete& p = pareti[w];
    for (int j = 1; j <= max_strati_parete; ++j) {
      const std::int32_t m = p.codice[j];
      // Skips empty layers, codes outside 1..n_materiali, materials with a recorded defect and
      // conductivities not above zero, so only a usable material can ask for an update; !(lambda >
      // 0) also excludes NaN.
      if (p.materiale[j].empty() || m < 1 || m > d.n_materiali) continue;
      const Tmateriale& mat = d.materiali[static_cast<std::size_t>(m)];
      if (!mat.difetto.empty() || !(mat.lambda > 0)) continue;
      // The comparison is exact: any difference, even past the third decimal, reports the layer.
      // Results come wall by wall, then layer by layer.
      if (p.lambda_cond[j] != mat.lambda) out.push_back({w, j, p.lambda_cond[j], mat.lambda});
    }
  }
  return out;
}

void archivio_di(Righe& r, const Dati& d, const std::vector<Tparete>& pareti, std::uint16_t n) {
  scrivi_riga(r, "Archivio pareti");
  for (std::uint16_t w = 1; w <= n; ++w) stampa_parete(r, pareti[w], &d);
  linea_trattini(r, 56);
  // strati_di runs again only to decide whether the footnote explaining the "*" marks is printed,
  // once for the whole listing.
  if (!strati_di(d, pareti, n).empty())
    scrivi_riga(r, "* strato con lambda diverso da quello del suo materiale (modificato dopo): "
                   "aggiornarlo da \"Materiali\"");
}

}  // namespace

std::vector<StratoDaAggiornare> strati_da_aggiornare(const Dati& d) {
  return strati_di(d, d.pareti, d.n_pareti);
}

std::vector<StratoDaAggiornare> strati_da_aggiornare(const Dati& d, const ElencoPareti& e) {
  return strati_di(d, e.pareti, e.n);
}

void aggiorna_strati(Dati& d, const std::vector<StratoDaAggiornare>& strati) {
  for (const StratoDaAggiornare& s : strati) {
    Tparete& p = d.pareti[s.parete];
    const auto j = static_cast<std::size_t>(s.strato);
    p.lambda_cond[j] = s.lambda_materiale;
    // The new R is rounded as the file holds it, so the layer equals what a reload would read.
    p.resistenza[j] = come_nel_file(resistenza_strato(p.lambda_cond[j], p.spessore[j], p.resistenza[j]));
  }
  std::uint16_t ultima = 0;
  // One recompute per run of equal wall numbers; since strati_di lists layers wall by wall, each
  // wall is recomputed once.
  for (const StratoDaAggiornare& s : strati)
    if (s.parete != ultima) {
      // K from every layer at full precision, written as the file holds it; the stored
      // resistances of the layers not updated stay as the file has them.
      Tparete p = d.pareti[s.parete];
      // The copy absorbs calcola_trasmittanza's overwriting of every layer's R, so only K reaches
      // d.
      d.pareti[s.parete].trasmittanza = come_nel_file(calcola_trasmittanza(p));
      ultima = s.parete;
    }
}

std::string elenco_strati_da_aggiornare(const Dati& d, const std::vector<StratoDaAggiornare>& s) {
  std::string out;
  for (const StratoDaAggiornare& x : s)
    out += "parete " + std::to_string(x.parete) + " \"" + d.pareti[x.parete].nome + "\", strato " +
           std::to_string(x.strato) + " (" + d.pareti[x.parete].materiale[static_cast<std::size_t>(x.strato)] +
           "): lambda " + fr(x.lambda_parete, 0, 3) + " -> " + fr(x.lambda_materiale, 0, 3) + "\n";
  return out;
}

void stampa_parete(Righe& r, const Tparete& p, const Dati* d) {
  if (p.nome.empty()) return;
  linea_trattini(r, 56);
  // The name is padded with 35 blanks and cut to 35 characters, giving a fixed-width header
  // however long or short the name is.
  scrivi_riga(r, taglia("Parete:" + p.nome + std::string(35, ' '), 35));
  static const char* posizioni[] = {"", "Verticale             ", "Orizzontale inferiore ",
                                    "Orizzontale superiore "};
  static const char* tipi[] = {"", " tipo:Opaca      ", " tipo:Trasparente", " tipo:ponte termico"};
  // Positions and types outside 1..3, and index 0, print nothing. K fills a 9-character field, and
  // the line is padded or cut to 33 characters before the type is added.
  std::string riga = taglia(" K=" + fr(p.trasmittanza, 6, 3) + std::string(9, ' '), 9) +
                     "  posizione:" + (p.posizione <= 3 ? posizioni[p.posizione] : "");
  riga = campo(riga, 33);
  riga += taglia(std::string(p.tipo_parete <= 3 ? tipi[p.tipo_parete] : "") + std::string(13, ' '), 20);
  scrivi_riga(r, riga);
  scrivi_riga(r, "prog.descrizione...........lam/con........s.....R");
  for (int j = 1; j <= max_strati_parete; ++j) {
    if (p.materiale[j].empty()) continue;
    std::string segno;
    // Without d, or with a code outside the materials, no marker is computed; the test mirrors
    // strati_di, so a marked layer is one strati_da_aggiornare would report.
    if (d && p.codice[j] >= 1 && p.codice[j] <= d->n_materiali) {
      const Tmateriale& m = d->materiali[static_cast<std::size_t>(p.codice[j])];
      if (m.difetto.empty() && m.lambda > 0 && m.lambda != p.lambda_cond[j])
        segno = "  * lambda del materiale " + fr(m.lambda, 0, 3);
    }
    scrivi_riga(r, campo(fi(j, 1) + "    " + p.materiale[j], 25) + fr(p.lambda_cond[j], 9, 3) +
                       fr(p.spessore[j], 9, 1) + fr(p.resistenza[j], 9, 3) + segno);
  }
  // Only opaque walls print the surface-resistance line, the same type resistenza_liminare takes.
  if (p.tipo_parete == 1)
    scrivi_riga(r, "resistenze liminari:                           " +
                       testo_resistenza_liminare(p.posizione));
}

void stampa_archivio(Righe& r, const Dati& d) { archivio_di(r, d, d.pareti, d.n_pareti); }

void stampa_archivio(Righe& r, const Dati& d, const ElencoPareti& e) {
  archivio_di(r, d, e.pareti, e.n);
}

std::string difetto_nome_parete(const std::string& nome) {
  // A leading "#" is refused before the checks shared with layer texts.
  if (!nome.empty() && nome[0] == '#') return "comincia con \"#\", il segno di inizio parete";
  return difetto_comune(nome, max_nome_parete);
}

std::string difetto_nome_strato(const std::string& testo) {
  // Its line would be read back as the start of a new wall.
  if (!testo.empty() && testo[0] == '#') return "comincia con \"#\", il segno di inizio parete";
  return difetto_comune(testo, max_nome_strato);
}

}  // namespace quintaro
