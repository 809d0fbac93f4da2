// Damaged data folders: every reader and the run checks must answer with messages,
// never with a crash or a read outside a table.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "aiuto.h"
#include "report/esecuzione.h"
#include "common/limiti.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "dati_prova.h"
#include "engine/parete.h"
#include "engine/stato.h"

using namespace quintaro;
using quintaro::test::CartellaTemp;

namespace {

// Lines of plausible and implausible characters; the generator is fixed by its seed.
std::string testo_casuale(std::mt19937& g, int righe) {
  static constexpr char alfabeto[] = "0123456789;;;,,..--  #eE+abcXYZ\t\xe8\xff\r";
  std::uniform_int_distribution<int> lunghezza(0, 60), car(0, sizeof alfabeto - 2);
  std::string t;
  for (int r = 0; r < righe; ++r) {
    const int l = lunghezza(g);
    for (int k = 0; k < l; ++k) t += alfabeto[car(g)];
    t += '\n';
  }
  return t;
}

}  // namespace

TEST(Robustezza, CartelleDanneggiate) {
  const char* file[] = {"materiali.csv", "pareti_nuove.csv", "ilmiocompressore.csv",
                        "province.csv", "totalew.txt"};
  for (unsigned seme = 1; seme <= 12; ++seme) {
    std::mt19937 g(seme);
    CartellaTemp dir;
    quintaro::test::scrivi_dati_prova(dir.str());
    // Damage one file, or all of them, with random text.
    const unsigned quale = seme % 6;
    for (unsigned k = 0; k < 5; ++k)
      if (quale == 5 || quale == k) dir.scrivi(file[k], testo_casuale(g, 300));
    auto d = std::make_unique<Dati>();
    MessaggiRaccolti m;
    carica_dati(*d, dir.str(), m);
    EXPECT_FALSE(m.testi.empty()) << "seme " << seme;  // the damage is reported
    Calcolo c(*d, m);
    for (std::uint16_t w = 0; w <= d->n_pareti + 1; ++w) {
      std::string e;
      prepara_parete(c, w, e);
    }
    c.parete_corr = 1;
    c.provincia_corr = 1;
    c.dt = 3600;  // one step an hour: the checks matter here, not the season
    SceltaCalcolo s;
    s.uscita = Uscita::bilanci_globali;
    std::string e;
    if (!calcola(c, s, e)) {
      EXPECT_FALSE(e.empty());
    }
  }
}

// ---------------------------------------------------------------------------------------
// No bad number reaches a result: each reader refuses what it cannot trust, naming file,
// line and field, and the run that would need it is refused; the rest stays usable.

namespace {

// A data folder of the test set with one file replaced, loaded.
struct Caricati {
  CartellaTemp dir;
  std::unique_ptr<Dati> d = std::make_unique<Dati>();
  MessaggiRaccolti m;
  Caricati(const std::string& file, const std::string& testo, std::uint16_t province = 0) {
    quintaro::test::scrivi_dati_prova(dir.str(), 2500, province);
    dir.scrivi(file, testo);
    carica_dati(*d, dir.str(), m);
  }
  std::string messaggi() const {
    std::string t;
    for (const auto& s : m.testi) t += s + "\n";
    return t;
  }
  // Runs wall w of province p; the refusal's text, or "" when it computed.
  std::string rifiuto(std::uint16_t w, std::uint16_t p = 1) {
    Calcolo c(*d, m);
    c.parete_corr = w;
    c.provincia_corr = p;
    c.dt = 600;  // the largest stable step of the test walls: the checks matter here
    SceltaCalcolo s;
    s.uscita = Uscita::bilanci_globali;
    std::string e;
    return calcola(c, s, e) ? std::string() : e;
  }
};

const char* const muro_buono = "#BUONO\r\n 1.000\r\n1\r\n1\r\nMATTONE PIENO; 0.720;250.000; 0.347;  2\r\n";

}  // namespace

TEST(Robustezza, ParetiConStratiDannatiRifiutateConLaRiga) {
  struct Caso {
    const char* strati;  // layer lines of wall 1, after its four heading lines
    const char* atteso;  // in the load message and in the run's refusal
  } casi[] = {
      {"INTONACO;0.9;15;0.017;abc\r\nMATTONE PIENO;0.72;250;0.347;2\r\n",
       "riga 10: strato 1 della parete \"DANNATA\": codice materiale: valore non numerico: \"abc\""},
      {"MATTONE PIENO;0.72;250;0.347;2\r\nINTONACO;0.9;15\r\nINTONACO;0.9;15;0.017;1\r\n",
       "riga 11: strato 2 della parete \"DANNATA\": attesi 5 campi"},
      {"MATTONE PIENO;0.72;250;0.347;2\r\nINTONACO;0.9;15;0.017;1e308\r\n",
       "riga 11: strato 2 della parete \"DANNATA\": codice materiale = 1e+308"},
      {"MATTONE PIENO;0.72;nan;0.347;2\r\n", "riga 10: strato 1 della parete \"DANNATA\": spessore: valore non numerico: \"nan\""},
      {"MATTONE PIENO;0.72;inf;0.347;2\r\n", "spessore: valore non numerico: \"inf\""},
      {"MATTONE PIENO;0.72;1e308;0.347;2\r\n", "spessore = 1e+308"},
      {"MATTONE PIENO;-0.72;250;0.347;2\r\n", "conduttività/conduttanza = -0.72"},
      // Read, it would be written back as a line beginning with "#": a wall of its own.
      {";#MATTONE;0.72;250;0.347;2\r\n",
       "riga 10: strato 1 della parete \"DANNATA\": il testo dello strato non può iniziare con \"#\""},
      {"MATTONE PIENO;0.72;40;0.347;2\r\nMATTONE PIENO;0.72;40;0.347;2\r\nMATTONE PIENO;0.72;40;0.347;2\r\n"
       "MATTONE PIENO;0.72;40;0.347;2\r\nMATTONE PIENO;0.72;40;0.347;2\r\nMATTONE PIENO;0.72;40;0.347;2\r\n"
       "MATTONE PIENO;0.72;40;0.347;2\r\nMATTONE PIENO;0.72;40;0.347;2\r\nMATTONE PIENO;0.72;40;0.347;2\r\n",
       "riga 18: la parete \"DANNATA\" ha più di 8 strati"},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.atteso);
    // The damaged wall between two sound ones: they keep their layers and numbers.
    Caricati c("pareti_nuove.csv", std::string(muro_buono) + "#DANNATA\r\n 1.000\r\n1\r\n1\r\n" +
                                       k.strati + muro_buono);
    ASSERT_EQ(c.d->n_pareti, 3);
    EXPECT_NE(c.messaggi().find(k.atteso), std::string::npos) << c.messaggi();
    const std::string e = c.rifiuto(2);
    EXPECT_NE(e.find("non è utilizzabile"), std::string::npos) << e;
    EXPECT_NE(e.find(k.atteso), std::string::npos) << e;
    EXPECT_EQ(c.rifiuto(1), "");
    EXPECT_EQ(c.rifiuto(3), "");
  }
  // A layer without a material (number 0) is what the wall editor writes for a layer typed
  // by hand: the file keeps it, and the run computes it as a resistance without mass.
  Caricati c("pareti_nuove.csv", std::string(muro_buono) + "#SENZA MATERIALE\r\n 1.000\r\n1\r\n1\r\n"
                                 "MATTONE PIENO;0.72;250;0.347;2\r\nSTRATO R;0.000;0.000;0.500;0\r\n"
                                 "INTONACO;0.9;15;0.017;1\r\n" + muro_buono);
  EXPECT_EQ(c.messaggi().find("riga 11"), std::string::npos) << c.messaggi();
  EXPECT_EQ(c.rifiuto(2).find("strato 2"), std::string::npos) << c.rifiuto(2);
  EXPECT_EQ(c.rifiuto(2).find("senza materiale"), std::string::npos) << c.rifiuto(2);
}

TEST(Robustezza, RigaDiTestataMancanteNonMangiaLaPareteSeguente) {
  Caricati c("pareti_nuove.csv", std::string("#CORTA\r\n 1.000\r\n1\r\n") + muro_buono);
  ASSERT_EQ(c.d->n_pareti, 2);
  EXPECT_EQ(c.d->pareti[2].nome, "BUONO");
  EXPECT_NE(c.messaggi().find("riga 4: manca la riga tipo parete della parete \"CORTA\""),
            std::string::npos) << c.messaggi();
  EXPECT_NE(c.rifiuto(1).find("non è utilizzabile"), std::string::npos);
  EXPECT_EQ(c.rifiuto(2), "");
}

TEST(Robustezza, VirgolaNeiNomiRestaVirgola) {
  Caricati c("pareti_nuove.csv",
             "#MURO, ESTERNO\r\n 1,000\r\n1\r\n1\r\nLATERIZIO, FORATO;0,72;250,5;0,347;2\r\n");
  ASSERT_EQ(c.d->n_pareti, 1);
  EXPECT_EQ(c.d->pareti[1].materiale[1], "LATERIZIO, FORATO");
  EXPECT_EQ(c.d->pareti[1].lambda_cond[1], 0.72);
  EXPECT_EQ(c.d->pareti[1].spessore[1], 250.5);
  Caricati m("materiali.csv", "Malta, bastarda;0,9;1000;1800\r\n");
  EXPECT_EQ(m.d->materiali[1].nome, "Malta, bastarda");
  EXPECT_EQ(m.d->materiali[1].lambda, 0.9);
}

TEST(Robustezza, MaterialiIlleggibiliNonUsati) {
  struct Caso {
    const char* riga2;  // material 2, the brick of wall 1
    const char* atteso;
  } casi[] = {
      {"MATTONE PIENO;0.72;x;y", "riga 2: materiale \"MATTONE PIENO\": calore specifico: valore non numerico"},
      {"MATTONE PIENO;0.72;840", "riga 2: materiale \"MATTONE PIENO\": attesi 4 campi"},
      {"MATTONE PIENO;0.72;840;nan", "densità: valore non numerico: \"nan\""},
      {"MATTONE PIENO;0.72;840;1e308", "densità = 1e+308"},
      {"MATTONE PIENO;0;840;1800", "lambda = 0"},
      {"", "riga 2: riga vuota"},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.atteso);
    Caricati c("materiali.csv", std::string("INTONACO;0.9;1000;1800\r\n") + k.riga2 +
                                    "\r\nPOLISTIRENE;0.04;1450;25\r\n");
    ASSERT_EQ(c.d->n_materiali, 3);
    // The brick does not turn into an air gap: the wall made of it is refused.
    const std::string e = c.rifiuto(1);
    EXPECT_NE(e.find("usa il materiale 2, che non è utilizzabile"), std::string::npos) << e;
    EXPECT_NE(e.find(k.atteso), std::string::npos) << e;
    if (*k.riga2) {
      EXPECT_NE(c.messaggi().find(k.atteso), std::string::npos) << c.messaggi();
    }
  }
}

TEST(Robustezza, ProvinceIlleggibiliNonUsate) {
  auto riga = [](const char* alt, const char* tp, const char* gg) {
    std::string r(41, ' ');
    r.replace(0, 2, "PR");
    r.replace(3, 5, "PROVA");
    r.replace(22, 4, alt);
    r.replace(29, 5, tp);
    r.replace(35, 6, gg);
    return r + "\r\n";
  };
  const std::string buona = riga("  10", " -5.0", "2500  ");
  struct Caso {
    std::string riga2;
    const char* atteso;
  } casi[] = {
      {riga("  10", " -5.0", "  xx  "), "riga 2: gradi giorno (colonne 36-41) non valida"},
      {riga("  10", " -5.0", "999999"), "riga 2: gradi giorno = 999999"},
      {riga("  10", " -5.0", "   nan"), "gradi giorno (colonne 36-41) non valida: \"   nan\""},
      {riga("  10", "  inf", "2500  "), "temperatura di progetto (colonne 30-34) non valida"},
      {riga("  10", " -99 ", "2500  "), "temperatura di progetto = -99"},
      {riga("9e99", " -5.0", "2500  "), "altitudine = 9e+99"},
      {"PR PROVA\r\n", "riga 2: altitudine (colonne 23-26) non valida"},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.atteso);
    Caricati c("province.csv", buona + k.riga2 + buona, 3);
    ASSERT_EQ(c.d->n_province, 3);  // kept in its place: province 3 stays number 3
    EXPECT_NE(c.messaggi().find(k.atteso), std::string::npos) << c.messaggi();
    const std::string e = c.rifiuto(1, 2);
    EXPECT_NE(e.find("La provincia 2 (PROVA) "), std::string::npos) << e;  // no padding
    EXPECT_NE(e.find(k.atteso), std::string::npos) << e;
    EXPECT_EQ(c.rifiuto(1, 3), "");
  }
  // A binary file yields no usable province.
  std::string binario;
  for (int k = 0; k < 4000; ++k) binario += static_cast<char>((k * 7919) % 256);
  Caricati b("province.csv", binario);
  for (std::uint16_t p = 1; p <= b.d->n_province; ++p)
    EXPECT_FALSE(b.d->province[p].difetto.empty()) << p;
  EXPECT_NE(b.rifiuto(1, 1), "");
}

TEST(Robustezza, CaratteriDiControlloNeiNomi) {
  Caricati c("materiali.csv", std::string("INTONACO;0.9;1000;1800\r\nMATTONE\0PIENO\x07;0.72;840;1800\r\n"
                                          "POLISTIRENE;0.04;1450;25\r\n", 76));
  EXPECT_EQ(c.d->materiali[2].nome, "MATTONE PIENO ");
  EXPECT_NE(c.messaggi().find("riga 2: caratteri di controllo nel nome sostituiti da spazi"),
            std::string::npos) << c.messaggi();
  EXPECT_EQ(c.rifiuto(1), "");  // replaced and reported, the material stays usable
}

TEST(Robustezza, PompaDiCaloreConValoriAssurdiNonCaricata) {
  const std::string potenze = "6;5.5;5;7.5;7;6.5;9;8.5;8;10;9.5;9\r\n";
  struct Caso {
    const char* cop;
    const char* atteso;
  } casi[] = {
      {"0;2.2;1.8;3.7;3;2.4;4.7;3.8;3;5.3;4.3;3.4", "riga 3: valore 1 COP = 0"},
      {"2.7;-2.2;1.8;3.7;3;2.4;4.7;3.8;3;5.3;4.3;3.4", "riga 3: valore 2 COP = -2.2"},
      {"2.7;2.2;nan;3.7;3;2.4;4.7;3.8;3;5.3;4.3;3.4", "riga 3: valore 3 non numerico: \"nan\""},
      {"2.7;2.2;1.8;1e308;3;2.4;4.7;3.8;3;5.3;4.3;3.4", "riga 3: valore 4 COP = 1e+308"},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.atteso);
    Caricati c("ilmiocompressore.csv", "Pompa\r\n" + potenze + k.cop + "\r\n");
    EXPECT_FALSE(c.d->pdc.caricata);
    EXPECT_NE(c.messaggi().find(k.atteso), std::string::npos) << c.messaggi();
    EXPECT_NE(c.rifiuto(1), "");
  }
}

TEST(Robustezza, ClimaConUnaRigaInPiuOInMenoNonSpostaLeProvince) {
  // Two provinces and one line too many or too few: no province is computed, the count
  // found and expected are given.
  struct Caso {
    int delta;
    const char* atteso;
  } casi[] = {{+1, "17521 righe, non un numero intero di province da 8760 ore (attese 17520 per 2 "
                   "province o 26280 per 3)"},
              {-1, "17519 righe, non un numero intero di province da 8760 ore (attese 8760 per 1 "
                   "province o 17520 per 2)"}};
  for (const auto& k : casi) {
    SCOPED_TRACE(k.atteso);
    std::string t, r;
    for (std::uint32_t n = 1; n <= 2 * ore_anno; ++n) {
      codifica_temperatura(5.0, n, r);
      t += r + "\r\n";
      if (n == 5000 && k.delta > 0) t += r + "\r\n";  // a line doubled in province 1
    }
    if (k.delta < 0) t.erase(100 * 8, 8);  // a line lost in province 1
    Caricati c("totalew.txt", t, 2);
    EXPECT_NE(c.messaggi().find(k.atteso), std::string::npos) << c.messaggi();
    EXPECT_FALSE(clima_completo(*c.d, 1));
    EXPECT_FALSE(clima_completo(*c.d, 2));
    const std::string e = c.rifiuto(1, 2);
    EXPECT_NE(e.find("Mancano i dati climatici orari della provincia 2"), std::string::npos) << e;
    EXPECT_NE(e.find(k.atteso), std::string::npos) << e;
  }
}

TEST(Robustezza, ClimaConUnAnnoInPiuOInMenoRifiutatoIntero) {
  // Whole years, but not one per province of the table: a year missing in the middle
  // would give every later province the next one's climate. Refused as a whole, with
  // the count found and expected.
  struct Caso {
    std::uint16_t anni, province;
    const char* atteso;
  } casi[] = {
      {2, 3, "17520 righe, cioè 2 province da 8760 ore, attese 26280 (3 province di "
             "province.csv da 8760 ore)"},
      {3, 2, "26280 righe, cioè 3 province da 8760 ore, attese 17520 (2 province"},
      {1, 2, "8760 righe, cioè 1 provincia da 8760 ore, attese 17520"},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.atteso);
    std::string t, r;
    for (std::uint32_t n = 1; n <= k.anni * ore_anno; ++n) {
      codifica_temperatura(5.0, n, r);
      t += r + "\r\n";
    }
    Caricati c("totalew.txt", t, k.province);
    EXPECT_NE(c.messaggi().find(k.atteso), std::string::npos) << c.messaggi();
    for (std::uint16_t p = 1; p <= k.province; ++p) {
      EXPECT_FALSE(clima_completo(*c.d, p));
      const std::string e = c.rifiuto(1, p);
      EXPECT_NE(e.find(k.atteso), std::string::npos) << e;
      EXPECT_NE(e.find("della provincia " + std::to_string(p) + " (PROVA) in"), std::string::npos) << e;
    }
  }
  // One year per province: accepted.
  std::string t, r;
  for (std::uint32_t n = 1; n <= 2 * ore_anno; ++n) {
    codifica_temperatura(5.0, n, r);
    t += r + "\r\n";
  }
  Caricati c("totalew.txt", t, 2);
  EXPECT_TRUE(c.d->difetto_clima.empty()) << c.d->difetto_clima;
  EXPECT_EQ(c.rifiuto(1, 2), "");
}

TEST(Robustezza, RigaClimaticaLunghissimaSegnalataSubito) {
  // One line of 3 MB without a break in the middle of province 1: reported with its number,
  // counted as one line, and the lines after it keep their hours.
  std::string t, r;
  for (std::uint32_t n = 1; n <= ore_anno; ++n) {
    codifica_temperatura(n == 8000 ? 7.5 : 5.0, n, r);
    t += (n == 300 ? std::string(3 << 20, '7') : r) + "\r\n";
  }
  Caricati c("totalew.txt", t, 1);
  EXPECT_NE(c.messaggi().find("riga 300: riga di oltre 255 caratteri: non letta"), std::string::npos)
      << c.messaggi();
  EXPECT_EQ(c.d->ore_caricate[1], ore_anno - 1);
  EXPECT_EQ(c.d->clima_province[8000], 7.5);
  EXPECT_TRUE(c.d->difetto_clima.empty());
}

TEST(Robustezza, ClimaConFineRigaSoloCRDettoComeTale) {
  // Lines ended by CR alone make one huge line: the message names the line ends.
  for (std::uint32_t anni : {1u, 2u}) {
    std::string t, r;
    for (std::uint32_t n = 1; n <= anni * ore_anno; ++n) {
      codifica_temperatura(5.0, n, r);
      t += r + "\r";
    }
    Caricati c("totalew.txt", t, 2);
    EXPECT_NE(c.messaggi().find("le righe sembrano terminate dal solo CR"), std::string::npos)
        << c.messaggi();
    EXPECT_FALSE(clima_completo(*c.d, 1));
  }
}

TEST(Robustezza, ParametriFuoriIntervalloRifiutatiPrimaDelCalcolo) {
  // As the calculation data window would store them: the run names the parameter.
  struct Caso {
    const char* nome;
    double Calcolo::*campo;
    double valore;
  } casi[] = {{"superficie", &Calcolo::superficie, std::nan("")},
              {"volume", &Calcolo::volume, INFINITY},
              {"ricambi_orari", &Calcolo::ricambi_orari, -1},
              {"t_riposo", &Calcolo::t_riposo, 1e308},
              {"t_max_reg", &Calcolo::t_max_reg, -INFINITY},
              {"t_bilancio_pdc", &Calcolo::t_bilancio_pdc, 20},
              {"capacita_ambiente", &Calcolo::capacita_ambiente, -5},
              {"alfa_interno", &Calcolo::alfa_interno, 1e-300},
              {"alfa_esterno", &Calcolo::alfa_esterno, 1e-300},
              {"t_mandata_pdc", &Calcolo::t_mandata_pdc, 1e308}};
  auto d = quintaro::test::dati_prova();
  MessaggiRaccolti m;
  for (const auto& k : casi) {
    SCOPED_TRACE(k.nome);
    Calcolo c(*d, m);
    c.parete_corr = 1;
    c.*(k.campo) = k.valore;
    std::string e;
    EXPECT_FALSE(calcola(c, SceltaCalcolo{}, e));
    EXPECT_NE(e.find(std::string("(") + k.nome + ")"), std::string::npos) << e;
    EXPECT_EQ(c.righe.n_righe, 0);
  }
}

TEST(Robustezza, VerificaDiUnParametroPerLaFinestra) {
  struct Caso {
    const char* nome;
    double valore;
    const char* atteso;  // nullptr: accepted
  } casi[] = {
      {"superficie", 100, nullptr},
      {"superficie", 0, "\"Superfice disperdente[mq]\" (superficie) = 0: ammesso un valore da 0.1 a 100000 m²"},
      {"superficie", std::nan(""), "(superficie) = nan: non è un numero finito"},
      {"dt", 240, nullptr},
      {"dt", 3601, "(dt) = 3601"},
      {"numero_iterazioni", 12, nullptr},
      {"numero_iterazioni", 1.5, "ammesso un intero da 0 a 2147483647"},
      {"numero_iterazioni", 1e10, "(numero_iterazioni) = 10000000000"},
      {"t_bilancio_pdc", -7, nullptr},
      {"t_bilancio_pdc", 19.5, "da -30 a 19 °C"},
      {"ricambi_orari", 0, nullptr},
      {"spessore", 10, "parametro sconosciuto: \"spessore\""},  // a file quantity, no row
      {"boh", 1, "parametro sconosciuto: \"boh\" (parametri: numero_iterazioni, t_riposo"},
  };
  for (const auto& k : casi) {
    std::string e;
    EXPECT_EQ(verifica_parametro(k.nome, k.valore, e), k.atteso == nullptr) << k.nome << " " << e;
    if (k.atteso) {
      EXPECT_NE(e.find(k.atteso), std::string::npos) << e;
    }
  }
  // Every default is inside its range, and every row of the window has an entry.
  auto d = quintaro::test::dati_prova();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  ASSERT_EQ(limiti_parametri().size(), 14u);
  for (const Limite& l : limiti_parametri()) {
    std::string e;
    EXPECT_TRUE(verifica_parametro(l.nome, valore_parametro(c, l.nome), e)) << e;
    EXPECT_TRUE(imposta_parametro(c, l.nome, valore_parametro(c, l.nome), e)) << e;
  }
  std::string e;
  EXPECT_FALSE(imposta_parametro(c, "volume", -1, e));
  EXPECT_EQ(c.volume, 300.0);  // refused: nothing changed
}
