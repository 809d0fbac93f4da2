// The runner of seasons the studies share, and the heat pump sizing over the season.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

#include "report/esecuzione.h"
#include "common/formato.h"
#include "common/messaggi.h"
#include "dati_prova.h"
#include "engine/stato.h"
#include "engine/righe.h"
#include "studi/corse.h"
#include "studi/calcolo_mappa.h"
#include "studi/dimensionamento.h"
#include "engine/pompa_calore.h"
#include "parete_prova.h"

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
  EXPECT_EQ(e.ore_critiche_piena_potenza, c.ore_critiche_piena_potenza);
  EXPECT_EQ(e.ore_critiche_piena_potenza + e.ore_critiche_regolazione, e.ore_critiche);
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
    EXPECT_LE(scelta.c->ore_critiche_piena_potenza, limite);
    EXPECT_GT(piu_piccola.c->ore_critiche_piena_potenza, limite);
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
  // Design temperature 14 C: the largest heat pump tried balances at 9 C and falls short at
  // full output on every colder hour.
  d->province[38].temperatura_progetto = 14;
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

// In zone F the season is the whole year: after weeks above the band the regulator's
// integral action needs hours to wind back, and the room drifts below the band with the heat
// pump idle. Those hours are the regulator's; the size is decided by the hours at full output.
TEST(DimensionaZonaF, LaParete1HaUnaTagliaABellunoECuneo) {
  auto d = test::dati_spediti();
  MessaggiRaccolti msg;
  for (std::uint16_t provincia : {13, 26}) {
    SCOPED_TRACE(provincia);
    Calcolo base(*d, msg);
    base.parete_corr = 1;
    base.provincia_corr = provincia;
    base.dt = 240;
    const Dimensionamento s = dimensiona(*d, base, 0);
    ASSERT_TRUE(s.ok) << s.errore;
    ASSERT_GE(s.scelta, 0);
    const double t = s.taglie[static_cast<std::size_t>(s.scelta)].t_bilancio_pdc;
    const std::vector<std::pair<std::string, double>> dt = {{"dt", 240}};
    auto con = [&](double tb) {
      auto p = dt;
      p.push_back({"t_bilancio_pdc", tb});
      return p;
    };
    const Singola scelta = corsa_singola(*d, 1, provincia, con(t));
    const Singola piu_piccola = corsa_singola(*d, 1, provincia, con(t + 0.1));
    ASSERT_TRUE(scelta.ok && piu_piccola.ok) << scelta.errore << piu_piccola.errore;
    EXPECT_EQ(scelta.c->ore_critiche_piena_potenza, 0);
    EXPECT_GT(piu_piccola.c->ore_critiche_piena_potenza, 0);
    // The regulator's hours do not depend on the size, and there are some.
    const std::uint32_t reg = s.taglie.front().stagione.ore_critiche_regolazione;
    EXPECT_GT(reg, 0u);
    for (const TagliaPdc& g : s.taglie)
      EXPECT_EQ(g.stagione.ore_critiche_regolazione, reg) << g.t_bilancio_pdc;
  }
}

// The design point of each size: its output at the design temperature against the design
// loss, and the outdoor temperature where its output meets the loss (its balance temperature).
TEST_F(Dimensiona, PuntoDiProgettoBivalenzaECosto) {
  OpzioniDimensionamento o;
  o.prezzo_kWh = 0.25;
  const Dimensionamento s = dimensiona(*d, base, o);
  ASSERT_TRUE(s.ok) << s.errore;
  EXPECT_EQ(s.t_mandata, 35);
  const double p = potenza_tabella(d->pdc, 35, s.t_progetto);
  for (const TagliaPdc& g : s.taglie) {
    SCOPED_TRACE(g.t_bilancio_pdc);
    EXPECT_DOUBLE_EQ(g.potenza_progetto_kW, p * g.stagione.rapporto_pdc);
    EXPECT_NEAR(g.copertura_pct, g.potenza_progetto_kW / s.dispersione_progetto_kW * 100, 1e-9);
    EXPECT_NEAR(g.t_bivalenza, g.t_bilancio_pdc, 1e-6);
    // Bigger than the design loss exactly when balanced below the design temperature.
    if (std::abs(g.t_bilancio_pdc - s.t_progetto) > 1e-9)
      EXPECT_EQ(g.copertura_pct > 100, g.t_bilancio_pdc < s.t_progetto);
    EXPECT_DOUBLE_EQ(g.costo_euro, g.stagione.energia_elettrica_kWh * 0.25);
  }
  const std::string csv = csv_dimensionamento(*d, s);
  for (const char* colonna : {";copertura_progetto_pct;", ";t_bivalenza_C;", ";costo_euro;",
                              ";ore_critiche_piena_potenza;ore_critiche_regolazione;"})
    EXPECT_NE(csv.find(colonna), std::string::npos) << colonna;
}

// Today's size off the tenths grid is shown as computed, not rounded.
TEST(Dimensionamento, TemperaturaDiBilancioComeCalcolata) {
  const struct {
    double t;
    const char* testo;
  } casi[] = {{3.35, "3.35"}, {-3.7, "-3.7"}, {2, "2.0"}, {1.125, "1.125"}};
  for (const auto& k : casi) EXPECT_EQ(testo_t_bilancio(k.t), k.testo);
}

// One study per supply temperature, each the same as a study at that temperature alone; the
// higher temperature costs electric energy, and says how much.
TEST_F(Dimensiona, UnoStudioPerTemperaturaDiMandata) {
  const DimensionamentoMandate m = dimensiona_mandate(*d, base, {35, 55}, {});
  ASSERT_TRUE(m.ok) << m.errore;
  ASSERT_EQ(m.studi.size(), 2u);
  base.t_mandata_pdc = 55;
  const Dimensionamento sola = dimensiona(*d, base, 0);
  ASSERT_TRUE(sola.ok);
  ASSERT_EQ(m.studi[1].taglie.size(), sola.taglie.size());
  EXPECT_EQ(m.studi[1].scelta, sola.scelta);
  for (std::size_t k = 0; k < sola.taglie.size(); ++k)
    EXPECT_EQ(m.studi[1].taglie[k].stagione.energia_elettrica_kWh,
              sola.taglie[k].stagione.energia_elettrica_kWh);
  ASSERT_GE(sola.scelta, 0);
  // The chosen size at 55 C is the normal run's at 55 C.
  const double t = sola.taglie[static_cast<std::size_t>(sola.scelta)].t_bilancio_pdc;
  const Singola n = corsa_singola(*d, 1, 38, {{"t_mandata_pdc", 55}, {"t_bilancio_pdc", t}});
  ASSERT_TRUE(n.ok);
  uguale_alla_corsa(sola.taglie[static_cast<std::size_t>(sola.scelta)].stagione, *n.c);
  const auto righe = costo_mandate(m);
  ASSERT_EQ(righe.size(), 1u);
  EXPECT_EQ(righe[0].rfind("mandata a 55 °C invece di 35 °C: +", 0), 0u) << righe[0];
  Righe r;
  righe_dimensionamento_mandate(r, *d, m);
  std::string tutto;
  for (std::uint16_t i = 1; i <= r.n_righe; ++i) tutto += r.righe[i] + "\n";
  EXPECT_NE(tutto.find("Temperature di mandata a confronto"), std::string::npos);
  EXPECT_NE(tutto.find(righe[0]), std::string::npos);
  const std::string csv = csv_dimensionamento_mandate(*d, m);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'),
            static_cast<long>(1 + m.studi[0].taglie.size() + m.studi[1].taglie.size()));
}

// The window's table and outcome carry the same numbers as the report, with decimal comma.
TEST_F(Dimensiona, TabellaEsitoPerLaFinestra) {
  base.t_bilancio_pdc = 2.35;
  const Dimensionamento s = dimensiona(*d, base, 0);
  ASSERT_TRUE(s.ok && s.scelta >= 0);
  const TabellaTaglie t = tabella_taglie(s);
  ASSERT_EQ(t.righe.size(), s.taglie.size());
  for (const auto& r : t.righe) ASSERT_EQ(r.size(), t.colonne.size());
  int attuali = 0;
  for (std::size_t k = 0; k < s.taglie.size(); ++k)
    if (s.taglie[k].attuale) {
      ++attuali;
      EXPECT_EQ(t.righe[k][0], "2,35");
      EXPECT_NE(t.righe[k].back().find("attuale"), std::string::npos);
    }
  EXPECT_EQ(attuali, 1);
  const std::string e = esito_dimensionamento(s);
  EXPECT_NE(e.find("Taglia scelta: bilancio a "), std::string::npos) << e;
  EXPECT_NE(e.find("ore sotto la banda a piena potenza"), std::string::npos) << e;
}

TEST_F(Dimensiona, TemperatureDiMandataRifiutate) {
  const struct {
    std::vector<double> mandate;
    const char* messaggio;
  } casi[] = {{{40}, "temperatura di mandata 40.0 °C: la pompa di calore ha dati solo a 35, 45, 55 °C"},
              {{35, 45, 35}, "temperatura di mandata 35 °C ripetuta"},
              {{}, "nessuna temperatura di mandata"}};
  for (const auto& k : casi) {
    const DimensionamentoMandate m = dimensiona_mandate(*d, base, k.mandate, {});
    EXPECT_FALSE(m.ok);
    EXPECT_EQ(m.errore.rfind(k.messaggio, 0), 0u) << m.errore;
    EXPECT_TRUE(m.studi.empty());
  }
}

// The catalogue: what each line gives, and the lines refused by number.
TEST(CatalogoPdc, RigheLetteERifiutate) {
  const CatalogoPdc c = catalogo_da_testo(
      "# nome; A7/W35; A2/W35; A-7/W35\r\n"
      "\r\n"
      "Piccola; 4,5\r\n"             // 3: A7/W35 alone
      "Media;8.0;7,1;6\r\n"          // 4: all three
      "Senza A2; 9;; 7,5\r\n"        // 5: A-7 without A2
      "Solo nome\r\n"                // 6: refused
      "; 5\r\n"                      // 7: refused, no name
      "Negativa; -3\r\n"             // 8: refused
      "Testo; 6; molti\r\n"          // 9: refused
      "Troppi; 1; 2; 3; 4\r\n");     // 10: refused
  EXPECT_TRUE(c.presente);
  ASSERT_EQ(c.modelli.size(), 3u);
  EXPECT_EQ(c.modelli[0].nome, "Piccola");
  EXPECT_EQ(c.modelli[0].a7w35, 4.5);
  EXPECT_LT(c.modelli[0].a2w35, 0);
  EXPECT_EQ(c.modelli[1].a2w35, 7.1);
  EXPECT_EQ(c.modelli[1].am7w35, 6);
  EXPECT_LT(c.modelli[2].a2w35, 0);
  EXPECT_EQ(c.modelli[2].am7w35, 7.5);
  EXPECT_EQ(c.modelli[2].riga, 5u);
  ASSERT_EQ(c.scartate.size(), 5u);
  const char* righe[] = {"riga 6: servono almeno il nome", "riga 7: servono almeno il nome",
                         "riga 8: la potenza A7/W35 \"-3\"", "riga 9: la potenza A2/W35 \"molti\"",
                         "riga 10: 5 campi"};
  for (std::size_t k = 0; k < 5; ++k)
    EXPECT_EQ(c.scartate[k].rfind(std::string("taglie_pdc.csv, ") + righe[k], 0), 0u)
        << c.scartate[k];
  EXPECT_FALSE(leggi_catalogo_pdc("/nonesiste/taglie_pdc.csv").presente);
}

// The smallest model whose every given output reaches the chosen size's; how much larger.
TEST_F(Dimensiona, IlModelloPiuPiccoloCheBasta) {
  const Dimensionamento senza = dimensiona(*d, base, 0);
  ASSERT_TRUE(senza.ok && senza.scelta >= 0);
  const TagliaPdc& g = senza.taglie[static_cast<std::size_t>(senza.scelta)];
  const double a7 = g.potenza_A7W35_kW, a2 = g.potenza_A2W35_kW;
  auto n = [](double v) { return fr(v, 0, 4); };
  const CatalogoPdc c = catalogo_da_testo(
      "Troppo piccola; " + n(a7 * 0.9) + "\n" +
      "Grande; " + n(a7 * 1.5) + "\n" +
      // Enough at A7/W35, short at A2/W35: not enough.
      "Corta a A2; " + n(a7 * 1.1) + "; " + n(a2 * 0.95) + "\n" +
      "Giusta; " + n(a7 * 1.2) + "; " + n(a2 * 1.2) + "\n");
  OpzioniDimensionamento o;
  o.catalogo = &c;
  const Dimensionamento s = dimensiona(*d, base, o);
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(s.modello, 3);
  EXPECT_EQ(s.modello_scelto.nome, "Giusta");
  EXPECT_NEAR(s.sovradimensionamento_pct, 20, 0.01);
  Righe r;
  righe_dimensionamento(r, *d, s);
  std::string tutto;
  for (std::uint16_t i = 1; i <= r.n_righe; ++i) tutto += r.righe[i] + "\n";
  EXPECT_NE(tutto.find("Modello a catalogo (taglie_pdc.csv): Giusta"), std::string::npos) << tutto;
  // Nothing big enough: the largest is named.
  const CatalogoPdc poco = catalogo_da_testo("Troppo piccola; " + n(a7 * 0.9) + "\n");
  o.catalogo = &poco;
  const Dimensionamento s2 = dimensiona(*d, base, o);
  EXPECT_EQ(s2.modello, -1);
  Righe r2;
  righe_dimensionamento(r2, *d, s2);
  tutto.clear();
  for (std::uint16_t i = 1; i <= r2.n_righe; ++i) tutto += r2.righe[i] + "\n";
  EXPECT_NE(tutto.find("Nessun modello di taglie_pdc.csv basta: il più grande, Troppo piccola"),
            std::string::npos) << tutto;
}

// The map of the size: in every province the size the study chooses, the largest tried when
// none is enough.
TEST(MappaTaglia, UgualeAlDimensionamentoDiOgniProvincia) {
  auto d = dati_prova(gradi_corti);
  d->n_province = 4;
  const double progetto[] = {0, -5, 0, 14, 3};
  for (std::uint16_t p = 1; p <= 4; ++p) d->province[p].temperatura_progetto = progetto[p];
  MessaggiRaccolti msg;
  Calcolo base(*d, msg);
  base.parete_corr = 1;
  std::vector<EsitoStagione> stagioni;
  const auto taglie = taglie_province(*d, base, stagioni);
  ASSERT_EQ(taglie.size(), 4u);
  ASSERT_EQ(stagioni.size(), 4u);
  for (std::uint16_t p = 1; p <= 4; ++p) {
    SCOPED_TRACE(p);
    const auto& t = taglie[p - 1];
    const EsitoStagione& e = stagioni[p - 1];
    ASSERT_TRUE(e.ok) << e.errore;
    base.provincia_corr = p;
    base.dt = e.dt;
    const Dimensionamento s = dimensiona(*d, base, 0);
    ASSERT_TRUE(s.ok) << s.errore;
    EXPECT_EQ(t.trovata, s.scelta >= 0);
    if (s.scelta >= 0) {
      const TagliaPdc& g = s.taglie[static_cast<std::size_t>(s.scelta)];
      EXPECT_EQ(t.t_bilancio, g.t_bilancio_pdc);
      EXPECT_EQ(t.potenza_A7W35_kW, g.potenza_A7W35_kW);
      EXPECT_EQ(e.energia_elettrica_kWh, g.stagione.energia_elettrica_kWh);
    }
  }
  EXPECT_FALSE(taglie[3 - 1].trovata);  // design temperature 14 C: none is enough
}
