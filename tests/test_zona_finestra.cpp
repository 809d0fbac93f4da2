// The "Zona" window, driven as a designer drives it: rows added with the buttons, walls and
// boundaries picked in the combos, numbers typed in the cells, then "Conferma" or "Annulla".
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include "app/base_form.h"
#include "dati_prova.h"
#include "finestre_finte.h"
#include "app/form_zona.h"
#include "app/scheda_confronto.h"
#include "app/scheda_dimensionamento.h"
#include "app/scheda_mappa.h"
#include "app/studi.h"
#include "relazione/relazione.h"
#include "studi/confronto.h"
#include "report/riepilogo_zona.h"

using namespace quintaro;

namespace {

// The test data with a window (wall 4, "trasparente", K 2.8) and no thermal bridge in the archive.
std::unique_ptr<Dati> dati_con_finestra() {
  auto d = quintaro::test::dati_prova();
  d->n_pareti = 4;
  Tparete& f = d->pareti[4];
  f.nome = "FINESTRA DOPPIO VETRO";
  f.tipo_parete = tipo_trasparente;
  f.trasmittanza = 2.8;
  f.materiale[1] = "VETROCAMERA";
  f.resistenza[1] = 0.2;
  return d;
}

struct FinestraZona : ::testing::Test {
  std::unique_ptr<Dati> d = dati_con_finestra();
  MessaggiRaccolti messaggi;
  DialoghiFinti dialoghi;
  std::unique_ptr<Calcolo> c = std::make_unique<Calcolo>(*d, messaggi);
  std::unique_ptr<TZona> z;

  void SetUp() override {
    c->parete_corr = 1;
    z = std::make_unique<TZona>(*c, dialoghi, messaggi);
    z->show();
  }
  void scrivi(int r, int colonna, const QString& testo) {
    z->elementi->item(r, colonna)->setText(testo);
  }
  // The design load of the zone the window would confirm, by the core's own routine.
  CaricoProgetto carico_di(const Zona& zona) {
    CaricoProgetto k;
    std::string e;
    EXPECT_TRUE(carico_progetto(*c, zona, k, e)) << e;
    return k;
  }
};

}  // namespace

TEST(PrincipaleZona, IlPulsanteZonaApreLaFinestraELaRigaDiStatoNominaLaZona) {
  auto d = dati_con_finestra();
  MessaggiRaccolti m;
  DialoghiFinti dialoghi;
  FinestreFinte finestre;
  Calcolo c(*d, m);
  finestre.c = &c;
  TForm1 f(c, finestre, dialoghi, m);
  f.show();
  EXPECT_EQ(f.BitBtn13->text(), "Zona");
  // In the second row, after "Progetto", above the status line.
  EXPECT_EQ(f.BitBtn13->y(), f.BitBtn12->y());
  EXPECT_GT(f.BitBtn13->x(), f.BitBtn12->geometry().right());
  EXPECT_LT(f.BitBtn13->geometry().bottom(), f.stato->y());
  f.BitBtn13->click();
  EXPECT_EQ(finestre.aperte, std::vector<std::string>{"zona"});
  // The single wall: the status line names the wall, the text area says nothing of a zone.
  EXPECT_TRUE(f.stato->text().contains("Parete 1 MATTONE 250"));
  EXPECT_FALSE(f.Memo1->toPlainText().contains("Carico termico di progetto"));

  Zona zona;
  std::string e;
  ASSERT_TRUE(zona_di_parete(*d, 1, 40, 250, zona, e));
  zona.nome = "casa Rossi";
  ElementoZona fin;
  ASSERT_TRUE(elemento_da_archivio(*d, 4, fin, e));
  fin.quantita = 6;
  zona.elementi.push_back(fin);
  c.zona = std::make_shared<const Zona>(zona);
  f.inizia();
  const QString stato = f.stato->text();
  EXPECT_TRUE(stato.contains("Zona \"casa Rossi\": 2 elementi (1 opaco, 1 trasparente), carico "
                             "termico di progetto"))
      << stato.toStdString();
  EXPECT_FALSE(stato.contains("Parete 1 MATTONE 250"));
  EXPECT_TRUE(stato.contains("Provincia 38"));
  CaricoProgetto k;
  ASSERT_TRUE(carico_progetto(c, zona, k, e)) << e;
  const QString memo = f.Memo1->toPlainText();
  EXPECT_TRUE(memo.contains("Carico termico di progetto"));
  EXPECT_TRUE(memo.contains(QString::fromStdString("Φ = " + fr_virgola(k.phi, 0) + " W")))
      << memo.toStdString();
  // After "Crea relazione" the status line says where the document went.
  f.ultima_relazione = "/home/progettista/Documenti/casa_rossi.pdf";
  f.inizia();
  EXPECT_TRUE(f.stato->text().contains("Relazione scritta in /home/progettista/Documenti/casa_rossi.pdf"))
      << f.stato->text().toStdString();
}

TEST_F(FinestraZona, SiApreSullaPareteSingolaEConfermareSenzaModificheLaLascia) {
  EXPECT_EQ(z->windowTitle(), "Zona");
  ASSERT_EQ(z->elementi->rowCount(), 1);
  EXPECT_EQ(z->scelta_elemento(0)->currentData().toInt(), 1);
  // The archive's whole name where the cell cuts it.
  EXPECT_EQ(z->scelta_elemento(0)->toolTip(), z->scelta_elemento(0)->currentText());
  EXPECT_TRUE(z->scelta_elemento(0)->toolTip().contains("MATTONE 250"));
  EXPECT_GE(z->scelta_elemento(0)->view()->minimumWidth(),
            z->scelta_elemento(0)->view()->sizeHintForColumn(0));
  EXPECT_EQ(z->elementi->item(0, TZona::c_quantita)->text(), "100");
  EXPECT_EQ(z->volume->text(), "300");
  // H = U A of the wall, Φ its share at the province's design temperature (−5 °C).
  Zona attesa;
  std::string e;
  ASSERT_TRUE(zona_di_parete(*d, 1, 100, 300, attesa, e));
  const CaricoProgetto k = carico_di(attesa);
  EXPECT_EQ(z->elementi->item(0, TZona::c_h)->text().toStdString(), fr_virgola(k.elementi[0].h, 2));
  EXPECT_EQ(z->elementi->item(0, TZona::c_phi)->text().toStdString(), fr_virgola(k.elementi[0].phi, 0));
  EXPECT_TRUE(z->totali->text().contains(QString::fromStdString(fr_virgola(k.phi, 0) + " W")));
  ASSERT_TRUE(z->grafico_perdite->carico);
  EXPECT_EQ(z->grafico_perdite->carico->phi, k.phi);
  z->conferma->click();
  EXPECT_EQ(c->zona, nullptr);
  EXPECT_TRUE(messaggi.testi.empty());
}

TEST_F(FinestraZona, UnaZonaCompostaDallUtente) {
  z->nome->setText("casa Rossi");
  z->pavimento->setText("80");
  z->volume->setText("240");
  emit z->volume->textEdited("240");
  scrivi(0, TZona::c_etichetta, "parete nord");
  scrivi(0, TZona::c_quantita, "50");
  // A second wall, the insulated one, toward an unheated space with b 0,5.
  z->aggiungi_parete->click();
  ASSERT_EQ(z->elementi->rowCount(), 2);
  z->scelta_elemento(1)->setCurrentIndex(z->scelta_elemento(1)->findData(2));
  scrivi(1, TZona::c_quantita, "30,5");
  z->scelta_confine(1)->setCurrentIndex(1);  // locale non riscaldato
  EXPECT_TRUE(z->elementi->item(1, TZona::c_valore)->flags() & Qt::ItemIsEditable);
  scrivi(1, TZona::c_valore, "0,5");
  // A window from the archive, a thermal bridge typed in place.
  z->aggiungi_finestra->click();
  scrivi(2, TZona::c_quantita, "4.2");
  scrivi(2, TZona::c_etichetta, "finestra soggiorno");
  z->aggiungi_ponte->click();
  ASSERT_EQ(z->elementi->rowCount(), 4);
  EXPECT_EQ(z->elementi->item(3, TZona::c_unita)->text(), "m");
  scrivi(3, TZona::c_u, "0,1");
  scrivi(3, TZona::c_quantita, "10");
  EXPECT_TRUE(messaggi.testi.empty());

  Zona letta;
  std::string e;
  ASSERT_TRUE(z->zona_scritta(letta, e)) << e;
  const CaricoProgetto k = carico_di(letta);
  // The bridge by hand: H = ψ l = 0,1 · 10 = 1 W/K, Φ = 1 · (20 − (−5)) = 25 W.
  EXPECT_EQ(z->elementi->item(3, TZona::c_h)->text(), "1,00");
  EXPECT_EQ(z->elementi->item(3, TZona::c_phi)->text(), "25");
  // The window: H = 2,8 · 4,2 = 11,76 W/K.
  EXPECT_EQ(z->elementi->item(2, TZona::c_h)->text(), "11,76");
  EXPECT_EQ(z->elementi->item(2, TZona::c_u)->text(), "2,800");
  // Ventilation: 0,25 · 240 · 1,22 · 1004 / 3600 = 20,41 W/K.
  EXPECT_NEAR(k.h_ventilazione, 0.25 * 240 * 1.22 * 1004 / 3600, 1e-12);
  EXPECT_TRUE(z->totali->text().contains("ventilazione H_V = 20,41 W/K")) << z->totali->text().toStdString();
  EXPECT_TRUE(z->totali->text().contains(
      QString::fromStdString(fr_virgola(k.phi, 0) + " W (" + fr_virgola(k.phi / 80, 1) + " W/m²")))
      << z->totali->text().toStdString();
  // The design load's tab: a row per element and the three totals.
  EXPECT_EQ(z->schede->tabText(1), "Carico termico di progetto");
  ASSERT_EQ(z->carico->rowCount(), 4 + 3);
  EXPECT_EQ(z->carico->item(6, 0)->text(), "Carico termico di progetto");
  EXPECT_EQ(z->carico->item(6, 7)->text().toStdString(), fr_virgola(k.phi, 0));
  EXPECT_EQ(z->carico->item(1, 5)->text(), "0,500");

  z->conferma->click();
  ASSERT_NE(c->zona, nullptr);
  const Zona& s = *c->zona;
  EXPECT_EQ(s.nome, "casa Rossi");
  EXPECT_EQ(s.superficie_pavimento, 80);
  EXPECT_EQ(s.volume, 240);
  ASSERT_EQ(s.elementi.size(), 4u);
  EXPECT_EQ(s.elementi[0].etichetta, "parete nord");
  EXPECT_EQ(s.elementi[0].quantita, 50);
  EXPECT_EQ(s.elementi[1].numero, 2);
  EXPECT_EQ(s.elementi[1].quantita, 30.5);
  EXPECT_EQ(s.elementi[1].confine, Confine::non_riscaldato);
  EXPECT_EQ(s.elementi[1].b, 0.5);
  EXPECT_EQ(tipo_elemento(s.elementi[2]), TipoElemento::trasparente);
  EXPECT_EQ(s.elementi[2].quantita, 4.2);
  EXPECT_EQ(s.elementi[3].numero, 0);
  EXPECT_EQ(s.elementi[3].psi, 0.1);
  // DATI calcolo's single wall is untouched.
  EXPECT_EQ(c->superficie, 100);
  EXPECT_EQ(c->volume, 300);

  // Opened again it shows the zone; "Parete singola" and "Conferma" go back to the wall.
  z->inizia();
  EXPECT_EQ(z->elementi->rowCount(), 4);
  EXPECT_EQ(z->nome->text(), "casa Rossi");
  z->parete_singola->click();
  EXPECT_EQ(z->elementi->rowCount(), 1);
  EXPECT_EQ(z->elementi->item(0, TZona::c_quantita)->text(), "100");
  z->conferma->click();
  EXPECT_EQ(c->zona, nullptr);
}

TEST_F(FinestraZona, SenzaElementiDelTipoNellArchivioNonSiAggiunge) {
  d->pareti[4].tipo_parete = tipo_opaca;  // no window left in the archive
  z->inizia();
  z->aggiungi_finestra->click();
  EXPECT_EQ(z->elementi->rowCount(), 1);
  ASSERT_EQ(messaggi.testi.size(), 1u);
  EXPECT_NE(messaggi.testi[0].find("non ha elementi di tipo \"trasparente\""), std::string::npos)
      << messaggi.testi[0];
  EXPECT_NE(messaggi.testi[0].find("\"Pareti\""), std::string::npos);
  // A thermal bridge can always be typed in place, with its ψ.
  z->aggiungi_ponte->click();
  EXPECT_EQ(z->elementi->rowCount(), 2);
  EXPECT_EQ(z->scelta_elemento(1)->currentIndex(), 0);
  EXPECT_TRUE(z->elementi->item(1, TZona::c_u)->flags() & Qt::ItemIsEditable);
  // The walls' combo offers the opaque elements only.
  for (int k = 0; k < z->scelta_elemento(0)->count(); ++k)
    EXPECT_NE(z->scelta_elemento(0)->itemData(k).toInt(), 0);
}

TEST_F(FinestraZona, ValoriSbagliatiCancellanoITotaliENonSiConfermano) {
  struct Caso {
    int colonna;
    const char* testo;
    const char* messaggio;
  };
  const Caso casi[] = {
      {TZona::c_quantita, "cento", "Riga 1: l'area \"cento\" non è un numero."},
      {TZona::c_quantita, "0", "l'area deve essere maggiore di 0"},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.testo);
    messaggi.testi.clear();
    z->inizia();
    ASSERT_TRUE(z->grafico_perdite->carico);
    scrivi(0, k.colonna, k.testo);
    EXPECT_TRUE(z->totali->text().contains("Carico termico non calcolabile"));
    EXPECT_FALSE(z->grafico_perdite->carico) << "the chart of a load the controls no longer give";
    EXPECT_TRUE(z->elementi->item(0, TZona::c_h)->text().isEmpty());
    z->conferma->click();
    ASSERT_EQ(messaggi.testi.size(), 1u);
    EXPECT_NE(messaggi.testi[0].find(k.messaggio), std::string::npos) << messaggi.testi[0];
    EXPECT_TRUE(z->isVisible());
    EXPECT_EQ(c->zona, nullptr);
  }
  // b outside 0..1 toward an unheated space.
  messaggi.testi.clear();
  z->inizia();
  z->scelta_confine(0)->setCurrentIndex(1);
  scrivi(0, TZona::c_valore, "1,5");
  z->conferma->click();
  ASSERT_EQ(messaggi.testi.size(), 1u);
  EXPECT_NE(messaggi.testi[0].find("il fattore b (1.500) deve essere fra 0 e 1"), std::string::npos)
      << messaggi.testi[0];
}

TEST_F(FinestraZona, AnnullaDopoUnaModificaChiedeERestaPerDifetto) {
  scrivi(0, TZona::c_quantita, "60");
  z->annulla->click();
  ASSERT_EQ(dialoghi.domande_scelta.size(), 1u);
  EXPECT_EQ(dialoghi.domande_scelta[0], "La zona è stata modificata.");
  EXPECT_EQ(dialoghi.predefiniti[0], 2);  // "Resta"
  EXPECT_TRUE(z->isVisible());
  // Discarded: the single wall stays.
  dialoghi.scelte.push_back(1);
  z->annulla->click();
  EXPECT_FALSE(z->isVisible());
  EXPECT_EQ(c->zona, nullptr);
  // Nothing changed: no question.
  z->show();
  z->annulla->click();
  EXPECT_EQ(dialoghi.domande_scelta.size(), 2u);
  EXPECT_FALSE(z->isVisible());
}

TEST_F(FinestraZona, UnaCopiaCheLArchivioNonHaPiuRestaQuellaDellaZona) {
  Zona zona;
  std::string e;
  ASSERT_TRUE(zona_di_parete(*d, 2, 40, 250, zona, e));
  ElementoZona fin;
  ASSERT_TRUE(elemento_da_archivio(*d, 4, fin, e));
  fin.quantita = 6;
  zona.elementi.push_back(fin);
  c->zona = std::make_shared<const Zona>(zona);
  // The archive's wall 2 changes meanwhile.
  d->pareti[2].spessore[1] = 120;
  z->inizia();
  QComboBox* b = z->scelta_elemento(0);
  EXPECT_TRUE(b->currentText().contains("copia della zona")) << b->currentText().toStdString();
  z->conferma->click();
  ASSERT_NE(c->zona, nullptr);
  EXPECT_EQ(c->zona->elementi[0].parete.spessore[1], 80);
}

// A zone open in the main window is what the "Studi" window computes: the comparison puts
// the walls in the opaque element chosen in its combo, the map runs the zone in every
// province per m² of floor; a changed zone marks both results, the single wall hides the
// combo again.
TEST(StudiZona, ConfrontoEMappaDellaZonaAperta) {
  auto d = dati_con_finestra();
  d->n_province = 6;  // a small map
  for (std::uint16_t p = 1; p <= 6; ++p) d->province[p].gradi_giorno = 500;  // short seasons
  MessaggiRaccolti messaggi;
  DialoghiFinti dialoghi;
  FinestreFinte finestre;
  Calcolo c(*d, messaggi);
  finestre.c = &c;
  c.parete_corr = 1;
  c.provincia_corr = 2;
  // The zone as the designer composes it in the "Zona" window.
  TZona z(c, dialoghi, messaggi);
  z.show();
  z.nome->setText("casa");
  z.pavimento->setText("80");
  z.elementi->item(0, TZona::c_etichetta)->setText("parete nord");
  z.elementi->item(0, TZona::c_quantita)->setText("50");
  z.aggiungi_finestra->click();
  z.elementi->item(1, TZona::c_quantita)->setText("4");
  z.aggiungi_parete->click();
  z.scelta_elemento(2)->setCurrentIndex(z.scelta_elemento(2)->findData(1));
  z.elementi->item(2, TZona::c_quantita)->setText("30");
  z.elementi->item(2, TZona::c_etichetta)->setText("parete sud");
  z.conferma->click();
  ASSERT_NE(c.zona, nullptr);
  ASSERT_EQ(c.zona->elementi.size(), 3u);

  TStudi studi(c, finestre, dialoghi, messaggi);
  studi.show();
  studi.inizia();
  EXPECT_EQ(studi.stato->text().toStdString(), testo_stato_zona(c));
  EXPECT_TRUE(studi.stato->text().contains("casa")) << studi.stato->text().toStdString();
  auto* confronto = static_cast<SchedaConfronto*>(studi.scheda("Confronto pareti"));
  auto* mappa = static_cast<SchedaMappa*>(studi.scheda("Mappa d'Italia"));
  ASSERT_TRUE(confronto && mappa);
  studi.schede->setCurrentWidget(confronto);
  // The opaque elements only, the first to outdoor air chosen.
  ASSERT_TRUE(confronto->elemento->isVisible());
  ASSERT_EQ(confronto->elemento->count(), 2);
  EXPECT_EQ(confronto->elemento->currentData().toUInt(), 1u);
  EXPECT_TRUE(confronto->dati->text().contains("Confronto nella Zona \"casa\" (3 elementi"))
      << confronto->dati->text().toStdString();
  confronto->elemento->setCurrentIndex(confronto->elemento->findData(3));
  confronto->scegli(2, true);
  confronto->calcola->click();
  confronto->lavoro()->attendi();
  ASSERT_NE(confronto->risultato(), nullptr) << confronto->esito->text().toStdString();
  const Confronto& r = *confronto->risultato();
  EXPECT_EQ(r.nome_elemento, "elemento 3 «parete sud»");
  // The core's own comparison of the same zone and element.
  Confronto atteso;
  std::string e;
  ASSERT_TRUE(confronta_pareti(*d, c, {1, 2}, 2, {}, atteso, e, 3)) << e;
  ASSERT_EQ(r.colonne.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k)
    EXPECT_EQ(r.colonne[k].stagione.q_riscaldamento_kWh, atteso.colonne[k].stagione.q_riscaldamento_kWh);
  EXPECT_LT(r.colonne[1].stagione.q_riscaldamento_kWh, r.colonne[0].stagione.q_riscaldamento_kWh);
  EXPECT_TRUE(confronto->tabella->horizontalHeaderItem(1)->text().contains("parete 2 nell'elemento 3"));
  EXPECT_TRUE(confronto->esito->text().contains("al posto di quella dell'elemento 3 «parete sud»"))
      << confronto->esito->text().toStdString();

  // The sizing study is the zone's too, at the zone's own stable dt.
  auto* taglia = static_cast<SchedaDimensionamento*>(studi.scheda("Dimensionamento"));
  studi.schede->setCurrentWidget(taglia);
  EXPECT_TRUE(taglia->dati->text().startsWith("Zona \"casa\"")) << taglia->dati->text().toStdString();
  taglia->calcola->click();
  taglia->lavoro()->attendi();
  ASSERT_NE(taglia->risultato(), nullptr) << taglia->esito->text().toStdString();
  EXPECT_TRUE(taglia->risultato()->ok) << taglia->risultato()->errore;
  EXPECT_EQ(taglia->risultato()->elementi_zona, 3u);

  studi.schede->setCurrentWidget(mappa);
  EXPECT_TRUE(mappa->grandezza->itemText(0).contains("per m² di pavimento"));
  mappa->calcola->click();
  mappa->lavoro()->attendi();
  ASSERT_NE(mappa->risultato(), nullptr) << mappa->esito->text().toStdString();
  const StudioMappa& m = *mappa->risultato();
  EXPECT_EQ(m.mappa.titolo.rfind("Zona \"casa\" (3 elementi): ", 0), 0u) << m.mappa.titolo;
  ASSERT_TRUE(m.mappa.valori[1].ha_valore) << m.mappa.valori[1].motivo;
  EXPECT_EQ(m.stagioni[1].elementi_zona, 3u);
  EXPECT_DOUBLE_EQ(m.mappa.valori[1].valore, m.stagioni[1].q_riscaldamento_kWh / 80);
  EXPECT_TRUE(confronto->aggiornato());
  EXPECT_TRUE(mappa->aggiornato());
  // The document gets the zone's studies, each as the zone's own case.
  const StudiRelazione fatti = studi.studi_fatti();
  ASSERT_NE(fatti.confronto, nullptr);
  ASSERT_NE(fatti.mappa, nullptr);
  ASSERT_NE(fatti.dimensionamento, nullptr);
  ASSERT_TRUE(fatti.attuale && fatti.attuale->zona);
  IngressoRelazione in;
  in.studi = fatti;
  const Documento doc = relazione(*d, in, SceltaSezioni{});
  std::string testo;
  for (const Blocco& b : doc.blocchi)
    if (const auto* p = std::get_if<Paragrafo>(&b)) testo += p->testo + "\n";
  for (const char* t : {"Calcolato per: zona \"casa\" (3 elementi), ", "al posto della parete dell'elemento 3",
                        "zona \"casa\" (3 elementi) in ogni provincia"})
    EXPECT_NE(testo.find(t), std::string::npos) << t << "\n" << testo;
  EXPECT_EQ(testo.find("Calcolato per: parete"), std::string::npos) << testo;

  // The zone changed in its window: both results are out of date.
  z.inizia();
  z.elementi->item(0, TZona::c_quantita)->setText("60");
  z.conferma->click();
  studi.inizia();
  EXPECT_FALSE(confronto->aggiornato());
  EXPECT_FALSE(mappa->aggiornato());
  // Back to the single wall: no element to choose.
  z.inizia();
  z.parete_singola->click();
  z.conferma->click();
  ASSERT_EQ(c.zona, nullptr);
  studi.inizia();
  EXPECT_FALSE(confronto->elemento->isVisibleTo(confronto));
}
