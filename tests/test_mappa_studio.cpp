// The map's study: one season per province, the quantities drawn, refusals never a 0.
#include <gtest/gtest.h>

#include <atomic>

#include "common/formato.h"
#include "common/testo.h"

#include "common/messaggi.h"
#include "dati_prova.h"
#include "engine/stato.h"
#include "studi/calcolo_mappa.h"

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
