#include "graphs/qt/file_mappa.h"

#include <QGuiApplication>
#include <filesystem>
#include <system_error>

#include "common/testo.h"
#include "graphs/file_svg.h"

namespace quintaro {

EsitoGrafici scrivi_file_mappa(std::shared_ptr<const DatiMappa> d, std::shared_ptr<const Mappa> m,
                               const std::string& cartella, const std::string& nome,
                               int larghezza, int altezza, unsigned formati) {
  EsitoGrafici esito;
  auto fallisci = [&](std::string perche) {
    esito.ok = false;
    esito.errore = std::move(perche);
    return esito;
  };
  if (larghezza < 200 || larghezza > 10000 || altezza < 150 || altezza > 10000)
    return fallisci("dimensione della mappa non valida: " + std::to_string(larghezza) + " x " +
                    std::to_string(altezza));
  if ((formati & (formato_svg | formato_png)) == 0) return fallisci("nessun formato richiesto");
  std::error_code ec;
  std::filesystem::create_directories(cartella, ec);
  if (!std::filesystem::is_directory(cartella, ec))
    return fallisci("cartella non disponibile: " + cartella);

  int argc = 3;
  char prog[] = "quintaro", opzione[] = "-platform", piattaforma[] = "offscreen";
  char* argv[] = {prog, opzione, piattaforma, nullptr};
  std::unique_ptr<QGuiApplication> app_locale;
  if (formati & formato_png) {
    if (!QCoreApplication::instance())
      app_locale = std::make_unique<QGuiApplication>(argc, argv);
    else if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      return fallisci("i PNG richiedono una QGuiApplication");
  }
  const ProceduraDisegno proc = procedura_mappa(std::move(d), std::move(m));
  const std::string radice = (std::filesystem::path(cartella) / nome).string();
  std::string errore;
  if (formati & formato_svg) {
    if (!scrivi_file_atomico(radice + ".svg", svg_grafico(proc, larghezza, altezza), errore))
      return fallisci(errore);
    esito.file.push_back(radice + ".svg");
  }
  if (formati & formato_png) {
    if (!scrivi_png(immagine_grafico(proc, larghezza, altezza), radice + ".png", errore))
      return fallisci(errore);
    esito.file.push_back(radice + ".png");
  }
  return esito;
}

}  // namespace quintaro
