#include "app/batch_confronto.h"

#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <system_error>

#include "engine/stato.h"
#include "graphs/qt/file_grafici.h"
#include "studi/disegno_sezione.h"
#include "studi/sezione.h"

namespace quintaro {

namespace {

std::string due_cifre(unsigned v) { return (v < 10 ? "0" : "") + std::to_string(v); }

void stderr_riga(const std::string& s) {
  const std::string t = s + "\n";
  std::fwrite(t.data(), 1, t.size(), stderr);
}

// The section of wall w as <cartella>/pareteNN_sezione.svg and .png.
bool scrivi_sezione(const Sezione& s, const std::string& cartella, std::string& errore) {
  std::error_code ec;
  std::filesystem::create_directories(cartella, ec);
  if (!std::filesystem::is_directory(cartella, ec)) {
    errore = "cartella non disponibile: " + cartella;
    return false;
  }
  const std::string radice =
      (std::filesystem::path(cartella) / ("parete" + due_cifre(s.parete) + "_sezione")).string();
  // The PNG's fonts need a GUI application; the batch program has none.
  int argc = 3;
  char nome[] = "quintaro", opzione[] = "-platform", piattaforma[] = "offscreen";
  char* argv[] = {nome, opzione, piattaforma, nullptr};
  std::unique_ptr<QGuiApplication> app;
  if (!QCoreApplication::instance()) app = std::make_unique<QGuiApplication>(argc, argv);
  const ProceduraDisegno p = procedura_sezione(s);
  return salva_immagine_grafico(p, radice + ".svg", 1600, 900, errore) &&
         salva_immagine_grafico(p, radice + ".png", 1600, 900, errore);
}

}  // namespace

int batch_sezione(const Calcolo& c, std::uint16_t parete, std::uint16_t provincia,
                  const std::string& cartella) {
  Sezione s;
  std::string errore;
  if (!sezione_archivio(*c.dati, parete, provincia, c.alfa_interno, c.alfa_esterno, s, errore)) {
    stderr_riga("Sezione non disegnata: " + errore);
    return 1;
  }
  if (!scrivi_sezione(s, cartella, errore)) {
    stderr_riga("quintaro-batch: " + errore);
    return 2;
  }
  return 0;
}

}  // namespace quintaro
