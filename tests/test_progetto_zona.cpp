// A project of a zone: the zone and a copy of every element's wall in the file (format 2),
// read back the same; a single-wall project stays in format 1 and opens as the one-wall
// zone; the reopen checks name each element whose archive wall changed.
#include <gtest/gtest.h>

#include <memory>

#include "report/esecuzione.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "progetto/progetto.h"
#include "report/tabulato.h"
#include "report/riepilogo_zona.h"
#include "zona/zona.h"

using namespace quintaro;

namespace {

const Dati& dati() {
  static std::unique_ptr<Dati> d = [] {
    auto p = std::make_unique<Dati>();
    MessaggiRaccolti m;
    carica_dati(*p, std::string(QUINTARO_SORGENTI) + "/archivi_pareti/", m);
    return p;
  }();
  return *d;
}

// Walls 1 and 5 of the archive, a window made from wall 3 (the type is what counts), a thermal
// bridge typed in place, and every boundary.
Zona zona_prova(const Dati& d) {
  Zona z;
  z.nome = "casa Rossi, piano terra";
  z.superficie_pavimento = 92.5;
  z.volume = 250;
  std::string e;
  ElementoZona x;
  EXPECT_TRUE(elemento_da_archivio(d, 1, x, e)) << e;
  x.etichetta = "parete sud";
  x.quantita = 42.25;
  z.elementi.push_back(x);
  EXPECT_TRUE(elemento_da_archivio(d, 5, x, e)) << e;
  x.etichetta = "solaio verso sottotetto";
  x.quantita = 30;
  x.confine = Confine::non_riscaldato;
  x.b = 0.8;
  z.elementi.push_back(x);
  EXPECT_TRUE(elemento_da_archivio(d, 2, x, e)) << e;
  x.etichetta = "parete verso il vicino";
  x.quantita = 12;
  x.confine = Confine::adiacente;
  x.b = 1;
  x.t_adiacente = 16;
  z.elementi.push_back(x);
  EXPECT_TRUE(elemento_da_archivio(d, 4, x, e)) << e;
  x.etichetta = "pavimento";
  x.quantita = 60;
  x.confine = Confine::terreno;
  z.elementi.push_back(x);
  EXPECT_TRUE(elemento_da_archivio(d, 3, x, e)) << e;
  x.parete.tipo_parete = tipo_trasparente;
  x.parete.trasmittanza = 2.8;
  x.etichetta = "finestra soggiorno";
  x.quantita = 4.2;
  x.confine = Confine::esterno;
  z.elementi.push_back(x);
  z.elementi.push_back(elemento_psi(0.08, 12, "spigolo solaio"));
  return z;
}

Progetto salvato_e_letto(const Progetto& p, std::string* testo = nullptr) {
  Progetto letto;
  std::string e;
  const std::string t = testo_progetto(p);
  if (testo) *testo = t;
  EXPECT_TRUE(leggi_progetto(t, "zona.quintaro", letto, e)) << e;
  return letto;
}

}  // namespace

TEST(ProgettoZona, LaZonaTornaUgualeDalFile) {
  const Dati& d = dati();
  MessaggiRaccolti m;
  Calcolo c(d, m);
  c.zona = std::make_shared<const Zona>(zona_prova(d));
  const Progetto p = progetto_da(c, {}, {}, {});
  EXPECT_EQ(p.formato, 2);
  std::string t;
  const Progetto letto = salvato_e_letto(p, &t);
  EXPECT_TRUE(letto.avvisi.empty());
  EXPECT_NE(t.find("\"formato\": 2"), std::string::npos);
  EXPECT_NE(t.find("\"confine\": \"non_riscaldato\""), std::string::npos);
  EXPECT_NE(t.find("\"psi_W_mK\": 0.08"), std::string::npos);
  ASSERT_TRUE(letto.zona);
  EXPECT_TRUE(stesso_progetto(p, letto));
  EXPECT_EQ(testo_progetto(letto), t);  // written again, the same bytes
  const Zona& z = *letto.zona;
  ASSERT_EQ(z.elementi.size(), 6u);
  EXPECT_EQ(z.nome, "casa Rossi, piano terra");
  EXPECT_EQ(z.superficie_pavimento, 92.5);
  EXPECT_EQ(z.elementi[1].b, 0.8);
  EXPECT_EQ(z.elementi[2].t_adiacente, 16);
  EXPECT_EQ(z.elementi[3].confine, Confine::terreno);
  EXPECT_EQ(tipo_elemento(z.elementi[4]), TipoElemento::trasparente);
  EXPECT_EQ(z.elementi[5].numero, 0);
  EXPECT_EQ(z.elementi[5].psi, 0.08);
  // Each wall's copy with the layers' materials as used.
  EXPECT_EQ(z.elementi[0].parete.nome, d.pareti[1].nome);
  const auto k = static_cast<std::size_t>(d.pareti[1].codice[1]);
  EXPECT_EQ(z.elementi[0].materiali[1].massa_vol, d.materiali[k].massa_vol);

  // Applied to a fresh state: the zone of the next "Calcola", with the same design load.
  Calcolo r(d, m);
  std::string e;
  ASSERT_TRUE(applica(letto, r, ScegliParete::progetto, e)) << e;
  ASSERT_TRUE(r.zona);
  CaricoProgetto prima, dopo;
  ASSERT_TRUE(carico_progetto(c, *c.zona, prima, e)) << e;
  ASSERT_TRUE(carico_progetto(r, *r.zona, dopo, e)) << e;
  EXPECT_EQ(dopo.phi, prima.phi);
  // The state as reopened is the project: no unsaved change.
  EXPECT_TRUE(stesso_progetto(progetto_da(r, letto.uscita, letto.studi, letto.intestazione), letto));
}

TEST(ProgettoZona, UnaPareteRestaNelFormato1ESiApreComeLaZonaDiUnaParete) {
  const Dati& d = dati();
  MessaggiRaccolti m;
  Calcolo c(d, m);
  c.parete_corr = 3;
  c.superficie = 80;
  const Progetto p = progetto_da(c, {}, {}, {});
  std::string t;
  const Progetto letto = salvato_e_letto(p, &t);
  EXPECT_NE(t.find("\"formato\": 1"), std::string::npos);
  EXPECT_EQ(t.find("\"zona\""), std::string::npos);
  Calcolo r(d, m);
  r.zona = std::make_shared<const Zona>(zona_prova(d));  // a zone from before: replaced
  std::string e;
  ASSERT_TRUE(applica(letto, r, ScegliParete::progetto, e)) << e;
  EXPECT_FALSE(r.zona);
  Zona z;
  ASSERT_TRUE(zona_in_uso(r, z, e)) << e;
  ASSERT_EQ(z.elementi.size(), 1u);
  EXPECT_TRUE(zona_una_parete(z));
  EXPECT_EQ(z.elementi[0].numero, 3);
  EXPECT_EQ(z.elementi[0].quantita, 80);

  // A zone in a format-1 file is not read: said, and ignored.
  std::string con_zona = t;
  con_zona.insert(con_zona.rfind('}'), ",\n  \"zona\": {}\n");
  Progetto x;
  ASSERT_TRUE(leggi_progetto(con_zona, "vecchio.quintaro", x, e)) << e;
  EXPECT_FALSE(x.zona);
  ASSERT_EQ(x.avvisi.size(), 1u);
  EXPECT_NE(x.avvisi[0].find("\"zona\" in un progetto di formato 1 ignorato"), std::string::npos);
}

TEST(ProgettoZona, ZoneGuasteRifiutateColCampo) {
  const Dati& d = dati();
  MessaggiRaccolti m;
  Calcolo c(d, m);
  c.zona = std::make_shared<const Zona>(zona_prova(d));
  const std::string buono = testo_progetto(progetto_da(c, {}, {}, {}));
  const auto cambia = [&](const std::string& da, const std::string& a) {
    std::string t = buono;
    const std::size_t k = t.find(da);
    EXPECT_NE(k, std::string::npos) << da;
    if (k != std::string::npos) t.replace(k, da.size(), a);
    return t;
  };
  struct Caso {
    std::string testo, attesi[2];
  };
  const Caso casi[] = {
      {cambia("\"confine\": \"terreno\"", "\"confine\": \"cantina\""),
       {"campo \"zona.elementi[4].confine\"", "\"cantina\" sconosciuto"}},
      {cambia("\"quantita\": 42.25", "\"quantita\": \"tanti\""),
       {"campo \"zona.elementi[1].quantita\"", "deve essere un numero"}},
      {cambia("\"b\": 0.8", "\"b\": 1.8"), {"campo \"zona\"", "il fattore b (1.800) deve essere fra 0 e 1"}},
      {cambia("\"elementi\": [", "\"elementi\": 3, \"x\": ["), {"campo \"zona.elementi\"", "deve essere una lista"}},
      {cambia("\"formato\": 2", "\"formato\": 3"), {"formato 3", "Aggiornare Quintaro"}},
  };
  for (const Caso& k : casi) {
    Progetto p;
    p.programma = "intatto";
    std::string e;
    EXPECT_FALSE(leggi_progetto(k.testo, "z.quintaro", p, e));
    for (const std::string& a : k.attesi)
      if (!a.empty()) EXPECT_NE(e.find(a), std::string::npos) << e;
    EXPECT_EQ(p.programma, "intatto");
  }
}

TEST(ProgettoZona, ControlliPerElementoAllaRiapertura) {
  Dati d = dati();
  // The archive's wall 3 is the window the zone's copy says.
  d.pareti[3].tipo_parete = tipo_trasparente;
  d.pareti[3].trasmittanza = 2.8;
  MessaggiRaccolti m;
  Calcolo c(d, m);
  c.zona = std::make_shared<const Zona>(zona_prova(d));
  const Progetto p = salvato_e_letto(progetto_da(c, {}, {}, {}));
  EXPECT_TRUE(differenze(p, d).nessuna());

  // Wall 5 (the ceiling) thicker in the archive; wall 4 (the floor) gone.
  d.pareti[5].spessore[1] += 10;
  const Differenze diff = differenze(p, d);
  EXPECT_EQ(diff.elementi_diversi, std::vector<std::size_t>{1});
  EXPECT_TRUE(diff.elementi_mancanti.empty());
  ASSERT_EQ(diff.avvisi_pareti, 1u);
  EXPECT_NE(diff.avvisi[0].find("La zona, elemento 2 \"solaio verso sottotetto\": la parete 5"),
            std::string::npos)
      << diff.avvisi[0];
  EXPECT_NE(diff.avvisi[0].find("strato 1: spessore"), std::string::npos) << diff.avvisi[0];
  // The project's copy, or the archive's wall, as chosen.
  Calcolo r(d, m);
  std::string e;
  ASSERT_TRUE(applica(p, r, ScegliParete::progetto, e)) << e;
  EXPECT_EQ(r.zona->elementi[1].parete.spessore[1], d.pareti[5].spessore[1] - 10);
  ASSERT_TRUE(applica(p, r, ScegliParete::archivio, e)) << e;
  EXPECT_EQ(r.zona->elementi[1].parete.spessore[1], d.pareti[5].spessore[1]);
  EXPECT_EQ(r.zona->elementi[1].quantita, 30);  // the element keeps its own data

  d.n_pareti = 3;  // walls 4 and 5 gone: the copies alone
  const Differenze via = differenze(p, d);
  EXPECT_EQ(via.elementi_mancanti, (std::vector<std::size_t>{1, 3}));
  EXPECT_TRUE(via.elementi_diversi.empty());
  EXPECT_EQ(via.avvisi_pareti, 2u);
  EXPECT_NE(via.avvisi[1].find("\"pavimento\": la parete 4"), std::string::npos) << via.avvisi[1];
  EXPECT_NE(via.avvisi[1].find("non è più nell'archivio"), std::string::npos);
  ASSERT_TRUE(applica(p, r, ScegliParete::archivio, e)) << e;
  EXPECT_EQ(r.zona->elementi[3].parete.nome, p.zona->elementi[3].parete.nome);
}

// The example zone computed, saved as a project, reopened: the same report, line for line.
TEST(ProgettoZona, LaZonaRiapertaDaLoStessoTabulato) {
  const Dati& d = dati();
  MessaggiRaccolti m;
  Calcolo c(d, m);
  Zona z;
  std::string e;
  ASSERT_TRUE(leggi_file_zona(std::string(QUINTARO_SORGENTI) + "/esempi/zona_casa.csv", d, z, e)) << e;
  z.nome = "casa";
  z.superficie_pavimento = 100;
  c.zona = std::make_shared<const Zona>(z);
  const SceltaCalcolo s{Uscita::bilanci_globali, 22, 12, 1};
  ASSERT_TRUE(calcola(c, s, e)) << e;
  const std::string prima = righe_grezze(c.righe);
  EXPECT_NE(prima.find("spigolo solaio"), std::string::npos);
  const Progetto p = salvato_e_letto(progetto_da(c, s, {}, {}));
  Calcolo r(d, m);
  ASSERT_TRUE(applica(p, r, ScegliParete::progetto, e)) << e;
  ASSERT_TRUE(calcola(r, p.uscita, e)) << e;
  EXPECT_EQ(righe_grezze(r.righe), prima);
}
