/*
 * Collects report lines in 1-based slots of a vector that grows as needed and is reused after
 * svuota. scrivi_riga writes ordinary lines and keeps overwriting the last slot when full;
 * scrivi_riga_tabella stops detailed tables at max_righe_tabella and keeps a single warning line
 * in their place with a running count.
 */
#include "engine/righe.h"

#include "common/testo.h"

namespace quintaro {

// Slot 0 exists but is never written.
Righe::Righe() : righe(1) {}

void scrivi_riga(Righe& r, std::string_view s) {
  if (r.muto) return;
  // An ordinary line closes the warning, so a later overflow opens a new one.
  r.riga_avviso_taglio = 0;
  if (r.n_righe < max_righe)
    ++r.n_righe;
  else
    ++r.righe_sovrascritte;
  // n_righe grows by at most one per call, so one new slot is always enough.
  if (r.n_righe >= r.righe.size()) r.righe.emplace_back();
  std::string& slot = r.righe[r.n_righe];
  // Pure ASCII lines (the usual case) are cut by bytes; others by characters.
  bool ascii = true;
  for (char ch : s)
    if (static_cast<unsigned char>(ch) >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii)
    slot.assign(s.substr(0, max_caratteri_riga));
  else
    slot = taglia(s, max_caratteri_riga);
}

std::string avviso_taglio(std::uint32_t omesse, std::string_view prima) {
  // At most 24 characters of the first omitted line, trailing spaces dropped.
  std::string inizio(prima.substr(0, 24));
  while (!inizio.empty() && inizio.back() == ' ') inizio.pop_back();
  return "ATTENZIONE: tabella interrotta qui per il limite di " + std::to_string(max_righe) +
         " righe del tabulato: " + std::to_string(omesse) +
         (omesse == 1 ? " riga non scritta" : " righe non scritte") + ", a partire da \"" +
         inizio + "\" (meno giorni o un dt maggiore le mostrano tutte)";
}

void scrivi_riga_tabella(Righe& r, std::string_view s) {
  if (r.n_righe < max_righe_tabella) {
    scrivi_riga(r, s);
    return;
  }
  // The empty line reserves the warning's slot; its index is stored after scrivi_riga, which
  // resets riga_avviso_taglio to 0.
  if (r.riga_avviso_taglio == 0) {
    scrivi_riga(r, "");
    r.riga_avviso_taglio = r.n_righe;
    r.omesse_qui = 0;
    r.prima_omessa.assign(s.substr(0, 24));
  }
  ++r.righe_tabella_omesse;
  ++r.omesse_qui;
  // Rewritten at every omission so the count is right whenever the report is shown.
  r.righe[r.riga_avviso_taglio] = avviso_taglio(r.omesse_qui, r.prima_omessa);
}

void linea_trattini(Righe& r, std::uint16_t n) {
  const std::size_t k = n < max_caratteri_riga ? n : max_caratteri_riga;
  scrivi_riga(r, std::string(k, '-'));
}

// Slot strings are kept for reuse and muto is left as it is.
void svuota(Righe& r) {
  r.n_righe = 0;
  r.righe_sovrascritte = 0;
  r.righe_tabella_omesse = 0;
  r.riga_avviso_taglio = 0;
  r.omesse_qui = 0;
  r.prima_omessa.clear();
  r.tempo_calcolo = -1;
}

}  // namespace quintaro
