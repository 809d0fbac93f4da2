// The calculation document: every figure of the wall, data, results and studies is the
// figure of the report or of the study's CSV; long names and long tables keep their layout.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "aiuto.h"
#include "app/esecuzione.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "relazione/html.h"
#include "relazione/qt/pdf.h"
#include "relazione/relazione.h"
#include "report/tabulato.h"
#include "studi/dimensionamento.h"

using namespace quintaro;

namespace {

const std::string batch = QUINTARO_BATCH;
const std::string cartella_dati =
    (std::filesystem::path(QUINTARO_BATCH).parent_path() / "archivi_pareti").string() + "/";

// Output of a command (stdout), empty when it fails.
std::string esegui(const std::string& comando) {
  std::string out;
  FILE* f = popen(comando.c_str(), "r");
  if (!f) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  const int rc = pclose(f);
  if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 0) ADD_FAILURE() << comando << " -> " << rc;
  return out;
}

std::vector<std::string> righe(const std::string& t) {
  std::vector<std::string> r;
  std::istringstream s(t);
  for (std::string l; std::getline(s, l);) r.push_back(l);
  return r;
}

// The text of a PDF, laid out as on the page (pages split by form feeds).
std::string testo_pdf(const std::string& pdf, const std::string& opzioni = "-layout") {
  return esegui("pdftotext " + opzioni + " '" + pdf + "' -");
}

// Keeps the documents for a look when QUINTARO_RELAZIONE_CARTELLA names a folder.
void conserva(const std::string& file) {
  if (const char* c = std::getenv("QUINTARO_RELAZIONE_CARTELLA")) {
    std::filesystem::create_directories(c);
    std::filesystem::copy_file(file, std::filesystem::path(c) / std::filesystem::path(file).filename(),
                               std::filesystem::copy_options::overwrite_existing);
  }
}

struct Documenti {
  std::unique_ptr<Dati> d = std::make_unique<Dati>();
  MessaggiRaccolti m;
  std::unique_ptr<Calcolo> c;
  test::CartellaTemp cartella;

  Documenti() {
    carica_dati(*d, cartella_dati, m);
    c = std::make_unique<Calcolo>(*d, m);
    imposta_avvio(*c);
  }
  // Wall w in province p, hourly output of 22/12, as "Calcola" does it.
  CorsaRelazione corsa(std::uint16_t w, std::uint16_t p) {
    c->parete_corr = w;
    c->provincia_corr = p;
    std::string errore;
    SceltaCalcolo s;
    EXPECT_TRUE(calcola(*c, s, errore)) << errore;
    return registra_corsa(*c);
  }
  std::string pdf(const std::string& nome, const Documento& doc) {
    const std::string f = cartella.file(nome);
    std::string errore;
    EXPECT_TRUE(salva_pdf_relazione(f, doc, errore)) << errore;
    conserva(f);
    return f;
  }
};

}  // namespace

TEST(Relazione, ParetePrimaFrosinoneConDimensionamento) {
  Documenti t;
  const CorsaRelazione k = t.corsa(1, 38);
  const Tabulato tab = componi_tabulato(t.c->righe, 0.1, "16/12/2026 10:00:00");
  const Dimensionamento s = dimensiona(*t.d, *t.c, 0);
  IngressoRelazione in;
  in.corsa = &k;
  in.tabulato = &tab;
  in.studi.dimensionamento = &s;
  in.data = "16/12/2026";
  SceltaSezioni scelta;
  scelta.appendice = true;
  const Documento doc = relazione(*t.d, in, scelta);
  const std::string f = t.pdf("parete01_frosinone.pdf", doc);
  std::string errore;
  ASSERT_TRUE(salva_html_relazione(t.cartella.file("parete01_frosinone.html"), doc, errore)) << errore;
  conserva(t.cartella.file("parete01_frosinone.html"));
  EXPECT_NE(testo_pdf(f).find("Relazione di calcolo"), std::string::npos);
}
