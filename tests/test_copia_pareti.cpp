// The wall editor's archive copy without windows: stores, removals, a save that reaches the
// program only once written, and the merge with a file another program saved meanwhile.
#include <gtest/gtest.h>

#include "aiuto.h"
#include "data/archivio.h"
#include "data/copia_pareti.h"
#include "common/messaggi.h"
#include "data/dati.h"

using namespace quintaro;
using quintaro::test::CartellaTemp;

namespace {

// Builds a one-layer brick wall in slot 1 with conductivity 0.8; resistance is thickness in mm
// over 800, so 100 mm gives 0.125, while the transmittance is fixed at 1 rather than derived.
Tparete muro(const std::string& nome, double spessore) {
  Tparete p;
  p.nome = nome;
  p.materiale[1] = "MATTONE";
  p.lambda_cond[1] = 0.8;
  p.spessore[1] = spessore;
  p.resistenza[1] = spessore / 800;
  p.codice[1] = 10;
  p.trasmittanza = 1;
  return p;
}

// Five walls A..E written to a folder and read back, as a program starts.
struct Copia : ::testing::Test {
  CartellaTemp dir;
  Dati d;
  MessaggiRaccolti m;
  // Writes walls A..E to the temporary folder and reads them back into d, so every case starts
  // from the same file and archive; the merge test calls it again before each case.
  void SetUp() override {
    d.cartella_dati = dir.str();
    d.n_pareti = 5;
    // Names come from 'A' + w - 1 and thicknesses from 100 * w: wall 1 is "A" at 100 mm, wall 5 is
    // "E" at 500 mm.
    for (int w = 1; w <= 5; ++w) d.pareti[w] = muro(std::string(1, char('A' + w - 1)), 100.0 * w);
    ASSERT_TRUE(salva_pareti(d, m));
    leggi_pareti(d, "pareti_nuove.csv", m);
  }
  // The file as another program leaves it after `cambia`.
  ElencoPareti altro(const std::function<void(Dati&)>& cambia) {
    // The other program gets its own Dati, read from the same file, so its change and save never
    // touch d; the returned list is the file as saved, which is the merge's input.
    Dati o;
    o.cartella_dati = dir.str();
    leggi_pareti(o, "pareti_nuove.csv", m);
    cambia(o);
    EXPECT_TRUE(salva_pareti(o, m));
    ElencoPareti e;
    ProblemiFile prob("x");
    std::string errore;
    EXPECT_TRUE(leggi_file_pareti(dir.str(), e, prob, errore)) << errore;
    return e;
  }
  // Joins names 1..n with commas and no trailing comma; an empty list gives an empty string.
  static std::string nomi(const ElencoPareti& e) {
    std::string s;
    for (int w = 1; w <= e.n; ++w) s += e.pareti[w].nome + (w < e.n ? "," : "");
    return s;
  }
};

TEST_F(Copia, LaCopiaCambiaIlProgrammaSoloQuandoScritta) {
  const std::string file = dir.leggi("pareti_nuove.csv");
  CopiaPareti c(d);
  EXPECT_FALSE(c.cambiata());
  ASSERT_TRUE(c.memorizza(2, muro("B2", 250)));
  ASSERT_TRUE(c.elimina(4));
  ASSERT_TRUE(c.memorizza(5, muro("NUOVA", 10)));
  // Five entries remain after removing wall 4, so slot 5 appends "NUOVA" while slot 7 lies beyond
  // the end and is refused.
  EXPECT_FALSE(c.memorizza(7, muro("X", 1)));
  EXPECT_TRUE(c.cambiata());
  EXPECT_EQ(nomi(c.elenco()), "A,B2,C,E,NUOVA");
  EXPECT_EQ(d.pareti[2].nome, "B");  // the program's archive untouched
  EXPECT_EQ(d.n_pareti, 5);
  EXPECT_EQ(dir.leggi("pareti_nuove.csv"), file);
  // "E" was wall 5; with wall 4 removed it is saved as wall 4, and the save moves corr with it.
  std::uint16_t corr = 5;  // "E" follows its wall
  ASSERT_TRUE(c.salva(d, false, corr).ok());
  EXPECT_EQ(corr, 4);
  EXPECT_EQ(d.n_pareti, 5);
  EXPECT_EQ(d.pareti[2].nome, "B2");
  EXPECT_FALSE(c.cambiata());
  // A removed chosen wall falls back to wall 1.
  c.elimina(3);
  corr = 3;
  ASSERT_TRUE(c.salva(d, false, corr).ok());
  EXPECT_EQ(corr, 1);
}

// Each case: what this copy does, what the other program saved, the answer to any question,
// and the walls after the merge.
TEST_F(Copia, UnioneConIlFileDiUnAltroProgramma) {
  using S = SceltaConflitto;
  // qui edits this copy and li edits the file; the same choice answers every conflict question,
  // and domande is how many questions the case must raise.
  struct Caso {
    const char* nome;
    std::function<void(CopiaPareti&)> qui;
    std::function<void(Dati&)> li;
    S scelta;
    const char* atteso;
    int domande;
  } casi[] = {
      {"nuove da entrambi", [](CopiaPareti& c) { c.memorizza(6, muro("MIA", 1)); },
       [](Dati& o) { o.pareti[++o.n_pareti] = muro("SUA", 2); }, S::entrambe, "A,B,C,D,E,SUA,MIA", 0},
      {"cambiate pareti diverse", [](CopiaPareti& c) { c.memorizza(2, muro("B QUI", 1)); },
       [](Dati& o) { o.pareti[4] = muro("D LI", 2); }, S::entrambe, "A,B QUI,C,D LI,E", 0},
      {"stessa parete, entrambe", [](CopiaPareti& c) { c.memorizza(3, muro("C QUI", 1)); },
       [](Dati& o) { o.pareti[3] = muro("C LI", 2); }, S::entrambe, "A,B,C LI,D,E,C QUI", 1},
      {"stessa parete, la mia", [](CopiaPareti& c) { c.memorizza(3, muro("C QUI", 1)); },
       [](Dati& o) { o.pareti[3] = muro("C LI", 2); }, S::tieni_mia, "A,B,C QUI,D,E", 1},
      {"stessa parete, del file", [](CopiaPareti& c) { c.memorizza(3, muro("C QUI", 1)); },
       [](Dati& o) { o.pareti[3] = muro("C LI", 2); }, S::prendi_file, "A,B,C LI,D,E", 1},
      {"eliminata qui, cambiata li", [](CopiaPareti& c) { c.elimina(3); },
       [](Dati& o) { o.pareti[3].spessore[1] = 7; }, S::prendi_file, "A,B,C,D,E", 1},
      {"eliminata qui, intatta li", [](CopiaPareti& c) { c.elimina(3); },
       [](Dati& o) { o.pareti[5].spessore[1] = 7; }, S::prendi_file, "A,B,D,E", 0},
      {"cambiata qui, eliminata li", [](CopiaPareti& c) { c.memorizza(3, muro("C QUI", 1)); },
       [](Dati& o) {
         // Shifting walls 4 and 5 down one slot and shortening the count removes wall C from the
         // other program's file.
         for (int w = 3; w < 5; ++w) o.pareti[w] = o.pareti[w + 1];
         --o.n_pareti;
       },
       S::entrambe, "A,B,D,E,C QUI", 1},
      {"intatta qui, eliminata li", [](CopiaPareti& c) { c.memorizza(1, muro("A QUI", 1)); },
       [](Dati& o) {
         for (int w = 3; w < 5; ++w) o.pareti[w] = o.pareti[w + 1];
         --o.n_pareti;
       },
       S::entrambe, "A QUI,B,D,E", 0},
  };
  for (const Caso& x : casi) {
    // Rewrites the file and refills d with A..E so that no case sees the previous case's save.
    SetUp();
    CopiaPareti c(d);
    x.qui(c);
    const ElencoPareti file = altro(x.li);
    int domande = 0;
    std::uint16_t segui = 0;
    // Counts each conflict question and answers it with the case's choice.
    const EsitoUnione u = c.unisci(file, [&](const ConflittoParete&) {
      ++domande;
      return x.scelta;
    }, segui);
    EXPECT_TRUE(u.ok) << x.nome;
    EXPECT_EQ(nomi(c.elenco()), x.atteso) << x.nome;
    EXPECT_EQ(domande, x.domande) << x.nome;
    // Saved now, the file is the merge.
    std::uint16_t corr = 1;
    // The merged copy is saved and the file read back into a fresh Dati, so the file must list
    // exactly the same names as the merge.
    ASSERT_TRUE(c.salva(d, false, corr).ok()) << x.nome;
    Dati r;
    r.cartella_dati = dir.str();
    leggi_pareti(r, "pareti_nuove.csv", m);
    EXPECT_EQ(nomi(elenco_pareti(r)), x.atteso) << x.nome;
  }
}

// A merge beyond the archive's capacity changes nothing and says why.
TEST_F(Copia, UnioneOltreLaCapacitaNonCambiaNulla) {
  CopiaPareti c(d);
  // Slots 6..60 append 55 walls to this copy, and the other program appends 55 of its own, so
  // keeping both would mean 5 + 55 + 55 = 115 walls, the count the refusal names.
  for (int k = 6; k <= 60; ++k) c.memorizza(static_cast<std::uint16_t>(k), muro("MIA " + std::to_string(k), k));
  const ElencoPareti file = altro([](Dati& o) {
    for (int k = 6; k <= 60; ++k) o.pareti[++o.n_pareti] = muro("SUA " + std::to_string(k), k);
  });
  // Names before the merge, to show that a refused merge leaves the copy as it was.
  const std::string prima = nomi(c.elenco());
  std::uint16_t segui = 0;
  const EsitoUnione u = c.unisci(file, [](const ConflittoParete&) { return SceltaConflitto::entrambe; }, segui);
  EXPECT_FALSE(u.ok);
  EXPECT_NE(u.messaggio.find("115 pareti"), std::string::npos) << u.messaggio;
  EXPECT_EQ(nomi(c.elenco()), prima);
}

}  // namespace
