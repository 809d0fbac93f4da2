// The wall archive as the wall editor changes it: a copy of the program's walls taken when
// the editor opens. Storing, removing and duplicating walls change the copy only; saving
// writes the copy to "pareti_nuove.csv" and, only once written, puts it into the program;
// leaving without saving drops it, so the program's archive and the file stay as they were.
// When another program saved the file since it was read, the copy is merged with the file
// as it is now: what only one side changed is kept, walls new here are appended with new
// numbers, and a wall both sides changed (or one changed and the other removed) is the
// user's choice.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/archivio.h"

namespace quintaro {

struct Dati;

// A wall both sides touched since the copy's file was read.
struct ConflittoParete {
  enum class Tipo {
    modificata_in_entrambi,  // changed here and in the file, differently
    eliminata_qui,           // removed here, changed in the file
    eliminata_nel_file,      // changed here, removed from the file
  };
  Tipo tipo = Tipo::modificata_in_entrambi;
  std::uint16_t numero_qui = 0;    // its number in the copy (0 when removed here)
  std::uint16_t numero_file = 0;   // its number in the file (0 when removed there)
  const Tparete* mia = nullptr;    // as stored here (null when removed here)
  const Tparete* del_file = nullptr;  // as in the file (null when removed there)
};
// For eliminata_qui: tieni_mia removes it, prendi_file keeps the file's. For
// eliminata_nel_file: tieni_mia and entrambe keep mine as a new wall, prendi_file drops it.
enum class SceltaConflitto { tieni_mia, prendi_file, entrambe };

struct EsitoUnione {
  bool ok = false;
  std::string messaggio;  // what the merge did (walls appended, with their new numbers), or why not
};

class CopiaPareti {
 public:
  // The program's walls and what their file was.
  explicit CopiaPareti(const Dati& d);

  std::uint16_t n() const { return e_.n; }
  const Tparete& parete(std::uint16_t w) const { return e_.pareti[w]; }
  const ElencoPareti& elenco() const { return e_; }
  // The copy differs from the program's archive (as it was at opening or at the last save).
  bool cambiata() const;

  // p as wall w (1..n), or appended as wall n + 1; false otherwise or when the archive is full.
  bool memorizza(std::uint16_t w, const Tparete& p);
  // Wall w removed; the walls after it move up by one.
  bool elimina(std::uint16_t w);
  // The number in the copy of the program's wall w (0 when removed here).
  std::uint16_t numero_nella_copia(std::uint16_t w) const;

  // Writes the copy to d's data folder by the writer rule; once written, the copy is the
  // program's archive, and `parete_corr` (a wall number of the program) follows its wall
  // (1 when that wall was removed). Nothing changes when not written.
  Scrittura salva(Dati& d, bool conferma_perdita, std::uint16_t& parete_corr);

  // Merges the file as it is now (`file`, read with its impronta) into the copy; `scegli`
  // answers each conflict in turn. `segui` (a wall number of the copy) becomes that wall's
  // number after the merge (the user's own version when both are kept). When the merged
  // archive would exceed the capacity nothing changes (ok false).
  using Scegli = std::function<SceltaConflitto(const ConflittoParete&)>;
  EsitoUnione unisci(const ElencoPareti& file, const Scegli& scegli, std::uint16_t& segui);

 private:
  ElencoPareti e_;
  // Each wall has a key that follows it through stores, removals and merges: walls of the
  // program's archive have their number there, walls made since a key above max_pareti.
  std::vector<int> chiavi_;  // [w] of the copy
  // The file the copy derives from (its walls and keys) and the program's walls.
  std::vector<Tparete> base_;
  std::vector<int> chiavi_base_;
  std::vector<Tparete> programma_;
  int prossima_chiave_ = max_pareti + 1;
  void sincronizza();
};

}  // namespace quintaro
