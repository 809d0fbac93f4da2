/*
 * Writes lines into a Righe buffer, cutting each one to the line width and, once the buffer is
 * full, overwriting its last slot.
 */
#include "report/righe.h"

#include "common/testo.h"

namespace quintaro {

Righe::Righe() : righe(1) {}

void scrivi_riga(Righe& r, std::string_view s) {
  if (r.muto) return;
  if (r.n_righe < max_righe)
    ++r.n_righe;
  else
    ++r.righe_sovrascritte;
  // The vector grows only past slots already made by earlier runs; svuota resets the counts but
  // keeps the strings for reuse.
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

void linea_trattini(Righe& r, std::uint16_t n) {
  const std::size_t k = n < max_caratteri_riga ? n : max_caratteri_riga;
  scrivi_riga(r, std::string(k, '-'));
}

void svuota(Righe& r) {
  r.n_righe = 0;
  r.righe_sovrascritte = 0;
}

}  // namespace quintaro
