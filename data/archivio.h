// Wall and material archives: records, readers and the writer of the wall file.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/scrittura.h"

namespace quintaro {

class Messaggi;
struct Dati;

constexpr std::uint16_t max_pareti = 100;
constexpr std::uint16_t max_strati_parete = 8;
constexpr std::uint16_t max_materiali = 200;

struct Tparete {
  std::string nome;                                   // at most 160 characters
  std::array<std::string, max_strati_parete + 1> materiale{};  // [1..8]
  std::array<double, max_strati_parete + 1> spessore{};       // mm
  std::array<double, max_strati_parete + 1> lambda_cond{};    // W/(m.C), or W/(m2.C) for a gap
  std::array<double, max_strati_parete + 1> resistenza{};     // m2.C/W
  std::array<std::int32_t, max_strati_parete + 1> codice{};   // material number, 0 = none
  double trasmittanza = 0;
  std::uint16_t posizione = 1;
  std::uint16_t tipo_parete = 1;
  // Why the wall as read cannot be computed (a damaged or lost layer, a bad number),
  // with file and line; empty when it can. The calculation refuses such a wall.
  std::string difetto;
  bool operator==(const Tparete&) const = default;
};

struct Tmateriale {
  std::string nome;  // at most 50 characters
  double lambda = 0;
  double calore_spec = 0;
  double massa_vol = 0;
  // Why the material cannot be used (empty line, missing or bad number), with file and
  // line; empty when it can. A wall layer made of it is refused by the calculation.
  std::string difetto;
  bool operator==(const Tmateriale&) const = default;
};

// The walls of an archive as one value, with what their file was when read: what the wall
// editor copies, changes, merges and saves without touching the program's archive.
struct ElencoPareti {
  std::vector<Tparete> pareti = std::vector<Tparete>(max_pareti + 1);  // [1..n]
  std::uint16_t n = 0;
  Impronta impronta;          // the file as read, or as last written
  std::size_t non_lette = 0;  // walls of the file beyond the archive's capacity
};
// The program's walls as such a value, and back.
ElencoPareti elenco_pareti(const Dati& d);
void metti_pareti(Dati& d, const ElencoPareti& e);

// Each reader reports a missing file as " IL FILE:<path> NON ESISTE!" and every line
// it cannot use (with file and line) through `m`; nothing is skipped silently.
void leggi_pareti(Dati& d, const std::string& nome_file, Messaggi& m);
void leggi_materiali(Dati& d, const std::string& nome_file, Messaggi& m);

// Writes walls 1..n_pareti to "pareti_nuove.csv" of the data folder by the data folder's
// writer rule (common/scrittura.h): under the folder's lock, only while the file is still
// the one read (d.impronta_pareti), keeping the previous file as "pareti_nuove.csv.bak",
// through a temporary renamed over the old file, and only when the text written reads
// back as the walls in memory, field by field. A file holding walls beyond the archive's
// capacity (d.pareti_non_lette) is not replaced unless `conferma_perdita` (esito
// `perdita`, naming how many). On success d.impronta_pareti describes the new file.
Scrittura salva_pareti(Dati& d, bool conferma_perdita);
// The same without confirmation, the message (saved, or why not) shown through `m`;
// true when saved.
bool salva_pareti(Dati& d, Messaggi& m);
// The same for walls held apart from the program (the editor's copy): written to the data
// folder `cartella` by the same rule; on success e.impronta describes the new file.
Scrittura salva_pareti(const std::string& cartella, ElencoPareti& e, bool conferma_perdita);
// The text salva_pareti writes (UTF-8; converted to Windows-1252 when written).
// Every layer with a text is written (a numeric text too). K, conductivities, thicknesses
// and resistances that three decimals would change are written with as many decimals as
// read back to the same value; every other number keeps (6, 3).
std::string testo_pareti(const Dati& d);
std::string testo_pareti(const ElencoPareti& e);
// The walls of a "pareti_nuove.csv" text (lines as in the file, Windows-1252) into `d`;
// problems go to `prob` with their line numbers. leggi_pareti reads a file through it.
class ProblemiFile;
void leggi_testo_pareti(Dati& d, const std::string& testo, ProblemiFile& prob);
void leggi_testo_pareti(ElencoPareti& e, const std::string& testo, ProblemiFile& prob);
// The wall file of data folder `cartella` as it is now (impronta included); false, with
// why, when it cannot be read. Problems of its lines go to `prob`.
bool leggi_file_pareti(const std::string& cartella, ElencoPareti& e, ProblemiFile& prob,
                       std::string& errore);
// The same for "materiali.csv".
void leggi_testo_materiali(Dati& d, const std::string& testo, ProblemiFile& prob);
// One line of "materiali.csv" (Windows-1252, line number n_riga) as a material.
Tmateriale leggi_riga_materiale(const std::string& riga, std::size_t n_riga, ProblemiFile& prob);

void svuota_parete(Dati& d, std::uint16_t w);
// The same on one record: everything but the material numbers cleared.
void svuota_parete(Tparete& p);

}  // namespace quintaro
