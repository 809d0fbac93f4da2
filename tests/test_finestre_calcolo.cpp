// The calculation, the report and the charts as a user meets them in the desktop program:
// repeated runs, saved and printed reports, the options window's warning, the selection
// lists from the keyboard, and the messages.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPageLayout>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QTableWidget>
#include <QTreeWidget>
#include <QScreen>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>

#include "aiuto.h"
#include "dati_prova.h"
#include "finestre_finte.h"
#include "app/base_form.h"
#include "app/form_scelta.h"
#include "app/interfaccia.h"
#include "app/programma.h"
#include "archive/form_pareti.h"
#include "common/formato.h"
#include "common/testo.h"
#include "data/scelta_provincia.h"
#include "engine/stato.h"
#include "graphs/Grafgen.h"
#include "report/stampa_unit.h"
#include "report/tabulato.h"
#include "viewer/browser_unit.h"

using namespace quintaro;

namespace {

// --- A calculation repeated, against the batch program ---

TEST_F(Finestra, SecondoCalcoloUgualeAlPrimoEAlProgrammaBatch) {
  FinestreFinte f;
  f.c = c.get();
  TForm1 w(*c, f, dialoghi, messaggi);
  w.show();
  struct Caso {
    QPushButton* pulsante;
    const char* argomenti;
  } casi[] = {{w.BitBtn3, "--parete 1 --provincia 38 --uscita orario"},
              {w.BitBtn10, "--esempio 2"}};
  f.risposta_opzioni = SceltaCalcolo{};
  f.esempio_scelto = 2;
  for (const Caso& k : casi) {
    QTest::mouseClick(k.pulsante, Qt::LeftButton);
    const std::string primo = righe_grezze(c->righe);
    QTest::mouseClick(k.pulsante, Qt::LeftButton);  // from where the first run left the room
    const std::string secondo = righe_grezze(c->righe);
    EXPECT_EQ(secondo, primo) << k.argomenti;
    test::CartellaTemp dir;
    const std::string cmd = std::string(QUINTARO_BATCH) + " --dati " + cartella_spedita + " " +
                            k.argomenti + " --righe " + dir.file("batch.txt") + " 2>/dev/null";
    const int r = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(r) && WEXITSTATUS(r) == 0) << cmd;
    EXPECT_EQ(secondo, dir.leggi("batch.txt")) << k.argomenti;
  }
  EXPECT_TRUE(messaggi.testi.empty());
}

// The chart windows stay open as long as the user looks at them.
struct FinestreLente : FinestreFinte {
  void grafico(const Calcolo& c, int q) override {
    FinestreFinte::grafico(c, q);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
};

TEST_F(Finestra, TempoDiCalcoloFermoAllaFineDelCalcolo) {
  FinestreLente f;
  f.c = c.get();
  TForm1 w(*c, f, dialoghi, messaggi);
  w.show();
  f.risposta_opzioni = SceltaCalcolo{};
  QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
  // The charts wait for the report: none is looked at during the run.
  EXPECT_TRUE(f.grafici.empty());
  ASSERT_EQ(f.offerti.size(), 3u);
  EXPECT_LT(c->righe.tempo_calcolo, 1.2);
  // The report window states that time, however long it is looked at afterwards.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  TForm_stampa t(*c, dialoghi, messaggi);
  t.show();
  const std::string testo = testo_tabulato(t.contenuto());
  EXPECT_NE(testo.find("tempo di calcolo:" + fr(c->righe.tempo_calcolo, 6, 3) + " secondi"),
            std::string::npos);
  // A listing shows no calculation time.
  svuota(c->righe);
  scrivi_riga(c->righe, "elenco delle pareti");
  t.svuota();
  t.hide();
  t.show();
  EXPECT_EQ(testo_tabulato(t.contenuto()).find("tempo di calcolo"), std::string::npos);
}

TEST_F(Finestra, TuttiGliEsempiDueGraficiPerEsempio) {
  FinestreFinte f;
  f.c = c.get();
  TForm1 w(*c, f, dialoghi, messaggi);
  w.show();
  f.esempio_scelto = 12;
  QTest::mouseClick(w.BitBtn10, Qt::LeftButton);
  ASSERT_EQ(f.grafici.size(), 22u);
  for (std::size_t k = 0; k < f.grafici.size(); ++k) EXPECT_EQ(f.grafici[k], k % 2 ? 2 : 1);
  EXPECT_TRUE(f.offerti.empty());
  // One example alone offers its three charts, power distribution included, from the report.
  f.grafici.clear();
  f.esempio_scelto = 3;
  QTest::mouseClick(w.BitBtn10, Qt::LeftButton);
  EXPECT_TRUE(f.grafici.empty());
  EXPECT_EQ(f.offerti, (std::vector<int>{1, 2, 3}));
}

// The real windows: the report comes first, each chart opens from its "Grafici" button
// with the chart's title and the file name the run gave it.
TEST_F(Finestra, IlTabulatoPrimaDeiGraficiCheSiApronoDalPulsante) {
  Programma p(cartella_spedita, messaggi, dialoghi);
  p.principale.show();
  FinestreQt& f = p.finestre;
  std::vector<std::string> visti;  // the modal windows in the order they came up
  std::vector<std::string> titoli, nomi, voci;
  bool pulsante_visibile = false;
  bool voce_aperta = false;
  std::size_t prossimo = 0;  // the chart of the list to open next
  QTimer osservatore;
  osservatore.setInterval(20);
  QObject::connect(&osservatore, &QTimer::timeout, [&] {
    QWidget* m = QApplication::activeModalWidget();
    if (!m || m->property("visto").toBool()) return;
    m->setProperty("visto", true);
    if (m == f.form4) {
      visti.push_back("opzioni");
      f.form4->RadioButton3->setChecked(true);
      QTimer::singleShot(0, f.form4->BitBtn1, &QPushButton::click);
    } else if (m == f.form_stampa) {
      // Seen again after each chart: the property is cleared below.
      visti.push_back("tabulato");
      f.form8->setProperty("visto", false);
      pulsante_visibile = f.form_stampa->BitBtn5->isVisible();
      const auto azioni = f.form_stampa->menu_grafici->actions();
      if (voci.empty())
        for (QAction* a : azioni) voci.push_back(a->text().toStdString());
      if (prossimo < static_cast<std::size_t>(azioni.size())) {
        QAction* a = azioni[static_cast<int>(prossimo++)];
        if (prossimo == 1) {
          // The first one as a user does: the button, then the item of its list.
          QTimer::singleShot(0, f.form_stampa->BitBtn5, &QPushButton::click);
          QTimer::singleShot(50, a, [&f, &voce_aperta, a] {
            voce_aperta = f.form_stampa->menu_grafici->isVisible();
            f.form_stampa->menu_grafici->hide();
            a->trigger();
          });
        } else {
          QTimer::singleShot(0, a, &QAction::trigger);
        }
      } else {
        QTimer::singleShot(0, f.form_stampa->BitBtn1, &QPushButton::click);
      }
    } else if (m == f.form8) {
      visti.push_back("grafico");
      titoli.push_back(f.form8->windowTitle().toStdString());
      nomi.push_back(f.form8->nome_proposto);
      f.form_stampa->setProperty("visto", false);
      QTimer::singleShot(0, f.form8->Uscita, &QPushButton::click);
    } else {
      m->close();
    }
  });
  osservatore.start();
  QTimer::singleShot(60000, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  p.principale.calcola();
  osservatore.stop();
  EXPECT_EQ(visti, (std::vector<std::string>{"opzioni", "tabulato", "grafico", "tabulato",
                                             "grafico", "tabulato", "grafico", "tabulato"}));
  EXPECT_TRUE(pulsante_visibile);
  EXPECT_TRUE(voce_aperta);  // the button lists the charts
  const std::vector<std::string> attesi = {"Regolazione: azioni del regolatore e temperature",
                                           "Energie della parete e temperature",
                                           "Distribuzione delle potenze di riscaldamento"};
  EXPECT_EQ(voci, attesi);
  EXPECT_EQ(titoli, attesi);
  EXPECT_EQ(nomi, (std::vector<std::string>{"parete01_andamento_regolazione.png",
                                            "parete01_andamento_flussi.png",
                                            "parete01_distribuzione_potenze.png"}));
  // A listing in the same window offers no chart.
  f.form_stampa->svuota();
  EXPECT_FALSE(f.form_stampa->BitBtn5->isVisible());
  EXPECT_TRUE(f.form_stampa->menu_grafici->actions().isEmpty());
  EXPECT_TRUE(messaggi.testi.empty());
}

// --- The options window warns of a table the report cannot hold ---

TEST(OpzioniUscita, AvvisoPrimaDiUnaTabellaTroppoLunga) {
  TForm4 f;
  struct Caso {
    double dt;
    QRadioButton* TForm4::*uscita;
    int giorni;
    const char* atteso;  // nullptr: no warning
  } casi[] = {
      {10, &TForm4::RadioButton2, 3, "la tabella avrebbe 25920 righe"},
      {10, &TForm4::RadioButton1, 3, "la tabella avrebbe 25920 righe"},
      {10, &TForm4::RadioButton2, 2, nullptr},
      {10, &TForm4::RadioButton3, 3, nullptr},
      {4, &TForm4::RadioButton1, 1, "la tabella avrebbe 21600 righe"},
      {10, &TForm4::RadioButton4, 3, nullptr},
      {240, &TForm4::RadioButton2, 3, nullptr},
  };
  for (const Caso& k : casi) {
    f.dt_calcolo = k.dt;
    f.show();
    EXPECT_TRUE(f.avviso->text().isEmpty());  // hourly, one day
    (f.*(k.uscita))->click();
    f.giorni[k.giorni - 1]->click();
    const std::string a = f.avviso->text().toStdString();
    if (k.atteso) {
      EXPECT_NE(a.find(k.atteso), std::string::npos) << a;
      EXPECT_NE(a.find("risultati della stagione sono scritti comunque"), std::string::npos);
    } else {
      EXPECT_TRUE(a.empty()) << k.dt << " " << a;
    }
    f.hide();
  }
}

// The line under each choice says about how many lines the report gets and which charts:
// checked against the report and the charts a real run produces.
TEST_F(Finestra, LaRigaSottoOgniSceltaDiceCosaProduce) {
  TForm4 f;
  f.dt_calcolo = 240;
  f.show();
  struct Caso {
    QRadioButton* TForm4::*uscita;
    int indice;  // of the line under it
    Uscita tipo;
    int giorni;
    const char* righe;  // the count the line states
    bool grafici;
  } casi[] = {
      {&TForm4::RadioButton1, 0, Uscita::bilanci, 1, "360 righe", true},
      {&TForm4::RadioButton1, 0, Uscita::bilanci, 3, "1080 righe", true},
      {&TForm4::RadioButton2, 1, Uscita::nodi, 2, "720 righe", false},
      {&TForm4::RadioButton3, 2, Uscita::orario, 1, "24 righe", true},
      {&TForm4::RadioButton3, 2, Uscita::orario, 3, "72 righe", true},
      {&TForm4::RadioButton4, 3, Uscita::bilanci_globali, 1, "circa 200 righe", false},
      {&TForm4::RadioButton5, 4, Uscita::critici, 1, "ogni ora", false},
  };
  for (const Caso& k : casi) {
    (f.*(k.uscita))->click();
    f.giorni[k.giorni - 1]->click();
    const std::string riga = f.descrizioni[k.indice]->text().toStdString();
    SCOPED_TRACE(riga);
    EXPECT_NE(riga.find(k.righe), std::string::npos);
    EXPECT_NE(riga.find(k.grafici ? "3 grafici" : "nessun grafico"), std::string::npos);
    EXPECT_TRUE(f.descrizioni[k.indice]->isVisible());
    // The run: the table's lines plus the season's results, and the charts it offers.
    std::string e;
    ASSERT_TRUE(calcola(*c, SceltaCalcolo{k.tipo, 22, 12, static_cast<std::uint16_t>(k.giorni)}, e))
        << e;
    EXPECT_EQ(grafici_previsti(*c), k.grafici);
    const long tabella = righe_tabella_previste(SceltaCalcolo{k.tipo, 22, 12,
                                                              static_cast<std::uint16_t>(k.giorni)},
                                                240);
    const long scritte = c->righe.n_righe;
    EXPECT_NEAR(scritte - tabella, static_cast<long>(righe_risultati_stagione),
                k.tipo == Uscita::critici ? 60 : 30);
  }
  // A time step that cuts the table: the line states the lines really written.
  f.dt_calcolo = 4;
  f.RadioButton1->click();
  f.giorni[0]->click();
  EXPECT_NE(f.descrizioni[0]->text().toStdString().find(std::to_string(max_righe_tabella) + " righe"),
            std::string::npos);
}

// --- Saving, the file type deciding the extension ---

TEST_F(Finestra, TabulatoSalvatoSenzaEstensioneSecondoIlTipoScelto) {
  test::CartellaTemp dir;
  TForm_stampa t(*c, dialoghi, messaggi);
  scrivi_riga(c->righe, "@Dati climatici");
  t.show();
  const QStringList tipi = QString(TForm_stampa::filtri_tabulato).split(";;");
  struct Caso {
    int tipo;  // index of the filter, -1 when the dialog does not say
    const char* nome;
    const char* file;
    const char* inizio;
  } casi[] = {{0, "a", "a.rtf", "{\\rtf1"},        {1, "b", "b.pdf", "%PDF"},
              {2, "c", "c.html", "<!DOCTYPE"},     {3, "d", "d.txt", "Dati climatici"},
              {-1, "e", "e.rtf", "{\\rtf1"},       {1, "f.txt", "f.txt", "Dati climatici"},
              {3, "g.v2", "g.v2.txt", "Dati climatici"}, {0, "H.PDF", "H.PDF", "%PDF"}};
  for (const Caso& k : casi) {
    dialoghi.file = {QString::fromStdString(dir.file(k.nome))};
    dialoghi.tipi = {k.tipo < 0 ? QString() : tipi[k.tipo]};
    QTest::mouseClick(t.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(dir.leggi(k.file).rfind(k.inizio, 0), 0u) << k.file;
  }
  EXPECT_TRUE(dialoghi.domande.empty());
  EXPECT_TRUE(messaggi.testi.empty());

  // The question is asked for the name really written; No (the default) keeps the file.
  for (bool si : {false, true}) {
    dir.scrivi("a.rtf", "vecchio");
    dialoghi.risposta_domanda = si;
    dialoghi.file = {QString::fromStdString(dir.file("a"))};
    dialoghi.tipi = {tipi[0]};
    QTest::mouseClick(t.BitBtn3, Qt::LeftButton);
    ASSERT_EQ(dialoghi.domande.size(), si ? 2u : 1u);
    EXPECT_NE(dialoghi.domande.back().find(dir.file("a.rtf") + " esiste già"), std::string::npos)
        << dialoghi.domande.back();
    EXPECT_EQ(dir.leggi("a.rtf") == "vecchio", !si);
  }
}

TEST_F(Finestra, ImmagineDelGraficoSenzaEstensioneSecondoIlTipoScelto) {
  std::string e;
  ASSERT_TRUE(esegui_esempi(*c, 1, e)) << e;
  TForm8 g(dialoghi, messaggi);
  g.imposta(*c, 1);
  g.show();
  test::CartellaTemp dir;
  dialoghi.file = {QString::fromStdString(dir.file("g")), QString::fromStdString(dir.file("h"))};
  dialoghi.tipi = {"Disegno SVG (*.svg)", "Immagine PNG (*.png)"};
  QTest::mouseClick(g.salva_immagine, Qt::LeftButton);
  QTest::mouseClick(g.salva_immagine, Qt::LeftButton);
  EXPECT_NE(dir.leggi("g.svg").find("<svg"), std::string::npos);
  EXPECT_EQ(dir.leggi("h.png").substr(1, 3), "PNG");
  EXPECT_TRUE(messaggi.testi.empty());
}

TEST(NomeDaSalvare, EstensioniDeiFiltri) {
  const auto e = estensioni_filtri("Testo formattato (*.rtf);;Pagina web (*.html *.HTM);;Tutti (*)");
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0], QStringList{".rtf"});
  EXPECT_EQ(e[1], (QStringList{".html", ".htm"}));
  EXPECT_TRUE(e[2].isEmpty());
}

// --- Printing ---

TEST_F(Finestra, TabulatoStampatoInOrizzontaleComeIlPdf) {
  test::CartellaTemp dir;
  TForm_stampa t(*c, dialoghi, messaggi);
  scrivi_riga(c->righe, "riga");
  t.show();
  dialoghi.risposta_stampante = true;
  dialoghi.pdf = QString::fromStdString(dir.file("stampa.pdf"));
  QTest::mouseClick(t.BitBtn2, Qt::LeftButton);
  ASSERT_EQ(dialoghi.orientamenti.size(), 1u);
  EXPECT_EQ(dialoghi.orientamenti[0], QPageLayout::Landscape);
  // A4 landscape: 842 x 595 points.
  const std::string pdf = dir.leggi("stampa.pdf");
  EXPECT_NE(pdf.find("/MediaBox [0 0 842.000000 595.000000]"), std::string::npos);
}

TEST(Documentazione, StampaSenzaStampanteLoDiceEOffreIlPdf) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "una stampante è installata";
  test::CartellaTemp dir;
  dir.scrivi("quintaro_novembre.htm", "<html><body><h1>Manuale</h1></body></html>");
  MessaggiRaccolti m;
  for (bool pdf : {false, true}) {
    DialoghiFinti d;
    d.risposta_pagina = true;
    d.senza_stampante = true;
    d.risposta_domanda = pdf;
    d.file = {QString::fromStdString(dir.file("manuale"))};
    d.tipi = {"Documento PDF (*.pdf)"};
    Tmiobrowser b(dir.str(), d, nullptr, &m);
    b.show();
    QTest::mouseClick(b.BitBtn1, Qt::LeftButton);
    ASSERT_EQ(d.domande.size(), 1u);
    EXPECT_NE(d.domande[0].find("Nessuna stampante disponibile"), std::string::npos);
    EXPECT_EQ(file_esiste(dir.file("manuale.pdf")), pdf);
  }
  EXPECT_EQ(dir.leggi("manuale.pdf").rfind("%PDF", 0), 0u);
  EXPECT_TRUE(m.testi.empty());
}

// --- The main window by its frame ---

TEST(Principale, AreaDelClienteConLaCorniceDentroLoSchermo) {
  struct Caso {
    QRect schermo;
    QMargins cornice;
    QRect atteso;
  } casi[] = {
      {{0, 0, 1366, 768}, {0, 0, 0, 0}, {1, 1, 1365, 767}},
      {{0, 0, 1366, 768}, {4, 30, 4, 4}, {5, 31, 1357, 733}},
      {{0, 24, 1920, 1056}, {1, 28, 1, 1}, {2, 53, 1917, 1026}},
  };
  for (const Caso& k : casi) {
    const QRect a = area_dentro_schermo(k.schermo, k.cornice, {1, 1});
    EXPECT_EQ(a, k.atteso);
    // Title bar and borders inside the screen.
    EXPECT_GE(a.top() - k.cornice.top(), k.schermo.top());
    EXPECT_LE(a.bottom() + k.cornice.bottom(), k.schermo.bottom());
    EXPECT_LE(a.right() + k.cornice.right(), k.schermo.right());
  }
}

// A full-screen window: frame inside the screen at once, and put back when the window
// manager moves or grows it on framing; a window the user moves later is left where it is.
TEST(Principale, FinestraATuttoSchermoRimessaDentroDopoLaCornice) {
  QWidget w;
  QSize disposta;
  a_schermo_intero(&w, {1, 1}, [&](QSize s) { disposta = s; });
  w.show();
  const QRect schermo = w.screen()->availableGeometry();
  const auto dentro = [&] {
    const QRect f = w.frameGeometry();
    return schermo.contains(f) && f.left() == schermo.left() + 1 && f.top() == schermo.top() + 1 &&
           f.right() == schermo.right() && f.bottom() == schermo.bottom();
  };
  QTest::qWait(20);
  EXPECT_TRUE(dentro()) << w.frameGeometry().x() << "," << w.frameGeometry().y() << " "
                        << w.frameGeometry().width() << "x" << w.frameGeometry().height() << " "
                        << schermo.width() << "x" << schermo.height();
  EXPECT_EQ(disposta, w.size());
  // Framing that pushes the title bar above the screen and doubles the size, right after
  // the window appears.
  w.hide();
  w.show();
  w.setGeometry(QRect(schermo.topLeft() - QPoint(0, 20), schermo.size() * 2));
  QTest::qWait(20);
  EXPECT_TRUE(dentro()) << w.frameGeometry().x() << "," << w.frameGeometry().y() << " "
                        << w.frameGeometry().width() << "x" << w.frameGeometry().height();
  EXPECT_EQ(disposta, w.size());
  // Once settled, the window is the user's.
  w.move(schermo.topLeft() + QPoint(40, 30));
  QTest::qWait(20);
  EXPECT_EQ(w.pos(), schermo.topLeft() + QPoint(40, 30));
}

// --- Selection lists from the keyboard ---

TEST_F(Finestra, SceltaConInvioESenzaSegniRimasti) {
  TForm3 f(*c, messaggi);
  struct Caso {
    std::uint16_t modo;
    int riga;
  } casi[] = {{1, 5}, {2, 3}, {3, 4}};
  for (const Caso& k : casi) {
    f.modo_scelta = k.modo;
    f.show();
    if (k.modo == 1) {
      f.elenco_province->setCurrentItem(f.riga_provincia(static_cast<std::uint16_t>(k.riga)));
      QTest::keyClick(f.elenco_province, Qt::Key_Return);
    } else {
      QListWidget* l = k.modo == 3 ? f.CheckListBox1 : f.ListBox1;
      l->setCurrentRow(k.riga);
      QTest::keyClick(l, Qt::Key_Return);
    }
    EXPECT_FALSE(f.isVisible()) << k.modo;
    EXPECT_TRUE(f.scelto);
  }
  EXPECT_EQ(c->provincia_corr, 5);
  EXPECT_EQ(c->parete_corr, 3);
  EXPECT_EQ(c->esempio_corr, 5);
  // A mark set on an example is gone at the next opening.
  f.modo_scelta = 3;
  f.show();
  f.CheckListBox1->item(6)->setCheckState(Qt::Checked);
  f.hide();
  f.show();
  for (int k = 0; k < f.CheckListBox1->count(); ++k)
    EXPECT_EQ(f.CheckListBox1->item(k)->checkState(), Qt::Unchecked) << k;
  // The province's name without the blanks of its field.
  f.hide();
  f.modo_scelta = 1;
  f.show();
  emit f.elenco_province->itemClicked(f.riga_provincia(38), 0);
  EXPECT_EQ(messaggi.testi.back(), "hai scelto la provincia:Frosinone");
}

// --- Messages ---

std::vector<std::string> avvisi_qt;
void raccogli_avvisi(QtMsgType, const QMessageLogContext&, const QString& m) {
  avvisi_qt.push_back(m.toStdString());
}

TEST_F(Finestra, ParetiSenzaAvvisiQtEIntestazioniIntere) {
  Dati d = dati_spediti();
  Calcolo k(d, messaggi);
  k.alfa_esterno = 25;  // the panel repeats the characteristics with the run's resistances
  FinestreFinte f;
  f.c = &k;
  avvisi_qt.clear();
  const QtMessageHandler prima = qInstallMessageHandler(raccogli_avvisi);
  {
    DialoghiFinti dialoghi;
    Tkappa e(d, k, f, dialoghi, messaggi);
    e.show();
    for (int w = 1; w <= d.n_pareti; ++w) {
      emit e.ListBox2->itemClicked(e.ListBox2->item(w - 1));
      // Each heading's row is tall enough for its text wrapped across both columns.
      QTableWidget* t = e.caratteristiche;
      const int larghezza = t->columnWidth(0) + t->columnWidth(1);
      for (int r = 0; r < t->rowCount(); ++r) {
        if (t->columnSpan(r, 0) < 2) continue;
        const QRect serve = QFontMetrics(t->item(r, 0)->font())
                                .boundingRect(QRect(0, 0, larghezza - 6, 100000),
                                              Qt::TextWordWrap, t->item(r, 0)->text());
        EXPECT_GE(t->rowHeight(r), serve.height()) << w << " " << t->item(r, 0)->text().toStdString();
      }
    }
  }
  qInstallMessageHandler(prima);
  for (const auto& a : avvisi_qt) EXPECT_EQ(a.find("setSpan"), std::string::npos) << a;
}

TEST(Messaggi, MotiviDiSistemaInItaliano) {
  const std::pair<int, const char*> casi[] = {{ENOENT, "file o cartella inesistente"},
                                              {EACCES, "permesso negato"},
                                              {ENOSPC, "spazio esaurito sul disco"},
                                              {EROFS, "file system in sola lettura"}};
  for (const auto& [numero, testo] : casi) EXPECT_EQ(motivo_errore(numero), testo);
}

TEST_F(Finestra, TabulatoNonSalvatoDiceIlPercheInItaliano) {
  test::CartellaTemp dir;
  TForm_stampa t(*c, dialoghi, messaggi);
  t.show();
  for (const char* nome : {"manca/x.rtf", "manca/x.pdf", "manca/x.txt"}) {
    dialoghi.file = {QString::fromStdString(dir.file(nome))};
    QTest::mouseClick(t.BitBtn3, Qt::LeftButton);
    ASSERT_FALSE(messaggi.testi.empty()) << nome;
    const std::string& m = messaggi.testi.back();
    EXPECT_NE(m.find(dir.file(nome)), std::string::npos) << m;
    EXPECT_NE(m.find("file o cartella inesistente"), std::string::npos) << m;
    EXPECT_EQ(m.find("No such file"), std::string::npos) << m;
  }
}

TEST(Messaggi, CalcoloNonEseguitoDettoUnaVolta) {
  auto d = test::dati_prova();
  d->ore_caricate[38] = 8759;  // the climate of province 38 is incomplete
  MessaggiRaccolti m;
  DialoghiFinti dialoghi;
  Calcolo c(*d, m);
  FinestreFinte f;
  f.c = &c;
  f.risposta_opzioni = SceltaCalcolo{};
  TForm1 w(c, f, dialoghi, m);
  w.show();
  QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
  ASSERT_EQ(m.testi.size(), 1u);
  std::string minuscolo = m.testi[0];
  for (char& ch : minuscolo) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const auto prima = minuscolo.find("calcolo non eseguito");
  ASSERT_NE(prima, std::string::npos) << m.testi[0];
  EXPECT_EQ(minuscolo.find("calcolo non eseguito", prima + 1), std::string::npos) << m.testi[0];
}

}  // namespace
