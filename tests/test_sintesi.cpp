// The results summary of a run: its figures are the report's, the change from the previous
// run, the under-sizing warning, and the mark when the inputs change after the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/esecuzione.h"
#include "common/formato.h"
#include "common/messaggi.h"
#include "dati_prova.h"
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
  // Each cause alone is enough: the room more than 1 °C below the band, or the heat pump
  // short at the design temperature with 1 % of the hours below the band.
  struct Caso {
    double sotto_banda, scarto_potenza_W;
    std::uint32_t ore_sotto;
    bool atteso;
  } casi[] = {{1.01, 10, 0, true},    {0.99, 10, 0, false},  {0.5, -1, 40, true},
              {0.5, -1, 39, false},   {0.5, 10, 4000, false}, {0.5, 0, 400, false}};
  for (const Caso& k : casi) {
    Sintesi x = c.sintesi;
    x.ore = 4000;
    x.t_ambiente_minima = x.t_min_reg - k.sotto_banda;
    x.potenza_pdc_progetto_W = x.dispersione_progetto_W + k.scarto_potenza_W;
    x.ore_sotto_banda = k.ore_sotto;
    EXPECT_EQ(sottodimensionata(x), k.atteso) << k.sotto_banda << " " << k.scarto_potenza_W;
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
