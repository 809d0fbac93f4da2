// The refined node model (modello_nodi 1): node counts from the penetration depth, every
// layer with capacity stores heat, and its periodic response against the transfer matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "report/esecuzione.h"
#include "engine/caratteristiche.h"
#include "common/formato.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "data/dati.h"
#include "engine/parete.h"
#include "engine/risposta.h"
#include "engine/stato.h"
#include "engine/righe.h"
#include "studi/corse.h"
#include "parete_prova.h"

using namespace quintaro;
using test::StratoProva;

namespace {

Tstrato strato(double lambda, double cp, double rho, double spessore_mm) {
  Tstrato s;
  s.lambda = lambda;
  s.calore_spec = cp;
  s.massa_vol = rho;
  s.spessore = spessore_mm;
  s.codice = 1;
  return s;
}

}  // namespace

TEST(ModelloNodi, NodiDallaProfonditaDiPenetrazione) {
  struct Caso {
    Tstrato s;
    std::uint32_t nodi;  // worked out by hand from delta = sqrt(lambda 86400 / (pi rho c))
  } casi[] = {
      {strato(0.04, 2100, 160, 160), 10},   // wood fibre: delta 57.2 mm, 3 d / delta = 8.39
      {strato(1.1, 1000, 1800, 600), 15},   // soft limestone: delta 129.6 mm, 13.88
      {strato(0.16, 1000, 700, 380), 16},   // aerated block: delta 79.3 mm, 14.38
      {strato(0.54, 1000, 1300, 8), 3},     // skim coat: at least 3 nodes
      {strato(0.036, 1450, 20, 100), 3},    // EPS: delta 184.8 mm, 1.62
  };
  for (const auto& c : casi) {
    const std::uint32_t m = nodi_strato_raffinato(c.s);
    EXPECT_EQ(m, c.nodi) << c.s.spessore;
    // The rule itself: spacing at most a third of the depth, and one node fewer would not do.
    const double delta =
        std::sqrt(c.s.lambda * 86400 / (M_PI * c.s.massa_vol * c.s.calore_spec)) * 1000;
    EXPECT_LE(c.s.spessore / (m - 1), delta / 3);
    if (m > 3) {
      EXPECT_GT(c.s.spessore / (m - 2), delta / 3);
    }
  }
}

TEST(ModelloNodi, IsolanteConCapacitaDiventaMassivo) {
  auto d = test::parete_di_strati({{"INTONACO", 0.9, 1000, 1800, 15},
              {"EPS", 0.036, 1450, 20, 100},
              {"ARIA", 5.56, 0, 0, 0},
              {"MATTONE", 0.72, 840, 1800, 200}});
  MessaggiRaccolti m;
  Calcolo c0(*d, m), c1(*d, m);
  c1.modello_nodi = 1;
  std::string e;
  ASSERT_TRUE(prepara_parete(c0, 1, e)) << e;
  ASSERT_TRUE(prepara_parete(c1, 1, e)) << e;
  // Today: the EPS is a resistance; refined: it stores heat in its own nodes. The gap stays
  // a resistance either way.
  EXPECT_EQ(c0.strati[2].tipo, 0);
  EXPECT_EQ(c1.strati[2].tipo, 1);
  EXPECT_EQ(c1.strati[3].tipo, 2);
  EXPECT_EQ(c1.nodi_strato[3], 0);
  EXPECT_EQ(c0.n_nodi, 3 + 8);
  // Brick 200 mm: delta = 114.4 mm, 3 d / delta = 5.24 -> 7 nodes; plaster and EPS touch,
  // so their interface nodes merge: 3 + 3 - 1 + 7.
  EXPECT_EQ(c1.nodi_strato[1], 3);
  EXPECT_EQ(c1.nodi_strato[2], 3);
  EXPECT_EQ(c1.nodi_strato[4], 7);
  EXPECT_EQ(c1.n_nodi, 12);
  // The gap joins the EPS and the brick through its own resistance alone.
  EXPECT_DOUBLE_EQ(c1.cdx[c1.ultimo_nodo[2]], 5.56);
  EXPECT_DOUBLE_EQ(c1.csx[c1.primo_nodo[4]], 5.56);
  // Same steady-state transmittance, and the stored heat now includes the EPS.
  EXPECT_DOUBLE_EQ(c1.kappa, c0.kappa);
  double mc0 = 0, mc1 = 0;
  for (int k = 1; k <= c0.n_nodi; ++k) mc0 += c0.mcs[k];
  for (int k = 1; k <= c1.n_nodi; ++k) mc1 += c1.mcs[k];
  EXPECT_NEAR(mc1 - mc0, 20 * 1450 * 0.1, 1e-6);
}

TEST(ModelloNodi, TroppiNodiRifiutatiConMessaggio) {
  // Four layers of 600 mm stone: 32 nodes today, 60 refined.
  std::vector<StratoProva> s(4, {"PIETRA", 1.1, 1000, 1800, 600});
  auto d = test::parete_di_strati(s);
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  std::string e;
  ASSERT_TRUE(prepara_parete(c, 1, e)) << e;
  c.modello_nodi = 1;
  const std::uint16_t prima = c.n_nodi;
  EXPECT_FALSE(prepara_parete(c, 1, e));
  EXPECT_NE(e.find("richiede 60 nodi"), std::string::npos) << e;
  EXPECT_NE(e.find("modello nodi raffinato"), std::string::npos) << e;
  EXPECT_EQ(c.n_nodi, prima);  // nothing set up
}

TEST(ModelloNodi, ProvaEStabilitaSulModelloScelto) {
  auto d = test::parete_di_strati({{"FIBRA DI LEGNO", 0.04, 2100, 160, 160},
                                   {"OSB", 0.13, 1700, 650, 15}});
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  std::string e;
  const Calcolo* p0 = prova_parete(c, 1, e);
  ASSERT_TRUE(p0) << e;
  const std::uint16_t nodi0 = p0->n_nodi;
  const double dt0 = p0->dt_massimo_stabile;
  c.modello_nodi = 1;
  const Calcolo* p1 = prova_parete(c, 1, e);
  ASSERT_TRUE(p1) << e;
  EXPECT_EQ(nodi0, 3);        // the fibre had no node at all
  EXPECT_EQ(p1->n_nodi, 12);  // 10 + 3 - 1
  EXPECT_NE(p1->dt_massimo_stabile, dt0);
}

TEST(ModelloNodi, EcoNeiParametriSoloSeRaffinato) {
  auto d = test::parete_di_strati({{"MATTONE", 0.72, 840, 1800, 250}});
  MessaggiRaccolti m;
  for (std::uint16_t modello : {0, 1}) {
    Calcolo c(*d, m);
    c.modello_nodi = modello;
    stampa_dati(c);
    bool trovata = false;
    for (std::size_t i = 1; i <= c.righe.n_righe; ++i)
      if (c.righe.righe[i] == "modello nodi                         :     1 (raffinato)")
        trovata = true;
    EXPECT_EQ(trovata, modello == 1);
  }
}

// The simulated room-side flux of the refined model against the transfer matrix, at the
// wall's automatic time step, with the calculation's surface coefficients.
TEST(ModelloNodi, SimulazioneComeMatriceDiTrasferimento) {
  auto d = test::dati_spediti();
  MessaggiRaccolti m;
  // Timber frame with wood fibre, 60 cm limestone, reinforced concrete with inner rock wool,
  // 38 cm aerated block.
  for (std::uint16_t w : {16, 18, 15, 13}) {
    Calcolo c(*d, m);
    c.modello_nodi = 1;
    std::string e;
    const Calcolo* prova = prova_parete(c, w, e);
    ASSERT_TRUE(prova) << e;
    c.dt = std::min(240.0, prova->dt_massimo_stabile);
    ASSERT_TRUE(prepara_parete(c, w, e)) << e;
    std::vector<StratoPeriodico> strati;
    ASSERT_TRUE(strati_periodici(d->pareti[w], *d, strati, e)) << e;
    const auto tm = caratteristiche_strati(strati, 1 / c.alfa_interno, 1 / c.alfa_esterno);
    const RispostaNodi r = risposta_periodica(c);
    EXPECT_NEAR(std::abs(r.yie) / tm.yie, 1, 0.03) << w;
    EXPECT_NEAR(ritardo_ore(r.yie), tm.sfasamento_yie, 0.25) << w;
    EXPECT_NEAR(std::abs(r.yii) / tm.yii, 1, 0.03) << w;
  }
}

TEST(ModelloNodi, ModelloOriginaleSbagliaLaFibraDiLegno) {
  // What the refined model mends: wall 16 with today's nodes crosses its insulation at
  // once, five times too large and hours too early.
  auto d = test::dati_spediti();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  std::string e;
  const Calcolo* prova = prova_parete(c, 16, e);
  ASSERT_TRUE(prova) << e;
  c.dt = std::min(240.0, prova->dt_massimo_stabile);
  ASSERT_TRUE(prepara_parete(c, 16, e)) << e;
  std::vector<StratoPeriodico> strati;
  ASSERT_TRUE(strati_periodici(d->pareti[16], *d, strati, e));
  const auto tm = caratteristiche_strati(strati, 1 / c.alfa_interno, 1 / c.alfa_esterno);
  const RispostaNodi r = risposta_periodica(c);
  EXPECT_GT(std::abs(r.yie) / tm.yie, 3);
  EXPECT_GT(tm.sfasamento_yie - ritardo_ore(r.yie), 8);
}

// The network's exact periodic solution is what the explicit scheme settles into: a
// sinusoid run of the same nodes (small dt, room held) gives the same |Yie| and shift.
TEST(ModelloNodi, RispostaEsattaDellaReteComeSimulazione) {
  auto d = test::dati_spediti();
  MessaggiRaccolti m;
  for (std::uint16_t modello : {0, 1})
    for (std::uint16_t w : {1, 10, 16}) {
      Calcolo c(*d, m);
      c.modello_nodi = modello;
      std::string e;
      const Calcolo* prova = prova_parete(c, w, e);
      ASSERT_TRUE(prova) << e;
      // Well inside the stable step, so the time discretisation adds little of its own.
      c.dt = 3600.0 / std::ceil(3600.0 / std::min(60.0, prova->dt_massimo_stabile / 4));
      ASSERT_TRUE(prepara_parete(c, w, e)) << e;
      const std::complex<double> esatta = yie_rete(c);
      const RispostaNodi r = risposta_periodica(c, 86400, 30);
      EXPECT_NEAR(std::abs(esatta) / std::abs(r.yie), 1, 0.01) << "parete " << w << " modello " << modello;
      EXPECT_NEAR(ritardo_ore(esatta), ritardo_ore(r.yie), 24 * 0.01)
          << "parete " << w << " modello " << modello;
    }
}

namespace {

// Wall w+1 of d: skim coat and expanded cork of the given thickness, the shipped materials 7
// and 62, as a user appends it to the wall archive.
std::uint16_t aggiungi_sughero(Dati& d, double mm) {
  const std::uint16_t w = ++d.n_pareti;
  Tparete& p = d.pareti[w];
  p = Tparete{};
  p.nome = "SUGHERO " + std::to_string(static_cast<int>(mm));
  const struct {
    const char* nome;
    double lambda, spessore;
    std::int32_t codice;
  } strati[] = {{"RASANTE PER CAPPOTTO", 0.54, 10, 7}, {"SUGHERO ESPANSO", 0.04, mm, 62}};
  for (int j = 1; j <= 2; ++j) {
    p.materiale[j] = strati[j - 1].nome;
    p.lambda_cond[j] = strati[j - 1].lambda;
    p.spessore[j] = strati[j - 1].spessore;
    p.resistenza[j] = strati[j - 1].spessore / 1000 / strati[j - 1].lambda;
    p.codice[j] = strati[j - 1].codice;
  }
  return w;
}

}  // namespace

// The warning follows the error of the daily swing against U alone. Walls whose light
// insulation holds most of their heat capacity are misrepresented by the original nodes and
// rendered by the refined ones; masonry and EPS walls by both.
TEST(ModelloNodi, AvvisoSullePareteMalRappresentate) {
  auto d = test::dati_spediti();
  ASSERT_EQ(maiuscolo(d->materiali[62].nome), "SUGHERO ESPANSO");
  const std::uint16_t sughero_60 = aggiungi_sughero(*d, 60), sughero_61 = aggiungi_sughero(*d, 61);
  struct Caso {
    std::uint16_t parete;
    bool avviso_0, avviso_1;
  } casi[] = {{10, true, false}, {16, true, false}, {1, false, false},
               // 38 cm aerated block and 60 cm limestone: |Yie| 12 % and 11 % low with the
               // original nodes, but their swing is a tenth of U: 2 % and 0.6 % of U.
               {13, false, false}, {18, false, false},
               // Skim coat on cork: |Yie| close to U, off by less than 10 % of itself but by
               // a quarter of U, 1 mm either side of where |Yie| crosses 10 %.
               {sughero_60, true, false}, {sughero_61, true, false}};
  for (const auto& k : casi)
    for (std::uint16_t modello : {0, 1}) {
      FedeltaModello f;
      std::string e;
      ASSERT_TRUE(fedelta_modello(d->pareti[k.parete], k.parete, *d, modello, 7, 20, f, e)) << e;
      EXPECT_EQ(f.inadatta, modello == 0 ? k.avviso_0 : k.avviso_1)
          << "parete " << k.parete << " modello " << modello << ": |Yie| " << f.yie_rete
          << " / " << f.yie_norma << ", sfasamento " << f.sfasamento_rete << " / "
          << f.sfasamento_norma;
      const auto righe = righe_caratteristiche(d->pareti[k.parete], *d, 7, 20, modello, k.parete);
      const bool rossa = std::any_of(righe.begin(), righe.end(), [](const auto& r) { return r.avviso; });
      EXPECT_EQ(rossa, f.inadatta);
      EXPECT_EQ(righe.front().avviso, f.inadatta);  // first, seen without scrolling
      EXPECT_EQ(f.inadatta, f.scarto_periodico > 10) << "parete " << k.parete;
      // The figure that decides is shown, in the warning and in the panel.
      const std::string cifra = fr(f.scarto_periodico, 0, 0) + " % di U";
      const auto testo = testo_caratteristiche(righe);
      EXPECT_TRUE(std::any_of(testo.begin(), testo.end(), [&](const std::string& t) {
        return t.find("Scarto della risposta periodica") != std::string::npos &&
               t.find(fr(f.scarto_periodico, 0, 1) + " % di U") != std::string::npos;
      })) << "parete " << k.parete;
      if (f.inadatta) {
        const std::string a = avviso_modello(f);
        EXPECT_NE(a.find("usare il modello nodi raffinato: DATI calcolo, modello nodi = 1"),
                  std::string::npos) << a;
        EXPECT_NE(a.find("scarto " + cifra), std::string::npos) << a;
      }
    }
}

// The studies' seasons carry the same verdict, and their reports name the wall once.
TEST(ModelloNodi, StudiNominanoLaPareteMalRappresentata) {
  auto d = test::dati_spediti();
  MessaggiRaccolti m;
  Calcolo base(*d, m);
  std::vector<Corsa> corse;
  for (std::uint16_t w : {1, 16, 16}) {
    Corsa k;
    k.parete = w;
    k.provincia = 1;  // Agrigento: a short season
    k.dt_auto = true;
    corse.push_back(k);
  }
  const auto esiti = esegui_corse(*d, base, corse);
  ASSERT_EQ(esiti.size(), 3u);
  EXPECT_FALSE(esiti[0].modello_inadatto);
  EXPECT_TRUE(esiti[1].modello_inadatto);
  const auto avvisi = avvisi_modello(esiti);
  ASSERT_EQ(avvisi.size(), 1u);
  EXPECT_EQ(avvisi[0].rfind("parete 16: Il modello nodi 0 rappresenta male", 0), 0u) << avvisi[0];
  Righe r;
  scrivi_avvisi_modello(r, avvisi);
  ASSERT_GE(r.n_righe, 2);
  EXPECT_EQ(r.righe[1].rfind("ATTENZIONE: parete 16:", 0), 0u);
  std::string tutto;
  for (std::uint16_t i = 1; i <= r.n_righe; ++i) {
    EXPECT_LE(n_caratteri(r.righe[i]), 100u);
    tutto += r.righe[i];
  }
  EXPECT_NE(tutto.find("modello nodi = 1"), std::string::npos);
  // With the refined nodes the same wall is rendered: nothing to say.
  base.modello_nodi = 1;
  EXPECT_TRUE(avvisi_modello(esegui_corse(*d, base, corse)).empty());
}

// The main window's status line carries the warning while such a wall is current.
TEST(ModelloNodi, AvvisoNellaRigaDiStato) {
  auto d = test::dati_spediti();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  c.parete_corr = 16;
  EXPECT_NE(avviso_modello_stato(c).find("usare il modello nodi raffinato"), std::string::npos);
  c.modello_nodi = 1;
  EXPECT_EQ(avviso_modello_stato(c), "");
  c.modello_nodi = 0;
  c.parete_corr = 1;
  EXPECT_EQ(avviso_modello_stato(c), "");
}
