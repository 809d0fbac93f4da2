#include <gtest/gtest.h>

#include <cmath>
#include <chrono>
#include <functional>
#include <thread>

#include "report/esecuzione.h"
#include "common/messaggi.h"
#include "dati_prova.h"
#include "engine/parete.h"
#include "engine/regolatore.h"
#include "engine/stagione.h"
#include "engine/stato.h"
#include "engine/analisi.h"

using namespace quintaro;
using quintaro::test::dati_prova;

namespace {

std::string righe_unite(const Calcolo& c) {
  std::string t;
  for (std::uint16_t i = 1; i <= c.righe.n_righe; ++i) t += c.righe.righe[i] + "\n";
  return t;
}

int conta(const Calcolo& c, const std::string& inizio) {
  int n = 0;
  for (std::uint16_t i = 1; i <= c.righe.n_righe; ++i)
    if (c.righe.righe[i].rfind(inizio, 0) == 0) ++n;
  return n;
}

}  // namespace

TEST(Regolatore, CasiDellaBanda) {
  auto d = dati_prova();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  struct Caso {
    double t, area_prima, ap, ai, tot, area_dopo;
  } casi[] = {
      {19.0, 0, 100, 100.0 / 720 * 0.3 * 240, 100, 0.3 * 240},  // below t_inf: sees 19.7
      {20.3, 5000, 0, 0, 0, 0},                                 // at t_sup: integral reset
      {21.0, 5000, 0, 0, 0, 0},
      {20.0, 0, 50, 0, 50, 0},
      {20.15, -36, 25, 100.0 / 720 * (-36 - 36), 25 + 100.0 / 720 * (-36 - 36), -72},
      {19.7, 1e6, 100, 100, 100, 1e6 + 72},  // integral capped at 100, area not limited
  };
  for (const auto& k : casi) {
    c.reg_ambiente.area = k.area_prima;
    const double tot = regolatore_pi(c, k.t);
    EXPECT_NEAR(c.reg_ambiente.azione_proporzionale, k.ap, 1e-9) << k.t;
    EXPECT_NEAR(c.reg_ambiente.azione_integrale, k.ai, 1e-9) << k.t;
    EXPECT_NEAR(tot, k.tot, 1e-9) << k.t;
    EXPECT_NEAR(c.reg_ambiente.area, k.area_dopo, 1e-6) << k.t;
  }
  // Held above 20 C the integral goes negative without limit; the output never below 0.
  c.reg_ambiente.area = 0;
  double tot = 0;
  for (int i = 0; i < 2000; ++i) tot = regolatore_pi(c, 20.15);
  EXPECT_LT(c.reg_ambiente.azione_integrale, -100);
  EXPECT_EQ(tot, 0);
}

TEST(Stagione, PassiOreEBilancioPerZona) {
  struct Caso {
    std::uint16_t gradi_giorno;
    std::int32_t cicli;
    std::uint16_t ore;
  } casi[] = {{2500, 60480, 4032},      // E: 7057..8760 and 1..2328
              {500, 32400, 2160},       // A: 8185..8760 and 1..1584
              {3500, 8760 * 15, 8760}};  // F: the whole year, one period
  for (const auto& k : casi) {
    auto d = dati_prova(k.gradi_giorno);
    MessaggiRaccolti m;
    Calcolo c(*d, m);
    c.parete_corr = 1;
    SceltaCalcolo s;
    s.uscita = Uscita::bilanci_globali;
    std::string e;
    ASSERT_TRUE(calcola(c, s, e)) << e;
    EXPECT_EQ(c.cicli_stagione, k.cicli) << k.gradi_giorno;
    EXPECT_EQ(c.n_ore, k.ore) << k.gradi_giorno;
    // The wall's energy balance closes to rounding over the season.
    EXPECT_LT(std::fabs(c.q_ent_tot - c.q_usc_tot - c.q_acc_tot), 1e-6 * std::fabs(c.q_ent_tot));
    EXPECT_GT(c.q_ris_tot, 0);
    EXPECT_GT(c.energia_elettrica, 0);
    if (k.gradi_giorno != 2500) continue;
    EXPECT_LT(c.q_ent_tot, 0);
    EXPECT_LT(c.q_usc_tot, 0);
    // The room is held in its band most of the time.
    EXPECT_LT(c.ore_critiche, c.n_ore / 10);
    const std::string t = righe_unite(c);
    EXPECT_NE(t.find("Cicli di calcolo:60480"), std::string::npos);
    EXPECT_NE(t.find("ore del periodo di riscaldamento      :  4032"), std::string::npos);
    EXPECT_NE(t.find("verifica:[ entrante-accumulato=uscente]=     0"), std::string::npos);
    EXPECT_EQ(conta(c, "@Dati della pompa di calore"), 1);
    EXPECT_EQ(conta(c, "LEGENDA"), 0);  // "solo bilanci globali" has no legend
  }
}

TEST(Stagione, UscitaOrariaCicliENodi) {
  auto d = dati_prova();
  MessaggiRaccolti m;
  struct Caso {
    Uscita u;
    std::uint16_t giorni;
    int righe_attese;  // table lines of the chosen days
    std::uint16_t punti;
  } casi[] = {{Uscita::orario, 3, 72, 72}, {Uscita::bilanci, 1, 360, 360},
              {Uscita::nodi, 2, 720, 0}};
  for (const auto& k : casi) {
    Calcolo c(*d, m);
    c.parete_corr = 1;
    SceltaCalcolo s;
    s.uscita = k.u;
    s.n_giorni = k.giorni;
    std::string e;
    ASSERT_TRUE(calcola(c, s, e)) << e;
    const int n = conta(c, "22/12") + conta(c, "23/12") + conta(c, "24/12");
    int cicli = 0;  // cycle lines: ord, a blank, then the date
    for (std::uint16_t i = 1; i <= c.righe.n_righe; ++i)
      if (c.righe.righe[i].size() > 11 && c.righe.righe[i].substr(6, 5) == "22/12") ++cicli;
    EXPECT_EQ(k.u == Uscita::bilanci ? cicli : n, k.righe_attese);
    EXPECT_EQ(c.n_punti, k.punti);
  }
  Calcolo c(*d, m);
  c.parete_corr = 1;
  SceltaCalcolo s;
  std::string e;
  ASSERT_TRUE(calcola(c, s, e));
  // The hourly chart series: hour numbers on the time axis.
  EXPECT_EQ(c.serie_tempo[24], 24);
  EXPECT_EQ(c.n_classi, 49);
}

TEST(Stagione, OraCritica) {
  auto d = dati_prova();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  c.kappa = 1;
  c.rapporto_pdc = 1;
  c.out_critici = true;
  c.te = 2;
  c.potenza_ora = 10000;  // WPDC
  c.cop_ora = cop_tabella(d->pdc, 35, c.te);  // set with WPDC at the hour's start
  c.data_testo = " 3/ 1";
  Tstagione s;
  s.ora = 7;
  c.ta = 19.5;
  c.q_ris_ora = 18000 * 1000.0;  // 18 000 kJ in the hour: Wris 5000 W, parz 50
  fine_ora(c, s);
  EXPECT_EQ(c.ore_critiche, 1);
  ASSERT_EQ(c.righe.n_righe, 1);
  const std::string& r = c.righe.righe[1];
  EXPECT_EQ(r.substr(0, 9), " 3/ 1   7");
  EXPECT_EQ(r.substr(9, 12), "  19.5   2.0");
  EXPECT_EQ(r.substr(57, 6), "  5000");     // Wris
  EXPECT_EQ(r.substr(75, 6), "  50.0");     // parz
  EXPECT_EQ(r.substr(81, 6), " 100.0");     // prop: below the band
  EXPECT_EQ(r.substr(87, 6), " -50.0");     // int = parz - prop
  EXPECT_NEAR(c.energia_elettrica, 5000 / (3.7 * (96 + 24 * 8.0 / 27) / 100), 1e-9);
  EXPECT_EQ(c.q_ris_ora, 0);

  c.ta = 20.0;
  c.q_ris_ora = 0.985 * 10000 * 3600;
  fine_ora(c, s);
  EXPECT_EQ(c.righe.n_righe, 1);  // in the band: no critical line
  c.out_orario = true;
  c.giorno_scelto = true;
  c.q_ris_ora = 0.985 * 10000 * 3600;
  fine_ora(c, s);
  EXPECT_EQ(c.righe.righe[2].substr(75, 12), "  98.5  50.0");
  c.q_ris_ora = 0.996 * 10000 * 3600;
  fine_ora(c, s);
  EXPECT_EQ(c.righe.righe[3].substr(75, 6), "   100");
}

TEST(Analisi, ClassiDiTemperaturaEPotenza) {
  auto d = dati_prova();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  const double te[] = {-10, 20.5, 20.0, 19.5, -9.5};
  const double w[] = {0, 0, 490, 980, 980};
  c.n_ore = 5;
  for (int k = 0; k < 5; ++k) {
    c.serie_ore_te[k + 1] = te[k];
    c.serie_ore_w[k + 1] = w[k];
  }
  analisi_termica(c);
  const std::string t = righe_unite(c);
  EXPECT_NE(t.find("numero ore periodo riscaldamento:  5"), std::string::npos);
  EXPECT_NE(t.find("   -10.0    -9.0       1    20.0"), std::string::npos);  // only -9.5
  EXPECT_NE(t.find("    19.0    20.0       2    40.0"), std::string::npos);  // 19.5 and 20.0
  // Power classes of 20 W: 490 in class 25, 980 in class 49; hours at the minimum in none.
  EXPECT_NE(t.find("   480.0     500.0         1     20.0"), std::string::npos);
  EXPECT_NE(t.find("   960.0     980.0         2     40.0"), std::string::npos);
  EXPECT_DOUBLE_EQ(c.serie_classi[25], 490);
  EXPECT_DOUBLE_EQ(c.serie_perc[49], 40);

  Calcolo vuoto(*d, m);  // no closed hours: zeros, never NaN
  analisi_termica(vuoto);
  bilancio_stagione(vuoto);
  const std::string tv = righe_unite(vuoto);
  EXPECT_EQ(tv.find("nan"), std::string::npos);
  EXPECT_EQ(tv.find("inf"), std::string::npos);
}

TEST(Esecuzione, EcoDeiParametri) {
  auto d = dati_prova(2500);
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  c.t_min_reg = 19.5;
  c.t_max_reg = 20.5;
  c.parete_corr = 1;
  SceltaCalcolo s;
  s.uscita = Uscita::bilanci_globali;
  std::string e;
  ASSERT_TRUE(calcola(c, s, e));
  const auto& r = c.righe.righe;
  EXPECT_EQ(r[2], "@Dati climatici");
  EXPECT_EQ(r[3], "Località di riferimento:PROVA  temperatura esterna di progetto= -5.0°C");
  EXPECT_EQ(r[4], "zona climatica:E gradi giorno :2500");
  EXPECT_EQ(r[5], "periodo di riscaldamento :Da :22 ottobre a:7 aprile");
  EXPECT_EQ(r[9], "temperatura ambiente iniziale  [°C] : 20.0");
  EXPECT_EQ(r[12], "Banda proporzionale[°C] : 1.000");  // the band really used
  EXPECT_EQ(r[14], "costante integrale      : 5.000");
  EXPECT_EQ(r[16], "intervallo di tempo di\\ calcolo [sec] :240.000");
  EXPECT_EQ(r[21], "numero ricambi orari                 : 0.250");
  EXPECT_EQ(r[22], std::string(115, '-'));
}

TEST(Esecuzione, EsempiDtProvinciaEReportCumulato) {
  auto d = dati_prova();
  // Examples use walls 1..10: fill the archive with stable copies of wall 1 and 2.
  d->n_pareti = 10;
  for (int w = 4; w <= 10; ++w) d->pareti[w] = d->pareti[w % 2 ? 1 : 2];
  d->pareti[3] = d->pareti[1];
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  std::string e;
  ASSERT_TRUE(esegui_esempi(c, 6, e)) << e;
  EXPECT_EQ(c.dt, 100);  // left so afterwards
  EXPECT_EQ(c.cicli_stagione, 145152);
  EXPECT_EQ(conta(c, "@----------- ESEMPIO N: 6"), 1);
  EXPECT_EQ(conta(c, "intervallo di tempo di\\ calcolo [sec] :100.000"), 1);

  ASSERT_TRUE(esegui_esempi(c, 11, e)) << e;
  EXPECT_EQ(c.provincia_corr, 53);
  EXPECT_EQ(c.dt, 240);
  EXPECT_EQ(conta(c, "@----------- ESEMPIO N: 1"), 1);  // example 11 runs wall 1

  ASSERT_TRUE(esegui_esempi(c, 12, e)) << e;
  EXPECT_EQ(conta(c, "@----------- ESEMPIO N:"), 11);  // every example kept
  EXPECT_EQ(conta(c, "@Dati climatici"), 11);
  EXPECT_EQ(conta(c, "@Dati della pompa di calore"), 11);
  EXPECT_FALSE(c.tutti_esempi);
}

TEST(Esecuzione, RifiutiPrimaDelCalcolo) {
  auto d = dati_prova();
  d->ore_caricate[40] = 8759;
  MessaggiRaccolti m;
  struct Caso {
    std::function<void(Calcolo&, SceltaCalcolo&)> prepara;
    const char* atteso;
  } casi[] = {
      {[](Calcolo& c, SceltaCalcolo&) { c.dt = 7; }, "dividere esattamente l'ora"},
      {[](Calcolo& c, SceltaCalcolo&) { c.dt = 7200; }, "compreso fra 1 e 3600"},
      {[](Calcolo& c, SceltaCalcolo&) { c.dt = 0.05; }, "compreso fra 1 e 3600"},
      {[](Calcolo& c, SceltaCalcolo&) { c.dt = 0; }, "compreso fra 1 e 3600"},
      {[](Calcolo& c, SceltaCalcolo&) { c.t_max_reg = c.t_min_reg; }, "banda di regolazione"},
      {[](Calcolo& c, SceltaCalcolo&) { c.provincia_corr = 40; }, "Mancano i dati climatici"},
      {[](Calcolo& c, SceltaCalcolo&) { c.provincia_corr = 99; }, "La provincia 99 non esiste"},
      {[](Calcolo& c, SceltaCalcolo&) { c.parete_corr = 3; },
       "non è stabile con dt = 240 s (parametro di convergenza"},
      {[](Calcolo& c, SceltaCalcolo&) { c.parete_corr = 7; }, "La parete 7 non esiste"},
      {[](Calcolo&, SceltaCalcolo& s) { s.giorno = 31, s.mese = 11; }, "Data impossibile: 31/11"},
      {[](Calcolo&, SceltaCalcolo& s) { s.giorno = 29, s.mese = 2; }, "Data impossibile"},
  };
  for (const auto& k : casi) {
    Calcolo c(*d, m);
    c.parete_corr = 1;
    SceltaCalcolo s;
    k.prepara(c, s);
    scrivi_riga(c.righe, "report precedente");
    std::string e;
    EXPECT_FALSE(calcola(c, s, e)) << k.atteso;
    EXPECT_NE(e.find(k.atteso), std::string::npos) << e;
    EXPECT_EQ(c.righe.n_righe, 1);  // nothing computed, nothing written
  }
  // The unstable wall's message names the largest stable step.
  Calcolo c(*d, m);
  c.parete_corr = 3;
  std::string e;
  EXPECT_FALSE(calcola(c, SceltaCalcolo{}, e));
  EXPECT_NE(e.find("Usare dt = 48 s"), std::string::npos) << e;
}

TEST(Esecuzione, GiorniDiCalendario) {
  auto d = dati_prova();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  SceltaCalcolo s;
  s.giorno = 31;
  s.mese = 12;
  s.n_giorni = 3;
  std::string e;
  ASSERT_TRUE(imposta_scelta(c, s, e));
  EXPECT_EQ(c.data_1, "31/12");
  EXPECT_EQ(c.data_2, " 1/ 1");
  EXPECT_EQ(c.data_3, " 2/ 1");
  s.giorno = 28;
  s.mese = 2;
  s.n_giorni = 2;
  ASSERT_TRUE(imposta_scelta(c, s, e));
  EXPECT_EQ(c.data_2, " 1/ 3");
  EXPECT_EQ(c.data_3, "");
}

TEST(Stagione, DuePareteInSequenza) {
  auto d = dati_prova();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  SceltaCalcolo s;
  s.uscita = Uscita::bilanci_globali;
  std::string e;
  ASSERT_TRUE(imposta_scelta(c, s, e));
  ASSERT_TRUE(esegui_pareti(c, {1, 2, 0, 0, 0, 0}, e)) << e;
  EXPECT_EQ(conta(c, "@bilancio energetico"), 2);
  EXPECT_EQ(c.n_ore, 4032);  // the second wall's hours only
}

TEST(Stagione, SenzaRiscaldamentoNodiVersoTe) {
  auto d = dati_prova();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  std::string e;
  ASSERT_TRUE(prepara_parete(c, 1, e)) << e;
  c.rapporto_pdc = 0;  // the heat pump delivers nothing
  for (std::uint32_t h = 1; h <= ore_anno; ++h) c.clima_anno->temperatura[h] = 0.0;
  for (int i = 1; i <= max_nodi; ++i) c.t_nodo[i] = 20.0;
  c.ta = 20.0;
  Tstagione s;
  simula_periodo(c, s, 1, 3000);
  EXPECT_EQ(c.q_ris_tot, 0);
  EXPECT_LT(c.ta, 0.5);
  for (int i = 1; i <= c.n_nodi; ++i) EXPECT_LT(c.t_nodo[i], 0.5);
  EXPECT_LT(std::fabs(c.q_ent_tot - c.q_usc_tot - c.q_acc_tot), 1e-9 * std::fabs(c.q_ent_tot));
}

TEST(Esecuzione, TabulatoLungoTagliaLaTabellaMaTieneIRisultati) {
  auto d = dati_prova();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  c.parete_corr = 1;
  c.dt = 10;
  SceltaCalcolo s;
  s.uscita = Uscita::nodi;
  s.n_giorni = 3;
  ASSERT_GT(righe_tabella_previste(s, c.dt), max_righe_tabella);
  std::string e;
  ASSERT_TRUE(calcola(c, s, e)) << e;
  const Righe& r = c.righe;
  EXPECT_EQ(r.righe_sovrascritte, 0u);
  const int scritte = conta(c, "22/12") + conta(c, "23/12") + conta(c, "24/12");
  EXPECT_EQ(scritte + static_cast<int>(r.righe_tabella_omesse), 3 * 8640);
  EXPECT_GT(r.righe_tabella_omesse, 0u);
  // The line in place of the cut part, then the season's results whole.
  std::uint16_t avviso = 0;
  for (std::uint16_t i = 1; i <= r.n_righe; ++i)
    if (r.righe[i].rfind("ATTENZIONE: tabella interrotta", 0) == 0) avviso = i;
  ASSERT_GT(avviso, 0);
  EXPECT_NE(r.righe[avviso].find(std::to_string(r.righe_tabella_omesse) + " righe non scritte"),
            std::string::npos);
  const std::string dopo = [&] {
    std::string t;
    for (std::uint16_t i = avviso + 1; i <= r.n_righe; ++i) t += r.righe[i] + "\n";
    return t;
  }();
  for (const char* parte : {"@Analisi termica", "@bilancio energetico", "@Dati della pompa di calore"})
    EXPECT_NE(dopo.find(parte), std::string::npos) << parte;
}

TEST(Esecuzione, OgniComandoParteDallaTemperaturaDiRiposo) {
  auto d = dati_prova();
  MessaggiRaccolti m;
  const auto report = [&](const std::function<bool(Calcolo&, std::string&)>& comando,
                          double ta_lasciata) {
    Calcolo c(*d, m);
    c.parete_corr = 1;
    c.ta = ta_lasciata;  // where an earlier run left the room
    std::string e;
    EXPECT_TRUE(comando(c, e)) << e;
    return righe_unite(c);
  };
  const std::function<bool(Calcolo&, std::string&)> comandi[] = {
      [](Calcolo& c, std::string& e) { return calcola(c, SceltaCalcolo{}, e); },
      [](Calcolo& c, std::string& e) { return esegui_esempi(c, 1, e); }};
  for (const auto& comando : comandi) EXPECT_EQ(report(comando, 17.3), report(comando, 20.0));
}

TEST(Esecuzione, IlTempoDiCalcoloNonContaIGrafici) {
  auto d = dati_prova();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  c.parete_corr = 1;
  int grafici = 0;
  c.mostra_grafico = [&](const Calcolo&, int) {
    ++grafici;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  };
  std::string e;
  ASSERT_TRUE(calcola(c, SceltaCalcolo{}, e)) << e;
  ASSERT_EQ(grafici, 3);
  EXPECT_GE(c.righe.tempo_calcolo, 0);
  EXPECT_LT(c.righe.tempo_calcolo, 1.2);  // 1.2 s were spent looking at charts
}

TEST(Esecuzione, AmbienteInstabileRifiutatoConIlSuoDt) {
  // Values inside the table of ranges that make the explicit room update diverge (or, at
  // 100 000 J/°C, oscillate): the room is a node of the scheme, checked by the same rule.
  auto d = dati_prova();
  MessaggiRaccolti m;
  struct Caso {
    std::function<void(Calcolo&)> prepara;
    double dt_proposto;  // 0: no step can make it stable; -1: the accepted one, whatever it is
    const char* atteso;
  } casi[] = {
      // So small a room has no step at which its regulator converges.
      {[](Calcolo& c) { c.capacita_ambiente = 1000; }, 0,
       "Nessun intervallo di tempo di almeno 1 s fa convergere l'ambiente regolato"},
      // The step offered is the regulated room's, below the room node's own 120 s.
      {[](Calcolo& c) { c.capacita_ambiente = 100000; }, 12, "parametro di convergenza 1.7"},
      {[](Calcolo& c) { c.superficie = 20000; }, -1, "capacità termica ambiente di almeno"},
      // A heat pump sized for such ventilation regulates the room faster than any step.
      {[](Calcolo& c) { c.ricambi_orari = 100, c.volume = 10000; }, 0,
       "conduttanza dell'ambiente (340944.4 W/°C)"},
      {[](Calcolo& c) { c.capacita_ambiente = 1000, c.superficie = 20000; }, 0,
       "Nessun intervallo di tempo rende stabile il calcolo: la capacità termica ambiente "
       "(1000 J/°C)"},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.atteso);
    Calcolo c(*d, m);
    c.parete_corr = 1;
    k.prepara(c);
    std::string e;
    EXPECT_FALSE(calcola(c, SceltaCalcolo{}, e));
    EXPECT_NE(e.find(k.atteso), std::string::npos) << e;
    if (k.dt_proposto >= 0) {
      EXPECT_EQ(c.dt_proposto, k.dt_proposto);
    }
    if (k.dt_proposto == 0) continue;
    ASSERT_GT(c.dt_proposto, 0);
    // The step offered computes, with a finite room temperature everywhere.
    c.dt = c.dt_proposto;
    SceltaCalcolo s;
    s.uscita = Uscita::bilanci_globali;
    ASSERT_TRUE(calcola(c, s, e)) << e;
    EXPECT_TRUE(std::isfinite(c.ta) && std::isfinite(c.q_ris_tot) && c.q_ris_tot > 0);
    EXPECT_LE(conduttanza_ambiente(c) * c.dt / c.capacita_ambiente, 1.0);
  }
}

TEST(Esecuzione, NessunDtPerStratiSottilissimi) {
  // Layers of a millionth of a millimetre: no step of one second or more is stable, and
  // the message says why instead of offering "dt = 0 s".
  auto d = dati_prova();
  d->pareti[1].spessore[1] = 1e-6;
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  c.parete_corr = 1;
  std::string e;
  EXPECT_FALSE(calcola(c, SceltaCalcolo{}, e));
  EXPECT_NE(e.find("Nessun intervallo di tempo rende stabile la parete 1 \"MATTONE 250\": il "
                   "nodo 1 (strato 1, MATTONE PIENO, 0.000001 mm)"),
            std::string::npos)
      << e;
  EXPECT_EQ(e.find("dt = 0 s"), std::string::npos) << e;
  EXPECT_EQ(c.dt_proposto, 0);
}

TEST(Stagione, TemperaturaNonFinitaInterrompeIlCalcolo) {
  // Past the checks (as a runner that skipped them would be): the season stops at the
  // first non-finite room temperature, and the run driver refuses the result.
  auto d = dati_prova();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  std::string e;
  ASSERT_TRUE(prepara_parete(c, 1, e)) << e;
  carica_clima_anno(*d, 38, *c.clima_anno);
  c.capacita_ambiente = 1000;
  c.ta = 20;
  esegui_calcolo(c);
  EXPECT_NE(c.calcolo_interrotto.find("la temperatura ambiente non è più un numero finito"),
            std::string::npos)
      << c.calcolo_interrotto;
  EXPECT_EQ(conta(c, "@bilancio energetico"), 0);  // no report of zeros
  // A stable run after it clears the mark.
  c.capacita_ambiente = 5e6;
  c.ta = 20;
  esegui_calcolo(c);
  EXPECT_TRUE(c.calcolo_interrotto.empty());
  EXPECT_TRUE(std::isfinite(c.ta));
}

// The balance's difference has the sign of the two quantities printed above it: entering
// minus leaving as the report shows them (positive losses), not of the raw step sums.
TEST(BilancioStagione, EntranteMenoUscenteColSegnoDelleRigheSopra) {
  auto d = dati_prova();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  SceltaCalcolo s;
  s.uscita = Uscita::bilanci_globali;
  std::string e;
  ASSERT_TRUE(calcola(c, s, e)) << e;
  const auto numero = [&](const std::string& inizio) {
    for (std::uint16_t i = 1; i <= c.righe.n_righe; ++i)
      if (c.righe.righe[i].rfind(inizio, 0) == 0) return std::stod(c.righe.righe[i].substr(inizio.size()));
    ADD_FAILURE() << inizio;
    return 0.0;
  };
  const double entrante = numero("Q entrante[kwh] =");
  const double uscente = numero("Q uscente       =");
  const double differenza = numero("[ entrante-uscente]=");
  ASSERT_GT(entrante, 0);  // heating: the report shows losses as positive
  EXPECT_EQ(differenza, std::round((-c.q_ent_tot + c.q_usc_tot) / 3600000 * 10) / 10);
  EXPECT_NEAR(differenza, entrante - uscente, 1.0);
  // Stated by hand for a balance whose entering loss exceeds the leaving one.
  c.q_ent_tot = -7094.0 * 3600000;
  c.q_usc_tot = -7028.0 * 3600000;
  c.q_acc_tot = 0;
  svuota(c.righe);
  bilancio_stagione(c);
  bool trovata = false;
  for (std::uint16_t i = 1; i <= c.righe.n_righe; ++i)
    if (c.righe.righe[i].rfind("[ entrante-uscente]=", 0) == 0) {
      EXPECT_EQ(c.righe.righe[i], "[ entrante-uscente]=  66.0  in percentuale=   0.9");
      trovata = true;
    }
  EXPECT_TRUE(trovata);
}
