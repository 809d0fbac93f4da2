// The project commands of the main window, driven as a designer would: save, change,
// close, reopen; the questions answered through the dialogs' seam.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <sys/wait.h>

#include <unistd.h>

#include "app/base_form.h"
#include "app/scheda_confronto.h"
#include "app/scheda_dimensionamento.h"
#include "app/studi.h"
#include "finestre_finte.h"
#include "progetto/progetto.h"
#include "progetto/qt/form_intestazione.h"
#include "report/tabulato.h"
#include "common/testo.h"

using namespace quintaro;

namespace {

struct DialoghiProgetto : DialoghiFinti {
  std::deque<QString> da_aprire;
  std::optional<QString> file_da_aprire(QWidget*, const QString&, const QString&) override {
    if (da_aprire.empty()) return std::nullopt;
    const QString f = da_aprire.front();
    da_aprire.pop_front();
    return f;
  }
};

struct FinestraProgetto : ::testing::Test {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("quintaro_progetto_finestra_" + std::to_string(::getpid()));
  Dati dati = dati_spediti();
  MessaggiRaccolti messaggi;
  DialoghiProgetto dialoghi;
  FinestreFinte finestre;
  std::unique_ptr<Calcolo> c;
  std::unique_ptr<TForm1> w;
  std::string file;

  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    file = (dir / "casa.quintaro").string();
    c = std::make_unique<Calcolo>(dati, messaggi);
    finestre.c = c.get();
    w = std::make_unique<TForm1>(*c, finestre, dialoghi, messaggi);
    w->file_recenti = (dir / "recenti").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string titolo() { return w->windowTitle().toStdString(); }
};

}  // namespace

TEST_F(FinestraProgetto, ModificheNonSalvateAllaChiusura) {
  c->parete_corr = 2;
  c->dt = 100;
  dialoghi.file.push_back(QString::fromStdString(file));
  ASSERT_TRUE(w->salva_progetto_come());
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(titolo(), std::string("casa.quintaro — ") + titolo_principale);

  c->superficie = 80;  // as the calculation data window would store it
  w->inizia();
  EXPECT_EQ(titolo(), std::string("casa.quintaro* — ") + titolo_principale);
  // Closing asks; the default is to stay.
  EXPECT_FALSE(w->close());
  ASSERT_EQ(dialoghi.domande_scelta.size(), 1u);
  EXPECT_EQ(dialoghi.domande_scelta[0], "Il progetto \"casa.quintaro\" ha modifiche non salvate.");
  EXPECT_EQ(dialoghi.predefiniti[0], 2);
  // "Non salvare": closes, the file keeps what was saved.
  dialoghi.scelte = {1};
  EXPECT_TRUE(w->close());
  Calcolo altro(dati, messaggi);
  FinestreFinte f2;
  f2.c = &altro;
  TForm1 w2(altro, f2, dialoghi, messaggi);
  w2.file_recenti = w->file_recenti;
  ASSERT_TRUE(w2.apri_progetto(file));
  EXPECT_EQ(altro.superficie, 100);
  EXPECT_EQ(altro.dt, 100);
  EXPECT_EQ(altro.parete_corr, 2);
  // "Salva": written, then closed.
  altro.superficie = 80;
  dialoghi.scelte = {0};
  EXPECT_TRUE(w2.close());
  Progetto p;
  Impronta i;
  std::string e;
  ASSERT_TRUE(apri_progetto(file, p, i, e)) << e;
  EXPECT_EQ(p.parametri[8], (std::pair<std::string, double>{"superficie", 80}));
  EXPECT_TRUE(std::filesystem::exists(file + ".bak"));
}

TEST_F(FinestraProgetto, SenzaProgettoNienteDomandeNeTitolo) {
  c->dt = 100;
  w->inizia();
  EXPECT_EQ(titolo(), titolo_principale);
  EXPECT_TRUE(w->close());
  EXPECT_TRUE(dialoghi.domande_scelta.empty());
}

TEST_F(FinestraProgetto, PareteCambiataInArchivio) {
  c->parete_corr = 3;
  c->dt = 100;
  dialoghi.file.push_back(QString::fromStdString(file));
  ASSERT_TRUE(w->salva_progetto_come());
  // The wall editor changes wall 3: the open project would now save the new wall.
  dati.pareti[3].spessore[1] += 20;
  w->inizia();
  EXPECT_EQ(titolo(), std::string("casa.quintaro* — ") + titolo_principale);
  dialoghi.scelte = {1};
  ASSERT_TRUE(w->nuovo_progetto());
  EXPECT_EQ(titolo(), std::string("senza nome — ") + titolo_principale);
  dialoghi.domande_scelta.clear();
  dialoghi.predefiniti.clear();
  // Reopened, it asks which wall; the default, the project's, gives the numbers as saved.
  dialoghi.da_aprire.push_back(QString::fromStdString(file));
  ASSERT_TRUE(w->apri_progetto());
  ASSERT_EQ(dialoghi.domande_scelta.size(), 1u);
  EXPECT_NE(dialoghi.domande_scelta[0].find("non è più quella del progetto"), std::string::npos);
  EXPECT_EQ(dialoghi.predefiniti[0], 0);
  ASSERT_TRUE(c->parete_fissata);
  EXPECT_EQ(c->parete_fissata->parete.spessore[1], dati.pareti[3].spessore[1] - 20);
  EXPECT_EQ(titolo(), std::string("casa.quintaro — ") + titolo_principale);
  // The archive's wall: the project changes, to be saved.
  dialoghi.scelte = {1};
  ASSERT_TRUE(w->apri_progetto(file));
  EXPECT_FALSE(c->parete_fissata);
  EXPECT_EQ(titolo(), std::string("casa.quintaro* — ") + titolo_principale);
}

TEST_F(FinestraProgetto, ProgettiRecentiEFileSpariti) {
  for (int k = 1; k <= 9; ++k) {
    dialoghi.file.push_back(QString::fromStdString((dir / ("p" + std::to_string(k) + ".quintaro")).string()));
    ASSERT_TRUE(w->salva_progetto_come());
  }
  auto r = leggi_recenti(w->file_recenti);
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(r.front(), (dir / "p9.quintaro").string());
  w->aggiorna_recenti();
  ASSERT_EQ(w->azioni_recenti.size(), 8u);
  EXPECT_TRUE(w->azioni_recenti[0]->text().startsWith("&1  p9.quintaro"));
  std::filesystem::remove(dir / "p8.quintaro");
  w->azioni_recenti[1]->trigger();
  ASSERT_FALSE(messaggi.testi.empty());
  EXPECT_NE(messaggi.testi.back().find("tolto dall'elenco dei progetti recenti"), std::string::npos)
      << messaggi.testi.back();
  r = leggi_recenti(w->file_recenti);
  EXPECT_EQ(r.size(), 7u);
  EXPECT_EQ(std::find(r.begin(), r.end(), (dir / "p8.quintaro").string()), r.end());
}

// The header heads the report of the GUI's run, which equals the run of the project applied
// in the core (as the batch program runs it).
TEST_F(FinestraProgetto, IntestazioneECalcoloComeNelNucleo) {
  TFormIntestazione form;
  form.imposta({});
  QTimer::singleShot(0, [&form] {
    form.titolo->setText("Casa Rossi");
    form.note->setPlainText("riga uno\nriga due");
    QTest::mouseClick(form.conferma, Qt::LeftButton);
  });
  form.exec();
  ASSERT_TRUE(form.confermata());
  EXPECT_EQ(form.intestazione().note, "riga uno\nriga due");

  c->parete_corr = 1;
  dialoghi.file.push_back(QString::fromStdString(file));
  ASSERT_TRUE(w->salva_progetto_come());
  w->progetto.intestazione = form.intestazione();
  c->righe_intestazione = righe_intestazione(form.intestazione());
  ASSERT_TRUE(w->salva_progetto());
  finestre.risposta_opzioni = SceltaCalcolo{Uscita::orario, 20, 12, 2};
  w->calcola();
  const std::string gui = righe_grezze(c->righe);
  EXPECT_EQ(gui.rfind("@Progetto\ntitolo      : Casa Rossi\n", 0), 0u);
  EXPECT_TRUE(w->progetto.modificato(*c));  // the output chosen is the project's now
  ASSERT_TRUE(w->salva_progetto());

  Progetto p;
  Impronta i;
  std::string e;
  ASSERT_TRUE(apri_progetto(file, p, i, e)) << e;
  Calcolo nucleo(dati, messaggi);
  ASSERT_TRUE(applica(p, nucleo, ScegliParete::progetto, e)) << e;
  ASSERT_TRUE(calcola(nucleo, p.uscita, e)) << e;
  EXPECT_EQ(righe_grezze(nucleo.righe), gui);

  // The batch program's run of the same project: the same lines.
  const std::string righe = (dir / "righe.txt").string();
  const std::string cmd = std::string(QUINTARO_BATCH) + " --dati " + QUINTARO_SORGENTI +
                          "/archivi_pareti --progetto " + file + " --righe " + righe;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::string batch;
  ASSERT_TRUE(leggi_file(righe, batch));
  EXPECT_EQ(batch, gui);
}

// Scripts make projects: --salva-progetto writes the options given; --progetto runs it, and
// an option given with it changes that field only.
TEST_F(FinestraProgetto, ProgettoDelProgrammaSenzaFinestre) {
  const std::string b = std::string(QUINTARO_BATCH) + " --dati " + QUINTARO_SORGENTI + "/archivi_pareti ";
  const std::string f = (dir / "b.quintaro").string();
  ASSERT_EQ(std::system((b + "--salva-progetto " + f +
                         " --parete 3 --provincia 53 --dt 100 --uscita bilanci --giorno 5/1 --giorni 2"
                         " --param superficie=80 --ore-critiche 4").c_str()), 0);
  Progetto p;
  Impronta i;
  std::string e;
  ASSERT_TRUE(apri_progetto(f, p, i, e)) << e;
  EXPECT_EQ(p.parete.numero, 3);
  EXPECT_EQ(p.provincia, 53);
  EXPECT_EQ(p.uscita.uscita, Uscita::bilanci);
  EXPECT_EQ(p.uscita.n_giorni, 2);
  EXPECT_EQ(p.studi.ore_limite, 4u);
  const auto righe = [&](const std::string& opzioni) {
    const std::string r = (dir / "r.txt").string();
    EXPECT_EQ(std::system((b + opzioni + " --righe " + r).c_str()), 0) << opzioni;
    std::string t;
    EXPECT_TRUE(leggi_file(r, t));
    return t;
  };
  EXPECT_EQ(righe("--progetto " + f),
            righe("--parete 3 --provincia 53 --dt 100 --uscita bilanci --giorno 5/1 --giorni 2 "
                  "--param superficie=80"));
  EXPECT_EQ(righe("--progetto " + f + " --param superficie=90 --giorni 1"),
            righe("--parete 3 --provincia 53 --dt 100 --uscita bilanci --giorno 5/1 --giorni 1 "
                  "--param superficie=90"));
  // A damaged project: refused, exit 2, nothing run.
  std::ofstream(f, std::ios::trunc) << "{ \"formato\": 1, ";
  EXPECT_EQ(WEXITSTATUS(std::system((b + "--progetto " + f + " 2>/dev/null >/dev/null").c_str())), 2);
}

// Saved after a run, a project holds that run's output; the studies window shows the
// project's study settings, and a change there marks the project and is saved with it.
TEST_F(FinestraProgetto, UscitaEStudiDelProgettoSalvatiERiletti) {
  // No project open: "Calcola" with "solo bilanci globali" from 3/1 for 2 days, then saved.
  finestre.risposta_opzioni = SceltaCalcolo{Uscita::bilanci_globali, 3, 1, 2};
  c->parete_corr = 2;
  w->calcola();
  dialoghi.file.push_back(QString::fromStdString(file));
  ASSERT_TRUE(w->salva_progetto_come());
  std::string testo;
  ASSERT_TRUE(leggi_file(file, testo));
  EXPECT_NE(testo.find("\"giorno\": \"3/1\""), std::string::npos) << testo;  // not padded
  Progetto p;
  Impronta i;
  std::string e;
  ASSERT_TRUE(apri_progetto(file, p, i, e)) << e;
  EXPECT_EQ(p.uscita.uscita, Uscita::bilanci_globali);
  EXPECT_EQ(p.uscita.giorno, 3);
  EXPECT_EQ(p.uscita.mese, 1);
  EXPECT_EQ(p.uscita.n_giorni, 2);

  // A project made by the batch program with 20 hours allowed below the band.
  const std::string f2 = (dir / "ore.quintaro").string();
  const std::string cmd = std::string(QUINTARO_BATCH) + " --dati " + QUINTARO_SORGENTI +
                          "/archivi_pareti --salva-progetto " + f2 +
                          " --parete 1 --provincia 38 --ore-critiche 20 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  ASSERT_TRUE(w->apri_progetto(f2));
  TStudi studi(*c, finestre, dialoghi, messaggi);
  studi.impostazioni_progetto = [this] { return &w->progetto.studi; };
  studi.show();
  studi.inizia();
  auto* dim = static_cast<SchedaDimensionamento*>(studi.scheda("Dimensionamento"));
  auto* conf = static_cast<SchedaConfronto*>(studi.scheda("Confronto pareti"));
  ASSERT_TRUE(dim && conf);
  EXPECT_EQ(dim->ore->value(), 20);
  w->inizia();
  EXPECT_EQ(titolo(), std::string("ore.quintaro — ") + titolo_principale);
  // Walls 2 and 3 ticked beside wall 1: the project is modified.
  for (int k = 0; k < conf->pareti->count(); ++k) {
    const auto n = conf->pareti->item(k)->data(Qt::UserRole).toUInt();
    if (n == 2 || n == 3) conf->pareti->item(k)->setCheckState(Qt::Checked);
  }
  dim->ore->setValue(5);
  studi.accept();
  w->inizia();
  EXPECT_EQ(titolo(), std::string("ore.quintaro* — ") + titolo_principale);
  ASSERT_TRUE(w->salva_progetto());
  ASSERT_TRUE(apri_progetto(f2, p, i, e)) << e;
  EXPECT_EQ(p.studi.ore_limite, 5u);
  EXPECT_EQ(p.studi.pareti_confronto, (std::vector<std::uint16_t>{1, 2, 3}));
  // Reopened in another program: the studies window shows them again.
  Calcolo altro(dati, messaggi);
  FinestreFinte f3;
  f3.c = &altro;
  TForm1 w2(altro, f3, dialoghi, messaggi);
  w2.file_recenti = w->file_recenti;
  ASSERT_TRUE(w2.apri_progetto(f2));
  TStudi studi2(altro, f3, dialoghi, messaggi);
  studi2.impostazioni_progetto = [&w2] { return &w2.progetto.studi; };
  studi2.show();
  studi2.inizia();
  EXPECT_EQ(static_cast<SchedaDimensionamento*>(studi2.scheda("Dimensionamento"))->ore->value(), 5);
  auto* conf2 = static_cast<SchedaConfronto*>(studi2.scheda("Confronto pareti"));
  std::vector<std::uint16_t> spuntate;
  for (int k = 0; k < conf2->pareti->count(); ++k)
    if (conf2->pareti->item(k)->checkState() == Qt::Checked)
      spuntate.push_back(static_cast<std::uint16_t>(conf2->pareti->item(k)->data(Qt::UserRole).toUInt()));
  EXPECT_EQ(spuntate, (std::vector<std::uint16_t>{1, 2, 3}));
  w2.inizia();
  EXPECT_EQ(w2.windowTitle().toStdString(), std::string("ore.quintaro — ") + titolo_principale);
}

// A wall typed in this session (lower case) and saved with the project is the archive's
// wall when the project is reopened from the file, which stores it in capitals.
TEST_F(FinestraProgetto, PareteScrittaInMinuscoleNonCambiata) {
  Dati minuscole = dati_spediti();
  minuscole.pareti[3].nome = "parete nuova di prova";
  minuscole.pareti[3].materiale[1] = "mattone forato 12 cm";
  Calcolo k(minuscole, messaggi);
  k.parete_corr = 3;
  const Progetto p = progetto_da(k, SceltaCalcolo{}, ImpostazioniStudi{}, Intestazione{});
  Dati riletti = dati_spediti();
  riletti.pareti[3].nome = "PARETE NUOVA DI PROVA";
  riletti.pareti[3].materiale[1] = "MATTONE FORATO 12 CM";
  const Differenze d = differenze(p, riletti);
  EXPECT_FALSE(d.parete_diversa) << (d.avvisi.empty() ? "" : d.avvisi.front());
  EXPECT_TRUE(d.nessuna());
  // The same session too: the archive as typed is the project's wall.
  EXPECT_FALSE(differenze(p, minuscole).parete_diversa);
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The recent projects of a test never reach the user's own list.
  qputenv("XDG_CONFIG_HOME", "/nonexistent-quintaro-test");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
