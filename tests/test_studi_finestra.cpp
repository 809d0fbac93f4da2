// The "Studi" window and its sizing tab, driven as a user drives them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QHeaderView>
#include <QFontMetrics>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <functional>

#include "aiuto.h"
#include "app/base_form.h"
#include "report/esecuzione.h"
#include "app/scheda_dimensionamento.h"
#include "app/studi.h"
#include "dati_prova.h"
#include "finestre_finte.h"

using namespace quintaro;

namespace {

struct FinestraStudi : ::testing::Test {
  std::unique_ptr<Dati> d = quintaro::test::dati_prova(500);  // zone A: short seasons
  MessaggiRaccolti messaggi;
  DialoghiFinti dialoghi;
  FinestreFinte finestre;
  std::unique_ptr<Calcolo> c = std::make_unique<Calcolo>(*d, messaggi);
  std::unique_ptr<TStudi> studi;
  SchedaDimensionamento* scheda = nullptr;

  void SetUp() override {
    finestre.c = c.get();
    c->parete_corr = 1;
    studi = std::make_unique<TStudi>(*c, finestre, dialoghi, messaggi);
    studi->show();
    scheda = static_cast<SchedaDimensionamento*>(studi->scheda("Dimensionamento"));
    ASSERT_NE(scheda, nullptr);
  }
  // Clicks "Calcola" and waits for the study to end.
  void calcola(std::uint32_t ore = 0, bool annulla = false) {
    scheda->ore->setValue(static_cast<int>(ore));
    scheda->calcola->click();
    if (annulla) scheda->avanzamento->annulla->click();
    scheda->lavoro()->attendi();
  }
};

}  // namespace

TEST(PrincipaleStudi, IlPulsanteStudiNellaSecondaFilaApreLaFinestra) {
  auto d = quintaro::test::dati_prova();
  MessaggiRaccolti m;
  DialoghiFinti dialoghi;
  FinestreFinte finestre;
  Calcolo c(*d, m);
  finestre.c = &c;
  TForm1 f(c, finestre, dialoghi, m);
  f.show();
  EXPECT_EQ(f.BitBtn11->text(), "Studi");
  // Beside "Esempi", under the first row, which keeps its last button.
  EXPECT_EQ(f.BitBtn11->y(), f.BitBtn10->y());
  EXPECT_GT(f.BitBtn11->x(), f.BitBtn10->geometry().right());
  EXPECT_GT(f.BitBtn11->y(), f.BitBtn5->geometry().bottom());
  EXPECT_LT(f.BitBtn11->geometry().bottom(), f.stato->y());
  f.BitBtn11->click();
  EXPECT_EQ(finestre.aperte, std::vector<std::string>{"studi"});
}

TEST_F(FinestraStudi, SchedeDatiCorrentiEFinestreSolite) {
  EXPECT_EQ(studi->windowTitle(), "Studi");
  EXPECT_EQ(studi->schede->tabText(0), "Dimensionamento");
  EXPECT_TRUE(studi->stato->text().contains("Parete 1 MATTONE 250"));
  EXPECT_TRUE(scheda->dati->text().contains("temperatura di bilancio attuale 1,0 °C"));
  studi->localita->click();
  studi->parete->click();
  studi->dati->click();
  EXPECT_EQ(finestre.aperte, (std::vector<std::string>{"scelta1", "scelta2", "dati"}));
  // A change made in the data window shows at once.
  c->t_bilancio_pdc = 3;
  studi->dati->click();
  EXPECT_TRUE(scheda->dati->text().contains("temperatura di bilancio attuale 3,0 °C"));
}

TEST_F(FinestraStudi, CalcolaMostraTabellaSceltaEStampaESalva) {
  EXPECT_FALSE(scheda->stampa->isEnabled());
  calcola(0);
  const Dimensionamento* s = scheda->risultato();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->ok) << s->errore;
  ASSERT_GE(s->scelta, 0);
  ASSERT_EQ(scheda->tabella->rowCount(), static_cast<int>(s->taglie.size()));
  const int ultima = scheda->tabella->columnCount() - 1;
  EXPECT_TRUE(scheda->tabella->item(s->scelta, ultima)->text().startsWith("scelta"));
  EXPECT_TRUE(scheda->esito->text().contains("Taglia scelta: bilancio a"));
  EXPECT_TRUE(scheda->grafico->procedura());
  // "Stampa": the study's lines go to the report window.
  scheda->stampa->click();
  EXPECT_EQ(finestre.aperte.back(), "tabulato");
  bool titolo = false;
  for (std::uint16_t i = 1; i <= c->righe.n_righe; ++i)
    titolo |= c->righe.righe[i] == "@Dimensionamento della pompa di calore sulla stagione";
  EXPECT_TRUE(titolo);
  // "salva immagine": PNG and SVG.
  QTemporaryDir dir;
  for (const QString nome : {"d.png", "d.svg"}) {
    dialoghi.file.push_back(dir.filePath(nome));
    scheda->salva->click();
    EXPECT_GT(QFileInfo(dir.filePath(nome)).size(), 1000) << nome.toStdString();
  }
  EXPECT_TRUE(messaggi.testi.empty());
}

// "usa questa taglia": the chosen size goes into the calculation data, the result stays
// current and marks it as today's.
TEST_F(FinestraStudi, UsaQuestaTagliaNeiDatiDiCalcolo) {
  EXPECT_FALSE(scheda->usa_taglia->isEnabled());
  calcola(0);
  const Dimensionamento* s = scheda->risultato();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->ok) << s->errore;
  ASSERT_GE(s->scelta, 0);
  ASSERT_TRUE(scheda->usa_taglia->isEnabled());
  const TagliaPdc scelta = s->taglie[static_cast<std::size_t>(s->scelta)];
  ASSERT_NE(scelta.t_bilancio_pdc, c->t_bilancio_pdc);
  scheda->tabella->selectRow(s->scelta);
  scheda->usa_taglia->click();
  EXPECT_EQ(c->t_bilancio_pdc, scelta.t_bilancio_pdc);
  EXPECT_TRUE(scheda->aggiornato());
  const int ultima = scheda->tabella->columnCount() - 1;
  EXPECT_TRUE(scheda->tabella->item(s->scelta, ultima)->text().contains("attuale"))
      << scheda->tabella->item(s->scelta, ultima)->text().toStdString();
  EXPECT_TRUE(scheda->esito->text().contains("Taglia usata nei dati di calcolo")) << scheda->esito->text().toStdString();
  // Another input changed afterwards: the result is out of date and gives no size.
  c->superficie = 77;
  studi->dati->click();
  const double t = c->t_bilancio_pdc;
  scheda->tabella->selectRow(0);
  scheda->usa_taglia->click();
  EXPECT_EQ(c->t_bilancio_pdc, t);
}

TEST_F(FinestraStudi, AnnullaNonLasciaMezziRisultati) {
  calcola(0);
  ASSERT_NE(scheda->risultato(), nullptr);
  calcola(0, true);
  EXPECT_EQ(scheda->risultato(), nullptr);
  EXPECT_EQ(scheda->tabella->rowCount(), 0);
  EXPECT_FALSE(scheda->stampa->isEnabled());
  EXPECT_EQ(scheda->esito->text(), "Studio annullato: nessun risultato.");
  EXPECT_TRUE(scheda->calcola->isEnabled());
}

TEST_F(FinestraStudi, UnaPareteRifiutataDaIlMessaggioDellaCorsa) {
  d->materiali[2].difetto = "riga 2: densità illeggibile";  // wall 1's brick
  std::string errore;
  Calcolo prova(*d, messaggi);
  prova.parete_corr = 1;
  SceltaCalcolo s;
  s.uscita = Uscita::bilanci_globali;
  ASSERT_FALSE(quintaro::calcola(prova, s, errore));
  calcola(0);
  ASSERT_EQ(messaggi.testi.size(), 1u);
  EXPECT_EQ(messaggi.testi[0], "Studio non eseguito: " + errore);
  EXPECT_EQ(scheda->tabella->rowCount(), 0);
  EXPECT_FALSE(scheda->stampa->isEnabled());
}

// A wall unstable at the data window's dt is sized at its own stable dt, the one the
// comparison and the map give it.
TEST_F(FinestraStudi, PareteInstabileA240sAlSuoDtStabile) {
  c->parete_corr = 3;
  c->dt = 240;
  Calcolo prova(*d, messaggi);
  copia_parametri(prova, *c);
  std::string errore;
  ASSERT_TRUE(imposta_dt_automatico(prova, 3, errore)) << errore;
  ASSERT_LT(prova.dt, 240);
  calcola(0);
  const Dimensionamento* s = scheda->risultato();
  ASSERT_NE(s, nullptr) << scheda->esito->text().toStdString();
  ASSERT_TRUE(s->ok) << s->errore;
  EXPECT_EQ(s->dt, prova.dt);
  for (const TagliaPdc& g : s->taglie) EXPECT_EQ(g.stagione.dt, prova.dt);
  EXPECT_TRUE(messaggi.testi.empty());
}

// A result under another input's header is never printed nor saved: each change of an
// input marks it, and going back to the inputs of the result clears the mark.
TEST_F(FinestraStudi, IngressoCambiatoSegnaIlRisultatoNonStampatoNeSalvato) {
  calcola(0);
  ASSERT_TRUE(scheda->aggiornato());
  struct Caso {
    const char* cambiato;
    std::function<void()> cambia, ripristina;
  };
  const double rho = d->materiali[2].massa_vol;  // wall 1's brick (ρ and c from the material)
  const std::uint16_t provincia = c->provincia_corr;
  const Caso casi[] = {
      {"parete", [&] { c->parete_corr = 2; }, [&] { c->parete_corr = 1; }},
      {"parete", [&] { d->materiali[2].massa_vol *= 2; }, [&] { d->materiali[2].massa_vol = rho; }},
      {"provincia", [&] { c->provincia_corr = provincia == 1 ? 2 : 1; },
       [&] { c->provincia_corr = provincia; }},
      {"dati di calcolo", [&] { c->t_min_reg += 0.5; }, [&] { c->t_min_reg -= 0.5; }},
      {"ore ammesse", [&] { scheda->ore->setValue(5); }, [&] { scheda->ore->setValue(0); }},
  };
  test::CartellaTemp out;
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.cambiato);
    k.cambia();
    studi->dati->click();  // back from a window that may have changed anything
    EXPECT_FALSE(scheda->aggiornato());
    EXPECT_TRUE(scheda->esito->text().contains("non aggiornato — ricalcolare"));
    EXPECT_TRUE(scheda->esito->text().contains(k.cambiato)) << scheda->esito->text().toStdString();
    EXPECT_FALSE(scheda->stampa->isEnabled());
    EXPECT_FALSE(scheda->salva->isEnabled());
    EXPECT_FALSE(scheda->grafico->isEnabled());
    const std::size_t aperte = finestre.aperte.size();
    scheda->stampa_click();
    EXPECT_EQ(finestre.aperte.size(), aperte);
    dialoghi.file.assign(1, QString::fromStdString(out.file("vecchio.png")));
    scheda->salva_click();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(out.file("vecchio.png"))));
    k.ripristina();
    studi->dati->click();
    EXPECT_TRUE(scheda->aggiornato());
    EXPECT_TRUE(scheda->esito->text().contains("Dispersione alla temperatura di progetto"));
    EXPECT_TRUE(scheda->stampa->isEnabled());
    EXPECT_TRUE(scheda->grafico->isEnabled());
  }
}

// At 1366×768, and at 1280×720 (what a 2560×1440 screen at scale factor 2 gives), the table
// shows all its columns and rows beside the chart, none behind a scroll bar, each as wide as
// its header and values; the short headers name their column in full in the tooltip.
TEST_F(FinestraStudi, TabellaDelleTaglieTuttaVisibileA1366x768) {
  // The shipped data: the figures as wide as a real study's.
  auto spediti = std::make_unique<Dati>();
  MessaggiRaccolti m;
  carica_dati(*spediti, cartella_spedita, m);
  Calcolo cs(*spediti, m);
  cs.parete_corr = 1;
  cs.provincia_corr = 53;
  finestre.c = &cs;
  TStudi s(cs, finestre, dialoghi, messaggi);
  s.show();
  auto* d = static_cast<SchedaDimensionamento*>(s.scheda("Dimensionamento"));
  d->calcola->click();
  d->lavoro()->attendi();
  ASSERT_TRUE(d->aggiornato()) << d->esito->text().toStdString();
  for (const QSize schermo : {QSize(1366, 768), QSize(1280, 720)}) {
    SCOPED_TRACE(schermo.width());
    s.disponi(schermo);
    QTableWidget* t = d->tabella;
    int colonne = 0;
    for (int k = 0; k < t->columnCount(); ++k) {
      SCOPED_TRACE(k);
      colonne += t->columnWidth(k);
      const QTableWidgetItem* h = t->horizontalHeaderItem(k);
      ASSERT_NE(h, nullptr);
      EXPECT_GE(h->toolTip().size(), h->text().size()) << h->text().toStdString();
      // The header's text whole: its widest line fits the column.
      const QFontMetrics fm(t->horizontalHeader()->font());
      int largo = 0;
      for (const QString& riga : h->text().split('\n')) largo = std::max(largo, fm.horizontalAdvance(riga));
      EXPECT_LE(largo, t->columnWidth(k)) << h->text().toStdString();
    }
    EXPECT_LE(colonne, t->viewport()->width());
    EXPECT_EQ(t->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(t->verticalScrollBar()->maximum(), 0);
    // The chart keeps room beside it.
    EXPECT_GE(d->grafico->width(), 400);
  }
}
