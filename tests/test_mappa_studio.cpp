// The map's study: one season per province, the quantities drawn, refusals never a 0.
#include <gtest/gtest.h>

#include <atomic>

#include "common/formato.h"
#include "common/testo.h"

#include "common/messaggi.h"
#include "dati_prova.h"
#include "engine/stato.h"
#include "studi/calcolo_mappa.h"
#include "report/esecuzione.h"
#include "studi/dimensionamento.h"
#include "zona/zona.h"

using namespace quintaro;

namespace {

// Six provinces of the test climate, two of them with a place on the map, the third
// damaged in the province table.
struct Prova {
  Prova() : d(test::dati_prova()), base(*d, msg) {
    d->n_province = 6;
    const char* sigle[] = {"", "RM", "MI", "XX", "TO", "NA", "BA"};
    for (std::uint16_t p = 1; p <= 6; ++p) {
      d->province[p].sigla = sigle[p];
      d->province[p].nome = std::string("PROVA ") + sigle[p] + "   ";
    }
    d->province[3].difetto = "province.csv, riga 3: gradi giorno (colonne 36-41) non validi";
    dm.coordinate = {{"RM", "Roma", {12.5, 41.9}}, {"MI", "Milano", {9.19, 45.46}}};
    base.parete_corr = 1;
    base.superficie = 40;
  }
  MessaggiRaccolti msg;
  std::unique_ptr<Dati> d;
  DatiMappa dm;
  Calcolo base;
};

TEST(MappaStudio, OgniGrandezzaDallaStagioneDellaSuaProvincia) {
  Prova t;
  const StudioMappa s = calcola_mappa(*t.d, t.dm, t.base, GrandezzaMappa::energia_riscaldamento);
  ASSERT_TRUE(s.ok) << s.errore;
  ASSERT_EQ(s.stagioni.size(), 6u);
  ASSERT_EQ(s.mappa.valori.size(), 6u);
  // The same seasons, run one by one at the wall's largest stable dt.
  std::vector<Corsa> corse = corse_mappa(*t.d, t.base);
  const auto sole = esegui_corse(*t.d, t.base, corse);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(s.stagioni[i].provincia, i + 1);
    EXPECT_EQ(s.stagioni[i].q_riscaldamento_kWh, sole[i].q_riscaldamento_kWh);
  }
  EXPECT_GT(s.stagioni[0].dt, 0);
  const EsitoStagione& e = s.stagioni[0];
  ASSERT_TRUE(e.ok) << e.errore;
  StudioMappa k = s;
  struct Caso {
    GrandezzaMappa g;
    double atteso;
  };
  const Caso casi[] = {
      {GrandezzaMappa::energia_riscaldamento, e.q_riscaldamento_kWh / 40},
      {GrandezzaMappa::energia_elettrica, e.energia_elettrica_kWh},
      {GrandezzaMappa::cop_stagionale, e.q_riscaldamento_kWh / e.energia_elettrica_kWh},
      {GrandezzaMappa::ore_sotto_banda, static_cast<double>(e.ore_critiche)},
      {GrandezzaMappa::energia_parete, e.q_uscente_kWh / 40},
      {GrandezzaMappa::gradi_giorno, 2500},
  };
  for (const Caso& c : casi) {
    cambia_grandezza(*t.d, t.dm, k, c.g);
    ASSERT_TRUE(k.mappa.valori[0].ha_valore) << descrizione(c.g).nome;
    EXPECT_DOUBLE_EQ(k.mappa.valori[0].valore, c.atteso) << descrizione(c.g).nome;
    EXPECT_FALSE(k.mappa.valori[2].ha_valore) << descrizione(c.g).nome;
  }
  EXPECT_GT(e.q_uscente_kWh, 0);
  // Positions from the coordinates file, by province code.
  EXPECT_TRUE(s.mappa.valori[0].ha_posizione);
  EXPECT_EQ(s.mappa.valori[0].punto.lat, 41.9);
  EXPECT_FALSE(s.mappa.valori[3].ha_posizione);
  EXPECT_EQ(s.mappa.valori[0].nome, "PROVA RM");
}

TEST(MappaStudio, ProvinciaRifiutataSenzaValoreConIlMotivoDellaCorsa) {
  Prova t;
  const StudioMappa s = calcola_mappa(*t.d, t.dm, t.base, GrandezzaMappa::ore_sotto_banda);
  const ValoreMappa& v = s.mappa.valori[2];
  EXPECT_FALSE(v.ha_valore);
  EXPECT_EQ(v.valore, 0);
  EXPECT_EQ(v.motivo, s.stagioni[2].errore);
  EXPECT_NE(v.motivo.find("gradi giorno (colonne 36-41) non validi"), std::string::npos) << v.motivo;
  // Its row in the CSV is the sweep's refusal, with an empty value.
  const std::string csv = csv_mappa(*t.d, s);
  const auto righe = dividi_righe(csv);
  ASSERT_GE(righe.size(), 7u);
  EXPECT_EQ(righe[0], intestazione_csv_serie() + ";lat;lon;valore");
  EXPECT_EQ(righe[3], riga_csv_serie(*t.d, s.stagioni[2]) + ";;;");
  EXPECT_EQ(righe[1], riga_csv_serie(*t.d, s.stagioni[0]) + ";41,90000;12,50000;" +
                         fr_virgola(s.mappa.valori[0].valore, 3));
}

TEST(MappaStudio, AnnullatoNessunValoreAMeta) {
  Prova t;
  std::atomic<bool> annulla{true};
  Avanzamento a;
  a.annulla = &annulla;
  const StudioMappa s = calcola_mappa(*t.d, t.dm, t.base, GrandezzaMappa::cop_stagionale, a);
  EXPECT_TRUE(s.annullato);
  EXPECT_FALSE(s.ok);
  EXPECT_TRUE(s.stagioni.empty());
  for (const auto& v : s.mappa.valori) EXPECT_FALSE(v.ha_valore);
}

// A small zone: the brick wall to outdoor air, the insulated one to a garage (b 0.5) and a
// thermal bridge typed in place; 80 m² of floor unless told.
std::shared_ptr<const Zona> zona_prova(const Dati& d, double pavimento = 80) {
  auto z = std::make_shared<Zona>();
  z->nome = "casa";
  z->superficie_pavimento = pavimento;
  std::string errore;
  ElementoZona a, b;
  EXPECT_TRUE(elemento_da_archivio(d, 1, a, errore)) << errore;
  EXPECT_TRUE(elemento_da_archivio(d, 2, b, errore)) << errore;
  a.quantita = 30;
  a.etichetta = "parete nord";
  b.quantita = 20;
  b.confine = Confine::non_riscaldato;
  b.b = 0.5;
  z->elementi = {a, b, elemento_psi(0.3, 20, "spigoli")};
  return z;
}

// With a zone open every province runs the zone at its own stable dt; the title names the
// zone, the per-m² quantities are per m² of floor and the energy "through the wall" is the
// envelope's (every element); the CSV claims no wall.
TEST(MappaStudio, LaZonaInOgniProvinciaPerM2DiPavimento) {
  Prova t;
  t.base.zona = zona_prova(*t.d);
  const StudioMappa s = calcola_mappa(*t.d, t.dm, t.base, GrandezzaMappa::energia_riscaldamento);
  ASSERT_TRUE(s.ok) << s.errore;
  EXPECT_TRUE(s.zona);
  EXPECT_EQ(s.mappa.titolo, "Zona \"casa\" (3 elementi): Energia di riscaldamento per m² di "
                            "pavimento (kWh/m²)");
  // Province 1's season is the zone's single run at the zone's largest stable dt.
  MessaggiRaccolti m;
  Calcolo c(*t.d, m);
  c.provincia_corr = 1;
  c.zona = t.base.zona;
  std::string e;
  const double dt = dt_ammissibile_zona(c, *c.zona, e);
  ASSERT_GT(dt, 0) << e;
  c.dt = std::min(240.0, dt);
  SceltaCalcolo sc;
  sc.uscita = Uscita::bilanci_globali;
  ASSERT_TRUE(calcola(c, sc, e)) << e;
  const EsitoStagione& p1 = s.stagioni[0];
  ASSERT_TRUE(p1.ok) << p1.errore;
  EXPECT_EQ(p1.dt, c.dt);
  EXPECT_EQ(p1.q_riscaldamento_kWh, c.q_ris_tot / 3600000);
  EXPECT_EQ(p1.elementi_zona, 3u);
  EXPECT_DOUBLE_EQ(s.mappa.valori[0].valore, p1.q_riscaldamento_kWh / 80);
  // The heat through the envelope: every element's, the thermal bridge's too.
  double somma = 0;
  for (const EnergiaElemento& x : c.sintesi.elementi) somma += x.energia_kWh;
  EXPECT_NEAR(p1.q_uscente_kWh, somma, 1e-6 * somma);
  StudioMappa k = s;
  cambia_grandezza(*t.d, t.dm, k, GrandezzaMappa::energia_parete);
  EXPECT_DOUBLE_EQ(k.mappa.valori[0].valore, p1.q_uscente_kWh / 80);
  EXPECT_NE(k.mappa.titolo.find("dispersa dall'involucro (tutti gli elementi) per m² di pavimento"),
            std::string::npos) << k.mappa.titolo;
  EXPECT_EQ(k.mappa.titolo_grandezza.find("per m² di parete"), std::string::npos);
  // No wall number, name or wall characteristics in the rows.
  const auto righe = dividi_righe(csv_mappa(*t.d, s));
  ASSERT_GE(righe.size(), 2u);
  EXPECT_EQ(righe[1].rfind("1;PROVA RM;E;2500;;zona casa (3 elementi);", 0), 0u) << righe[1];
  EXPECT_NE(righe[1].find(";;;;;;;;;;;;;;OK;"), std::string::npos) << righe[1];
}

// Without the zone's floor area the per-m² quantities have no value, and say why; the
// others keep theirs.
TEST(MappaStudio, ZonaSenzaPavimentoNessunValorePerM2) {
  Prova t;
  t.base.zona = zona_prova(*t.d, 0);
  StudioMappa s = calcola_mappa(*t.d, t.dm, t.base, GrandezzaMappa::energia_riscaldamento);
  EXPECT_FALSE(s.ok);
  for (const GrandezzaMappa g : {GrandezzaMappa::energia_riscaldamento, GrandezzaMappa::energia_parete}) {
    cambia_grandezza(*t.d, t.dm, s, g);
    EXPECT_FALSE(s.mappa.valori[0].ha_valore) << descrizione(g).nome;
    EXPECT_NE(s.mappa.valori[0].motivo.find("superficie del pavimento della zona non data"),
              std::string::npos) << s.mappa.valori[0].motivo;
  }
  cambia_grandezza(*t.d, t.dm, s, GrandezzaMappa::energia_elettrica);
  ASSERT_TRUE(s.mappa.valori[0].ha_valore);
  EXPECT_EQ(s.mappa.valori[0].valore, s.stagioni[0].energia_elettrica_kWh);
}

// The size of every province is the one the sizing study of the zone chooses there.
TEST(MappaStudio, TagliaDellaZonaUgualeAlSuoDimensionamento) {
  Prova t;
  t.base.zona = zona_prova(*t.d);
  const StudioMappa s = calcola_mappa(*t.d, t.dm, t.base, GrandezzaMappa::taglia_pdc);
  ASSERT_TRUE(s.ok) << s.errore;
  for (std::uint16_t p : {1, 2}) {
    SCOPED_TRACE(p);
    const EsitoStagione& e = s.stagioni[p - 1];
    ASSERT_TRUE(e.ok) << e.errore;
    EXPECT_EQ(e.elementi_zona, 3u);
    Calcolo base(*t.d, t.msg);
    base.zona = t.base.zona;
    base.provincia_corr = p;
    base.dt = e.dt;
    const Dimensionamento d = dimensiona(*t.d, base, 0);
    ASSERT_TRUE(d.ok) << d.errore;
    ASSERT_GE(d.scelta, 0);
    const TagliaPdc& g = d.taglie[static_cast<std::size_t>(d.scelta)];
    ASSERT_TRUE(s.mappa.valori[p - 1].ha_valore) << s.mappa.valori[p - 1].motivo;
    EXPECT_EQ(s.mappa.valori[p - 1].valore, g.potenza_A7W35_kW);
    EXPECT_EQ(e.energia_elettrica_kWh, g.stagione.energia_elettrica_kWh);
  }
}

TEST(MappaStudio, NomiDelleGrandezzeUnici) {
  for (const auto& g : grandezze_mappa()) {
    EXPECT_EQ(trova_grandezza(g.nome), &g);
    EXPECT_EQ(&descrizione(g.grandezza), &g);
  }
  EXPECT_EQ(trova_grandezza("nessuna"), nullptr);
  // A COP without electric energy has no value, rather than a 0.
  EsitoStagione e;
  e.ok = true;
  e.q_riscaldamento_kWh = 10;
  double v = 0;
  std::string motivo;
  EXPECT_FALSE(valore_stagione(GrandezzaMappa::cop_stagionale, e, 100, v, motivo));
  EXPECT_NE(motivo.find("COP"), std::string::npos);
}

}  // namespace
