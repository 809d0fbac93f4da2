// The wall editor driven as a designer uses it: layers picked from the materials list,
// thicknesses typed, K computed, rows deleted and inserted, walls switched, created and
// saved; and a wall composed here computes like the same wall written by hand.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <unistd.h>

#include "aiuto.h"
#include "report/esecuzione.h"
#include "data/archivio.h"
#include "engine/caratteristiche.h"
#include "engine/verifiche_legge.h"
#include "archive/form_pareti.h"
#include "archive/pannello_sezione.h"
#include "engine/trasmittanza.h"
#include "common/formato.h"
#include "common/testo.h"
#include "finestre_finte.h"
#include "engine/righe.h"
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
  // Rows 1 and 3 filled, row 2 empty: both count, as they do once stored (the layers
  // close up). No layers: K empty.
  svuota_griglia();
  k->tipo->button(0)->click();
  riga(1, "A", "0.9", "200");
  riga(3, "B", "0.04", "100");
  QTest::mouseClick(k->BitBtn4, Qt::LeftButton);
  EXPECT_EQ(sommario(), "R= 2.722  K=" + fr(1 / (0.2 / 0.9 + 2.5 + 0.193), 6, 3));
  EXPECT_EQ(k->archivio().parete(1).materiale[2], "B");
  EXPECT_TRUE(k->archivio().parete(1).materiale[3].empty());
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
  EXPECT_EQ(k->archivio().parete(1).nome, "PARETE UNO RINOMINATA");
  EXPECT_EQ(k->archivio().parete(1).spessore[1], 400.0);
  EXPECT_NE(d->pareti[1].spessore[1], 400.0);  // the program's archive waits for the save
  // A thickness that is not a number: one message naming row and column, nothing stored,
  // the wall not switched.
  const Tparete prima = k->archivio().parete(2);
  k->imposta_cella(1, 3, "12O");
  emit k->ListBox2->itemClicked(k->ListBox2->item(0));
  EXPECT_EQ(k->parete_edit, 2);
  ASSERT_EQ(messaggi.testi.size(), 1u);
  EXPECT_NE(messaggi.testi[0].find("riga 1, colonna \"s[mm]\""), std::string::npos);
  EXPECT_EQ(k->archivio().parete(2).spessore[1], prima.spessore[1]);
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
  EXPECT_EQ(k->archivio().parete(2).nome, prima.nome);
  // A click that selects no entry is ignored.
  k->ListBox2Click(nullptr);
  EXPECT_EQ(k->parete_edit, 2);
}

TEST_F(Editor, NuovaPareteMemorizzaPrimaEArchivioPieno) {
  k->Edit1->setText("MODIFICATA PRIMA DELLA NUOVA");
  const auto n = d->n_pareti;
  QTest::mouseClick(k->BitBtn3, Qt::LeftButton);
  EXPECT_EQ(k->archivio().parete(1).nome, "MODIFICATA PRIMA DELLA NUOVA");
  // The new wall joins the archive when it is first stored.
  EXPECT_EQ(k->archivio().n(), n);
  EXPECT_TRUE(k->nuova());
  EXPECT_EQ(k->parete_edit, n + 1);
  EXPECT_EQ(k->Edit1->text(), "nuova");
  EXPECT_EQ(k->windowTitle().toStdString(), "nuova parete indice=" + fi(n + 1, 3));
  d->n_pareti = max_pareti;
  k->inizia();  // opened again on a full archive
  QTest::mouseClick(k->BitBtn3, Qt::LeftButton);
  EXPECT_EQ(k->archivio().n(), max_pareti);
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
  const double K = k->archivio().parete(w).trasmittanza;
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
  // The panel's texts are the core's, a word joiner kept "|Yie|" whole on wrapping.
  const auto testo = [&](int r, int colonna) {
    return k->caratteristiche->item(r, colonna)->text().remove(QChar(0x2060)).toStdString();
  };
  auto valore = [&](const std::string& inizio) {
    for (int r = 0; r < k->caratteristiche->rowCount(); ++r)
      if (testo(r, 0).rfind(inizio, 0) == 0) return testo(r, 1);
    return std::string();
  };
  const auto attese = righe_caratteristiche_e_verifiche(d->pareti[1], *d, c->alfa_interno,
                                                        c->alfa_esterno, c->modello_nodi, 1,
                                                        c->provincia_corr);
  ASSERT_GT(attese.size(), 5u);
  ASSERT_EQ(k->caratteristiche->rowCount(), static_cast<int>(attese.size()));
  for (std::size_t r = 0; r < attese.size(); ++r)
    EXPECT_EQ(testo(static_cast<int>(r), 1), attese[r].valore);
  const std::string prima = valore(attese[2].etichetta);
  const double spessore = d->pareti[1].spessore[1];
  k->imposta_cella(1, 3, "120");
  QTest::mouseClick(k->BitBtn4, Qt::LeftButton);
  EXPECT_NE(valore(attese[2].etichetta), prima);
  // Computing stores into the archive copy, as a switch of wall does; the program's archive
  // changes only on saving.
  EXPECT_NE(spessore, 120.0);
  EXPECT_EQ(k->archivio().parete(1).spessore[1], 120.0);
  EXPECT_EQ(d->pareti[1].spessore[1], spessore);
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
  // The copy keeps the edit to save again; the program's archive is as the file.
  EXPECT_EQ(k->archivio().parete(1).nome, "NON SALVATA");
  EXPECT_NE(d->pareti[1].nome, "NON SALVATA");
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
  EXPECT_NE(dialoghi.domande_scelta[0].find("modifiche non salvate"), std::string::npos);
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
  EXPECT_EQ(k->archivio().n(), n + 1);
  EXPECT_FALSE(k->nuova());
  EXPECT_EQ(k->ListBox2->currentRow(), n);
  EXPECT_EQ(k->archivio().parete(n + 1).nome, "nuova");
}

TEST_F(Editor, EliminaEDuplicaParete) {
  const auto n = d->n_pareti;
  ASSERT_GT(n, pareti_degli_esempi + 2);
  // Walls of the examples stay: no question, a message.
  emit k->ListBox2->itemClicked(k->ListBox2->item(2));
  QTest::mouseClick(k->Elimina, Qt::LeftButton);
  EXPECT_EQ(k->archivio().n(), n);
  EXPECT_TRUE(dialoghi.domande_scelta.empty());
  ASSERT_FALSE(messaggi.testi.empty());
  EXPECT_NE(messaggi.testi.back().find("esempi"), std::string::npos);
  // Another wall: the question defaults to keeping it; yes removes it and the walls after
  // it move up by one (the calculation's choice with them, once saved).
  const std::uint16_t w = pareti_degli_esempi + 1;
  const Tparete dopo = d->pareti[w + 1];
  c->parete_corr = w + 1;
  emit k->ListBox2->itemClicked(k->ListBox2->item(w - 1));
  QTest::mouseClick(k->Elimina, Qt::LeftButton);
  EXPECT_EQ(k->archivio().n(), n);
  ASSERT_EQ(dialoghi.predefiniti.size(), 1u);
  EXPECT_EQ(dialoghi.predefiniti[0], 1);
  dialoghi.scelte = {0};
  QTest::mouseClick(k->Elimina, Qt::LeftButton);
  EXPECT_EQ(k->archivio().n(), n - 1);
  EXPECT_EQ(d->n_pareti, n);
  uguali(k->archivio().parete(w), dopo);
  EXPECT_EQ(c->parete_corr, w + 1);
  EXPECT_EQ(k->ListBox2->count(), n - 1);
  EXPECT_EQ(k->Edit1->text().toStdString(), dopo.nome);
  EXPECT_EQ(k->windowTitle().toStdString(), "Archivio pareti numero pareti:" + fi(n - 1, 3));
  // Duplicating stores the edit first and appends the copy, which the editor then shows.
  emit k->ListBox2->itemClicked(k->ListBox2->item(1));
  k->imposta_cella(1, 3, "444");
  QTest::mouseClick(k->Duplica, Qt::LeftButton);
  const CopiaPareti& a = k->archivio();
  EXPECT_EQ(a.n(), n);
  EXPECT_EQ(a.parete(2).spessore[1], 444.0);
  EXPECT_EQ(a.parete(n).nome, a.parete(2).nome + " (copia)");
  EXPECT_EQ(a.parete(n).codice, a.parete(2).codice);
  EXPECT_EQ(k->parete_edit, n);
  EXPECT_EQ(k->ListBox2->currentRow(), n - 1);
  // Saved: the program's archive is the copy, and the calculation's wall followed its wall.
  QTest::mouseClick(k->BitBtn2, Qt::LeftButton);
  EXPECT_FALSE(k->isVisible());
  EXPECT_EQ(d->n_pareti, n);
  uguali(d->pareti[w], dopo);
  EXPECT_EQ(c->parete_corr, w);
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
    for (const auto& r : righe_caratteristiche_e_verifiche(p, *d, c->alfa_interno, c->alfa_esterno,
                                                         c->modello_nodi, k->parete_edit,
                                                         c->provincia_corr))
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

// Everything shown is the wall as the grid holds it now: after a material click, while
// typing a thickness, a layer text or a resistance, after deleting a row; the caption after
// a new wall is stored under its name; a wall whose layers are in rows 7 and 8 only.
TEST_F(Editor, TuttoCioCheSiVedeSegueLaGriglia) {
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
    for (const auto& r : righe_caratteristiche_e_verifiche(p, *d, c->alfa_interno, c->alfa_esterno,
                                                         c->modello_nodi, k->parete_edit,
                                                         c->provincia_corr))
      v.push_back(r.valore);
    return v;
  };
  // What "Calcola parete corrente" would show, without pressing it.
  auto come_calcolata = [&] {
    const std::string prima = sommario(), r1 = k->cella(1, 4).toStdString();
    QTest::mouseClick(k->BitBtn4, Qt::LeftButton);
    EXPECT_EQ(sommario(), prima);
    EXPECT_EQ(k->cella(1, 4).toStdString(), r1);
    return prima;
  };
  emit k->ListBox2->itemClicked(k->ListBox2->item(2));
  const std::string K0 = sommario();
  vai_riga(1);
  scegli_materiale(30);
  EXPECT_NE(sommario(), K0);
  EXPECT_EQ(pannello(), atteso());
  come_calcolata();
  // A thickness typed: the drawing and the panel follow at once.
  k->imposta_cella(1, 3, "300");
  ASSERT_TRUE(k->sezione->sezione.has_value());
  EXPECT_EQ(k->sezione->sezione->strati[0].spessore_mm, 300);
  EXPECT_EQ(pannello(), atteso());
  come_calcolata();
  // A layer text and a typed resistance.
  k->imposta_cella(2, 1, "STRATO DIGITATO");
  k->imposta_cella(2, 2, "");
  k->imposta_cella(2, 3, "");
  k->imposta_cella(2, 4, "0,75");
  EXPECT_EQ(k->sezione->sezione->strati[1].resistenza, 0.75);
  EXPECT_EQ(pannello(), atteso());
  come_calcolata();
  // The wall's caption and list entry carry the grid's name and K.
  const std::string titolo = k->windowTitle().toStdString();
  // The title has the whole name; the list as much of it as its width holds, and the same K.
  EXPECT_EQ(titolo.rfind("parete corrente:" + k->Edit1->text().toStdString() + "  k=", 0), 0u) << titolo;
  const std::string voce = k->ListBox2->item(2)->text().toStdString();
  EXPECT_EQ(voce.substr(voce.find("k=")), titolo.substr(titolo.find("k=")));
  EXPECT_EQ(titolo.substr(titolo.find("k=") + 2), sommario().substr(sommario().find("K=") + 2));
  vai_riga(2);
  QTest::mouseClick(k->BitBtn6, Qt::LeftButton);  // "CAncella riga corrente"
  const std::string dopo = k->windowTitle().toStdString();
  EXPECT_NE(dopo, titolo);
  EXPECT_EQ(dopo.substr(dopo.find("k=") + 2), sommario().substr(sommario().find("K=") + 2));
  // A cell that is not a number: marked, and no K, drawing or panel from it.
  k->imposta_cella(1, 3, "30O");
  EXPECT_TRUE(k->StringGrid1->item(0, 3)->background().color() != QColor());
  EXPECT_EQ(sommario().find("K= "), std::string::npos) << sommario();
  EXPECT_FALSE(k->sezione->sezione.has_value());
  EXPECT_EQ(k->caratteristiche->rowCount(), 0);
  k->imposta_cella(1, 3, "300");
  EXPECT_TRUE(k->sezione->sezione.has_value());
  EXPECT_TRUE(messaggi.testi.empty());  // typing never brings up a message
  // A new wall stored under its name: the caption names it, no longer "nuova parete".
  QTest::mouseClick(k->BitBtn3, Qt::LeftButton);
  EXPECT_EQ(k->windowTitle().toStdString().rfind("nuova parete indice=", 0), 0u);
  // Layers in rows 7 and 8 only: drawn, computed, stored as layers 1 and 2.
  vai_riga(7);
  scegli_materiale(10);
  k->imposta_cella(7, 3, "250");
  vai_riga(8);
  scegli_materiale(3);
  k->imposta_cella(8, 3, "15");
  k->Edit1->setText("STRATI IN FONDO");
  ASSERT_TRUE(k->sezione->sezione.has_value());
  EXPECT_EQ(k->sezione->sezione->strati.size(), 2u);
  const double K = 1 / (0.25 / d->materiali[10].lambda + 0.015 / d->materiali[3].lambda + 0.193);
  EXPECT_EQ(sommario().substr(sommario().find("K=") + 2), fr(K, 6, 3));
  EXPECT_GT(k->caratteristiche->rowCount(), 0);
  QTest::mouseClick(k->BitBtn4, Qt::LeftButton);
  const Tparete& p = k->archivio().parete(k->parete_edit);
  EXPECT_EQ(p.nome, "STRATI IN FONDO");
  EXPECT_EQ(p.codice[1], 10);
  EXPECT_EQ(p.codice[2], 3);
  EXPECT_EQ(fr(p.trasmittanza, 6, 3), fr(K, 6, 3));
  EXPECT_EQ(k->windowTitle().toStdString(), "parete corrente:" + p.nome + "  k=" + testo_trasmittanza(p.trasmittanza, 6));
}

// At scale factor 2 the screen is half as many logical pixels for the same fonts: the wall
// list keeps every digit of K and the panel's values keep their unit, by measured widths.
TEST_F(Editor, ListaEPannelloMisuratiSulTesto) {
  for (const QSize schermo : {QSize(1366, 768), QSize(1280, 720), QSize(960, 540)}) {
    k->disponi(schermo);
    emit k->ListBox2->itemClicked(k->ListBox2->item(0));
    QListWidget* l = k->ListBox2;
    const int spazio = l->width() - 2 * l->frameWidth() - l->verticalScrollBar()->sizeHint().width();
    for (int r = 0; r < l->count(); ++r)
      EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->item(r)->text()), spazio)
          << schermo.width() << " " << l->item(r)->text().toStdString();
    QTableWidget* t = k->caratteristiche;
    const int vista = t->width() - 2 * t->frameWidth() - t->verticalScrollBar()->sizeHint().width();
    EXPECT_LE(t->columnWidth(0), vista);
    for (int r = 0; r < t->rowCount(); ++r) {
      const QTableWidgetItem* v = t->item(r, 1);
      if (!v || v->text().isEmpty()) continue;
      EXPECT_LE(QFontMetrics(v->font()).horizontalAdvance(v->text()), vista - t->columnWidth(0))
          << schermo.width() << " " << v->text().toStdString();
    }
    // Nothing beyond the screen's right edge.
    EXPECT_LE(l->geometry().right(), schermo.width());
    EXPECT_LE(k->ListBox1->geometry().right(), l->x());
  }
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

// Another program on the same data folder, with its own archive and editor.
struct Altro {
  MessaggiRaccolti messaggi;
  DialoghiFinti dialoghi;
  std::unique_ptr<Dati> d = std::make_unique<Dati>();
  std::unique_ptr<Calcolo> c;
  std::unique_ptr<Tkappa> k;
  Altro(const std::string& cartella, FinestreFinte& f) {
    carica_dati(*d, cartella, messaggi);
    c = std::make_unique<Calcolo>(*d, messaggi);
    k = std::make_unique<Tkappa>(*d, *c, f, dialoghi, messaggi);
    k->show();
  }
};

// A new wall of one layer of material m, `mm` thick, named `nome`, then "Calcola parete
// corrente".
void parete_nuova(Tkappa& e, int m, const char* mm, const char* nome) {
  QTest::mouseClick(e.BitBtn3, Qt::LeftButton);
  e.StringGrid1->setCurrentCell(0, 3);
  emit e.ListBox1->itemClicked(e.ListBox1->item(m - 1));
  e.imposta_cella(1, 3, mm);
  e.Edit1->setText(nome);
  QTest::mouseClick(e.BitBtn4, Qt::LeftButton);
}

Dati riletti(const std::string& cartella) {
  Dati r;
  MessaggiRaccolti m;
  carica_dati(r, cartella, m);
  return r;
}

// The sequence of the two programs that lost a wall: A and B each compose a wall and
// compute it; A saves; B's save is refused, B reloads (the default) and saves again. The
// file holds both walls, B's appended after A's with a new number, said in the message.
TEST_F(Editor, DueProgrammiSulloStessoArchivioNullaSiPerde) {
  Altro B(dir.str(), f);
  const auto n = d->n_pareti;
  parete_nuova(*k, 10, "300", "PARETE UTENTE A");
  parete_nuova(*B.k, 11, "250", "PARETE UTENTE B");
  QTest::mouseClick(k->BitBtn2, Qt::LeftButton);
  EXPECT_FALSE(k->isVisible());
  const std::string dopo_A = dir.leggi("pareti_nuove.csv");
  ASSERT_EQ(riletti(dir.str()).pareti[n + 1].nome, "PARETE UTENTE A");
  QTest::mouseClick(B.k->BitBtn2, Qt::LeftButton);
  EXPECT_TRUE(B.k->isVisible());
  EXPECT_EQ(dir.leggi("pareti_nuove.csv"), dopo_A);
  ASSERT_EQ(B.dialoghi.domande_scelta.size(), 1u);
  EXPECT_NE(B.dialoghi.domande_scelta[0].find("Ricaricare"), std::string::npos);
  EXPECT_EQ(B.dialoghi.predefiniti[0], 0);  // reloading loses nothing: the default
  // The path of the file is named once.
  const std::string& domanda = B.dialoghi.domande_scelta[0];
  const std::string file = dir.file("pareti_nuove.csv");
  EXPECT_EQ(domanda.find(file, domanda.find(file) + 1), std::string::npos) << domanda;
  // The merge: A's wall from the file, B's after it with a new number, shown and
  // highlighted in the editor as that wall; the program's archive still as it was.
  ASSERT_EQ(B.k->archivio().n(), n + 2);
  EXPECT_EQ(B.k->archivio().parete(n + 1).nome, "PARETE UTENTE A");
  EXPECT_EQ(B.k->archivio().parete(n + 2).nome, "PARETE UTENTE B");
  EXPECT_NE(B.messaggi.testi.back().find(std::to_string(n + 2) + " \"PARETE UTENTE B\""),
            std::string::npos) << B.messaggi.testi.back();
  EXPECT_EQ(B.k->parete_edit, n + 2);
  EXPECT_FALSE(B.k->nuova());
  EXPECT_EQ(B.k->Edit1->text(), "PARETE UTENTE B");
  EXPECT_EQ(B.k->copia().codice[1], 11);
  EXPECT_EQ(B.k->ListBox2->currentRow(), n + 1);
  EXPECT_EQ(B.d->n_pareti, n);
  QTest::mouseClick(B.k->BitBtn2, Qt::LeftButton);
  EXPECT_FALSE(B.k->isVisible());
  const Dati r = riletti(dir.str());
  ASSERT_EQ(r.n_pareti, n + 2);
  EXPECT_EQ(r.pareti[n + 1].nome, "PARETE UTENTE A");
  EXPECT_EQ(r.pareti[n + 1].codice[1], 10);
  EXPECT_EQ(r.pareti[n + 1].spessore[1], 300);
  EXPECT_EQ(r.pareti[n + 2].nome, "PARETE UTENTE B");
  EXPECT_EQ(r.pareti[n + 2].codice[1], 11);
  EXPECT_EQ(r.pareti[n + 2].spessore[1], 250);
  EXPECT_EQ(B.d->n_pareti, n + 2);  // saved: now the program's archive
  EXPECT_EQ(dir.leggi("pareti_nuove.csv.bak"), dopo_A);
}

// A and B change the same wall: B's merge asks; by default the file's wall keeps its place
// and B's version is appended as a new wall; "keep mine" puts B's in its place, "take the
// file's" drops B's.
TEST_F(Editor, DueProgrammiCambianoLaStessaParete) {
  struct Caso {
    int scelta;  // -1: the default
    const char *in_12, *in_fondo;
  } casi[] = {{-1, "SPESSORE DI A", "NOME DI B"}, {0, "NOME DI B", nullptr}, {1, "SPESSORE DI A", nullptr}};
  const std::string originale = dir.leggi("pareti_nuove.csv");
  for (const Caso& x : casi) {
    dir.scrivi("pareti_nuove.csv", originale);
    carica();
    Altro B(dir.str(), f);
    const auto n = d->n_pareti;
    const double spessore = d->pareti[12].spessore[1];
    emit k->ListBox2->itemClicked(k->ListBox2->item(11));
    k->imposta_cella(1, 3, "123");
    k->Edit1->setText("SPESSORE DI A");
    QTest::mouseClick(k->BitBtn2, Qt::LeftButton);
    ASSERT_FALSE(k->isVisible());
    emit B.k->ListBox2->itemClicked(B.k->ListBox2->item(11));
    B.k->Edit1->setText("NOME DI B");
    if (x.scelta >= 0) B.dialoghi.scelte = {0, x.scelta};
    QTest::mouseClick(B.k->BitBtn2, Qt::LeftButton);  // refused, reloaded, merged
    ASSERT_EQ(B.dialoghi.domande_scelta.size(), 2u) << x.scelta;
    EXPECT_NE(B.dialoghi.domande_scelta[1].find("NOME DI B"), std::string::npos);
    EXPECT_NE(B.dialoghi.domande_scelta[1].find("SPESSORE DI A"), std::string::npos);
    EXPECT_EQ(B.dialoghi.predefiniti[1], 2);
    QTest::mouseClick(B.k->BitBtn2, Qt::LeftButton);
    EXPECT_FALSE(B.k->isVisible()) << x.scelta;
    const Dati r = riletti(dir.str());
    EXPECT_EQ(r.pareti[12].nome, x.in_12) << x.scelta;
    ASSERT_EQ(r.n_pareti, x.in_fondo ? n + 1 : n) << x.scelta;
    if (x.in_fondo) EXPECT_EQ(r.pareti[n + 1].nome, x.in_fondo);
    EXPECT_EQ(r.pareti[12].spessore[1], x.scelta == 0 ? spessore : 123.0);
  }
}

// One program removes a wall the other changed: asked, and by default nothing is lost
// (B removes what A changed and saved: A's wall stays; A removes and saves what B changed:
// B's comes back as a new wall).
TEST_F(Editor, UnProgrammaEliminaLaPareteCheLAltroHaCambiato) {
  const std::string originale = dir.leggi("pareti_nuove.csv");
  const std::uint16_t w = pareti_degli_esempi + 2;
  for (bool elimina_B : {true, false}) {
    dir.scrivi("pareti_nuove.csv", originale);
    carica();
    Altro B(dir.str(), f);
    const auto n = d->n_pareti;
    const std::string nome = d->pareti[w].nome;
    Tkappa& cambia = elimina_B ? *k : *B.k;
    Tkappa& togli = elimina_B ? *B.k : *k;
    emit cambia.ListBox2->itemClicked(cambia.ListBox2->item(w - 1));
    cambia.imposta_cella(1, 3, "77");
    emit togli.ListBox2->itemClicked(togli.ListBox2->item(w - 1));
    (elimina_B ? B.dialoghi : dialoghi).scelte = {0};
    QTest::mouseClick(togli.Elimina, Qt::LeftButton);
    ASSERT_EQ(togli.archivio().n(), n - 1);
    // A saves first, B second.
    Tkappa& primo = *k;
    Tkappa& secondo = *B.k;
    DialoghiFinti& dialoghi_secondo = B.dialoghi;
    QTest::mouseClick(primo.BitBtn2, Qt::LeftButton);
    ASSERT_FALSE(primo.isVisible());
    dialoghi_secondo.domande_scelta.clear();
    dialoghi_secondo.predefiniti.clear();
    QTest::mouseClick(secondo.BitBtn2, Qt::LeftButton);  // refused, reloaded, merged
    ASSERT_EQ(dialoghi_secondo.domande_scelta.size(), 2u) << elimina_B;
    EXPECT_EQ(dialoghi_secondo.predefiniti[1], elimina_B ? 1 : 0);
    QTest::mouseClick(secondo.BitBtn2, Qt::LeftButton);
    EXPECT_FALSE(secondo.isVisible());
    const Dati r = riletti(dir.str());
    if (elimina_B) {
      ASSERT_EQ(r.n_pareti, n);  // A's change kept in its place
      EXPECT_EQ(r.pareti[w].nome, nome);
      EXPECT_EQ(r.pareti[w].spessore[1], 77);
    } else {
      ASSERT_EQ(r.n_pareti, n);  // removed by A, B's changed wall back at the end
      EXPECT_EQ(r.pareti[n].nome, nome);
      EXPECT_EQ(r.pareti[n].spessore[1], 77);
      EXPECT_NE(r.pareti[w].nome, nome);
    }
  }
}

// "ESCI senza salvare" leaves nothing of the visit: a stray material click stored by a
// switch of wall, a computed wall, a printed archive, a removed wall. Asked, discarded: the
// program's archive and the file are exactly as when the editor opened.
TEST_F(Editor, EsciSenzaSalvareScartaTuttaLaVisita) {
  const std::string file = dir.leggi("pareti_nuove.csv");
  const auto n = d->n_pareti;
  std::vector<Tparete> prima(d->pareti.begin(), d->pareti.begin() + n + 1);
  vai_riga(1);
  scegli_materiale(30);
  emit k->ListBox2->itemClicked(k->ListBox2->item(1));  // the switch stores the stray click
  EXPECT_NE(k->archivio().parete(1).materiale[1], prima[1].materiale[1]);
  k->imposta_cella(1, 3, "55");
  QTest::mouseClick(k->BitBtn4, Qt::LeftButton);
  QTest::mouseClick(k->BitBtn7, Qt::LeftButton);
  emit k->ListBox2->itemClicked(k->ListBox2->item(pareti_degli_esempi + 1));
  dialoghi.scelte = {0};
  QTest::mouseClick(k->Elimina, Qt::LeftButton);
  ASSERT_EQ(k->archivio().n(), n - 1);
  EXPECT_FALSE(k->modificata());
  dialoghi.scelte = {1};  // discard
  QTest::mouseClick(k->BitBtn1, Qt::LeftButton);
  EXPECT_FALSE(k->isVisible());
  EXPECT_EQ(dialoghi.predefiniti.back(), 2);  // the default is to stay
  ASSERT_EQ(d->n_pareti, n);
  for (std::uint16_t w = 1; w <= n; ++w) uguali(d->pareti[w], prima[w]);
  EXPECT_EQ(dir.leggi("pareti_nuove.csv"), file);
  // Opened again: the archive as it was, and nothing to ask on leaving.
  k->show();
  EXPECT_EQ(k->archivio().n(), n);
  const std::size_t domande = dialoghi.domande_scelta.size();
  QTest::mouseClick(k->BitBtn1, Qt::LeftButton);
  EXPECT_FALSE(k->isVisible());
  EXPECT_EQ(dialoghi.domande_scelta.size(), domande);
  // "Stay" keeps the visit; "store and save" writes it.
  k->show();
  k->imposta_cella(1, 3, "66");
  emit k->ListBox2->itemClicked(k->ListBox2->item(2));
  dialoghi.scelte = {2};
  QTest::mouseClick(k->BitBtn1, Qt::LeftButton);
  EXPECT_TRUE(k->isVisible());
  dialoghi.scelte = {0};
  QTest::mouseClick(k->BitBtn1, Qt::LeftButton);
  EXPECT_FALSE(k->isVisible());
  EXPECT_EQ(d->pareti[1].spessore[1], 66);
  EXPECT_EQ(riletti(dir.str()).pareti[1].spessore[1], 66);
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

// The grid's K and the section's U of the same wall: one rounding, each with the surface
// resistances it uses. The grid adds the archive's 0.193 (vertical), the section 1/alfa of
// DATI calcolo (1/7 + 1/20 = 0.19286 by default): with coefficients that add up to 0.193 the
// two figures are the same string.
TEST_F(Editor, KDellaGrigliaEUDellaSezioneStessoArrotondamentoResistenzeDette) {
  auto K = [&] { return sommario().substr(sommario().find("K=") + 2); };
  auto U = [&] {
    const Sezione& s = *k->sezione->sezione;
    return testo_u(s.trasmittanza, s.rsi, s.rse);
  };
  ASSERT_TRUE(k->sezione->sezione.has_value());
  EXPECT_EQ(K(), " 1.387");
  EXPECT_EQ(U(), "U = 1.388 W/m²K (Rsi 0.1429, Rse 0.05 m²K/W)");
  EXPECT_NE(k->StringGrid1->item(9, 1)->toolTip().toStdString().find(
                "K = 1.387 W/m²K (Rsi + Rse 0.193 m²K/W)"),
            std::string::npos);
  EXPECT_NE(k->ListBox2->item(0)->toolTip().toStdString().find("Rsi + Rse 0.193"),
            std::string::npos);
  // The periodic panel: its own resistances, said in the heading above its U.
  bool detta = false;
  for (int r = 0; r + 1 < k->caratteristiche->rowCount(); ++r)
    if (k->caratteristiche->item(r, 0)->text() == "Resistenze superficiali Rsi 0.13, Rse 0.04 m²K/W") {
      EXPECT_EQ(k->caratteristiche->item(r + 1, 0)->text(), "Trasmittanza termica U");
      EXPECT_EQ(k->caratteristiche->item(r + 1, 1)->text(), "1.433 W/m²K");
      detta = true;
    }
  EXPECT_TRUE(detta);
  c->alfa_esterno = 20;
  c->alfa_interno = 1 / 0.143;
  QTest::mouseClick(k->BitBtn4, Qt::LeftButton);
  EXPECT_EQ(U(), "U =" + K() + " W/m²K (Rsi 0.143, Rse 0.05 m²K/W)");
}

// Captions stay as they are; what they mean, with the unit, is in their tooltips.
TEST_F(Editor, DidascalieConGrandezzaEUnitaNeiSuggerimenti) {
  struct Caso {
    int colonna;
    const char* contiene;
  } casi[] = {{2, "conduttività λ [W/mK]"}, {2, "conduttanza C [W/m²K]"},
              {3, "spessore dello strato [mm]"}, {4, "resistenza termica dello strato [m²K/W]"},
              {0, "1 = lato esterno"}};
  for (const Caso& x : casi) {
    const QTableWidgetItem* testa = k->StringGrid1->horizontalHeaderItem(x.colonna);
    EXPECT_EQ(testa->text(), GrigliaStrati::intestazioni[x.colonna]);
    EXPECT_NE(testa->toolTip().toStdString().find(x.contiene), std::string::npos) << x.contiene;
  }
  EXPECT_EQ(k->StringGrid1->item(0, 2)->toolTip(), k->StringGrid1->horizontalHeaderItem(2)->toolTip());
}

// Layer 1 is the outdoor side: the section, built as the calculation builds the wall, puts
// it next to the outdoor air, and the editor says so under the grid and on the row numbers.
TEST_F(Editor, OrdineDegliStratiDetto) {
  EXPECT_EQ(k->ordine->text().toStdString(),
            "Ordine degli strati: riga 1 = lato esterno (aria esterna) … ultimo strato = lato "
            "interno (ambiente riscaldato)");
  EXPECT_TRUE(k->ordine->isVisible());
  const QRect g = k->StringGrid1->geometry(), o = k->ordine->geometry();
  EXPECT_GT(o.top(), g.bottom());
  EXPECT_LT(o.bottom(), k->Memo1->geometry().top());
  EXPECT_GE(o.height(), k->ordine->fontMetrics().height());
  EXPECT_EQ(k->StringGrid1->item(0, 0)->toolTip(), "strato 1: lato esterno (aria esterna)");
  EXPECT_NE(k->StringGrid1->item(7, 0)->toolTip().toStdString().find("lato interno"),
            std::string::npos);
  svuota_griglia();
  riga(1, "ISOLANTE", "0.04", "100");
  riga(2, "MATTONE", "0.8", "200");
  QTest::mouseClick(k->BitBtn4, Qt::LeftButton);
  ASSERT_TRUE(k->sezione->sezione.has_value());
  const Sezione& s = *k->sezione->sezione;
  ASSERT_EQ(s.strati.size(), 2u);
  EXPECT_EQ(s.strati[0].nome, "ISOLANTE");
  EXPECT_NEAR(s.strati[0].t_esterna, s.t_superficie_esterna, 1e-9);
  EXPECT_NEAR(s.strati[1].t_interna, s.t_superficie_interna, 1e-9);
}

// A material clicked in the list: the cursor waits in that row's thickness cell, open, and
// what is typed next is the thickness.
TEST_F(Editor, MaterialeSceltoPortaAlloSpessore) {
  svuota_griglia();
  QTableWidget* g = k->StringGrid1;
  k->activateWindow();
  for (int colonna : {1, 3}) {
    SCOPED_TRACE(colonna);
    svuota_griglia();
    g->setFocus();
    g->setCurrentCell(1, colonna);
    if (QWidget* e = editore()) QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
    QListWidgetItem* voce = k->ListBox1->item(11);
    QTest::mouseClick(k->ListBox1->viewport(), Qt::LeftButton, {},
                      k->ListBox1->visualItemRect(voce).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(k->cella(2, 1).toStdString(), d->materiali[12].nome);
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(g->currentColumn(), 3);
    QWidget* e = editore();
    ASSERT_NE(e, nullptr);
    QTest::keyClicks(e, "250");
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(k->cella(2, 3), "250");
    EXPECT_EQ(k->cella(2, 4).toStdString(), fr(0.25 / d->materiali[12].lambda, 6, 3));
  }
}

// A wall made with "Nuova parete" and saved becomes the main window's current wall; an
// edit of an existing wall, or a new wall not saved, leaves the current wall alone.
TEST_F(Editor, NuovaPareteSalvataDiventaLaCorrente) {
  struct Caso {
    bool nuova, salva;
  } casi[] = {{true, true}, {false, true}, {true, false}};
  for (const Caso& x : casi) {
    SCOPED_TRACE(std::to_string(x.nuova) + std::to_string(x.salva));
    carica();
    c->parete_corr = 2;
    k->inizia();
    const std::uint16_t n = d->n_pareti;
    if (x.nuova) {
      QTest::mouseClick(k->BitBtn3, Qt::LeftButton);
      vai_riga(1);
      scegli_materiale(10);
      k->imposta_cella(1, 3, "300");
      k->Edit1->setText("MIA");
      QTest::mouseClick(k->BitBtn4, Qt::LeftButton);
    } else {
      k->imposta_cella(1, 3, "400");
    }
    if (x.salva) {
      QTest::mouseClick(k->BitBtn2, Qt::LeftButton);
    } else {
      dialoghi.scelte = {1};  // "Scarta le modifiche"
      QTest::mouseClick(k->BitBtn1, Qt::LeftButton);
    }
    EXPECT_FALSE(k->isVisible());
    const bool corrente = x.nuova && x.salva;
    EXPECT_EQ(k->nuova_salvata(), corrente ? n + 1 : 0);
    EXPECT_EQ(c->parete_corr, corrente ? n + 1 : 2);
    if (corrente) EXPECT_EQ(d->pareti[c->parete_corr].nome, "MIA");
  }
}

}  // namespace
