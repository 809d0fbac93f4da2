// The map of Italy: the outline and the capitals' positions, read from the data folder,
// and the projection that draws them. The files are read when a map is asked for, not at
// start-up: a missing file leaves the rest of the program as it was.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace quintaro {

class Messaggi;

inline constexpr const char* file_contorno = "italia_contorno.csv";
inline constexpr const char* file_coordinate = "province_coordinate.csv";

struct PuntoGeo {
  double lon = 0, lat = 0;  // degrees, WGS84
};

struct CoordinataProvincia {
  std::string sigla;      // two-letter province code, as in province.csv
  std::string capoluogo;  // UTF-8
  PuntoGeo punto;
};

struct DatiMappa {
  std::vector<std::vector<PuntoGeo>> contorno;  // closed rings (last point = first)
  std::vector<CoordinataProvincia> coordinate;  // in file order
  bool contorno_letto = false;                  // the file exists and was read
  bool coordinate_lette = false;
  // The messages of the two files (missing file, lines not read), as shown to the user.
  std::vector<std::string> avvisi;
};

// Reads both files of the folder (ending with '/'); every message also goes to `m`.
// Rules of every ';' file of the folder: Windows-1252, "," accepted as the decimal point,
// repeated separators make no empty field, a first line naming the columns is skipped.
DatiMappa leggi_dati_mappa(const std::string& cartella_dati, Messaggi& m);
// "anello;lon;lat": consecutive lines of one ring number form a ring; a ring left open is
// closed; a line that cannot be read is reported (file, line, why) and skipped.
void leggi_contorno(const std::string& percorso, DatiMappa& d, Messaggi& m);
// "sigla;capoluogo;lat;lon": one capital per province code; a repeated code is reported
// and its first position kept.
void leggi_coordinate(const std::string& percorso, DatiMappa& d, Messaggi& m);

// The capital of a province code; nullptr when the file has none.
const CoordinataProvincia* trova_coordinata(const DatiMappa& d, const std::string& sigla);

// Equirectangular projection with x scaled by the cosine of 42 degrees of latitude,
// the middle of Italy: plane coordinates in degrees of latitude, y growing northwards.
inline constexpr double latitudine_riferimento = 42.0;
struct PuntoPiano {
  double x = 0, y = 0;
};
PuntoPiano proietta(PuntoGeo p);

// Distance in km between two near points (local equirectangular, mean Earth radius).
double distanza_km(PuntoGeo a, PuntoGeo b);
// Whether the point lies inside a ring of the outline (even-odd rule over all rings).
bool dentro_contorno(const DatiMappa& d, PuntoGeo p);
// Distance in km from the point to the nearest edge of the outline (a large value with
// no outline).
double distanza_contorno_km(const DatiMappa& d, PuntoGeo p);

}  // namespace quintaro
