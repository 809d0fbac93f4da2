/*
 * Builds zone elements, validates a zone, and reads and writes it as a ';'-separated table. An
 * element either copies an archive wall with its layers' materials or, with numero 0, is a thermal
 * bridge whose ψ is typed in place; every helper tests numero 0 first. leggi_testo_zona parses
 * each row into an element, checking each field as it goes, then runs verifica_zona on the whole
 * zone. Only after that does it replace the caller's elements, so a refused table leaves z as it
 * was. testo_zona writes the same five columns, with numbers at the fewest decimals that read back
 * unchanged.
 */
#include "zona/zona.h"

#include <algorithm>
#include <cmath>

#include "common/formato.h"
#include "common/testo.h"
#include "data/dati.h"

namespace quintaro {

// The final empty string is reached only by a value outside the four enumerators.
const char* parola_confine(Confine c) {
  switch (c) {
    case Confine::esterno: return "esterno";
    case Confine::non_riscaldato: return "non_riscaldato";
    case Confine::terreno: return "terreno";
    case Confine::adiacente: return "adiacente";
  }
  return "";
}

// Matches against parola_confine of each enumerator, so the two stay inverse; the match is exact,
// with no trimming or case folding, and c is left unchanged when nothing matches.
bool confine_da_parola(std::string_view parola, Confine& c) {
  for (Confine k : {Confine::esterno, Confine::non_riscaldato, Confine::terreno, Confine::adiacente})
    if (parola == parola_confine(k)) {
      c = k;
      return true;
    }
  return false;
}

const char* descrizione_confine(Confine c) {
  switch (c) {
    case Confine::esterno: return "aria esterna";
    case Confine::non_riscaldato: return "locale non riscaldato";
    case Confine::terreno: return "terreno";
    case Confine::adiacente: return "locale riscaldato adiacente";
  }
  return "";
}

const char* descrizione_tipo(TipoElemento t) {
  switch (t) {
    case TipoElemento::opaco: return "opaca";
    case TipoElemento::trasparente: return "trasparente";
    case TipoElemento::ponte_termico: return "ponte termico";
  }
  return "";
}

// numero 0 is tested first, so a typed ψ is a bridge whatever parete holds; any tipo_parete other
// than 2 or 3, unknown values included, counts as opaque.
TipoElemento tipo_elemento(const ElementoZona& e) {
  if (e.numero == 0) return TipoElemento::ponte_termico;
  if (e.parete.tipo_parete == tipo_trasparente) return TipoElemento::trasparente;
  if (e.parete.tipo_parete == tipo_ponte_termico) return TipoElemento::ponte_termico;
  return TipoElemento::opaco;
}

// For an archive element this is the wall's K, whatever its type.
double psi_elemento(const ElementoZona& e) {
  return e.numero == 0 ? e.psi : e.parete.trasmittanza;
}

std::string origine_elemento(const ElementoZona& e) {
  if (e.numero == 0) return "ψ " + fr(e.psi, 0, 3) + " W/mK digitato";
  return "parete " + std::to_string(e.numero) + " \"" + e.parete.nome + "\"";
}

// indice is 1-based here: verifica_zona passes i + 1. With indice 2: a label gives elemento 2
// "parete nord", no label gives elemento 2 (parete 3 "X").
std::string nome_elemento(const ElementoZona& e, std::size_t indice) {
  const std::string n = "elemento " + std::to_string(indice);
  return e.etichetta.empty() ? n + " (" + origine_elemento(e) + ")" : n + " \"" + e.etichetta + "\"";
}

// Undoes nome_elemento: with i 2, elemento 3 "parete nord" becomes parete nord. The quotes or,
// failing them, the parentheses are stripped once; a name with another number keeps its prefix.
std::string nome_senza_numero(const std::string& nome, std::size_t i) {
  const std::string prefisso = "elemento " + std::to_string(i + 1) + " ";
  std::string n = nome.rfind(prefisso, 0) == 0 ? nome.substr(prefisso.size()) : nome;
  if (n.size() >= 2 && n.front() == '"' && n.back() == '"') n = n.substr(1, n.size() - 2);
  if (n.size() >= 2 && n.front() == '(' && n.back() == ')') n = n.substr(1, n.size() - 2);
  return n;
}

bool elemento_da_archivio(const Dati& d, std::uint16_t w, ElementoZona& e, std::string& errore) {
  // Walls are numbered from 1; a slot with an empty name counts as absent.
  if (w < 1 || w > d.n_pareti || d.pareti[w].nome.empty()) {
    errore = "la parete " + std::to_string(w) + " non esiste: l'archivio contiene " +
             std::to_string(d.n_pareti) + " pareti";
    return false;
  }
  e.numero = w;
  e.parete = d.pareti[w];
  // Reset first, so a layer whose code is outside 1..n_materiali keeps a default material rather
  // than one from a previous element.
  e.materiali = {};
  for (std::size_t j = 1; j <= max_strati_parete; ++j) {
    const std::int32_t k = e.parete.codice[j];
    if (k >= 1 && k <= d.n_materiali) e.materiali[j] = d.materiali[static_cast<std::size_t>(k)];
  }
  return true;
}

// Only numero, psi, quantita and etichetta are set; confine stays esterno and b, t_adiacente their
// defaults.
ElementoZona elemento_psi(double psi, double lunghezza, const std::string& etichetta) {
  ElementoZona e;
  e.numero = 0;
  e.psi = psi;
  e.quantita = lunghezza;
  e.etichetta = etichetta;
  return e;
}

bool zona_di_parete(const Dati& d, std::uint16_t w, double superficie, double volume, Zona& z,
                    std::string& errore) {
  ElementoZona e;
  // On failure z is not touched: it is reset only after the wall is found.
  if (!elemento_da_archivio(d, w, e, errore)) return false;
  e.quantita = superficie;
  z = Zona{};
  z.volume = volume;
  z.elementi.push_back(std::move(e));
  return true;
}

bool zona_una_parete(const Zona& z) {
  return z.elementi.size() == 1 && tipo_elemento(z.elementi[0]) == TipoElemento::opaco &&
         z.elementi[0].confine == Confine::esterno;
}

// The checks run in order and the first failure is the message returned. Negated comparisons such
// as !(x > 0) also refuse NaN, which fails every comparison.
bool verifica_zona(const Zona& z, std::string& errore) {
  if (z.elementi.empty()) {
    errore = "La zona non ha elementi: nulla da calcolare.";
    return false;
  }
  if (z.elementi.size() > max_elementi_zona) {
    errore = "La zona ha " + std::to_string(z.elementi.size()) + " elementi: il massimo è " +
             std::to_string(max_elementi_zona) + ".";
    return false;
  }
  if (!(z.volume > 0) || !std::isfinite(z.volume)) {
    errore = "Il volume della zona (" + fr(z.volume, 0, 1) + " m³) deve essere maggiore di 0.";
    return false;
  }
  if (!(z.superficie_pavimento >= 0) || !std::isfinite(z.superficie_pavimento)) {
    errore = "La superficie del pavimento della zona deve essere 0 (non data) o maggiore.";
    return false;
  }
  bool opaco = false;
  for (std::size_t i = 0; i < z.elementi.size(); ++i) {
    const ElementoZona& e = z.elementi[i];
    const std::string chi = "La zona, " + nome_elemento(e, i + 1);
    const TipoElemento t = tipo_elemento(e);
    if (t == TipoElemento::opaco) opaco = true;
    // The element is opaque only when the archive type is neither transparent nor bridge.
    if (!(e.quantita > 0) || !std::isfinite(e.quantita) || e.quantita > 1e6) {
      errore = chi + ": " + (t == TipoElemento::ponte_termico ? "la lunghezza" : "l'area") +
               " deve essere maggiore di 0 (e al più 1000000).";
      return false;
    }
    if (e.numero == 0 && (!(e.psi >= 0) || !std::isfinite(e.psi) || e.psi > 10)) {
      errore = chi + ": ψ " + fr(e.psi, 0, 3) + " W/mK fuori dell'intervallo 0..10.";
      return false;
    }
    // Archive elements only; a typed bridge has no wall copy to check.
    if (e.numero != 0 && !e.parete.difetto.empty()) {
      errore = chi + ": la parete non è utilizzabile: " + e.parete.difetto + ".";
      return false;
    }
    // Opaque archive elements are not required to have a positive K here.
    if (e.numero != 0 && t != TipoElemento::opaco &&
        (!(e.parete.trasmittanza > 0) || !std::isfinite(e.parete.trasmittanza))) {
      errore = chi + ": l'elemento " + descrizione_tipo(t) + " ha K nulla: indicarla nell'archivio.";
      return false;
    }
    if (e.confine == Confine::non_riscaldato && !(e.b >= 0 && e.b <= 1)) {
      errore = chi + ": il fattore b (" + fr(e.b, 0, 3) + ") deve essere fra 0 e 1.";
      return false;
    }
    if (e.confine == Confine::adiacente &&
        (!std::isfinite(e.t_adiacente) || e.t_adiacente < -40 || e.t_adiacente > 60)) {
      errore = chi + ": la temperatura del locale adiacente deve essere fra -40 e 60 °C.";
      return false;
    }
  }
  // Checked after the loop, since any element may be the opaque one.
  if (!opaco) {
    errore = "La zona non ha elementi opachi: la massa dell'ambiente è nelle sue pareti, "
             "aggiungerne almeno una.";
    return false;
  }
  return true;
}

namespace {

// A number of the zone table: an optional sign, digits, a point or a comma.
bool numero_tabella(const std::string& s, double& v) {
  // Spaces and tabs anywhere are refused rather than trimmed; commas become points, so "0,08"
  // reads as 0.08.
  if (s.empty() || s.find_first_of(" \t") != std::string::npos) return false;
  std::string t = s;
  std::replace(t.begin(), t.end(), ',', '.');
  return leggi_numero(t, v);
}

std::string testo_numero_tabella(double v) {
  // The shortest decimals that read back the same value.
  for (int d = 0; d <= 17; ++d) {
    std::string t = fr(v, 0, d);
    double x = 0;
    if (leggi_numero(t, x) && x == v) return t;
  }
  return fr(v, 0, 17);
}

// The order matches nomi_colonne, which sbaglio indexes by 1-based column.
constexpr const char* intestazione_zona = "elemento;quantita;confine;valore;etichetta";
constexpr const char* nomi_colonne[] = {"elemento", "quantita", "confine", "valore", "etichetta"};

}  // namespace

bool leggi_testo_zona(const std::string& testo, const std::string& nome_file, const Dati& d,
                      Zona& z, std::string& errore) {
  std::vector<std::string> righe = dividi_righe(testo);
  // Always returns false so callers can return it; colonna 0 omits the column part, otherwise it
  // must be 1..5.
  const auto sbaglio = [&](std::size_t riga, std::size_t colonna, const std::string& perche) {
    errore = nome_file + ": riga " + std::to_string(riga);
    if (colonna > 0)
      errore += ", colonna " + std::to_string(colonna) + " (" + nomi_colonne[colonna - 1] + ")";
    errore += ": " + perche;
    return false;
  };
  if (righe.empty()) return sbaglio(1, 0, "file vuoto: attesa l'intestazione " + std::string(intestazione_zona));
  std::string prima = righe[0];
  // A UTF-8 byte order mark before the header is dropped; trailing spaces are ignored by the
  // comparison.
  if (prima.rfind("\xEF\xBB\xBF", 0) == 0) prima.erase(0, 3);
  if (senza_spazi_finali(prima) != intestazione_zona)
    return sbaglio(1, 0, "intestazione \"" + prima + "\": attesa \"" + intestazione_zona + "\"");
  std::vector<ElementoZona> elementi;
  for (std::size_t n = 1; n < righe.size(); ++n) {
    const std::size_t riga = n + 1;
    const std::string& r = righe[n];
    if (r.find_first_not_of(" \t") == std::string::npos) continue;  // a blank line
    // The label is text: it is checked as UTF-8, with no control characters.
    {
      std::size_t i = 0;
      while (i < r.size()) {
        const std::size_t prima_i = i;
        const char32_t ch = prossimo_carattere(r, i);
        // The whole line is checked, not only the label. A replacement character whose bytes are
        // not literally EF BF BD in the line is taken as an invalid sequence.
        if (ch == 0xFFFD && r.compare(prima_i, 3, "\xEF\xBF\xBD") != 0)
          return sbaglio(riga, 0, "testo non UTF-8 (byte " + std::to_string(prima_i + 1) + ")");
        if (ch < 0x20 && ch != '\t') return sbaglio(riga, 0, "carattere di controllo nel testo");
      }
    }
    std::vector<std::string> campi;
    std::size_t inizio = 0;
    while (true) {
      // Each ';' ends a field, so "a;b" gives 2 fields and the error names column 3; a trailing
      // ';' adds an empty field.
      const std::size_t p = r.find(';', inizio);
      campi.push_back(r.substr(inizio, p == std::string::npos ? std::string::npos : p - inizio));
      if (p == std::string::npos) break;
      inizio = p + 1;
    }
    if (campi.size() < 5)
      return sbaglio(riga, campi.size() + 1, "mancano colonne: attese 5 separate da ';'");
    if (campi.size() > 5)
      return sbaglio(riga, 5, "troppe colonne: l'etichetta non può contenere ';'");
    // Checked before the row is parsed, so any 31st element row is refused.
    if (elementi.size() == max_elementi_zona)
      return sbaglio(riga, 0, "più di " + std::to_string(max_elementi_zona) + " elementi");
    ElementoZona e;
    const std::string& el = campi[0];
    // The "psi:" prefix is case-sensitive; the rest must be a number in 0..10.
    if (el.rfind("psi:", 0) == 0) {
      double psi = 0;
      if (!numero_tabella(el.substr(4), psi) || psi < 0 || psi > 10)
        return sbaglio(riga, 1, "ψ non valido \"" + el.substr(4) + "\" (un numero fra 0 e 10 W/mK)");
      e.numero = 0;
      e.psi = psi;
    } else {
      double w = 0;
      // The number must be whole and within 1..max_pareti before narrowing to uint16_t; whether
      // the wall exists in d is elemento_da_archivio's check.
      if (!numero_tabella(el, w) || w != std::floor(w) || w < 1 || w > max_pareti)
        return sbaglio(riga, 1, "\"" + el + "\": atteso il numero di una parete dell'archivio o psi:VALORE");
      std::string perche;
      if (!elemento_da_archivio(d, static_cast<std::uint16_t>(w), e, perche))
        return sbaglio(riga, 1, perche);
    }
    double q = 0;
    if (!numero_tabella(campi[1], q) || !(q > 0) || q > 1e6)
      return sbaglio(riga, 2, "\"" + campi[1] + "\": atteso un numero maggiore di 0 (m², m per un ponte termico)");
    e.quantita = q;
    if (!confine_da_parola(campi[2], e.confine))
      return sbaglio(riga, 3, "\"" + campi[2] + "\": atteso esterno, non_riscaldato, terreno o adiacente");
    const std::string& v = campi[3];
    // The value column is b for non_riscaldato and the temperature for adiacente, and must be
    // empty for esterno and terreno.
    switch (e.confine) {
      case Confine::non_riscaldato: {
        if (!numero_tabella(v, e.b) || e.b < 0 || e.b > 1)
          return sbaglio(riga, 4, "\"" + v + "\": atteso il fattore b fra 0 e 1");
        break;
      }
      case Confine::adiacente: {
        if (!numero_tabella(v, e.t_adiacente) || e.t_adiacente < -40 || e.t_adiacente > 60)
          return sbaglio(riga, 4, "\"" + v + "\": attesa la temperatura del locale adiacente fra -40 e 60 °C");
        break;
      }
      default:
        if (!v.empty())
          return sbaglio(riga, 4, "\"" + v + "\": nessun valore per il confine " + campi[2] + " (lasciare vuoto)");
    }
    // Trailing spaces are trimmed, and the length is counted in characters, not bytes.
    e.etichetta = senza_spazi_finali(campi[4]);
    if (n_caratteri(e.etichetta) > max_etichetta_elemento)
      return sbaglio(riga, 5, "etichetta di più di " + std::to_string(max_etichetta_elemento) + " caratteri");
    elementi.push_back(std::move(e));
  }
  // A table of only a header and blank lines is refused, reported at its last line.
  if (elementi.empty()) return sbaglio(righe.size(), 0, "nessun elemento dopo l'intestazione");
  // The copy keeps the caller's name, floor area and volume, so verifica_zona also refuses a table
  // when z's own volume is invalid.
  Zona nuova = z;
  nuova.elementi = std::move(elementi);
  std::string perche;
  if (!verifica_zona(nuova, perche)) {
    errore = nome_file + ": " + perche;
    return false;
  }
  z = std::move(nuova);
  return true;
}

bool leggi_file_zona(const std::string& percorso, const Dati& d, Zona& z, std::string& errore) {
  std::string testo;
  if (!leggi_file(percorso, testo)) {
    errore = percorso + ": impossibile leggere il file";
    return false;
  }
  return leggi_testo_zona(testo, percorso, d, z, errore);
}

std::string testo_zona(const Zona& z) {
  std::string t = std::string(intestazione_zona) + "\n";
  for (const ElementoZona& e : z.elementi) {
    // Typed bridges are written as psi: and the others by archive number only; the copied wall
    // data is not written, so reading back takes each wall from the archive as it is then.
    t += e.numero == 0 ? "psi:" + testo_numero_tabella(e.psi) : std::to_string(e.numero);
    t += ";" + testo_numero_tabella(e.quantita) + ";" + parola_confine(e.confine) + ";";
    if (e.confine == Confine::non_riscaldato) t += testo_numero_tabella(e.b);
    if (e.confine == Confine::adiacente) t += testo_numero_tabella(e.t_adiacente);
    // A label never breaks the columns: ';' is the separator.
    std::string etichetta = e.etichetta;
    // A read back label has ',' where ';' was, so it may differ from the zone's.
    std::replace(etichetta.begin(), etichetta.end(), ';', ',');
    t += ";" + etichetta + "\n";
  }
  return t;
}

}  // namespace quintaro
