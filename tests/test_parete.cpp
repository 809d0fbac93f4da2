/*
 * Checks how prepara_parete turns wall 1 of a small data set into a chain of nodes on a Calcolo.
 * It checks how many nodes each layer gets, and each node's conductance toward the outdoor side
 * (csx) and toward the room side (cdx). It also checks each node's heat capacity (mcs), the
 * transmittance kappa, and the report lines with the stability criterion. Each test builds a
 * Fixture, wraps its data in a Calcolo and calls prepara. Refused walls must leave the state as it
 * was.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/parete.h"
#include "engine/stato.h"
#include "report/tabulato.h"

using namespace quintaro;

namespace {

// One layer as the Fixture stores it: conductivity, specific heat, density, then thickness in
// millimetres (the 250 below becomes the 0.25 m divided into 7 slices).
struct Strato {
  const char* nome;
  double lambda, cp, rho, spessore;
};

// A data set with one wall made of the given layers (material k = layer k) and a flat
// heat pump of 10 kW, COP 3.
struct Fixture {
  Dati d;
  MessaggiRaccolti m;
  // Layers fill indices 1..n of both the material archive and wall 1, leaving index 0 unused.
  // Layer k's row carries material k's name, conductivity, thickness and code k.
  Fixture(const std::vector<Strato>& strati) {
    d.n_materiali = static_cast<std::uint16_t>(strati.size());
    d.n_pareti = 1;
    d.pareti[1].nome = "PROVA";
    for (std::size_t k = 0; k < strati.size(); ++k) {
      const auto j = k + 1;
      d.materiali[j] = {strati[k].nome, strati[k].lambda, strati[k].cp, strati[k].rho, {}};
      d.pareti[1].materiale[j] = strati[k].nome;
      d.pareti[1].lambda_cond[j] = strati[k].lambda;
      d.pareti[1].spessore[j] = strati[k].spessore;
      d.pareti[1].codice[j] = static_cast<std::int32_t>(j);
    }
    // Flat tables of 10 kW and COP 3 on rows 1..6 and columns 1..3, marked loaded. prepara_parete
    // refuses a wall without heat pump data, as the last refusal case shows.
    for (int r = 1; r <= 6; ++r)
      for (int col = 1; col <= 3; ++col) {
        d.pdc.tab_potenza[r][col] = 10;
        d.pdc.tab_cop[r][col] = 3;
      }
    d.pdc.caricata = true;
  }
};

struct Esito {
  bool ok;
  std::string errore;
};

// The supply temperature is fixed at 35 °C before wall 1 is prepared. The error string is returned
// as prepara_parete left it.
Esito prepara(Calcolo& c) {
  std::string e;
  c.t_mandata_pdc = 35;
  const bool ok = prepara_parete(c, 1, e);
  return {ok, e};
}

}  // namespace

TEST(Parete, StratoMassivoUnico) {
  Fixture f({{"MATTONE", 0.8, 900, 1800, 250}});
  Calcolo c(f.d, f.m);
  ASSERT_TRUE(prepara(c).ok);
  // 250 mm gets 8 nodes, so 7 equal slices of 0.25/7 ≈ 0.0357 m.
  const double dx = 0.25 / 7;
  ASSERT_EQ(c.n_nodi, 8);
  // The outermost node sees 20 toward outdoors and the innermost sees 7 toward the room. Every
  // interior node sees 0.8/dx on both sides.
  EXPECT_DOUBLE_EQ(c.csx[1], 20);
  EXPECT_DOUBLE_EQ(c.cdx[8], 7);
  for (int k = 2; k <= 7; ++k) {
    EXPECT_DOUBLE_EQ(c.csx[k], 0.8 / dx);
    EXPECT_DOUBLE_EQ(c.cdx[k], 0.8 / dx);
    // Interior nodes hold a full slice of mass; the two surface nodes hold half a slice each.
    EXPECT_DOUBLE_EQ(c.mcs[k], 2 * c.mcs[1]);
  }
  EXPECT_DOUBLE_EQ(c.mcs[1], 1800 * 900 * dx / 2);
  EXPECT_DOUBLE_EQ(c.mcs[8], c.mcs[1]);
  // 1/7 + 0.3125 + 0.05 ≈ 0.5054, so kappa ≈ 1.98.
  EXPECT_DOUBLE_EQ(c.kappa, 1 / (1 / 7.0 + 0.25 / 0.8 + 1 / 20.0));
}

TEST(Parete, FusioneNodiInterfaccia) {
  Fixture f({{"MATTONE A", 0.72, 840, 1800, 120}, {"MATTONE B", 0.5, 840, 1600, 80}});
  Calcolo c(f.d, f.m);
  ASSERT_TRUE(prepara(c).ok);
  // 120 mm and 80 mm get 5 nodes each, but the interface node is shared: 5 + 5 − 1 = 9.
  EXPECT_EQ(c.n_nodi, 9);
  EXPECT_EQ(c.nodi_strato[1], 5);
  EXPECT_EQ(c.nodi_strato[2], 5);
  EXPECT_EQ(c.ultimo_nodo[1], 5);
  // The shared node is the last of layer 1. Layer 2's own nodes start after it (6..9), while
  // nodi_strato still reports 5 for layer 2.
  EXPECT_EQ(c.primo_nodo[2], 6);
  EXPECT_EQ(c.ultimo_nodo[2], 9);
  const double dx1 = 0.12 / 4, dx2 = 0.08 / 4;
  EXPECT_DOUBLE_EQ(c.csx[5], 0.72 / dx1);  // its own layer on the outdoor side
  EXPECT_DOUBLE_EQ(c.cdx[5], 0.5 / dx2);   // the next layer on the room side
  // Half a slice from each side: 1800·840·0.03/2 + 1600·840·0.02/2 = 22680 + 13440.
  EXPECT_DOUBLE_EQ(c.mcs[5], 1800 * 840 * dx1 / 2 + 1600 * 840 * dx2 / 2);
  EXPECT_DOUBLE_EQ(c.csx[6], 0.5 / dx2);
  EXPECT_DOUBLE_EQ(c.cdx[9], 7);

  Fixture f3({{"A", 1, 1000, 1000, 20}, {"B", 1, 1000, 1000, 20}, {"C", 1, 1000, 1000, 20}});
  Calcolo c3(f3.d, f3.m);
  ASSERT_TRUE(prepara(c3).ok);
  // Three 3-node layers share two interfaces: 9 − 2 = 7. Layer 3 owns nodes 6 and 7, after the
  // shared node 5.
  EXPECT_EQ(c3.n_nodi, 7);
  EXPECT_EQ(c3.primo_nodo[3], 6);
  EXPECT_EQ(c3.ultimo_nodo[3], 7);
}

TEST(Parete, IsolanteEIntercapedineSonoResistenze) {
  Fixture f({{"INTONACO", 0.9, 1000, 1800, 15},
             {"POLISTIRENE", 0.04, 1450, 25, 60},
             {"MATTONE", 0.8, 900, 1800, 200}});
  Calcolo c(f.d, f.m);
  ASSERT_TRUE(prepara(c).ok);
  // Polystyrene (conductivity 0.04, density 25) gets no nodes of its own.
  EXPECT_EQ(c.nodi_strato[2], 0);
  // The link across it is its own conductance, 0.04/0.06 ≈ 0.667, seen equally from both
  // neighbours.
  EXPECT_NEAR(c.cdx[c.ultimo_nodo[1]], 0.667, 5e-4);
  EXPECT_DOUBLE_EQ(c.cdx[c.ultimo_nodo[1]], c.csx[c.primo_nodo[3]]);

  Fixture g({{"MATTONE", 0.8, 900, 1800, 100}, {"INTERCAPEDINE", 5.5, 0, 0, 80},
             {"MATTONE", 0.8, 900, 1800, 100}});
  Calcolo cg(g.d, g.m);
  ASSERT_TRUE(prepara(cg).ok);
  // With no specific heat or density the layer is type 2. Its 5.5 acts as a conductance, and its
  // 80 mm thickness does not enter.
  EXPECT_EQ(cg.strati[2].tipo, 2);
  EXPECT_DOUBLE_EQ(cg.cdx[5], 1 / (1 / 5.5));
  // The gap adds 1/5.5 between the two 0.1/0.8 brick resistances.
  EXPECT_DOUBLE_EQ(cg.kappa, 1 / (1 / 7.0 + 0.1 / 0.8 + 1 / 5.5 + 0.1 / 0.8 + 1 / 20.0));
}

TEST(Parete, NodiPerSpessore) {
  struct Caso {
    double spessore;
    std::uint16_t nodi;
  } casi[] = {{29.9, 3}, {30, 5}, {120, 5}, {120.001, 8}};
  for (const auto& k : casi) {
    Fixture f({{"CLS", 1.5, 1000, 2200, k.spessore}});
    Calcolo c(f.d, f.m);
    ASSERT_TRUE(prepara(c).ok);
    EXPECT_EQ(c.n_nodi, k.nodi) << k.spessore;
  }
}

TEST(Parete, TabelleEStabilita) {
  // A thin dense layer: (csx + cdx) * dt / mcs above 1 at dt 240.
  Fixture f({{"INTONACO", 0.9, 1000, 1800, 15}, {"MATTONE", 0.8, 900, 1800, 250}});
  Calcolo c(f.d, f.m);
  ASSERT_TRUE(prepara(c).ok);
  const auto& r = c.righe;
  EXPECT_EQ(r.righe[1], "@Dati parete");
  EXPECT_EQ(r.righe[2], "nodo............CSX.......CDX.......MCS...strato");
  // Node 1: csx 20, cdx 0.9/0.0075 = 120, mcs 1800*1000*0.0075/2 = 6750.
  EXPECT_EQ(r.righe[3], "        1    20.000   120.000      6750    1     4.978");
  // Rows 1 and 2 are the title and header, followed by one row per node (10 here: 3 + 8 − 1), so
  // the convergence line is row 3 + n_nodi.
  const std::size_t conv = 3 + c.n_nodi;
  EXPECT_EQ(r.righe[conv].rfind("parametro convergenza:", 0), 0u);
  EXPECT_NE(r.righe[conv].find(" OK maggiore di 1"), std::string::npos);
  // The largest stable step dividing 3600 s: every node stays within the criterion.
  const double dtmax = c.dt_massimo_stabile;
  ASSERT_GT(dtmax, 0);
  // The step must divide the hour exactly. At 48 s node 1 gives 140·48/6750 ≈ 0.996.
  EXPECT_EQ(3600 % static_cast<int>(dtmax), 0);
  for (int k = 1; k <= c.n_nodi; ++k) EXPECT_LE((c.csx[k] + c.cdx[k]) * dtmax / c.mcs[k], 1.0);
  EXPECT_EQ(r.righe[conv + 1], "dt massimo stabile[sec]:     48");
  EXPECT_EQ(r.righe[conv + 2], "strati=  2 nodi totali=  10");
  EXPECT_EQ(r.righe[conv + 6],
            "        1         1     0.900  1800.000  1000.000    15.000 0.017  1  3  INTONACO");
  // Surfaces are left out: 0.015/0.9 + 0.25/0.8 = 0.0167 + 0.3125 ≈ 0.329.
  EXPECT_EQ(r.righe[conv + 8], "Resistenza termica[mq°C/watt]: 0.329");

  c.dt = 30;
  // Cleared so the second run writes from row 1 again and conv still finds the convergence line.
  c.righe = Righe{};
  ASSERT_TRUE(prepara(c).ok);
  EXPECT_NE(c.righe.righe[conv].find(" OK minore di 1"), std::string::npos);
}

TEST(Parete, PareteRifiutataSenzaToccareLoStato) {
  struct Caso {
    std::vector<Strato> strati;
    std::uint16_t parete;
    const char* atteso;
  } casi[] = {
      {{{"MATTONE", 0.8, 900, 1800, 100}}, 2, "La parete 2 non esiste"},
      {{}, 1, "non ha strati"},
      {{{"POLISTIRENE", 0.04, 1450, 25, 100}}, 1, "non ha strati massivi"},
      {{{"MATTONE", 0.0, 900, 1800, 100}}, 1, "strato 1 (MATTONE) ha conduttività nulla"},
      {{{"MATTONE", 0.8, 900, 1800, 100}, {"GAP", 0.0, 0, 0, 20}}, 1, "conduttanza nulla"},
      {{{"A", 1, 1000, 2000, 200}, {"B", 1, 1000, 2000, 200}, {"C", 1, 1000, 2000, 200},
        {"D", 1, 1000, 2000, 200}, {"E", 1, 1000, 2000, 200}, {"F", 1, 1000, 2000, 200},
        {"G", 1, 1000, 2000, 200}},
       1, "richiede 56 nodi"},
  };
  // The cases are a wall past n_pareti, no layers, insulation only, zero conductivity, a
  // zero-conductance gap, and seven 200 mm layers of 8 nodes each (7·8 = 56).
  for (const auto& k : casi) {
    Fixture f(k.strati);
    Calcolo c(f.d, f.m);
    std::string e;
    // Non-default values set before the call; a refused wall must leave them, and the empty
    // report, unchanged.
    c.n_strati = 3;
    c.n_nodi = 4;
    c.t_mandata_pdc = 35;
    EXPECT_FALSE(prepara_parete(c, k.parete, e));
    EXPECT_NE(e.find(k.atteso), std::string::npos) << e;
    EXPECT_EQ(c.n_strati, 3);  // nothing set up
    EXPECT_EQ(c.n_nodi, 4);
    EXPECT_EQ(c.righe.n_righe, 0);
  }
  // A material number beyond the archive
  Fixture f({{"MATTONE", 0.8, 900, 1800, 100}});
  // Code 7 points past the single material in the archive.
  f.d.pareti[1].codice[1] = 7;
  Calcolo c(f.d, f.m);
  std::string e;
  EXPECT_FALSE(prepara_parete(c, 1, e));
  EXPECT_NE(e.find("materiale 7"), std::string::npos);
  // No heat pump data
  Fixture g({{"MATTONE", 0.8, 900, 1800, 100}});
  g.d.pdc = TabellePdc{};
  Calcolo cg(g.d, g.m);
  EXPECT_FALSE(prepara(cg).ok);
}

TEST(Parete, OttoStratiAccettati) {
  std::vector<Strato> s(8, {"CLS", 1.5, 1000, 2200, 40});
  Fixture f(s);
  Calcolo c(f.d, f.m);
  ASSERT_TRUE(prepara(c).ok);
  EXPECT_EQ(c.n_strati, 8);
  // Eight 5-node layers share 7 interfaces: 40 − 7 = 33.
  EXPECT_EQ(c.n_nodi, 8 * 5 - 7);
  // Index 9, beyond the last layer, keeps code 0.
  EXPECT_EQ(c.strati[9].codice, 0);
}

// A layer without a material (typed resistance, conductance, or conductivity and thickness
// typed by hand) has no mass: it computes as the resistance between its neighbours, like an
// air gap of the same resistance.
TEST(Parete, StratiSenzaMaterialeSonoResistenze) {
  // The reference gap has conductance 2, that is resistance 0.5, and no mass.
  const std::vector<Strato> riferimento = {{"MATTONE", 0.8, 900, 1800, 100},
                                          {"INTERCAPEDINE", 2, 0, 0, 0},
                                          {"MATTONE", 0.8, 900, 1800, 100}};
  Fixture a(riferimento);
  Calcolo ca(a.d, a.m);
  ASSERT_TRUE(prepara(ca).ok);
  struct Caso {
    double lambda, spessore, resistenza;
    int tipo;
  } casi[] = {{0, 0, 0.5, 3}, {2, 0, 0, 2}, {0.04, 20, 0, 0}};
  for (const Caso& x : casi) {
    Fixture f(riferimento);
    Tparete& p = f.d.pareti[1];
    p.materiale[2] = "STRATO DIGITATO";
    p.codice[2] = 0;
    p.lambda_cond[2] = x.lambda;
    p.spessore[2] = x.spessore;
    p.resistenza[2] = x.resistenza;
    Calcolo c(f.d, f.m);
    const Esito e = prepara(c);
    ASSERT_TRUE(e.ok) << e.errore;
    EXPECT_EQ(c.n_strati, 3);
    EXPECT_EQ(c.strati[2].tipo, x.tipo);
    ASSERT_EQ(c.n_nodi, ca.n_nodi);
    for (std::uint16_t k = 1; k <= c.n_nodi; ++k) {
      EXPECT_DOUBLE_EQ(c.csx[k], ca.csx[k]) << k;
      EXPECT_DOUBLE_EQ(c.cdx[k], ca.cdx[k]) << k;
      EXPECT_EQ(c.mcs[k], ca.mcs[k]) << k;
    }
    EXPECT_DOUBLE_EQ(c.kappa, ca.kappa);
    EXPECT_NE(righe_grezze(c.righe).find("STRATO DIGITATO"), std::string::npos);
  }
  // No resistance at all, or a layer after an empty one: refused with the reason.
  struct Rifiuto {
    const char* testo;
    double resistenza;
    const char* messaggio;
  } rifiuti[] = {{"STRATO DIGITATO", 0, "non ha materiale"}, {"", 0.5, "vuoto seguito dallo strato 3"}};
  for (const Rifiuto& x : rifiuti) {
    Fixture f(riferimento);
    f.d.pareti[1].materiale[2] = x.testo;
    f.d.pareti[1].codice[2] = 0;
    f.d.pareti[1].lambda_cond[2] = 0;
    f.d.pareti[1].resistenza[2] = x.resistenza;
    Calcolo c(f.d, f.m);
    const Esito e = prepara(c);
    EXPECT_FALSE(e.ok);
    EXPECT_NE(e.errore.find(x.messaggio), std::string::npos) << e.errore;
  }
}
