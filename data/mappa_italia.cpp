/*
 * Reads two ';' files of the data folder into a DatiMappa and answers geometric questions about
 * them. The files are the outline of Italy as numbered rings of lon;lat points, and each
 * province's chief town as sigla;capoluogo;lat;lon. Each reader first clears its own part of
 * DatiMappa, so reading again replaces it. A bad line is reported with its number through
 * ProblemiFile and skipped. Every warning is kept in d.avvisi and also shown through Messaggi.
 */
#include "data/mappa_italia.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "common/messaggi.h"
#include "common/scrittura.h"
#include "common/testo.h"

namespace quintaro {

namespace {

// The fields of a ';' line: blanks around a field trimmed, no empty field.
std::vector<std::string> campi(const std::string& riga) {
  std::vector<std::string> out;
  std::size_t i = 0;
  // The bound is <= so the text after the last ';' is also examined; empty fields are dropped, so
  // " 1 ; 12,5 ;;" gives {"1", "12,5"} and a missing field is caught by the callers' field count.
  while (i <= riga.size()) {
    std::size_t j = riga.find(';', i);
    if (j == std::string::npos) j = riga.size();
    std::string f = riga.substr(i, j - i);
    const auto a = f.find_first_not_of(" \t");
    if (a != std::string::npos) {
      const auto b = f.find_last_not_of(" \t");
      out.push_back(f.substr(a, b - a + 1));
    }
    i = j + 1;
  }
  return out;
}

bool numero_campo(std::string f, double& v) {
  // A decimal comma is accepted: "12,5" is read as 12.5.
  std::replace(f.begin(), f.end(), ',', '.');
  return leggi_numero(f, v);
}

std::string minuscolo(std::string s) {
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}

// Reads a file of the folder by the folder's rules, within bounds that fit its content;
// false (reported: missing, not a regular file, too large) when there is nothing to read.
bool apri(const std::string& percorso, std::size_t max_byte, std::size_t max_righe,
          std::vector<std::string>& righe, DatiMappa& d, Messaggi& m) {
  auto avvisa = [&](const std::string& t) {
    d.avvisi.push_back(t);
    m.mostra(t);
  };
  std::string testo;
  MessaggiRaccolti r;
  if (!leggi_file_dati(percorso, max_byte, testo, r)) {
    for (const auto& t : r.testi) avvisa(t);
    return false;
  }
  // Counts '\n' only, so a last line without one is not counted; a file with too many lines is
  // refused before it is split.
  const auto n = static_cast<std::size_t>(std::count(testo.begin(), testo.end(), '\n'));
  if (n > max_righe) {
    avvisa("Impossibile leggere il file " + percorso + ": " + std::to_string(n) +
           " righe, più di qualsiasi file valido (al più " + std::to_string(max_righe) + ")");
    return false;
  }
  righe = dividi_righe(testo);
  return true;
}

void invia(const ProblemiFile& prob, DatiMappa& d, Messaggi& m) {
  MessaggiRaccolti r;
  prob.invia(r);
  for (const auto& t : r.testi) {
    d.avvisi.push_back(t);
    m.mostra(t);
  }
}

bool coordinate_valide(double lat, double lon, std::string& cosa) {
  if (lat < -90 || lat > 90) {
    cosa = "latitudine fuori da -90..90";
    return false;
  }
  if (lon < -180 || lon > 180) {
    cosa = "longitudine fuori da -180..180";
    return false;
  }
  return true;
}

constexpr double raggio_terra_km = 6371.0;
constexpr double gradi = std::numbers::pi / 180.0;

}  // namespace

void leggi_contorno(const std::string& percorso, DatiMappa& d, Messaggi& m) {
  d.contorno.clear();
  d.contorno_letto = false;
  std::vector<std::string> righe;
  if (!apri(percorso, max_byte_contorno, max_righe_contorno, righe, d, m)) return;
  // Set once the file could be opened, even if every line then proves invalid, so it means "read"
  // rather than "outline present".
  d.contorno_letto = true;
  ProblemiFile prob(percorso);
  std::vector<PuntoGeo> anello;
  // Valid ring numbers are integers of at least 1, so -1 never matches and the first valid line
  // always starts a ring.
  double numero_anello = -1;
  std::size_t riga_anello = 0;
  auto chiudi = [&] {
    if (anello.empty()) return;
    // Closes the ring by repeating its first point unless it already ends there: A,B,C becomes
    // A,B,C,A (4 points, kept), while A,B becomes A,B,A (3 points, refused).
    if (anello.front().lon != anello.back().lon || anello.front().lat != anello.back().lat)
      anello.push_back(anello.front());
    if (anello.size() < 4)
      prob.aggiungi(riga_anello, "anello " + std::to_string(static_cast<long long>(numero_anello)) +
                                     " con meno di tre punti: non disegnato");
    else
      d.contorno.push_back(std::move(anello));
    anello.clear();
  };
  bool prima = true;
  for (std::size_t i = 0; i < righe.size(); ++i) {
    const std::size_t n = i + 1;
    const std::string riga = da_cp1252(righe[i]);
    const auto f = campi(riga);
    if (f.empty()) continue;
    // A header is skipped only when it is the first non-blank line; later it fails the field or
    // number checks.
    if (prima && minuscolo(f[0]) == "anello") {
      prima = false;
      continue;
    }
    prima = false;
    if (f.size() != 3) {
      prob.aggiungi(n, "attesi 3 campi (anello;lon;lat), trovati " + std::to_string(f.size()));
      continue;
    }
    double a = 0, lon = 0, lat = 0;
    // The ring number must be a whole number of at least 1, so "2.5" and "0" are refused.
    if (!numero_campo(f[0], a) || a < 1 || a != std::trunc(a)) {
      prob.aggiungi(n, "numero d'anello non valido: \"" + f[0] + "\"");
      continue;
    }
    if (!numero_campo(f[1], lon) || !numero_campo(f[2], lat)) {
      prob.aggiungi(n, "coordinate non valide: \"" + f[1] + "\", \"" + f[2] + "\"");
      continue;
    }
    std::string cosa;
    if (!coordinate_valide(lat, lon, cosa)) {
      prob.aggiungi(n, cosa);
      continue;
    }
    // A ring is a run of consecutive valid lines with one number; if a number comes back after
    // another ring, it starts a separate ring. Invalid lines in between do not break the run.
    if (a != numero_anello) {
      chiudi();
      numero_anello = a;
      riga_anello = n;
    }
    anello.push_back({lon, lat});
  }
  chiudi();
  invia(prob, d, m);
}

void leggi_coordinate(const std::string& percorso, DatiMappa& d, Messaggi& m) {
  d.coordinate.clear();
  d.coordinate_lette = false;
  std::vector<std::string> righe;
  if (!apri(percorso, max_byte_coordinate, max_righe_coordinate, righe, d, m)) return;
  d.coordinate_lette = true;
  ProblemiFile prob(percorso);
  bool prima = true;
  for (std::size_t i = 0; i < righe.size(); ++i) {
    const std::size_t n = i + 1;
    std::string riga = da_cp1252(righe[i]);
    sostituisci_controlli(riga);
    const auto f = campi(riga);
    if (f.empty()) continue;
    if (prima && minuscolo(f[0]) == "sigla") {
      prima = false;
      continue;
    }
    prima = false;
    if (f.size() != 4) {
      prob.aggiungi(n, "attesi 4 campi (sigla;capoluogo;lat;lon), trovati " +
                           std::to_string(f.size()));
      continue;
    }
    CoordinataProvincia c;
    c.sigla = f[0];
    c.capoluogo = f[1];
    const bool sigla_ok = c.sigla.size() == 2 && std::all_of(c.sigla.begin(), c.sigla.end(),
                                                             [](char ch) {
                                                               return ch >= 'A' && ch <= 'Z';
                                                             });
    if (!sigla_ok) {
      prob.aggiungi(n, "sigla non valida: \"" + c.sigla + "\" (due lettere maiuscole)");
      continue;
    }
    // This file gives lat before lon, the reverse of the outline file.
    if (!numero_campo(f[2], c.punto.lat) || !numero_campo(f[3], c.punto.lon)) {
      prob.aggiungi(n, "coordinate non valide: \"" + f[2] + "\", \"" + f[3] + "\"");
      continue;
    }
    std::string cosa;
    if (!coordinate_valide(c.punto.lat, c.punto.lon, cosa)) {
      prob.aggiungi(n, cosa);
      continue;
    }
    // When a sigla repeats, the first one is kept; the search is linear over what has been read so
    // far.
    if (trova_coordinata(d, c.sigla)) {
      prob.aggiungi(n, "sigla " + c.sigla + " ripetuta: vale la prima");
      continue;
    }
    d.coordinate.push_back(std::move(c));
  }
  invia(prob, d, m);
}

DatiMappa leggi_dati_mappa(const std::string& cartella_dati, Messaggi& m) {
  DatiMappa d;
  leggi_contorno(cartella_dati + file_contorno, d, m);
  leggi_coordinate(cartella_dati + file_coordinate, d, m);
  return d;
}

// The pointer points into d.coordinate and is only good while that vector is not changed.
const CoordinataProvincia* trova_coordinata(const DatiMappa& d, const std::string& sigla) {
  for (const auto& c : d.coordinate)
    if (c.sigla == sigla) return &c;
  return nullptr;
}

PuntoPiano proietta(PuntoGeo p) {
  // Longitude is scaled by the cosine of one fixed reference latitude, so the whole map shares a
  // single horizontal scale; latitude is left as it is.
  return {p.lon * std::cos(latitudine_riferimento * gradi), p.lat};
}

double distanza_km(PuntoGeo a, PuntoGeo b) {
  // A flat approximation at the mean latitude: from (lon 12, lat 42) to (13, 42), dx = 0.01745 ×
  // cos 42° ≈ 0.01297 rad, which gives about 82.6 km.
  const double fi = (a.lat + b.lat) / 2 * gradi;
  const double dx = (b.lon - a.lon) * gradi * std::cos(fi);
  const double dy = (b.lat - a.lat) * gradi;
  return raggio_terra_km * std::sqrt(dx * dx + dy * dy);
}

bool dentro_contorno(const DatiMappa& d, PuntoGeo p) {
  bool dentro = false;
  for (const auto& anello : d.contorno)
    for (std::size_t i = 1; i < anello.size(); ++i) {
      const PuntoGeo& a = anello[i - 1];
      const PuntoGeo& b = anello[i];
      // Even-odd ray casting: each ring edge crossed by the ray going east flips the result, so a
      // ring inside another is a hole. The first test ensures a.lat != b.lat, so the division is
      // never by zero.
      if ((a.lat > p.lat) != (b.lat > p.lat) &&
          p.lon < a.lon + (p.lat - a.lat) * (b.lon - a.lon) / (b.lat - a.lat))
        dentro = !dentro;
    }
  return dentro;
}

double distanza_contorno_km(const DatiMappa& d, PuntoGeo p) {
  // Plane in km around the point; fine for the few km this is asked about.
  const double kx = raggio_terra_km * gradi * std::cos(p.lat * gradi);
  const double ky = raggio_terra_km * gradi;
  // With no ring loaded, the result stays at the largest double.
  double migliore = std::numeric_limits<double>::max();
  for (const auto& anello : d.contorno)
    for (std::size_t i = 1; i < anello.size(); ++i) {
      const double ax = (anello[i - 1].lon - p.lon) * kx, ay = (anello[i - 1].lat - p.lat) * ky;
      const double bx = (anello[i].lon - p.lon) * kx, by = (anello[i].lat - p.lat) * ky;
      const double vx = bx - ax, vy = by - ay;
      const double l2 = vx * vx + vy * vy;
      // t is where the point, now at the origin, projects onto the segment; clamping to 0..1 keeps
      // the nearest point within the segment. A zero-length segment uses its end a.
      double t = l2 > 0 ? -(ax * vx + ay * vy) / l2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      const double x = ax + t * vx, y = ay + t * vy;
      migliore = std::min(migliore, std::sqrt(x * x + y * y));
    }
  return migliore;
}

}  // namespace quintaro
