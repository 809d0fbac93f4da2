// The materials archive as the materials window edits it: the grid texts of a material,
// the check of the edited rows, the writer of "materiali.csv" and the printed list.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/archivio.h"

namespace quintaro {

// One grid row as typed: name, conductivity, density, specific heat (grid order).
struct RigaMateriale {
  std::string nome, lambda, massa_vol, calore_spec;
};

// The texts the window shows for a material: lambda (6, 3), density and specific heat (6, 1).
RigaMateriale righe_griglia(const Tmateriale& m);

// Checks the grid rows (row k is material k) and builds the new archive in `esito`
// (material k at index k - 1). Rows after the last non-empty one are not materials; an
// empty row before it stays an empty material, so the numbers after it hold. A number cell
// left as the window showed it keeps the archived value exactly. Returns "" when every row
// is valid, otherwise one message listing every faulty row (and the walls using a material
// that was emptied); `esito` is then not to be used.
std::string controlla_materiali(const Dati& d, const std::vector<RigaMateriale>& righe,
                                std::vector<Tmateriale>& esito);
// The same for a grid filled from `mostrati` (material k at index k - 1) rather than from
// the archive; the walls that use a material are still the archive's.
std::string controlla_materiali(const Dati& d, const std::vector<Tmateriale>& mostrati,
                                const std::vector<RigaMateriale>& righe,
                                std::vector<Tmateriale>& esito);

// The text of "materiali.csv" for these materials (UTF-8, "\n" line ends): one line a
// material, "nome;lambda;calore_spec;massa_vol", numbers with a decimal comma in the
// shortest form that reads back to the same value; an empty material is an empty line.
std::string testo_materiali(const std::vector<Tmateriale>& materiali);
// The bytes of the file for these materials (Windows-1252, CRLF), given the file as it is:
// a material its line still reads as keeps that line as it is ("0,70" stays "0,70"), so
// the file changes only where the materials changed.
std::string file_materiali(const std::vector<Tmateriale>& materiali, const std::string& attuale);
// Material k of the archive and of the grid are the same material (name and numbers).
bool stesso_materiale(const Tmateriale& a, const Tmateriale& b);

// "materiali.csv" of data folder `cartella` as it is now (material k at index k - 1, its
// impronta recorded); false, with why, when it cannot be read.
class ProblemiFile;
bool leggi_file_materiali(const std::string& cartella, std::vector<Tmateriale>& materiali,
                          Impronta& impronta, ProblemiFile& prob, std::string& errore);

// A material changed both in this window and in the file since the window read it.
struct ConflittoMateriale {
  std::size_t numero = 0;
  const Tmateriale* mio = nullptr;
  const Tmateriale* del_file = nullptr;
};
enum class SceltaMateriale { tieni_mio, prendi_file, entrambi };
// The materials of the file as it is now (`file`) merged with the grid's (`miei`), both
// derived from `base` (index k - 1 = material k): a material changed on one side only takes
// that side; one changed on both is `scegli`'s answer (entrambi: the file's keeps its number,
// mine is appended with a new one). `messaggio` says what was appended; false (nothing
// merged) when the result would exceed the archive's capacity.
bool unisci_materiali(const std::vector<Tmateriale>& base, const std::vector<Tmateriale>& miei,
                      const std::vector<Tmateriale>& file,
                      const std::function<SceltaMateriale(const ConflittoMateriale&)>& scegli,
                      std::vector<Tmateriale>& esito, std::string& messaggio);

// Rewrites "materiali.csv" of the data folder by the data folder's writer rule (see
// common/scrittura.h: lock, only while the file is still the one read, recorded in
// d.impronta_materiali), keeping the previous file as "materiali.csv.bak", and only then
// puts the materials into the archive in memory. When nothing is written the archive in
// memory and the old file are untouched and the message says why, naming the file.
Scrittura salva_materiali(Dati& d, const std::vector<Tmateriale>& materiali);
// The same, writing only while the file is still the one `letta` describes (the window's
// own record of what it read); on success d's materials and record are the new ones.
Scrittura salva_materiali(Dati& d, const std::vector<Tmateriale>& materiali, Impronta& letta);
// The same, false with `errore` when not saved.
bool salva_materiali(Dati& d, const std::vector<Tmateriale>& materiali, std::string& errore);

// The printed list of the archive: heading, one line a material, a closing line of dashes.
std::vector<std::string> elenco_materiali(const Dati& d);

}  // namespace quintaro
