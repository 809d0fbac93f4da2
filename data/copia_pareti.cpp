/*
 * Keeps an editable copy of the wall list apart from the program's data and merges it three ways
 * with the wall file when that file has changed meanwhile. The copy e_ carries one key per slot in
 * chiavi_, and base_ with chiavi_base_ holds the file's walls and keys as last read or saved, so a
 * wall can be traced from file to copy across insertions and deletions. memorizza and elimina edit
 * the copy while keeping keys aligned with slots, and salva writes it and makes it the base.
 * unisci pairs base and file walls with abbina, resolves each difference, asks scegli on conflicts
 * and makes the file the new base.
 */
#include "data/copia_pareti.h"

#include <algorithm>

#include "data/dati.h"

namespace quintaro {

namespace {

// Which wall of the file `dopo` each wall of `prima` became ([b] = t, 0 when gone). Walls
// equal on both sides anchor the match (longest common run, order kept); between two anchors
// a wall keeps its name or, failing that, its place.
std::vector<std::uint16_t> abbina(const std::vector<Tparete>& prima, const std::vector<Tparete>& dopo) {
  // Both lists leave slot 0 unused, so nb and nt are wall counts; L gets an extra row and column
  // of zeros so that L[b+1][t+1] is readable at the edges.
  const std::size_t nb = prima.size() - 1, nt = dopo.size() - 1;
  std::vector<std::vector<std::uint16_t>> L(nb + 2, std::vector<std::uint16_t>(nt + 2, 0));
  // L[b][t] is the length of the longest common run of prima[b..] and dopo[t..], filled from the
  // end backwards.
  for (std::size_t b = nb; b >= 1; --b)
    for (std::size_t t = nt; t >= 1; --t)
      L[b][t] = prima[b] == dopo[t] ? static_cast<std::uint16_t>(L[b + 1][t + 1] + 1)
                                    : std::max(L[b + 1][t], L[b][t + 1]);
  std::vector<std::uint16_t> a(nb + 1, 0);
  std::vector<std::pair<std::size_t, std::size_t>> ancore{{0, 0}};
  // Walks the table from the start: equal walls become anchors; otherwise the side whose skip
  // keeps the longer run advances, and ties skip a wall of prima.
  for (std::size_t b = 1, t = 1; b <= nb && t <= nt;) {
    if (prima[b] == dopo[t]) {
      a[b] = static_cast<std::uint16_t>(t);
      ancore.emplace_back(b, t);
      ++b;
      ++t;
    } else if (L[b + 1][t] >= L[b][t + 1]) {
      ++b;
    } else {
      ++t;
    }
  }
  // This sentinel and the (0,0) at the start turn every gap into a closed range, including the gap
  // before the first anchor and the one after the last.
  ancore.emplace_back(nb + 1, nt + 1);
  for (std::size_t k = 0; k + 1 < ancore.size(); ++k) {
    const auto [b0, t0] = ancore[k];
    const auto [b1, t1] = ancore[k + 1];
    std::vector<bool> presa(nt + 2, false);
    // In each gap, walls are first paired by equal name, each file wall taken once; e.g. with
    // prima A,B,C and dopo A,X,C, A and C are anchors and B goes to X if X bears B's name.
    for (std::size_t b = b0 + 1; b < b1; ++b)
      for (std::size_t t = t0 + 1; t < t1; ++t)
        if (!presa[t] && dopo[t].nome == prima[b].nome) {
          a[b] = static_cast<std::uint16_t>(t);
          presa[t] = true;
          break;
        }
    // Walls still unpaired take the free file slots in order, so in that example B still gets 2 by
    // place; walls left over once the free slots run out stay 0.
    std::size_t t = t0 + 1;
    for (std::size_t b = b0 + 1; b < b1; ++b) {
      if (a[b] != 0) continue;
      while (t < t1 && presa[t]) ++t;
      if (t >= t1) break;
      a[b] = static_cast<std::uint16_t>(t);
      presa[t] = true;
    }
  }
  return a;
}

// Copies slots 0..n, keeping the unused slot 0 so that indices match wall numbers.
std::vector<Tparete> pareti_di(const ElencoPareti& e) {
  return std::vector<Tparete>(e.pareti.begin(), e.pareti.begin() + 1 + e.n);
}

}  // namespace

CopiaPareti::CopiaPareti(const Dati& d) : e_(elenco_pareti(d)) {
  sincronizza();
}

// Makes the current copy the base: keys restart as slot numbers 1..n, and new keys begin above
// max_pareti so they never collide with these.
void CopiaPareti::sincronizza() {
  base_ = pareti_di(e_);
  // programma_ records the walls the program's data holds after this call; unisci does not move
  // it, so cambiata keeps comparing against them.
  programma_ = base_;
  chiavi_.assign(max_pareti + 1, 0);
  for (std::uint16_t w = 1; w <= e_.n; ++w) chiavi_[w] = w;
  chiavi_base_.assign(chiavi_.begin(), chiavi_.begin() + 1 + e_.n);
  prossima_chiave_ = max_pareti + 1;
}

bool CopiaPareti::cambiata() const {
  // A different count means the copy changed, without comparing any walls.
  if (e_.n + 1u != programma_.size()) return true;
  for (std::uint16_t w = 1; w <= e_.n; ++w)
    if (!(e_.pareti[w] == programma_[w])) return true;
  return false;
}

bool CopiaPareti::memorizza(std::uint16_t w, const Tparete& p) {
  if (w >= 1 && w <= e_.n) {
    e_.pareti[w] = p;
    return true;
  }
  // Only slot n+1 may be added, and only while room is left; it gets a fresh key, which marks it
  // as made here.
  if (w != e_.n + 1 || e_.n >= max_pareti) return false;
  ++e_.n;
  e_.pareti[w] = p;
  chiavi_[w] = prossima_chiave_++;
  return true;
}

bool CopiaPareti::elimina(std::uint16_t w) {
  if (w < 1 || w > e_.n) return false;
  // Keys shift with their walls so each key stays with its wall; the freed last slot is cleared
  // and given key 0.
  for (std::uint16_t k = w; k < e_.n; ++k) {
    e_.pareti[k] = e_.pareti[k + 1];
    chiavi_[k] = chiavi_[k + 1];
  }
  e_.pareti[e_.n] = Tparete{};
  chiavi_[e_.n] = 0;
  --e_.n;
  return true;
}

std::uint16_t CopiaPareti::numero_nella_copia(std::uint16_t w) const {
  // Returns the copy slot whose key equals w, or 0 when none does; since sincronizza keys walls by
  // their base number, this maps a base number to its current slot.
  if (w < 1 || w > max_pareti) return 0;
  for (std::uint16_t k = 1; k <= e_.n; ++k)
    if (chiavi_[k] == w) return k;
  return 0;
}

Scrittura CopiaPareti::salva(Dati& d, bool conferma_perdita, std::uint16_t& parete_corr) {
  Scrittura r = salva_pareti(d.cartella_dati, e_, conferma_perdita);
  // A failed write returns before anything changes, leaving copy, base and parete_corr as they
  // were.
  if (!r.ok()) return r;
  const std::uint16_t corr = numero_nella_copia(parete_corr);
  parete_corr = corr != 0 ? corr : 1;
  metti_pareti(d, e_);
  // The copy becomes the new base only after the data holds the written walls.
  sincronizza();
  return r;
}

EsitoUnione CopiaPareti::unisci(const ElencoPareti& file, const Scegli& scegli,
                                std::uint16_t& segui) {
  if (!file.impronta.esiste) {
    // Another program removed the file: the copy is all there is, written anew on saving.
    e_.impronta = file.impronta;
    e_.non_lette = 0;
    return {true, "Il file \"pareti_nuove.csv\" non esiste più: \"Esci e salVa\" lo scrive di "
                  "nuovo con le pareti di questa sessione."};
  }
  const std::vector<Tparete> T = pareti_di(file);
  const std::size_t nb = base_.size() - 1, nt = T.size() - 1;
  // b_in_t maps base walls to file walls; t_da_b is its inverse, 0 for walls new in the file.
  const std::vector<std::uint16_t> b_in_t = abbina(base_, T);
  std::vector<std::uint16_t> t_da_b(nt + 1, 0);
  for (std::size_t b = 1; b <= nb; ++b)
    if (b_in_t[b]) t_da_b[b_in_t[b]] = static_cast<std::uint16_t>(b);
  // Where each wall of the file went in the copy (0: removed here).
  std::vector<std::uint16_t> qui(nb + 1, 0);
  // qui traces each base wall to its current slot by key.
  for (std::size_t b = 1; b <= nb; ++b)
    for (std::uint16_t w = 1; w <= e_.n; ++w)
      if (chiavi_[w] == chiavi_base_[b]) qui[b] = w;

  // File walls paired with a base wall inherit its key; the others get fresh keys from
  // prossima_chiave_, above every key handed out so far.
  int chiave = prossima_chiave_;
  std::vector<int> chiavi_t(nt + 1, 0);
  for (std::size_t t = 1; t <= nt; ++t)
    chiavi_t[t] = t_da_b[t] ? chiavi_base_[t_da_b[t]] : chiave++;

  struct Voce {
    Tparete p;
    int chiave;
    std::uint16_t da = 0;  // the copy's wall it shows, for `segui`
  };
  std::vector<Voce> esito;
  std::vector<std::uint16_t> in_fondo;  // walls of the copy appended after the file's
  std::vector<bool> mia_sopra(e_.n + 1, false);  // its version sits in a file wall's place
  // Builds the result in file order: a wall changed on one side only takes that side, and a wall
  // removed here and untouched in the file stays removed.
  for (std::size_t t = 1; t <= nt; ++t) {
    const std::uint16_t b = t_da_b[t];
    if (b == 0) {
      esito.push_back({T[t], chiavi_t[t]});
      continue;
    }
    const std::uint16_t w = qui[b];
    const bool cambiata_nel_file = !(T[t] == base_[b]);
    if (w == 0) {
      if (!cambiata_nel_file) continue;  // removed here, untouched there
      ConflittoParete c{ConflittoParete::Tipo::eliminata_qui, 0, static_cast<std::uint16_t>(t),
                        nullptr, &T[t]};
      // Unless the user keeps the removal, the file's edited version comes back.
      if (scegli(c) != SceltaConflitto::tieni_mia) esito.push_back({T[t], chiavi_t[t]});
      continue;
    }
    const Tparete& mia = e_.pareti[w];
    const bool cambiata_qui = !(mia == base_[b]);
    if (!cambiata_qui || !cambiata_nel_file || mia == T[t]) {
      esito.push_back({cambiata_qui ? mia : T[t], chiavi_t[t], w});
      mia_sopra[w] = true;
      continue;
    }
    ConflittoParete c{ConflittoParete::Tipo::modificata_in_entrambi, w, static_cast<std::uint16_t>(t),
                      &mia, &T[t]};
    switch (scegli(c)) {
      case SceltaConflitto::tieni_mia:
        esito.push_back({mia, chiavi_t[t], w});
        mia_sopra[w] = true;
        break;
      case SceltaConflitto::prendi_file:
        esito.push_back({T[t], chiavi_t[t], w});
        mia_sopra[w] = true;
        break;
      // The file's version keeps the place and key, and the copy's version is appended at the end.
      case SceltaConflitto::entrambe:
        esito.push_back({T[t], chiavi_t[t]});
        in_fondo.push_back(w);
        break;
    }
  }
  // For base walls the file dropped: unchanged here, the drop wins; otherwise any choice but
  // prendi_file appends the copy's version.
  for (std::size_t b = 1; b <= nb; ++b) {
    const std::uint16_t w = qui[b];
    if (b_in_t[b] != 0 || w == 0 || e_.pareti[w] == base_[b]) continue;
    ConflittoParete c{ConflittoParete::Tipo::eliminata_nel_file, w, 0, &e_.pareti[w], nullptr};
    if (scegli(c) != SceltaConflitto::prendi_file) in_fondo.push_back(w);
  }
  // Walls made here since the file was read.
  for (std::uint16_t w = 1; w <= e_.n; ++w)
    if (std::find(chiavi_base_.begin() + 1, chiavi_base_.end(), chiavi_[w]) == chiavi_base_.end())
      in_fondo.push_back(w);
  // Appended walls keep their order in the copy.
  std::sort(in_fondo.begin(), in_fondo.end());

  EsitoUnione r;
  const std::size_t totale = esito.size() + in_fondo.size();
  // Checked before e_ is touched, so a refused merge leaves the copy unchanged and r.ok at its
  // default.
  if (totale > max_pareti) {
    r.messaggio = "Unione non fatta, nulla è cambiato: il file e questa sessione insieme darebbero " +
                  std::to_string(totale) + " pareti, più delle " + std::to_string(max_pareti) +
                  " che l'archivio tiene. Eliminare qualche parete e salvare di nuovo.";
    return r;
  }
  std::string aggiunte;
  for (std::uint16_t w : in_fondo) {
    // Walls made here keep their key; a base wall appended after the file's walls gets a fresh
    // key, so that no key names two slots.
    const bool nuova = !mia_sopra[w] &&
                       std::find(chiavi_base_.begin() + 1, chiavi_base_.end(), chiavi_[w]) ==
                           chiavi_base_.end();
    esito.push_back({e_.pareti[w], nuova ? chiavi_[w] : chiave++, w});
    aggiunte += "\n- " + std::to_string(esito.size()) + " \"" + e_.pareti[w].nome + "\"";
  }
  std::uint16_t seguita = 0;
  // Scans from the end, so segui becomes the last result slot showing that copy wall, or 0 when
  // segui was 0 or no slot shows it.
  for (std::size_t k = esito.size(); k-- > 0;)
    if (esito[k].da == segui && segui != 0 && (seguita == 0)) seguita = static_cast<std::uint16_t>(k + 1);
  segui = seguita;

  ElencoPareti nuovo;
  nuovo.n = static_cast<std::uint16_t>(esito.size());
  nuovo.impronta = file.impronta;
  nuovo.non_lette = file.non_lette;
  std::vector<int> chiavi(max_pareti + 1, 0);
  for (std::size_t k = 0; k < esito.size(); ++k) {
    nuovo.pareti[k + 1] = esito[k].p;
    chiavi[k + 1] = esito[k].chiave;
  }
  e_ = std::move(nuovo);
  chiavi_ = std::move(chiavi);
  // The file as read becomes the base with its keys, so the next merge sees only changes made
  // after this one.
  base_ = T;
  chiavi_base_ = std::move(chiavi_t);
  prossima_chiave_ = chiave;
  r.ok = true;
  r.messaggio = "Il file \"pareti_nuove.csv\" è stato riletto e unito a questa sessione: ora " +
                std::to_string(e_.n) + " pareti.";
  if (!aggiunte.empty())
    r.messaggio += "\nPareti di questa sessione aggiunte dopo quelle del file, con un nuovo "
                   "numero:" + aggiunte;
  r.messaggio += "\nIl file cambia solo con \"Esci e salVa\".";
  return r;
}

}  // namespace quintaro
