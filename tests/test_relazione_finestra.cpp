// The "Relazione" command of the report window and of the "Studi" window, driven as a user
// does: sections, header, file, "Crea relazione"; the viewer only through the dialogs' seam.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <memory>

#include "aiuto.h"
#include "report/esecuzione.h"
#include "app/studi.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "finestre_finte.h"
#include "relazione/dialogo_relazione.h"
#include "report/stampa_unit.h"

using namespace quintaro;

namespace {

struct RelazioneFinestra : ::testing::Test {
  std::unique_ptr<Dati> d = std::make_unique<Dati>();
  MessaggiRaccolti messaggi;
  DialoghiFinti dialoghi;
  std::unique_ptr<Calcolo> c;
  test::CartellaTemp dir;
  void SetUp() override {
    carica_dati(*d, (std::filesystem::path(QUINTARO_BATCH).parent_path() / "archivi_pareti").string() + "/",
                messaggi);
    c = std::make_unique<Calcolo>(*d, messaggi);
    imposta_avvio(*c);
  }
  void calcola_parete(std::uint16_t w) {
    c->parete_corr = w;
    std::string errore;
    ASSERT_TRUE(calcola(*c, SceltaCalcolo{}, errore)) << errore;
  }
};

}  // namespace

TEST_F(RelazioneFinestra, DalTabulatoUnPdfConIntestazioneEApertoSoloSeChiesto) {
  calcola_parete(1);
  TForm_stampa t(*c, dialoghi, messaggi);
  t.show();
  EXPECT_EQ(t.BitBtn4->text(), "&Relazione");
  t.BitBtn4->click();
  DialogoRelazione* r = t.dialogo_relazione;
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->isVisible());
  EXPECT_TRUE(r->annulla->isDefault());  // Enter writes nothing
  EXPECT_TRUE(r->parete->isEnabled() && r->parete->isChecked());
  EXPECT_TRUE(r->risultati->isEnabled());
  EXPECT_FALSE(r->studi->isEnabled());  // no study run
  EXPECT_TRUE(r->appendice->isEnabled());
  EXPECT_FALSE(r->appendice->isChecked());
  r->titolo->setText("Casa Rossi, parete nord");
  r->file->setText(QString::fromStdString(dir.file("relazione")));
  r->apri->setChecked(true);
  QString detto;
  r->scritta = [&detto](const QString& p) { detto = p; };
  r->crea->click();
  const std::string f = dir.file("relazione.pdf");  // the chosen format names the file
  EXPECT_EQ(detto.toStdString(), f);  // for the main window's status line
  ASSERT_TRUE(file_esiste(f)) << (messaggi.testi.empty() ? "" : messaggi.testi.back());
  EXPECT_EQ(dir.leggi("relazione.pdf").rfind("%PDF", 0), 0u);
  ASSERT_EQ(dialoghi.esterni.size(), 1u);
  EXPECT_EQ(dialoghi.esterni[0].toLocalFile().toStdString(), f);
  EXPECT_FALSE(r->isVisible());

  // Again as a web page, onto an existing file: the user keeps the old one.
  t.BitBtn4->click();
  r->html->setChecked(true);
  EXPECT_TRUE(r->file->text().endsWith(".html"));
  dir.scrivi("vecchia.html", "vecchia");
  r->file->setText(QString::fromStdString(dir.file("vecchia.html")));
  r->apri->setChecked(false);
  dialoghi.risposta_domanda = false;
  r->crea->click();
  EXPECT_EQ(dialoghi.domande.size(), 1u);
  EXPECT_EQ(dir.leggi("vecchia.html"), "vecchia");
  EXPECT_TRUE(r->isVisible());
  dialoghi.risposta_domanda = true;
  r->crea->click();
  EXPECT_NE(dir.leggi("vecchia.html").find("Casa Rossi, parete nord"), std::string::npos);
  EXPECT_EQ(dialoghi.esterni.size(), 1u);  // not asked this time
}

// The document's header is the open project's, from the report window and from the studies;
// with no header in the project, what the user typed in the dialog stays.
TEST_F(RelazioneFinestra, IntestazioneDalProgettoAperto) {
  calcola_parete(1);
  Intestazione progetto;
  progetto.titolo = "Casa Bianchi";
  progetto.committente = "Anna Bianchi";
  TForm_stampa t(*c, dialoghi, messaggi);
  FinestreFinte finestre;
  TStudi s(*c, finestre, dialoghi, messaggi);
  t.intestazione_progetto = s.intestazione_progetto = [&] { return progetto; };
  t.show();
  s.show();
  t.BitBtn4->click();
  s.relazione->click();
  for (DialogoRelazione* r : {t.dialogo_relazione, s.dialogo_relazione}) {
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->titolo->text(), "Casa Bianchi");
    EXPECT_EQ(r->committente->text(), "Anna Bianchi");
    r->reject();
  }
  progetto = Intestazione{};
  t.dialogo_relazione->titolo->setText("Scritto a mano");
  t.BitBtn4->click();
  EXPECT_EQ(t.dialogo_relazione->titolo->text(), "Scritto a mano");
}

TEST_F(RelazioneFinestra, DagliStudiSenzaCalcoloSoloLocalitaEStudi) {
  FinestreFinte finestre;
  TStudi s(*c, finestre, dialoghi, messaggi);
  s.show();
  EXPECT_EQ(s.relazione->text(), "Relazione");
  s.relazione->click();
  DialogoRelazione* r = s.dialogo_relazione;
  ASSERT_NE(r, nullptr);
  for (QCheckBox* b : {r->parete, r->dati, r->risultati, r->appendice, r->studi}) EXPECT_FALSE(b->isEnabled());
  r->file->setText(QString::fromStdString(dir.file("studi.html")));
  r->crea->click();
  const std::string h = dir.leggi("studi.html");
  EXPECT_NE(h.find("Località e clima"), std::string::npos);
  EXPECT_EQ(h.find("La parete"), std::string::npos);
}

// Where the document goes: a bare name into the folder the program gives (the project's),
// never the program's own; once written, the path is said with "Apri cartella" (OK the
// default); F1 and "Aiuto" open the manual's chapter.
TEST_F(RelazioneFinestra, CartellaDelProgettoPercorsoEApriCartella) {
  calcola_parete(1);
  TForm_stampa t(*c, dialoghi, messaggi);
  int aiuti = 0;
  t.prepara_relazione = [&](DialogoRelazione& r) {
    r.aiuto = [&] { ++aiuti; };
    r.imposta_cartella(QString::fromStdString(dir.file("progetto")));
  };
  std::filesystem::create_directories(dir.file("progetto"));
  t.show();
  t.BitBtn4->click();
  DialogoRelazione* r = t.dialogo_relazione;
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->file->text().toStdString(), dir.file("progetto") + "/relazione.pdf");
  r->bottone_aiuto->click();
  EXPECT_EQ(aiuti, 1);
  r->file->setText("casa.pdf");  // no folder: the project's
  dialoghi.scelte = {1};         // "Apri cartella"
  r->crea->click();
  const std::string f = dir.file("progetto") + "/casa.pdf";
  ASSERT_TRUE(file_esiste(f));
  ASSERT_FALSE(dialoghi.domande_scelta.empty());
  EXPECT_NE(dialoghi.domande_scelta.back().find(f), std::string::npos) << dialoghi.domande_scelta.back();
  EXPECT_EQ(dialoghi.predefiniti.back(), 0);
  ASSERT_EQ(dialoghi.esterni.size(), 1u);
  EXPECT_EQ(dialoghi.esterni[0].toLocalFile().toStdString(), dir.file("progetto"));
}
