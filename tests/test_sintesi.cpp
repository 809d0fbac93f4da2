// The results summary of a run: its figures are the report's, the change from the previous
// run, the under-sizing warning, and the mark when the inputs change after the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/esecuzione.h"
#include "common/formato.h"
#include "common/messaggi.h"
#include "dati_prova.h"
#include "parete_prova.h"
#include "engine/stato.h"
#include "sintesi/sintesi.h"
#include "studi/corse.h"
#include "studi/dimensionamento.h"
#include "report/tabulato.h"

using namespace quintaro;
using quintaro::test::dati_prova;

namespace {

// The text after `inizio` on the report line that starts with it, blanks trimmed.
std::string valore_riga(const Calcolo& c, const std::string& inizio, std::size_t fino = std::string::npos) {
  for (std::uint16_t i = 1; i <= c.righe.n_righe; ++i) {
    const std::string& r = c.righe.righe[i];
    if (r.rfind(inizio, 0) != 0) continue;
    std::string v = r.substr(inizio.size(), fino);
    v.erase(0, v.find_first_not_of(' '));
    v.erase(v.find_last_not_of(' ') + 1);
    return v;
  }
  return "(riga mancante: " + inizio + ")";
}

}  // namespace

TEST(Sintesi, CifreUgualiAlTabulatoPerOgniUscita) {
  auto d = dati_prova();
  MessaggiRaccolti m;
  for (Uscita u : {Uscita::bilanci_globali, Uscita::critici, Uscita::orario, Uscita::nodi,
                   Uscita::bilanci}) {
    Calcolo c(*d, m);
    SceltaCalcolo s;
    s.uscita = u;
    std::string e;
    ASSERT_TRUE(calcola(c, s, e)) << e;
    const Sintesi& x = c.sintesi;
    ASSERT_TRUE(x.valida);
    const int k = static_cast<int>(u);
    EXPECT_EQ(fr(x.energia_riscaldamento_kWh, 0, 0), valore_riga(c, "Q riscaldamento stagione   :")) << k;
    EXPECT_EQ(fr(x.energia_elettrica_kWh, 0, 0),
              valore_riga(c, "energia elettrica assorbita pdc[kwh]  :")) << k;
    EXPECT_EQ(fr(x.cop_stagionale, 0, 3), valore_riga(c, "cop medio                  :")) << k;
    const std::string ore = valore_riga(c, "ore con temperatura ambiente<19.7 :");
    EXPECT_EQ(std::to_string(x.ore_sotto_banda), ore.substr(0, ore.find(' '))) << k;
    EXPECT_EQ(std::to_string(x.ore), valore_riga(c, "ore del periodo di riscaldamento      :")) << k;
    // The loss at the balance temperature is the report's, so the one at the design
    // temperature is the same formula.
    EXPECT_EQ(fr(potenza_dispersa(c, c.t_bilancio_pdc), 0, 1),
              valore_riga(c, "potenza termica dispersa alla temperatura di equilibrio:")) << k;
    EXPECT_EQ(x.t_progetto, -5.0);
    EXPECT_GT(x.dispersione_progetto_W, 0);
    EXPECT_LE(x.t_ambiente_minima, c.t_riposo);
    EXPECT_EQ(x.parete, 1);
    EXPECT_EQ(x.provincia, 38);
  }
}

TEST(Sintesi, VariazioneDalCalcoloPrecedenteESoloDopoUnCalcoloRiuscito) {
  auto d = dati_prova();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  SceltaCalcolo s;
  s.uscita = Uscita::bilanci_globali;
  std::string e;
  ASSERT_TRUE(calcola(c, s, e)) << e;
  EXPECT_FALSE(c.sintesi_precedente.valida);
  for (const VoceSintesi& v : voci_sintesi(c.sintesi, nullptr)) EXPECT_TRUE(v.variazione.empty());
  const Sintesi prima = c.sintesi;
  c.parete_corr = 2;  // insulated: less energy
  ASSERT_TRUE(calcola(c, s, e)) << e;
  ASSERT_TRUE(c.sintesi_precedente.valida);
  EXPECT_EQ(c.sintesi_precedente.parete, 1);
  EXPECT_EQ(c.sintesi.parete, 2);
  const auto voci = voci_sintesi(c.sintesi, &c.sintesi_precedente);
  ASSERT_FALSE(voci.empty());
  const double diff = c.sintesi.energia_riscaldamento_kWh - prima.energia_riscaldamento_kWh;
  ASSERT_LT(diff, 0);
  EXPECT_EQ(voci[0].variazione.rfind("−" + fr(-diff, 0, 0) + " kWh (−", 0), 0u) << voci[0].variazione;
  // A refused run changes neither summary.
  c.parete_corr = 3;  // unstable at 240 s
  EXPECT_FALSE(calcola(c, s, e));
  EXPECT_EQ(c.sintesi.parete, 2);
  EXPECT_EQ(c.sintesi_precedente.parete, 1);
}

TEST(Sintesi, DatiCambiatiDopoIlCalcolo) {
  auto d = dati_prova();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  SceltaCalcolo s;
  s.uscita = Uscita::bilanci_globali;
  std::string e;
  EXPECT_FALSE(sintesi_superata(c));  // nothing computed yet
  ASSERT_TRUE(calcola(c, s, e)) << e;
  EXPECT_FALSE(sintesi_superata(c));
  struct Caso {
    const char* cosa;
    void (*cambia)(Calcolo&);
  } casi[] = {
      {"provincia", [](Calcolo& x) { x.provincia_corr = 39; }},
      {"parete scelta", [](Calcolo& x) { x.parete_corr = 2; }},
      {"superficie", [](Calcolo& x) { x.superficie = 80; }},
      {"strato della parete", [](Calcolo& x) { const_cast<Dati&>(*x.dati).pareti[1].spessore[1] = 300; }},
  };
  for (const Caso& k : casi) {
    Calcolo x(*d, m);
    ASSERT_TRUE(calcola(x, s, e)) << e;
    k.cambia(x);
    EXPECT_TRUE(sintesi_superata(x)) << k.cosa;
  }
}

TEST(Sintesi, AvvisoPompaSottodimensionata) {
  auto d = dati_prova();
  MessaggiRaccolti m;
  SceltaCalcolo s;
  s.uscita = Uscita::bilanci_globali;
  std::string e;
  Calcolo c(*d, m);
  ASSERT_TRUE(calcola(c, s, e)) << e;
  EXPECT_FALSE(sottodimensionata(c.sintesi));
  EXPECT_EQ(avviso_sottodimensionata(c.sintesi), "");
  // Sized for a balance at 12 °C the heat pump gives far less than the loss on cold days.
  Calcolo p(*d, m);
  p.t_bilancio_pdc = 12;
  ASSERT_TRUE(calcola(p, s, e)) << e;
  ASSERT_TRUE(sottodimensionata(p.sintesi));
  EXPECT_LT(p.sintesi.t_ambiente_minima, p.t_min_reg - 1);
  const std::string a = avviso_sottodimensionata(p.sintesi);
  EXPECT_EQ(a.rfind("pompa di calore sottodimensionata: ", 0), 0u) << a;
  EXPECT_NE(a.find(fr(p.sintesi.t_ambiente_minima, 0, 2) + " °C"), std::string::npos) << a;
  EXPECT_NE(a.find("Studi, Dimensionamento"), std::string::npos) << a;
  EXPECT_NE(a.find(std::to_string(p.sintesi.ore_sotto_banda_piena_potenza) +
                   " ore sotto la banda a piena potenza"),
            std::string::npos) << a;
  // One rule with the sizing study: an hour below the band at full output is enough, and
  // hours below the band while the heat pump modulates (the regulator's) never are, however
  // cold the room or short the heat pump at the design temperature.
  struct Caso {
    std::uint32_t piena_potenza, ore_sotto;
    double sotto_banda, scarto_potenza_W;
    bool atteso;
  } casi[] = {{1, 1, 0.1, 10, true},     {0, 400, 2.0, -500, false},
              {0, 4000, 0.5, -1, false}, {24, 31, 1.2, -300, true}};
  for (const Caso& k : casi) {
    Sintesi x = c.sintesi;
    x.ore = 4000;
    x.ore_sotto_banda_piena_potenza = k.piena_potenza;
    x.ore_sotto_banda = k.ore_sotto;
    x.t_ambiente_minima = x.t_min_reg - k.sotto_banda;
    x.potenza_pdc_progetto_W = x.dispersione_progetto_W + k.scarto_potenza_W;
    EXPECT_EQ(sottodimensionata(x), k.atteso) << k.piena_potenza << " " << k.ore_sotto;
    if (k.atteso && k.scarto_potenza_W < 0) {
      EXPECT_NE(avviso_sottodimensionata(x).find(fr(x.dispersione_progetto_W, 0, 0) + " W dispersi"),
                std::string::npos);
    }
  }
}

// A study's seasons give the same warning as a run of the same wall, named by its wall, and
// none for a heat pump that covers the room.
TEST(Sintesi, AvvisiSottodimensionataDegliStudi) {
  auto d = dati_prova();
  MessaggiRaccolti m;
  SceltaCalcolo s;
  s.uscita = Uscita::bilanci_globali;
  std::string e;
  std::vector<EsitoStagione> stagioni;
  std::vector<std::string> attesi;
  for (const double t_bilancio : {1.0, 12.0}) {
    Calcolo c(*d, m);
    c.t_bilancio_pdc = t_bilancio;
    ASSERT_TRUE(calcola(c, s, e)) << e;
    EsitoStagione x;
    leggi_esito(c, x);
    x.ok = true;
    x.parete = c.parete_calcolo;
    x.provincia = c.provincia_corr;
    const std::string a = avviso_sottodimensionata(c.sintesi, "rimando");
    if (!a.empty()) attesi.push_back("parete " + std::to_string(x.parete) + ": " + a);
    // A study runs with this state's room; the warning must not depend on the base's wall.
    Calcolo base(*d, m);
    base.t_bilancio_pdc = t_bilancio;
    EXPECT_EQ(avvisi_sottodimensionata({x}, base, [](const Sintesi&) { return "rimando"; }),
              a.empty() ? std::vector<std::string>{} : std::vector<std::string>{attesi.back()});
    stagioni.push_back(x);
  }
  ASSERT_EQ(attesi.size(), 1u);
  stagioni.push_back(EsitoStagione{});  // a refused season says nothing
  Calcolo base(*d, m);
  EXPECT_EQ(avvisi_sottodimensionata(stagioni, base, [](const Sintesi&) { return "rimando"; }),
            attesi);
}

// The heat pump's size in kW at A7/W35 and the balance temperature are one figure seen two
// ways: each gives the other back, and the kW are those the sizing study shows for a size.
TEST(Sintesi, TagliaInKwEBilancioSonoLaStessaTaglia) {
  auto d = test::dati_spediti();
  MessaggiRaccolti m;
  SceltaCalcolo s;
  s.uscita = Uscita::bilanci_globali;
  std::string e;
  struct Caso {
    std::uint16_t parete, provincia;
    double t_bilancio, t_mandata;
  } casi[] = {{1, 38, 1.0, 35}, {2, 13, -6.0, 35}, {1, 13, -3.7, 45}, {16, 7, 5.5, 55}};
  for (const Caso& k : casi) {
    Calcolo c(*d, m);
    c.parete_corr = k.parete;
    c.provincia_corr = k.provincia;
    c.t_mandata_pdc = k.t_mandata;
    c.t_bilancio_pdc = k.t_bilancio;
    double kw = 0;
    ASSERT_TRUE(potenza_pdc_parete(c, k.parete, kw, e)) << e;
    ASSERT_GT(kw, 0);
    Calcolo r(*d, m);
    r.parete_corr = k.parete;
    r.provincia_corr = k.provincia;
    r.t_mandata_pdc = k.t_mandata;
    ASSERT_TRUE(imposta_potenza_pdc(r, k.parete, kw, e)) << e;
    EXPECT_NEAR(r.t_bilancio_pdc, k.t_bilancio, 1e-9) << k.parete << " " << k.provincia;
    // The season of that balance temperature reports the same size.
    if (k.parete != 16) {
      ASSERT_TRUE(calcola(c, s, e)) << e;
      EXPECT_NEAR(c.sintesi.potenza_A7W35_kW, kw, 1e-12);
    }
  }
  // Outside the sizes the range of balance temperatures gives: refused, nothing changed,
  // the message says the range in kW.
  Calcolo c(*d, m);
  for (double kw : {0.01, 1e5}) {
    EXPECT_FALSE(imposta_potenza_pdc(c, 1, kw, e));
    EXPECT_NE(e.find("le taglie vanno da"), std::string::npos) << e;
    EXPECT_EQ(c.t_bilancio_pdc, 1.0);
  }
}

// Wall 1 in Belluno (13) with the balance at -6 °C: the room falls below the band with the
// heat pump at full output, which the sizing study refuses; the warning says so and how
// many hours.
TEST(Sintesi, AvvisoConLoStessoCriterioDelloStudio) {
  auto d = test::dati_spediti();
  MessaggiRaccolti m;
  SceltaCalcolo s;
  s.uscita = Uscita::bilanci_globali;
  std::string e;
  Calcolo c(*d, m);
  c.provincia_corr = 13;
  c.t_bilancio_pdc = -6;
  ASSERT_TRUE(calcola(c, s, e)) << e;
  EsitoStagione x;
  leggi_esito(c, x);
  ASSERT_GT(x.ore_critiche_piena_potenza, 0u);
  EXPECT_EQ(c.sintesi.ore_sotto_banda_piena_potenza, x.ore_critiche_piena_potenza);
  ASSERT_TRUE(sottodimensionata(c.sintesi));
  const std::string a = avviso_sottodimensionata(c.sintesi);
  EXPECT_NE(a.find(std::to_string(x.ore_critiche_piena_potenza) + " ore sotto la banda a piena potenza"),
            std::string::npos) << a;

}

// A design temperature below the heat pump table's coldest point (-10 °C) is said in the
// run's summary and in the sizing study's outcome, text and report lines; one within it is not.
TEST(Sintesi, TemperaturaDiProgettoSottoLaTabellaDellaPompa) {
  auto d = dati_prova();
  MessaggiRaccolti m;
  SceltaCalcolo s;
  s.uscita = Uscita::bilanci_globali;
  for (const double t : {-15.0, -10.0, -5.0}) {
    SCOPED_TRACE(t);
    d->province[38].temperatura_progetto = t;
    Calcolo c(*d, m);
    std::string e;
    ASSERT_TRUE(calcola(c, s, e)) << e;
    std::string tutte;
    for (const std::string& r : righe_sintesi(c.sintesi, nullptr)) tutte += r + "\n";
    const bool sotto = t < -10;
    EXPECT_EQ(tutte.find("è sotto il campo della tabella della pompa di calore") != std::string::npos, sotto)
        << tutte;
    if (sotto) {
      EXPECT_NE(tutte.find("(-15.0 °C)"), std::string::npos) << tutte;
    }
    Dimensionamento st;
    st.ok = true;
    st.t_progetto = t;
    st.taglie.resize(1);
    const std::string esito = esito_dimensionamento(st);
    EXPECT_EQ(esito.find("La temperatura esterna di progetto (") != std::string::npos, sotto) << esito;
    Righe r;
    righe_dimensionamento(r, *d, st);
    const std::string righe = righe_grezze(r);
    EXPECT_EQ(righe.find("attenzione: la temperatura esterna di progetto è sotto") != std::string::npos, sotto);
    if (sotto) {
      EXPECT_NE(righe.find("potenza e COP a -15.0 °C sono estrapolati, tenuti costanti al valore di -10 °C"),
                std::string::npos) << righe;
    }
  }
}
