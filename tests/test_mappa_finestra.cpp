// The "Mappa d'Italia" tab of the "Studi" window, driven as a user drives it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "aiuto.h"
#include "app/aiuto_finestre.h"
#include "app/scheda_mappa.h"
#include "app/studi.h"
#include "dati_prova.h"
#include "finestre_finte.h"

using namespace quintaro;

namespace {

struct SchedaMappaProva : ::testing::Test {
  std::unique_ptr<Dati> d = quintaro::test::dati_prova(500);  // zone A: short seasons
  MessaggiRaccolti messaggi;
  DialoghiFinti dialoghi;
  FinestreFinte finestre;
  std::unique_ptr<Calcolo> c;
  std::unique_ptr<TStudi> studi;
  SchedaMappa* scheda = nullptr;

  void SetUp() override {
    // The test climate under the shipped provinces' codes and names, the shipped map files.
    Dati spediti;
    spediti.cartella_dati = std::string(QUINTARO_SORGENTI) + "/archivi_pareti/";
    MessaggiRaccolti m;
    leggi_province(spediti, "province.csv", m);
    for (std::uint16_t p = 1; p <= d->n_province; ++p) {
      d->province[p].sigla = spediti.province[p].sigla;
      d->province[p].nome = spediti.province[p].nome;
    }
    // Each province a little colder than the one before, so the values differ.
    for (std::uint16_t p = 1; p <= d->n_province; ++p)
      for (std::uint32_t h = 1; h <= ore_anno; ++h)
        d->clima_province[(p - 1) * ore_anno + h] -= 0.1 * p;
    d->province[3].difetto = "province.csv, riga 3: prova";  // Ancona: refused
    d->cartella_dati = spediti.cartella_dati;
    c = std::make_unique<Calcolo>(*d, messaggi);
    finestre.c = c.get();
    c->parete_corr = 1;
    studi = std::make_unique<TStudi>(*c, finestre, dialoghi, messaggi);
    studi->resize(1366, 768);
    studi->show();
    scheda = static_cast<SchedaMappa*>(studi->scheda("Mappa d'Italia"));
    ASSERT_NE(scheda, nullptr);
    studi->schede->setCurrentWidget(scheda);
  }
  void calcola(const char* grandezza, bool annulla = false) {
    scheda->grandezza->setCurrentIndex(
        static_cast<int>(trova_grandezza(grandezza) - grandezze_mappa().data()));
    scheda->calcola->click();
    if (annulla) scheda->avanzamento->annulla->click();
    scheda->lavoro()->attendi();
  }
  int riga_di(const QString& nome) {
    for (int r = 0; r < scheda->tabella->rowCount(); ++r)
      if (scheda->tabella->item(r, 1)->text() == nome) return r;
    return -1;
  }
};

}  // namespace

TEST_F(SchedaMappaProva, TabellaSottoIlMouseEClicSceglieLaProvincia) {
  calcola("riscaldamento");
  const StudioMappa* s = scheda->risultato();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(scheda->tabella->rowCount(), 60);
  // The table ends above the corner of the window's Help button.
  EXPECT_LT(scheda->tabella->mapTo(studi.get(), QPoint(0, scheda->tabella->height())).y(),
            cima_aiuto(*studi));
  // The table shows the study's values; the refused province has none, and says why.
  const ValoreMappa& ag = s->mappa.valori[0];
  ASSERT_TRUE(ag.ha_valore);
  EXPECT_EQ(scheda->tabella->item(riga_di("Agrigento"), 2)->text().toStdString(),
            testo_valore(s->mappa, ag.valore));
  EXPECT_EQ(scheda->tabella->item(riga_di("Ancona"), 2)->text(), "—");
  EXPECT_TRUE(scheda->tabella->item(riga_di("Ancona"), 3)->text().contains("prova"));
  EXPECT_TRUE(scheda->esito->text().contains("59 province con valore, 1 senza"));
  // Sorted by value: lowest first, the province without a value last.
  scheda->tabella->sortItems(2, Qt::AscendingOrder);
  EXPECT_EQ(scheda->tabella->item(59, 1)->text(), "Ancona");
  const EstremiMappa e = estremi(s->mappa);
  EXPECT_EQ(scheda->tabella->item(0, 1)->text().toStdString(), s->mappa.valori[e.i_minimo].nome);
  scheda->tabella->sortItems(2, Qt::DescendingOrder);
  EXPECT_EQ(scheda->tabella->item(0, 1)->text().toStdString(), s->mappa.valori[e.i_massimo].nome);
  EXPECT_EQ(scheda->tabella->item(59, 1)->text(), "Ancona");

  // Over Bari's disc: its name and value; a click makes it the current province.
  const auto [x, y] = scheda->mappa->disposizione().centri[9];
  ASSERT_GE(x, 0);
  QMouseEvent mossa(QEvent::MouseMove, QPointF(x, y), scheda->mappa->mapToGlobal(QPointF(x, y)),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(scheda->mappa, &mossa);
  EXPECT_TRUE(scheda->sotto_mouse->text().startsWith("Bari: ")) << scheda->sotto_mouse->text().toStdString();
  QTest::mouseClick(scheda->mappa, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  EXPECT_EQ(c->provincia_corr, 10);
  ASSERT_FALSE(messaggi.testi.empty());
  EXPECT_EQ(messaggi.testi.back(), "hai scelto la provincia:" + d->province[10].nome);
  EXPECT_TRUE(studi->stato->text().contains("Provincia 10 Bari"));
  // The climate year follows, as in the selection window.
  EXPECT_EQ(c->clima_anno->temperatura[1], d->clima_province[9 * ore_anno + 1]);
}

TEST_F(SchedaMappaProva, AltraGrandezzaSenzaRicalcoloEImmagineSalvata) {
  calcola("riscaldamento");
  ASSERT_NE(scheda->risultato(), nullptr);
  const std::size_t stagioni = scheda->risultato()->stagioni.size();
  scheda->grandezza->setCurrentIndex(
      static_cast<int>(trova_grandezza("ore_critiche") - grandezze_mappa().data()));
  EXPECT_EQ(scheda->risultato()->mappa.grandezza, GrandezzaMappa::ore_sotto_banda);
  EXPECT_EQ(scheda->risultato()->stagioni.size(), stagioni);
  EXPECT_TRUE(scheda->tabella->horizontalHeaderItem(2)->text().contains("(h)"));
  test::CartellaTemp t;
  dialoghi.file.push_back(QString::fromStdString(t.file("mappa")));
  scheda->salva->click();
  QImage img(QString::fromStdString(t.file("mappa.png")));
  EXPECT_EQ(img.width(), 1600);
}

TEST_F(SchedaMappaProva, AnnullatoNessunRisultatoAMeta) {
  calcola("cop", true);
  EXPECT_EQ(scheda->risultato(), nullptr);
  EXPECT_EQ(scheda->tabella->rowCount(), 0);
  EXPECT_TRUE(scheda->esito->text().contains("annullato"));
  EXPECT_TRUE(scheda->calcola->isEnabled());
}

TEST_F(SchedaMappaProva, FileDellaMappaMancantiLaMappaLoDiceSenzaFinestre) {
  test::CartellaTemp vuota;
  d->cartella_dati = vuota.str();
  const std::size_t prima = messaggi.testi.size();
  calcola("gradi_giorno");
  ASSERT_NE(scheda->risultato(), nullptr);
  EXPECT_EQ(messaggi.testi.size(), prima);  // no box
  EXPECT_TRUE(scheda->esito->text().contains("NON ESISTE!"));
  EXPECT_EQ(scheda->tabella->rowCount(), 60);
  EXPECT_EQ(scheda->tabella->item(0, 2)->text(), "500");
}

// The map covers every province: choosing another one leaves it as it is; another wall or
// other data mark it, and its picture is then not saved.
TEST_F(SchedaMappaProva, AltraPareteSegnaLaMappaLaProvinciaNo) {
  calcola("riscaldamento");
  ASSERT_TRUE(scheda->aggiornato());
  c->provincia_corr = 10;
  studi->localita->click();
  EXPECT_TRUE(scheda->aggiornato());
  c->parete_corr = 2;
  studi->parete->click();
  EXPECT_FALSE(scheda->aggiornato());
  EXPECT_TRUE(scheda->dati->text().startsWith("Parete 2"));
  EXPECT_TRUE(scheda->esito->text().contains("non aggiornato — ricalcolare (cambiati: parete)"));
  EXPECT_FALSE(scheda->salva->isEnabled());
  EXPECT_FALSE(scheda->mappa->isEnabled());
  test::CartellaTemp t;
  dialoghi.file.push_back(QString::fromStdString(t.file("mappa.png")));
  scheda->salva_click();
  EXPECT_FALSE(std::filesystem::exists(t.file("mappa.png")));
  // Another quantity of the old map stays marked.
  scheda->grandezza->setCurrentIndex(
      static_cast<int>(trova_grandezza("ore_critiche") - grandezze_mappa().data()));
  EXPECT_FALSE(scheda->aggiornato());
  calcola("riscaldamento");
  EXPECT_TRUE(scheda->aggiornato());
  EXPECT_TRUE(scheda->salva->isEnabled());
}
