// The "Confronto pareti" tab and the wall editor's section panel, driven as a user drives them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>
#include <filesystem>

#include "aiuto.h"
#include "app/scheda_confronto.h"
#include "app/studi.h"
#include "archive/form_pareti.h"
#include "archive/pannello_sezione.h"
#include "dati_prova.h"
#include "finestre_finte.h"
#include "common/formato.h"
#include "engine/righe.h"

using namespace quintaro;

namespace {

struct SchedaConfrontoProva : ::testing::Test {
  std::unique_ptr<Dati> d = quintaro::test::dati_prova(500);  // zone A: short seasons
  MessaggiRaccolti messaggi;
  DialoghiFinti dialoghi;
  FinestreFinte finestre;
  std::unique_ptr<Calcolo> c = std::make_unique<Calcolo>(*d, messaggi);
  std::unique_ptr<TStudi> studi;
  SchedaConfronto* scheda = nullptr;
  test::CartellaTemp out;

  void SetUp() override {
    finestre.c = c.get();
    c->parete_corr = 2;
    studi = std::make_unique<TStudi>(*c, finestre, dialoghi, messaggi);
    studi->show();
    studi->inizia();
    scheda = static_cast<SchedaConfronto*>(studi->scheda("Confronto pareti"));
    ASSERT_NE(scheda, nullptr);
    studi->schede->setCurrentWidget(scheda);
  }
  void calcola() {
    scheda->calcola->click();
    scheda->lavoro()->attendi();
  }
};

}  // namespace

// At start-up no wall has been chosen (wall 0), and the runs compute wall 1: that one comes checked.
TEST(SchedaConfrontoAvvio, LaParetePredefinitaArrivaSpuntata) {
  auto d = quintaro::test::dati_prova(500);
  MessaggiRaccolti messaggi;
  DialoghiFinti dialoghi;
  FinestreFinte finestre;
  Calcolo c(*d, messaggi);
  finestre.c = &c;
  ASSERT_EQ(c.parete_corr, 0);
  TStudi studi(c, finestre, dialoghi, messaggi);
  studi.show();
  studi.inizia();
  auto* scheda = static_cast<SchedaConfronto*>(studi.scheda("Confronto pareti"));
  ASSERT_NE(scheda, nullptr);
  ASSERT_GE(scheda->pareti->count(), 2);
  EXPECT_EQ(scheda->pareti->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(scheda->pareti->item(1)->checkState(), Qt::Unchecked);
}

TEST_F(SchedaConfrontoProva, LaTabellaMostraIlConfrontoDelCore) {
  // The current wall comes checked; the user adds two more.
  ASSERT_EQ(scheda->pareti->count(), 3);
  EXPECT_EQ(scheda->pareti->item(1)->checkState(), Qt::Checked);
  scheda->scegli(3, true);
  scheda->scegli(1, true);
  calcola();
  const Confronto* r = scheda->risultato();
  ASSERT_NE(r, nullptr) << scheda->esito->text().toStdString();
  Confronto atteso;
  std::string e;
  ASSERT_TRUE(confronta_pareti(*d, *c, {1, 2, 3}, c->provincia_corr, {}, atteso, e)) << e;
  ASSERT_EQ(r->colonne.size(), 3u);
  ASSERT_EQ(scheda->tabella->columnCount(), 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(r->colonne[k].stagione.q_riscaldamento_kWh, atteso.colonne[k].stagione.q_riscaldamento_kWh);
    EXPECT_TRUE(scheda->tabella->horizontalHeaderItem(k)->text().startsWith(
        QString("parete %1").arg(k + 1)));
  }
  // Heating energy row: the value and, for the later walls, the difference from the first.
  int riga = -1;
  for (int i = 0; i < scheda->tabella->rowCount(); ++i)
    if (scheda->tabella->verticalHeaderItem(i)->text().replace('\n', ' ') == "Energia di riscaldamento [kWh]")
      riga = i;
  ASSERT_GE(riga, 0);
  const double p = (atteso.colonne[1].stagione.q_riscaldamento_kWh -
                    atteso.colonne[0].stagione.q_riscaldamento_kWh) /
                   atteso.colonne[0].stagione.q_riscaldamento_kWh * 100;
  std::string atteso_p = (p >= 0 ? "+" : "") + fr(p, 0, 1) + " %";
  std::replace(atteso_p.begin(), atteso_p.end(), '.', ',');
  EXPECT_TRUE(scheda->tabella->item(riga, 1)->text().contains(QString::fromStdString(atteso_p)))
      << scheda->tabella->item(riga, 1)->text().toStdString();
  // Hours and temperatures differ by amounts, in h and K.
  for (int i = 0; i < scheda->tabella->rowCount(); ++i) {
    // Long labels are on two lines.
    const QString voce = scheda->tabella->verticalHeaderItem(i)->text().replace('\n', ' ');
    const QString cella = scheda->tabella->item(i, 1)->text();
    if (voce == "Ore sotto la banda [h]") EXPECT_TRUE(cella.endsWith(" h)")) << cella.toStdString();
    if (voce == "Temperatura ambiente minima [°C]") EXPECT_TRUE(cella.endsWith(" K)")) << cella.toStdString();
  }
  EXPECT_TRUE(scheda->esito->text().contains(pompa_per_parete));
  // Two charts, then one section per wall; the one shown is saved.
  EXPECT_EQ(scheda->disegno->count(), 5);
  scheda->disegno->setCurrentIndex(3);
  dialoghi.file.push_back(QString::fromStdString(out.file("sezione2.svg")));
  scheda->salva->click();
  EXPECT_NE(out.leggi("sezione2.svg").find("MATTONE ISOLATO"), std::string::npos);
  scheda->stampa->click();
  EXPECT_EQ(finestre.aperte.back(), "tabulato");
  EXPECT_EQ(c->righe.righe[1], "Confronto pareti");
}

TEST_F(SchedaConfrontoProva, UnaSolaPareteNonSiCalcola) {
  calcola();  // only the current wall checked
  EXPECT_EQ(scheda->risultato(), nullptr);
  EXPECT_TRUE(scheda->esito->text().contains("da 2 a 6 pareti")) << scheda->esito->text().toStdString();
}

TEST_F(SchedaConfrontoProva, PareteRifiutataMostraIlMotivoNellaSuaColonna) {
  d->materiali[3].difetto = "riga 3: densità illeggibile";  // wall 2 uses it
  scheda->scegli(1, true);
  calcola();
  ASSERT_NE(scheda->risultato(), nullptr);
  EXPECT_TRUE(scheda->tabella->item(0, 1)->text().startsWith("rifiutata: "));
  EXPECT_TRUE(scheda->tabella->item(0, 1)->text().contains("riga 3: densità illeggibile"));
  EXPECT_EQ(scheda->tabella->item(0, 0)->text(), "calcolata");
}

TEST(PannelloSezioneEditor, RidisegnaAlCambioDiPareteESalva) {
  auto dati = std::make_unique<Dati>();
  MessaggiRaccolti m;
  carica_dati(*dati, cartella_spedita, m);
  Calcolo c(*dati, m);
  FinestreFinte f;
  f.c = &c;
  DialoghiFinti dialoghi;
  Tkappa k(*dati, c, f, dialoghi, m);
  k.show();
  k.inizia();
  ASSERT_TRUE(k.sezione->sezione.has_value());
  EXPECT_EQ(k.sezione->sezione->parete, 1);
  EXPECT_EQ(k.sezione->sezione->nome_parete, dati->pareti[1].nome);
  // Beside the wall list, under the materials list, not over another control.
  EXPECT_GT(k.sezione->height(), 150);
  EXPECT_GE(k.sezione->y(), k.ListBox1->geometry().bottom());
  emit k.ListBox2->itemClicked(k.ListBox2->item(4));
  ASSERT_TRUE(k.sezione->sezione.has_value());
  EXPECT_EQ(k.sezione->sezione->parete, 5);
  // The grid's wall drawn on "Calcola parete corrente", before it is stored.
  k.imposta_cella(2, 3, "300");
  k.BitBtn4->click();
  EXPECT_EQ(k.sezione->sezione->strati[1].spessore_mm, 300);
  const QPixmap immagine = k.sezione->grab();  // paints the panel as the screen would
  EXPECT_FALSE(immagine.isNull());
  EXPECT_GT(k.sezione->disegni, 0);
  test::CartellaTemp out;
  k.sezione->usa_dialoghi(dialoghi);
  dialoghi.file.push_back(QString::fromStdString(out.file("sezione")));  // no extension: PNG
  k.sezione->salva->click();
  EXPECT_GT(std::filesystem::file_size(out.file("sezione.png")), 1000u);
  k.BitBtn3->click();  // a new, empty wall: nothing to draw
  EXPECT_FALSE(k.sezione->sezione.has_value());
  EXPECT_FALSE(k.sezione->salva->isEnabled());
}

// The comparison names its walls and province: a change of any of them, or of the data,
// marks it; the checks of the next comparison do not.
TEST_F(SchedaConfrontoProva, IngressoCambiatoSegnaIlConfronto) {
  scheda->scegli(1, true);
  calcola();
  ASSERT_TRUE(scheda->aggiornato()) << scheda->esito->text().toStdString();
  scheda->scegli(3, true);
  studi->dati->click();
  EXPECT_TRUE(scheda->aggiornato());
  // Wall 2's insulation made denser: the layer keeps its own λ, the material gives ρ and c.
  const double rho = d->materiali[3].massa_vol;
  d->materiali[3].massa_vol = 30;
  studi->dati->click();
  EXPECT_FALSE(scheda->aggiornato());
  EXPECT_TRUE(scheda->esito->text().contains("non aggiornato — ricalcolare (cambiati: parete 2)"))
      << scheda->esito->text().toStdString();
  EXPECT_FALSE(scheda->stampa->isEnabled());
  dialoghi.file.push_back(QString::fromStdString(out.file("vecchio.svg")));
  scheda->salva_click();
  EXPECT_FALSE(std::filesystem::exists(out.file("vecchio.svg")));
  d->materiali[3].massa_vol = rho;
  c->provincia_corr = c->provincia_corr == 1 ? 2 : 1;
  studi->localita->click();
  EXPECT_TRUE(scheda->esito->text().contains("(cambiati: provincia)"))
      << scheda->esito->text().toStdString();
  EXPECT_FALSE(scheda->grafico->isEnabled());
  // Computed again: the result answers the new inputs.
  calcola();
  EXPECT_TRUE(scheda->aggiornato());
  EXPECT_TRUE(scheda->stampa->isEnabled());
}

// Six walls of the shipped archive at 1366×768, their node-model warning shown: every column
// and row shows without a scroll bar, each header names its wall (whole in the tooltip), and
// the chart keeps room beside.
TEST(SchedaConfrontoSei, SeiPareteA1366x768TabellaInteraEGraficoLeggibile) {
  auto dati = std::make_unique<Dati>();
  MessaggiRaccolti m;
  carica_dati(*dati, cartella_spedita, m);
  Calcolo c(*dati, m);
  c.parete_corr = 1;
  c.provincia_corr = 53;
  FinestreFinte finestre;
  finestre.c = &c;
  DialoghiFinti dialoghi;
  TStudi studi(c, finestre, dialoghi, m);
  studi.show();
  studi.inizia();
  auto* scheda = static_cast<SchedaConfronto*>(studi.scheda("Confronto pareti"));
  studi.schede->setCurrentWidget(scheda);
  const std::uint16_t pareti[] = {1, 3, 5, 12, 16, 20};
  for (std::uint16_t w : pareti) scheda->scegli(w, true);
  // 1280×720: what a 2560×1440 screen at scale factor 2 gives.
  for (const QSize schermo : {QSize(1366, 768), QSize(1280, 720)}) {
    SCOPED_TRACE(schermo.width());
    studi.disponi(schermo);
    scheda->calcola->click();
    scheda->lavoro()->attendi();
    ASSERT_TRUE(scheda->aggiornato()) << scheda->esito->text().toStdString();
    ASSERT_FALSE(scheda->avvisi->isHidden());  // wall 16's: the body is as short as it gets
    QTableWidget* t = scheda->tabella;
    ASSERT_EQ(t->columnCount(), 6);
    int colonne = t->verticalHeader()->width();
    for (int k = 0; k < 6; ++k) {
      SCOPED_TRACE(k);
      colonne += t->columnWidth(k);
      const QTableWidgetItem* h = t->horizontalHeaderItem(k);
      EXPECT_TRUE(h->text().startsWith(QString("parete %1\n").arg(pareti[k]))) << h->text().toStdString();
      EXPECT_EQ(h->toolTip().toStdString(), dati->pareti[pareti[k]].nome);
    }
    EXPECT_LE(colonne, t->width() - 2 * t->frameWidth());
    EXPECT_EQ(t->horizontalScrollBar()->maximum(), 0);
    // Every row too, the longest labels on two lines.
    EXPECT_EQ(t->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(scheda->grafico->width(), 290);
    // The list keeps the walls' numbers and the start of their names.
    EXPECT_GE(scheda->pareti->width(), 150);
  }
}

// A comparison out of date greys its warnings and its refused walls' red, like the rest of
// its result; computed again, they are red again.
TEST_F(SchedaConfrontoProva, AvvisiDiUnConfrontoNonAggiornatoInGrigio) {
  d->materiali[3].difetto = "riga 3: densità illeggibile";  // wall 2 uses it
  scheda->scegli(1, true);
  scheda->scegli(2, true);
  calcola();
  ASSERT_NE(scheda->risultato(), nullptr);
  QTableWidgetItem* rifiutata = scheda->tabella->item(0, 1);
  ASSERT_TRUE(rifiutata->text().startsWith("rifiutata"));
  EXPECT_EQ(rifiutata->foreground().color(), QColor(Qt::darkRed));
  EXPECT_EQ(scheda->avvisi->styleSheet(), stile_avvisi);
  c->provincia_corr = c->provincia_corr == 1 ? 2 : 1;
  studi->localita->click();
  ASSERT_FALSE(scheda->aggiornato());
  EXPECT_EQ(rifiutata->foreground().color(),
            scheda->tabella->palette().color(QPalette::Disabled, QPalette::Text));
  EXPECT_NE(rifiutata->foreground().color(), QColor(Qt::darkRed));
  EXPECT_EQ(scheda->avvisi->styleSheet(), stile_avvisi_non_aggiornati);
  calcola();
  ASSERT_TRUE(scheda->aggiornato());
  EXPECT_EQ(scheda->tabella->item(0, 1)->foreground().color(), QColor(Qt::darkRed));
  EXPECT_EQ(scheda->avvisi->styleSheet(), stile_avvisi);
}
