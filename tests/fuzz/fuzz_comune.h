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

// A value a reader let through must be inside its range.
inline void nel_limite(double v, const char* grandezza) {
  std::string e;
  verifica(verifica_valore(*trova_limite(grandezza), v, e), grandezza);
}

}  // namespace quintaro::fuzz
