// The runner of seasons the studies share, and the heat pump sizing over the season.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "app/esecuzione.h"
#include "common/messaggi.h"
#include "dati_prova.h"
#include "engine/stato.h"
#include "report/righe.h"
#include "studi/corse.h"
#include "studi/dimensionamento.h"

using namespace quintaro;
using quintaro::test::dati_prova;

namespace {

// A zone-A province (a short season) with a mild climate: a study runs in milliseconds.
constexpr std::uint16_t gradi_corti = 500;

// A normal run, as quintaro-batch makes it with --param: start-up values, the parameters,
// the room at rest, "solo bilanci globali".
struct Singola {
  bool ok = false;
  std::string errore;
  std::unique_ptr<Calcolo> c;
};

Singola corsa_singola(const Dati& d, std::uint16_t parete, std::uint16_t provincia,
                      const std::vector<std::pair<std::string, double>>& parametri = {}) {
  static MessaggiRaccolti msg;
  Singola s;
  s.c = std::make_unique<Calcolo>(d, msg);
  Calcolo& c = *s.c;
  for (const auto& [nome, v] : parametri)
    if (!imposta_parametro(c, nome, v, s.errore)) return s;
  c.ta = c.t_riposo;
  c.provincia_corr = provincia;
  c.parete_corr = parete;
  SceltaCalcolo scelta;
  scelta.uscita = Uscita::bilanci_globali;
  s.ok = calcola(c, scelta, s.errore);
  return s;
}

void uguale_alla_corsa(const EsitoStagione& e, const Calcolo& c) {
  constexpr double J = 3600000;
  EXPECT_TRUE(e.ok) << e.errore;
  EXPECT_EQ(e.dt, c.dt);
  EXPECT_EQ(e.ore, c.n_ore);
  EXPECT_EQ(e.ore_critiche, c.ore_critiche);
  EXPECT_EQ(e.q_riscaldamento_kWh, c.q_ris_tot / J);
  EXPECT_EQ(e.q_ventilazione_kWh, -c.q_ven_tot / J);
  EXPECT_EQ(e.q_uscente_kWh, -c.q_usc_tot / J);
  EXPECT_EQ(e.energia_elettrica_kWh, c.energia_elettrica / 1000);
  EXPECT_EQ(e.rapporto_pdc, c.rapporto_pdc);
  EXPECT_EQ(e.t_ambiente_minima, c.t_ambiente_minima);
  EXPECT_EQ(e.ore_piena_potenza, c.ore_piena_potenza);
}

}  // namespace

TEST(Corse, OgniStagioneUgualeAllaSuaCorsaSingolaENellOrdineDato) {
  auto d = dati_prova(gradi_corti);
  MessaggiRaccolti msg;
  Calcolo base(*d, msg);
  const std::vector<Corsa> corse = {{1, 38, {}, false},
                                    {2, 38, {{"t_bilancio_pdc", 4.5}}, false},
                                    {1, 7, {{"superficie", 40}}, false},
                                    {2, 38, {}, true}};
  Avanzamento due;
  due.thread = 2;
  const auto esiti = esegui_corse(*d, base, corse, due);
  ASSERT_EQ(esiti.size(), corse.size());
  for (std::size_t k = 0; k < corse.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(esiti[k].parete, corse[k].parete);
    EXPECT_EQ(esiti[k].provincia, corse[k].provincia);
    auto p = corse[k].parametri;
    if (corse[k].dt_auto) p.emplace_back("dt", 240);  // the brick walls are stable at 240 s
    const Singola s = corsa_singola(*d, corse[k].parete, corse[k].provincia, p);
    ASSERT_TRUE(s.ok) << s.errore;
    uguale_alla_corsa(esiti[k], *s.c);
  }
  // The first chosen day (22/12 lies in the season): 24 hourly fluxes, out of the room.
  EXPECT_EQ(esiti[0].flusso_giorno.size(), 24u);
  for (double q : esiti[0].flusso_giorno) EXPECT_GT(q, 0);
  EXPECT_GT(esiti[0].potenza_massima_W, 0);
}

TEST(Corse, UnaCorsaRifiutataHaIlMotivoDellaCorsaSingolaELeAltreProcedono) {
  auto d = dati_prova(gradi_corti);
  MessaggiRaccolti msg;
  Calcolo base(*d, msg);
  const auto esiti = esegui_corse(*d, base, {{3, 38, {}, false}, {1, 38, {}, false}});
  const Singola s = corsa_singola(*d, 3, 38);
  ASSERT_FALSE(s.ok);
  EXPECT_FALSE(esiti[0].ok);
  EXPECT_EQ(esiti[0].errore, s.errore);
  EXPECT_TRUE(esiti[1].ok);
  EXPECT_NE(riga_csv_serie(*d, esiti[0]).find(csv_testo("RIFIUTATO: " + s.errore)), std::string::npos);
}

TEST(Corse, AvanzamentoFinoAlTotaleEAnnullamentoSenzaMezziRisultati) {
  auto d = dati_prova(gradi_corti);
  MessaggiRaccolti msg;
  Calcolo base(*d, msg);
  const std::vector<Corsa> corse(5, Corsa{1, 38, {}, false});
  std::atomic<std::size_t> ultimo{0};
  Avanzamento a;
  a.progresso = [&](std::size_t fatte, std::size_t totale) {
    EXPECT_EQ(totale, corse.size());
    ultimo = std::max(ultimo.load(), fatte);
  };
  EXPECT_EQ(esegui_corse(*d, base, corse, a).size(), corse.size());
  EXPECT_EQ(ultimo.load(), corse.size());
  // Cancelled after the first season: nothing comes back.
  std::atomic<bool> annulla{false};
  a.annulla = &annulla;
  a.thread = 1;
  a.progresso = [&](std::size_t, std::size_t) { annulla = true; };
  EXPECT_TRUE(esegui_corse(*d, base, corse, a).empty());
}

TEST(Corse, UnaStagioneDiStudioNonScriveRighe) {
  Righe r;
  r.muto = true;
  scrivi_riga(r, "@titolo");
  linea_trattini(r, 10);
  EXPECT_EQ(r.n_righe, 0);
}

// --- Sizing ---

struct Dimensiona : ::testing::Test {
  std::unique_ptr<Dati> d = dati_prova(gradi_corti);
  MessaggiRaccolti msg;
  Calcolo base{*d, msg};
  Dimensiona() {
    base.parete_corr = 1;
    base.provincia_corr = 38;
  }
};

TEST_F(Dimensiona, LaTagliaSceltaRispettaIlLimiteEUnDecimoPiuPiccolaNo) {
  for (std::uint32_t limite : {0u, 40u}) {
    SCOPED_TRACE(limite);
    const Dimensionamento s = dimensiona(*d, base, limite);
    ASSERT_TRUE(s.ok) << s.errore;
    ASSERT_GE(s.scelta, 0);
    ASSERT_FALSE(s.scelta_al_limite);
    const double t = s.taglie[static_cast<std::size_t>(s.scelta)].t_bilancio_pdc;
    const Singola scelta = corsa_singola(*d, 1, 38, {{"t_bilancio_pdc", t}});
    const Singola piu_piccola = corsa_singola(*d, 1, 38, {{"t_bilancio_pdc", t + 0.1}});
    ASSERT_TRUE(scelta.ok && piu_piccola.ok);
    EXPECT_LE(scelta.c->ore_critiche, limite);
    EXPECT_GT(piu_piccola.c->ore_critiche, limite);
    // Every size's numbers are those of a normal run with that balance temperature.
    for (const TagliaPdc& g : s.taglie) {
      SCOPED_TRACE(g.t_bilancio_pdc);
      const Singola n = corsa_singola(*d, 1, 38, {{"t_bilancio_pdc", g.t_bilancio_pdc}});
      uguale_alla_corsa(g.stagione, *n.c);
    }
  }
}

TEST_F(Dimensiona, TabellaOrdinataConTaglieAttualeESceltaEPotenzeDiTarga) {
  base.t_bilancio_pdc = 2.35;  // today's size lies off the scan
  const Dimensionamento s = dimensiona(*d, base, 0);
  ASSERT_TRUE(s.ok) << s.errore;
  EXPECT_EQ(s.t_progetto, -5);
  EXPECT_EQ(s.taglie.front().t_bilancio_pdc, -10);
  int attuali = 0, scelte = 0;
  for (std::size_t k = 0; k < s.taglie.size(); ++k) {
    const TagliaPdc& g = s.taglie[k];
    if (k > 0) {
      EXPECT_LT(s.taglie[k - 1].t_bilancio_pdc, g.t_bilancio_pdc);
    }
    attuali += g.attuale;
    scelte += g.scelta;
    // The fixture's heat pump gives 9 kW at A7/W35 and 7.5 kW at A2/W35 unscaled.
    EXPECT_DOUBLE_EQ(g.potenza_A7W35_kW, 9 * g.stagione.rapporto_pdc);
    EXPECT_DOUBLE_EQ(g.potenza_A2W35_kW, 7.5 * g.stagione.rapporto_pdc);
  }
  EXPECT_EQ(attuali, 1);
  EXPECT_EQ(scelte, 1);
  // The design heat loss is the room's at -5 C.
  const double h = 0.25 * 300 * 1.22 * 1004 / 3600 + s.taglie[0].stagione.kappa * 100;
  EXPECT_NEAR(s.dispersione_progetto_kW, h * 25 / 1000, 1e-12);
  const std::string csv = csv_dimensionamento(*d, s);
  EXPECT_NE(csv.find(";scelta\n"), std::string::npos);
  EXPECT_NE(csv.find(";attuale\n"), std::string::npos);
}

TEST_F(Dimensiona, NessunaTagliaBastaQuandoLaBandaEIrraggiungibile) {
  base.t_min_reg = 34.5;
  base.t_max_reg = 35;
  const Dimensionamento s = dimensiona(*d, base, 0);
  ASSERT_TRUE(s.ok) << s.errore;
  EXPECT_EQ(s.scelta, -1);
  Righe r;
  righe_dimensionamento(r, *d, s);
  bool detto = false;
  for (std::uint16_t i = 1; i <= r.n_righe; ++i)
    detto |= r.righe[i].find("Nessuna taglia provata basta") != std::string::npos;
  EXPECT_TRUE(detto);
}

TEST_F(Dimensiona, PareteOProvinciaRifiutateConLoStessoMessaggioDellaCorsa) {
  struct Caso {
    std::uint16_t parete, provincia;
  } casi[] = {{3, 38}, {9, 38}, {1, 99}};
  for (const Caso& k : casi) {
    base.parete_corr = k.parete;
    base.provincia_corr = k.provincia;
    const Dimensionamento s = dimensiona(*d, base, 0);
    const Singola n = corsa_singola(*d, k.parete, k.provincia);
    ASSERT_FALSE(n.ok);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.errore, n.errore);
    EXPECT_TRUE(s.taglie.empty());
  }
}

TEST_F(Dimensiona, AnnullatoNonLasciaMezziRisultati) {
  std::atomic<bool> annulla{false};
  Avanzamento a;
  a.annulla = &annulla;
  a.thread = 1;
  a.progresso = [&](std::size_t fatte, std::size_t) {
    if (fatte == 3) annulla = true;
  };
  const Dimensionamento s = dimensiona(*d, base, 0, a);
  EXPECT_FALSE(s.ok);
  EXPECT_TRUE(s.annullato);
  EXPECT_TRUE(s.taglie.empty());
  EXPECT_EQ(s.scelta, -1);
}
