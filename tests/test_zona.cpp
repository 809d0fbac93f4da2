// The heated zone: its table, its design heat load by hand, and its season against the
// single wall it must reduce to.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "report/esecuzione.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/pompa_calore.h"
#include "engine/stato.h"
#include "dati_prova.h"
#include "sintesi/sintesi.h"
#include "zona/zona.h"

namespace quintaro {
namespace {

using test::dati_prova;

std::vector<std::string> righe_di(const Calcolo& c) {
  std::vector<std::string> v;
  for (std::uint16_t k = 1; k <= c.righe.n_righe; ++k) v.push_back(c.righe.righe[k]);
  return v;
}

// The report's lines from the first one equal to `da` (included) to the first one equal to
// `a` (excluded; to the end when absent).
std::vector<std::string> tratto(const std::vector<std::string>& r, const std::string& da,
                                const std::string& a) {
  std::vector<std::string> out;
  bool dentro = false;
  for (const std::string& l : r) {
    if (l == da) dentro = true;
    if (dentro && l == a) break;
    if (dentro) out.push_back(l);
  }
  return out;
}

ElementoZona elemento(const Dati& d, std::uint16_t w, double q, Confine k = Confine::esterno,
                      double valore = 0, const std::string& etichetta = "") {
  ElementoZona e;
  std::string errore;
  EXPECT_TRUE(elemento_da_archivio(d, w, e, errore)) << errore;
  e.quantita = q;
  e.confine = k;
  if (k == Confine::non_riscaldato) e.b = valore;
  if (k == Confine::adiacente) e.t_adiacente = valore;
  e.etichetta = etichetta;
  return e;
}

// The test data with walls for the hand-checked load (surface coefficients 10 and 25 W/m²K,
// so that 1/hi + 1/he = 0.14 m²K/W):
//   4 "A": 180 mm of block, λ 0.5: R = 0.36, U = 1 / (0.14 + 0.36) = 2.0
//   5 "B": 60 mm of insulation λ 0.04 (R 1.5) + the block: U = 1 / 2.0 = 0.5
//   6 roof: 140 mm of insulation (R 3.5) + the block: U = 1 / 4.0 = 0.25
//   7 floor: 100 mm of insulation (R 2.5) + the block: U = 1 / 3.0 = 0.3333
//   8 window: K 2.8 (transparent); 9 thermal bridge: K 0.5 read as ψ.
std::unique_ptr<Dati> dati_zona() {
  auto d = dati_prova();
  d->n_materiali = 4;
  d->materiali[4] = {"BLOCCO", 0.5, 1000, 1200, {}};
  auto strato = [](Tparete& p, int j, const char* nome, double l, double s, int cod) {
    p.materiale[j] = nome;
    p.lambda_cond[j] = l;
    p.spessore[j] = s;
    p.codice[j] = cod;
  };
  d->n_pareti = 9;
  d->pareti[4].nome = "A";
  strato(d->pareti[4], 1, "BLOCCO", 0.5, 180, 4);
  const double isolante[] = {60, 140, 100};
  const char* nomi[] = {"B", "TETTO", "PAVIMENTO"};
  for (int k = 0; k < 3; ++k) {
    Tparete& p = d->pareti[5 + k];
    p.nome = nomi[k];
    strato(p, 1, "POLISTIRENE", 0.04, isolante[k], 3);
    strato(p, 2, "BLOCCO", 0.5, 180, 4);
  }
  d->pareti[6].posizione = posizione_orizz_alto;
  d->pareti[7].posizione = posizione_orizz_basso;
  d->pareti[8].nome = "FINESTRA";
  d->pareti[8].tipo_parete = tipo_trasparente;
  d->pareti[8].trasmittanza = 2.8;
  d->pareti[9].nome = "PONTE";
  d->pareti[9].tipo_parete = tipo_ponte_termico;
  d->pareti[9].trasmittanza = 0.5;
  return d;
}

// Four walls, two windows, a roof under an unheated attic (b 0.8), a floor on the ground and
// two thermal bridges; θint 20, θe −5 (ΔT 25), ground 12 °C; n 0.5 1/h, V 240 m³, 80 m² floor.
//   parete 1  A 30 m² outdoor            H = 2.0 · 30            = 60
//   parete 2  A 20 m² outdoor            H = 2.0 · 20            = 40
//   parete 3  B 30 m² outdoor            H = 0.5 · 30            = 15
//   parete 4  B 20 m² beside a flat at 16 °C: b = (20 − 16)/25 = 0.16, H = 0.5 · 20 · 0.16 = 1.6
//   finestra 1   2.8 · 4                 H = 11.2
//   finestra 2   2.8 · 2.5               H = 7.0
//   tetto  0.25 · 80 · 0.8               H = 16
//   pavimento on the ground: fg1 1.45, fg2 = (20 − 12)/25 = 0.32, Gw 1: b = 0.464,
//          H = (1/3) · 80 · 0.464        = 12.37333
//   ponte 1  ψ 0.1 typed · 36 m          H = 3.6
//   ponte 2  ψ 0.5 (archive K) · 10 m    H = 5.0
//   ΣH_T = 171.77333 W/K
//   H_V = 0.5 · 240 · 1.22 · 1004 / 3600 = 40.82933 W/K
//   Φ = (171.77333 + 40.82933) · 25 = 5315.07 W, 66.44 W/m² over 80 m²
TEST(Zona, CaricoTermicoDiProgettoAMano) {
  auto d = dati_zona();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  c.alfa_interno = 10;
  c.alfa_esterno = 25;
  c.ricambi_orari = 0.5;
  Zona z;
  z.volume = 240;
  z.superficie_pavimento = 80;
  z.elementi = {elemento(*d, 4, 30),
                elemento(*d, 4, 20),
                elemento(*d, 5, 30),
                elemento(*d, 5, 20, Confine::adiacente, 16),
                elemento(*d, 8, 4),
                elemento(*d, 8, 2.5),
                elemento(*d, 6, 80, Confine::non_riscaldato, 0.8),
                elemento(*d, 7, 80, Confine::terreno),
                elemento_psi(0.1, 36, "spigolo"),
                elemento(*d, 9, 10)};
  CondizioniZona k;
  k.t_interna = 20;
  k.t_esterna_progetto = -5;
  k.t_terreno = 12;
  CaricoProgetto p;
  std::string errore;
  ASSERT_TRUE(carico_progetto(c, z, k, p, errore)) << errore;
  const double h[] = {60, 40, 15, 1.6, 11.2, 7.0, 16, 80.0 / 3 * 0.464, 3.6, 5.0};
  ASSERT_EQ(p.elementi.size(), std::size(h));
  for (std::size_t i = 0; i < std::size(h); ++i) {
    EXPECT_NEAR(p.elementi[i].h, h[i], 1e-9) << "elemento " << i + 1;
    EXPECT_NEAR(p.elementi[i].phi, h[i] * 25, 1e-7) << "elemento " << i + 1;
  }
  EXPECT_NEAR(p.elementi[3].b, 0.16, 1e-12);
  EXPECT_NEAR(p.elementi[7].b, 0.464, 1e-12);
  EXPECT_NEAR(p.h_trasmissione, 171.773333333, 1e-6);
  EXPECT_NEAR(p.h_ventilazione, 40.829333333, 1e-6);
  EXPECT_NEAR(p.phi, 5315.0666667, 1e-4);
  EXPECT_NEAR(p.phi_m2, 5315.0666667 / 80, 1e-6);
  double quote = 100 * p.phi_ventilazione / p.phi;
  for (const CaricoElemento& x : p.elementi) quote += x.quota;
  EXPECT_NEAR(quote, 100, 1e-9);
  // The table says the total in W and per m² of floor.
  const std::vector<std::string> r = righe_carico(p);
  EXPECT_EQ(r.back(), "carico termico di progetto[W]:     5315   per m² di pavimento (80.0 m²)"
                      "[W/m²]:   66.4");
}

// The ground at the climate year's mean; the single wall's load is the summary's loss at the
// design temperature, to the bit.
TEST(Zona, TerrenoAllaMediaAnnuaEUnaParete) {
  auto d = dati_zona();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  CondizioniZona k;
  std::string errore;
  ASSERT_TRUE(condizioni_zona(c, k, errore)) << errore;
  double somma = 0;
  for (std::uint32_t h = 1; h <= ore_anno; ++h) somma += d->clima_province[37 * ore_anno + h];
  EXPECT_EQ(k.t_terreno, somma / ore_anno);
  EXPECT_EQ(k.t_esterna_progetto, -5);

  c.parete_corr = 1;
  std::string e;
  SceltaCalcolo s;
  s.uscita = Uscita::bilanci_globali;
  ASSERT_TRUE(calcola(c, s, e)) << e;
  Zona z;
  ASSERT_TRUE(zona_di_parete(*d, 1, c.superficie, c.volume, z, errore)) << errore;
  CaricoProgetto p;
  ASSERT_TRUE(carico_progetto(c, z, p, errore)) << errore;
  EXPECT_EQ(p.phi, c.sintesi.dispersione_progetto_W);
}

// A zone of one opaque element to outdoor air is the single wall: the same report, line for
// line, whichever way "Calcola" is reached.
TEST(Zona, UnElementoEsternoELaParete) {
  auto d = dati_prova();
  for (Uscita u : {Uscita::orario, Uscita::bilanci, Uscita::nodi}) {
    MessaggiRaccolti m;
    Calcolo a(*d, m), b(*d, m);
    SceltaCalcolo s;
    s.uscita = u;
    std::string e;
    a.parete_corr = 2;
    a.superficie = 73.5;
    ASSERT_TRUE(calcola(a, s, e)) << e;
    auto z = std::make_shared<Zona>();
    std::string errore;
    ASSERT_TRUE(zona_di_parete(*d, 2, 73.5, b.volume, *z, errore));
    b.zona = z;
    ASSERT_TRUE(calcola(b, s, e)) << e;
    EXPECT_EQ(righe_di(a), righe_di(b));
    EXPECT_EQ(a.sintesi.energia_riscaldamento_kWh, b.sintesi.energia_riscaldamento_kWh);
    // The run leaves the data window's area as it was.
    EXPECT_EQ(b.superficie, 100);
  }
}

struct Stagione {
  std::vector<std::string> righe;
  double q_ris = 0;
  std::vector<EnergiaElemento> elementi;
};

Stagione stagione_zona(const Dati& d, const Zona& z, Uscita u = Uscita::orario) {
  MessaggiRaccolti m;
  Calcolo c(d, m);
  c.zona = std::make_shared<Zona>(z);
  SceltaCalcolo s;
  s.uscita = u;
  std::string e;
  EXPECT_TRUE(calcola(c, s, e)) << e;
  return {righe_di(c), c.q_ris_tot, c.sintesi.elementi};
}

// Two half-area copies of a wall give the season of the wall to the last printed digit.
TEST(Zona, DueMetaDellaPareteSonoLaParete) {
  auto d = dati_prova();
  for (Uscita u : {Uscita::orario, Uscita::bilanci, Uscita::critici}) {
    MessaggiRaccolti m;
    Calcolo a(*d, m);
    a.parete_corr = 2;
    SceltaCalcolo s;
    s.uscita = u;
    std::string e;
    ASSERT_TRUE(calcola(a, s, e)) << e;
    Zona z;
    z.volume = a.volume;
    z.elementi = {elemento(*d, 2, 50, Confine::esterno, 0, "metà 1"),
                  elemento(*d, 2, 50, Confine::esterno, 0, "metà 2")};
    const Stagione b = stagione_zona(*d, z, u);
    const std::string inizio = u == Uscita::bilanci ? "@bilanci energetici per ciclo di calcolo"
                                                    : "@dati orari";
    const auto da_parete = tratto(righe_di(a), inizio, "@@");
    const auto da_zona = tratto(b.righe, inizio, "@Energia dispersa per elemento nella stagione");
    ASSERT_GT(da_parete.size(), 100u);
    EXPECT_EQ(da_parete, da_zona);
    ASSERT_EQ(b.elementi.size(), 2u);
    EXPECT_EQ(b.elementi[0].energia_kWh, b.elementi[1].energia_kWh);
    EXPECT_EQ(b.elementi[0].quota, 50);
  }
}

// A thermal bridge whose ψ·l equals a window's U·A gives the same heat; an element to an
// unheated space with b = 1 is the element to outdoor air, with b = 0 no heat goes through.
TEST(Zona, PonteComeFinestraEFattoreB) {
  auto d = dati_zona();
  const auto base = [&] {
    Zona z;
    z.elementi = {elemento(*d, 1, 80, Confine::esterno, 0, "parete")};
    return z;
  };
  Zona finestra = base(), ponte = base();
  finestra.elementi.push_back(elemento(*d, 8, 5));                // 2.8 · 5 = 14 W/K
  ponte.elementi.push_back(elemento_psi(1.4, 10, "ponte"));       // 1.4 · 10 = 14 W/K
  const Stagione f = stagione_zona(*d, finestra), p = stagione_zona(*d, ponte);
  EXPECT_EQ(f.q_ris, p.q_ris);
  ASSERT_EQ(p.elementi.size(), 2u);
  EXPECT_EQ(f.elementi[1].energia_kWh, p.elementi[1].energia_kWh);
  EXPECT_GT(p.elementi[1].energia_kWh, 100);

  struct Caso {
    std::uint16_t parete;
    double quantita;
  } casi[] = {{8, 5}, {2, 30}};  // a window, an opaque wall
  for (const Caso& k : casi) {
    Zona fuori = base(), b1 = base(), b0 = base();
    fuori.elementi.push_back(elemento(*d, k.parete, k.quantita));
    b1.elementi.push_back(elemento(*d, k.parete, k.quantita, Confine::non_riscaldato, 1));
    b0.elementi.push_back(elemento(*d, k.parete, k.quantita, Confine::non_riscaldato, 0));
    const Stagione s_fuori = stagione_zona(*d, fuori), s1 = stagione_zona(*d, b1),
                   s0 = stagione_zona(*d, b0);
    EXPECT_EQ(s_fuori.q_ris, s1.q_ris) << k.parete;
    EXPECT_EQ(s_fuori.elementi[1].energia_kWh, s1.elementi[1].energia_kWh) << k.parete;
    EXPECT_GT(s_fuori.elementi[1].energia_kWh, 100) << k.parete;
    // Beyond b = 0 lies the room itself: a window passes nothing, a wall only gives back
    // what it stored.
    EXPECT_LT(std::fabs(s0.elementi[1].energia_kWh), k.parete == 8 ? 1e-12 : 0.5) << k.parete;
  }
}

// One dt for the zone: a dt one element cannot take is refused naming that element, and the
// dt proposed runs.
TEST(Zona, DtRifiutatoConLElemento) {
  auto d = dati_prova();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  auto z = std::make_shared<Zona>();
  z->elementi = {elemento(*d, 1, 60, Confine::esterno, 0, "parete nord"),
                 elemento(*d, 3, 40, Confine::esterno, 0, "parete intonacata")};
  c.zona = z;
  std::string e;
  EXPECT_FALSE(calcola(c, SceltaCalcolo{}, e));
  EXPECT_NE(e.find("elemento 2 \"parete intonacata\""), std::string::npos) << e;
  EXPECT_NE(e.find("dt = 240 s"), std::string::npos) << e;
  ASSERT_GT(c.dt_proposto, 0);
  ASSERT_LT(c.dt_proposto, 240);
  std::string errore;
  EXPECT_EQ(dt_ammissibile_zona(c, *z, errore), c.dt_proposto) << errore;
  c.dt = c.dt_proposto;
  EXPECT_TRUE(calcola(c, SceltaCalcolo{}, e)) << e;
  EXPECT_EQ(c.sintesi.elementi_zona, 2u);
}

// The zone's table: what a script writes is read; a wrong line names file, line, column.
TEST(Zona, TabellaLettaERifiutata) {
  auto d = dati_zona();
  const std::string intestazione = "elemento;quantita;confine;valore;etichetta\n";
  Zona z;
  std::string errore;
  ASSERT_TRUE(leggi_testo_zona(intestazione +
                                   "1;50;esterno;;parete sud\n"
                                   "8;4,2;esterno;;finestra soggiorno\r\n"
                                   "psi:0,08;12;esterno;;spigolo solaio\n"
                                   "6;30;non_riscaldato;0,8;solaio verso sottotetto\n"
                                   "\n"
                                   "7;60;terreno;;pavimento\n"
                                   "2;12;adiacente;16;parete verso vicino\n",
                               "z.csv", *d, z, errore))
      << errore;
  ASSERT_EQ(z.elementi.size(), 6u);
  EXPECT_EQ(z.elementi[1].quantita, 4.2);
  EXPECT_EQ(tipo_elemento(z.elementi[2]), TipoElemento::ponte_termico);
  EXPECT_EQ(psi_elemento(z.elementi[2]), 0.08);
  EXPECT_EQ(z.elementi[3].b, 0.8);
  EXPECT_EQ(z.elementi[5].t_adiacente, 16);
  EXPECT_EQ(z.elementi[5].etichetta, "parete verso vicino");
  // Written and read again, the same zone.
  Zona di_nuovo;
  ASSERT_TRUE(leggi_testo_zona(testo_zona(z), "z.csv", *d, di_nuovo, errore)) << errore;
  EXPECT_EQ(di_nuovo, z);

  const struct {
    std::string riga;
    std::string atteso;
  } casi[] = {
      {"1;50;esterno;;a;b", "riga 2, colonna 5 (etichetta)"},
      {"1;50;esterno", "riga 2, colonna 4 (valore)"},
      {"99;50;esterno;;x", "riga 2, colonna 1 (elemento)"},
      {"muro;50;esterno;;x", "riga 2, colonna 1 (elemento)"},
      {"psi:-1;5;esterno;;x", "riga 2, colonna 1 (elemento)"},
      {"1;0;esterno;;x", "riga 2, colonna 2 (quantita)"},
      {"1;1 0;esterno;;x", "riga 2, colonna 2 (quantita)"},
      {"1;10;fuori;;x", "riga 2, colonna 3 (confine)"},
      {"1;10;non_riscaldato;1,2;x", "riga 2, colonna 4 (valore)"},
      {"1;10;non_riscaldato;;x", "riga 2, colonna 4 (valore)"},
      {"1;10;esterno;0,5;x", "riga 2, colonna 4 (valore)"},
      {"1;10;adiacente;caldo;x", "riga 2, colonna 4 (valore)"},
      {"8;10;esterno;;solo una finestra", "non ha elementi opachi"},
  };
  for (const auto& k : casi) {
    Zona y = z;
    EXPECT_FALSE(leggi_testo_zona(intestazione + k.riga + "\n", "z.csv", *d, y, errore)) << k.riga;
    EXPECT_NE(errore.find("z.csv"), std::string::npos) << errore;
    EXPECT_NE(errore.find(k.atteso), std::string::npos) << k.riga << ": " << errore;
    EXPECT_EQ(y, z) << "nothing read from a refused table";
  }
  EXPECT_FALSE(leggi_testo_zona("elemento;quantita\n1;50\n", "z.csv", *d, z, errore));
  EXPECT_NE(errore.find("z.csv: riga 1"), std::string::npos) << errore;
}

// The summary of a zone names it and each element's share of the season.
TEST(Zona, SintesiDellaZona) {
  auto d = dati_zona();
  Zona z;
  z.nome = "casa";
  z.elementi = {elemento(*d, 1, 60, Confine::esterno, 0, "parete nord"),
                elemento(*d, 8, 6, Confine::esterno, 0, "finestre")};
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  c.zona = std::make_shared<Zona>(z);
  std::string e;
  ASSERT_TRUE(calcola(c, SceltaCalcolo{}, e)) << e;
  EXPECT_FALSE(sintesi_superata(c));
  const std::vector<std::string> r = righe_sintesi(c.sintesi, nullptr);
  EXPECT_NE(r[0].find("zona casa (2 elementi)"), std::string::npos) << r[0];
  bool finestre = false;
  for (const std::string& l : r) finestre = finestre || l.find("    finestre") == 0;
  EXPECT_TRUE(finestre);
  CaricoProgetto p;
  ASSERT_TRUE(carico_progetto(c, z, p, e)) << e;
  EXPECT_EQ(c.sintesi.dispersione_progetto_W, p.phi);
  // Coverage and bivalence against the zone's load, not the first wall's.
  EXPECT_NEAR(c.sintesi.copertura_pct, c.sintesi.potenza_pdc_progetto_W / p.phi * 100, 1e-9);
  const double h = p.phi / (20 - c.sintesi.t_progetto);
  const double rapporto = c.sintesi.potenza_pdc_progetto_W /
                          (potenza_tabella(d->pdc, c.t_mandata_pdc, c.sintesi.t_progetto) * 1000);
  EXPECT_NEAR(potenza_tabella(d->pdc, c.t_mandata_pdc, c.sintesi.t_bivalenza) * 1000 * rapporto,
              h * (20 - c.sintesi.t_bivalenza), 0.02 * h);
  // A changed element makes the figures stale.
  z.elementi[1].quantita = 7;
  c.zona = std::make_shared<Zona>(z);
  EXPECT_TRUE(sintesi_superata(c));
}

}  // namespace
}  // namespace quintaro
