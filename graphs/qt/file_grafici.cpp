/*
 * Turns drawing procedures into image files. immagine_grafico paints a procedure onto a white
 * QImage through TelaQt and disegna_finestra, scrivi_png encodes that image and writes it
 * atomically, and the SVG text comes from svg_grafico. scrivi_disegni checks size, formats and
 * names, makes sure the folder exists, and creates an offscreen QGuiApplication when PNG is wanted
 * and none exists. It then writes each drawing in order and stops at the first error.
 * scrivi_grafici and scrivi_grafico pick and name the charts of a Calcolo, and
 * salva_immagine_grafico writes a single file chosen by its extension.
 */
#include "graphs/qt/file_grafici.h"

#include <QGuiApplication>
#include <QPainter>
#include <QString>
#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

#include "common/testo.h"
#include "graphs/file_svg.h"
#include "graphs/qt/png_rapido.h"
#include "graphs/qt/tela_qt.h"

namespace quintaro {

QImage immagine_grafico(const ProceduraDisegno& procedura, int larghezza, int altezza) {
  QImage img(larghezza, altezza, QImage::Format_RGB32);
  // 96 dpi like the screen the charts were designed on.
  img.setDotsPerMeterX(3780);
  img.setDotsPerMeterY(3780);
  img.fill(Qt::white);
  QPainter p(&img);
  TelaQt tela(p);
  Grafico g(tela, larghezza, altezza);
  g.procedura_disegno = procedura;
  disegna_finestra(g);
  // Painting is ended before the image is returned, so all of the drawing is in it.
  p.end();
  return img;
}

bool scrivi_png(const QImage& img, const std::string& percorso, std::string& errore) {
  const std::string png = codifica_png(img);
  if (png.empty()) {
    errore = "impossibile comprimere l'immagine " + percorso;
    return false;
  }
  return scrivi_file_atomico(percorso, png, errore);
}

EsitoGrafici scrivi_disegni(const std::vector<std::pair<std::string, ProceduraDisegno>>& disegni,
                            const std::string& cartella, int larghezza, int altezza,
                            unsigned formati, const ScritturaPng& png) {
  EsitoGrafici esito;
  // Returns a copy of esito carrying the reason, keeping the paths already written.
  auto fallisci = [&](std::string perche) {
    esito.ok = false;
    esito.errore = std::move(perche);
    return esito;
  };
  if (larghezza < 200 || larghezza > 10000 || altezza < 150 || altezza > 10000)
    return fallisci("dimensione dei grafici non valida: " + std::to_string(larghezza) + " x " +
                    std::to_string(altezza));
  if ((formati & (formato_svg | formato_png)) == 0) return fallisci("nessun formato richiesto");
  // A '/' would turn the name into a sub-path under cartella.
  for (const auto& [nome, proc] : disegni)
    if (nome.find('/') != std::string::npos)
      return fallisci("il nome del file non può contenere '/': " + nome);

  std::error_code ec;
  // Any creation error is ignored; only whether a folder exists afterwards decides.
  std::filesystem::create_directories(cartella, ec);
  if (!std::filesystem::is_directory(cartella, ec))
    return fallisci("cartella non disponibile: " + cartella);

  // Fonts need a GUI application; a batch program may have none.
  int argc = 3;
  // argc and argv are declared before app_locale, so they outlive it, as QGuiApplication keeps
  // referring to them.
  char programma[] = "quintaro", opzione[] = "-platform", piattaforma[] = "offscreen";
  char* argv[] = {programma, opzione, piattaforma, nullptr};
  std::unique_ptr<QGuiApplication> app_locale;
  // The local application is made only for PNG and is destroyed at return; an existing application
  // that is not a QGuiApplication cannot provide fonts, so the call fails.
  if (formati & formato_png) {
    if (!QCoreApplication::instance())
      app_locale = std::make_unique<QGuiApplication>(argc, argv);
    else if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      return fallisci("i PNG richiedono una QGuiApplication");
  }

  const std::filesystem::path base(cartella);
  for (const auto& [nome, proc] : disegni) {
    const std::string radice = (base / nome).string();
    std::string errore;
    // For each drawing the SVG comes before the PNG, and a failure returns at once with the
    // earlier files listed.
    if (formati & formato_svg) {
      const std::string percorso = radice + ".svg";
      if (!scrivi_file_atomico(percorso, svg_grafico(proc, larghezza, altezza), errore))
        return fallisci(errore);
      esito.file.push_back(percorso);
    }
    if (formati & formato_png) {
      const std::string percorso = radice + ".png";
      QImage img = immagine_grafico(proc, larghezza, altezza);
      // With a callback, the image is handed over and its path recorded here, but any writing
      // error is for the callback's owner to report.
      if (png)
        png(std::move(img), percorso);
      else if (!scrivi_png(img, percorso, errore))
        return fallisci(errore);
      esito.file.push_back(percorso);
    }
  }
  return esito;
}

namespace {

EsitoGrafici scrivi(const Calcolo& c, const std::vector<QualeGrafico>& quali,
                    const std::string& cartella, const std::string& prefisso, int larghezza,
                    int altezza, unsigned formati, const ScritturaPng& png) {
  // Checked here because the prefix becomes part of every file name.
  if (prefisso.find('/') != std::string::npos) {
    EsitoGrafici e;
    e.ok = false;
    e.errore = "il prefisso non può contenere '/': " + prefisso;
    return e;
  }
  std::vector<std::pair<std::string, ProceduraDisegno>> disegni;
  for (QualeGrafico q : quali)
    disegni.emplace_back(nome_grafico(c, prefisso, q), procedura_grafico(c, q));
  return scrivi_disegni(disegni, cartella, larghezza, altezza, formati, png);
}

}  // namespace

EsitoGrafici scrivi_grafici(const Calcolo& c, const std::string& cartella,
                            const std::string& prefisso, int larghezza, int altezza,
                            unsigned formati) {
  // No callback is passed, so PNGs are encoded and written at once in this thread.
  return scrivi(c, {QualeGrafico::regolazione, QualeGrafico::flussi, QualeGrafico::distribuzione},
                cartella, prefisso, larghezza, altezza, formati, {});
}

EsitoGrafici scrivi_grafico(const Calcolo& c, int quale, const std::string& cartella,
                            const std::string& prefisso, int larghezza, int altezza,
                            unsigned formati, const ScritturaPng& png) {
  if (quale < 1 || quale > 3) {
    EsitoGrafici e;
    e.ok = false;
    e.errore = "grafico inesistente: " + std::to_string(quale);
    return e;
  }
  // The number is cast straight to QualeGrafico, so 1..3 must stay its values for the three
  // charts.
  return scrivi(c, {static_cast<QualeGrafico>(quale)}, cartella, prefisso, larghezza, altezza,
                formati, png);
}

}  // namespace quintaro

namespace quintaro {

bool salva_immagine_grafico(const ProceduraDisegno& procedura, const std::string& percorso,
                            int larghezza, int altezza, std::string& errore) {
  std::string est = std::filesystem::path(percorso).extension().string();
  // Lowercased so that '.PNG' or '.Svg' are recognised too.
  for (char& ch : est) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (est == ".svg")
    return scrivi_file_atomico(percorso, svg_grafico(procedura, larghezza, altezza), errore);
  if (est == ".png") return scrivi_png(immagine_grafico(procedura, larghezza, altezza), percorso, errore);
  errore = "formato d'immagine non riconosciuto: " + percorso + " (.png o .svg)";
  return false;
}

}  // namespace quintaro
