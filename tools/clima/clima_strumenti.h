// Climate tools: the statistics table of the provinces, the synthetic hourly year
// that reproduces them, and the statistics measured on an hourly year.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quintaro::clima {

// Fields of a line split at `sep`, empty fields kept, CR dropped.
std::vector<std::string> dividi(const std::string& riga, char sep);

constexpr int giorni_anno = 365;
constexpr int ore_anno = 8760;

// One row of statistiche_clima.csv. Months and seasons are indexed from 1.
struct StatProvincia {
  int n = 0;
  std::string sigla, nome;
  double altitudine = 0, lat = 0, lon = 0;
  int gradi_giorno = 0;
  std::string zona;
  double t_progetto = 0;
  std::array<double, 13> tm{};   // monthly mean, C
  std::array<double, 13> esc{};  // mean daily range (max - min), C
  std::string stazione;          // shape station (stazioni_forma.csv)
  double r1 = 0;                 // lag-1 correlation of daily anomalies
  std::array<double, 5> sd{};    // SD of daily anomalies: 1 DGF, 2 MAM, 3 GLA, 4 SON
  std::string fonte;
};

// Mean diurnal shape of a station: hour 1..24, January and July.
struct Profilo {
  std::array<double, 25> gennaio{};
  std::array<double, 25> luglio{};
};

// Both readers return false with "file:line: what" in `errore`.
bool leggi_statistiche(const std::string& percorso, std::vector<StatProvincia>& out,
                       std::string& errore);
bool leggi_profili(const std::string& percorso, std::map<std::string, Profilo>& out,
                   std::string& errore);
std::string testo_statistiche(const std::vector<StatProvincia>& righe);

// Calendar of the climate year (no leap day); days 0..364.
int mese_del_giorno(int giorno);          // 1..12
int primo_giorno_mese(int mese);          // day index of the 1st
int stagione_del_mese(int mese);          // 1 DGF, 2 MAM, 3 GLA, 4 SON
// True when day `giorno` lies in the legal heating period of the zone (A..F).
bool in_periodo_legale(char zona, int giorno);
// The legal period as text, e.g. "15/10-15/4".
std::string testo_periodo_legale(char zona);
// Sum over the legal period of max(0, 20 - daily mean).
double gradi_giorno_legali(const std::array<double, giorni_anno>& medie, char zona);
// Daily values whose monthly means are exactly `tm` (piecewise linear through
// mid-month nodes, cyclic), used to turn monthly normals into a daily curve.
std::array<double, giorni_anno> curva_giornaliera(const std::array<double, 13>& tm);

// Statistics of an hourly year (tenths of C or C, 8760 values).
struct StatAnno {
  std::array<double, 13> media{};        // monthly mean
  std::array<double, 13> escursione{};   // monthly mean of (daily max - daily min)
  double r1 = 0;                         // daily anomalies from a 31-day running mean
  std::array<double, 5> sd{};
  std::array<double, giorni_anno> media_giorno{};
  std::array<double, giorni_anno> minimo_giorno{};
};
StatAnno misura_anno(const std::vector<double>& ore);

// The design cold spell found in a year: the longest run of consecutive days of the
// coldest month whose daily minimum is at most t_progetto + 2, and its lowest hour.
struct Ondata {
  int primo = -1, giorni = 0;
  double minimo = 0;
};
Ondata trova_ondata(const StatAnno& s, const StatProvincia& p);

// The synthetic year of one province, in tenths of C, with what it achieved.
struct Generato {
  std::vector<int> decimi;  // 8760
  StatAnno stat;
  Ondata ondata;
  int giorno_ondata = -1;  // first day of the imposed spell
  double phi = 0;          // AR(1) coefficient used
  double gg_anno = 0;      // degree-days over the legal period
};
// Deterministic: the same statistics row and profile give the same year, bit for bit.
Generato genera_provincia(const StatProvincia& p, const Profilo& f);

// Natural logarithm from basic arithmetic only, so that results do not depend on the
// maths library.
double ln(double x);

}  // namespace quintaro::clima
