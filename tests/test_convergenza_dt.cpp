// The time step of the regulated room: at the dt the program accepts, a season agrees with
// one at a quarter of that dt; a larger dt is refused saying what limits it, which dt to use
// and which room capacity would allow the chosen one.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "report/esecuzione.h"
#include "common/formato.h"
#include "common/messaggi.h"
#include "dati_prova.h"
#include "engine/parete.h"
#include "engine/stagione.h"
#include "engine/stato.h"
#include "studi/corse.h"
#include "studi/dimensionamento.h"

using namespace quintaro;
using quintaro::test::dati_prova;

namespace {

// A zone-A province: a short season, with cold enough hours for critical hours.
constexpr std::uint16_t gradi_corti = 500;

struct Coppia {
  double dt = 0;
  EsitoStagione a_dt, a_quarto;
};

// The season of wall w with room capacity `capacita` at the largest dt the program accepts
// and at a quarter of it.
Coppia al_dt_e_al_quarto(const Dati& d, double capacita, std::uint16_t w) {
  MessaggiRaccolti msg;
  Calcolo base(d, msg);
  std::string e;
  Coppia r;
  EXPECT_TRUE(imposta_parametro(base, "capacita_ambiente", capacita, e)) << e;
  const Calcolo* prova = prova_parete(base, w, e);
  EXPECT_NE(prova, nullptr) << e;
  if (!prova) return r;
  r.dt = prova->dt_massimo_stabile;
  const std::vector<Corsa> corse = {{w, 38, {{"dt", r.dt}}, false},
                                    {w, 38, {{"dt", r.dt / 4}}, false}};
  const auto esiti = esegui_corse(d, base, corse);
  r.a_dt = esiti[0];
  r.a_quarto = esiti[1];
  return r;
}

double scarto_pct(double x, double rif) { return (x / rif - 1) * 100; }

// A season past the checks, as a runner that skipped them would run it.
EsitoStagione senza_controlli(const Dati& d, double capacita, std::uint16_t w, double dt) {
  MessaggiRaccolti msg;
  Calcolo c(d, msg);
  c.capacita_ambiente = capacita;
  c.dt = dt;
  std::string e;
  EXPECT_TRUE(prepara_parete(c, w, e)) << e;
  carica_clima_anno(d, 38, *c.clima_anno);
  azzera_calcolo(c);
  azzera_parete(c);
  c.ta = 20;
  esegui_calcolo(c);
  EsitoStagione r;
  r.ok = c.calcolo_interrotto.empty();
  r.ore_critiche = c.ore_critiche;
  r.q_riscaldamento_kWh = c.q_ris_tot / 3600000;
  return r;
}

std::string rifiuto(const Dati& d, double capacita, double dt, Calcolo* fuori = nullptr,
                    double tempo_integrale = 20) {
  MessaggiRaccolti msg;
  Calcolo c(d, msg);
  c.capacita_ambiente = capacita;
  c.dt = dt;
  c.reg_ambiente.tempo_integrale = tempo_integrale;
  c.parete_corr = 1;
  SceltaCalcolo s;
  s.uscita = Uscita::bilanci_globali;
  std::string e;
  const bool ok = calcola(c, s, e);
  if (fuori) fuori->dt_proposto = c.dt_proposto;
  return ok ? std::string() : e;
}

}  // namespace

TEST(ConvergenzaDt, AlDtAmmessoLaStagioneConcordaConUnQuartoDelDt) {
  auto d = dati_prova(gradi_corti);
  for (double capacita : {100000.0, 250000.0, 5000000.0})
    for (std::uint16_t w : {1, 2}) {
      SCOPED_TRACE("capacità " + fr(capacita, 0, 0) + ", parete " + std::to_string(w));
      const Coppia r = al_dt_e_al_quarto(*d, capacita, w);
      ASSERT_TRUE(r.a_dt.ok) << r.a_dt.errore;
      ASSERT_TRUE(r.a_quarto.ok) << r.a_quarto.errore;
      EXPECT_LE(std::fabs(scarto_pct(r.a_dt.q_riscaldamento_kWh, r.a_quarto.q_riscaldamento_kWh)), 0.5);
      EXPECT_LE(std::fabs(scarto_pct(r.a_dt.energia_elettrica_kWh, r.a_quarto.energia_elettrica_kWh)), 0.5);
      EXPECT_LE(std::abs(static_cast<int>(r.a_dt.ore_critiche) - static_cast<int>(r.a_quarto.ore_critiche)), 2)
          << r.a_dt.ore_critiche << " contro " << r.a_quarto.ore_critiche << " a dt " << r.dt;
      EXPECT_NEAR(r.a_dt.t_ambiente_minima, r.a_quarto.t_ambiente_minima, 0.05);
    }
}

TEST(ConvergenzaDt, LaStabilitaDelloSchemaNonBastaAllAmbienteRegolato) {
  // The fixture of the fault: a small room, stable node by node at a dt its regulator
  // overshoots; its critical hours there are far from the converged ones.
  auto d = dati_prova(gradi_corti);
  MessaggiRaccolti msg;
  Calcolo c(*d, msg);
  c.capacita_ambiente = 100000;
  std::string e;
  const Calcolo* prova = prova_parete(c, 1, e);
  ASSERT_NE(prova, nullptr) << e;
  const double schema = dt_stabile(*prova);
  ASSERT_GT(schema, 4 * prova->dt_massimo_stabile);
  const EsitoStagione grosso = senza_controlli(*d, 100000, 1, schema);
  const EsitoStagione fine = senza_controlli(*d, 100000, 1, prova->dt_massimo_stabile / 4);
  ASSERT_TRUE(grosso.ok && fine.ok);
  EXPECT_GT(grosso.ore_critiche, fine.ore_critiche + 50)
      << grosso.ore_critiche << " a dt " << schema << " contro " << fine.ore_critiche;
}

TEST(ConvergenzaDt, OltreIlDtAmmessoIlCalcoloERifiutatoConDtECapacita) {
  auto d = dati_prova(gradi_corti);
  MessaggiRaccolti msg;
  Calcolo prova_c(*d, msg);
  prova_c.capacita_ambiente = 250000;
  std::string e;
  const Calcolo* prova = prova_parete(prova_c, 1, e);
  ASSERT_NE(prova, nullptr) << e;
  const double ammesso = prova->dt_massimo_stabile;
  const RegolazioneAmbiente reg = regolazione_ambiente(*prova);
  struct Caso {
    double capacita, dt, tempo_integrale;
    std::vector<std::string> attesi;  // in the refusal; none: the run is accepted
  } casi[] = {
      {250000, 240, 20,
       {"L'ambiente regolato non converge con dt = 240 s: capacità termica ambiente 250000 J/°C",
        "guadagno del regolatore di " + fr(reg.guadagno_p, 0, 1) + " W/°C",
        "sulla banda di 0.60 °C", "parametro di convergenza",
        "Usare dt = " + fr(ammesso, 0, 0) + " s (dt massimo stabile) o minore",
        "capacità termica ambiente di almeno " +
            fr(std::ceil(capacita_per_dt(reg, 240)), 0, 0) + " J/°C"}},
      {250000, ammesso, 20, {}},
      {std::ceil(capacita_per_dt(reg, 240)), 240, 20, {}},
      // A short integral time: the proportional step is fine, the integral one is not.
      {5000000, 240, 1, {"parametro dell'azione integrale", "non converge con dt = 240 s"}},
      {5000000, 240, 20, {}},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE("capacità " + fr(k.capacita, 0, 0) + ", dt " + fr(k.dt, 0, 0));
    Calcolo fuori(*d, msg);
    const std::string r = rifiuto(*d, k.capacita, k.dt, &fuori, k.tempo_integrale);
    if (k.attesi.empty()) {
      EXPECT_EQ(r, "");
      continue;
    }
    for (const std::string& a : k.attesi) EXPECT_NE(r.find(a), std::string::npos) << a << "\n" << r;
    EXPECT_GT(fuori.dt_proposto, 0);  // the window offers it
    EXPECT_EQ(rifiuto(*d, k.capacita, fuori.dt_proposto, nullptr, k.tempo_integrale), "");
  }
}

TEST(ConvergenzaDt, NessunDtPerUnAmbienteMinuscolo) {
  auto d = dati_prova(gradi_corti);
  MessaggiRaccolti msg;
  Calcolo fuori(*d, msg);
  const std::string r = rifiuto(*d, 1000, 240, &fuori);
  EXPECT_NE(r.find("Nessun intervallo di tempo di almeno 1 s fa convergere l'ambiente regolato"),
            std::string::npos)
      << r;
  EXPECT_NE(r.find("capacità termica ambiente di almeno "), std::string::npos) << r;
  EXPECT_EQ(fuori.dt_proposto, 0);
}

TEST(ConvergenzaDt, IlDimensionamentoChiedeIlDtDellaPompaPiuGrande) {
  auto d = dati_prova(gradi_corti);
  MessaggiRaccolti msg;
  Calcolo base(*d, msg);
  base.capacita_ambiente = 250000;
  base.parete_corr = 1;
  // Today's heat pump is fine at its own dt; the study's largest one is not.
  std::string e;
  const Calcolo* prova = prova_parete(base, 1, e);
  ASSERT_NE(prova, nullptr) << e;
  base.dt = prova->dt_massimo_stabile;
  const Dimensionamento s = dimensiona(*d, base, 0);
  EXPECT_FALSE(s.ok);
  EXPECT_NE(s.errore.find("La pompa di calore più grande dello studio"), std::string::npos) << s.errore;
  ASSERT_GT(s.dt_proposto, 0);
  EXPECT_LT(s.dt_proposto, base.dt);
  // The dt it names suits every size of the study.
  base.dt = s.dt_proposto;
  const Dimensionamento t = dimensiona(*d, base, 0);
  EXPECT_TRUE(t.ok) << t.errore;
  EXPECT_EQ(t.dt, s.dt_proposto);
}
