// Projects: a designer's case saved, reopened, computed again with the same numbers; every
// damaged or outdated file refused or reported with its field.
#include <gtest/gtest.h>

#include "common/formato.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "report/esecuzione.h"
#include "common/limiti.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "data/dati.h"
#include "engine/parete.h"
#include "engine/stato.h"
#include "progetto/progetto.h"
#include "report/tabulato.h"
#include "dati_prova.h"

using namespace quintaro;

namespace {

// Loaded once from the shipped archive folder on first call and kept for the whole run; load
// messages are discarded. Tests that edit data copy it first.
const Dati& dati_spediti() {
  static std::unique_ptr<Dati> d = [] {
    auto p = std::make_unique<Dati>();
    MessaggiRaccolti m;
    carica_dati(*p, std::string(QUINTARO_SORGENTI) + "/archivi_pareti/", m);
    return p;
  }();
  return *d;
}

// The report lines of "Calcola" on state c with choice s.
std::string calcola_righe(Calcolo& c, const SceltaCalcolo& s) {
  std::string e;
  // c.righe after the run is flattened to one string so two reports compare whole.
  EXPECT_TRUE(calcola(c, s, e)) << e;
  return righe_grezze(c.righe);
}

// Saved as text, read back, applied to a fresh start-up state: the state to run.
std::unique_ptr<Calcolo> riaperto(const Progetto& p, const Dati& d, Messaggi& m,
                                  ScegliParete scelta = ScegliParete::progetto) {
  Progetto letto;
  std::string e;
  // Goes through the text form, so every field must survive writing and parsing; no warnings are
  // expected.
  EXPECT_TRUE(leggi_progetto(testo_progetto(p), "prova.quintaro", letto, e)) << e;
  EXPECT_TRUE(letto.avvisi.empty());
  auto c = std::make_unique<Calcolo>(d, m);
  // scelta decides whether the project's own wall copy or the archive's wall is applied.
  EXPECT_TRUE(applica(letto, *c, scelta, e)) << e;
  return c;
}

// A project whose every field differs from the defaults.
Progetto progetto_pieno() {
  Progetto p;
  p.programma = "9.8.7";
  p.intestazione = {"Casa Rossi, parete nord", "Mario Rossi", "Frosinone, via Roma 1",
                    "Ing. Bianchi", "prima riga\nseconda riga: 20 °C, λ = 0,72\n\tterza"};
  double v = 1;
  // Real parameters get minimo plus a growing multiple of 0.123456789, so values differ and carry
  // many digits. Integer ones get 1.
  for (const Limite& l : limiti_parametri()) {
    double x = l.intero ? 1 : l.minimo + 0.123456789 * v;
    p.parametri.emplace_back(std::string(l.nome), x);
    v += 1;
  }
  for (auto& [nome, x] : p.parametri)
    if (nome == "dt") x = 239.5;
  p.provincia = 53;
  p.sigla_provincia = "RM";
  p.uscita = {Uscita::nodi, 31, 12, 3};
  p.parete.numero = 17;
  Tparete& w = p.parete.parete;
  w.nome = "PARETE À 8 STRATI";
  w.trasmittanza = 0.2871234;
  w.posizione = 2;
  w.tipo_parete = 3;
  // The layer fields carry a 1e-9 tail on conductivity to test digits. Layer 8 has a typed
  // resistance of 0.17, and layers 3 and 6 have code 0 with no archive material.
  for (int k = 1; k <= 8; ++k) {
    w.materiale[k] = "strato " + std::to_string(k);
    w.lambda_cond[k] = 0.01 * k + 1e-9;
    w.spessore[k] = 10.5 * k;
    w.resistenza[k] = k == 8 ? 0.17 : 0;
    w.codice[k] = k % 3 == 0 ? 0 : 10 + k;
    // Layer 1's density is 1501.25, the string a damaged-file case replaces.
    if (w.codice[k] >= 1) p.parete.materiali[k] = {"MAT " + std::to_string(k), 0, 800.0 + k, 1500.25 + k, {}};
  }
  p.impronta_clima = "fnv1a64:0123456789abcdef";
  p.impronta_pdc = "fnv1a64:fedcba9876543210";
  // Comparison walls 1, 5, 16: turning the 1 into 5 makes a duplicate.
  p.studi = {12, {1, 5, 16}, "cop"};
  return p;
}

}  // namespace

TEST(Progetto, OgniCampoTornaUgualeDalFile) {
  const Progetto p = progetto_pieno();
  const std::string t = testo_progetto(p);
  Progetto letto;
  std::string e;
  ASSERT_TRUE(leggi_progetto(t, "pieno.quintaro", letto, e)) << e;
  EXPECT_TRUE(letto.avvisi.empty());
  EXPECT_TRUE(stesso_progetto(p, letto));
  EXPECT_EQ(letto.programma, "9.8.7");
  EXPECT_EQ(letto.intestazione.note, p.intestazione.note);
  for (std::size_t k = 0; k < p.parametri.size(); ++k) EXPECT_EQ(letto.parametri[k], p.parametri[k]);
  // Writing is deterministic, so a read project writes back byte for byte.
  EXPECT_EQ(testo_progetto(letto), t);  // written again, the same bytes
  // Readable: parameters by name with their unit.
  EXPECT_NE(t.find("\"capacita_ambiente\": {\n      \"valore\""), std::string::npos) << t;
  EXPECT_NE(t.find("\"unita\": \"J/°C\""), std::string::npos);
}

// Every shipped example as a project: saved, read, applied, computed: the same report.
TEST(Progetto, OgniEsempioRiapertoDaLoStessoTabulato) {
  const Dati& d = dati_spediti();
  MessaggiRaccolti m;
  // The 11 shipped examples: example 11 uses province 53 and the others 38, each with its own
  // step.
  for (std::uint16_t i = 1; i <= 11; ++i) {
    SCOPED_TRACE("esempio " + std::to_string(i));
    Calcolo c(d, m);
    c.parete_corr = parete_esempio(i);
    c.provincia_corr = i == 11 ? 53 : 38;
    c.dt = dt_esempio(c.parete_corr);
    const SceltaCalcolo s{Uscita::orario, 22, 12, 1};
    const std::string prima = calcola_righe(c, s);
    const Progetto p = progetto_da(c, s, {}, {});
    auto r = riaperto(p, d, m);
    EXPECT_FALSE(r->parete_fissata);  // the archive's wall is the project's
    EXPECT_EQ(calcola_righe(*r, p.uscita), prima);
  }
}

// The wall edited after the project was saved: the project still computes its own wall.
TEST(Progetto, PareteCambiataInArchivioOMancante) {
  Dati d = dati_spediti();
  MessaggiRaccolti m;
  Calcolo c(d, m);
  c.parete_corr = 2;
  c.dt = 100;
  const SceltaCalcolo s{Uscita::bilanci_globali, 22, 12, 1};
  const std::string prima = calcola_righe(c, s);
  const Progetto p = progetto_da(c, s, {}, {});
  // Right after saving, project and archive agree.
  EXPECT_TRUE(differenze(p, d).nessuna());

  // The archive's wall 2 gets a thicker first layer and its material a new density.
  d.pareti[2].spessore[1] += 10;
  // The density change goes to the material that wall 2's first layer points at.
  d.materiali[static_cast<std::size_t>(d.pareti[2].codice[1])].massa_vol += 100;
  const Differenze diff = differenze(p, d);
  EXPECT_TRUE(diff.parete_diversa);
  ASSERT_EQ(diff.avvisi.size(), 1u);
  // Both changes come in one warning.
  EXPECT_NE(diff.avvisi[0].find("non è più quella del progetto"), std::string::npos) << diff.avvisi[0];
  // What changed, with both values, so the designer can choose knowingly.
  const Tparete& w2 = d.pareti[2];
  const Tmateriale& m1 = d.materiali[static_cast<std::size_t>(w2.codice[1])];
  for (const std::string& atteso :
       {"strato 1: spessore " + fr(w2.spessore[1], 0, 1) + " mm (nel progetto " +
            fr(w2.spessore[1] - 10, 0, 1) + " mm)",
        "strato 1: densità " + fr(m1.massa_vol, 0, 0) + " kg/m³ (nel progetto " +
            fr(m1.massa_vol - 100, 0, 0) + " kg/m³)"})
    EXPECT_NE(diff.avvisi[0].find(atteso), std::string::npos) << diff.avvisi[0];
  auto r = riaperto(p, d, m);
  // By default the project's copy is fixed on the state, so the saved report comes back.
  ASSERT_TRUE(r->parete_fissata);
  EXPECT_EQ(calcola_righe(*r, p.uscita), prima);
  auto a = riaperto(p, d, m, ScegliParete::archivio);
  // Choosing the archive computes the edited wall, and the report changes.
  EXPECT_NE(calcola_righe(*a, p.uscita), prima);

  // Wall 2 gone from the archive: the copy alone, and the archive cannot be chosen.
  d.n_pareti = 1;
  const Differenze via = differenze(p, d);
  EXPECT_TRUE(via.parete_mancante);
  EXPECT_NE(via.avvisi[0].find("non è più nell'archivio"), std::string::npos);
  auto r2 = riaperto(p, d, m);
  EXPECT_EQ(calcola_righe(*r2, p.uscita), prima);
  Calcolo x(d, m);
  std::string e;
  EXPECT_FALSE(applica(p, x, ScegliParete::archivio, e));
  EXPECT_NE(e.find("non è nell'archivio"), std::string::npos) << e;
  EXPECT_EQ(x.parete_corr, 0);  // refused: nothing changed
}

// A project made from an edited wall (not the archive's) gives the report of that wall.
TEST(Progetto, PareteModificataNelProgetto) {
  const Dati& d = dati_spediti();
  MessaggiRaccolti m;
  Calcolo c(d, m);
  auto propria = std::make_shared<PareteFissata>();
  ASSERT_TRUE(parete_dell_archivio(d, 3, *propria));
  // Layer 1 becomes half as thick again, so the report must differ from archive wall 3's at the
  // same step.
  propria->parete.spessore[1] *= 1.5;
  propria->parete.nome = "MODIFICATA";
  c.parete_fissata = propria;
  c.parete_corr = 3;
  c.dt = 100;
  const SceltaCalcolo s{Uscita::orario, 5, 1, 2};
  const std::string prima = calcola_righe(c, s);
  EXPECT_NE(prima, [&] {
    Calcolo a(d, m);
    a.parete_corr = 3;
    a.dt = 100;
    return calcola_righe(a, s);
  }());
  const Progetto p = progetto_da(c, s, {}, {});
  EXPECT_TRUE(differenze(p, d).parete_diversa);
  auto r = riaperto(p, d, m);
  EXPECT_EQ(calcola_righe(*r, p.uscita), prima);
  // The examples stay the archive's walls while the project is open.
  std::string e;
  Calcolo es(d, m);
  // Examples give the same lines on the reopened state as on a fresh one, ignoring the fixed wall,
  // which stays set.
  ASSERT_TRUE(esegui_esempi(es, 3, e)) << e;
  ASSERT_TRUE(esegui_esempi(*r, 3, e)) << e;
  EXPECT_EQ(righe_grezze(r->righe), righe_grezze(es.righe));
  EXPECT_TRUE(r->parete_fissata);
}

TEST(Progetto, ClimaEPompaDiCaloreCambiati) {
  auto d = test::dati_prova();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  const Progetto p = progetto_da(c, {}, {}, {});
  EXPECT_FALSE(p.impronta_clima.empty());
  EXPECT_FALSE(p.impronta_pdc.empty());
  EXPECT_TRUE(differenze(p, *d).nessuna());
  // Climate values are stored per province in blocks of 8760; value 4000 of province 38's block
  // moves by 0.1.
  d->clima_province[(38 - 1) * 8760 + 4000] += 0.1;
  Differenze diff = differenze(p, *d);
  EXPECT_TRUE(diff.clima_cambiato);
  EXPECT_FALSE(diff.pdc_cambiata);
  ASSERT_EQ(diff.avvisi.size(), 1u);
  EXPECT_NE(diff.avvisi[0].find("dati climatici della provincia 38 sono cambiati"), std::string::npos);
  d->pdc.tab_cop[3][2] += 0.01;
  diff = differenze(p, *d);
  EXPECT_TRUE(diff.pdc_cambiata);
  ASSERT_EQ(diff.avvisi.size(), 2u);
  EXPECT_NE(diff.avvisi[1].find("pompa di calore"), std::string::npos);
  // Another province's climate is not this project's.
  d->clima_province[(38 - 1) * 8760 + 4000] -= 0.1;
  d->clima_province[(12 - 1) * 8760 + 4000] += 5;
  // A change in province 12's block does not flag this project's climate.
  EXPECT_FALSE(differenze(p, *d).clima_cambiato);
}

// Each damaged file: refused naming the file, the field and why; nothing read.
TEST(Progetto, FileGuastiRifiutatiColCampo) {
  const std::string buono = testo_progetto(progetto_pieno());
  // Replaces the first occurrence of da. The EXPECT_NE fails the test if the pattern is gone from
  // the saved text, rather than testing the intact file.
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
  // Each case breaks one thing. The cases include a newer format, a cut or empty text (the message
  // gives the line), a top-level array and 100000 nested brackets. Others are missing or misspelt
  // required fields, values out of range or of the wrong type, a wrong unit, and keys written
  // twice.
  const Caso casi[] = {
      {cambia("\"formato\": 1", "\"formato\": 3"), {"formato 3", "Aggiornare Quintaro"}},
      {buono.substr(0, buono.size() / 2), {"p.quintaro, riga ", "troncato"}},
      {"", {"p.quintaro, riga 1", "troncato"}},
      {"[1, 2]", {"p.quintaro: non è un progetto", ""}},
      {std::string(100000, '['), {"annidate", ""}},
      {cambia("\"formato\": 1,", ""), {"campo \"formato\": manca", ""}},
      {cambia("\"valore\": 239.5", "\"valore\": 0.5"),
       {"campo \"parametri.dt.valore\"", "ammesso un valore da 1 a 3600 s"}},
      {cambia("\"unita\": \"s\"", "\"unita\": \"min\""), {"campo \"parametri.dt.unita\"", "\"min\" invece di \"s\""}},
      {cambia("\"tipo\": \"nodi\"", "\"tipo\": \"tutto\""), {"campo \"uscita.tipo\"", "sconosciuto"}},
      {cambia("\"giorno\": \"31/12\"", "\"giorno\": \"29/ 2\""), {"campo \"uscita.giorno\"", "non è una data"}},
      {cambia("\"giorni\": 3", "\"giorni\": 4"), {"campo \"uscita.giorni\"", "da 1 a 3"}},
      {cambia("\"numero\": 53", "\"numero\": 111"), {"campo \"provincia.numero\"", "da 1 a 110"}},
      {cambia("\"numero\": 17", "\"numero\": \"17\""), {"campo \"parete.numero\"", "deve essere un numero"}},
      {cambia("\"rho\": 1501.25", "\"rho\": -1"), {"campo \"parete.strati[1].rho\"", "densità"}},
      {cambia("\"titolo\": \"Casa Rossi, parete nord\"", "\"titolo\": \"a\\nb\""),
       {"campo \"intestazione.titolo\"", "a capo"}},
      {cambia("\"pareti_confronto\": [\n      1,", "\"pareti_confronto\": [\n      5,"),
       {"campo \"studi.pareti_confronto\"", "ripetuta"}},
      {cambia("\"grandezza_mappa\": \"cop\"", "\"grandezza_mappa\": \"pioggia\""),
       {"campo \"studi.grandezza_mappa\"", "sconosciuta"}},
      {cambia("\"impronte\"", "\"impronta\""), {"campo \"impronte\": manca", ""}},
      // A field named twice: which value was meant cannot be known.
      {cambia("\"dt\": {", "\"dt\": {\"valore\": 60, \"unita\": \"s\"},\n    \"dt\": {"),
       {"campo \"parametri.dt\" ripetuto", ""}},
      {cambia("\"provincia\": {", "\"provincia\": {\"numero\": 19, \"sigla\": \"BZ\"},\n  \"provincia\": {"),
       {"campo \"provincia\" ripetuto", ""}},
      {cambia("\"rho\": 1501.25", "\"rho\": 1501.25, \"rho\": 10"), {"campo \"parete.strati[1].rho\" ripetuto", ""}},
  };
  for (const Caso& k : casi) {
    Progetto out;
    // A sentinel: a refused file must leave the output project as it was.
    out.provincia = 7;
    std::string e;
    EXPECT_FALSE(leggi_progetto(k.testo, "p.quintaro", out, e)) << k.attesi[0];
    for (const std::string& a : k.attesi) EXPECT_NE(e.find(a), std::string::npos) << e << "\n  atteso: " << a;
    EXPECT_EQ(out.provincia, 7);  // untouched
  }
}

TEST(Progetto, CampiSconosciutiEAggiuntiDopoSonoAvvisi) {
  std::string t = testo_progetto(progetto_pieno());
  t.insert(t.find("\"programma\""), "\"colore\": \"blu\",\n  ");
  const std::string mn = "\"modello_nodi\": {\n      \"valore\": 1.0,\n      \"unita\": \"\"\n    }";
  const std::size_t k = t.find(mn);
  ASSERT_NE(k, std::string::npos) << t;
  // modello_nodi is swapped for an unknown parameter, giving three warnings in file order: unknown
  // top-level field, missing parameter, ignored parameter.
  t.replace(k, mn.size(), "\"futuro\": {\"valore\": 3, \"unita\": \"\"}");
  Progetto p;
  std::string e;
  ASSERT_TRUE(leggi_progetto(t, "p.quintaro", p, e)) << e;
  ASSERT_EQ(p.avvisi.size(), 3u);
  EXPECT_NE(p.avvisi[0].find("campo sconosciuto \"colore\" ignorato"), std::string::npos) << p.avvisi[0];
  EXPECT_NE(p.avvisi[1].find("\"parametri.modello_nodi\" assente"), std::string::npos) << p.avvisi[1];
  EXPECT_NE(p.avvisi[2].find("\"parametri.futuro\" ignorato"), std::string::npos) << p.avvisi[2];
  // The missing parameter is still listed, last, with 0 instead of the saved 1.
  EXPECT_EQ(p.parametri.back(), (std::pair<std::string, double>{"modello_nodi", 0}));
}

TEST(Progetto, IntestazioneInTestaAlTabulato) {
  auto d = test::dati_prova();
  MessaggiRaccolti m;
  Calcolo c(*d, m);
  const SceltaCalcolo s{Uscita::bilanci_globali, 22, 12, 1};
  const std::string senza = calcola_righe(c, s);
  Intestazione i;
  i.titolo = "Casa Rossi";
  i.note = "#non una tabella\n@non un titolo";
  auto r = riaperto(progetto_da(c, s, {}, i), *d, m);
  const std::string con = calcola_righe(*r, s);
  EXPECT_EQ(con.find("@Progetto\ntitolo      : Casa Rossi\n"), 0u) << con.substr(0, 200);
  // Note lines after the first are indented 14 columns, so a line starting with # or @ never
  // begins a report line.
  EXPECT_NE(con.find("note        : #non una tabella\n              @non un titolo\n"), std::string::npos) << con;
  // Everything after the header block is the report without a header.
  EXPECT_EQ(con.substr(con.size() - senza.size()), senza);
  EXPECT_TRUE(righe_intestazione({}).empty());
  // A long note goes on between words under its first line: no word cut, nothing lost.
  Intestazione lunga;
  std::string parole;
  // 40 words of about 15 characters each, far past one line, so the note must wrap.
  for (int k = 0; k < 40; ++k) parole += (k ? " " : "") + std::string("condensazione") + std::to_string(k);
  lunga.note = parole;
  lunga.committente = "Condominio «Via dei Tigli»";
  const std::vector<std::string> v = righe_intestazione(lunga);
  ASSERT_GT(v.size(), 4u);
  EXPECT_EQ(v[1], "committente : Condominio «Via dei Tigli»");
  std::string riletto;
  for (std::size_t k = 2; k < v.size(); ++k) {
    // Each line stays within 100 characters as n_caratteri counts them. The first carries the
    // label and the rest 14 spaces.
    EXPECT_LE(n_caratteri(v[k]), 100u) << v[k];
    EXPECT_EQ(v[k].substr(0, 14), k == 2 ? "note        : " : "              ");
    riletto += (k == 2 ? "" : " ") + v[k].substr(14);
  }
  // Joined back with single spaces, the pieces give the note exactly.
  EXPECT_EQ(riletto, parole);
}

TEST(Progetto, SalvatoConLaRegolaDelloScrittore) {
  // The process id keeps concurrent runs in separate folders.
  const auto dir = std::filesystem::temp_directory_path() / ("quintaro_progetto_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string f = (dir / "casa.quintaro").string();
  Progetto p = progetto_pieno();
  Impronta letta;
  ASSERT_TRUE(salva_progetto(f, p, letta).ok());
  p.intestazione.titolo = "seconda";
  ASSERT_TRUE(salva_progetto(f, p, letta).ok());
  // Saving over an existing project leaves the previous file as .bak.
  EXPECT_TRUE(std::filesystem::exists(f + ".bak"));
  Progetto q;
  Impronta vista;
  std::string e;
  ASSERT_TRUE(apri_progetto(f, q, vista, e)) << e;
  EXPECT_TRUE(stesso_progetto(p, q));
  // Opening yields the same fingerprint that the save recorded in letta.
  EXPECT_EQ(vista, letta);
  // Another program changed it since: nothing written.
  std::ofstream(f, std::ios::app) << " ";
  p.intestazione.titolo = "terza";
  const Scrittura s = salva_progetto(f, p, letta);
  EXPECT_EQ(s.esito, EsitoScrittura::cambiato_su_disco);
  EXPECT_NE(s.messaggio.find("casa.quintaro"), std::string::npos);
  ASSERT_TRUE(apri_progetto(f, q, vista, e)) << e;
  // The refused save wrote nothing; the title is still the second one.
  EXPECT_EQ(q.intestazione.titolo, "seconda");
  EXPECT_FALSE(apri_progetto((dir / "nessuno.quintaro").string(), q, vista, e));
  EXPECT_NE(e.find("non esiste"), std::string::npos) << e;
  // The folder keeps the project and its copy, no lock file of ours.
  std::vector<std::string> nomi;
  for (const auto& x : std::filesystem::directory_iterator(dir)) nomi.push_back(x.path().filename().string());
  std::sort(nomi.begin(), nomi.end());
  // Only the project and its copy remain, with no lock file.
  EXPECT_EQ(nomi, (std::vector<std::string>{"casa.quintaro", "casa.quintaro.bak"}));
  std::filesystem::remove_all(dir);
}

// Where a project save goes: a large file that cannot be a project is not replaced, and said
// so; a device or a FIFO takes it as any other output; a link another user planted in a
// shared folder is refused before anything is read, copied or locked there.
TEST(Progetto, SalvataggioSuFileNonProgettoDispositivoOCollegamentoAltrui) {
  const auto dir = std::filesystem::temp_directory_path() / ("quintaro_dove_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const Progetto p = progetto_pieno();
  const std::string grande = (dir / "grande.quintaro").string();
  // 2 << 20 = 2 MiB of 'x', too large to be a project.
  std::ofstream(grande) << std::string(2 << 20, 'x');
  Impronta letta;
  Scrittura s = salva_progetto(grande, p, letta);
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.messaggio.find("non è un progetto e non viene sostituito"), std::string::npos) << s.messaggio;
  // The refusal does not blame another program.
  EXPECT_EQ(s.messaggio.find("creato da un altro programma"), std::string::npos) << s.messaggio;
  EXPECT_EQ(std::filesystem::file_size(grande), std::size_t{2} << 20);
  letta = {};
  s = salva_progetto("/dev/null", p, letta);
  EXPECT_TRUE(s.ok()) << s.messaggio;
  const std::string fifo = (dir / "tubo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string letto;
  // Opening a FIFO for writing waits for a reader, so the reader runs in its own thread and
  // collects everything written.
  std::thread lettore([&] {
    std::ifstream f(fifo);
    letto.assign(std::istreambuf_iterator<char>(f), {});
  });
  letta = {};
  s = salva_progetto(fifo, p, letta);
  lettore.join();
  EXPECT_TRUE(s.ok()) << s.messaggio;
  EXPECT_EQ(letto, testo_progetto(p));
  // A lock that cannot be taken names the project, not the data folder.
  letta = {};
  // The parent folder does not exist, so the lock cannot be taken.
  s = salva_progetto((dir / "manca" / "x.quintaro").string(), p, letta);
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.messaggio.find("cartella del progetto " + (dir / "manca" / "x.quintaro").string()), std::string::npos)
      << s.messaggio;
  EXPECT_EQ(s.messaggio.find("cartella dei dati"), std::string::npos) << s.messaggio;
  // Giving a link to another user needs root; otherwise the folder is removed and the rest
  // skipped.
  if (::geteuid() != 0) {
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "un collegamento di un altro utente si crea solo da root";
  }
  // Another user's link in a world-writable sticky folder, to a file only root may write.
  const auto riservata = dir / "riservata", condivisa = dir / "condivisa";
  std::filesystem::create_directories(riservata);
  std::filesystem::create_directories(condivisa);
  ::chmod(riservata.c_str(), 0700);
  ::chmod(condivisa.c_str(), 01777);
  std::ofstream(riservata / "segreto") << "di root";
  std::filesystem::create_symlink(riservata / "segreto", condivisa / "F.quintaro");
  // The link now belongs to uid and gid 65534, not the user running the save.
  ASSERT_EQ(::lchown((condivisa / "F.quintaro").c_str(), 65534, 65534), 0);
  letta = {};
  s = salva_progetto((condivisa / "F.quintaro").string(), p, letta);
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.messaggio.find("appartiene a un altro utente"), std::string::npos) << s.messaggio;
  std::vector<std::string> nomi;
  for (const auto& x : std::filesystem::directory_iterator(condivisa)) nomi.push_back(x.path().filename().string());
  // The refusal happens before any copy or lock is created beside the link.
  EXPECT_EQ(nomi, std::vector<std::string>{"F.quintaro"});  // no F.quintaro.bak, no lock
  std::ifstream f(riservata / "segreto");
  // The link's target keeps its content.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "di root");
  std::filesystem::remove_all(dir);
}
