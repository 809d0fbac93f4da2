// The batch program as a user runs it: options, exit status, outputs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "aiuto.h"
#include "dati_prova.h"

using quintaro::test::CartellaTemp;

namespace {

struct Esito {
  int stato;
  std::string uscita;
};

Esito esegui(const std::string& argomenti, const CartellaTemp& dir) {
  const std::string out = dir.file("stdout.txt");
  const std::string cmd = std::string(QUINTARO_BATCH) + " " + argomenti + " >" + out + " 2>&1";
  const int r = std::system(cmd.c_str());
  return {WIFEXITED(r) ? WEXITSTATUS(r) : -1, dir.leggi("stdout.txt")};
}

class Batch : public ::testing::Test {
 protected:
  void SetUp() override { quintaro::test::scrivi_dati_prova(dati.str()); }
  std::string opz(const std::string& resto) { return "--dati " + dati.str() + " " + resto; }
  CartellaTemp dati, out;
};

}  // namespace

TEST_F(Batch, OpzioniSbagliateEsconoConDue) {
  struct Caso {
    const char* argomenti;
    const char* messaggio;
  } casi[] = {
      {"--boh", "opzione sconosciuta"},         {"--uscita mensile", "uscita non valida"},
      {"--giorno 22-12", "giorno non valido"},   {"--giorni 4", "numero di giorni non valido"},
      {"--report x.doc", "estensione non riconosciuta"}, {"--param dt", "parametro non valido"},
      {"--pareti 3-1", "lista di pareti non valida"},
      // An impossible date and an unknown parameter are option errors too.
      {"--giorno 31/11", "giorno non valido"}, {"--giorno 29/02", "29 febbraio"},
      {"--param boh=1", "parametro sconosciuto: \"boh\""},
  };
  for (const auto& c : casi) {
    const Esito e = esegui(opz(c.argomenti), out);
    EXPECT_EQ(e.stato, 2) << c.argomenti;
    EXPECT_NE(e.uscita.find(c.messaggio), std::string::npos) << e.uscita;
  }
  EXPECT_EQ(esegui("--dati /non/esiste", out).stato, 2);
  const Esito h = esegui("--help", out);
  EXPECT_EQ(h.stato, 0);
  EXPECT_NE(h.uscita.find("--riepilogo"), std::string::npos);
  EXPECT_NE(h.uscita.find("--caratteristiche"), std::string::npos);
  EXPECT_NE(h.uscita.find("modello_nodi"), std::string::npos);
}

TEST_F(Batch, CalcoloRifiutatoEsceConUno) {
  for (const char* a : {"--parete 3", "--dt 7", "--param t_max_reg=19.5 --param t_min_reg=19.6"}) {
    const Esito e = esegui(opz(a), out);
    EXPECT_EQ(e.stato, 1) << a;
    EXPECT_NE(e.uscita.find("Calcolo non eseguito"), std::string::npos) << e.uscita;
  }
  // The same unstable wall computes with the largest stable step.
  const Esito e = esegui(opz("--parete 3 --dt auto --uscita globali"), out);
  EXPECT_EQ(e.stato, 0) << e.uscita;
  EXPECT_NE(e.uscita.find("intervallo di tempo di\\ calcolo [sec] :48.000"), std::string::npos);
}

TEST_F(Batch, ReportERigheGrezze) {
  const Esito e = esegui(opz("--report " + out.file("r.txt") + " --report " + out.file("r.rtf") +
                             " --report " + out.file("r.html") + " --righe " + out.file("r.righe")),
                         out);
  ASSERT_EQ(e.stato, 0) << e.uscita;
  const std::string txt = out.leggi("r.txt"), righe = out.leggi("r.righe");
  EXPECT_NE(txt.find("\nDati climatici\n"), std::string::npos);  // titles without "@"
  EXPECT_NE(righe.find("\n@Dati climatici\n"), std::string::npos);
  EXPECT_NE(righe.find("\n&\n"), std::string::npos);
  EXPECT_NE(txt.find("numero di linee del tabulato:"), std::string::npos);
  EXPECT_EQ(righe.find("numero di linee del tabulato:"), std::string::npos);
  EXPECT_EQ(out.leggi("r.rtf").rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(out.leggi("r.html").find("<html"), std::string::npos);
  // Hourly output of 22/12: 24 lines.
  int ore = 0;
  for (std::size_t p = 0; (p = txt.find("\n22/12 ", p)) != std::string::npos; ++p) ++ore;
  EXPECT_EQ(ore, 24);
}

TEST_F(Batch, SerieConRiepilogo) {
  const Esito e = esegui(opz("--pareti 1-3 --province 1,2 --thread 2 --dt 240 --riepilogo " +
                             out.file("s.csv")),
                         out);
  EXPECT_EQ(e.stato, 1);  // wall 3 is refused at dt 240
  const std::string csv = out.leggi("s.csv");
  int righe = 0, ok = 0, rifiutate = 0;
  for (std::size_t p = 0; (p = csv.find('\n', p)) != std::string::npos; ++p) ++righe;
  for (std::size_t p = 0; (p = csv.find(";OK\n", p)) != std::string::npos; ++p) ++ok;
  for (std::size_t p = 0; (p = csv.find("RIFIUTATO: ", p)) != std::string::npos; ++p) ++rifiutate;
  EXPECT_EQ(righe, 7);
  EXPECT_EQ(ok, 4);
  EXPECT_EQ(rifiutate, 2);
  EXPECT_EQ(csv.rfind("provincia;nome_provincia;zona;gradi_giorno;parete;", 0), 0u);
  EXPECT_NE(csv.find("1;PROVA;E;2500;1;MATTONE 250;240;8;"), std::string::npos) << csv;
  // Every row has the heading's columns; a refused calculation still has its wall's
  // periodic characteristics.
  const auto campi = [](const std::string& riga) {
    std::vector<std::string> f(1);
    for (char ch : riga) {
      if (ch == ';') f.emplace_back();
      else f.back() += ch;
    }
    return f;
  };
  std::size_t inizio = 0, fine;
  std::vector<std::vector<std::string>> righe_csv;
  while ((fine = csv.find('\n', inizio)) != std::string::npos) {
    righe_csv.push_back(campi(csv.substr(inizio, fine - inizio)));
    inizio = fine + 1;
  }
  ASSERT_EQ(righe_csv.size(), 7u);
  const auto& testa = righe_csv[0];
  const auto yie = std::find(testa.begin(), testa.end(), "Yie_W_m2K") - testa.begin();
  const auto k = std::find(testa.begin(), testa.end(), "K_W_m2K") - testa.begin();
  ASSERT_LT(yie, static_cast<long>(testa.size()));
  // The run's node network against the matrix: given for every season that ran.
  const auto rete = std::find(testa.begin(), testa.end(), "scarto_yie_rete_pct") - testa.begin();
  ASSERT_LT(rete + 1, static_cast<long>(testa.size()));
  EXPECT_EQ(testa[rete + 1], "scarto_sfasamento_rete_h");
  EXPECT_EQ(testa[rete + 2], "scarto_rete_pct_U");
  EXPECT_EQ(testa[rete + 3], "modello_inadatto");
  for (const auto& r : righe_csv) {
    ASSERT_EQ(r.size(), testa.size());
    EXPECT_FALSE(r[yie].empty());
    EXPECT_EQ(r[k].empty(), r.back().rfind("\"RIFIUTATO", 0) == 0) << r.back();
    EXPECT_EQ(r[rete].empty(), r[k].empty()) << r.back();
    EXPECT_EQ(r[rete + 1].empty(), r[k].empty()) << r.back();
    if (&r != &testa && !r[k].empty()) EXPECT_TRUE(r[rete + 3] == "0" || r[rete + 3] == "1") << r[rete + 3];
  }
}

TEST_F(Batch, CaratteristichePeriodicheSenzaSimulazione) {
  const auto quante = [](const std::string& testo, const std::string& cosa) {
    int n = 0;
    for (std::size_t p = 0; (p = testo.find(cosa, p)) != std::string::npos; ++p) ++n;
    return n;
  };
  const Esito e = esegui(opz("--pareti 1-2 --caratteristiche"), out);
  ASSERT_EQ(e.stato, 0) << e.uscita;
  EXPECT_NE(e.uscita.find("Parete 1: MATTONE 250\n"), std::string::npos) << e.uscita;
  EXPECT_NE(e.uscita.find("Parete 2: MATTONE ISOLATO\n"), std::string::npos);
  // The standard's surface resistances, then the calculation's (7 and 20 differ from them).
  EXPECT_EQ(quante(e.uscita, "Trasmittanza termica periodica |Yie|"), 4);
  EXPECT_EQ(quante(e.uscita, "Massa superficiale (esclusi intonaci) .... 450 kg/m²\n"), 1);
  EXPECT_EQ(e.uscita.find("Dati climatici"), std::string::npos);
  const Esito n = esegui(opz("--parete 1 --caratteristiche --param alfa_interno=7.6923077 "
                             "--param alfa_esterno=25"),
                         out);
  ASSERT_EQ(n.stato, 0) << n.uscita;
  EXPECT_EQ(quante(n.uscita, "Trasmittanza termica periodica |Yie|"), 1);
  EXPECT_EQ(esegui(opz("--parete 9 --caratteristiche"), out).stato, 1);
}

TEST_F(Batch, ModelloNodiRaffinato) {
  const std::string eco = "modello nodi                         :     1 (raffinato)";
  const Esito r = esegui(opz("--parete 2 --uscita globali --dt auto --param modello_nodi=1"), out);
  ASSERT_EQ(r.stato, 0) << r.uscita;
  EXPECT_NE(r.uscita.find(eco), std::string::npos);
  EXPECT_NE(r.uscita.find("strati=  2 nodi totali=  "), std::string::npos);
  const Esito o = esegui(opz("--parete 2 --uscita globali --dt auto --param modello_nodi=0"), out);
  ASSERT_EQ(o.stato, 0) << o.uscita;
  EXPECT_EQ(o.uscita.find("modello nodi"), std::string::npos);
  const Esito x = esegui(opz("--param modello_nodi=0.5"), out);
  EXPECT_EQ(x.stato, 2);
  EXPECT_NE(x.uscita.find("(modello_nodi) = 0.5: ammesso un intero da 0 a 1"), std::string::npos)
      << x.uscita;
}

TEST_F(Batch, SerieConDtAutoSenzaDt) {
  // Without --dt each wall runs at its own largest stable dt: wall 3 at 48 s, the others
  // at 240 s; a given dt is kept for all.
  const Esito e = esegui(opz("--pareti 1-3 --province 1 --thread 2 --riepilogo " +
                             out.file("s.csv")),
                         out);
  EXPECT_EQ(e.stato, 0) << e.uscita;
  const std::string csv = out.leggi("s.csv");
  EXPECT_NE(csv.find("1;PROVA;E;2500;1;MATTONE 250;240;"), std::string::npos) << csv;
  EXPECT_NE(csv.find(";3;CON INTONACO SOTTILE;48;"), std::string::npos) << csv;
  EXPECT_EQ(csv.find("RIFIUTATO"), std::string::npos) << csv;
  const Esito dato = esegui(opz("--pareti 3 --province 1 --dt 60 --riepilogo " +
                                out.file("d.csv")),
                            out);
  EXPECT_EQ(dato.stato, 1);  // 60 s is not stable for wall 3, and is not replaced
  EXPECT_NE(out.leggi("d.csv").find("RIFIUTATO"), std::string::npos);
  EXPECT_NE(esegui("--help", out).uscita.find("nelle serie auto"), std::string::npos);
}

TEST_F(Batch, GraficiSoloPerUsciteCheLiMostrano) {
  struct Caso {
    const char* uscita;
    std::size_t file;
  } casi[] = {{"orario", 6}, {"bilanci", 6}, {"critici", 0}, {"globali", 2}};  // globali: the distribution
  for (const auto& c : casi) {
    CartellaTemp g;
    const Esito e = esegui(opz(std::string("--uscita ") + c.uscita + " --grafici " + g.str() +
                               " --report " + g.file("r.txt")),
                           out);
    ASSERT_EQ(e.stato, 0) << e.uscita;
    std::size_t n = 0;
    for (const auto& f : std::filesystem::directory_iterator(g.str()))
      if (f.path().extension() == ".png" || f.path().extension() == ".svg") ++n;
    EXPECT_EQ(n, c.file) << c.uscita;
  }
}

TEST_F(Batch, ParametriAssurdiSonoErroriDiOpzione) {
  struct Caso {
    const char* argomenti;
    const char* messaggio;
  } casi[] = {
      {"--param superficie=nan", "parametro non valido: \"superficie=nan\""},
      {"--param volume=inf", "parametro non valido"},
      {"--param ricambi_orari=-1", "(ricambi_orari) = -1"},
      {"--param t_riposo=1e308", "(t_riposo) = 1e+308"},
      {"--param t_max_reg=1e400", "parametro non valido"},
      {"--param t_bilancio_pdc=25", "(t_bilancio_pdc) = 25"},
      {"--param capacita_ambiente=-5", "(capacita_ambiente) = -5"},
      {"--param alfa_interno=1e-300", "(alfa_interno) = 1e-300"},
      {"--param alfa_esterno=1e-300", "(alfa_esterno) = 1e-300"},
      {"--param numero_iterazioni=1e308", "(numero_iterazioni)"},
      {"--param numero_iterazioni=2.5", "ammesso un intero"},
      {"--dt 1e308", "--dt: \"intervallo di tempo di calcolo[sec]\" (dt) = 1e+308"},
      {"--dt nan", "dt non valido"},
      {"--esempio 1 --dt 120", "--dt non si combina con --esempio"},
      {"--esempio 1 --dt auto", "--dt non si combina con --esempio"},
  };
  for (const auto& c : casi) {
    const Esito e = esegui(opz(c.argomenti), out);
    EXPECT_EQ(e.stato, 2) << c.argomenti;
    EXPECT_NE(e.uscita.find(c.messaggio), std::string::npos) << c.argomenti << "\n" << e.uscita;
  }
}

TEST_F(Batch, DestinazioniCheNonSonoFileRegolari) {
  // A symbolic link is followed: its target gets the report, the link stays.
  out.scrivi("vero.txt", "vecchio");
  std::filesystem::create_symlink(out.file("vero.txt"), out.file("link.txt"));
  Esito e = esegui(opz("--uscita globali --report " + out.file("link.txt")), out);
  EXPECT_EQ(e.stato, 0) << e.uscita;
  EXPECT_TRUE(std::filesystem::is_symlink(out.file("link.txt")));
  EXPECT_NE(out.leggi("vero.txt").find("Dati climatici"), std::string::npos);
  // A folder is refused and left as it is (pipes and devices are written straight through:
  // the writer's own tests).
  std::filesystem::create_directory(out.file("cartella.txt"));
  for (const std::string& a : {"--report " + out.file("cartella.txt"), "--righe " + out.file("cartella.txt"),
                               "--pareti 1 --riepilogo " + out.file("cartella.txt")}) {
    e = esegui(opz("--uscita globali " + a), out);
    EXPECT_EQ(e.stato, 2) << a;
    EXPECT_NE(e.uscita.find("non è un file regolare"), std::string::npos) << e.uscita;
  }
  EXPECT_TRUE(std::filesystem::is_directory(out.file("cartella.txt")));
  // "-" is standard output.
  e = esegui(opz("--uscita globali --report -"), out);
  EXPECT_EQ(e.stato, 0);
  EXPECT_NE(e.uscita.find("Dati climatici"), std::string::npos);
  e = esegui(opz("--uscita globali --righe -"), out);
  EXPECT_NE(e.uscita.find("@Dati climatici"), std::string::npos);
  e = esegui(opz("--pareti 1 --riepilogo -"), out);
  EXPECT_NE(e.uscita.find("provincia;nome_provincia;"), std::string::npos);
}

TEST_F(Batch, NulNelNomeNonTroncaLUscita) {
  std::string pareti = dati.leggi("pareti_nuove.csv");
  pareti.replace(pareti.find("MATTONE 250"), 11, std::string("MAT\0ONE 250", 11));
  dati.scrivi("pareti_nuove.csv", pareti);
  Esito e = esegui(opz("--pareti 1 --riepilogo -"), out);
  EXPECT_EQ(e.stato, 0) << e.uscita;
  EXPECT_NE(e.uscita.find("caratteri di controllo nel nome sostituiti da spazi"), std::string::npos);
  EXPECT_NE(e.uscita.find(";1;MAT ONE 250;240;8;"), std::string::npos) << e.uscita;
  EXPECT_NE(e.uscita.find(";OK\n"), std::string::npos);
}

TEST_F(Batch, SerieSuArchivioVuotoEUnErrore) {
  dati.scrivi("pareti_nuove.csv", "");
  const Esito e = esegui(opz("--pareti tutte --province 1"), out);
  EXPECT_EQ(e.stato, 2) << e.uscita;
  EXPECT_NE(e.uscita.find("nessun calcolo da eseguire: l'archivio delle pareti è vuoto"),
            std::string::npos) << e.uscita;
}

TEST_F(Batch, AvvisiEMessaggiDellaSerie) {
  // 15/6 is outside the heating season of a zone-E province: said, not left to an empty table.
  Esito e = esegui(opz("--giorno 15/06 --uscita orario"), out);
  EXPECT_EQ(e.stato, 0);
  EXPECT_NE(e.uscita.find("il giorno scelto (15/6) è fuori dal periodo di riscaldamento"),
            std::string::npos) << e.uscita;
  e = esegui(opz("--giorno 14/06 --giorni 3 --uscita nodi --report " + out.file("r.txt")), out);
  EXPECT_NE(e.uscita.find("i 3 giorni scelti (dal 14/6) sono fuori dal periodo"), std::string::npos)
      << e.uscita;
  e = esegui(opz("--giorno 22/12 --uscita orario --report " + out.file("r.txt")), out);
  EXPECT_EQ(e.uscita.find("fuori dal periodo"), std::string::npos) << e.uscita;
  // A refused calculation of a sweep is told with the wall's name in plain quotes.
  e = esegui(opz("--pareti 3 --dt 240 --riepilogo " + out.file("s.csv")), out);
  EXPECT_EQ(e.stato, 1);
  EXPECT_NE(e.uscita.find("RIFIUTATO: La parete 3 \"CON INTONACO SOTTILE\""), std::string::npos)
      << e.uscita;
  // Help and behaviour agree on which outputs draw charts.
  e = esegui("--help", out);
  EXPECT_NE(e.uscita.find("(uscite orario e bilanci: tre;"), std::string::npos) << e.uscita;
  EXPECT_NE(e.uscita.find("globali: la distribuzione delle potenze"), std::string::npos);
}

TEST_F(Batch, GraficoNonScrittoDaUnThreadEsceConDue) {
  // A folder in the way of one PNG: the writer thread fails on it, the run says so and the
  // other charts are still written.
  CartellaTemp g;
  std::filesystem::create_directories(g.file("parete01_distribuzione_potenze.png"));
  const Esito e = esegui(opz("--grafici " + g.str() + " --report " + g.file("r.txt")), out);
  EXPECT_EQ(e.stato, 2) << e.uscita;
  EXPECT_NE(e.uscita.find("parete01_distribuzione_potenze.png"), std::string::npos) << e.uscita;
  for (const char* f : {"parete01_andamento_regolazione.png", "parete01_andamento_flussi.png",
                        "parete01_distribuzione_potenze.svg"})
    EXPECT_TRUE(std::filesystem::is_regular_file(g.file(f))) << f;
}

namespace {

// Splits a CSV line at ';' (the fields of these files hold no quoted ';').
std::vector<std::string> campi(const std::string& riga) {
  std::vector<std::string> v;
  std::size_t i = 0;
  for (std::size_t j; (j = riga.find(';', i)) != std::string::npos; i = j + 1)
    v.push_back(riga.substr(i, j - i));
  v.push_back(riga.substr(i));
  return v;
}

std::vector<std::string> righe_di(const std::string& testo) {
  std::vector<std::string> r;
  std::size_t i = 0;
  for (std::size_t j; (j = testo.find('\n', i)) != std::string::npos; i = j + 1)
    r.push_back(testo.substr(i, j - i));
  return r;
}

class BatchDimensiona : public ::testing::Test {
 protected:
  // Zone A: a short season, so the whole study takes well under a second.
  void SetUp() override { quintaro::test::scrivi_dati_prova(dati.str(), 500); }
  std::string opz(const std::string& resto) { return "--dati " + dati.str() + " " + resto; }
  CartellaTemp dati, out;
};

}  // namespace

TEST_F(BatchDimensiona, TabellaGraficoERiepilogoConLaSceltaUgualeAllaSerie) {
  const Esito e = esegui(opz("--dimensiona --ore-critiche 5 --report " + out.file("d.txt") +
                             " --grafici " + out.file("g") + " --riepilogo " + out.file("d.csv")),
                         out);
  ASSERT_EQ(e.stato, 0) << e.uscita;
  const auto righe = righe_di(out.leggi("d.csv"));
  ASSERT_GT(righe.size(), 19u);
  const auto testa = campi(righe[0]);
  auto colonna = [&](const std::string& nome) {
    const auto it = std::find(testa.begin(), testa.end(), nome);
    EXPECT_NE(it, testa.end()) << nome;
    return static_cast<std::size_t>(it - testa.begin());
  };
  for (const char* n : {"t_bilancio_pdc_C", "rapporto_pdc", "potenza_A7W35_kW", "potenza_A2W35_kW",
                        "potenza_Am7W35_kW", "ore_critiche", "t_ambiente_minima_C",
                        "Q_riscaldamento_kWh", "energia_elettrica_pdc_kWh", "cop_medio",
                        "ore_piena_potenza", "scelta"})
    colonna(n);
  const std::size_t t = colonna("t_bilancio_pdc_C"), sc = colonna("scelta");
  std::string scelta_riga, t_scelta;
  double prima = -1e9;
  for (std::size_t k = 1; k < righe.size(); ++k) {
    const auto f = campi(righe[k]);
    ASSERT_EQ(f.size(), testa.size()) << righe[k];
    std::string v = f[t];
    std::replace(v.begin(), v.end(), ',', '.');
    EXPECT_LT(prima, std::stod(v)) << "righe per temperatura di bilancio";
    prima = std::stod(v);
    if (f[sc] == "scelta") {
      EXPECT_TRUE(scelta_riga.empty());
      scelta_riga = righe[k];
      t_scelta = v;
    }
  }
  ASSERT_FALSE(scelta_riga.empty());
  EXPECT_LE(std::stoi(campi(scelta_riga)[colonna("ore_critiche")]), 5);
  // The chosen size's season is the sweep's row with that balance temperature.
  const Esito serie = esegui(opz("--pareti 1 --province 38 --dt 240 --param t_bilancio_pdc=" +
                                 t_scelta + " --riepilogo " + out.file("s.csv")),
                             out);
  ASSERT_EQ(serie.stato, 0) << serie.uscita;
  EXPECT_EQ(scelta_riga.rfind(righe_di(out.leggi("s.csv"))[1] + ";", 0), 0u)
      << scelta_riga << "\n" << out.leggi("s.csv");
  EXPECT_NE(out.leggi("d.txt").find("Taglia scelta: temperatura di bilancio"), std::string::npos);
  for (const char* f : {"g/parete01_p38_dimensionamento.svg", "g/parete01_p38_dimensionamento.png"})
    EXPECT_GT(std::filesystem::file_size(out.file(f)), 1000u) << f;
}

// Several supply temperatures: a study and a chart each, one CSV, the comparison and its
// cost line in the report; the catalogue of the data folder names a model, a bad line by
// its number.
TEST_F(BatchDimensiona, MandateCatalogoEPrezzo) {
  {
    std::ofstream f(dati.file("taglie_pdc.csv"), std::ios::binary);
    f << "# nome; A7/W35; A2/W35; A-7/W35\r\nGrande; 50\r\nSenza potenza;\r\n";
  }
  const Esito e = esegui(opz("--dimensiona --mandata 35,55 --prezzo-energia 0,2 --report " +
                             out.file("d.txt") + " --grafici " + out.file("g") +
                             " --riepilogo " + out.file("d.csv")),
                         out);
  ASSERT_EQ(e.stato, 0) << e.uscita;
  const std::string r = out.leggi("d.txt");
  for (const char* t : {"Temperature di mandata a confronto", "mandata a 55 °C invece di 35 °C: +",
                        "taglie_pdc.csv, riga 3: servono almeno il nome",
                        "Modello a catalogo (taglie_pdc.csv): Grande",
                        "prezzo dell'energia elettrica [€/kWh]         :  0.200"})
    EXPECT_NE(r.find(t), std::string::npos) << t;
  for (const char* f : {"g/parete01_p38_dimensionamento_m35.png", "g/parete01_p38_dimensionamento_m55.svg"})
    EXPECT_TRUE(std::filesystem::is_regular_file(out.file(f))) << f;
  const auto righe = righe_di(out.leggi("d.csv"));
  const auto testa = campi(righe[0]);
  const auto m = static_cast<std::size_t>(std::find(testa.begin(), testa.end(), "t_mandata_C") - testa.begin());
  ASSERT_LT(m, testa.size());
  std::set<std::string> mandate;
  for (std::size_t k = 1; k < righe.size(); ++k) mandate.insert(campi(righe[k])[m]);
  EXPECT_EQ(mandate, (std::set<std::string>{"35,0", "55,0"}));
  struct Caso {
    const char* argomenti;
    int stato;
    const char* messaggio;
  } casi[] = {{"--dimensiona --mandata 40", 1, "temperatura di mandata 40.0 °C: la pompa di calore ha dati solo a 35, 45, 55 °C"},
              {"--dimensiona --mandata 35,x", 2, "--mandata: \"35,x\" non è un elenco"},
              {"--dimensiona --prezzo-energia -1", 2, "--prezzo-energia:"}};
  for (const auto& c : casi) {
    const Esito x = esegui(opz(c.argomenti), out);
    EXPECT_EQ(x.stato, c.stato) << c.argomenti;
    EXPECT_NE(x.uscita.find(c.messaggio), std::string::npos) << x.uscita;
  }
}

TEST_F(BatchDimensiona, RifiutiComeLaCorsaEOpzioniSbagliate) {
  const Esito corsa = esegui(opz("--parete 3 --uscita globali"), out);
  const Esito studio = esegui(opz("--dimensiona --parete 3 --dt 240"), out);
  EXPECT_EQ(corsa.stato, 1);
  EXPECT_EQ(studio.stato, 1);
  EXPECT_EQ(studio.uscita, corsa.uscita);
  // Without --dt the study takes the wall's largest stable dt, as the sweep and the map do.
  const Esito da_solo = esegui(opz("--dimensiona --parete 3 --report " + out.file("d3.txt")), out);
  EXPECT_EQ(da_solo.stato, 0) << da_solo.uscita;
  EXPECT_TRUE(out.leggi("d3.txt").find("intervallo di tempo di calcolo [sec]          :    48") !=
              std::string::npos);
  struct Caso {
    const char* argomenti;
    const char* messaggio;
  } casi[] = {{"--ore-critiche 3", "--ore-critiche vale solo con --dimensiona"},
              {"--dimensiona --ore-critiche -1", "numero di ore critiche non valido"},
              {"--dimensiona --pareti 1-2", "--dimensiona studia una parete e una provincia"}};
  for (const auto& c : casi) {
    const Esito e = esegui(opz(c.argomenti), out);
    EXPECT_EQ(e.stato, 2) << c.argomenti;
    EXPECT_NE(e.uscita.find(c.messaggio), std::string::npos) << e.uscita;
  }
}

TEST_F(Batch, OpzioniCheSarebberoIgnorateSonoErrori) {
  // Each option the chosen run would not use is named with the one it conflicts with.
  struct Caso {
    const char* argomenti;
    const char* messaggio;
  } casi[] = {
      {"--pareti \"\"", "--pareti con un valore vuoto (atteso LISTA)"},
      {"--province \"\" --parete 1", "--province con un valore vuoto"},
      {"--riepilogo s.csv", "--riepilogo non si combina con un calcolo singolo"},
      {"--thread 2", "--thread non si combina con un calcolo singolo"},
      {"--pareti 1-2 --report r.txt", "--report non si combina con una serie"},
      {"--province 1 --righe r.righe", "--righe non si combina con una serie"},
      {"--pareti 1 --grafici g", "--grafici non si combina con una serie"},
      {"--pareti 1 --uscita orario", "--uscita non si combina con una serie"},
      {"--pareti 1 --giorno 1/1", "--giorno non si combina con una serie"},
      {"--caratteristiche --report r.txt", "--report non si combina con --caratteristiche"},
      {"--caratteristiche --pareti 1 --province 2", "--province non si combina con --caratteristiche"},
      {"--esempio 1 --pareti 1-2", "--pareti non si combina con --esempio"},
      {"--esempio 2 --parete 3", "--parete non si combina con --esempio"},
      {"--esempio 2 --uscita bilanci", "--uscita non si combina con --esempio"},
  };
  for (const auto& c : casi) {
    const Esito e = esegui(opz(c.argomenti), out);
    EXPECT_EQ(e.stato, 2) << c.argomenti << "\n" << e.uscita;
    EXPECT_NE(e.uscita.find(c.messaggio), std::string::npos) << c.argomenti << "\n" << e.uscita;
  }
  // What agrees with the run stays accepted: a sweep's own output, a report in capitals.
  EXPECT_EQ(esegui(opz("--pareti 1 --uscita globali --riepilogo " + out.file("s.csv")), out).stato, 0);
  const Esito r = esegui(opz("--uscita globali --report " + out.file("R.TXT")), out);
  EXPECT_EQ(r.stato, 0) << r.uscita;
  EXPECT_NE(out.leggi("R.TXT").find("Dati climatici"), std::string::npos);
}

TEST_F(Batch, AmbienteInstabileRifiutatoOCalcolatoConDtAuto) {
  // The room's capacity inside its range but too small for dt 240: refused (exit 1), never
  // a report of zeros; --dt auto takes the room into account and computes.
  Esito e = esegui(opz("--uscita globali --param capacita_ambiente=1000"), out);
  EXPECT_EQ(e.stato, 1) << e.uscita;
  EXPECT_NE(e.uscita.find("Nessun intervallo di tempo di almeno 1 s fa convergere l'ambiente regolato"),
            std::string::npos)
      << e.uscita;
  e = esegui(opz("--pareti 1 --param capacita_ambiente=1000 --dt 240 --riepilogo -"), out);
  EXPECT_EQ(e.stato, 1) << e.uscita;
  EXPECT_EQ(e.uscita.find(";OK"), std::string::npos) << e.uscita;
  e = esegui(opz("--uscita globali --dt auto --param capacita_ambiente=100000"), out);
  EXPECT_EQ(e.stato, 0) << e.uscita;
  // The regulated room's step, below the room node's own 120 s.
  EXPECT_NE(e.uscita.find("intervallo di tempo di\\ calcolo [sec] :12.000"), std::string::npos);
  e = esegui(opz("--dt auto --param capacita_ambiente=1000 --param superficie=20000"), out);
  EXPECT_EQ(e.stato, 1) << e.uscita;
  EXPECT_NE(e.uscita.find("Nessun intervallo di tempo rende stabile il calcolo"), std::string::npos)
      << e.uscita;
  // The unit the parameter takes is said where it is typed.
  EXPECT_NE(esegui("--help", out).uscita.find("capacita_ambiente\n                         (in J/°C, non kJ/°C"),
            std::string::npos);
}

TEST_F(Batch, UscitaStandardPienaEsceConDue) {
  // Every output to standard output ends with a checked flush: a lost write is exit 2.
  for (const std::string a : {"--uscita globali", "--pareti 1 --riepilogo -", "--caratteristiche",
                              "--help"}) {
    const std::string cmd = std::string(QUINTARO_BATCH) + " " + opz(a) + " >/dev/full 2>" +
                            out.file("err.txt");
    const int r = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(r) ? WEXITSTATUS(r) : -1, 2) << a;
    EXPECT_NE(out.leggi("err.txt").find("scrittura sull'uscita standard non riuscita"),
              std::string::npos)
        << a << "\n" << out.leggi("err.txt");
  }
}

TEST_F(Batch, ErroreDeiGraficiDettoUnaVolta) {
  // A file where the chart folder should be: every chart meets the same fault.
  out.scrivi("non_cartella", "x");
  const Esito e = esegui(opz("--grafici " + out.file("non_cartella") + " --report " +
                             out.file("r.txt")),
                         out);
  EXPECT_EQ(e.stato, 2) << e.uscita;
  const std::string riga = e.uscita.substr(0, e.uscita.find('\n'));
  ASSERT_FALSE(riga.empty());
  EXPECT_EQ(e.uscita.find(riga, riga.size()), std::string::npos) << e.uscita;
}

// --mappa: one row per province equal to the sweep's, with the capital and the value.
TEST_F(Batch, MappaRigheUgualiAllaSerieConLatLonValore) {
  for (const char* f : {"italia_contorno.csv", "province_coordinate.csv"})
    std::filesystem::copy_file(std::string(QUINTARO_SORGENTI) + "/archivi_pareti/" + f, dati.file(f));
  const Esito m = esegui(opz("--mappa riscaldamento --parete 1 --thread 2 --grafici " +
                             out.file("g") + " --riepilogo " + out.file("m.csv")), out);
  EXPECT_EQ(m.stato, 0) << m.uscita;
  const Esito s = esegui(opz("--pareti 1 --province tutte --thread 2 --riepilogo " +
                             out.file("s.csv")), out);
  EXPECT_EQ(s.stato, 0) << s.uscita;
  auto righe = [](const std::string& t) {
    std::vector<std::string> r;
    std::size_t i = 0, j;
    while ((j = t.find('\n', i)) != std::string::npos) {
      r.push_back(t.substr(i, j - i));
      i = j + 1;
    }
    return r;
  };
  const auto rm = righe(out.leggi("m.csv")), rs = righe(out.leggi("s.csv"));
  ASSERT_EQ(rm.size(), 61u);
  ASSERT_EQ(rs.size(), 61u);
  EXPECT_EQ(rm[0], rs[0] + ";lat;lon;valore");
  for (std::size_t k = 1; k < rm.size(); ++k) {
    ASSERT_EQ(rm[k].rfind(rs[k] + ";", 0), 0u) << rm[k];
    // Parma's capital (code PR), and the heating energy per m² of the default 100 m².
    const std::string resto = rm[k].substr(rs[k].size() + 1);
    EXPECT_EQ(resto.substr(0, 18), "44,79935;10,32618;") << resto;
    std::string q = rs[k];
    for (int c = 0; c < 15; ++c) q = q.substr(q.find(';') + 1);
    q = q.substr(0, q.find(';'));
    std::replace(q.begin(), q.end(), ',', '.');
    std::string v = resto.substr(18);
    std::replace(v.begin(), v.end(), ',', '.');
    EXPECT_NEAR(std::stod(v), std::stod(q) / 100, 0.0006) << rm[k];
  }
  for (const char* f : {"g/mappa_parete01_riscaldamento.svg", "g/mappa_parete01_riscaldamento.png"})
    EXPECT_TRUE(std::filesystem::file_size(out.file(f)) > 1000) << f;
}

TEST_F(Batch, MappaGrandezzeNellAiutoEFileMancantiDetti) {
  const Esito h = esegui("--help", out);
  for (const char* g : {"riscaldamento", "elettrica", "cop", "ore_critiche", "parete", "gradi_giorno"})
    EXPECT_NE(h.uscita.find(g), std::string::npos) << g;
  const Esito x = esegui(opz("--mappa boh"), out);
  EXPECT_EQ(x.stato, 2);
  EXPECT_NE(x.uscita.find("grandezza sconosciuta \"boh\""), std::string::npos) << x.uscita;
  EXPECT_EQ(esegui(opz("--mappa cop --dt 240"), out).stato, 2);
  // Without the map's files the values are still computed, the positions left empty.
  const Esito g = esegui(opz("--mappa gradi_giorno --riepilogo " + out.file("g.csv")), out);
  EXPECT_EQ(g.stato, 0) << g.uscita;
  EXPECT_NE(g.uscita.find("italia_contorno.csv NON ESISTE!"), std::string::npos) << g.uscita;
  const std::string csv = out.leggi("g.csv");
  EXPECT_NE(csv.find(";senza stagione;;;2500,000\n"), std::string::npos) << csv.substr(0, 600);
}

namespace {

// The command line as modes: how a command names each one, what it cannot run without, and
// the options it accepts besides --dati and --param. Every other option is refused.
struct ModoProva {
  const char* nomina;    // the options that choose the mode ("" for the single run)
  const char* richiede;  // added to every command of the mode
  const char* nome;      // how the refusals name it
  const char* voce;      // its line in the help
  std::vector<std::string> accetta;
};

const std::vector<ModoProva>& modi_prova() {
  static const std::vector<ModoProva> m = {
      {"", "", "un calcolo singolo", "calcolo singolo",
       {"--parete", "--provincia", "--uscita", "--giorno", "--giorni", "--dt", "--report", "--righe",
        "--grafici"}},
      {"--esempio 1", "", "--esempio", "--esempio", {"--esempio", "--report", "--righe", "--grafici"}},
      {"--province 1", "", "una serie", "--pareti o --province",
       {"--province", "--pareti", "--parete", "--provincia", "--uscita", "--dt", "--thread",
        "--riepilogo"}},
      {"--caratteristiche", "", "--caratteristiche", "--caratteristiche", {"--caratteristiche", "--parete", "--pareti", "--provincia"}},
      {"--sezione", "--grafici g", "--sezione", "--sezione", {"--sezione", "--parete", "--provincia", "--grafici"}},
      {"--confronta 1,2", "", "--confronta", "--confronta",
       {"--confronta", "--provincia", "--report", "--grafici", "--thread", "--riepilogo"}},
      {"--dimensiona", "", "--dimensiona", "--dimensiona",
       {"--dimensiona", "--parete", "--provincia", "--dt", "--report", "--righe", "--grafici",
        "--thread", "--riepilogo", "--ore-critiche", "--mandata", "--prezzo-energia"}},
      {"--mappa cop", "", "--mappa", "--mappa", {"--mappa", "--parete", "--grafici", "--thread", "--riepilogo"}},
  };
  return m;
}

// Every option with a valid value.
const std::vector<std::pair<std::string, std::string>>& opzioni_prova() {
  static const std::vector<std::pair<std::string, std::string>> o = {
      {"--parete", "1"},      {"--provincia", "1"},     {"--uscita", "orario"},  {"--giorno", "1/1"},
      {"--giorni", "2"},      {"--dt", "120"},          {"--caratteristiche", ""}, {"--sezione", ""},
      {"--confronta", "1,2"}, {"--esempio", "1"},       {"--report", "r.txt"},   {"--righe", "r.righe"},
      {"--grafici", "g"},     {"--pareti", "1"},        {"--province", "1"},     {"--thread", "2"},
      {"--riepilogo", "s.csv"}, {"--mappa", "cop"},     {"--dimensiona", ""},    {"--ore-critiche", "3"},
      {"--dati", "d"},        {"--param", "superficie=50"}, {"--mandata", "35,45"},
      {"--prezzo-energia", "0,25"},
  };
  return o;
}

bool contiene(const std::string& testo, const std::string& cosa) {
  return testo.find(cosa) != std::string::npos;
}

// The data folder the build places beside the programs: the shipped walls and climate.
std::string dati_spediti() {
  return "--dati '" + (std::filesystem::path(QUINTARO_BATCH).parent_path() / "archivi_pareti").string() + "' ";
}

}  // namespace

TEST_F(Batch, OgniModoRifiutaCiòCheNonUsa) {
  struct Caso {
    std::string argomenti;
    std::vector<std::string> nomina;  // what the message must name
  };
  std::vector<Caso> casi;
  const auto& modi = modi_prova();
  // Two modes named in one command.
  for (std::size_t i = 1; i < modi.size(); ++i)
    for (std::size_t j = i + 1; j < modi.size(); ++j) {
      const std::string a = std::string(modi[i].nomina).substr(0, std::string(modi[i].nomina).find(' '));
      const std::string b = std::string(modi[j].nomina).substr(0, std::string(modi[j].nomina).find(' '));
      casi.push_back({std::string(modi[i].nomina) + " " + modi[j].nomina, {a, b}});
    }
  // Every option against every mode that does not use it. An option that names a mode
  // only chooses it on a command that names none.
  const std::string modi_scelti =
      " --esempio --pareti --province --caratteristiche --sezione --confronta --dimensiona --mappa ";
  for (const auto& m : modi)
    for (const auto& [opzione, valore] : opzioni_prova()) {
      if (opzione == "--dati" || opzione == "--param") continue;
      if (std::find(m.accetta.begin(), m.accetta.end(), opzione) != m.accetta.end()) continue;
      const bool sceglie_modo = contiene(modi_scelti, " " + opzione + " ");
      if (sceglie_modo && std::string(m.nomina).empty()) continue;
      casi.push_back({std::string(m.nomina) + " " + m.richiede + " " + opzione + " " + valore,
                      {opzione, sceglie_modo ? "" : m.nome}});
    }
  // Every option given an empty value.
  for (const auto& [opzione, valore] : opzioni_prova())
    if (!valore.empty() && opzione != "--dati")
      casi.push_back({opzione + " \"\"", {opzione + " con un valore vuoto"}});
  // Rules on values and on pairs of options.
  casi.push_back({"--esempio 1 --param dt=100", {"--param dt non si combina con --esempio"}});
  casi.push_back({"--pareti 1 --uscita orario", {"--uscita non si combina con una serie"}});
  casi.push_back({"--pareti 1 --parete 2", {"--parete non si combina con --pareti"}});
  casi.push_back({"--caratteristiche --pareti 1 --parete 2", {"--parete non si combina con --pareti"}});
  casi.push_back({"--province 1 --provincia 2", {"--provincia non si combina con --province"}});
  casi.push_back({"--sezione --parete 2", {"--sezione richiede --grafici CARTELLA"}});
  casi.push_back({"--parete 1 --parete 2", {"--parete ripetuta"}});
  casi.push_back({"--uscita orario --mappa cop --dimensiona", {"--mappa", "--dimensiona"}});
  casi.push_back({"--dati \"\"", {"--dati con un valore vuoto"}});
  for (const auto& c : casi) {
    const Esito e = esegui(c.argomenti.rfind("--dati", 0) == 0 ? c.argomenti : opz(c.argomenti), out);
    EXPECT_EQ(e.stato, 2) << c.argomenti << "\n" << e.uscita;
    for (const auto& n : c.nomina) EXPECT_TRUE(contiene(e.uscita, n)) << c.argomenti << "\n" << e.uscita;
    EXPECT_TRUE(contiene(e.uscita, "(quintaro-batch --help per le opzioni)")) << c.argomenti;
  }
}

TEST_F(Batch, LAiutoElencaIModiComeLiAccetta) {
  const std::string h = esegui("--help", out).uscita;
  const auto inizio = h.find("\nModi:");
  ASSERT_NE(inizio, std::string::npos) << h;
  const std::string parte = h.substr(inizio, h.find("\nStato di uscita") - inizio);
  for (const auto& m : modi_prova()) {
    const std::string testa = m.voce;
    const auto riga = parte.find("\n  " + testa);
    ASSERT_NE(riga, std::string::npos) << testa << "\n" << parte;
    // The mode's lines run to the next line that starts a mode.
    const auto fine = parte.find("\n  -", riga + 3);
    const std::string voce = parte.substr(riga, fine == std::string::npos ? std::string::npos : fine - riga);
    for (const auto& a : m.accetta)
      if (!contiene(m.nomina, a)) EXPECT_TRUE(contiene(voce + " ", " " + a + " ") || contiene(voce + "\n", " " + a + "\n")) << a << " in\n" << voce;
  }
  // Accented letters, as everywhere the user reads.
  for (const char* v : {"piu'", "e'", "capacita'", "profondita'", "cosi'", " ne --"})
    EXPECT_FALSE(contiene(h, v)) << v;
}

TEST_F(Batch, UnaRegolaPerINumeri) {
  // A sign is read by every number option; blanks are not; list and date pieces are plain
  // digits, since '-' marks a range there. The range is checked after.
  struct Caso {
    const char* argomenti;
    int stato;
    const char* messaggio;
  } casi[] = {
      {"--caratteristiche --parete +1", 0, "Parete 1: MATTONE 250"},
      {"--caratteristiche --parete 1,0", 0, "Parete 1: MATTONE 250"},
      {"--caratteristiche --parete -0", 2, "numero di parete non valido: \"-0\" (atteso un intero fra 1"},
      {"--caratteristiche --parete 1.5", 2, "numero di parete non valido"},
      {"--caratteristiche --parete \" 1\"", 2, "numero di parete non valido"},
      {"--caratteristiche --pareti +1", 2, "lista di pareti non valida"},
      {"--caratteristiche --param alfa_esterno=+25", 0, "Parete 1: MATTONE 250"},
      {"--caratteristiche --param \"alfa_esterno= 25\"", 2, "parametro non valido"},
      {"--giorni -0", 2, "numero di giorni non valido"},
      {"--giorno +1/1", 2, "giorno non valido"},
      {"--dt -0", 2, "--dt: "},
      {"--dimensiona --ore-critiche -1", 2, "numero di ore critiche non valido"},
  };
  for (const auto& c : casi) {
    const Esito e = esegui(opz(c.argomenti), out);
    EXPECT_EQ(e.stato, c.stato) << c.argomenti << "\n" << e.uscita;
    EXPECT_TRUE(contiene(e.uscita, c.messaggio)) << c.argomenti << "\n" << e.uscita;
  }
}

TEST_F(BatchDimensiona, RiepilogoSullUscitaStandardSenzaIlTabulato) {
  // The CSV alone on standard output; the study's table only when --report - asks for it.
  Esito e = esegui(opz("--dimensiona --riepilogo - 2>/dev/null"), out);
  ASSERT_EQ(e.stato, 0) << e.uscita;
  EXPECT_EQ(e.uscita.rfind("provincia;nome_provincia;", 0), 0u) << e.uscita.substr(0, 300);
  EXPECT_FALSE(contiene(e.uscita, "Taglia scelta"));
  e = esegui(opz("--dimensiona --riepilogo - --report - 2>/dev/null"), out);
  ASSERT_EQ(e.stato, 0) << e.uscita;
  EXPECT_TRUE(contiene(e.uscita, "provincia;nome_provincia;"));
  EXPECT_TRUE(contiene(e.uscita, "Taglia scelta"));
  // --ore-critiche -0 is 0, like any number option's "-0".
  EXPECT_EQ(esegui(opz("--dimensiona --ore-critiche -0 --riepilogo " + out.file("d.csv")), out).stato, 0);
}

// A heat pump too small for the room is said on standard error, once, with its figures; one
// that never leaves the room below the band at full output says nothing (in Frosinone the
// default size, balance at 1 °C, leaves one such hour: the sizing study's rule warns).
TEST_F(Batch, PompaSottodimensionataSuStandardError) {
  const Esito normale = esegui(opz("--uscita globali --param t_bilancio_pdc=0.5"), out);
  ASSERT_EQ(normale.stato, 0) << normale.uscita;
  EXPECT_EQ(normale.uscita.find("sottodimensionata"), std::string::npos) << normale.uscita;
  const Esito piccola = esegui(opz("--uscita globali --param t_bilancio_pdc=12"), out);
  ASSERT_EQ(piccola.stato, 0) << piccola.uscita;
  const std::string atteso = "quintaro-batch: pompa di calore sottodimensionata: ";
  const std::size_t p = piccola.uscita.find(atteso);
  ASSERT_NE(p, std::string::npos) << piccola.uscita;
  EXPECT_EQ(piccola.uscita.find(atteso, p + 1), std::string::npos);
  EXPECT_NE(piccola.uscita.find("W dispersi"), std::string::npos) << piccola.uscita;
  EXPECT_NE(piccola.uscita.find("--dimensiona --parete 1 --provincia 38"), std::string::npos);
  // The reproducer of the single rule: wall 1 in Belluno with the balance at -6 °C leaves 24
  // hours below the band at full output, which the sizing study refuses; it warns, with them.
  const Esito belluno = esegui(dati_spediti() + "--uscita globali --provincia 13 --param t_bilancio_pdc=-6", out);
  ASSERT_EQ(belluno.stato, 0) << belluno.uscita;
  EXPECT_NE(belluno.uscita.find("sottodimensionata: 24 ore sotto la banda a piena potenza"),
            std::string::npos) << belluno.uscita;
}

// The heat pump given in kW at A7/W35: the balance temperature that gives it is the one the
// report prints, stderr says both; outside the possible sizes a refusal with the range; with
// t_bilancio_pdc too, or where no single wall is computed, a usage error.
TEST_F(Batch, PotenzaPdcInKw) {
  const Esito kw = esegui(dati_spediti() + "--uscita globali --param potenza_pdc=3.5 --report " + out.file("kw.txt"), out);
  ASSERT_EQ(kw.stato, 0) << kw.uscita;
  EXPECT_NE(kw.uscita.find("pompa di calore di 3.50 kW a A7/W35: temperatura di bilancio"), std::string::npos)
      << kw.uscita;
  EXPECT_NE(out.leggi("kw.txt").find("temperatura bilancio pdc              : 2.0"), std::string::npos);
  const Esito troppo = esegui(opz("--uscita globali --param potenza_pdc=500"), out);
  EXPECT_EQ(troppo.stato, 1);
  EXPECT_NE(troppo.uscita.find("le taglie vanno da"), std::string::npos) << troppo.uscita;
  EXPECT_EQ(esegui(opz("--param potenza_pdc=3 --param t_bilancio_pdc=1"), out).stato, 2);
  EXPECT_EQ(esegui(opz("--pareti 1-2 --province 1 --param potenza_pdc=3 --riepilogo -"), out).stato, 2);
  EXPECT_EQ(esegui(opz("--param potenza_pdc=0"), out).stato, 2);
}

// --zona: one opaque element to outdoor air is --parete with that area, output for output;
// a zone of several elements runs, sizes its heat pump, and names the elements it warns of;
// a wrong line is exit 2 with file, line and column.
TEST_F(Batch, ZonaDaTabella) {
  const std::string una = out.file("una.csv");
  {
    std::ofstream f(una);
    f << "elemento;quantita;confine;valore;etichetta\n1;73,5;esterno;;parete sud\n";
  }
  for (const char* uscita : {"orario", "bilanci", "critici"}) {
    const Esito a = esegui(opz("--zona " + una + " --uscita " + uscita + " --righe -"), out);
    const Esito b =
        esegui(opz("--parete 1 --param superficie=73.5 --uscita " + std::string(uscita) + " --righe -"), out);
    EXPECT_EQ(a.stato, 0) << a.uscita;
    EXPECT_EQ(a.uscita, b.uscita) << uscita;
  }
  const std::string casa = out.file("casa.csv");
  {
    std::ofstream f(casa);
    f << "elemento;quantita;confine;valore;etichetta\n"
         "1;40;esterno;;parete nord\n"
         "2;30;non_riscaldato;0,5;parete verso il box\n"
         "psi:0,3;20;esterno;;spigoli\n";
  }
  const Esito z = esegui(opz("--zona " + casa + " --pavimento 80 --uscita globali"), out);
  EXPECT_EQ(z.stato, 0) << z.uscita;
  for (const char* t : {"Zona: casa (3 elementi)", "Carico termico di progetto",
                        "Energia dispersa per elemento nella stagione", "parete verso il box",
                        "per m² di pavimento (80.0 m²)"})
    EXPECT_NE(z.uscita.find(t), std::string::npos) << t;
  const Esito csv = esegui(opz("--zona " + casa + " --uscita globali --elementi -"), out);
  EXPECT_EQ(csv.stato, 0) << csv.uscita;
  EXPECT_EQ(csv.uscita.rfind("n;elemento;tipo;confine;U_o_psi;", 0), 0u) << csv.uscita;
  EXPECT_NE(csv.uscita.find("\n2;parete verso il box;opaca;non_riscaldato;"), std::string::npos);
  EXPECT_NE(csv.uscita.find("\n;totale;"), std::string::npos);
  EXPECT_EQ(csv.uscita.find("Carico termico"), std::string::npos) << "only the CSV on stdout";
  const Esito s = esegui(opz("--zona " + casa + " --dimensiona"), out);
  EXPECT_EQ(s.stato, 0) << s.uscita;
  EXPECT_NE(s.uscita.find("zona: casa (3 elementi)"), std::string::npos) << s.uscita;
  // Its charts and document are the zone's, named so: no file claims wall 1.
  const std::string grafici = out.file("grafici_zona");
  const Esito g = esegui(opz("--zona " + casa + " --grafici " + grafici + " --relazione " +
                             out.file("zona.pdf")),
                         out);
  EXPECT_EQ(g.stato, 0) << g.uscita;
  for (const char* f : {"zona_andamento_flussi.png", "zona_andamento_regolazione.svg",
                        "zona_perdite_elementi.png", "zona_perdite_elementi.svg"})
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(grafici) / f)) << f;
  for (const auto& f : std::filesystem::directory_iterator(grafici))
    EXPECT_EQ(f.path().filename().string().find("parete"), std::string::npos) << f.path();
  EXPECT_GT(std::filesystem::file_size(out.file("zona.pdf")), 10000u);
  // Wall 3 is unstable at 240 s: the refusal names the element.
  {
    std::ofstream f(casa, std::ios::app);
    f << "3;10;esterno;;parete intonacata\n";
  }
  const Esito r = esegui(opz("--zona " + casa), out);
  EXPECT_EQ(r.stato, 1);
  EXPECT_NE(r.uscita.find("elemento 4 \"parete intonacata\""), std::string::npos) << r.uscita;
  EXPECT_EQ(esegui(opz("--zona " + casa + " --dt auto --uscita globali"), out).stato, 0);

  const struct {
    const char* riga;
    const char* atteso;
  } sbagliate[] = {{"1;40;fuori;;x", "riga 3, colonna 3 (confine)"},
                   {"1;-4;esterno;;x", "riga 3, colonna 2 (quantita)"},
                   {"psi:x;4;esterno;;x", "riga 3, colonna 1 (elemento)"}};
  for (const auto& k : sbagliate) {
    const std::string f = out.file("sbagliata.csv");
    std::ofstream(f) << "elemento;quantita;confine;valore;etichetta\n1;40;esterno;;a\n" << k.riga << "\n";
    const Esito e = esegui(opz("--zona " + f), out);
    EXPECT_EQ(e.stato, 2) << k.riga;
    EXPECT_NE(e.uscita.find(f + ": " + k.atteso), std::string::npos) << e.uscita;
  }
  const Esito insieme = esegui(opz("--zona " + una + " --parete 2"), out);
  EXPECT_EQ(insieme.stato, 2);
  EXPECT_NE(insieme.uscita.find("--zona non si combina con --parete"), std::string::npos) << insieme.uscita;
}

// The map and the comparison take the zone: the map per m² of floor (none without it), the
// comparison's walls in place of one opaque element's.
TEST_F(Batch, MappaEConfrontoDellaZona) {
  const std::string casa = out.file("casa.csv");
  std::ofstream(casa) << "elemento;quantita;confine;valore;etichetta\n"
                         "psi:0,3;20;esterno;;spigoli\n"
                         "1;40;esterno;;parete nord\n"
                         "2;30;non_riscaldato;0,5;parete verso il box\n";
  const Esito m = esegui(opz("--zona " + casa + " --pavimento 80 --mappa riscaldamento --riepilogo -"), out);
  EXPECT_EQ(m.stato, 0) << m.uscita;
  EXPECT_NE(m.uscita.find("\n1;PROVA;E;2500;;zona casa (3 elementi);"), std::string::npos) << m.uscita;
  const Esito senza = esegui(opz("--zona " + casa + " --mappa riscaldamento --riepilogo -"), out);
  EXPECT_EQ(senza.stato, 1);
  EXPECT_NE(senza.uscita.find("superficie del pavimento della zona non data"), std::string::npos);
  const Esito c = esegui(opz("--zona " + casa + " --confronta 1,2 --riepilogo " + out.file("c.csv")), out);
  EXPECT_EQ(c.stato, 0) << c.uscita;
  EXPECT_NE(c.uscita.find("al posto di quella dell'elemento 2 «parete nord»"), std::string::npos) << c.uscita;
  EXPECT_NE(out.leggi("c.csv").find(";2;parete nord;2;MATTONE ISOLATO;"), std::string::npos);
  // The document of a zone's comparison says whose it is.
  const Esito cr = esegui(opz("--zona " + casa + " --confronta 1,2 --relazione " + out.file("c.html")), out);
  EXPECT_EQ(cr.stato, 0) << cr.uscita;
  const std::string html = out.leggi("c.html");
  EXPECT_NE(html.find("Calcolato per: zona &quot;casa&quot; (3 elementi), al posto della parete dell&#39;elemento 2"),
            std::string::npos)
      << html.substr(0, 3000);
  const struct {
    std::string argomenti;
    const char* atteso;
  } rifiutati[] = {
      {"--zona " + casa + " --confronta 1,2 --elemento-confronto 1", "è ponte termico"},
      {"--zona " + casa + " --confronta 1,2 --elemento-confronto 4", "non è nella zona"},
      {"--confronta 1,2 --elemento-confronto 2", "--elemento-confronto vale solo con --zona"},
  };
  for (const auto& k : rifiutati) {
    const Esito e = esegui(opz(k.argomenti), out);
    EXPECT_EQ(e.stato, 2) << k.argomenti;
    EXPECT_NE(e.uscita.find(k.atteso), std::string::npos) << e.uscita;
  }
}

// Two outputs naming one file: refused before any run, naming both, nothing written. Names
// are compared resolved ("./a.txt") and, when the file exists, by device and inode.
TEST_F(Batch, DueUsciteSulloStessoFileRifiutate) {
  std::filesystem::create_directory(out.file("sub"));
  out.scrivi("esiste.txt", "di prima");
  std::filesystem::create_hard_link(out.file("esiste.txt"), out.file("fisico.txt"));
  std::filesystem::create_symlink(out.file("sub"), out.file("via"));
  const std::string d = out.str();
  struct Caso {
    std::string argomenti, nomina;
  } casi[] = {
      {"--relazione " + d + "a.html --report " + d + "a.html", "--report " + d + "a.html e --relazione " + d + "a.html"},
      {"--confronta 1,2 --provincia 38 --relazione " + d + "a.html --report " + d + "a.html", "indicano lo stesso file"},
      {"--report " + d + "a.txt --righe " + d + "a.txt", "--report " + d + "a.txt e --righe " + d + "a.txt"},
      {"--dimensiona --righe " + d + "x.csv --riepilogo " + d + "x.csv", "--righe " + d + "x.csv e --riepilogo"},
      {"--report " + d + "a.txt --report " + d + "./a.txt", "--report " + d + "a.txt e --report " + d + "./a.txt"},
      {"--report " + d + "sub/r.txt --righe " + d + "via/r.txt", "indicano lo stesso file"},
      {"--report " + d + "esiste.txt --righe " + d + "fisico.txt", "indicano lo stesso file"},
  };
  for (const auto& c : casi) {
    const Esito e = esegui(opz(c.argomenti), out);
    EXPECT_EQ(e.stato, 2) << c.argomenti << "\n" << e.uscita;
    EXPECT_TRUE(contiene(e.uscita, c.nomina)) << c.argomenti << "\n" << e.uscita;
    EXPECT_TRUE(contiene(e.uscita, "indicano lo stesso file")) << e.uscita;
    for (const char* f : {"a.html", "a.txt", "x.csv", "sub/r.txt"}) EXPECT_FALSE(std::filesystem::exists(out.file(f))) << f;
  }
  EXPECT_EQ(out.leggi("esiste.txt"), "di prima");
  // Standard output takes any number of outputs.
  EXPECT_EQ(esegui(opz("--uscita globali --report - --righe -"), out).stato, 0);
}

// A repeated --param name is a usage error naming it, not the last value silently; so is a
// field named twice in a project file.
TEST_F(Batch, ParametroOCampoDelProgettoRipetuto) {
  Esito e = esegui(opz("--param superficie=100 --param superficie=200 --uscita globali"), out);
  EXPECT_EQ(e.stato, 2) << e.uscita;
  EXPECT_TRUE(contiene(e.uscita, "--param superficie ripetuto")) << e.uscita;
  ASSERT_EQ(esegui(opz("--salva-progetto " + out.file("p.quintaro") + " --param dt=120"), out).stato, 0);
  std::string t = out.leggi("p.quintaro");
  const auto k = t.find("\"dt\": {");
  ASSERT_NE(k, std::string::npos) << t;
  t.insert(k, "\"dt\": {\"valore\": 60, \"unita\": \"s\"},\n    ");
  out.scrivi("doppio.quintaro", t);
  e = esegui(opz("--progetto " + out.file("doppio.quintaro") + " --uscita globali"), out);
  EXPECT_EQ(e.stato, 2) << e.uscita;
  EXPECT_TRUE(contiene(e.uscita, "campo \"parametri.dt\" ripetuto")) << e.uscita;
}

// Cosmetic and consistency: what the help says, what the messages name.
TEST_F(Batch, MessaggiCheDiconoLaCosaGiusta) {
  const Esito h = esegui("--help", out);
  EXPECT_TRUE(contiene(h.uscita, "taglie_pdc.csv")) << h.uscita;
  EXPECT_TRUE(contiene(h.uscita, "2 errore nelle opzioni o in un file")) << h.uscita;
  Esito e = esegui("--dati /dev/zero", out);
  EXPECT_EQ(e.stato, 2);
  EXPECT_TRUE(contiene(e.uscita, "\"/dev/zero\" non è una cartella")) << e.uscita;
  // A refused web page names its file once.
  std::filesystem::create_directory(out.file("r2.html"));
  e = esegui(opz("--uscita globali --relazione " + out.file("r2.html")), out);
  EXPECT_EQ(e.stato, 2) << e.uscita;
  EXPECT_TRUE(contiene(e.uscita, out.file("r2.html"))) << e.uscita;
  EXPECT_FALSE(contiene(e.uscita, out.file("r2.html") + ": " + out.file("r2.html"))) << e.uscita;
  // A project to a device, as every other output.
  e = esegui(opz("--salva-progetto /dev/null"), out);
  EXPECT_EQ(e.stato, 0) << e.uscita;
}

// Another user's link planted in the middle of an output path in a world-writable sticky
// folder: root writes nothing where it points, neither the document nor a project (no copy
// of its target, no lock left there).
TEST_F(Batch, CollegamentoAltruiNelPercorsoDUscita) {
  if (::geteuid() != 0) GTEST_SKIP() << "un collegamento di un altro utente si crea solo da root";
  std::filesystem::create_directory(out.file("riservata"));
  std::filesystem::create_directory(out.file("shared"));
  ::chmod(out.file("riservata").c_str(), 0700);
  ::chmod(out.file("shared").c_str(), 01777);
  out.scrivi("riservata/F.quintaro", "di root");
  std::filesystem::create_symlink(out.file("riservata"), out.file("shared/sub"));
  std::filesystem::create_symlink(out.file("riservata/F.quintaro"), out.file("shared/F.quintaro"));
  for (const char* l : {"shared/sub", "shared/F.quintaro"})
    ASSERT_EQ(::lchown(out.file(l).c_str(), 65534, 65534), 0) << l;
  struct Caso {
    std::string argomenti, nomina;
  } casi[] = {
      {"--uscita globali --relazione " + out.file("shared/sub/x.html"), out.file("shared/sub")},
      {"--uscita globali --report " + out.file("shared/sub/r.txt"), out.file("shared/sub")},
      {"--salva-progetto " + out.file("shared/F.quintaro"), out.file("shared/F.quintaro")},
  };
  for (const auto& c : casi) {
    const Esito e = esegui(opz(c.argomenti), out);
    EXPECT_EQ(e.stato, 2) << c.argomenti << "\n" << e.uscita;
    EXPECT_TRUE(contiene(e.uscita, "il collegamento simbolico " + c.nomina + " appartiene a un altro utente"))
        << e.uscita;
  }
  std::set<std::string> nomi;
  for (const auto& x : std::filesystem::directory_iterator(out.file("riservata")))
    nomi.insert(x.path().filename().string());
  EXPECT_EQ(nomi, std::set<std::string>{"F.quintaro"});
  EXPECT_EQ(out.leggi("riservata/F.quintaro"), "di root");
  nomi.clear();
  for (const auto& x : std::filesystem::directory_iterator(out.file("shared")))
    nomi.insert(x.path().filename().string());
  EXPECT_EQ(nomi, (std::set<std::string>{"F.quintaro", "sub"}));
}
