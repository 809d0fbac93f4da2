/*
 * Builds, compares, checks, applies, writes and reads a project: the saved state of a calculation,
 * with copies of the walls it used and fingerprints of the climate and heat pump data. progetto_da
 * takes a snapshot of a Calcolo. testo_progetto turns it into indented JSON text, and
 * leggi_progetto reads that text back, naming the field of each refusal; apri_progetto and
 * salva_progetto move the text to and from disk. differenze compares a loaded project with the
 * data loaded now, and applica uses that comparison and the designer's ScegliParete choice to set
 * up a Calcolo, checking everything before it changes anything. Walls are compared in the form the
 * walls' file stores them, so a copy made in one session matches the archive in the next.
 */
#include "progetto/progetto.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include "common/formato.h"
#include "common/limiti.h"
#include "common/testo.h"
#include "common/versione.h"
#include "data/clima.h"
#include "data/dati.h"
#include "engine/pompa_calore.h"
#include "engine/stato.h"
#include "studi/mappa.h"
#include "zona/zona.h"

namespace quintaro {

using Json = nlohmann::ordered_json;

namespace {

// FNV-1a, 64 bits, over the bytes of the values in the order given.
struct Fnv {
  // Starting value of FNV-1a 64: each byte is XORed in and the result multiplied by the FNV prime,
  // wrapping modulo 2^64 as unsigned arithmetic does.
  std::uint64_t h = 1469598103934665603ull;
  void byte(unsigned char b) {
    h ^= b;
    h *= 1099511628211ull;
  }
  template <class T>
  void valore(const T& v) {
    // Hashes the object representation of v byte by byte, so the digest follows the machine's
    // layout of the value (byte order, double encoding), not a text form of it.
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    for (unsigned char x : b) byte(x);
  }
  // Formats the digest as "fnv1a64:" followed by 16 zero-padded lowercase hex digits, 24
  // characters in all.
  std::string testo() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "fnv1a64:%016llx", static_cast<unsigned long long>(h));
    return buf;
  }
};

// The position of each name is the numeric value of the matching Uscita, so this order fixes how
// names and enumerators map in both directions.
const char* const nomi_uscita[] = {"globali", "critici", "orario", "nodi", "bilanci"};

// Parameters a later version added: missing in a file, they take the start-up value.
bool aggiunto_dopo(std::string_view nome) { return nome == "modello_nodi"; }

}  // namespace

// u must be one of the five enumerators, since its value indexes the array directly.
const char* nome_uscita(Uscita u) { return nomi_uscita[static_cast<int>(u)]; }

// Exact, case-sensitive match against the five names; on a miss u is left untouched and false
// tells the caller to refuse the text.
bool uscita_da_nome(std::string_view nome, Uscita& u) {
  for (int k = 0; k < 5; ++k)
    if (nome == nomi_uscita[k]) {
      u = static_cast<Uscita>(k);
      return true;
    }
  return false;
}

// Empty when the province number is outside 1..n_province or its climate is incomplete; an empty
// fingerprint equals only another empty one.
std::string impronta_clima(const Dati& d, std::uint16_t p) {
  if (p < 1 || p > d.n_province || !clima_completo(d, p)) return {};
  Fnv f;
  const Tprovincia& pr = d.province[p];
  f.valore(pr.gradi_giorno);
  f.valore(pr.temperatura_progetto);
  // Province p's values occupy a block of 8760 entries in clima_province, indexed from 1 inside
  // the block: for p = 3, base is 17520 and entries 17521 to 26280 are hashed.
  const std::size_t base = static_cast<std::size_t>(p - 1) * 8760;
  for (std::size_t h = 1; h <= 8760; ++h) f.valore(d.clima_province[base + h]);
  return f.testo();
}

// An unloaded table set gives the empty string; otherwise the sizes go in first, then both axes
// and the two tables row by row, so the same numbers in another shape give another digest.
std::string impronta_pdc(const TabellePdc& t) {
  if (!t.caricata) return {};
  Fnv f;
  f.valore(t.n_mandata);
  f.valore(t.n_esterna);
  for (double v : t.t_mandata_tab) f.valore(v);
  for (double v : t.t_esterna_tab) f.valore(v);
  for (const auto& r : t.tab_potenza)
    for (double v : r) f.valore(v);
  for (const auto& r : t.tab_cop)
    for (double v : r) f.valore(v);
  return f.testo();
}

// Same lookup as parete_archivio, but the wall and each layer's material come back with their
// difetto text emptied; on failure it returns false before clearing anything.
bool parete_dell_archivio(const Dati& d, std::uint16_t numero, PareteFissata& out) {
  if (!parete_archivio(d, numero, out)) return false;
  out.parete.difetto.clear();
  for (Tmateriale& m : out.materiali) m.difetto.clear();
  return true;
}

// Compares number, name, transmittance, position, type and every layer's text, thickness,
// conductivity, resistance and code by exact equality; material name, density and specific heat
// count only for layers whose code is 1 or more, which is what materiali_usati keeps.
bool stessa_parete(const PareteFissata& a, const PareteFissata& b) {
  // Compared as the walls' file stores them (upper case), whatever the editor holds.
  Tparete p = a.parete, q = b.parete;
  // Only the local copies are normalised, so neither argument changes.
  come_nel_file(p);
  come_nel_file(q);
  if (a.numero != b.numero || p.nome != q.nome || p.trasmittanza != q.trasmittanza ||
      p.posizione != q.posizione || p.tipo_parete != q.tipo_parete)
    return false;
  // Layers run from 1 to max_strati_parete; index 0 of the layer arrays is never compared.
  for (std::uint16_t j = 1; j <= max_strati_parete; ++j) {
    if (p.materiale[j] != q.materiale[j] || p.spessore[j] != q.spessore[j] ||
        p.lambda_cond[j] != q.lambda_cond[j] || p.resistenza[j] != q.resistenza[j] ||
        p.codice[j] != q.codice[j])
      return false;
    if (p.codice[j] >= 1 && (a.materiali[j].nome != b.materiali[j].nome ||
                             a.materiali[j].massa_vol != b.materiali[j].massa_vol ||
                             a.materiali[j].calore_spec != b.materiali[j].calore_spec))
      return false;
  }
  return true;
}

// Equality as far as the saved content goes: programma and avvisi take no part, so the same
// content read with warnings still compares equal.
bool stesso_progetto(const Progetto& a, const Progetto& b) {
  const Intestazione &i = a.intestazione, &j = b.intestazione;
  return a.formato == b.formato && i.titolo == j.titolo && i.committente == j.committente &&
         i.luogo == j.luogo && i.progettista == j.progettista && i.note == j.note &&
         a.parametri == b.parametri && a.provincia == b.provincia &&
         a.sigla_provincia == b.sigla_provincia && a.uscita.uscita == b.uscita.uscita &&
         a.uscita.giorno == b.uscita.giorno && a.uscita.mese == b.uscita.mese &&
         a.uscita.n_giorni == b.uscita.n_giorni && stessa_parete(a.parete, b.parete) &&
         a.impronta_clima == b.impronta_clima && a.impronta_pdc == b.impronta_pdc &&
         a.studi == b.studi && a.zona == b.zona;
}

namespace {

// What a project keeps of each layer's material: what the calculation takes from it.
std::array<Tmateriale, max_strati_parete + 1> materiali_usati(
    const Tparete& p, const std::array<Tmateriale, max_strati_parete + 1>& m) {
  // Layers without a code keep a value-initialised material, so nothing of the archive's data for
  // unused layers reaches the project.
  std::array<Tmateriale, max_strati_parete + 1> r{};
  for (std::uint16_t j = 1; j <= max_strati_parete; ++j)
    if (p.codice[j] >= 1) {
      r[j].nome = m[j].nome;
      r[j].massa_vol = m[j].massa_vol;
      r[j].calore_spec = m[j].calore_spec;
    }
  return r;
}

// Puts an element's number, wall and materials into the same shape as the project's own wall, so
// stessa_parete and cosa_e_cambiato serve both.
PareteFissata parete_elemento(const ElementoZona& e) {
  PareteFissata f;
  f.numero = e.numero;
  f.parete = e.parete;
  f.materiali = e.materiali;
  return f;
}

}  // namespace

Progetto progetto_da(const Calcolo& c, const SceltaCalcolo& uscita, const ImpostazioniStudi& studi,
                     const Intestazione& intestazione) {
  // c.dati must point to loaded data; the province, wall and fingerprints are all taken from it.
  const Dati& d = *c.dati;
  Progetto p;
  p.programma = versione_quintaro;
  p.intestazione = intestazione;
  // Every parameter named in the limits table is read from the calculation in table order, so the
  // saved list follows that order.
  for (const Limite& l : limiti_parametri())
    p.parametri.emplace_back(std::string(l.nome), valore_parametro(c, l.nome));
  p.provincia = c.provincia_corr;
  // The sigla is recorded only for a valid province number; otherwise it stays empty and
  // differenze does not compare it.
  if (p.provincia >= 1 && p.provincia <= d.n_province) p.sigla_provincia = d.province[p.provincia].sigla;
  p.uscita = uscita;
  // A current wall of 0 is saved as wall 1.
  const std::uint16_t w = c.parete_corr == 0 ? 1 : c.parete_corr;
  // The calculation's fixed copy wins only when it has the same wall number; otherwise the
  // archive's copy is taken, and if the archive lacks that number only the number is kept.
  if (c.parete_fissata && c.parete_fissata->numero == w)
    p.parete = *c.parete_fissata;
  else if (!parete_dell_archivio(d, w, p.parete))
    p.parete.numero = w;
  // One rule for the capitals: the name and layer texts as the walls' file stores them, so
  // that a wall typed in this session is the archive's wall when the project is reopened.
  come_nel_file(p.parete.parete);
  // Both fingerprints describe the data loaded now; differenze recomputes them later and compares.
  p.impronta_clima = impronta_clima(d, p.provincia);
  p.impronta_pdc = impronta_pdc(d.pdc);
  p.studi = studi;
  if (c.zona) {
    // The zone is copied, so trimming its materials leaves the calculation's zone untouched.
    p.zona = *c.zona;
    // Each layer's material as used (its name, density, specific heat), as the wall's copy.
    for (ElementoZona& e : p.zona->elementi) e.materiali = materiali_usati(e.parete, e.materiali);
    // A zone raises the format, because leggi_progetto ignores a zone in files of an earlier
    // format.
    p.formato = formato_zona;
  }
  return p;
}

namespace {

// What differs between the archive's wall and the project's copy, the first few things, in
// words a designer checks against the wall editor.
std::string cosa_e_cambiato(const PareteFissata& archivio, const PareteFissata& progetto) {
  // In each entry "ora" is the archive's value and "prima" the project's.
  const Tparete &a = archivio.parete, &p = progetto.parete;
  std::vector<std::string> v;
  const auto differisce = [&](const std::string& cosa, const std::string& ora,
                              const std::string& prima) {
    // Example: layer 2 thickness 250 mm in the archive and 300 mm in the project gives "strato 2:
    // spessore 250 mm (nel progetto 300 mm)".
    v.push_back(cosa + " " + ora + " (nel progetto " + prima + ")");
  };
  if (a.nome != p.nome) differisce("nome", "\"" + a.nome + "\"", "\"" + p.nome + "\"");
  if (a.posizione != p.posizione) differisce("disposizione", std::to_string(a.posizione), std::to_string(p.posizione));
  if (a.tipo_parete != p.tipo_parete) differisce("tipo", std::to_string(a.tipo_parete), std::to_string(p.tipo_parete));
  for (std::uint16_t j = 1; j <= max_strati_parete; ++j) {
    const std::string s = "strato " + std::to_string(j) + ":";
    const Tmateriale &ma = archivio.materiali[j], &mp = progetto.materiali[j];
    // A different text or code means another material: one entry for the layer, and none of its
    // other fields are listed.
    if (a.materiale[j] != p.materiale[j] || a.codice[j] != p.codice[j]) {
      // Another material: its thickness and data differ as a matter of course.
      differisce(s + " materiale", "\"" + a.materiale[j] + "\"", "\"" + p.materiale[j] + "\"");
      continue;
    }
    if (a.spessore[j] != p.spessore[j])
      differisce(s + " spessore", fr(a.spessore[j], 0, 1) + " mm", fr(p.spessore[j], 0, 1) + " mm");
    if (a.lambda_cond[j] != p.lambda_cond[j])
      differisce(s + " L/C", fr(a.lambda_cond[j], 0, 3), fr(p.lambda_cond[j], 0, 3));
    else if (a.resistenza[j] != p.resistenza[j] && a.spessore[j] == p.spessore[j])
      differisce(s + " R", fr(a.resistenza[j], 0, 3), fr(p.resistenza[j], 0, 3));
    // Material name, density and specific heat exist only for layers with a code of 1 or more.
    if (a.codice[j] < 1) continue;
    if (ma.nome != mp.nome)
      differisce(s + " nome del materiale", "\"" + ma.nome + "\"", "\"" + mp.nome + "\"");
    if (ma.massa_vol != mp.massa_vol)
      differisce(s + " densità", fr(ma.massa_vol, 0, 0) + " kg/m³", fr(mp.massa_vol, 0, 0) + " kg/m³");
    if (ma.calore_spec != mp.calore_spec)
      differisce(s + " calore specifico", fr(ma.calore_spec, 0, 0) + " J/kgK",
                 fr(mp.calore_spec, 0, 0) + " J/kgK");
  }
  if (a.trasmittanza != p.trasmittanza)
    differisce("K", fr(a.trasmittanza, 0, 3) + " W/m²K", fr(p.trasmittanza, 0, 3) + " W/m²K");
  // At most four entries are joined with "; ": with six differences the text is the first four
  // followed by "; e altro".
  constexpr std::size_t al_piu = 4;
  std::string r;
  for (std::size_t k = 0; k < v.size() && k < al_piu; ++k) r += (k ? "; " : "") + v[k];
  if (v.size() > al_piu) r += "; e altro";
  // A general phrase when none of the fields listed here differs.
  return r.empty() ? "strati, materiali o dati sono cambiati" : r;
}

}  // namespace

// Looks at the project's wall, then at each zone element that refers to an archive wall, then at
// the province, the climate and the heat pump data; it only collects warnings and never refuses.
Differenze differenze(const Progetto& p, const Dati& d) {
  Differenze r;
  const std::uint16_t w = p.parete.numero;
  PareteFissata archivio;
  // Here the archive lacks the wall, so the saved copy is the only one.
  if (!parete_dell_archivio(d, w, archivio)) {
    r.parete_mancante = true;
    r.avvisi.push_back("La parete " + std::to_string(w) + " \"" + p.parete.parete.nome +
                       "\" del progetto non è più nell'archivio (" + std::to_string(d.n_pareti) +
                       " pareti): il calcolo usa la copia salvata nel progetto.");
  } else if (!stessa_parete(archivio, p.parete)) {
    r.parete_diversa = true;
    r.avvisi.push_back("La parete " + std::to_string(w) + " \"" + p.parete.parete.nome +
                       "\" dell'archivio non è più quella del progetto: " +
                       cosa_e_cambiato(archivio, p.parete) + ".");
  }
  // Indices stored in elementi_mancanti and elementi_diversi are 0-based positions in
  // p.zona->elementi; messages name the element with i + 1.
  if (p.zona)
    for (std::size_t i = 0; i < p.zona->elementi.size(); ++i) {
      const ElementoZona& e = p.zona->elementi[i];
      if (e.numero == 0) continue;  // a thermal bridge typed in place
      const PareteFissata copia = parete_elemento(e);
      const std::string chi = "La zona, " + nome_elemento(e, i + 1) + ": la parete " +
                              std::to_string(e.numero) + " \"" + e.parete.nome + "\"";
      PareteFissata a;
      if (!parete_dell_archivio(d, e.numero, a)) {
        r.elementi_mancanti.push_back(i);
        r.avvisi.push_back(chi + " non è più nell'archivio: il calcolo usa la copia salvata nel progetto.");
      } else if (!stessa_parete(a, copia)) {
        r.elementi_diversi.push_back(i);
        r.avvisi.push_back(chi + " dell'archivio non è più quella del progetto: " +
                           cosa_e_cambiato(a, copia) + ".");
      }
    }
  // Wall warnings come first, so avvisi_pareti counts them and marks where the data warnings
  // begin.
  r.avvisi_pareti = r.avvisi.size();
  // Compared only when a sigla was saved and the number is still in range, so a province table
  // that now gives that number another sigla shows up here.
  if (p.provincia >= 1 && p.provincia <= d.n_province && !p.sigla_provincia.empty() &&
      d.province[p.provincia].sigla != p.sigla_provincia)
    r.avvisi.push_back("La provincia " + std::to_string(p.provincia) + " era " +
                       p.sigla_provincia + " quando il progetto è stato salvato, ora è " +
                       d.province[p.provincia].sigla + ".");
  // Recomputed on today's data: climate that was incomplete both when saved and now gives two
  // empty fingerprints and counts as unchanged.
  if (impronta_clima(d, p.provincia) != p.impronta_clima) {
    r.clima_cambiato = true;
    r.avvisi.push_back("I dati climatici della provincia " + std::to_string(p.provincia) +
                       " sono cambiati da quando il progetto è stato salvato: i risultati "
                       "saranno diversi.");
  }
  // Any change in the table sizes, axes, power or COP values changes the fingerprint and raises
  // the warning.
  if (impronta_pdc(d.pdc) != p.impronta_pdc) {
    r.pdc_cambiata = true;
    r.avvisi.push_back("I dati della pompa di calore (\"ilmiocompressore.csv\") sono cambiati "
                       "da quando il progetto è stato salvato: i risultati saranno diversi.");
  }
  return r;
}

// Nothing for an empty header; otherwise "@Progetto" followed by the lines of each field.
std::vector<std::string> righe_intestazione(const Intestazione& i) {
  std::vector<std::string> r;
  if (i.vuota()) return r;
  r.push_back("@Progetto");
  // Long fields go on between words under their first line, never cut by the listing's width.
  constexpr std::size_t larghezza = 100;
  // Fourteen spaces, the width of every label, so continuation lines sit under the first line's
  // text; each line holds at most 100 - 14 = 86 columns of text as a_capo measures them.
  const std::string rientro(14, ' ');
  bool prima = true;
  // Each line of the field, split at its own line breaks, is wrapped; only the first output line
  // of the field carries the label, because prima is shared by all of its lines.
  const auto campo = [&](const char* etichetta, const std::string& v) {
    for (const std::string& riga : dividi_righe(v))
      for (const std::string& l : a_capo(riga, larghezza - rientro.size())) {
        r.push_back((prima ? std::string(etichetta) : rientro) + l);
        prima = false;
      }
  };
  for (const auto& [etichetta, v] : {std::pair<const char*, const std::string*>{"titolo      : ", &i.titolo},
                                     {"committente : ", &i.committente},
                                     {"luogo       : ", &i.luogo},
                                     {"progettista : ", &i.progettista},
                                     {"note        : ", &i.note}}) {
    // prima is reset for each field, so each field starts with its own label.
    prima = true;
    campo(etichetta, *v);
  }
  return r;
}

// Every check runs before c is touched, so a false return leaves the calculation as it was, with
// errore set.
bool applica(const Progetto& p, Calcolo& c, ScegliParete scelta, std::string& errore) {
  const Dati& d = *c.dati;
  for (const auto& [nome, v] : p.parametri)
    if (!verifica_parametro(nome, v, errore)) {
      errore = "Parametro del progetto non valido: " + errore + ".";
      return false;
    }
  if (p.provincia < 1 || p.provincia > d.n_province) {
    errore = "La provincia " + std::to_string(p.provincia) + " del progetto non esiste (" +
             std::to_string(d.n_province) + " province caricate).";
    return false;
  }
  const Differenze diff = differenze(p, d);
  // Choosing the archive's wall needs that wall to be in the archive; with the project's copy a
  // missing wall is accepted.
  if (scelta == ScegliParete::archivio && diff.parete_mancante) {
    errore = "La parete " + std::to_string(p.parete.numero) +
             " del progetto non è nell'archivio: si può usare solo la copia del progetto.";
    return false;
  }
  if (p.zona && !verifica_zona(*p.zona, errore)) {
    errore = "Zona del progetto non valida: " + errore;
    return false;
  }
  {
    // The output choice checked on a scratch state, so a refusal changes nothing.
    Calcolo prova(d, *c.messaggi);
    if (!imposta_scelta(prova, p.uscita, errore)) return false;
  }
  // The setters' messages go to e and are dropped: the same values have already passed
  // verifica_parametro and the trial imposta_scelta above.
  std::string e;
  for (const auto& [nome, v] : p.parametri) imposta_parametro(c, nome, v, e);
  imposta_scelta(c, p.uscita, e);
  c.provincia_corr = p.provincia;
  // The hourly climate of the new province is loaded into the calculation's own buffer as soon as
  // the province changes.
  carica_clima_anno(d, c.provincia_corr, *c.clima_anno);
  c.parete_corr = p.parete.numero;
  // The saved copy is fixed only when it differs from the archive or the archive lacks it; when
  // the two match, or the archive is chosen, the calculation reads the archive's wall.
  if (scelta == ScegliParete::progetto && (diff.parete_diversa || diff.parete_mancante))
    c.parete_fissata = std::make_shared<const PareteFissata>(p.parete);
  else
    c.parete_fissata.reset();
  c.righe_intestazione = righe_intestazione(p.intestazione);
  if (p.zona) {
    // The project's zone is copied, so the project keeps its saved walls.
    Zona z = *p.zona;
    // Elements whose archive wall changed take it when the archive's walls are chosen.
    if (scelta == ScegliParete::archivio)
      for (std::size_t i : diff.elementi_diversi) {
        // Each index comes from a successful archive lookup in differenze, so this lookup finds
        // the wall; elements whose wall is missing keep their saved copy.
        ElementoZona& e = z.elementi[i];
        PareteFissata a;
        parete_dell_archivio(d, e.numero, a);
        e.parete = a.parete;
        e.materiali = a.materiali;
      }
    c.zona = std::make_shared<const Zona>(std::move(z));
  } else {
    c.zona.reset();
  }
  return true;
}

// ---------------------------------------------------------------- text

namespace {

// A wall as the project keeps it: number, copy, and each layer's material as used.
Json json_parete(std::uint16_t numero, const Tparete& w,
                 const std::array<Tmateriale, max_strati_parete + 1>& materiali) {
  // Layers are written from 1 until the first one with neither code nor text; leggi_parete refuses
  // such a layer, so the written and the read lists agree.
  Json strati = Json::array();
  for (std::uint16_t k = 1; k <= max_strati_parete; ++k) {
    if (w.codice[k] < 1 && w.materiale[k].empty()) break;
    const Tmateriale& m = materiali[k];
    // A layer without a code gets an empty material name and zero density and specific heat,
    // whatever the materials array holds.
    strati.push_back({{"testo", w.materiale[k]},
                      {"lambda", w.lambda_cond[k]},
                      {"spessore_mm", w.spessore[k]},
                      {"resistenza", w.resistenza[k]},
                      {"materiale", w.codice[k]},
                      {"nome_materiale", w.codice[k] >= 1 ? m.nome : std::string()},
                      {"rho", w.codice[k] >= 1 ? m.massa_vol : 0.0},
                      {"c", w.codice[k] >= 1 ? m.calore_spec : 0.0}});
  }
  return {{"numero", numero},   {"nome", w.nome},        {"trasmittanza", w.trasmittanza},
          {"posizione", w.posizione}, {"tipo", w.tipo_parete}, {"strati", strati}};
}

}  // namespace

// Keys come out in the order they are inserted here, because ordered_json keeps insertion order.
std::string testo_progetto(const Progetto& p) {
  Json j;
  j["formato"] = p.formato;
  j["programma"] = p.programma;
  const Intestazione& i = p.intestazione;
  j["intestazione"] = {{"titolo", i.titolo},
                       {"committente", i.committente},
                       {"luogo", i.luogo},
                       {"progettista", i.progettista},
                       {"note", i.note}};
  j["provincia"] = {{"numero", p.provincia}, {"sigla", p.sigla_provincia}};
  Json par = Json::object();
  for (const auto& [nome, v] : p.parametri) {
    const Limite* l = trova_limite(nome);
    // The unit is written beside each value, and leggi_progetto refuses a value whose unit differs
    // from the table's.
    par[nome] = {{"valore", v}, {"unita", l ? std::string(l->unita) : std::string()}};
  }
  j["parametri"] = par;
  // The day is written as "giorno/mese", so 5 and 3 give "5/3", which leggi_progetto parses back
  // with sscanf.
  j["uscita"] = {{"tipo", nome_uscita(p.uscita.uscita)},
                 {"giorno", std::to_string(p.uscita.giorno) + "/" + std::to_string(p.uscita.mese)},
                 {"giorni", p.uscita.n_giorni}};
  j["parete"] = json_parete(p.parete.numero, p.parete.parete, p.parete.materiali);
  if (p.zona) {
    Json elementi = Json::array();
    for (const ElementoZona& e : p.zona->elementi) {
      Json x = {{"etichetta", e.etichetta}, {"quantita", e.quantita},
                {"confine", parola_confine(e.confine)}, {"b", e.b},
                {"t_adiacente_C", e.t_adiacente}, {"psi_W_mK", e.psi}};
      // Elements numbered 0 (thermal bridges typed in place) get no "parete" object, and
      // leggi_zona then leaves their wall fields as constructed.
      if (e.numero != 0) x["parete"] = json_parete(e.numero, e.parete, e.materiali);
      elementi.push_back(std::move(x));
    }
    j["zona"] = {{"nome", p.zona->nome},
                 {"superficie_pavimento_m2", p.zona->superficie_pavimento},
                 {"volume_m3", p.zona->volume},
                 {"elementi", std::move(elementi)}};
  }
  j["impronte"] = {{"clima_provincia", p.impronta_clima}, {"pompa_calore", p.impronta_pdc}};
  j["studi"] = {{"ore_limite", p.studi.ore_limite},
                {"pareti_confronto", p.studi.pareti_confronto},
                {"grandezza_mappa", p.studi.grandezza_mappa}};
  // Two-space indent and non-ASCII text kept as UTF-8; invalid UTF-8 is replaced instead of
  // throwing, and a newline ends the text.
  return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

namespace {

// Walks a parsed project, naming the field of every refusal; unknown fields become warnings.
class Lettore {
 public:
  // The file name is held by reference, so the Lettore must not outlive the string it is given.
  Lettore(const std::string& file, std::vector<std::string>& avvisi) : file_(file), avvisi_(avvisi) {}
  std::string errore;

  // Only the first refusal is kept: later calls still return false but leave errore alone, so the
  // message names the first field that failed.
  bool rifiuta(const std::string& campo, const std::string& perche) {
    if (errore.empty()) errore = file_ + ": campo \"" + campo + "\": " + perche;
    return false;
  }
  // The object at `campo` with exactly the names `noti` (others: warnings).
  const Json* oggetto(const Json& padre, const std::string& nome, const std::string& campo,
                      std::initializer_list<const char*> noti) {
    // A missing or non-object field is refused and gives nullptr; a present object has its unknown
    // keys reported as warnings before it is returned.
    const auto it = padre.find(nome);
    if (it == padre.end()) {
      rifiuta(campo, "manca");
      return nullptr;
    }
    if (!it->is_object()) {
      rifiuta(campo, "deve essere un oggetto { ... }");
      return nullptr;
    }
    sconosciuti(*it, campo, noti);
    return &*it;
  }
  void sconosciuti(const Json& o, const std::string& campo, std::initializer_list<const char*> noti) {
    for (auto it = o.begin(); it != o.end(); ++it) {
      // An empty list of known names accepts every key, which lets the parameters object be
      // checked against the limits table instead.
      bool noto = noti.size() == 0;
      for (const char* n : noti) noto = noto || it.key() == n;
      if (!noto)
        avvisi_.push_back(file_ + ": campo sconosciuto \"" + (campo.empty() ? "" : campo + ".") +
                          it.key() + "\" ignorato");
    }
  }
  // Any JSON number, whole or not, is taken as a double.
  bool numero(const Json& o, const char* nome, const std::string& campo, double& v) {
    const auto it = o.find(nome);
    if (it == o.end()) return rifiuta(campo, "manca");
    if (!it->is_number()) return rifiuta(campo, "deve essere un numero");
    v = it->get<double>();
    return true;
  }
  // A number within the range of the named quantity of the limits table.
  bool limitato(const Json& o, const char* nome, const std::string& campo, const char* limite,
                double& v) {
    if (!numero(o, nome, campo, v)) return false;
    std::string e;
    // limite must name an entry of the limits table; its checker supplies the refusal text.
    if (!verifica_valore(*trova_limite(limite), v, e)) return rifiuta(campo, e);
    return true;
  }
  bool intero(const Json& o, const char* nome, const std::string& campo, double minimo,
              double massimo, double& v) {
    if (!numero(o, nome, campo, v)) return false;
    // The negated test also refuses NaN; with the range 1 to 3, both 2.5 and 4 are refused.
    if (!(v >= minimo && v <= massimo && v == std::trunc(v)))
      return rifiuta(campo, testo_numero(v) + ": ammesso un intero da " + testo_numero(minimo) +
                                " a " + testo_numero(massimo));
    return true;
  }
  bool testo(const Json& o, const char* nome, const std::string& campo, std::size_t massimo,
             bool piu_righe, std::string& v) {
    const auto it = o.find(nome);
    if (it == o.end()) return rifiuta(campo, "manca");
    if (!it->is_string()) return rifiuta(campo, "deve essere un testo \"...\"");
    v = it->get<std::string>();
    // Length is counted by n_caratteri, not in bytes.
    if (n_caratteri(v) > massimo)
      return rifiuta(campo, "testo di " + std::to_string(n_caratteri(v)) +
                                " caratteri: al più " + std::to_string(massimo));
    // Bytes below 0x20 and DEL are refused; a multi-line field still admits line feed and tab, but
    // never carriage return.
    for (unsigned char ch : v)
      if ((ch < 0x20 && !(piu_righe && (ch == '\n' || ch == '\t'))) || ch == 0x7f)
        return rifiuta(campo, piu_righe ? "contiene un carattere di controllo"
                                        : "contiene un a capo o un carattere di controllo");
    return true;
  }

 private:
  const std::string& file_;
  std::vector<std::string>& avvisi_;
};

// Deepest nesting of brackets outside strings: a project is three levels deep, so anything
// much deeper is no project (and is refused before building it).
std::size_t profondita(std::string_view t) {
  // Example: {"a":[{"b":"]"}]} reaches depth 3, since the bracket inside the string is skipped and
  // a backslash skips the next character, so \" does not end a string.
  std::size_t p = 0, massimo = 0;
  bool stringa = false;
  for (std::size_t k = 0; k < t.size(); ++k) {
    const char ch = t[k];
    if (stringa) {
      if (ch == '\\') ++k;
      else if (ch == '"') stringa = false;
    } else if (ch == '"') {
      stringa = true;
    } else if (ch == '{' || ch == '[') {
      massimo = std::max(massimo, ++p);
    } else if ((ch == '}' || ch == ']') && p > 0) {
      --p;
    }
  }
  return massimo;
}

// The wall object `nome` of `padre` (the project's wall, a zone element's): its number,
// copy and each layer's material as used; `campo` names it in messages.
bool leggi_parete(Lettore& l, const Json& padre, const std::string& campo, PareteFissata& out) {
  // The key looked up is campo's last dotted part: "zona.elementi[3].parete" looks up "parete",
  // and a plain "parete" (rfind gives npos, and npos + 1 is 0) uses the whole name.
  const Json* o = l.oggetto(padre, campo.substr(campo.rfind('.') + 1), campo,
                            {"numero", "nome", "trasmittanza", "posizione", "tipo", "strati"});
  if (!o) return false;
  double v = 0;
  Tparete& w = out.parete;
  // The wall number must be a whole number from 1 to max_pareti.
  if (!l.intero(*o, "numero", campo + ".numero", 1, max_pareti, v)) return false;
  out.numero = static_cast<std::uint16_t>(v);
  if (!l.testo(*o, "nome", campo + ".nome", 160, false, w.nome) ||
      !l.limitato(*o, "trasmittanza", campo + ".trasmittanza", "trasmittanza", w.trasmittanza))
    return false;
  if (!l.limitato(*o, "posizione", campo + ".posizione", "posizione", v)) return false;
  w.posizione = static_cast<std::uint16_t>(v);
  if (!l.limitato(*o, "tipo", campo + ".tipo", "tipo_parete", v)) return false;
  w.tipo_parete = static_cast<std::uint16_t>(v);
  const auto it = o->find("strati");
  if (it == o->end() || !it->is_array())
    return l.rifiuta(campo + ".strati", it == o->end() ? "manca" : "deve essere una lista [ ... ]");
  // Checked before the loop, so k never passes max_strati_parete and the layer arrays are indexed
  // within range.
  if (it->size() > max_strati_parete)
    return l.rifiuta(campo + ".strati", std::to_string(it->size()) + " strati: al più " +
                                            std::to_string(max_strati_parete));
  // Layers are stored from index 1, as json_parete writes them; layers past the end of the list
  // keep what out already held.
  std::uint16_t k = 0;
  for (const Json& s : *it) {
    ++k;
    const std::string c = campo + ".strati[" + std::to_string(k) + "]";
    if (!s.is_object()) return l.rifiuta(c, "deve essere un oggetto { ... }");
    l.sconosciuti(s, c, {"testo", "lambda", "spessore_mm", "resistenza", "materiale",
                         "nome_materiale", "rho", "c"});
    Tmateriale& m = out.materiali[k];
    if (!l.testo(s, "testo", c + ".testo", 160, false, w.materiale[k]) ||
        !l.limitato(s, "lambda", c + ".lambda", "lambda_cond", w.lambda_cond[k]) ||
        !l.limitato(s, "spessore_mm", c + ".spessore_mm", "spessore", w.spessore[k]) ||
        !l.limitato(s, "resistenza", c + ".resistenza", "resistenza", w.resistenza[k]) ||
        !l.limitato(s, "materiale", c + ".materiale", "codice", v))
      return false;
    // The code is read as a range-checked number and then stored as a 32-bit integer.
    w.codice[k] = static_cast<std::int32_t>(v);
    if (!l.testo(s, "nome_materiale", c + ".nome_materiale", 50, false, m.nome) ||
        !l.limitato(s, "rho", c + ".rho", "massa_vol", m.massa_vol) ||
        !l.limitato(s, "c", c + ".c", "calore_spec", m.calore_spec))
      return false;
    // Matches json_parete's stopping rule: a layer with neither code nor text would end a written
    // list, so it cannot appear inside one.
    if (w.codice[k] < 1 && w.materiale[k].empty()) return l.rifiuta(c, "strato senza testo e senza materiale");
  }
  return true;
}

// The zone of a format-2 project: its name, floor area, volume and elements, each with its
// quantity, boundary, label and its wall's copy (none for a thermal bridge typed in place).
bool leggi_zona(Lettore& l, const Json& padre, Zona& z) {
  // The name is bounded by max_nome_zona; area and volume only need to be numbers at this step,
  // and the whole zone then goes through verifica_zona.
  const Json* o = l.oggetto(padre, "zona", "zona", {"nome", "superficie_pavimento_m2", "volume_m3", "elementi"});
  if (!o) return false;
  if (!l.testo(*o, "nome", "zona.nome", max_nome_zona, false, z.nome) ||
      !l.numero(*o, "superficie_pavimento_m2", "zona.superficie_pavimento_m2", z.superficie_pavimento) ||
      !l.numero(*o, "volume_m3", "zona.volume_m3", z.volume))
    return false;
  const auto it = o->find("elementi");
  if (it == o->end() || !it->is_array())
    return l.rifiuta("zona.elementi", it == o->end() ? "manca" : "deve essere una lista [ ... ]");
  // An empty element list is refused, as is one longer than max_elementi_zona.
  if (it->empty() || it->size() > max_elementi_zona)
    return l.rifiuta("zona.elementi", std::to_string(it->size()) + " elementi: da 1 a " +
                                          std::to_string(max_elementi_zona));
  std::size_t k = 0;
  for (const Json& e : *it) {
    ++k;
    const std::string c = "zona.elementi[" + std::to_string(k) + "]";
    if (!e.is_object()) return l.rifiuta(c, "deve essere un oggetto { ... }");
    l.sconosciuti(e, c, {"etichetta", "quantita", "confine", "b", "t_adiacente_C", "psi_W_mK", "parete"});
    ElementoZona x;
    std::string confine;
    if (!l.testo(e, "etichetta", c + ".etichetta", max_etichetta_elemento, false, x.etichetta) ||
        !l.numero(e, "quantita", c + ".quantita", x.quantita) ||
        !l.testo(e, "confine", c + ".confine", 20, false, confine) ||
        !l.numero(e, "b", c + ".b", x.b) || !l.numero(e, "t_adiacente_C", c + ".t_adiacente_C", x.t_adiacente) ||
        !l.numero(e, "psi_W_mK", c + ".psi_W_mK", x.psi))
      return false;
    // The boundary word must be one that confine_da_parola knows; the message lists them.
    if (!confine_da_parola(confine, x.confine))
      return l.rifiuta(c + ".confine", "\"" + confine + "\" sconosciuto (esterno, non_riscaldato, terreno, adiacente)");
    // Without a "parete" key the element keeps the wall fields it was constructed with.
    if (e.contains("parete")) {
      PareteFissata w;
      if (!leggi_parete(l, e, c + ".parete", w)) return false;
      x.numero = w.numero;
      x.parete = w.parete;
      x.materiali = w.materiali;
    }
    z.elementi.push_back(std::move(x));
  }
  std::string perche;
  // Checks that span several fields run last, on the complete zone, and are reported under "zona".
  if (!verifica_zona(z, perche)) return l.rifiuta("zona", perche);
  return true;
}

// The first field named twice in one object, by its place ("parametri.dt"): the parser
// would keep one of the two silently, and which one the designer meant cannot be known.
class CampiDoppi {
 public:
  // Called by the parser for every event: it tracks the open objects and arrays with their full
  // names and records the first key repeated within one object; returning true keeps every value.
  bool operator()(int, Json::parse_event_t evento, Json& letto) {
    using E = Json::parse_event_t;
    if (evento == E::object_start || evento == E::array_start) {
      // A container takes the name of the key just read or, inside an array, the array's name with
      // the next 1-based index: the second object in "zona.elementi" is "zona.elementi[2]".
      std::string nome = ultima_;
      if (!livelli_.empty() && !livelli_.back().oggetto)
        nome = livelli_.back().nome + "[" + std::to_string(++livelli_.back().elementi) + "]";
      livelli_.push_back({evento == E::object_start, std::move(nome), {}, 0});
      // Cleared so that a container opened without a key, such as an array element, does not take
      // a stale name.
      ultima_.clear();
    } else if (evento == E::object_end || evento == E::array_end) {
      if (!livelli_.empty()) livelli_.pop_back();
    } else if (evento == E::value) {
      // A plain value in an array also takes an index, so containers later in the same array are
      // numbered by their position.
      if (!livelli_.empty() && !livelli_.back().oggetto) ++livelli_.back().elementi;
    } else if (evento == E::key && letto.is_string() && !livelli_.empty()) {
      Livello& l = livelli_.back();
      const std::string chiave = letto.get<std::string>();
      const std::string completo = l.nome.empty() ? chiave : l.nome + "." + chiave;
      // Keys are tracked per object: the same key in two different objects is not a repeat.
      if (std::find(l.chiavi.begin(), l.chiavi.end(), chiave) != l.chiavi.end()) {
        // Only the first repeat is kept.
        if (doppio.empty()) doppio = completo;
      } else {
        l.chiavi.push_back(chiave);
      }
      // Remembered as the name of a container that may open as this key's value.
      ultima_ = completo;
    }
    return true;
  }
  std::string doppio;

 private:
  struct Livello {
    bool oggetto;
    std::string nome;
    std::vector<std::string> chiavi;
    // Number of elements of the array seen so far, used to number the containers nested in it.
    int elementi;
  };
  std::vector<Livello> livelli_;
  std::string ultima_;
};

}  // namespace

bool leggi_progetto(std::string_view testo, const std::string& file, Progetto& out,
                    std::string& errore) {
  // The size is checked before any parsing.
  if (testo.size() > max_byte_progetto) {
    errore = file + ": file di " + std::to_string(testo.size()) + " byte, più grande di qualsiasi "
             "progetto (al più " + std::to_string(max_byte_progetto) + " byte)";
    return false;
  }
  // The limit leaves room above the project's own nesting; deeper text is refused before the
  // parser builds it.
  if (profondita(testo) > 8) {
    errore = file + ": non è un progetto di Quintaro (parentesi annidate troppo in profondità)";
    return false;
  }
  Json j;
  // Shared, so the detector read after parsing is the same one the parser's copies of the callback
  // filled.
  auto doppi = std::make_shared<CampiDoppi>();
  try {
    j = Json::parse(testo.begin(), testo.end(),
                    [doppi](int p, Json::parse_event_t e, Json& x) { return (*doppi)(p, e, x); });
  } catch (const Json::parse_error& e) {
    std::size_t riga = 1, colonna = 1;
    // e.byte counts from 1 and the bytes before it give the position: an error at byte 5 of the
    // first line gives riga 1, colonna 5.
    for (std::size_t k = 0; k + 1 < e.byte && k < testo.size(); ++k) {
      if (testo[k] == '\n') {
        ++riga;
        colonna = 1;
      } else {
        ++colonna;
      }
    }
    errore = file + ", riga " + std::to_string(riga) + ", colonna " + std::to_string(colonna) +
             ": " + (e.byte >= testo.size() ? "il testo finisce prima del progetto (file troncato?)"
                                             : "testo JSON non valido (file guasto o non un progetto)");
    return false;
  } catch (const std::exception&) {
    errore = file + ": testo JSON non valido (file guasto o non un progetto)";
    return false;
  }
  if (!j.is_object()) {
    errore = file + ": non è un progetto di Quintaro (manca l'oggetto { ... } del progetto)";
    return false;
  }
  // Repeated fields are looked for only after a successful parse, so syntax errors are reported
  // first.
  if (!doppi->doppio.empty()) {
    errore = file + ": campo \"" + doppi->doppio + "\" ripetuto: ogni campo si scrive una volta "
             "sola, altrimenti non si sa quale valore valga";
    return false;
  }
  Progetto p;
  // Warnings go straight into the project being built; they reach out only if the whole reading
  // succeeds.
  Lettore l(file, p.avvisi);
  double v = 0;
  // The format first: a newer file is refused as such, not for a field it changed.
  {
    const auto it = j.find("formato");
    if (it == j.end() || !it->is_number()) {
      errore = file + ": campo \"formato\": " + (it == j.end() ? "manca (non è un progetto di Quintaro?)"
                                                               : "deve essere un numero");
      return false;
    }
    v = it->get<double>();
    const auto versione = j.find("programma");
    const std::string da = versione != j.end() && versione->is_string()
                               ? " da Quintaro " + taglia(versione->get<std::string>(), 40) : "";
    // Tested before the whole-number check, so any value above formato_progetto, whole or not,
    // gets the update message, naming the writing version when the file gives one.
    if (v > formato_progetto) {
      errore = file + ": progetto nel formato " + testo_numero(v) + ", scritto" + da +
               ": questa versione di Quintaro (" + versione_quintaro + ") legge fino al formato " +
               std::to_string(formato_progetto) + ". Aggiornare Quintaro per aprirlo.";
      return false;
    }
    // Refuses zero, negatives and fractions at or below the supported format.
    if (!(v >= 1 && v == std::trunc(v))) {
      errore = file + ": campo \"formato\": " + testo_numero(v) + ": ammesso un intero da 1 a " +
               std::to_string(formato_progetto);
      return false;
    }
    p.formato = static_cast<int>(v);
  }
  // Unknown top-level keys become warnings, not errors.
  l.sconosciuti(j, "", {"formato", "programma", "intestazione", "provincia", "parametri", "uscita",
                        "parete", "zona", "impronte", "studi"});
  // From here each failed step jumps to fine, where the first refusal recorded in l.errore becomes
  // the result.
  if (!l.testo(j, "programma", "programma", 40, false, p.programma)) goto fine;
  if (const Json* o = l.oggetto(j, "intestazione", "intestazione",
                                {"titolo", "committente", "luogo", "progettista", "note"})) {
    Intestazione& i = p.intestazione;
    if (!l.testo(*o, "titolo", "intestazione.titolo", max_caratteri_intestazione, false, i.titolo) ||
        !l.testo(*o, "committente", "intestazione.committente", max_caratteri_intestazione, false,
                 i.committente) ||
        !l.testo(*o, "luogo", "intestazione.luogo", max_caratteri_intestazione, false, i.luogo) ||
        !l.testo(*o, "progettista", "intestazione.progettista", max_caratteri_intestazione, false,
                 i.progettista) ||
        !l.testo(*o, "note", "intestazione.note", max_caratteri_note, true, i.note))
      goto fine;
  } else {
    goto fine;
  }
  if (const Json* o = l.oggetto(j, "provincia", "provincia", {"numero", "sigla"})) {
    if (!l.limitato(*o, "numero", "provincia.numero", "provincia", v)) goto fine;
    p.provincia = static_cast<std::uint16_t>(v);
    if (!l.testo(*o, "sigla", "provincia.sigla", 4, false, p.sigla_provincia)) goto fine;
  } else {
    goto fine;
  }
  // An empty known list: unknown parameter names are reported below with a message of their own.
  if (const Json* o = l.oggetto(j, "parametri", "parametri", {})) {
    std::vector<const char*> noti;
    // Walks the limits table, so each parameter it lists must be in the file except those
    // aggiunto_dopo names, which take 0 with a warning; the parameters are stored in table order.
    for (const Limite& lim : limiti_parametri()) {
      const std::string nome(lim.nome), campo = "parametri." + nome;
      const auto it = o->find(nome);
      if (it == o->end() && aggiunto_dopo(nome)) {
        p.avvisi.push_back(file + ": campo \"" + campo + "\" assente (file di una versione "
                           "precedente): preso il valore iniziale " + testo_numero(0));
        p.parametri.emplace_back(nome, 0.0);
        continue;
      }
      if (it == o->end()) {
        l.rifiuta(campo, "manca");
        goto fine;
      }
      if (!it->is_object()) {
        l.rifiuta(campo, "deve essere un oggetto { \"valore\": ..., \"unita\": ... }");
        goto fine;
      }
      l.sconosciuti(*it, campo, {"valore", "unita"});
      std::string unita;
      if (!l.numero(*it, "valore", campo + ".valore", v) ||
          !l.testo(*it, "unita", campo + ".unita", 20, false, unita))
        goto fine;
      // The unit must match the table's text exactly, so no value is read in a unit the
      // calculation does not use.
      if (unita != lim.unita) {
        l.rifiuta(campo + ".unita", "\"" + unita + "\" invece di \"" + std::string(lim.unita) +
                                        "\": il valore non è nell'unità che il calcolo usa");
        goto fine;
      }
      std::string e;
      if (!verifica_parametro(nome, v, e)) {
        l.rifiuta(campo + ".valore", e);
        goto fine;
      }
      p.parametri.emplace_back(nome, v);
    }
    // Keys missing from the table, or naming a limit that is not a parameter, are ignored with a
    // warning.
    for (auto it = o->begin(); it != o->end(); ++it)
      if (!trova_limite(it.key()) || !trova_limite(it.key())->parametro)
        p.avvisi.push_back(file + ": parametro sconosciuto \"parametri." + it.key() + "\" ignorato");
  } else {
    goto fine;
  }
  if (const Json* o = l.oggetto(j, "uscita", "uscita", {"tipo", "giorno", "giorni"})) {
    std::string tipo, giorno;
    if (!l.testo(*o, "tipo", "uscita.tipo", 20, false, tipo)) goto fine;
    if (!uscita_da_nome(tipo, p.uscita.uscita)) {
      l.rifiuta("uscita.tipo", "\"" + tipo + "\" sconosciuto (bilanci, nodi, orario, globali, critici)");
      goto fine;
    }
    if (!l.testo(*o, "giorno", "uscita.giorno", 5, false, giorno)) goto fine;
    unsigned g = 0, m = 0;
    char resto = 0;
    // Exactly two conversions must succeed: "5/3" gives g = 5 and m = 3, while "5/3x" also fills
    // resto and returns 3, so trailing text is refused; the month is checked before it indexes
    // giorni_mese.
    if (std::sscanf(giorno.c_str(), "%u/%u%c", &g, &m, &resto) != 2 || m < 1 || m > 12 || g < 1 ||
        g > giorni_mese[m]) {
      l.rifiuta("uscita.giorno", "\"" + giorno + "\" non è una data gg/mm dell'anno climatico");
      goto fine;
    }
    p.uscita.giorno = static_cast<std::uint16_t>(g);
    p.uscita.mese = static_cast<std::uint16_t>(m);
    // From 1 to 3 days.
    if (!l.intero(*o, "giorni", "uscita.giorni", 1, 3, v)) goto fine;
    p.uscita.n_giorni = static_cast<std::uint16_t>(v);
  } else {
    goto fine;
  }
  if (!leggi_parete(l, j, "parete", p.parete)) goto fine;
  // A zone in a file older than formato_zona is skipped with a warning; p.formato keeps the file's
  // own format.
  if (j.contains("zona")) {
    if (p.formato < formato_zona) {
      p.avvisi.push_back(file + ": campo \"zona\" in un progetto di formato " +
                         std::to_string(p.formato) + " ignorato");
    } else {
      p.zona.emplace();
      if (!leggi_zona(l, j, *p.zona)) goto fine;
    }
  }
  // Fingerprints are read as texts of at most 64 characters; differenze compares them with ones
  // computed on the data loaded now.
  if (const Json* o = l.oggetto(j, "impronte", "impronte", {"clima_provincia", "pompa_calore"})) {
    if (!l.testo(*o, "clima_provincia", "impronte.clima_provincia", 64, false, p.impronta_clima) ||
        !l.testo(*o, "pompa_calore", "impronte.pompa_calore", 64, false, p.impronta_pdc))
      goto fine;
  } else {
    goto fine;
  }
  if (const Json* o = l.oggetto(j, "studi", "studi",
                                {"ore_limite", "pareti_confronto", "grandezza_mappa"})) {
    // A whole number from 0 to max_ore.
    if (!l.intero(*o, "ore_limite", "studi.ore_limite", 0, max_ore, v)) goto fine;
    p.studi.ore_limite = static_cast<std::uint32_t>(v);
    const auto it = o->find("pareti_confronto");
    if (it == o->end() || !it->is_array()) {
      l.rifiuta("studi.pareti_confronto", it == o->end() ? "manca" : "deve essere una lista [ ... ]");
      goto fine;
    }
    // Either no wall or 2 to 6 walls; a single wall is refused.
    if (it->size() == 1 || it->size() > 6) {
      l.rifiuta("studi.pareti_confronto", std::to_string(it->size()) +
                                              " pareti: nessuna, oppure da 2 a 6");
      goto fine;
    }
    // Each entry must be a whole number from 1 to max_pareti and appear once; the first entry that
    // fails ends the reading.
    for (const Json& n : *it) {
      if (!n.is_number() || !(n.get<double>() >= 1 && n.get<double>() <= max_pareti &&
                              n.get<double>() == std::trunc(n.get<double>()))) {
        l.rifiuta("studi.pareti_confronto", "ogni parete è un numero intero da 1 a " +
                                                std::to_string(max_pareti));
        goto fine;
      }
      const auto w = static_cast<std::uint16_t>(n.get<double>());
      for (std::uint16_t x : p.studi.pareti_confronto)
        if (x == w) {
          l.rifiuta("studi.pareti_confronto", "la parete " + std::to_string(w) + " è ripetuta");
          goto fine;
        }
      p.studi.pareti_confronto.push_back(w);
    }
    if (!l.testo(*o, "grandezza_mappa", "studi.grandezza_mappa", 40, false, p.studi.grandezza_mappa))
      goto fine;
    // The name must be one that trova_grandezza knows.
    if (!trova_grandezza(p.studi.grandezza_mappa)) {
      l.rifiuta("studi.grandezza_mappa", "\"" + p.studi.grandezza_mappa + "\" sconosciuta");
      goto fine;
    }
  } else {
    goto fine;
  }
// Reached both on failure and after the last field; out is assigned only when no refusal was
// recorded, so on failure it is left untouched.
fine:
  if (!l.errore.empty()) {
    errore = l.errore;
    return false;
  }
  out = std::move(p);
  return true;
}

// The file is read under the same byte limit leggi_progetto applies, and its Impronta goes to
// letta only once the project has also been read; on any failure letta keeps its previous value.
bool apri_progetto(const std::string& percorso, Progetto& out, Impronta& letta, std::string& errore) {
  std::string testo;
  Impronta imp;
  if (leggi_file_limitato(percorso, max_byte_progetto, testo, errore, &imp) != Lettura::letto)
    return false;
  if (!leggi_progetto(testo, percorso, out, errore)) return false;
  letta = imp;
  return true;
}

Scrittura salva_progetto(const std::string& percorso, const Progetto& p, Impronta& letta) {
  Scrittura r;
  // Links first: one another user planted is refused before anything is read, copied (the
  // ".bak") or locked where it points.
  std::string vero = percorso;
  // Links are resolved in vero; the given percorso is still used in messages and handed to the
  // lock.
  if (!risolvi_collegamenti(vero, r.messaggio)) return r;
  struct stat st {};
  // A path that does not exist yet is accepted and skips the checks for special and oversized
  // files.
  const bool esiste = ::stat(vero.c_str(), &st) == 0;
  // A pipe or a device (/dev/null, a FIFO) takes the project as it takes any other output:
  // nothing to keep a copy of, nothing to replace.
#ifndef _WIN32
  if (esiste && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
    std::string errore;
    // The text is written straight to the special file, with no lock, no copy and no replacement.
    if (scrivi_file(vero, testo_progetto(p), errore) == EsitoFile::non_scritto) {
      r.messaggio = errore;
      return r;
    }
    r.esito = EsitoScrittura::scritto;
    return r;
  }
#endif
  // A regular file larger than any project is left alone rather than replaced.
  if (esiste && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > max_byte_progetto) {
    r.messaggio = percorso + ": file di " + std::to_string(st.st_size) +
                  " byte, più grande di qualsiasi progetto (al più " +
                  std::to_string(max_byte_progetto) + " byte): non è un progetto e non viene sostituito";
    return r;
  }
#ifdef _WIN32
  const std::size_t barra = vero.find_last_of("/\\");  // Windows takes either separator
#else
  const std::size_t barra = vero.rfind('/');
#endif
  // Splits the path into folder, with its trailing separator, and bare name: "a/b/p.json" gives
  // "a/b/" and "p.json"; with no separator the folder is "./".
  const std::string cartella = barra == std::string::npos ? "./" : vero.substr(0, barra + 1);
  const std::string nome = barra == std::string::npos ? vero : vero.substr(barra + 1);
  // The lock beside the project, removed when the save ends: a folder keeps only the project.
  const BloccoCartella blocco(cartella, 10000, nome + ".lock", percorso);
  // The lock lives until this call returns, so the replacement runs while it is held; letta is
  // passed along with the new text.
  return sostituisci_file_dati(blocco, nome, testo_progetto(p), letta, true);
}

}  // namespace quintaro
