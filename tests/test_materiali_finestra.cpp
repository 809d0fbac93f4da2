// The materials window driven as a user drives it: cells typed, buttons clicked, then the
// archive in memory, the file on disk, the messages and the report checked.
#include <gtest/gtest.h>

#include <QScreen>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include "aiuto.h"
#include "aiuto_materiali.h"
#include "finestre_finte.h"
#include "app/interfaccia.h"
#include "app/programma.h"
#include "archive/form_materiali.h"
#include "engine/trasmittanza.h"
#include "engine/righe.h"
#include "report/tabulato.h"
#include "common/formato.h"
#include "common/testo.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "report/stampa_unit.h"
#include "sola_lettura.h"

using namespace quintaro;

namespace {

// The text one wall has in the wall file.
std::string testo_pareti_una(const Dati& d, std::uint16_t w) {
  ElencoPareti e;
  e.n = 1;
  e.pareti[1] = d.pareti[w];
  return testo_pareti(e);
}

// The shipped materials and walls in a folder of their own, which the window may rewrite.
struct FinestraMateriali : ::testing::Test {
  test::CartellaTemp dir;
  Dati d;
  MessaggiRaccolti messaggi;
  DialoghiFinti dialoghi;
  std::unique_ptr<Calcolo> c;
  std::unique_ptr<Tmateriali> w;
  std::string file_spedito;
  int tabulati = 0;

  void SetUp() override {
    std::string s;
    ASSERT_TRUE(leggi_file(cartella_spedita + "materiali.csv", file_spedito));
    ASSERT_TRUE(leggi_file(cartella_spedita + "pareti_nuove.csv", s));
    dir.scrivi("materiali.csv", file_spedito);
    dir.scrivi("pareti_nuove.csv", s);
    d.cartella_dati = dir.str();
    leggi_materiali(d, "materiali.csv", messaggi);
    leggi_pareti(d, "pareti_nuove.csv", messaggi);
    ASSERT_TRUE(messaggi.testi.empty());
    c = std::make_unique<Calcolo>(d, messaggi);
    w = std::make_unique<Tmateriali>(d, *c, dialoghi, messaggi);
    w->mostra_tabulato = [this] { ++tabulati; };
    w->show();
  }
  QString cella(int materiale, int colonna) const {
    const QTableWidgetItem* i = w->StringGrid2->item(materiale - 1, colonna);
    return i ? i->text() : QString();
  }
  void scrivi(int materiale, int colonna, const QString& t) {
    w->StringGrid2->item(materiale - 1, colonna)->setText(t);
  }
  // Types into a cell through its editor and leaves the editor open.
  void digita(int materiale, int colonna, const QString& t) {
    QTableWidgetItem* i = w->StringGrid2->item(materiale - 1, colonna);
    w->StringGrid2->setCurrentItem(i);
    w->StringGrid2->editItem(i);
    // The open editor is the visible one (closed editors linger hidden until deleted).
    QLineEdit* editore = nullptr;
    for (QLineEdit* e : w->StringGrid2->viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) editore = e;
    ASSERT_NE(editore, nullptr);
    QTest::keyClick(editore, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editore, t);
  }
  Dati rilette() const {
    Dati r;
    r.cartella_dati = dir.str();
    MessaggiRaccolti m;
    leggi_materiali(r, "materiali.csv", m);
    return r;
  }
};

TEST_F(FinestraMateriali, DisposizioneDidascalieETutteLe200Righe) {
  // The frame inside the screen, the window laid out at the client size left.
  const QSize schermo = w->screen()->availableGeometry().size();
  const QSize s = schermo.shrunkBy(cornice_finestra(w.get(), schermo));
  const int W = s.width(), H = s.height(), D = frazione(0.12, W);
  EXPECT_EQ(w->windowTitle(), "materiali numero:  75");
  EXPECT_EQ(w->size(), s);
  QTableWidget* g = w->StringGrid2;
  EXPECT_EQ(g->geometry(), QRect(10, 10, frazione(0.925, W), frazione(0.85, H)));
  const int larghezze[5] = {frazione(0.5, D), 4 * D, frazione(1.2, D), frazione(0.8, D), D};
  const char* titoli[5] = {"ord", "descrizione", "lambda/cond[w/m K]", "ro[kg/mc]",
                           "cal sp[j/kg K]"};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(g->columnWidth(k), larghezze[k]) << k;
    EXPECT_EQ(g->horizontalHeaderItem(k)->text(), titoli[k]);
  }
  // The terse captions say their quantity and unit in a tooltip.
  EXPECT_NE(g->horizontalHeaderItem(2)->toolTip().toStdString().find(
                "conduttività λ [W/mK] del materiale oppure conduttanza C [W/m²K]"),
            std::string::npos);
  EXPECT_NE(g->horizontalHeaderItem(3)->toolTip().toStdString().find("ρ [kg/m³]"),
            std::string::npos);
  EXPECT_EQ(g->rowHeight(0), H / 30);
  EXPECT_EQ(g->font().family(), font_di("courier new", 12).family());
  // 200 materials under the headings: the last is reachable too.
  ASSERT_EQ(g->rowCount(), 200);
  EXPECT_EQ(cella(1, 0), " 1");
  EXPECT_EQ(cella(200, 0), "200");
  EXPECT_FALSE(g->item(199, 0)->flags() & Qt::ItemIsEditable);
  EXPECT_TRUE(g->item(199, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_EQ(cella(10, 1), "Mattone pieno");
  EXPECT_EQ(cella(10, 2), " 0.720");
  EXPECT_EQ(cella(10, 3), "1800.0");  // density (6, 1)
  EXPECT_EQ(cella(10, 4), " 840.0");
  EXPECT_TRUE(cella(76, 1).isEmpty());
  EXPECT_TRUE(cella(76, 2).isEmpty());
  // Buttons in a row under the grid, 10 apart.
  const int alto = g->geometry().bottom() + 1 + 5;
  const QPushButton* b[3] = {w->BitBtn1, w->BitBtn2, w->BitBtn3};
  const char* didascalie[3] = {"Esci", "Salva ed ESCI", "Stampa"};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(b[k]->text(), didascalie[k]);
    EXPECT_EQ(b[k]->geometry(), QRect(10 + k * (frazione(0.3, W) + 10), alto, frazione(0.3, W),
                                      frazione(0.05, H)));
    EXPECT_EQ(b[k]->font().pointSize(), 16);
  }
}

TEST_F(FinestraMateriali, ModificaEAggiuntaSalvateERilette) {
  scrivi(3, 2, "0,95");                            // conductivity of material 3
  scrivi(76, 1, "Sughero biondo");                 // a new material after the last
  scrivi(76, 2, "0.04");
  scrivi(76, 3, "120");
  scrivi(76, 4, "1800");
  digita(77, 1, "Pannello in fibra di legno");
  ASSERT_FALSE(HasFatalFailure());
  scrivi(77, 2, "0,038");
  scrivi(77, 3, "160");
  digita(77, 4, "2100");  // the editor is still open when the button is clicked
  QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
  ASSERT_EQ(messaggi.testi.size(), 1u) << messaggi.testi[0];
  EXPECT_EQ(messaggi.testi[0], "Salvato su disco il file:materiali.csv");
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(w->result(), QDialog::Accepted);
  EXPECT_EQ(d.n_materiali, 77);
  EXPECT_EQ(d.materiali[3].lambda, 0.95);
  // The file read anew holds the same archive; the shipped file is kept as the backup.
  const Dati r = rilette();
  ASSERT_EQ(r.n_materiali, 77);
  test::stessi_materiali(r, d);
  EXPECT_EQ(r.materiali[76].nome, "Sughero biondo");
  EXPECT_EQ(r.materiali[76].massa_vol, 120);
  EXPECT_EQ(r.materiali[77].nome, "Pannello in fibra di legno");
  EXPECT_EQ(r.materiali[77].calore_spec, 2100);
  EXPECT_EQ(r.materiali[77].lambda, 0.038);
  EXPECT_EQ(dir.leggi("materiali.csv.bak"), file_spedito);
  // The next activation shows the stored archive.
  w->show();
  EXPECT_EQ(w->windowTitle(), "materiali numero:  77");
  EXPECT_EQ(cella(77, 1), "Pannello in fibra di legno");
}

TEST_F(FinestraMateriali, RigheSbagliateInUnMessaggioENullaCambia) {
  const Dati prima = d;
  scrivi(2, 1, "");       // name emptied, numbers left
  scrivi(5, 2, "zero");   // not a number
  scrivi(76, 1, "Nuovo;materiale");
  scrivi(76, 2, "0.1");
  scrivi(76, 3, "1");
  scrivi(76, 4, "1");
  scrivi(78, 2, "0.5");   // numbers without a name, after a gap row
  QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
  ASSERT_EQ(messaggi.testi.size(), 1u);
  const std::string& m = messaggi.testi[0];
  for (const char* voce : {"- riga 2: manca la descrizione", "- riga 5: lambda/cond \"zero\"",
                           "- riga 76: la descrizione non può contenere \";\"",
                           "- riga 78: manca la descrizione", "- riga 78: manca ro"})
    EXPECT_NE(m.find(voce), std::string::npos) << voce << "\n" << m;
  EXPECT_EQ(m.find("riga 77"), std::string::npos) << m;  // an empty row is no error
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(d.n_materiali, prima.n_materiali);
  EXPECT_EQ(d.materiali[2].nome, prima.materiali[2].nome);
  EXPECT_EQ(dir.leggi("materiali.csv"), file_spedito);
  EXPECT_FALSE(file_esiste(dir.file("materiali.csv.bak")));
  // The rows corrected, the same click saves.
  messaggi.testi.clear();
  scrivi(2, 1, "Intonaco di calce e sabbia");
  scrivi(5, 2, "0.35");
  scrivi(76, 1, "Nuovo materiale");
  scrivi(78, 2, "");
  QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
  ASSERT_EQ(messaggi.testi.size(), 1u);
  EXPECT_EQ(messaggi.testi[0], "Salvato su disco il file:materiali.csv");
  EXPECT_EQ(rilette().n_materiali, 76);
}

TEST_F(FinestraMateriali, MaterialeUsatoDaUnaPareteNonSiSvuota) {
  for (int k = 1; k <= 4; ++k) scrivi(10, k, "");  // "Mattone pieno", used by wall 1
  QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
  ASSERT_EQ(messaggi.testi.size(), 1u);
  const std::string& m = messaggi.testi[0];
  EXPECT_NE(m.find("- riga 10: il materiale \"Mattone pieno\" non può essere svuotato: "
                   "lo usano le pareti 1 \"" + d.pareti[1].nome + "\""),
            std::string::npos)
      << m;
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(d.materiali[10].nome, "Mattone pieno");
}

TEST_F(FinestraMateriali, CartellaDiSolaLetturaLasciaIFileELaFinestraAperta) {
  dir.scrivi("materiali.csv.bak", "copia precedente\r\n");
  scrivi(1, 1, "Intonaco modificato");
  {
    test::CartellaSolaLettura sola(dir.str());
    if (!sola.efficace()) GTEST_SKIP() << "nulla impedisce di scrivere nella cartella";
    QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
  }
  ASSERT_EQ(messaggi.testi.size(), 1u);
  EXPECT_NE(messaggi.testi[0].find("NON salvato nel file " + dir.file("materiali.csv")),
            std::string::npos)
      << messaggi.testi[0];
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(cella(1, 1), "Intonaco modificato");  // the typing is still there to retry
  EXPECT_EQ(dir.leggi("materiali.csv"), file_spedito);
  EXPECT_EQ(dir.leggi("materiali.csv.bak"), "copia precedente\r\n");
  EXPECT_EQ(d.materiali[1].nome, "Intonaco di calce e gesso");
}

TEST_F(FinestraMateriali, EsciNonConservaNulla) {
  scrivi(1, 1, "cambiato");
  scrivi(76, 1, "aggiunto");
  dialoghi.scelte = {1};  // discard the edits
  QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(dialoghi.domande_scelta.size(), 1u);
  EXPECT_TRUE(messaggi.testi.empty());
  EXPECT_EQ(d.n_materiali, 75);
  EXPECT_EQ(d.materiali[1].nome, "Intonaco di calce e gesso");
  EXPECT_EQ(dir.leggi("materiali.csv"), file_spedito);
  EXPECT_FALSE(file_esiste(dir.file("materiali.csv.bak")));
  w->show();
  EXPECT_EQ(cella(1, 1), "Intonaco di calce e gesso");
  EXPECT_TRUE(cella(76, 1).isEmpty());
}

// Closing with edits not saved asks save / discard / stay (stay by default); Escape never
// closes the window, and inside a cell it only cancels that cell's edit.
TEST_F(FinestraMateriali, ChiusuraConModificheChiedeEscNonChiude) {
  struct Caso {
    int risposta;
    bool visibile, salvato;
  } casi[] = {{2, true, false}, {1, false, false}, {0, false, true}};
  for (const Caso& x : casi) {
    w->show();
    scrivi(1, 3, "1234");
    dialoghi.scelte = {x.risposta};
    w->close();
    EXPECT_EQ(w->isVisible(), x.visibile) << x.risposta;
    EXPECT_EQ(dir.leggi("materiali.csv") != file_spedito, x.salvato) << x.risposta;
    EXPECT_EQ(dialoghi.predefiniti.back(), 2);
  }
  const std::size_t domande = dialoghi.domande_scelta.size();
  w->show();
  QTest::keyClick(w.get(), Qt::Key_Escape);
  EXPECT_TRUE(w->isVisible());
  const QString era = cella(2, 1);
  digita(2, 1, "scritto per sbaglio");
  ASSERT_FALSE(HasFatalFailure());
  QLineEdit* editore = nullptr;
  for (QLineEdit* e : w->StringGrid2->viewport()->findChildren<QLineEdit*>())
    if (e->isVisible()) editore = e;
  ASSERT_NE(editore, nullptr);
  QTest::keyClick(editore, Qt::Key_Escape);
  EXPECT_EQ(cella(2, 1), era);
  EXPECT_TRUE(w->isVisible());
  QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(dialoghi.domande_scelta.size(), domande);
}

// A material's conductivity changed: the walls that keep the old one are listed and, on
// yes, take the new one with R and K recomputed and the wall file saved; on no nothing
// else changes. The wall listing marks the layers left behind.
TEST_F(FinestraMateriali, AggiornamentoDellePareteDopoUnaConduttivitaCambiata) {
  // The first material some wall layer uses.
  std::uint16_t parete = 0;
  int strato = 0;
  for (std::uint16_t p = 1; p <= d.n_pareti && !parete; ++p)
    for (int j = 1; j <= max_strati_parete && !parete; ++j)
      if (d.pareti[p].codice[j] >= 1 && d.pareti[p].spessore[j] > 0) {
        parete = p;
        strato = j;
      }
  ASSERT_GT(parete, 0);
  ASSERT_TRUE(strati_da_aggiornare(d).empty());
  const auto m = static_cast<std::size_t>(d.pareti[parete].codice[strato]);
  const std::string pareti_file = dir.leggi("pareti_nuove.csv");
  const Dati prima = d;
  for (int risposta : {1, 0}) {
    w->show();
    const double nuovo = d.materiali[m].lambda * 2;
    scrivi(static_cast<int>(m), 2, QString::fromStdString(fr_esatto(nuovo, 0, 3)));
    dialoghi.scelte = {risposta};
    QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    ASSERT_FALSE(dialoghi.domande_scelta.empty());
    const std::string& domanda = dialoghi.domande_scelta.back();
    EXPECT_NE(domanda.find("parete " + std::to_string(parete) + " \"" + d.pareti[parete].nome),
              std::string::npos) << domanda;
    EXPECT_EQ(dialoghi.predefiniti.back(), 1);  // leaving the walls is the default
    if (risposta == 1) {
      EXPECT_EQ(dir.leggi("pareti_nuove.csv"), pareti_file);
      EXPECT_EQ(d.pareti[parete].lambda_cond[strato], prima.pareti[parete].lambda_cond[strato]);
      EXPECT_EQ(d.pareti[parete].trasmittanza, prima.pareti[parete].trasmittanza);
      Righe r;
      stampa_archivio(r, d);
      EXPECT_NE(righe_grezze(r).find("* lambda del materiale " + fr(nuovo, 0, 3)), std::string::npos);
    } else {
      EXPECT_EQ(d.pareti[parete].lambda_cond[strato], nuovo);
      EXPECT_TRUE(strati_da_aggiornare(d).empty());
      // K and the updated resistance as the wall file holds them (three decimals); the
      // other walls, and the other lines of this one, unchanged in the file.
      Tparete atteso = d.pareti[parete];
      calcola_trasmittanza(atteso);
      EXPECT_EQ(d.pareti[parete].trasmittanza, come_nel_file(atteso.trasmittanza));
      EXPECT_EQ(d.pareti[parete].resistenza[strato], come_nel_file(atteso.resistenza[strato]));
      const auto prima_righe = dividi_righe(pareti_file);
      const auto dopo_righe = dividi_righe(dir.leggi("pareti_nuove.csv"));
      ASSERT_EQ(prima_righe.size(), dopo_righe.size());
      for (std::size_t k = 0; k < dopo_righe.size(); ++k) {
        // Every number with the file's three decimals; the lines of the walls whose layers
        // were not updated as they were.
        if (!dopo_righe[k].empty() && dopo_righe[k][0] == '#') continue;  // a name
        const std::size_t campo = dopo_righe[k].find(';');  // the layer's text is no number
        const std::string riga = campo == std::string::npos ? dopo_righe[k] : dopo_righe[k].substr(campo);
        for (std::size_t p = riga.find('.'); p != std::string::npos; p = riga.find('.', p + 1)) {
          std::size_t cifre = 0;
          while (p + 1 + cifre < riga.size() && std::isdigit(static_cast<unsigned char>(riga[p + 1 + cifre]))) ++cifre;
          EXPECT_EQ(cifre, 3u) << riga;
        }
      }
      for (std::uint16_t p = 1; p <= d.n_pareti; ++p) {
        bool usa = false;
        for (int j = 1; j <= max_strati_parete; ++j) usa |= d.pareti[p].codice[j] == static_cast<std::int32_t>(m);
        if (!usa) EXPECT_EQ(testo_pareti_una(d, p), testo_pareti_una(prima, p)) << p;
      }
      EXPECT_NE(d.pareti[parete].trasmittanza, prima.pareti[parete].trasmittanza);
      Dati r;
      r.cartella_dati = dir.str();
      MessaggiRaccolti mr;
      leggi_materiali(r, "materiali.csv", mr);
      leggi_pareti(r, "pareti_nuove.csv", mr);
      EXPECT_EQ(r.pareti[parete].lambda_cond[strato], nuovo);
      EXPECT_EQ(fr(r.pareti[parete].trasmittanza, 6, 3), fr(atteso.trasmittanza, 6, 3));
    }
  }
}

// Two programs edit the materials of one folder: the second save is refused (the file
// changed since it was read) and writes nothing; reloading (the default) merges the file with
// the grid: a material changed on one side only keeps that change, one both changed is asked
// (by default the file's keeps its number and this one is appended), and the next save
// writes them all.
TEST_F(FinestraMateriali, DueProgrammiIlSecondoUnisceIlFile) {
  Dati d2;
  d2.cartella_dati = dir.str();
  MessaggiRaccolti m2;
  DialoghiFinti dialoghi2;
  leggi_materiali(d2, "materiali.csv", m2);
  leggi_pareti(d2, "pareti_nuove.csv", m2);
  Calcolo c2(d2, m2);
  Tmateriali w2(d2, c2, dialoghi2, m2);
  w2.show();
  scrivi(1, 1, "Primo programma");
  scrivi(3, 2, "0,91");
  scrivi(76, 1, "Nuovo del primo");
  scrivi(76, 2, "0,1");
  scrivi(76, 3, "100");
  scrivi(76, 4, "1000");
  QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
  EXPECT_FALSE(w->isVisible());
  const std::string salvato = dir.leggi("materiali.csv");
  auto scrivi2 = [&](int r, int c, const char* t) { w2.StringGrid2->item(r - 1, c)->setText(t); };
  scrivi2(2, 1, "Secondo programma");
  scrivi2(3, 2, "0,92");
  scrivi2(76, 1, "Nuovo del secondo");
  scrivi2(76, 2, "0,2");
  scrivi2(76, 3, "200");
  scrivi2(76, 4, "2000");
  QTest::mouseClick(w2.BitBtn2, Qt::LeftButton);
  EXPECT_TRUE(w2.isVisible());
  EXPECT_EQ(dir.leggi("materiali.csv"), salvato);
  ASSERT_EQ(dialoghi2.domande_scelta.size(), 3u);  // the reload, materials 3 and 76
  EXPECT_EQ(dialoghi2.predefiniti[0], 0);  // merging loses nothing: the default
  const std::string& domanda = dialoghi2.domande_scelta[0];
  const std::string file = dir.file("materiali.csv");
  EXPECT_EQ(domanda.find(file, domanda.find(file) + 1), std::string::npos) << domanda;
  EXPECT_EQ(dialoghi2.predefiniti[1], 2);
  EXPECT_EQ(w2.StringGrid2->item(0, 1)->text(), "Primo programma");
  EXPECT_EQ(w2.StringGrid2->item(1, 1)->text(), "Secondo programma");
  EXPECT_EQ(w2.StringGrid2->item(2, 2)->text(), " 0.910");
  EXPECT_EQ(w2.StringGrid2->item(75, 1)->text(), "Nuovo del primo");
  // This window's versions of materials 3 and 76 appended, in that order.
  EXPECT_EQ(w2.StringGrid2->item(76, 1)->text(), "Intonaco di calce e cemento");
  EXPECT_EQ(w2.StringGrid2->item(76, 2)->text(), " 0.920");
  EXPECT_EQ(w2.StringGrid2->item(77, 1)->text(), "Nuovo del secondo");
  EXPECT_NE(m2.testi.back().find("78 \"Nuovo del secondo\""), std::string::npos) << m2.testi.back();
  EXPECT_EQ(d2.materiali[1].nome, "Intonaco di calce e gesso");  // not yet saved
  QTest::mouseClick(w2.BitBtn2, Qt::LeftButton);
  EXPECT_FALSE(w2.isVisible());
  const Dati r = rilette();
  ASSERT_EQ(r.n_materiali, 78);
  EXPECT_EQ(r.materiali[1].nome, "Primo programma");
  EXPECT_EQ(r.materiali[2].nome, "Secondo programma");
  EXPECT_EQ(r.materiali[3].lambda, 0.91);
  EXPECT_EQ(r.materiali[76].nome, "Nuovo del primo");
  EXPECT_EQ(r.materiali[77].lambda, 0.92);
  EXPECT_EQ(r.materiali[78].nome, "Nuovo del secondo");
  test::stessi_materiali(r, d2);
}

// A save rewrites only the lines of the materials that changed: the others keep their text
// as the file had it ("0,70" stays "0,70").
TEST_F(FinestraMateriali, IlFileCambiaSoloDoveCambiaUnMateriale) {
  scrivi(2, 1, "Intonaco di calce e sabbia fine");
  QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
  ASSERT_FALSE(w->isVisible());
  const auto prima = dividi_righe(file_spedito), dopo = dividi_righe(dir.leggi("materiali.csv"));
  ASSERT_EQ(prima.size(), dopo.size());
  for (std::size_t k = 0; k < prima.size(); ++k)
    if (k != 1) EXPECT_EQ(dopo[k], prima[k]) << k + 1;
  EXPECT_EQ(dopo[0], "Intonaco di calce e gesso;0,70;1000;1400");
  EXPECT_EQ(dopo[1], "Intonaco di calce e sabbia fine;0,8;1000;1600");
}

TEST_F(FinestraMateriali, StampaDaUnTabulatoNuovoConIlSoloElenco) {
  // Lines of an earlier calculation are in the buffer.
  scrivi_riga(c->righe, "@Dati climatici");
  scrivi_riga(c->righe, "riga del calcolo");
  TForm_stampa t(*c, dialoghi, messaggi);
  w->mostra_tabulato = [&] {
    ++tabulati;
    t.svuota();
    t.show();
  };
  d.materiali[2].nome = "#segno in testa";
  QTest::mouseClick(w->BitBtn3, Qt::LeftButton);
  EXPECT_EQ(dialoghi.stampanti, 1);  // cancelled: the list is shown all the same
  EXPECT_EQ(tabulati, 1);
  const Tabulato k = t.contenuto();
  ASSERT_EQ(k.righe.size(), 75u + 2u + 4u);  // a listing: no calculation time
  EXPECT_EQ(k.righe[0].testo,
            "Materiale...............................lambda....ro........cs........");
  EXPECT_EQ(k.righe[2].testo.substr(0, 16), " #segno in testa");
  EXPECT_EQ(k.righe[10].testo.substr(0, 60),
            "Mattone pieno                            0.720      1800    ");
  EXPECT_EQ(k.righe[76].testo, std::string(56, '-'));
  EXPECT_EQ(k.righe[77].testo, std::string(39, '-'));
  for (const RigaTabulato& r : k.righe) {
    EXPECT_EQ(r.testo.find("riga del calcolo"), std::string::npos);
    EXPECT_EQ(r.testo.find("Dati climatici"), std::string::npos);
  }
  EXPECT_TRUE(w->isVisible());
}

// The main window's "Materiali" opens the real window modally; its list reaches the real
// report window.
TEST(FinestraMaterialiVera, ApertaDalPrincipaleEStampaNelTabulato) {
  MessaggiRaccolti messaggi;
  DialoghiFinti dialoghi;
  Programma p(cartella_spedita, messaggi, dialoghi);  // only read: "Esci" stores nothing
  p.principale.show();
  std::vector<std::string> viste;
  QTimer osservatore;
  osservatore.setInterval(20);
  QObject::connect(&osservatore, &QTimer::timeout, [&] {
    QWidget* m = QApplication::activeModalWidget();
    if (auto* f = qobject_cast<Tmateriali*>(m)) {
      if (viste.empty()) {
        viste.push_back(f->windowTitle().toStdString());
        // The report window opens over it, outside this watcher's own call.
        QTimer::singleShot(0, f->BitBtn3, &QPushButton::click);
      } else {
        f->BitBtn1->click();
      }
    } else if (auto* t = qobject_cast<TForm_stampa*>(m)) {
      viste.push_back(t->RichEdit1->document()->firstBlock().text().toStdString());
      t->BitBtn1->click();
    }
  });
  osservatore.start();
  bool scaduto = false;
  QTimer::singleShot(30000, [&] {
    scaduto = true;
    if (QWidget* m = QApplication::activeModalWidget()) m->close();
  });
  QTest::mouseClick(p.principale.BitBtn9, Qt::LeftButton);
  osservatore.stop();
  EXPECT_FALSE(scaduto);
  ASSERT_EQ(viste.size(), 2u);
  EXPECT_EQ(viste[0], "materiali numero:  75");
  EXPECT_EQ(viste[1], "Materiale...............................lambda....ro........cs........");
}

}  // namespace
