// The wall's section: kinds of layer, the steady profile, the drawing and its files.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "aiuto.h"
#include "dati_prova.h"
#include "parete_prova.h"
#include "graphs/disegno_sezione.h"
#include "studi/sezione.h"

using namespace quintaro;
using Tipo = TelaRegistro::Tipo;

namespace {

// Plaster 20 mm, brick 250 mm, EPS 100 mm: R 0.025, 0.5, 2.5.
std::unique_ptr<Dati> tre_strati() {
  // Layers run outside to inside: the tests find the plaster's outer face at the outer surface
  // temperature, and read this wall back as pareti[1].
  return test::parete_di_strati({{"INTONACO DI CALCE", 0.8, 1000, 1600, 20},
                                 {"MATTONE SEMIPIENO", 0.5, 840, 1400, 250},
                                 {"POLISTIRENE ESPANSO EPS", 0.04, 1450, 20, 100}});
}

// A gap given by its conductance (material without capacity) and a typed resistance.
std::unique_ptr<Dati> con_intercapedine_e_resistenza() {
  // The gap has thickness 0 and λ 5.56, and the section takes that figure as a conductance: R =
  // 1/5.56 ≈ 0.180 m²K/W, as the drawing test checks.
  auto d = test::parete_di_strati({{"MATTONE FORATO", 0.4, 840, 800, 120},
                                   {"INTERCAPEDINE D'ARIA 5 CM", 5.56, 0, 0, 0},
                                   {"MATTONE FORATO", 0.4, 840, 800, 80}});
  Tparete& p = d->pareti[1];
  // Layer arrays are numbered from 1, so index 4 adds a fourth layer after the three above, and it
  // becomes strati[3].
  p.materiale[4] = "PANNELLO RIFLETTENTE";
  p.resistenza[4] = 0.5;  // no material, no thickness, no conductivity: typed
  return d;
}

}  // namespace

TEST(Sezione, ProfiloStazionarioComeCalcolatoAMano) {
  auto d = tre_strati();
  Sezione s;
  std::string e;
  // The figures are θe −5 °C, θi 20 °C, Rse 0.04 and Rsi 0.13 m²K/W. The drawing test's labels Rse
  // = 0.040 and Rsi = 0.130 confirm this order for the same call.
  ASSERT_TRUE(sezione_parete(d->pareti[1], *d, -5, 20, 0.04, 0.13, s, e)) << e;
  // q = 25 / (0.04 + 0.025 + 0.5 + 2.5 + 0.13); each interface θ = previous + q R.
  EXPECT_NEAR(s.flusso, 7.82472613458529, 1e-12);
  // θse = −5 + 7.8247 × 0.04 = −4.6870, so the outer surface sits above the outside air by the
  // drop across Rse.
  EXPECT_NEAR(s.t_superficie_esterna, -4.687010954616588, 1e-12);
  ASSERT_EQ(s.strati.size(), 3u);
  EXPECT_NEAR(s.strati[0].t_esterna, -4.687010954616588, 1e-12);
  EXPECT_NEAR(s.strati[0].t_interna, -4.491392801251956, 1e-12);
  EXPECT_NEAR(s.strati[1].t_interna, -0.5790297339593109, 1e-12);
  // The last layer's inner face is the inner surface: 20 − 7.8247 × 0.13 = 18.9828.
  EXPECT_NEAR(s.strati[2].t_interna, 18.982785602503913, 1e-12);
  EXPECT_NEAR(s.t_superficie_interna, 18.982785602503913, 1e-12);
  // fRsi = (θsi − θe) / (θi − θe) = 23.9828 / 25 ≈ 0.9593.
  EXPECT_NEAR(s.f_rsi, 0.9593114241001566, 1e-12);
  // U counts both surface resistances: 1 / (0.04 + 3.025 + 0.13) = 1/3.195.
  EXPECT_NEAR(s.trasmittanza, 1 / 3.195, 1e-12);
  EXPECT_EQ(s.strati[0].genere, GenereStrato::intonaco);
  EXPECT_EQ(s.strati[1].genere, GenereStrato::muratura);
  EXPECT_EQ(s.strati[2].genere, GenereStrato::isolante);
}

TEST(Sezione, DallArchivioConTemperaturaDiProgettoEResistenzeDelCalcolo) {
  auto d = test::dati_prova();  // design temperature -5 °C
  Sezione s;
  std::string e;
  // The last two figures are surface coefficients in W/m²K, kept as their inverses: Rsi = 1/7 ≈
  // 0.1429 and Rse = 1/20 = 0.05. Together they make 0.1929, the 0.193 used below.
  ASSERT_TRUE(sezione_archivio(*d, 2, 38, 7, 20, s, e)) << e;
  // No argument is −5, so θe comes from the archive's province 38.
  EXPECT_EQ(s.t_esterna, -5);
  EXPECT_EQ(s.t_interna, 20);
  EXPECT_DOUBLE_EQ(s.rsi, 1.0 / 7);
  EXPECT_DOUBLE_EQ(s.rse, 1.0 / 20);
  // With the editor's 0.193 of surface resistance U is the editor's K.
  EXPECT_NEAR(s.trasmittanza, 1 / (0.08 / 0.04 + 0.12 / 0.72 + 0.193), 1e-3);
  EXPECT_EQ(s.luogo, "PROVA");
}

TEST(Sezione, GenereDelloStrato) {
  struct Caso {
    const char* nome;
    double lambda, spessore;
    bool senza_capacita;
    GenereStrato atteso;
  } casi[] = {
      {"MATTONE PIENO", 0.72, 250, false, GenereStrato::muratura},
      {"BLOCCO ALVEOLARE 30 CM", 0.19, 300, false, GenereStrato::muratura},
      {"CALCESTRUZZO ARMATO", 2.3, 200, false, GenereStrato::calcestruzzo},
      {"POLISTIRENE ESTRUSO XPS", 0.034, 60, false, GenereStrato::isolante},
      {"PANNELLO IN FIBRA DI LEGNO", 0.04, 160, false, GenereStrato::isolante},
      {"PANNELLO IN FIBRA DI LEGNO MDF", 0.14, 20, false, GenereStrato::legno},
      {"PANNELLO OSB", 0.13, 15, false, GenereStrato::legno},
      {"INTONACO TERMOISOLANTE (PERLITE)", 0.09, 30, false, GenereStrato::intonaco},
      {"RASANTE PER CAPPOTTO", 0.54, 6, false, GenereStrato::intonaco},
      {"INTERCAPEDINE D'ARIA 5 CM", 5.56, 0, true, GenereStrato::intercapedine},
      {"STRATO QUALSIASI", 5.0, 0, false, GenereStrato::intercapedine},
      {"PANNELLO RIFLETTENTE", 0, 0, false, GenereStrato::resistenza},
      {"ACCIAIO", 50, 2, false, GenereStrato::altro},
  };
  // The name alone does not decide the kind. The two wood-fibre panels split on λ (0.04 gives
  // insulation, 0.14 gives wood). A zero-thickness layer with λ 5 is a gap whatever its name. One
  // with neither λ nor thickness is a typed resistance.
  for (const auto& c : casi)
    EXPECT_EQ(genere_strato(c.nome, c.lambda, c.spessore, c.senza_capacita), c.atteso) << c.nome;
}

TEST(Sezione, StratoSottileVisibileEGliAltriInScala) {
  // 6 mm render, 380 mm block, 12 mm plaster on 500 pixels of wall, at least 8 each.
  auto d = test::parete_di_strati({{"RASANTE", 0.54, 1000, 1300, 6},
                                   {"BLOCCO", 0.16, 1000, 700, 380},
                                   {"INTONACO", 0.7, 1000, 1400, 12}});
  Sezione s;
  std::string e;
  ASSERT_TRUE(sezione_parete(d->pareti[1], *d, 0, 20, 0.04, 0.13, s, e)) << e;
  // Layer 0 takes the 8 px minimum, and the other 492 px go to 392 mm. That gives scala = 492/392
  // ≈ 1.255 px/mm, a block of ≈ 476.9 px and plaster of ≈ 15.1 px.
  const LarghezzeSezione l = larghezze_sezione(s, 500, 8);
  EXPECT_EQ(l.larghezza[0], 8);  // 6 mm would be 7.6 px: enlarged
  EXPECT_FALSE(l.a_scala[0]);
  EXPECT_TRUE(l.a_scala[1]);
  EXPECT_TRUE(l.a_scala[2]);
  EXPECT_NEAR(l.larghezza[1] / l.larghezza[2], 380.0 / 12, 1e-12);
  EXPECT_NEAR(l.larghezza[0] + l.larghezza[1] + l.larghezza[2], 500, 1e-9);
  EXPECT_NEAR(l.larghezza[1], 380 * l.scala, 1e-12);
}

TEST(Sezione, DisegnaIntercapedineEResistenzaDigitata) {
  auto d = con_intercapedine_e_resistenza();
  Sezione s;
  std::string e;
  ASSERT_TRUE(sezione_parete(d->pareti[1], *d, -5, 20, 0.04, 0.13, s, e)) << e;
  ASSERT_EQ(s.strati.size(), 4u);
  EXPECT_EQ(s.strati[1].genere, GenereStrato::intercapedine);
  EXPECT_NEAR(s.strati[1].resistenza, 1 / 5.56, 1e-15);
  EXPECT_EQ(s.strati[3].genere, GenereStrato::resistenza);
  EXPECT_EQ(s.strati[3].resistenza, 0.5);
  TelaRegistro t;
  // TelaRegistro records what is drawn, so the test can search the 1366 × 700 drawing's filled
  // rectangles and texts.
  disegna_sezione(t, 1366, 700, s);
  const auto riempiti = t.di_tipo(Tipo::rettangolo_pieno);
  for (GenereStrato g : {GenereStrato::intercapedine, GenereStrato::resistenza}) {
    // Its band in the section and its swatch in the legend, each at least 7 px wide.
    int bande = 0;
    for (const auto& r : riempiti)
      if (r.colore == colore_genere(g) && std::abs(r.x2 - r.x1) >= 7) ++bande;
    // There must be exactly two: one band in the section and one swatch in the legend.
    EXPECT_EQ(bande, 2) << nome_genere(g);
  }
  std::string testi;
  for (const auto& c : t.testi()) testi += c.testo + "\n";
  // All texts are joined with newlines, then searched for each label. These are the starred
  // numbers of layers 2 and 4, the typed resistance, the gap's conductance and the surface
  // figures.
  for (const char* atteso : {"2*", "4*", "PANNELLO RIFLETTENTE", "R digitata", "R 0.500 m²K/W",
                             "conduttanza 5.56 W/m²K", "θsi = ", "θse = ", "fRsi", "Rsi = 0.130",
                             "Rse = 0.040"})
    EXPECT_NE(testi.find(atteso), std::string::npos) << atteso << "\n" << testi;
}

TEST(Sezione, ParetiRifiutateConIlMotivo) {
  auto d = tre_strati();
  struct Caso {
    const char* cosa;
    std::function<void(Dati&)> guasta;
    const char* messaggio;
  } casi[] = {
      {"senza conduttività", [](Dati& x) { x.pareti[1].lambda_cond[2] = 0; },
       "strato 2 (MATTONE SEMIPIENO), non ha resistenza termica"},
      {"spessore negativo", [](Dati& x) { x.pareti[1].spessore[1] = -5; }, "negativi"},
      {"guasta nel file", [](Dati& x) { x.pareti[1].difetto = "riga 7: numero illeggibile"; },
       "riga 7: numero illeggibile"},
      {"senza strati", [](Dati& x) { svuota_parete(x.pareti[1]); }, "non ha strati"},
  };
  for (const auto& c : casi) {
    // A fresh wall for each case keeps each breakage alone, so one case's damage never reaches the
    // next.
    auto x = tre_strati();
    c.guasta(*x);
    Sezione s;
    std::string e;
    EXPECT_FALSE(sezione_parete(x->pareti[1], *x, -5, 20, 0.04, 0.13, s, e)) << c.cosa;
    // Only a substring is required, so the message may carry more around the reason.
    EXPECT_NE(e.find(c.messaggio), std::string::npos) << c.cosa << ": " << e;
  }
  Sezione s;
  std::string e;
  auto p = test::dati_prova();
  // Wall 9 and province 99 are outside the test archive, and each refusal names which one is
  // missing.
  EXPECT_FALSE(sezione_archivio(*p, 9, 38, 7, 20, s, e));
  EXPECT_NE(e.find("La parete 9 non esiste"), std::string::npos) << e;
  EXPECT_FALSE(sezione_archivio(*p, 1, 99, 7, 20, s, e));
  EXPECT_NE(e.find("La provincia 99 non esiste"), std::string::npos) << e;
}

#ifdef QUINTARO_BATCH
TEST(Sezione, BatchScriveSvgEPng) {
  test::CartellaTemp dati, out;
  test::scrivi_dati_prova(dati.str());
  const std::string base = std::string(QUINTARO_BATCH) + " --dati " + dati.str();
  const std::string cartella = out.str() + "disegni";
  // The batch runs as a child process. Its stderr is dropped, since only the files and the exit
  // status are checked.
  int r = std::system((base + " --sezione --parete 2 --grafici " + cartella + " 2>/dev/null").c_str());
  // WEXITSTATUS means something only after a normal exit, so that is checked first.
  ASSERT_TRUE(WIFEXITED(r));
  EXPECT_EQ(WEXITSTATUS(r), 0);
  for (const char* f : {"/parete02_p38_sezione.svg", "/parete02_p38_sezione.png"})
    EXPECT_GT(std::filesystem::file_size(cartella + f), 1000u) << f;
  const std::string svg = out.leggi("disegni/parete02_p38_sezione.svg");
  EXPECT_NE(svg.find("MATTONE ISOLATO"), std::string::npos);
  EXPECT_NE(svg.find("θe = -5.0 °C"), std::string::npos);
  r = std::system((base + " --sezione --parete 2 >/dev/null 2>&1").c_str());
  EXPECT_EQ(WEXITSTATUS(r), 2);  // nowhere to draw
  r = std::system((base + " --sezione --parete 9 --grafici " + cartella + " >" + out.str() +
                   "err.txt 2>&1").c_str());
  EXPECT_EQ(WEXITSTATUS(r), 1);  // refused, with the reason
  EXPECT_NE(out.leggi("err.txt").find("La parete 9 non esiste"), std::string::npos);
}
#endif

// The legend measures its names: a long one is cut to its room (no longer than it), two
// that begin alike keep their ends and read apart; short ones are whole.
TEST(Sezione, LegendaMisuraINomi) {
  auto d = test::parete_di_strati(
      {{"INTONACO", 0.8, 1000, 1600, 15},
       {"CALCESTRUZZO CELLULARE AUTOCLAVATO DA 500 KG/M3 PER MURATURE PORTANTI", 0.14, 1000, 500, 250},
       {"PANNELLO IN FIBRA DI LEGNO FLESSIBILE PER ISOLAMENTO TERMICO DENSITA 50 KG/M3", 0.038, 2100, 50, 100},
       {"PANNELLO IN FIBRA DI LEGNO FLESSIBILE PER ISOLAMENTO TERMICO DENSITA 160 KG/M3", 0.045, 2100, 160, 60}});
  Sezione s;
  std::string e;
  ASSERT_TRUE(sezione_parete(d->pareti[1], *d, -5, 20, 0.04, 0.13, s, e)) << e;
  for (const auto [w, h] : {std::pair{1366, 700}, std::pair{900, 600}}) {
    TelaRegistro t;
    disegna_sezione(t, w, h, s);
    std::vector<std::string> nomi;
    // rfind(x, 0) == 0 is a starts-with test that picks the four layer names out of all the texts.
    for (const auto& c : t.testi())
      if (c.testo.rfind("INTONACO", 0) == 0 || c.testo.rfind("CALCESTRUZZO", 0) == 0 ||
          c.testo.rfind("PANNELLO", 0) == 0)
        nomi.push_back(c.testo);
    ASSERT_EQ(nomi.size(), 4u) << w;
    EXPECT_EQ(nomi[0], "INTONACO");
    EXPECT_NE(nomi[1].find("CELLULARE"), std::string::npos) << nomi[1];
    // Names 3 and 4 share a long prefix. Since they must differ and keep their densities, cutting
    // has to keep the ends.
    EXPECT_NE(nomi[2], nomi[3]);
    EXPECT_NE(nomi[2].find("50 KG/M3"), std::string::npos) << nomi[2];
    EXPECT_NE(nomi[3].find("160 KG/M3"), std::string::npos) << nomi[3];
    // The font size is clamp(min(w/75, h/45), 8, 12). At 1366×700 that is min(18, 15) → 12, and at
    // 900×600 it is min(12, 13) → 12. Each name must fit in 0.45·w + 1 px, which is 615.7 or 406
    // px.
    for (const std::string& n : nomi)
      EXPECT_LE(larghezza_testo_pixel(n, pixel_font(std::clamp(std::min(w / 75, h / 45), 8, 12))),
                w * 0.45 + 1)
          << n;
  }
}

// A long wall name wraps between words in the title, on a narrow panel as on a page, every
// word whole: never "…MATTONI PIEN".
TEST(Sezione, TitoloLungoVaACapoSenzaTagliareLeParole) {
  auto d = tre_strati();
  d->pareti[1].nome = "MURATURA IN MATTONI PIENI 38 CM INTONACATA SU ENTRAMBE LE FACCE";
  Sezione s;
  std::string e;
  ASSERT_TRUE(sezione_parete(d->pareti[1], *d, -5, 20, 0.04, 0.13, s, e)) << e;
  // The title prints this number, as atteso shows.
  s.parete = 30;
  for (const int w : {390, 700, 1600}) {
    SCOPED_TRACE(w);
    TelaRegistro t;
    disegna_sezione(t, w, 500, s);
    const std::string atteso = "Sezione della parete 30: " + d->pareti[1].nome;
    std::string titolo;
    for (const auto& c : t.testi()) {
      // Texts before the title's first line are skipped. From there on, each text is one wrapped
      // line, joined back with single spaces.
      if (titolo.empty() && c.testo.rfind("Sezione della parete", 0) != 0) continue;
      titolo += (titolo.empty() ? "" : " ") + c.testo;
      // No line may pass the right edge, measured as its start x plus its width at its own font
      // size.
      EXPECT_LE(c.x1 + larghezza_testo_pixel(c.testo, pixel_font(c.numero)), w) << c.testo;
      // Gathering stops once the text is as long as the whole title, so later texts are not
      // appended. A word cut short makes titolo differ from atteso.
      if (titolo.size() >= atteso.size()) break;
    }
    EXPECT_EQ(titolo, atteso);
  }
}

// The wall editor's panel at scale factor 2 (about 350 × 325 logical pixels): a wall of six
// layers is still drawn, its title, data and legend all there.
TEST(Sezione, SeiStratiNelPannelloAScala2) {
  auto d = test::parete_di_strati({{"RASANTE PER CAPPOTTO", 0.54, 1000, 1400, 8},
                                   {"PANNELLO IN FIBRA DI LEGNO RIGIDO", 0.05, 2100, 230, 60},
                                   {"PANNELLO IN FIBRA DI LEGNO", 0.04, 2100, 50, 160},
                                   {"PANNELLO OSB", 0.13, 1700, 650, 15},
                                   {"INTERCAPEDINE D'ARIA 3 CM", 5.56, 0, 0, 0},
                                   {"LASTRA IN GESSOFIBRA", 0.32, 1100, 1150, 15}});
  d->pareti[1].nome = "TELAIO IN LEGNO CON ISOLANTE IN FIBRA DI LEGNO";
  Sezione s;
  std::string e;
  // This call uses a milder climate, θe 5 °C, with Rse 0.05 and Rsi 0.143.
  ASSERT_TRUE(sezione_parete(d->pareti[1], *d, 5, 20, 0.05, 0.143, s, e)) << e;
  TelaRegistro t;
  disegna_sezione(t, 349, 325, s);
  bool manca = false, legenda = false;
  for (const auto& c : t.testi()) {
    // This text appears when the drawing has no room, and here it must not.
    manca |= c.testo == "spazio insufficiente per la sezione";
    legenda |= c.testo.find("GESSOFIBRA") != std::string::npos;
    // Each text's top plus its font height must stay within the 325 px height.
    EXPECT_LE(c.y1 + pixel_font(c.numero), 325) << c.testo;
  }
  EXPECT_FALSE(manca);
  EXPECT_TRUE(legenda);
  EXPECT_FALSE(t.di_tipo(Tipo::rettangolo_pieno).empty());  // the layers' bands
}
