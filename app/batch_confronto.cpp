#include "app/batch_confronto.h"

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <system_error>

#include "common/testo.h"
#include "engine/stato.h"
#include "report/righe.h"
#include "report/tabulato.h"
#include "studi/confronto.h"
#include "studi/grafici_confronto.h"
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

// One drawing as <cartella>/<nome>.svg and .png, 1600 x 900 like the chart files.
bool scrivi_disegno(const ProceduraDisegno& p, const std::string& cartella, const std::string& nome,
                    std::string& errore) {
  std::error_code ec;
  std::filesystem::create_directories(cartella, ec);
  if (!std::filesystem::is_directory(cartella, ec)) {
    errore = "cartella non disponibile: " + cartella;
    return false;
  }
  const std::string radice = (std::filesystem::path(cartella) / nome).string();
  // The PNG's fonts need a GUI application; the batch program has none.
  int argc = 3;
  char nome_app[] = "quintaro", opzione[] = "-platform", piattaforma[] = "offscreen";
  char* argv[] = {nome_app, opzione, piattaforma, nullptr};
  std::unique_ptr<QGuiApplication> app;
  if (!QCoreApplication::instance()) app = std::make_unique<QGuiApplication>(argc, argv);
  return salva_immagine_grafico(p, radice + ".svg", 1600, 900, errore) &&
         salva_immagine_grafico(p, radice + ".png", 1600, 900, errore);
}

// The province in the name: a second province does not overwrite the first one's drawing.
std::string nome_sezione(const Sezione& s, std::uint16_t provincia) {
  return "parete" + due_cifre(s.parete) + "_p" + std::to_string(provincia) + "_sezione";
}

bool scrivi_sezione(const Sezione& s, std::uint16_t provincia, const std::string& cartella,
                    std::string& errore) {
  return scrivi_disegno(procedura_sezione(s), cartella, nome_sezione(s, provincia), errore);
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
  if (!scrivi_sezione(s, provincia, cartella, errore)) {
    stderr_riga("quintaro-batch: " + errore);
    return 2;
  }
  return 0;
}

int batch_confronto(const Calcolo& base, const std::vector<std::uint16_t>& pareti,
                    std::uint16_t provincia, const UsciteConfronto& uscite) {
  const Dati& d = *base.dati;
  Avanzamento avanzamento;
  avanzamento.thread = uscite.thread;
  Confronto c;
  std::string errore;
  const auto inizio = std::chrono::steady_clock::now();
  if (!confronta_pareti(d, base, pareti, provincia, avanzamento, c, errore)) {
    stderr_riga("quintaro-batch: " + errore);
    return 2;
  }
  int esito = 0;
  {
    std::vector<EsitoStagione> stagioni;
    for (const auto& col : c.colonne) stagioni.push_back(col.stagione);
    for (const std::string& a : avvisi_modello(stagioni))
      stderr_riga("quintaro-batch: attenzione: " + a);
  }
  for (const auto& col : c.colonne)
    if (!col.stagione.ok) {
      stderr_riga("parete " + std::to_string(col.parete) + ": RIFIUTATA: " + col.stagione.errore);
      esito = 1;
    }
  Righe righe;
  scrivi_confronto(righe, c);
  const double secondi =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  const Tabulato t = componi_tabulato(righe, secondi, data_ora_corrente());
  for (const auto& r : uscite.report) {
    if (r == "-") {
      const std::string testo = testo_tabulato(t);
      std::fwrite(testo.data(), 1, testo.size(), stdout);
      continue;
    }
    const auto est = std::filesystem::path(r).extension().string();
    const FormatoTabulato f = est == ".txt"   ? FormatoTabulato::testo
                              : est == ".rtf" ? FormatoTabulato::rtf
                                              : FormatoTabulato::html;
    if (!salva_tabulato(r, t, f, errore)) {
      stderr_riga(errore);
      esito = 2;
    }
  }
  const std::string csv = csv_confronto(d, c);
  if (uscite.riepilogo == "-") {
    std::fwrite(csv.data(), 1, csv.size(), stdout);
  } else if (!uscite.riepilogo.empty() && !scrivi_file_atomico(uscite.riepilogo, csv, errore)) {
    stderr_riga(errore);
    esito = 2;
  }
  if (uscite.report.empty() && uscite.riepilogo != "-") {
    const std::string testo = testo_tabulato(t);
    std::fwrite(testo.data(), 1, testo.size(), stdout);
  }
  if (!uscite.grafici.empty()) {
    bool ok = scrivi_disegno(procedura_energie_confronto(c), uscite.grafici, "confronto_energie", errore) &&
              scrivi_disegno(procedura_flussi_confronto(c), uscite.grafici, "confronto_flussi", errore);
    for (const auto& col : c.colonne)
      if (ok && col.sezione) ok = scrivi_sezione(*col.sezione, c.provincia, uscite.grafici, errore);
    if (!ok) {
      stderr_riga("quintaro-batch: " + errore);
      esito = 2;
    }
  }
  return esito;
}

}  // namespace quintaro
