// The desktop program's windows, driven as a user drives them: controls set, buttons
// clicked, then the calculation state, the messages and the files checked.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QLineEdit>
#include <QGroupBox>
#include <QTabWidget>
#include <algorithm>
#include <regex>
#include <set>
#include <cmath>
#include <deque>
#include <memory>

#include "aiuto.h"
#include "finestre_finte.h"
#include "app/base_form.h"
#include "report/esecuzione.h"
#include "app/finestre.h"
#include "app/form_scelta.h"
#include "app/input_dati.h"
#include "app/interfaccia.h"
#include "app/programma.h"
#include "common/formato.h"
#include "common/testo.h"
#include "data/dati.h"
#include "data/scelta_provincia.h"
#include "engine/stato.h"
#include "app/finestre_qt.h"
#include "sintesi/sintesi.h"
#include "relazione/dialogo_relazione.h"
#include "report/tabulato.h"
#include "graphs/Grafgen.h"
#include "report/stampa_unit.h"
#include "viewer/browser_unit.h"

using namespace quintaro;

namespace {

// The first shipped wall the checks refuse as unstable at 240 s.
std::uint16_t parete_instabile(Calcolo& c) {
  for (std::uint16_t w = 1; w <= c.dati->n_pareti; ++w) {
    std::string e;
    const Calcolo* p = prova_parete(c, w, e);
    if (p && p->parametro_convergenza > 1 && p->dt_massimo_stabile > 0) return w;
  }
  return 0;
}

// --- Start-up and main window ---

TEST_F(Finestra, AvvioConIDefaultEIlComandoDiOgniPulsante) {
  Programma p(cartella_spedita, messaggi, dialoghi);
  EXPECT_TRUE(messaggi.testi.empty());
  const Calcolo& k = *p.calcolo;
  EXPECT_EQ(k.provincia_corr, 38);
  EXPECT_EQ(k.dt, 240.0);
  EXPECT_EQ(k.t_min_reg, 19.7);
  EXPECT_EQ(k.volume, 300.0);
  EXPECT_EQ(k.capacita_ambiente, 5000000.0);
  p.principale.show();
  EXPECT_EQ(p.principale.windowTitle().toStdString(), titolo_principale);
  EXPECT_EQ(p.principale.BitBtn6->text(), "Scelta località");
  EXPECT_TRUE(p.principale.Memo1->toPlainText().isEmpty());
  const QString stato = p.principale.stato->text();
  EXPECT_TRUE(stato.contains("Provincia 38 Frosinone")) << stato.toStdString();
  EXPECT_TRUE(stato.contains("zona E")) << stato.toStdString();
  EXPECT_TRUE(stato.contains("Parete 1 ")) << stato.toStdString();
  EXPECT_TRUE(stato.contains("dt = 240 s")) << stato.toStdString();
  // The data window shows the defaults.
  p.finestre.form2->show();
  EXPECT_EQ(p.finestre.form2->StringGrid1->item(2, 1)->text().trimmed(), "240");
  EXPECT_EQ(p.finestre.form2->StringGrid1->item(6, 1)->text().trimmed(), "19.7");
  p.finestre.form2->hide();
}

TEST_F(Finestra, PrincipaleApreLaFinestraGiustaPerOgniComando) {
  FinestreFinte f;
  f.c = c.get();
  TForm1 w(*c, f, dialoghi, messaggi);
  w.show();
  const std::pair<QPushButton*, const char*> casi[] = {
      {w.BitBtn2, "dati"},    {w.BitBtn6, "scelta1"}, {w.BitBtn7, "scelta2"},
      {w.BitBtn8, "pareti"},  {w.BitBtn9, "materiali"}, {w.BitBtn5, "documentazione"},
      {w.BitBtn10, "scelta3"}, {w.BitBtn3, "opzioni"}};
  for (const auto& [pulsante, finestra] : casi) {
    f.aperte.clear();
    w.Memo1->setPlainText("scritto dall'utente");
    QTest::mouseClick(pulsante, Qt::LeftButton);
    ASSERT_EQ(f.aperte.size(), 1u) << finestra;
    EXPECT_EQ(f.aperte[0], finestra);
    // Back from every window: layout and captions again, text area empty.
    EXPECT_TRUE(w.Memo1->toPlainText().isEmpty()) << finestra;
  }
  // Leaving the options without "Calcola" computes nothing; "Esempi" with no choice too.
  EXPECT_EQ(c->righe.n_righe, 0);
  // "Stampa": a cancelled print dialog prints nothing, a confirmed one prints the text area.
  QTest::mouseClick(w.BitBtn4, Qt::LeftButton);
  EXPECT_EQ(dialoghi.stampanti, 1);
  test::CartellaTemp t;
  dialoghi.pdf = QString::fromStdString(t.file("memo.pdf"));
  dialoghi.risposta_stampante = true;
  QTest::mouseClick(w.BitBtn4, Qt::LeftButton);
  EXPECT_TRUE(file_esiste(t.file("memo.pdf")));
}

TEST_F(Finestra, CalcolaConLaSceltaApreIlTabulatoCheOffreIGrafici) {
  FinestreFinte f;
  f.c = c.get();
  TForm1 w(*c, f, dialoghi, messaggi);
  w.show();
  f.risposta_opzioni = SceltaCalcolo{Uscita::orario, 20, 12, 2};
  QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
  ASSERT_EQ(f.aperte, (std::vector<std::string>{"opzioni", "tabulato"}));
  // No chart window before the report: the report offers the three charts.
  EXPECT_TRUE(f.grafici.empty());
  EXPECT_EQ(f.offerti, (std::vector<int>{1, 2, 3}));
  EXPECT_GT(f.righe_al_tabulato, 100u);
  EXPECT_EQ(c->data_2, "21/12");
  EXPECT_EQ(c->parete_corr, 1);
  EXPECT_TRUE(messaggi.testi.empty());
  // "solo bilanci globali": no time history, but the season's power distribution is offered.
  f.aperte.clear();
  f.grafici.clear();
  f.risposta_opzioni = SceltaCalcolo{Uscita::bilanci_globali, 22, 12, 1};
  QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
  EXPECT_EQ(f.aperte, (std::vector<std::string>{"opzioni", "tabulato"}));
  EXPECT_TRUE(f.grafici.empty());
  EXPECT_EQ(f.offerti, (std::vector<int>{3}));
  // "valori critici": none.
  f.aperte.clear();
  f.risposta_opzioni = SceltaCalcolo{Uscita::critici, 22, 12, 1};
  QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
  EXPECT_TRUE(f.grafici.empty());
  EXPECT_TRUE(f.offerti.empty());
}

TEST_F(Finestra, EsempiUnoOTuttiELeSceltaNessuna) {
  FinestreFinte f;
  f.c = c.get();
  TForm1 w(*c, f, dialoghi, messaggi);
  w.show();
  f.esempio_scelto = 0;
  QTest::mouseClick(w.BitBtn10, Qt::LeftButton);
  EXPECT_EQ(f.aperte, (std::vector<std::string>{"scelta3"}));
  f.aperte.clear();
  f.esempio_scelto = 6;
  QTest::mouseClick(w.BitBtn10, Qt::LeftButton);
  EXPECT_EQ(f.aperte, (std::vector<std::string>{"scelta3", "tabulato"}));
  EXPECT_EQ(c->dt, 100.0);  // example 6 leaves its time step
  EXPECT_EQ(c->esempio_corr, 0);
  EXPECT_TRUE(w.stato->text().contains("dt = 100 s"));
  f.aperte.clear();
  f.grafici.clear();
  f.esempio_scelto = 12;
  QTest::mouseClick(w.BitBtn10, Qt::LeftButton);
  EXPECT_EQ(f.aperte, (std::vector<std::string>{"scelta3", "tabulato"}));
  EXPECT_EQ(f.grafici.size(), 22u);  // no power distribution while all examples run
  EXPECT_TRUE(f.offerti.empty());    // shown during the run, as always
  EXPECT_EQ(c->provincia_corr, 53);
  EXPECT_FALSE(c->tutti_esempi);
}

TEST_F(Finestra, CalcoloRifiutatoMostraIlMessaggioENonApreIlTabulato) {
  FinestreFinte f;
  f.c = c.get();
  TForm1 w(*c, f, dialoghi, messaggi);
  w.show();
  f.risposta_opzioni = SceltaCalcolo{};
  c->dt = 7;  // does not divide the hour
  QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
  EXPECT_EQ(f.aperte, (std::vector<std::string>{"opzioni"}));
  ASSERT_EQ(messaggi.testi.size(), 1u);
  EXPECT_NE(messaggi.testi[0].find("dividere esattamente l'ora"), std::string::npos);
  EXPECT_TRUE(dialoghi.domande.empty());
  EXPECT_EQ(c->righe.n_righe, 0);
}

TEST_F(Finestra, PareteInstabileOffreIlDtMassimoStabile) {
  FinestreFinte f;
  f.c = c.get();
  TForm1 w(*c, f, dialoghi, messaggi);
  w.show();
  const std::uint16_t instabile = parete_instabile(*c);
  ASSERT_GT(instabile, 0);
  c->parete_corr = instabile;
  f.risposta_opzioni = SceltaCalcolo{Uscita::bilanci_globali, 22, 12, 1};
  // No: nothing computed, no message beyond the question.
  QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
  ASSERT_EQ(dialoghi.domande.size(), 1u);
  EXPECT_NE(dialoghi.domande[0].find("dt massimo stabile"), std::string::npos);
  // The question says that the answer stays for the later runs.
  EXPECT_NE(dialoghi.domande[0].find("anche per i calcoli successivi"), std::string::npos);
  EXPECT_EQ(f.aperte, (std::vector<std::string>{"opzioni"}));
  EXPECT_EQ(c->dt, 240.0);
  EXPECT_TRUE(messaggi.testi.empty());
  // Yes: the run uses the stable dt and keeps it.
  f.aperte.clear();
  dialoghi.risposta_domanda = true;
  QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
  EXPECT_EQ(f.aperte, (std::vector<std::string>{"opzioni", "tabulato"}));
  EXPECT_LT(c->dt, 240.0);
  EXPECT_EQ(std::fmod(3600.0, c->dt), 0.0);
  EXPECT_NE(righe_grezze(c->righe).find(fr(c->dt, 6, 3)), std::string::npos);
}

// --- Output options window ---

TEST(OpzioniUscita, SiApreConLUltimaSceltaConfermata) {
  TForm4 f;
  f.show();
  f.RadioButton1->setChecked(true);
  f.giorni[2]->setChecked(true);
  QTest::mouseClick(f.UpDown1->su(), Qt::LeftButton);
  QTest::mouseClick(f.UpDown2->giu(), Qt::LeftButton);
  EXPECT_EQ(f.Label1->text(), "23");
  EXPECT_EQ(f.Label2->text(), "11");
  f.BitBtn1->click();
  auto s = f.scelta();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->uscita, Uscita::bilanci);
  EXPECT_EQ(s->n_giorni, 3);
  EXPECT_EQ(s->giorno, 23);
  EXPECT_EQ(s->mese, 11);
  // Reopened: the last confirmed choice, kind, days and date.
  f.hide();
  f.show();
  EXPECT_TRUE(f.RadioButton1->isChecked());
  EXPECT_EQ(f.numero_giorni(), 3);
  EXPECT_EQ(f.Label1->text(), "23");
  EXPECT_EQ(f.Label2->text(), "11");
  // A cancelled opening leaves it as it was.
  f.RadioButton4->setChecked(true);
  f.BitBtn2->click();
  f.show();
  EXPECT_TRUE(f.RadioButton1->isChecked());
  EXPECT_EQ(f.numero_giorni(), 3);
  f.BitBtn1->click();
  s = f.scelta();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->uscita, Uscita::bilanci);
  EXPECT_EQ(testo_data(s->giorno, s->mese), "23/11");
  // An open project's choice comes before it.
  f.proposta = SceltaCalcolo{Uscita::critici, 5, 1, 2};
  f.show();
  EXPECT_TRUE(f.RadioButton5->isChecked());
  EXPECT_EQ(f.numero_giorni(), 2);
  EXPECT_EQ(f.Label1->text(), " 5");
  f.hide();
  // At start-up (a new window): hourly, one day, 22/12.
  TForm4 g;
  g.show();
  EXPECT_TRUE(g.RadioButton3->isChecked());
  EXPECT_EQ(g.numero_giorni(), 1);
  EXPECT_EQ(g.Label1->text(), "22");
  EXPECT_EQ(g.Label2->text(), "12");
  g.BitBtn1->click();
  s = g.scelta();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->uscita, Uscita::orario);
  EXPECT_EQ(testo_data(s->giorno, s->mese), "22/12");
}

TEST(OpzioniUscita, EsciEChiusuraDallaBarraAnnullanoIlCalcolo) {
  TForm4 f;
  f.show();
  f.BitBtn2->click();
  EXPECT_FALSE(f.scelta());
  EXPECT_EQ(f.numero_giorni(), 0);
  f.show();
  f.close();  // title-bar close
  EXPECT_FALSE(f.scelta());
  f.show();
  QTest::keyClick(&f, Qt::Key_Escape);
  EXPECT_FALSE(f.scelta());
}

// --- Calculation data window ---

TEST_F(Finestra, DatiCalcoloConservaIValoriNonToccati) {
  TForm2 f(*c, messaggi);
  c->alfa_interno = 7.6;
  c->ricambi_orari = 0.257;
  f.show();
  EXPECT_EQ(f.StringGrid1->item(3, 1)->text().trimmed(), "8");
  EXPECT_FALSE(f.StringGrid1->item(0, 1)->flags() & Qt::ItemIsEditable);
  f.BitBtn1->click();
  EXPECT_EQ(c->alfa_interno, 7.6);
  EXPECT_EQ(c->ricambi_orari, 0.257);
  EXPECT_TRUE(messaggi.testi.empty());
}

TEST_F(Finestra, DatiCalcoloPrendeIlPuntoOLaVirgolaERifiutaIlNonNumero) {
  TForm2 f(*c, messaggi);
  f.show();
  f.StringGrid1->item(1, 1)->setText("20.4");
  f.StringGrid1->item(10, 1)->setText(" 0,3 ");
  f.StringGrid1->item(8, 1)->setText("cento");
  f.StringGrid1->item(9, 1)->setText("");
  f.StringGrid1->item(5, 1)->setText("1e308");  // a number, but no room has that capacity
  f.close();  // the title-bar close stores too
  EXPECT_EQ(c->t_riposo, 20.4);
  EXPECT_EQ(c->ricambi_orari, 0.3);
  EXPECT_EQ(c->superficie, 100.0);
  EXPECT_EQ(c->volume, 300.0);
  ASSERT_EQ(messaggi.testi.size(), 1u);
  EXPECT_NE(messaggi.testi[0].find("riga 8"), std::string::npos);
  EXPECT_NE(messaggi.testi[0].find("riga 9"), std::string::npos);
  EXPECT_NE(messaggi.testi[0].find("riga 5"), std::string::npos);
  EXPECT_EQ(c->capacita_ambiente, 5000000.0);
  EXPECT_EQ(messaggi.testi[0].find("riga 1 "), std::string::npos);
  // Shown again with the row's decimals; closing without edits keeps 20.4.
  f.show();
  EXPECT_EQ(f.StringGrid1->item(1, 1)->text().trimmed(), "20");
  f.BitBtn1->click();
  EXPECT_EQ(c->t_riposo, 20.4);
}

TEST_F(Finestra, DatiCalcoloModelloNodiZeroOUno) {
  TForm2 f(*c, messaggi);
  f.show();
  EXPECT_EQ(f.StringGrid1->item(13, 0)->text(), "modello nodi (0 origine, 1 raffinato)");
  EXPECT_EQ(f.StringGrid1->item(13, 1)->text().trimmed(), "0");
  EXPECT_EQ(f.StringGrid1->item(14, 0)->text(), "potenza pompa di calore A7/W35[kW]");
  f.StringGrid1->item(13, 1)->setText("1");
  f.BitBtn1->click();
  EXPECT_EQ(c->modello_nodi, 1);
  f.show();
  f.StringGrid1->item(13, 1)->setText("2");
  f.BitBtn1->click();
  EXPECT_EQ(c->modello_nodi, 1);
  ASSERT_EQ(messaggi.testi.size(), 1u);
  EXPECT_NE(messaggi.testi[0].find("riga 13"), std::string::npos);
}

TEST_F(Finestra, DatiCalcoloDiceLUnitaDellaCapacitaAmbiente) {
  // Typed in J/°C, echoed in kJ/°C by the report: the row says which, with its range.
  TForm2 f(*c, messaggi);
  f.show();
  EXPECT_EQ(f.StringGrid1->item(5, 0)->text(), "capacità termica ambiente[J/°C]");
  for (int col : {0, 1}) {
    const std::string t = f.StringGrid1->item(5, col)->toolTip().toStdString();
    EXPECT_NE(t.find("in J/°C, non kJ/°C"), std::string::npos) << t;
    EXPECT_NE(t.find("ammesso da 1000 a 1e+16 J/°C"), std::string::npos) << t;
  }
  EXPECT_NE(f.StringGrid1->item(8, 0)->toolTip().toStdString().find("m²"), std::string::npos);
}

// The terse units of DATI calcolo: the caption stays, the tooltip gives quantity and unit.
TEST_F(Finestra, DatiCalcoloSpiegaLeUnitaBrevi) {
  TForm2 f(*c, messaggi);
  f.show();
  struct Caso {
    int riga;
    const char *didascalia, *contiene;
  } casi[] = {{3, "alfa interno[w/mq°C]", "αi [W/m²K]"},
              {3, "alfa interno[w/mq°C]", "Rsi = 1/αi [m²K/W]"},
              {4, "alfa esterno[w/mq°C]", "Rse = 1/αe [m²K/W]"},
              {9, "Volume riscaldato[mc]", "[m³]"},
              {10, "numero ricambi orari", "[1/h]"}};
  for (const Caso& x : casi) {
    EXPECT_EQ(f.StringGrid1->item(x.riga, 0)->text().toStdString(), x.didascalia);
    const std::string t = f.StringGrid1->item(x.riga, 0)->toolTip().toStdString();
    EXPECT_NE(t.find(x.contiene), std::string::npos) << t;
    EXPECT_NE(t.find("ammesso da"), std::string::npos) << t;
  }
}

// The heat pump in kW at A7/W35 beside its balance temperature: typing either shows the
// other; a size typed in kW sets the balance temperature that gives it, with the room data
// typed in the same window.
TEST_F(Finestra, DatiCalcoloTagliaInKw) {
  TForm2 f(*c, messaggi);
  f.show();
  double kw = 0;
  std::string e;
  ASSERT_TRUE(potenza_pdc_parete(*c, 1, kw, e)) << e;
  EXPECT_EQ(f.StringGrid1->item(14, 1)->text().trimmed().toStdString(), fr(kw, 0, 2));
  ASSERT_TRUE(f.StringGrid1->item(14, 1)->flags() & Qt::ItemIsEditable);
  // The balance temperature typed: the kW follow.
  f.StringGrid1->item(11, 1)->setText("-2");
  Calcolo prova(*c->dati, messaggi);
  prova.t_bilancio_pdc = -2;
  ASSERT_TRUE(potenza_pdc_parete(prova, 1, kw, e)) << e;
  EXPECT_EQ(f.StringGrid1->item(14, 1)->text().trimmed().toStdString(), fr(kw, 0, 2));
  // The kW typed (decimal comma), with a larger wall area in the same visit: the balance
  // temperature is the one giving 9 kW for 120 m².
  f.StringGrid1->item(8, 1)->setText("120");
  f.StringGrid1->item(14, 1)->setText("9,0");
  EXPECT_NE(f.StringGrid1->item(11, 1)->text().trimmed(), "-2.0");
  f.BitBtn1->click();
  EXPECT_TRUE(messaggi.testi.empty()) << (messaggi.testi.empty() ? "" : messaggi.testi[0]);
  EXPECT_EQ(c->superficie, 120.0);
  ASSERT_TRUE(potenza_pdc_parete(*c, 1, kw, e)) << e;
  EXPECT_NEAR(kw, 9.0, 1e-9);
  // A size no balance temperature gives: refused, the balance temperature kept.
  const double t = c->t_bilancio_pdc;
  f.show();
  f.StringGrid1->item(14, 1)->setText("5000");
  f.BitBtn1->click();
  EXPECT_EQ(c->t_bilancio_pdc, t);
  ASSERT_EQ(messaggi.testi.size(), 1u);
  EXPECT_NE(messaggi.testi[0].find("riga 14"), std::string::npos) << messaggi.testi[0];
}

TEST_F(Finestra, DatiCalcoloAccettaUnDtCheIlCalcoloRifiutera) {
  TForm2 f(*c, messaggi);
  f.show();
  f.StringGrid1->item(2, 1)->setText("7");
  f.BitBtn1->click();
  EXPECT_EQ(c->dt, 7.0);
  std::string e;
  EXPECT_FALSE(calcola(*c, SceltaCalcolo{}, e));
}

// --- Selection window ---

TEST_F(Finestra, SceltaNeiTreModiEClicIgnorati) {
  TForm3 f(*c, messaggi);
  f.modo_scelta = 1;
  f.show();
  EXPECT_EQ(f.windowTitle(), "scelta provincia   clicca per scegliere");
  ASSERT_EQ(f.elenco_province->topLevelItemCount(), dati_spediti().n_province);
  EXPECT_FALSE(f.ListBox1->isVisible());
  // Real headings; no click on a row chooses nothing and the window stays.
  EXPECT_EQ(f.elenco_province->headerItem()->text(TForm3::col_altitudine), "altitudine m");
  f.scegli_provincia(nullptr);
  f.sceltaprov(nullptr);
  EXPECT_TRUE(f.isVisible());
  EXPECT_FALSE(f.scelto);
  EXPECT_TRUE(messaggi.testi.empty());
  // The row of province 1 chooses province 1, wherever the sorting put it.
  emit f.elenco_province->itemClicked(f.riga_provincia(1), 0);
  EXPECT_EQ(c->provincia_corr, 1);
  ASSERT_EQ(messaggi.testi.size(), 1u);
  EXPECT_EQ(messaggi.testi[0],
            "hai scelto la provincia:" + senza_spazi_finali(dati_spediti().province[1].nome));
  EXPECT_FALSE(f.isVisible());
  ClimaAnno atteso;
  carica_clima_anno(dati_spediti(), 1, atteso);
  EXPECT_EQ(c->clima_anno->temperatura, atteso.temperatura);

  f.modo_scelta = 2;
  f.show();
  EXPECT_EQ(f.ListBox1->item(0)->text().toStdString().rfind("   parete ", 0), 0u);
  // The names whole (here, the list at three quarters of the test screen, up to 36
  // characters; a wider screen gives the list more), each in its tooltip too.
  for (std::uint16_t k = 1; k <= dati_spediti().n_pareti; ++k) {
    const std::string& nome = dati_spediti().pareti[k].nome;
    if (n_caratteri(nome) <= 36)
      EXPECT_NE(f.ListBox1->item(k)->text().toStdString().find(nome), std::string::npos) << k;
    EXPECT_EQ(f.ListBox1->item(k)->toolTip().toStdString(), dati_spediti().pareti[k].nome);
  }
  emit f.ListBox1->itemClicked(f.ListBox1->item(4));
  EXPECT_EQ(c->parete_corr, 4);
  EXPECT_EQ(messaggi.testi.back(), "hai scelto la parete:" + dati_spediti().pareti[4].nome +
                                       " K=" + fr(dati_spediti().pareti[4].trasmittanza, 6, 3));

  f.modo_scelta = 3;
  f.show();
  EXPECT_FALSE(f.ListBox1->isVisible());
  ASSERT_EQ(f.CheckListBox1->count(), 12);
  // A click below the last entry selects none: nothing happens.
  const QRect ultima = f.CheckListBox1->visualItemRect(f.CheckListBox1->item(11));
  ASSERT_LT(ultima.bottom() + 10, f.CheckListBox1->viewport()->height());
  QTest::mouseClick(f.CheckListBox1->viewport(), Qt::LeftButton, {},
                    QPoint(10, ultima.bottom() + 8));
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(c->esempio_corr, 0);
  EXPECT_EQ(f.CheckListBox1->item(10)->text(), "esempio11");
  emit f.CheckListBox1->itemClicked(f.CheckListBox1->item(10));
  EXPECT_EQ(c->esempio_corr, 11);
  EXPECT_EQ(messaggi.testi.back(), "Hai scelto esempio: 11");
  f.show();
  emit f.CheckListBox1->itemClicked(f.CheckListBox1->item(11));
  EXPECT_EQ(c->esempio_corr, 12);
  EXPECT_EQ(messaggi.testi.back(), "Hai scelto tutti gli esempi");

  // "Esci nessuna scelta" keeps every choice.
  f.modo_scelta = 1;
  f.show();
  const auto n = messaggi.testi.size();
  f.BitBtn1->click();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(c->provincia_corr, 1);
  EXPECT_EQ(messaggi.testi.size(), n);
}

// K keeps its column under the heading's "K", whatever the name's length and the column's width.
TEST(SceltaVoci, KNellaSuaColonnaConNomiCortiELunghi) {
  Dati d;
  d.n_pareti = 2;
  d.pareti[1].nome = "MURO";
  d.pareti[1].trasmittanza = 0.5;
  d.pareti[2].nome = std::string(70, 'X');
  d.pareti[2].trasmittanza = 1.25;
  EXPECT_EQ(voce_parete(d, 1), " 1 MURO" + std::string(26, ' ') + "  0.500");
  for (std::size_t nome : {30u, 45u, 80u}) {
    const std::string testa = intestazione_pareti(nome);
    for (std::uint16_t k : {1, 2}) {
      const std::string v = voce_parete(d, k, nome);
      EXPECT_EQ(v.size(), testa.size() + 4) << nome;  // the heading's K over K's units digit
      EXPECT_EQ(v[testa.size() - 1], k == 1 ? '0' : '1') << v;
    }
  }
  EXPECT_NE(voce_parete(d, 2, 80).find(std::string(70, 'X')), std::string::npos);
}

// --- Report window ---

TEST_F(Finestra, TabulatoSegniEBloccoDiChiusura) {
  TForm_stampa t(*c, dialoghi, messaggi);
  for (const char* r : {"&", "abc", "#", "def", "@Titolo", "dopo"}) scrivi_riga(c->righe, r);
  t.svuota();
  t.show();
  const Tabulato k = t.contenuto();
  ASSERT_EQ(k.righe.size(), 4u + 4u);  // no calculation time: nothing was computed
  EXPECT_EQ(k.righe[0].testo, "abc");
  EXPECT_EQ(k.righe[0].punti, 10);
  EXPECT_EQ(k.righe[1].testo, "def");
  EXPECT_EQ(k.righe[1].punti, 12);
  EXPECT_EQ(k.righe[2].testo, "Titolo");
  EXPECT_TRUE(k.righe[2].titolo);
  EXPECT_FALSE(k.righe[3].titolo);
  EXPECT_EQ(k.righe[4].testo, std::string(39, '-'));
  EXPECT_EQ(k.righe[6].testo, "numero di linee del tabulato:   6");
  EXPECT_EQ(t.windowTitle(), "tabulato  calcolo");
}

TEST_F(Finestra, TabulatoVuotoMostraSoloLaChiusura) {
  TForm_stampa t(*c, dialoghi, messaggi);
  t.show();
  const Tabulato k = t.contenuto();
  ASSERT_EQ(k.righe.size(), 4u);
  EXPECT_EQ(k.righe[2].testo, "numero di linee del tabulato:   0");
}

TEST_F(Finestra, TabulatoSalvatoInOgniFormatoConLeModificheDellUtente) {
  test::CartellaTemp dir;
  TForm_stampa t(*c, dialoghi, messaggi);
  for (const char* r : {"@Dati climatici", "&", "riga di tabella", "#", "Località"})
    scrivi_riga(c->righe, r);
  t.show();
  // The user edits the report before saving.
  QTextCursor cur(t.RichEdit1->document());
  cur.movePosition(QTextCursor::End);
  cur.insertText(" aggiunta");
  const std::string base = dir.str();
  dialoghi.file = {QString::fromStdString(base + "a.rtf"), QString::fromStdString(base + "b.pdf"),
                   QString::fromStdString(base + "c.html"), QString::fromStdString(base + "d.txt"),
                   QString::fromStdString(base + "senza")};
  for (int k = 0; k < 5; ++k) QTest::mouseClick(t.BitBtn3, Qt::LeftButton);
  EXPECT_TRUE(messaggi.testi.empty());
  const std::string rtf = dir.leggi("a.rtf");
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(rtf.find("\\b\\i"), std::string::npos);
  EXPECT_NE(rtf.find("\\fs20"), std::string::npos);
  EXPECT_NE(rtf.find("aggiunta"), std::string::npos);
  EXPECT_EQ(dir.leggi("b.pdf").rfind("%PDF", 0), 0u);
  EXPECT_NE(dir.leggi("c.html").find("Dati climatici"), std::string::npos);
  const std::string txt = dir.leggi("d.txt");
  EXPECT_NE(txt.find("Località\n"), std::string::npos);
  EXPECT_NE(txt.find("aggiunta"), std::string::npos);
  EXPECT_EQ(dir.leggi("senza.rtf").rfind("{\\rtf1", 0), 0u);
  // A cancelled dialog saves nothing; a folder that does not exist gives a message naming it.
  QTest::mouseClick(t.BitBtn3, Qt::LeftButton);
  dialoghi.file = {QString::fromStdString(base + "manca/x.rtf")};
  QTest::mouseClick(t.BitBtn3, Qt::LeftButton);
  ASSERT_EQ(messaggi.testi.size(), 1u);
  EXPECT_NE(messaggi.testi[0].find(base + "manca/x.rtf"), std::string::npos);
}

TEST_F(Finestra, TabulatoStampaEMenuContestuale) {
  test::CartellaTemp dir;
  TForm_stampa t(*c, dialoghi, messaggi);
  scrivi_riga(c->righe, "prima riga");
  t.show();
  QTest::mouseClick(t.BitBtn2, Qt::LeftButton);  // cancelled: nothing printed
  EXPECT_EQ(dialoghi.stampanti, 1);
  dialoghi.risposta_stampante = true;
  dialoghi.pdf = QString::fromStdString(dir.file("stampa.pdf"));
  QTest::mouseClick(t.BitBtn2, Qt::LeftButton);
  EXPECT_EQ(dir.leggi("stampa.pdf").rfind("%PDF", 0), 0u);
  // copia, then incolla at the end.
  t.RichEdit1->selectAll();
  t.copia1->trigger();
  t.RichEdit1->moveCursor(QTextCursor::End);
  t.incolla1->trigger();
  EXPECT_EQ(t.RichEdit1->toPlainText().count("prima riga"), 2);
  t.RichEdit1->selectAll();
  t.taglia1->trigger();
  EXPECT_TRUE(t.RichEdit1->toPlainText().isEmpty());
}

// --- Graph window ---

TEST_F(Finestra, GraficoRidisegnatoAOgniPitturaESalvato) {
  std::string e;
  ASSERT_TRUE(esegui_esempi(*c, 1, e)) << e;
  TForm8 g(dialoghi, messaggi);
  g.imposta(*c, 1);
  g.show();
  g.grab();
  const int prima = g.disegni;
  EXPECT_GE(prima, 1);
  g.resize(800, 600);
  g.grab();
  EXPECT_GT(g.disegni, prima);
  test::CartellaTemp dir;
  dialoghi.file = {QString::fromStdString(dir.file("g.svg")), QString::fromStdString(dir.file("g"))};
  QTest::mouseClick(g.salva_immagine, Qt::LeftButton);
  QTest::mouseClick(g.salva_immagine, Qt::LeftButton);
  EXPECT_NE(dir.leggi("g.svg").find("<svg"), std::string::npos);
  EXPECT_EQ(dir.leggi("g.png").substr(1, 3), "PNG");
  EXPECT_TRUE(messaggi.testi.empty());
  QTest::mouseClick(g.Uscita, Qt::LeftButton);
  EXPECT_FALSE(g.isVisible());
}

TEST_F(Finestra, LaFinestraDelGraficoHaIlSuoTitolo) {
  std::string e;
  ASSERT_TRUE(esegui_esempi(*c, 1, e)) << e;
  TForm8 g(dialoghi, messaggi);
  const char* titoli[] = {"Regolazione: azioni del regolatore e temperature",
                          "Energie della parete e temperature",
                          "Distribuzione delle potenze di riscaldamento"};
  for (int quale = 1; quale <= 3; ++quale) {
    g.imposta(*c, quale);
    EXPECT_EQ(g.windowTitle().toStdString(), titoli[quale - 1]);
  }
}

TEST_F(Finestra, GraficoSenzaProceduraEBianco) {
  TForm8 g(dialoghi, messaggi);
  g.show();
  const QImage img = g.grab().toImage();
  EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() / 3), QColor(Qt::white));
  EXPECT_EQ(g.disegni, 0);
}

// --- Documentation viewer ---

TEST(Documentazione, PaginaMancanteDaUnMessaggioChiaro) {
  test::CartellaTemp dir;
  DialoghiFinti d;
  Tmiobrowser b(dir.str(), d);
  b.show();
  EXPECT_EQ(b.windowTitle().toStdString(), dir.str() + "quintaro_novembre.htm");
  EXPECT_TRUE(b.WebBrowser1->toPlainText().contains("non esiste"));
}

TEST(Documentazione, CercaNelManualeAvantiIndietroENonTrovato) {
  test::CartellaTemp dir;
  dir.scrivi("quintaro_novembre.htm",
             "<html><body><h1>Manuale</h1><p>La pompa di calore.</p><p>Altro testo.</p>"
             "<h2 id=\"uso\">Uso</h2><p>La Pompa, e ancora la POMPA.</p></body></html>");
  DialoghiFinti d;
  Tmiobrowser b(dir.str(), d);
  b.show();
  b.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&b));  // F3 works in the active window
  ASSERT_TRUE(b.cerca->placeholderText() == "Cerca");
  QTest::keyClicks(b.cerca, "pompa");
  enum Azione { invio, f3, maiusc_f3, precedente, successivo };
  struct Caso {
    Azione azione;
    const char* esito;
  } casi[] = {{invio, "1 di 3"},
              {invio, "2 di 3"},
              {f3, "3 di 3"},
              {successivo, "1 di 3 (ricominciato dall'inizio)"},
              {maiusc_f3, "3 di 3 (ricominciato dalla fine)"},
              {precedente, "2 di 3"}};
  for (const Caso& k : casi) {
    switch (k.azione) {
      case invio: QTest::keyClick(b.cerca, Qt::Key_Return); break;
      case f3: QTest::keyClick(b.cerca, Qt::Key_F3); break;
      case maiusc_f3: QTest::keyClick(b.cerca, Qt::Key_F3, Qt::ShiftModifier); break;
      case precedente: QTest::mouseClick(b.precedente, Qt::LeftButton); break;
      case successivo: QTest::mouseClick(b.successivo, Qt::LeftButton); break;
    }
    EXPECT_EQ(b.esito->text().toStdString(), k.esito);
    // The match is selected and highlighted in the page.
    EXPECT_EQ(b.WebBrowser1->textCursor().selectedText().toLower(), "pompa");
    ASSERT_EQ(b.WebBrowser1->extraSelections().size(), 1);
    EXPECT_EQ(b.WebBrowser1->extraSelections()[0].cursor.selectionStart(),
              b.WebBrowser1->textCursor().selectionStart());
  }
  EXPECT_TRUE(b.isVisible());  // Enter searched, it did not close the viewer
  // Absent: said, and nothing highlighted.
  b.cerca->clear();
  QTest::keyClicks(b.cerca, "turbina");
  QTest::keyClick(b.cerca, Qt::Key_Return);
  EXPECT_EQ(b.esito->text().toStdString(), "\"turbina\" non trovato");
  EXPECT_TRUE(b.WebBrowser1->extraSelections().isEmpty());
  EXPECT_FALSE(b.WebBrowser1->textCursor().hasSelection());
  // Nothing to look for.
  b.cerca->clear();
  QTest::keyClick(b.cerca, Qt::Key_Return);
  EXPECT_EQ(b.esito->text().toStdString(), "Scrivere il testo da cercare");
  EXPECT_TRUE(b.isVisible());
}

TEST(Documentazione, PaginaMostrataCollegamentiEsterniEStampa) {
  test::CartellaTemp dir;
  dir.scrivi("quintaro_novembre.htm",
             "<html><body><h1>Manuale</h1><a href=\"#uso\">uso</a> "
             "<a href=\"https://www.example.org/\">fuori</a><h2 id=\"uso\">Uso</h2></body></html>");
  DialoghiFinti d;
  Tmiobrowser b(dir.str(), d);
  b.show();
  EXPECT_TRUE(b.WebBrowser1->toPlainText().contains("Manuale"));
  b.segui_collegamento(QUrl("#uso"));
  EXPECT_TRUE(d.esterni.empty());
  b.segui_collegamento(QUrl("https://www.example.org/"));
  ASSERT_EQ(d.esterni.size(), 1u);
  EXPECT_EQ(d.esterni[0].host(), "www.example.org");
  // No printer here: said before any page set-up; declining the PDF prints nothing.
  QTest::mouseClick(b.BitBtn1, Qt::LeftButton);
  ASSERT_EQ(d.domande.size(), 1u);
  EXPECT_NE(d.domande[0].find("Nessuna stampante"), std::string::npos);
  EXPECT_EQ(d.pagine, 0);
  EXPECT_FALSE(file_esiste(dir.file("pagina.pdf")));
  // A PDF chosen, then the page set-up cancelled: still nothing.
  d.risposta_domanda = true;
  d.file = {QString::fromStdString(dir.file("pagina.pdf"))};
  QTest::mouseClick(b.BitBtn1, Qt::LeftButton);
  EXPECT_EQ(d.pagine, 1);
  EXPECT_FALSE(file_esiste(dir.file("pagina.pdf")));
  d.file = {QString::fromStdString(dir.file("pagina.pdf"))};
  d.risposta_pagina = true;
  d.pdf = QString::fromStdString(dir.file("pagina.pdf"));
  QTest::mouseClick(b.BitBtn1, Qt::LeftButton);
  EXPECT_EQ(d.pagine, 2);
  EXPECT_TRUE(file_esiste(dir.file("pagina.pdf")));
}

// --- The real modal windows, closed by a watcher that fails rather than hangs ---

TEST_F(Finestra, FinestreVereModaliSenzaBlocchi) {
  Programma p(cartella_spedita, messaggi, dialoghi);
  p.principale.show();
  int passi = 0;
  QTimer osservatore;
  osservatore.setInterval(20);
  QObject::connect(&osservatore, &QTimer::timeout, [&] {
    QWidget* m = QApplication::activeModalWidget();
    if (auto* f = qobject_cast<TForm4*>(m)) {
      f->RadioButton4->setChecked(true);
      f->BitBtn1->click();
      ++passi;
    } else if (auto* t = qobject_cast<TForm_stampa*>(m)) {
      EXPECT_GT(t->RichEdit1->document()->blockCount(), 50);
      t->BitBtn1->click();
      ++passi;
    } else if (auto* g = qobject_cast<TForm8*>(m)) {
      g->Uscita->click();
      ++passi;
    }
  });
  osservatore.start();
  bool scaduto = false;
  QTimer::singleShot(60000, [&] {
    scaduto = true;
    if (QWidget* m = QApplication::activeModalWidget()) m->close();
  });
  QTest::mouseClick(p.principale.BitBtn3, Qt::LeftButton);
  osservatore.stop();
  EXPECT_FALSE(scaduto);
  EXPECT_EQ(passi, 2);  // options, report (no chart with the season totals only)
}

// --- Results summary, province filter, help ---

// Runs "Calcola" with the season totals only through the real windows; returns the summary
// the report window showed above the report.
QString calcola_dalla_finestra(Programma& p) {
  QString sintesi;
  QTimer osservatore;
  osservatore.setInterval(20);
  QObject::connect(&osservatore, &QTimer::timeout, [&] {
    QWidget* m = QApplication::activeModalWidget();
    if (auto* f = qobject_cast<TForm4*>(m)) {
      f->RadioButton4->setChecked(true);
      f->BitBtn1->click();
    } else if (auto* t = qobject_cast<TForm_stampa*>(m)) {
      sintesi = t->sintesi->isVisible() ? t->sintesi->text() : QString();
      // The report itself starts as always, with its own first line.
      EXPECT_EQ(t->RichEdit1->document()->firstBlock().text().toStdString(),
                std::string(80, '-'));
      t->BitBtn1->click();
    }
  });
  osservatore.start();
  QTimer::singleShot(60000, [] {
    if (QWidget* m = QApplication::activeModalWidget()) m->close();
  });
  QTest::mouseClick(p.principale.BitBtn3, Qt::LeftButton);
  osservatore.stop();
  return sintesi;
}

TEST_F(Finestra, SintesiNelPrincipaleENelTabulatoConLaVariazione) {
  Programma p(cartella_spedita, messaggi, dialoghi);
  p.principale.show();
  EXPECT_TRUE(p.principale.Memo1->toPlainText().isEmpty());
  const QString nel_tabulato = calcola_dalla_finestra(p);
  const Sintesi& s = p.calcolo->sintesi;
  ASSERT_TRUE(s.valida);
  const QString prima = p.principale.Memo1->toPlainText();
  EXPECT_TRUE(prima.contains("Risultati della stagione")) << prima.toStdString();
  const QString energia = QString::fromStdString(fr(s.energia_riscaldamento_kWh, 0, 0) + " kWh");
  EXPECT_TRUE(prima.contains(energia)) << prima.toStdString();
  EXPECT_TRUE(nel_tabulato.contains(energia.toHtmlEscaped())) << nel_tabulato.toStdString();
  EXPECT_FALSE(prima.contains("rispetto al calcolo precedente"));
  // A second run on another wall: the change from the first beside each figure.
  p.calcolo->parete_corr = 2;
  calcola_dalla_finestra(p);
  const QString dopo = p.principale.Memo1->toPlainText();
  EXPECT_TRUE(dopo.contains("rispetto al calcolo precedente")) << dopo.toStdString();
  // A changed input marks the figures as no longer current.
  p.calcolo->superficie = 90;
  p.principale.inizia();
  EXPECT_TRUE(p.principale.Memo1->toPlainText().contains("Dati cambiati dopo questo calcolo"));
}

TEST_F(Finestra, PompaSottodimensionataNellaSintesiENellaRigaDiStato) {
  Programma p(cartella_spedita, messaggi, dialoghi);
  p.principale.show();
  p.calcolo->t_bilancio_pdc = 0.5;  // never below the band at full output in Frosinone
  calcola_dalla_finestra(p);
  EXPECT_FALSE(p.principale.stato->text().contains("sottodimensionata"));
  EXPECT_FALSE(p.principale.Memo1->toPlainText().contains("sottodimensionata"));
  p.calcolo->t_bilancio_pdc = 12;
  calcola_dalla_finestra(p);
  const QString stato = p.principale.stato->text();
  EXPECT_TRUE(stato.contains("pompa di calore sottodimensionata: ")) << stato.toStdString();
  EXPECT_TRUE(p.principale.Memo1->toPlainText().contains("Studi, Dimensionamento"));
}

TEST_F(Finestra, ProvinceOrdinateFiltrateMentreSiScrive) {
  TForm3 f(*c, messaggi);
  f.modo_scelta = 1;
  f.show();
  const Dati& d = *c->dati;
  QTreeWidget* t = f.elenco_province;
  ASSERT_EQ(t->topLevelItemCount(), d.n_province);
  // Sorted by name; each row keeps the seed's numbers.
  for (int i = 1; i < t->topLevelItemCount(); ++i)
    EXPECT_LE(QString::localeAwareCompare(t->topLevelItem(i - 1)->text(TForm3::col_nome),
                                          t->topLevelItem(i)->text(TForm3::col_nome)),
              0) << i;
  const QTreeWidgetItem* fr_riga = f.riga_provincia(38);
  ASSERT_NE(fr_riga, nullptr);
  EXPECT_EQ(fr_riga->text(TForm3::col_nome), "Frosinone");
  EXPECT_EQ(fr_riga->text(TForm3::col_gradi_giorno).toInt(), d.province[38].gradi_giorno_lista);
  EXPECT_EQ(fr_riga->text(TForm3::col_zona), "E");
  const QStringList intestazioni = {"n.", "località", "altitudine m", "gradi giorno",
                                    "temperatura di progetto °C", "zona"};
  for (int col = 0; col < intestazioni.size(); ++col)
    EXPECT_EQ(t->headerItem()->text(col), intestazioni[col]);
  // Typed letter by letter; case and accents do not matter; the code finds its province.
  struct Caso {
    const char* testo;
    std::vector<std::uint16_t> attese;  // empty: more than one, checked by contains
  } casi[] = {{"frosin", {38}}, {"FROSINONE", {38}}, {"fr", {}}, {"forli", {}}, {"zzz", {}}};
  for (const Caso& k : casi) {
    f.cerca->clear();
    QTest::keyClicks(f.cerca, k.testo);
    const auto v = f.province_visibili();
    if (!k.attese.empty()) EXPECT_EQ(v, k.attese) << k.testo;
    if (std::string(k.testo) == "fr") {
      EXPECT_NE(std::find(v.begin(), v.end(), 38), v.end());
      EXPECT_LT(v.size(), 10u);
    }
    if (std::string(k.testo) == "forli") {
      ASSERT_EQ(v.size(), 1u);
      EXPECT_TRUE(t->topLevelItem(0) != nullptr);
      EXPECT_TRUE(f.riga_provincia(v[0])->text(TForm3::col_nome).startsWith("Forl"));
    }
    if (std::string(k.testo) == "zzz") EXPECT_TRUE(v.empty());
  }
  // A sort by another column keeps the rows' numbers.
  t->sortByColumn(TForm3::col_progetto, Qt::AscendingOrder);
  for (int i = 1; i < t->topLevelItemCount(); ++i)
    EXPECT_LE(t->topLevelItem(i - 1)->data(TForm3::col_progetto, Qt::UserRole).toDouble(),
              t->topLevelItem(i)->data(TForm3::col_progetto, Qt::UserRole).toDouble());
  // Enter in the box chooses the one province left.
  f.cerca->clear();
  QTest::keyClicks(f.cerca, "frosinone");
  QTest::keyClick(f.cerca, Qt::Key_Return);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(c->provincia_corr, 38);
  EXPECT_EQ(messaggi.testi.back(), "hai scelto la provincia:Frosinone");
  // Opened again: no filter left.
  f.show();
  EXPECT_TRUE(f.cerca->text().isEmpty());
  EXPECT_EQ(f.province_visibili().size(), static_cast<std::size_t>(d.n_province));
}

TEST_F(Finestra, F1EHelpApronoIlManualeAllaSezioneDellaFinestra) {
  Programma p(cartella_spedita, messaggi, dialoghi);
  p.principale.show();
  FinestreQt& f = p.finestre;
  std::vector<std::string> sezioni;
  QTimer osservatore;
  osservatore.setInterval(20);
  QObject::connect(&osservatore, &QTimer::timeout, [&] {
    QWidget* m = QApplication::activeModalWidget();
    if (auto* b = qobject_cast<Tmiobrowser*>(m)) {
      sezioni.push_back(b->sezione_mostrata);
      b->SpeedButton2->click();
    } else if (m && m != f.miobrowser && sezioni.size() < 10) {
      // The window under test: F1 in it, then it is closed.
      if (m->property("aiuto_premuto").toBool()) {
        m->close();
      } else {
        m->setProperty("aiuto_premuto", true);
        // Pressed after this tick: the viewer it opens runs its own loop, and this timer
        // does not fire again until its slot has returned.
        QTimer::singleShot(0, m, [m] { QTest::keyClick(m, Qt::Key_F1); });
      }
    }
  });
  osservatore.start();
  QTimer::singleShot(60000, [] {
    if (QWidget* m = QApplication::activeModalWidget()) m->close();
  });
  f.form2->setProperty("aiuto_premuto", false);
  f.form2->exec();
  f.form4->setProperty("aiuto_premuto", false);
  f.form4->exec();
  f.form3->modo_scelta = 1;
  f.form3->exec();
  f.apri_pareti();
  osservatore.stop();
  EXPECT_EQ(sezioni, (std::vector<std::string>{"f-dati", "f-output", "f-scelta", "f-pareti"}));
  // The Help button of the report window.
  QPushButton* help = nullptr;
  for (QPushButton* b : f.form_stampa->findChildren<QPushButton*>())
    if (b->text() == "&Help") help = b;
  ASSERT_NE(help, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// The status line breaks between its fields, never inside one ("(copia del | progetto)").
TEST(RigaDiStato, VaACapoSoloFraICampi) {
  const QFontMetrics m(QFont("Liberation Sans", 11));
  const QString testo = "Progetto /tmp/casa_rossi.quintaro   |   Provincia 53 Messina, zona B   |   "
                        "Parete 1 MURATURA IN MATTONI PIENI 38 CM (copia del progetto)   |   dt = 240 s";
  EXPECT_EQ(a_capo_fra_campi(testo, m, 100000), testo);
  for (int larghezza : {50, 300, 500, 700}) {
    const QString r = a_capo_fra_campi(testo, m, larghezza);
    EXPECT_EQ(QString(r).replace('\n', "   |   "), testo) << larghezza;
    for (const QString& riga : r.split('\n'))
      // A line is longer than the width only when it is one field alone.
      if (m.horizontalAdvance(riga) > larghezza) EXPECT_FALSE(riga.contains("   |   ")) << riga.toStdString();
  }
}

// Every caption, command and message that the manual's "Primi passi" quotes is the program's:
// a text of one of its windows (shown as the user opens them), or a line the program writes.
TEST_F(Finestra, PrimiPassiCitanoSoloTestiDelProgramma) {
  std::string html;
  ASSERT_TRUE(leggi_file(cartella_spedita + "quintaro_novembre.htm", html));
  const auto a = html.find("<h2 id=\"primi-passi\"");
  ASSERT_NE(a, std::string::npos);
  const std::string primi = html.substr(a, html.find("<h2 ", a + 4) - a);

  Programma p(cartella_spedita, messaggi, dialoghi);
  p.principale.show();
  new DialogoRelazione(*p.dati, dialoghi, messaggi, &p.principale);
  QStringList testi;
  const auto raccogli = [&testi](QWidget* w) {
    testi << w->windowTitle();
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) testi << b->text().remove('&');
    for (QLabel* l : w->findChildren<QLabel*>()) testi << l->text();
    for (QGroupBox* g : w->findChildren<QGroupBox*>()) testi << g->title();
    for (QLineEdit* e : w->findChildren<QLineEdit*>()) testi << e->placeholderText();
    for (QAction* x : w->findChildren<QAction*>()) testi << x->text().remove('&');
    for (QTabWidget* t : w->findChildren<QTabWidget*>())
      for (int k = 0; k < t->count(); ++k) testi << t->tabText(k).remove('&');
    for (QTableWidget* t : w->findChildren<QTableWidget*>())
      for (int r = 0; r < t->rowCount(); ++r)
        for (int k = 0; k < t->columnCount(); ++k)
          if (t->item(r, k)) testi << t->item(r, k)->text();
    for (QTableWidget* t : w->findChildren<QTableWidget*>())
      for (int k = 0; k < t->columnCount(); ++k)
        if (t->horizontalHeaderItem(k)) testi << t->horizontalHeaderItem(k)->text();
    // A province's row as the list shows it: number and name.
    for (QTreeWidget* t : w->findChildren<QTreeWidget*>())
      for (int r = 0; r < t->topLevelItemCount(); ++r)
        testi << t->topLevelItem(r)->text(0) + " " + t->topLevelItem(r)->text(1);
  };
  raccogli(&p.principale);
  for (FinestraModale* f : p.principale.findChildren<FinestraModale*>()) {
    for (int modo : {1, 2}) {
      if (auto* s = qobject_cast<TForm3*>(f)) s->modo_scelta = static_cast<std::uint16_t>(modo);
      else if (modo == 2) break;
      f->show();
      QCoreApplication::processEvents();
      raccogli(f);
      f->hide();
    }
  }
  // What the program writes: the status lines and the report of the first two steps, the
  // messages of a choice, the warning.
  testi << QString::fromStdString(testo_stato(*p.calcolo));
  std::string e;
  ASSERT_TRUE(calcola(*p.calcolo, SceltaCalcolo{Uscita::bilanci_globali, 22, 12, 1}, e)) << e;
  testi << QString::fromStdString(righe_grezze(p.calcolo->righe));
  TForm3& scelta = *p.finestre.form3;
  scelta.modo_scelta = 1;
  scelta.show();
  emit scelta.elenco_province->itemClicked(scelta.riga_provincia(13), 0);
  p.calcolo->superficie = 40;
  p.calcolo->volume = 120;
  testi << QString::fromStdString(testo_stato(*p.calcolo));
  ASSERT_TRUE(calcola(*p.calcolo, SceltaCalcolo{Uscita::bilanci_globali, 22, 12, 1}, e)) << e;
  testi << QString::fromStdString(avviso_sottodimensionata(p.calcolo->sintesi));
  for (const std::string& m : messaggi.testi) testi << QString::fromStdString(m);
  // Written by steps that change files or take a study's seasons, each checked where it is
  // made (the archive's save, the sizing table), and the manual's own link.
  const std::set<std::string> altrove = {"Salvato su disco il file:", "attuale", "↑ indice",
                                         "R= 4.943  K= 0.195"};
  const std::string tutto = testi.join("\n").toStdString();
  int citati = 0;
  const std::regex q("<span class=\"q\">(.*?)</span>");
  for (std::sregex_iterator i(primi.begin(), primi.end(), q), fine; i != fine; ++i, ++citati) {
    std::string t = std::regex_replace((*i)[1].str(), std::regex("</?u>"), "");
    t = std::regex_replace(t, std::regex("&lt;"), "<");
    if (altrove.count(t)) continue;
    EXPECT_NE(tutto.find(t), std::string::npos) << "il programma non dice: \"" << t << "\"";
  }
  EXPECT_GT(citati, 40);
}
