// The wall editor driven as a designer uses it: layers picked from the materials list,
// thicknesses typed, K computed, rows deleted and inserted, walls switched, created and
// saved; and a wall composed here computes like the same wall written by hand.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <unistd.h>

#include "aiuto.h"
#include "app/esecuzione.h"
#include "archive/archivio.h"
#include "archive/caratteristiche.h"
#include "archive/form_pareti.h"
#include "archive/trasmittanza.h"
#include "common/formato.h"
#include "common/testo.h"
#include "finestre_finte.h"
#include "report/righe.h"
#include "report/tabulato.h"

using namespace quintaro;

namespace {

// A copy of the shipped data folder the editor may write into.
struct Editor : ::testing::Test {
  test::CartellaTemp dir;
  MessaggiRaccolti messaggi;
  DialoghiFinti dialoghi;
  std::unique_ptr<Dati> d;
  std::unique_ptr<Calcolo> c;
  FinestreFinte f;
  std::unique_ptr<Tkappa> k;

  void SetUp() override {
    for (const auto& e : std::filesystem::directory_iterator(cartella_spedita))
      std::filesystem::copy_file(e.path(), dir.file(e.path().filename().string()));
    carica();
  }
  void carica() {
    k.reset();
    d = std::make_unique<Dati>();
    carica_dati(*d, dir.str(), messaggi);
    c = std::make_unique<Calcolo>(*d, messaggi);
    f.c = c.get();
    k = std::make_unique<Tkappa>(*d, *c, f, dialoghi, messaggi);
    k->show();
  }
  void riga(int r, const char* materiale, const char* lc, const char* s, const char* R = "") {
    k->imposta_cella(r, 1, materiale);
    k->imposta_cella(r, 2, lc);
    k->imposta_cella(r, 3, s);
    k->imposta_cella(r, 4, R);
  }
  void svuota_griglia() {
    for (int r = 1; r <= 8; ++r) k->svuota_riga(r);
  }
  std::string sommario() const { return k->cella(10, 1).toStdString(); }
  void scegli_materiale(int m) { emit k->ListBox1->itemClicked(k->ListBox1->item(m - 1)); }
  void vai_riga(int r) { k->StringGrid1->setCurrentCell(r - 1, 3); }
  // The open cell editor (closed ones linger hidden until deleted).
  QWidget* editore() const {
    for (QLineEdit* e : k->StringGrid1->viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) return e;
    return nullptr;
  }
};

TEST_F(Editor, ApreLaParete1ConIlSuoK) {
  EXPECT_EQ(k->windowTitle().toStdString(), "Archivio pareti numero pareti: " + std::to_string(d->n_pareti));
  EXPECT_EQ(k->parete_edit, 1);
  EXPECT_EQ(k->cella(1, 1).toStdString(), d->pareti[1].materiale[1]);
  EXPECT_EQ(sommario().substr(sommario().find("K=") + 2), fr(d->pareti[1].trasmittanza, 6, 3));
  EXPECT_EQ(k->cella(9, 1), "res limin");
  EXPECT_EQ(k->ListBox1->count(), d->n_materiali);
  EXPECT_EQ(k->ListBox2->count(), d->n_pareti);
}

TEST_F(Editor, KDiUnoStratoNelleTrePosizioniETrasparente) {
  struct Caso {
    const char *lc, *s, *R;
    int posizione, tipo;
    const char *R_riga, *K;
  } casi[] = {
      {"0.9", "200", "", 0, 0, " 0.222", " 2.408"},
      {"0,9", "200", "", 1, 0, " 0.222", " 3.103"},
      {"0.9", "200", "", 2, 0, " 0.222", " 1/(0.2222+0.11)"},
      {"0.9", "200", "", 0, 1, " 0.222", " 4.500"},
      {"5.88", "", "", 0, 1, " 0.170", " 5.880"},
      {"", "", "0.5", 0, 1, " 0.500", " 2.000"},
  };
  for (const Caso& x : casi) {
    svuota_griglia();
    riga(1, "STRATO", x.lc, x.s, x.R);
    k->disposizione->button(x.posizione)->click();
    k->tipo->button(x.tipo)->click();
    QTest::mouseClick(k->BitBtn4, Qt::LeftButton);
    EXPECT_EQ(k->cella(1, 4).toStdString(), x.R_riga) << x.lc << " " << x.s;
    std::string K = x.K;
    if (K.find('/') != std::string::npos) K = fr(1 / (0.2 + 0.02222222222222222 + 0.11), 6, 3);
    EXPECT_EQ(sommario().substr(sommario().find("K=") + 2), K) << x.lc << " " << x.s;
    EXPECT_EQ(k->cella(9, 1).isEmpty(), x.tipo != 0);
  }
  EXPECT_TRUE(messaggi.testi.empty());
  // Rows 1 and 3 filled, row 2 empty: only row 1 counts. No layers: K empty.
  svuota_griglia();
  k->tipo->button(0)->click();
  riga(1, "A", "0.9", "200");
  riga(3, "B", "0.04", "100");
  QTest::mouseClick(k->BitBtn4, Qt::LeftButton);
  EXPECT_EQ(sommario(), "R= 0.222  K= 2.408");
  svuota_griglia();
  QTest::mouseClick(k->BitBtn4, Qt::LeftButton);
  EXPECT_EQ(sommario(), "R= 0.000  K=");
}

TEST_F(Editor, MaterialeScelto_SpessoreDigitato_CancellaEInserisceRighe) {
  svuota_griglia();
  for (int r = 1; r <= 3; ++r) {
    vai_riga(r);
    EXPECT_EQ(k->riga_corr, r);
    scegli_materiale(r + 10);
    k->imposta_cella(r, 3, "200");
  }
  EXPECT_EQ(k->cella(2, 1).toStdString(), d->materiali[12].nome);
  EXPECT_EQ(k->cella(2, 5).trimmed(), "12");
  EXPECT_EQ(k->copia().codice[2], 12);
  QTest::mouseClick(k->BitBtn4, Qt::LeftButton);
  EXPECT_EQ(k->cella(2, 4).toStdString(), fr(0.2 / d->materiali[12].lambda, 6, 3));
  // Deleting row 2 moves layer 3, with its material number, up; row 3 is left empty.
  vai_riga(2);
  QTest::mouseClick(k->BitBtn6, Qt::LeftButton);
  EXPECT_EQ(k->cella(2, 1).toStdString(), d->materiali[13].nome);
  EXPECT_EQ(k->copia().codice[2], 13);
  EXPECT_TRUE(k->cella(3, 1).isEmpty());
  EXPECT_EQ(k->copia().codice[3], 0);
  // Inserting at row 1 of a seven-layer wall moves every layer down and empties row 1.
  for (int r = 1; r <= 7; ++r) {
    vai_riga(r);
    scegli_materiale(r);
    k->imposta_cella(r, 3, "10");
  }
  vai_riga(1);
  QTest::mouseClick(k->BitBtn8, Qt::LeftButton);
  EXPECT_TRUE(k->cella(1, 1).isEmpty());
  EXPECT_EQ(k->copia().codice[1], 0);
  EXPECT_EQ(k->cella(8, 1).toStdString(), d->materiali[7].nome);
  EXPECT_EQ(k->copia().codice[8], 7);
  // With row 8 filled an insert would push it out: refused, nothing moves.
  const std::size_t n = messaggi.testi.size();
  vai_riga(3);
  QTest::mouseClick(k->BitBtn8, Qt::LeftButton);
  ASSERT_EQ(messaggi.testi.size(), n + 1);
  EXPECT_NE(messaggi.testi.back().find("riga 8"), std::string::npos);
  EXPECT_EQ(k->cella(8, 1).toStdString(), d->materiali[7].nome);
  EXPECT_EQ(k->cella(3, 1).toStdString(), d->materiali[2].nome);
}

TEST_F(Editor, Righe9e10NonAccettanoValori) {
  vai_riga(3);
  k->StringGrid1->setCurrentCell(8, 1);
  ASSERT_EQ(messaggi.testi.size(), 1u);
  EXPECT_EQ(messaggi.testi[0], "in questa riga non si possono introdurre valori!");
  EXPECT_EQ(k->riga_corr, 3);
  EXPECT_FALSE(k->StringGrid1->item(9, 1)->flags() & Qt::ItemIsEditable);
}

TEST_F(Editor, CambioPareteMemorizzaPrimaMaUnaCellaErrataLoFerma) {
  k->Edit1->setText("PARETE UNO RINOMINATA");
  k->imposta_cella(1, 3, "400");
  emit k->ListBox2->itemClicked(k->ListBox2->item(1));
  EXPECT_EQ(k->parete_edit, 2);
  EXPECT_EQ(d->pareti[1].nome, "PARETE UNO RINOMINATA");
  EXPECT_EQ(d->pareti[1].spessore[1], 400.0);
  // A thickness that is not a number: one message naming row and column, nothing stored,
  // the wall not switched.
  const Tparete prima = d->pareti[2];
  k->imposta_cella(1, 3, "12O");
  emit k->ListBox2->itemClicked(k->ListBox2->item(0));
  EXPECT_EQ(k->parete_edit, 2);
  ASSERT_EQ(messaggi.testi.size(), 1u);
  EXPECT_NE(messaggi.testi[0].find("riga 1, colonna \"s[mm]\""), std::string::npos);
  EXPECT_EQ(d->pareti[2].spessore[1], prima.spessore[1]);
  EXPECT_TRUE(k->StringGrid1->item(0, 3)->background().color() != QColor());
  // Names the file cannot hold are refused, not cut.
  k->imposta_cella(1, 3, "120");
  for (const char* nome : {"A;B", "#NOME", "RIGA\nDUE"}) {
    k->Edit1->setText(nome);
    emit k->ListBox2->itemClicked(k->ListBox2->item(0));
    EXPECT_EQ(k->parete_edit, 2) << nome;
  }
  k->Edit1->setText(QString(200, 'X'));
  emit k->ListBox2->itemClicked(k->ListBox2->item(0));
  EXPECT_EQ(k->parete_edit, 2);
  k->Edit1->setText("BUONO");
  k->imposta_cella(1, 1, "MATTONE;PIENO");
  emit k->ListBox2->itemClicked(k->ListBox2->item(0));
  EXPECT_EQ(k->parete_edit, 2);
  EXPECT_EQ(d->pareti[2].nome, prima.nome);
  // A click that selects no entry is ignored.
  k->ListBox2Click(nullptr);
  EXPECT_EQ(k->parete_edit, 2);
}

TEST_F(Editor, NuovaPareteMemorizzaPrimaEArchivioPieno) {
  k->Edit1->setText("MODIFICATA PRIMA DELLA NUOVA");
  const auto n = d->n_pareti;
  QTest::mouseClick(k->BitBtn3, Qt::LeftButton);
  EXPECT_EQ(d->pareti[1].nome, "MODIFICATA PRIMA DELLA NUOVA");
  // The new wall joins the archive when it is first stored.
  EXPECT_EQ(d->n_pareti, n);
  EXPECT_TRUE(k->nuova());
  EXPECT_EQ(k->parete_edit, n + 1);
  EXPECT_EQ(k->Edit1->text(), "nuova");
  EXPECT_EQ(k->windowTitle().toStdString(), "nuova parete indice=" + fi(n + 1, 3));
  d->n_pareti = max_pareti;
  QTest::mouseClick(k->BitBtn3, Qt::LeftButton);
  EXPECT_EQ(d->n_pareti, max_pareti);
  ASSERT_FALSE(messaggi.testi.empty());
  EXPECT_EQ(messaggi.testi.back(), "archivio pareti pieno: 100 pareti");
}

TEST_F(Editor, NuovaPareteDiTreStratiSalvataERiletta) {
  QTest::mouseClick(k->BitBtn3, Qt::LeftButton);
  const std::uint16_t w = k->parete_edit;
  const int materiali[3] = {2, 20, 40};
  const char* spessori[3] = {"15", "120,5", "80"};
  for (int r = 1; r <= 3; ++r) {
    vai_riga(r);
    scegli_materiale(materiali[r - 1]);
    k->imposta_cella(r, 3, spessori[r - 1]);
  }
  k->Edit1->setText("Parete composta, prova");
  QTest::mouseClick(k->BitBtn4, Qt::LeftButton);
  const double K = d->pareti[w].trasmittanza;
  EXPECT_GT(K, 0);
  QTest::mouseClick(k->BitBtn2, Qt::LeftButton);
  EXPECT_FALSE(k->isVisible());
  EXPECT_EQ(messaggi.testi.back(), "Salvato su disco il file:pareti_nuove.csv");
  carica();
  ASSERT_EQ(d->n_pareti, w);
  const Tparete& p = d->pareti[w];
  EXPECT_EQ(p.nome, "PARETE COMPOSTA, PROVA");
  EXPECT_EQ(p.spessore[2], 120.5);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(p.codice[r], materiali[r - 1]);
  EXPECT_EQ(fr(p.trasmittanza, 6, 3), fr(K, 6, 3));
  // Shown again in the editor, the wall gives the same K.
  emit k->ListBox2->itemClicked(k->ListBox2->item(w - 1));
  EXPECT_EQ(fr(d->pareti[w].trasmittanza, 6, 3), fr(K, 6, 3));
  EXPECT_EQ(k->cella(2, 3).trimmed(), "120.5");
}

// The periodic characteristics panel: the archived wall on opening, the grid's wall after
// "Calcola parete corrente", which does not store it.
TEST_F(Editor, PannelloCaratteristichePeriodiche) {
  auto valore = [&](const std::string& inizio) {
    for (int r = 0; r < k->caratteristiche->rowCount(); ++r)
      if (k->caratteristiche->item(r, 0)->text().toStdString().rfind(inizio, 0) == 0)
        return k->caratteristiche->item(r, 1)->text().toStdString();
    return std::string();
  };
  const auto attese = righe_caratteristiche(d->pareti[1], *d, c->alfa_interno, c->alfa_esterno,
                                            c->modello_nodi, 1);
  ASSERT_GT(attese.size(), 5u);
  ASSERT_EQ(k->caratteristiche->rowCount(), static_cast<int>(attese.size()));
  for (std::size_t r = 0; r < attese.size(); ++r)
    EXPECT_EQ(k->caratteristiche->item(static_cast<int>(r), 1)->text().toStdString(), attese[r].valore);
  const std::string prima = valore(attese[2].etichetta);
  const double spessore = d->pareti[1].spessore[1];
  k->imposta_cella(1, 3, "120");
  QTest::mouseClick(k->BitBtn4, Qt::LeftButton);
  EXPECT_NE(valore(attese[2].etichetta), prima);
  // Computing stores the copy, as a switch of wall does.
  EXPECT_NE(spessore, 120.0);
  EXPECT_EQ(d->pareti[1].spessore[1], 120.0);
  QTest::mouseClick(k->BitBtn3, Qt::LeftButton);
  EXPECT_EQ(k->caratteristiche->rowCount(), 0);
}

TEST_F(Editor, StratoDigitatoSenzaMaterialeSalvatoERiletto) {
  QTest::mouseClick(k->BitBtn3, Qt::LeftButton);
  const std::uint16_t w = k->parete_edit;
  riga(1, "VETRO DOPPIO", "", "", "0,3");
  k->tipo->button(1)->click();  // trasparente
  k->Edit1->setText("FINESTRA");
  QTest::mouseClick(k->BitBtn2, Qt::LeftButton);
  ASSERT_FALSE(k->isVisible());
  messaggi.testi.clear();
  carica();
  EXPECT_TRUE(messaggi.testi.empty()) << messaggi.testi[0];
  const Tparete& p = d->pareti[w];
  EXPECT_EQ(p.materiale[1], "VETRO DOPPIO");
  EXPECT_EQ(p.resistenza[1], 0.3);
  EXPECT_EQ(p.codice[1], 0);
  EXPECT_EQ(p.tipo_parete, 2);
  EXPECT_EQ(fr(p.trasmittanza, 6, 3), fr(1 / 0.3, 6, 3));
}

TEST_F(Editor, SalvataggioFallitoLasciaTuttoComEra) {
  const std::string vecchio = dir.leggi("pareti_nuove.csv");
  std::string cartella_vera = d->cartella_dati;
  if (::geteuid() == 0) {
    // Root writes into read-only folders: point the archive at a folder that cannot exist.
    dir.scrivi("un_file", "x");
    d->cartella_dati = dir.file("un_file") + "/";
  } else {
    std::filesystem::permissions(dir.str(), std::filesystem::perms::owner_read |
                                                std::filesystem::perms::owner_exec);
  }
  k->Edit1->setText("NON SALVATA");
  QTest::mouseClick(k->BitBtn2, Qt::LeftButton);
  std::filesystem::permissions(dir.str(), std::filesystem::perms::owner_all);
  EXPECT_TRUE(k->isVisible());
  ASSERT_FALSE(messaggi.testi.empty());
  EXPECT_NE(messaggi.testi.back().find("NON salvato"), std::string::npos);
  EXPECT_NE(messaggi.testi.back().find("pareti_nuove.csv"), std::string::npos);
  EXPECT_EQ(d->pareti[1].nome, "NON SALVATA");  // the archive in memory keeps the edit
  EXPECT_EQ(dir.leggi("pareti_nuove.csv"), vecchio);
  d->cartella_dati = cartella_vera;
}

TEST_F(Editor, StampaUnTabulatoNuovoConLElencoDellArchivio) {
  scrivi_riga(c->righe, "riga di un calcolo precedente");
  QTest::mouseClick(k->BitBtn7, Qt::LeftButton);
  ASSERT_EQ(f.aperte, (std::vector<std::string>{"tabulato"}));
  const std::string t = righe_grezze(c->righe);
  EXPECT_EQ(t.rfind("Archivio pareti\n", 0), 0u);
  EXPECT_EQ(t.find("precedente"), std::string::npos);
  EXPECT_NE(t.find("Parete:" + taglia(d->pareti[2].nome, 28)), std::string::npos);
  QTest::mouseClick(k->BitBtn5, Qt::LeftButton);
  EXPECT_EQ(f.aperte.back(), "documentazione");
}

// Every field of two walls, so that "unchanged" means unchanged.
void uguali(const Tparete& a, const Tparete& b) {
  EXPECT_EQ(a.nome, b.nome);
  EXPECT_EQ(a.materiale, b.materiale);
  EXPECT_EQ(a.spessore, b.spessore);
  EXPECT_EQ(a.lambda_cond, b.lambda_cond);
  EXPECT_EQ(a.resistenza, b.resistenza);
  EXPECT_EQ(a.codice, b.codice);
  EXPECT_EQ(a.trasmittanza, b.trasmittanza);
  EXPECT_EQ(a.posizione, b.posizione);
  EXPECT_EQ(a.tipo_parete, b.tipo_parete);
  EXPECT_EQ(a.difetto, b.difetto);
}

// One stray click on a material, then "ESCI senza salvare": asked, discarded, and the wall
// is the same in memory and on disk; the next "Esci e salVa" writes the wall as it was.
TEST_F(Editor, ClicSbagliatoPoiEsciSenzaSalvareLasciaLaParete) {
  const Tparete prima = d->pareti[1];
  const std::string file = dir.leggi("pareti_nuove.csv");
  vai_riga(1);
  scegli_materiale(30);
  EXPECT_TRUE(k->modificata());
  dialoghi.scelte = {1};  // discard
  QTest::mouseClick(k->BitBtn1, Qt::LeftButton);
  EXPECT_FALSE(k->isVisible());
  ASSERT_EQ(dialoghi.domande_scelta.size(), 1u);
  EXPECT_NE(dialoghi.domande_scelta[0].find("modifiche non memorizzate"), std::string::npos);
  EXPECT_EQ(dialoghi.predefiniti[0], 2);  // the default is to stay
  uguali(d->pareti[1], prima);
  EXPECT_EQ(dir.leggi("pareti_nuove.csv"), file);
  k->show();
  QTest::mouseClick(k->BitBtn2, Qt::LeftButton);
  EXPECT_FALSE(k->isVisible());
  Dati riletta;
  MessaggiRaccolti m;
  carica_dati(riletta, dir.str(), m);
  EXPECT_EQ(testo_pareti(riletta), testo_pareti(dati_spediti()));
  EXPECT_EQ(dialoghi.domande_scelta.size(), 1u);
}

// Closing with unstored changes asks store / discard / stay; with none it just closes;
// Escape never closes, and inside a cell it only cancels the cell's edit.
TEST_F(Editor, ChiusuraConModificheChiedeEscNonChiude) {
  struct Caso {
    int risposta;
    bool visibile, memorizzata;
  } casi[] = {{2, true, false}, {0, false, true}, {1, false, false}};
  for (const Caso& x : casi) {
    k->show();
    const double spessore = d->pareti[1].spessore[1];
    k->imposta_cella(1, 3, "333");
    dialoghi.scelte = {x.risposta};
    k->close();  // the window's close box
    EXPECT_EQ(k->isVisible(), x.visibile) << x.risposta;
    EXPECT_EQ(d->pareti[1].spessore[1], x.memorizzata ? 333.0 : spessore) << x.risposta;
    d->pareti[1].spessore[1] = spessore;
    if (k->isVisible()) {
      dialoghi.scelte = {1};
      k->close();
    }
  }
  const std::size_t domande = dialoghi.domande_scelta.size();
  k->show();
  QTest::keyClick(k.get(), Qt::Key_Escape);
  EXPECT_TRUE(k->isVisible());
  k->StringGrid1->setFocus();
  k->StringGrid1->setCurrentCell(1, 3);
  k->StringGrid1->editItem(k->StringGrid1->item(1, 3));
  QWidget* campo = editore();
  ASSERT_NE(campo, nullptr);
  const QString era = k->cella(2, 3);
  QTest::keyClicks(campo, "999");
  EXPECT_TRUE(static_cast<QLineEdit*>(campo)->text().contains("999"));
  QTest::keyClick(campo, Qt::Key_Escape);
  EXPECT_EQ(k->cella(2, 3), era);
  EXPECT_TRUE(k->isVisible());
  EXPECT_FALSE(k->modificata());
  QTest::mouseClick(k->BitBtn1, Qt::LeftButton);
  EXPECT_FALSE(k->isVisible());
  EXPECT_EQ(dialoghi.domande_scelta.size(), domande);
}

// A new wall joins the archive only when stored: discarded, it leaves nothing behind.
TEST_F(Editor, NuovaPareteScartataNonLasciaPareteVuota) {
  const auto n = d->n_pareti;
  QTest::mouseClick(k->BitBtn3, Qt::LeftButton);
  EXPECT_EQ(k->ListBox2->selectedItems().size(), 0);
  EXPECT_EQ(k->windowTitle().toStdString(), "nuova parete indice=" + fi(n + 1, 3));
  QTest::mouseClick(k->BitBtn1, Qt::LeftButton);  // untouched: no question
  EXPECT_FALSE(k->isVisible());
  EXPECT_TRUE(dialoghi.domande_scelta.empty());
  EXPECT_EQ(d->n_pareti, n);
  k->show();
  QTest::mouseClick(k->BitBtn3, Qt::LeftButton);
  riga(1, "MURO", "0.9", "200");
  QTest::mouseClick(k->BitBtn4, Qt::LeftButton);  // computing stores it
  EXPECT_EQ(d->n_pareti, n + 1);
  EXPECT_FALSE(k->nuova());
  EXPECT_EQ(k->ListBox2->currentRow(), n);
  EXPECT_EQ(d->pareti[n + 1].nome, "nuova");
}

TEST_F(Editor, EliminaEDuplicaParete) {
  const auto n = d->n_pareti;
  ASSERT_GT(n, pareti_degli_esempi + 2);
  // Walls of the examples stay: no question, a message.
  emit k->ListBox2->itemClicked(k->ListBox2->item(2));
  QTest::mouseClick(k->Elimina, Qt::LeftButton);
  EXPECT_EQ(d->n_pareti, n);
  EXPECT_TRUE(dialoghi.domande_scelta.empty());
  ASSERT_FALSE(messaggi.testi.empty());
  EXPECT_NE(messaggi.testi.back().find("esempi"), std::string::npos);
  // Another wall: the question defaults to keeping it; yes removes it and the walls after
  // it (and the calculation's choice) move up by one.
  const std::uint16_t w = pareti_degli_esempi + 1;
  const Tparete dopo = d->pareti[w + 1];
  c->parete_corr = w + 1;
  emit k->ListBox2->itemClicked(k->ListBox2->item(w - 1));
  QTest::mouseClick(k->Elimina, Qt::LeftButton);
  EXPECT_EQ(d->n_pareti, n);
  ASSERT_EQ(dialoghi.predefiniti.size(), 1u);
  EXPECT_EQ(dialoghi.predefiniti[0], 1);
  dialoghi.scelte = {0};
  QTest::mouseClick(k->Elimina, Qt::LeftButton);
  EXPECT_EQ(d->n_pareti, n - 1);
  uguali(d->pareti[w], dopo);
  EXPECT_EQ(c->parete_corr, w);
  EXPECT_EQ(k->ListBox2->count(), n - 1);
  EXPECT_EQ(k->Edit1->text().toStdString(), dopo.nome);
  EXPECT_EQ(k->windowTitle().toStdString(), "Archivio pareti numero pareti:" + fi(n - 1, 3));
  // Duplicating stores the edit first and appends the copy, which the editor then shows.
  emit k->ListBox2->itemClicked(k->ListBox2->item(1));
  k->imposta_cella(1, 3, "444");
  QTest::mouseClick(k->Duplica, Qt::LeftButton);
  EXPECT_EQ(d->n_pareti, n);
  EXPECT_EQ(d->pareti[2].spessore[1], 444.0);
  EXPECT_EQ(d->pareti[n].nome, d->pareti[2].nome + " (copia)");
  EXPECT_EQ(d->pareti[n].codice, d->pareti[2].codice);
  EXPECT_EQ(k->parete_edit, n);
  EXPECT_EQ(k->ListBox2->currentRow(), n - 1);
}

// Layer texts the file cannot hold are refused at the cell, naming wall and row.
TEST_F(Editor, TestoDiStratoRifiutatoConPareteERiga) {
  for (const char* testo : {"#STRATO", "STRATO;DUE"}) {
    k->imposta_cella(2, 1, testo);
    emit k->ListBox2->itemClicked(k->ListBox2->item(3));
    EXPECT_EQ(k->parete_edit, 1) << testo;
    ASSERT_FALSE(messaggi.testi.empty());
    const std::string& m = messaggi.testi.back();
    EXPECT_NE(m.find("\"" + d->pareti[1].nome + "\""), std::string::npos) << m;
    EXPECT_NE(m.find("riga 2"), std::string::npos) << m;
    EXPECT_TRUE(k->StringGrid1->item(1, 1)->background().color() != QColor()) << testo;
    // The refused switch leaves the highlight on the wall still being edited.
    EXPECT_EQ(k->ListBox2->currentRow(), 0) << testo;
  }
}

// Picking a material, deleting or inserting a row refreshes the periodic panel.
TEST_F(Editor, PannelloSegueLaGriglia) {
  auto pannello = [&] {
    std::vector<std::string> v;
    for (int r = 0; r < k->caratteristiche->rowCount(); ++r)
      v.push_back(k->caratteristiche->item(r, 1) ? k->caratteristiche->item(r, 1)->text().toStdString() : "");
    return v;
  };
  auto atteso = [&] {
    std::vector<std::string> v;
    Tparete p;
    EXPECT_TRUE(k->parete_dalla_griglia(p, true));
    for (const auto& r : righe_caratteristiche(p, *d, c->alfa_interno, c->alfa_esterno,
                                             c->modello_nodi, k->parete_edit))
      v.push_back(r.valore);
    return v;
  };
  const auto iniziale = pannello();
  vai_riga(1);
  scegli_materiale(30);
  EXPECT_NE(pannello(), iniziale);
  EXPECT_EQ(pannello(), atteso());
  vai_riga(2);
  QTest::mouseClick(k->BitBtn6, Qt::LeftButton);
  EXPECT_EQ(pannello(), atteso());
  QTest::mouseClick(k->BitBtn8, Qt::LeftButton);
  EXPECT_EQ(pannello(), atteso());
}

// Clicking the current cell and typing at once types into that cell, never into the row
// whose text starts with the letter.
TEST_F(Editor, DigitazioneVaSempreNellaCellaCliccata) {
  svuota_griglia();
  riga(1, "MATTONE", "0.8", "100");
  riga(2, "ALFA", "0.8", "100");
  riga(3, "BETA", "0.8", "100");
  QTableWidget* g = k->StringGrid1;
  g->setFocus();
  g->setCurrentCell(2, 1);
  // Moving onto the cell opened its editor: leave it, the cell stays the current one.
  if (QWidget* e = editore()) QTest::keyClick(e, Qt::Key_Return);
  QCoreApplication::processEvents();
  ASSERT_EQ(editore(), nullptr);
  const QRect cella = g->visualItemRect(g->item(2, 1));
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cella.center());
  QTest::keyClicks(g, "M");
  QWidget* e = editore();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(static_cast<QLineEdit*>(e)->text(), "M");
  QTest::keyClick(e, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(k->cella(1, 1), "MATTONE");
  EXPECT_EQ(k->cella(3, 1), "M");
  EXPECT_EQ(g->currentRow(), 2);
}

// Two programs on one data folder: both add a wall and save. The second save is refused
// (the file changed since it was read), the second user reloads, keeps the wall being
// edited, saves again: the file holds both walls.
TEST_F(Editor, DueProgrammiSulloStessoArchivioNullaSiPerde) {
  MessaggiRaccolti m2;
  DialoghiFinti dialoghi2;
  Dati d2;
  carica_dati(d2, dir.str(), m2);
  Calcolo c2(d2, m2);
  Tkappa k2(d2, c2, f, dialoghi2, m2);
  k2.show();
  const auto n = d->n_pareti;
  auto nuova = [](Tkappa& e, const char* nome) {
    QTest::mouseClick(e.BitBtn3, Qt::LeftButton);
    e.imposta_cella(1, 1, "MURO");
    e.imposta_cella(1, 2, "0.9");
    e.imposta_cella(1, 3, "200");
    e.Edit1->setText(nome);
    QTest::mouseClick(e.BitBtn2, Qt::LeftButton);
  };
  nuova(*k, "PRIMA");
  EXPECT_FALSE(k->isVisible());
  const std::string dopo_la_prima = dir.leggi("pareti_nuove.csv");
  nuova(k2, "SECONDA");
  EXPECT_TRUE(k2.isVisible());
  EXPECT_EQ(dir.leggi("pareti_nuove.csv"), dopo_la_prima);
  ASSERT_EQ(dialoghi2.domande_scelta.size(), 1u);
  EXPECT_NE(dialoghi2.domande_scelta[0].find("Ricaricare"), std::string::npos);
  EXPECT_EQ(dialoghi2.predefiniti[0], 0);  // reloading keeps the wall: the default
  EXPECT_EQ(d2.n_pareti, n + 1);
  EXPECT_EQ(d2.pareti[n + 1].nome, "PRIMA");
  EXPECT_TRUE(k2.nuova());
  EXPECT_EQ(k2.Edit1->text(), "SECONDA");
  QTest::mouseClick(k2.BitBtn2, Qt::LeftButton);
  EXPECT_FALSE(k2.isVisible());
  Dati r;
  MessaggiRaccolti mr;
  carica_dati(r, dir.str(), mr);
  ASSERT_EQ(r.n_pareti, n + 2);
  EXPECT_EQ(r.pareti[n + 1].nome, "PRIMA");
  EXPECT_EQ(r.pareti[n + 2].nome, "SECONDA");
  EXPECT_EQ(dir.leggi("pareti_nuove.csv.bak"), dopo_la_prima);
}

// A file holding more walls than the archive: a save that would drop them asks first,
// naming how many; keeping the file is the default.
TEST_F(Editor, SalvataggioCheTroncherebbeIlFileChiedeConferma) {
  const std::string testo = dir.leggi("pareti_nuove.csv");
  const auto seconda = testo.find("\n#", 1);
  ASSERT_NE(seconda, std::string::npos);
  std::string pieno = testo;
  for (int k = d->n_pareti + 1; k <= max_pareti + 2; ++k)
    pieno += "#COPIA " + std::to_string(k) + testo.substr(testo.find('\n'), seconda - testo.find('\n')) + "\n";
  dir.scrivi("pareti_nuove.csv", pieno);
  messaggi.testi.clear();
  carica();
  ASSERT_EQ(d->n_pareti, max_pareti);
  k->Edit1->setText("RINOMINATA");
  QTest::mouseClick(k->BitBtn2, Qt::LeftButton);
  EXPECT_TRUE(k->isVisible());
  ASSERT_EQ(dialoghi.domande_scelta.size(), 1u);
  EXPECT_NE(dialoghi.domande_scelta[0].find("2 pareti"), std::string::npos) << dialoghi.domande_scelta[0];
  EXPECT_EQ(dialoghi.predefiniti[0], 1);
  EXPECT_EQ(dir.leggi("pareti_nuove.csv"), pieno);
  dialoghi.scelte = {0};
  QTest::mouseClick(k->BitBtn2, Qt::LeftButton);
  EXPECT_FALSE(k->isVisible());
  EXPECT_EQ(dir.leggi("pareti_nuove.csv.bak"), pieno);
  Dati r;
  MessaggiRaccolti mr;
  carica_dati(r, dir.str(), mr);
  EXPECT_EQ(r.n_pareti, max_pareti);
  EXPECT_EQ(r.pareti[1].nome, "RINOMINATA");
}

TEST(ElencoPareti, RigheDellaParete) {
  Tparete p;
  p.nome = "PROVA";
  p.trasmittanza = 2.408;
  p.posizione = 2;
  p.tipo_parete = 1;
  p.materiale[1] = "MATTONE";
  p.lambda_cond[1] = 0.9;
  p.spessore[1] = 200;
  p.resistenza[1] = 0.2222;
  Righe r;
  stampa_parete(r, p);
  EXPECT_EQ(r.righe[2], "Parete:PROVA" + std::string(23, ' '));
  EXPECT_EQ(r.righe[3], " K= 2.408  posizione:Orizzontale  tipo:Opaca         ");
  EXPECT_EQ(r.righe[5], "1    MATTONE                 0.900    200.0    0.222");
  EXPECT_EQ(r.righe[6], "resistenze liminari:                           0.10");
  p.tipo_parete = 2;
  Righe r2;
  stampa_parete(r2, p);
  EXPECT_EQ(r2.n_righe, 5);
}

// A wall composed in the editor computes the same season as the same wall typed into the file.
TEST_F(Editor, CalcoloDellaPareteCompostaUgualeAQuellaScrittaAMano) {
  QTest::mouseClick(k->BitBtn3, Qt::LeftButton);
  const std::uint16_t w = k->parete_edit;
  vai_riga(1);
  scegli_materiale(3);
  k->imposta_cella(1, 3, "20");
  vai_riga(2);
  scegli_materiale(20);
  k->imposta_cella(2, 3, "300");
  k->Edit1->setText("COMPOSTA");
  QTest::mouseClick(k->BitBtn2, Qt::LeftButton);
  ASSERT_FALSE(k->isVisible());

  test::CartellaTemp mano;
  for (const auto& e : std::filesystem::directory_iterator(cartella_spedita))
    if (e.path().filename() != "pareti_nuove.csv")
      std::filesystem::copy_file(e.path(), mano.file(e.path().filename().string()));
  const Tmateriale& m3 = d->materiali[3];
  const Tmateriale& m20 = d->materiali[20];
  mano.scrivi("pareti_nuove.csv",
              a_cp1252("#COMPOSTA\n 0.000\n1\n1\n" + maiuscolo(m3.nome) + ";" + fr(m3.lambda, 6, 3) +
                       ";20;0;3\n" + maiuscolo(m20.nome) + ";" + fr(m20.lambda, 6, 3) + ";300;0;20\n"));
  MessaggiRaccolti m2;
  Dati d2;
  carica_dati(d2, mano.str(), m2);
  Calcolo c2(d2, m2);

  auto tabulato = [](Calcolo& calc, std::uint16_t parete) {
    calc.parete_corr = parete;
    std::string e;
    calc.dt = 60;
    EXPECT_TRUE(calcola(calc, SceltaCalcolo{Uscita::orario, 22, 12, 1}, e)) << e;
    return righe_grezze(calc.righe);
  };
  carica();
  const std::string a = tabulato(*c, w), b = tabulato(c2, 1);
  EXPECT_GT(a.size(), 1000u);
  EXPECT_EQ(a, b);
}

}  // namespace
