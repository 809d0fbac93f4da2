// The materials archive as the materials window edits it: the grid texts of a material,
// the check of the edited rows, the writer of "materiali.csv" and the printed list.
#pragma once
#include <string>
#include <vector>

#include "archive/archivio.h"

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

// The text of "materiali.csv" for these materials (UTF-8, "\n" line ends): one line a
// material, "nome;lambda;calore_spec;massa_vol", numbers with a decimal comma in the
// shortest form that reads back to the same value; an empty material is an empty line.
std::string testo_materiali(const std::vector<Tmateriale>& materiali);

// Rewrites "materiali.csv" of the data folder by the data folder's writer rule (see
// common/scrittura.h: lock, only while the file is still the one read, recorded in
// d.impronta_materiali), keeping the previous file as "materiali.csv.bak", and only then
// puts the materials into the archive in memory. When nothing is written the archive in
// memory and the old file are untouched and the message says why, naming the file.
Scrittura salva_materiali(Dati& d, const std::vector<Tmateriale>& materiali);
// The same, false with `errore` when not saved.
bool salva_materiali(Dati& d, const std::vector<Tmateriale>& materiali, std::string& errore);

// The printed list of the archive: heading, one line a material, a closing line of dashes.
std::vector<std::string> elenco_materiali(const Dati& d);

}  // namespace quintaro
