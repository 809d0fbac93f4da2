// Shared by the fuzz targets: a private folder for the readers that open files, and a
// check that stops the run (libFuzzer records the input) when an invariant breaks.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "common/limiti.h"

namespace quintaro::fuzz {

inline const std::string& cartella() {
  static const std::string c = [] {
    // In memory when the system offers it: a file is written for every input.
    char modello[] = "/dev/shm/quintaro_fuzz_XXXXXX";
    char riserva[] = "/tmp/quintaro_fuzz_XXXXXX";
    const char* d = ::mkdtemp(modello);
    if (!d) d = ::mkdtemp(riserva);
    if (!d) std::abort();
    return std::string(d) + "/";
  }();
  static const bool pulizia = [] {
    std::atexit([] {
      std::error_code e;
      std::filesystem::remove_all(cartella(), e);
    });
    return true;
  }();
  (void)pulizia;
  return c;
}

inline void scrivi(const std::string& nome, const std::uint8_t* dati, std::size_t n) {
  std::FILE* f = std::fopen((cartella() + nome).c_str(), "wb");
  if (!f) std::abort();
  if (n > 0 && std::fwrite(dati, 1, n, f) != n) std::abort();
  std::fclose(f);
}

inline void verifica(bool condizione, const char* cosa) {
  if (condizione) return;
  std::fprintf(stderr, "invariante violata: %s\n", cosa);
  std::abort();
}

// Counts the inputs that reached the reader's accepting path and says so on the 1st, 2nd,
// 4th, 8th... time, with the number of inputs so far: a run shows that it got there.
inline void accettato(bool si, const char* cosa) {
  static std::size_t tutti = 0, accettati = 0;
  ++tutti;
  if (!si) return;
  ++accettati;
  if ((accettati & (accettati - 1)) == 0)
    std::fprintf(stderr, "[accettazione] %s: %zu ingressi accettati su %zu\n", cosa, accettati, tutti);
}

// The compact form the climate and weather targets expand, so that a short input can stand
// for a whole year: a line "*N text" stands for N copies of "text" (N up to `massimo_righe`
// in all); "*N" alone repeats the previous line. Every other line is kept as it is. The
// line ends of the input (LF or CRLF) are kept in the copies.
inline std::string espandi(const std::uint8_t* dati, std::size_t n, std::size_t massimo_righe) {
  const std::string in(reinterpret_cast<const char*>(dati), n);
  std::string out, precedente;
  std::size_t righe = 0, i = 0;
  while (i < in.size()) {
    std::size_t fine = in.find('\n', i);
    const bool ultima = fine == std::string::npos;
    if (ultima) fine = in.size();
    std::string riga = in.substr(i, fine - i);
    const std::string capo = ultima ? "" : "\n";
    i = fine + 1;
    std::size_t volte = 1;
    if (riga.size() >= 2 && riga[0] == '*' && riga[1] >= '0' && riga[1] <= '9') {
      std::size_t k = 1;
      volte = 0;
      while (k < riga.size() && riga[k] >= '0' && riga[k] <= '9' && volte < 10000000)
        volte = volte * 10 + static_cast<std::size_t>(riga[k++] - '0');
      if (k == riga.size() || (riga[k] == '\r' && k + 1 == riga.size())) {
        riga = precedente;
      } else {
        if (riga[k] == ' ') ++k;
        riga = riga.substr(k);
      }
    }
    if (volte > massimo_righe - righe) volte = massimo_righe - righe;
    for (std::size_t v = 0; v < volte; ++v) out += riga + capo;
    righe += volte;
    precedente = riga;
    if (righe >= massimo_righe) break;
  }
  return out;
}

// A value a reader let through must be inside its range.
inline void nel_limite(double v, const char* grandezza) {
  std::string e;
  verifica(verifica_valore(*trova_limite(grandezza), v, e), grandezza);
}

}  // namespace quintaro::fuzz
