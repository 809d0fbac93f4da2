// quintaro-schermate: starts the desktop program with the shipped data and captures every
// window into a folder, driving it as a user would (clicks, choices). Meant for Xvfb.
#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QImage>
#include <QPixmap>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QLineEdit>
#include <QTreeWidget>
#include <cstdio>
#include <deque>
#include <functional>

#include "app/form_scelta.h"
#include "archive/form_pareti.h"
#include <QButtonGroup>
#include "app/input_dati.h"
#include "app/programma.h"
#include "app/scheda_dimensionamento.h"
#include "app/scheda_confronto.h"
#include <QTabWidget>

#include "app/scheda_mappa.h"
#include "app/studi.h"
#include "app/form_zona.h"
#include "engine/stato.h"
#include "archive/form_materiali.h"
#include "common/scrittura.h"
#include "common/testo.h"
#include "data/dati.h"
#include "data/scelta_provincia.h"
#include "graphs/Grafgen.h"
#include "progetto/qt/form_intestazione.h"
#include <QMenu>
#include <QLineEdit>
#include "relazione/dialogo_relazione.h"
#include "report/stampa_unit.h"
#include "viewer/browser_unit.h"

using namespace quintaro;

namespace {

struct Passo {
  std::function<bool()> pronto;
  std::function<void()> azione;
};

std::deque<Passo> passi;
bool occupato = false;  // a step's delayed action has not run yet
QString cartella;
int scatti = 0;

// The manual's own pictures: written as "manuale_primi_<nome>.png", scaled down to this width.
bool per_manuale = false;
constexpr int larghezza_manuale = 900;

void cattura(const QString& nome) {
  QApplication::processEvents();
  if (nome.isEmpty()) return;
  QScreen* s = QGuiApplication::primaryScreen();
  const QPixmap p = s->grabWindow(0);
  const QString file = cartella + "/" + nome + ".png";
  if (per_manuale) {
    // 256 colours are plenty for a window and keep the manual's folder small.
    const QImage ridotta = p.toImage()
                               .scaledToWidth(larghezza_manuale, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    ridotta.save(cartella + "/manuale_primi_" + nome + ".png", "PNG", 0);
    ++scatti;
    std::printf("%s\n", (cartella + "/manuale_primi_" + nome + ".png").toStdString().c_str());
    return;
  }
  p.save(file, "PNG", 0);
  ++scatti;
  std::printf("%s\n", file.toStdString().c_str());
}

template <class T>
T* modale() {
  return qobject_cast<T*>(QApplication::activeModalWidget());
}

// Waits for window T, captures it as `nome`, then does `poi` on it.
template <class T>
void quando(const QString& nome, std::function<void(T*)> poi) {
  passi.push_back({[] { return modale<T>() != nullptr && modale<T>()->isVisible(); },
                   [nome, poi] {
                     T* w = modale<T>();
                     occupato = true;
                     QTimer::singleShot(300, [nome, poi, w] {
                       cattura(nome);
                       occupato = false;
                       poi(w);
                     });
                   }});
}

void fai(std::function<void()> f) {
  passi.push_back({[] { return QApplication::activeModalWidget() == nullptr; }, std::move(f)});
}

// Clicks the button of a message box that reads `testo`.
void premi(QMessageBox* m, const QString& testo) {
  for (QAbstractButton* b : m->buttons())
    if (b->text() == testo) {
      b->click();
      return;
    }
  // Another question than the one expected: say so, the captures after it are off.
  std::fprintf(stderr, "quintaro-schermate: nessun pulsante \"%s\" in \"%s\"\n", testo.toStdString().c_str(),
               m->text().toStdString().c_str());
  m->reject();
}

// Types `file` into a file dialog as a user would. QFileDialog::selectFile leaves the name
// field alone while it has the focus, so the dialog would keep its proposed name.
void scrivi_file(QFileDialog* d, const QString& file) {
  const QFileInfo f(file);
  d->setDirectory(f.absolutePath());
  if (auto* nome = d->findChild<QLineEdit*>("fileNameEdit"))
    nome->setText(f.fileName());
  else
    d->selectFile(file);
}

// A message box: capture and close it.
void messaggio(const QString& nome) {
  quando<QMessageBox>(nome, [](QMessageBox* m) { m->accept(); });
}

// The report of a run opens first; each of its `grafici` charts is opened from "Grafici"
// (the first time with the list of charts captured as "<tabulato>_grafici") and closed.
void grafici_dal_tabulato(const QString& tabulato, const QString& prefisso, int grafici) {
  for (int k = 1; k <= grafici; ++k) {
    passi.push_back({[] { return modale<TForm_stampa>() != nullptr && modale<TForm_stampa>()->isVisible(); },
                     [k, tabulato] {
                       TForm_stampa* t = modale<TForm_stampa>();
                       occupato = true;
                       QTimer::singleShot(300, [t, k, tabulato] {
                         if (k == 1) cattura(tabulato);
                         t->BitBtn5->click();
                         QTimer::singleShot(300, [t, k, tabulato] {
                           if (k == 1) cattura(tabulato + "_grafici");
                           t->menu_grafici->hide();
                           occupato = false;
                           t->menu_grafici->actions().at(k - 1)->trigger();
                         });
                       });
                     }});
    quando<TForm8>(prefisso + "_grafico" + QString::number(k), [](TForm8* g) { g->Uscita->click(); });
  }
}

void calcolo(Programma& p, const QString& nome, QRadioButton* TForm4::*uscita, int grafici) {
  fai([&p] { QTimer::singleShot(0, p.principale.BitBtn3, &QPushButton::click); });
  quando<TForm4>("opzioni_" + nome, [uscita](TForm4* f) {
    (f->*uscita)->setChecked(true);
    f->BitBtn1->click();
  });
  grafici_dal_tabulato("tabulato_" + nome + "_aperto", nome, grafici);
  if (nome != "orario") {
    quando<TForm_stampa>("tabulato_" + nome, [](TForm_stampa* t) { t->BitBtn1->click(); });
    return;
  }
  // The hourly run's report, then its calculation document's dialog.
  quando<TForm_stampa>("tabulato_" + nome, [](TForm_stampa* t) { t->BitBtn4->click(); });
  quando<DialogoRelazione>("relazione_tabulato", [](DialogoRelazione* r) {
    auto* t = qobject_cast<TForm_stampa*>(r->parentWidget());
    r->annulla->click();
    QTimer::singleShot(100, [t] { t->BitBtn1->click(); });
  });
}


// Captures the screen as `nome` once no window is open over the main window.
void cattura_principale(const QString& nome) {
  fai([nome] {
    occupato = true;
    QTimer::singleShot(300, [nome] {
      cattura(nome);
      occupato = false;
    });
  });
}

// A season with only the global balances, its report closed: the main window then shows the
// summary, captured as `nome`.
void stagione_globale(Programma& p, const QString& nome) {
  fai([&p] { QTimer::singleShot(0, p.principale.BitBtn3, &QPushButton::click); });
  quando<TForm4>("", [](TForm4* f) {
    f->RadioButton4->setChecked(true);
    f->BitBtn1->click();
  });
  quando<TForm_stampa>("", [](TForm_stampa* t) { t->BitBtn1->click(); });
  cattura_principale(nome);
}

// The pictures of the manual's first steps, at 1366x768: the six everyday tasks driven as a
// user does them. Nothing is saved into the data folder.
void primi_passi(Programma& p) {
  // (a) Frosinone, wall 1 (the defaults): a season, only the global balances.
  stagione_globale(p, "frosinone");
  // (b) Belluno, a smaller room: 40 m² of wall, 120 m³.
  fai([&p] { QTimer::singleShot(0, p.principale.BitBtn6, &QPushButton::click); });
  quando<TForm3>("", [](TForm3* f) {
    f->cerca->setText("bell");
    QTimer::singleShot(200, [f] { emit f->elenco_province->itemClicked(f->riga_provincia(13), 0); });
  });
  quando<QMessageBox>("", [](QMessageBox* m) { m->accept(); });
  fai([&p] { QTimer::singleShot(0, p.principale.BitBtn2, &QPushButton::click); });
  passi.push_back({[] { return modale<TForm2>() != nullptr && modale<TForm2>()->isVisible(); }, [] {
                     TForm2* f = modale<TForm2>();
                     occupato = true;
                     f->StringGrid1->item(8, 1)->setText("40");
                     f->StringGrid1->item(9, 1)->setText("120");
                     f->StringGrid1->setCurrentCell(9, 1);
                     QTimer::singleShot(300, [f] {
                       cattura("dati");
                       occupato = false;
                       f->BitBtn1->click();
                     });
                   }});
  stagione_globale(p, "belluno");
  // (c) A wall of one's own: EPS insulation on a 30 cm honeycomb block, outside first.
  fai([&p] { QTimer::singleShot(0, p.principale.BitBtn8, &QPushButton::click); });
  passi.push_back({[] { return modale<Tkappa>() != nullptr && modale<Tkappa>()->isVisible(); }, [] {
                     Tkappa* k = modale<Tkappa>();
                     occupato = true;
                     k->BitBtn3->click();
                     k->Edit1->setText("CAPPOTTO EPS 12 CM SU ALVEOLARE 30 CM");
                     struct Strato {
                       int materiale;
                       const char* mm;
                     };
                     // rasante, EPS 100, blocco alveolare 30 cm, intonaco di calce e gesso
                     const Strato strati[] = {{7, "5"}, {54, "120"}, {17, "300"}, {1, "15"}};
                     int r = 1;
                     for (const Strato& st : strati) {
                       k->StringGrid1->setCurrentCell(r - 1, 1);
                       emit k->ListBox1->itemClicked(k->ListBox1->item(st.materiale - 1));
                       k->imposta_cella(r, 3, st.mm);
                       ++r;
                     }
                     k->BitBtn4->click();
                     QTimer::singleShot(400, [k] {
                       cattura("parete");
                       occupato = false;
                       QTimer::singleShot(0, k->BitBtn1, &QPushButton::click);
                     });
                   }});
  quando<QMessageBox>("", [](QMessageBox* m) { premi(m, "Scarta le modifiche"); });
  // (d) The heat pump for the Belluno room: the sizing study.
  fai([&p] { QTimer::singleShot(0, p.principale.BitBtn11, &QPushButton::click); });
  quando<TStudi>("", [](TStudi* s) {
    auto* d = static_cast<SchedaDimensionamento*>(s->scheda("Dimensionamento"));
    s->schede->setCurrentWidget(d);
    d->calcola->click();
  });
  passi.push_back({[] {
                     TStudi* s = modale<TStudi>();
                     if (!s) return false;
                     auto* d = static_cast<SchedaDimensionamento*>(s->scheda("Dimensionamento"));
                     return !d->lavoro()->in_corso() && d->calcola->isEnabled();
                   },
                   [] {
                     occupato = true;
                     QTimer::singleShot(300, [] {
                       cattura("taglia");
                       occupato = false;
                       modale<TStudi>()->esci->click();
                     });
                   }});
  // (e) A document for the client: the project's header, the size found, a run, its document.
  fai([&p] { QTimer::singleShot(0, p.principale.azione_intestazione, &QAction::trigger); });
  passi.push_back({[] { return modale<TFormIntestazione>() != nullptr && modale<TFormIntestazione>()->isVisible(); },
                   [] {
                     TFormIntestazione* f = modale<TFormIntestazione>();
                     f->titolo->setText("Casa Dal Farra, camera a nord");
                     f->committente->setText("Giulia Dal Farra");
                     f->luogo->setText("Belluno");
                     f->progettista->setText("Ing. Anna Bianchi");
                     f->conferma->click();
                   }});
  fai([&p] { p.calcolo->t_bilancio_pdc = -6.8; });
  fai([&p] { QTimer::singleShot(0, p.principale.BitBtn3, &QPushButton::click); });
  quando<TForm4>("", [](TForm4* f) {
    f->RadioButton4->setChecked(true);
    f->BitBtn1->click();
  });
  quando<TForm_stampa>("", [](TForm_stampa* t) { t->BitBtn4->click(); });
  passi.push_back({[] { return modale<DialogoRelazione>() != nullptr && modale<DialogoRelazione>()->isVisible(); },
                   [] {
                     DialogoRelazione* r = modale<DialogoRelazione>();
                     occupato = true;
                     // The header is the project's, already in the dialog.
                     r->file->setText("casa_dal_farra.pdf");
                     QTimer::singleShot(300, [r] {
                       cattura("relazione");
                       occupato = false;
                       auto* t = qobject_cast<TForm_stampa*>(r->parentWidget());
                       r->annulla->click();
                       QTimer::singleShot(100, [t] { t->BitBtn1->click(); });
                     });
                   }});
  // (f) The manual, opened at this chapter.
  fai([&p] { QTimer::singleShot(0, [&p] { p.finestre.documentazione("primi-passi"); }); });
  quando<Tmiobrowser>("manuale", [](Tmiobrowser* b) { b->SpeedButton2->click(); });
  fai([] { QApplication::exit(0); });
}

// Runs the steps one after the other, each when its window is there.
int esegui(QApplication& app) {
  QTimer regista;
  regista.setInterval(100);
  QObject::connect(&regista, &QTimer::timeout, [&] {
    if (passi.empty() || occupato) return;
    if (!passi.front().pronto()) return;
    Passo passo = passi.front();
    passi.pop_front();
    passo.azione();
  });
  regista.start();
  // A window that never comes must not hang the capture.
  QTimer::singleShot(600000, [] {
    std::fprintf(stderr, "quintaro-schermate: tempo scaduto, %zu passi rimasti\n", passi.size());
    // Which window was left open tells which step waited in vain.
    if (QWidget* w = QApplication::activeModalWidget())
      std::fprintf(stderr, "quintaro-schermate: finestra aperta: %s \"%s\"\n", w->metaObject()->className(),
                   w->windowTitle().toStdString().c_str());
    QApplication::exit(1);
  });
  const int esito = app.exec();
  std::printf("%d schermate in %s\n", scatti, cartella.toStdString().c_str());
  return esito != 0 ? esito : (passi.empty() ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setFont(font_finestra(10));
  carica_traduzioni(app);
  // "--primi-passi FOLDER [DATA]": only the manual's pictures, into FOLDER.
  per_manuale = argc > 1 && std::string(argv[1]) == "--primi-passi";
  if (per_manuale) {
    ++argv;
    --argc;
  }
  cartella = argc > 1 ? argv[1] : "out/schermate";
  QDir().mkpath(cartella);
  MessaggiFinestra messaggi;
  DialoghiQt dialoghi;
  const std::string dati = argc > 2 ? argv[2] : cartella_predefinita();
  carica_icona(dati);
  Programma p(dati, messaggi, dialoghi);
  p.principale.show();
  if (per_manuale) {
    passi.push_back({[&p] { return p.principale.isVisible(); }, [] {}});
    primi_passi(p);
    return esegui(app);
  }

  passi.push_back({[&p] { return p.principale.isVisible(); },
                   [] { QTimer::singleShot(500, [] { cattura("principale"); }); }});
  // Calculation data window.
  fai([&p] { QTimer::singleShot(0, p.principale.BitBtn2, &QPushButton::click); });
  quando<TForm2>("dati_calcolo", [](TForm2* f) { f->BitBtn1->click(); });
  // Materials window: top and end of the grid, its list in the report, a refused save.
  fai([&p] { QTimer::singleShot(0, p.principale.BitBtn9, &QPushButton::click); });
  quando<Tmateriali>("materiali", [](Tmateriali* f) {
    f->StringGrid2->scrollToBottom();
    occupato = true;
    QTimer::singleShot(300, [f] {
      cattura("materiali_fine");
      occupato = false;
      QTimer::singleShot(0, f->BitBtn3, &QPushButton::click);
    });
  });
  quando<QPrintDialog>("materiali_stampante", [](QPrintDialog* d) { d->reject(); });
  quando<TForm_stampa>("tabulato_materiali", [](TForm_stampa* t) { t->BitBtn1->click(); });
  passi.push_back({[] { return modale<Tmateriali>() != nullptr; }, [] {
                     Tmateriali* f = modale<Tmateriali>();
                     f->StringGrid2->scrollToTop();
                     f->StringGrid2->item(1, 1)->setText("");
                     f->StringGrid2->item(4, 2)->setText("zero");
                     f->StringGrid2->item(9, 1)->setText("");
                     f->StringGrid2->item(9, 2)->setText("");
                     f->StringGrid2->item(9, 3)->setText("");
                     f->StringGrid2->item(9, 4)->setText("");
                     f->StringGrid2->item(75, 1)->setText("Nuovo;materiale");
                     f->StringGrid2->item(75, 2)->setText("0,5");
                     QTimer::singleShot(0, f->BitBtn2, &QPushButton::click);
                   }});
  messaggio("materiali_errore");
  quando<Tmateriali>("materiali_modificata",
                     [](Tmateriali* f) { QTimer::singleShot(0, f->BitBtn1, &QPushButton::click); });
  quando<QMessageBox>("materiali_modifiche_non_salvate", [](QMessageBox* m) {
    premi(m, "Scarta le modifiche");
  });
  // A conductivity changed: the walls keeping the old one are offered an update (declined),
  // then the conductivity is put back.
  static QString lambda_vero;
  for (int giro = 0; giro < 2; ++giro) {
    fai([&p] { QTimer::singleShot(0, p.principale.BitBtn9, &QPushButton::click); });
    passi.push_back({[] { return modale<Tmateriali>() != nullptr; }, [&p, giro] {
                       Tmateriali* f = modale<Tmateriali>();
                       const int m = p.dati->pareti[1].codice[1];
                       QTableWidgetItem* it = f->StringGrid2->item(m - 1, 2);
                       if (giro == 0) {
                         lambda_vero = it->text();
                         it->setText(QString::number(p.dati->materiali[m].lambda * 2));
                       } else {
                         it->setText(lambda_vero);
                       }
                       QTimer::singleShot(0, f->BitBtn2, &QPushButton::click);
                     }});
    messaggio(giro == 0 ? "materiali_salvato" : "materiali_ripristinato");
    if (giro == 0)
      quando<QMessageBox>("materiali_aggiorna_pareti", [](QMessageBox* m) {
        premi(m, "Lascia le pareti come sono");
      });
  }
  // Selection window: province, wall.
  fai([&p] { QTimer::singleShot(0, p.principale.BitBtn6, &QPushButton::click); });
  quando<TForm3>("scelta_provincia", [](TForm3* f) {
    // Typed into the search box: the list narrows as the user types.
    occupato = true;
    f->cerca->setText("fr");
    QTimer::singleShot(300, [f] {
      cattura("scelta_provincia_filtro");
      occupato = false;
      emit f->elenco_province->itemClicked(f->riga_provincia(38), 0);
    });
  });
  messaggio("scelta_provincia_conferma");
  fai([&p] { QTimer::singleShot(0, p.principale.BitBtn7, &QPushButton::click); });
  quando<TForm3>("scelta_parete", [](TForm3* f) {
    f->ListBox1->setCurrentRow(3);
    emit f->ListBox1->itemClicked(f->ListBox1->item(3));
  });
  messaggio("scelta_parete_conferma");
  // One calculation per output kind (charts for hourly and cycle output).
  calcolo(p, "orario", &TForm4::RadioButton3, 3);
  calcolo(p, "bilanci", &TForm4::RadioButton1, 3);
  calcolo(p, "nodi", &TForm4::RadioButton2, 0);
  calcolo(p, "globali", &TForm4::RadioButton4, 0);
  calcolo(p, "critici", &TForm4::RadioButton5, 0);
  // The main window after the runs: the last one's summary against the one before.
  cattura_principale("principale_sintesi");
  // A heat pump sized for a 12 °C balance: the room gets cold, the summary and the status
  // line say so.
  fai([&p] { p.calcolo->t_bilancio_pdc = 12; });
  calcolo(p, "sottodimensionata", &TForm4::RadioButton4, 0);
  fai([&p] {
    occupato = true;
    QTimer::singleShot(300, [&p] {
      cattura("principale_sottodimensionata");
      p.calcolo->t_bilancio_pdc = 1;
      occupato = false;
    });
  });
  // An example, then all of them.
  fai([&p] { QTimer::singleShot(0, p.principale.BitBtn10, &QPushButton::click); });
  quando<TForm3>("scelta_esempio", [](TForm3* f) {
    emit f->CheckListBox1->itemClicked(f->CheckListBox1->item(5));
  });
  messaggio("scelta_esempio_conferma");
  grafici_dal_tabulato("tabulato_esempio6_aperto", "esempio6", 3);
  quando<TForm_stampa>("tabulato_esempio6", [](TForm_stampa* t) { t->BitBtn1->click(); });
  fai([&p] { QTimer::singleShot(0, p.principale.BitBtn10, &QPushButton::click); });
  quando<TForm3>("scelta_tutti", [](TForm3* f) {
    emit f->CheckListBox1->itemClicked(f->CheckListBox1->item(11));
  });
  messaggio("scelta_tutti_conferma");
  // Two charts an example: no power distribution while all examples run.
  for (int e = 1; e <= 11; ++e) {
    const QString n = "tutti_esempio" + QString::number(e);
    for (int k = 1; k <= 2; ++k)
      passi.push_back({[] { return modale<TForm8>() != nullptr; },
                       [e, k, n] {
                         TForm8* g = modale<TForm8>();
                         occupato = true;
                         QTimer::singleShot(150, [g, e, k, n] {
                           if (e == 11) cattura(n + "_grafico" + QString::number(k));
                           occupato = false;
                           g->Uscita->click();
                         });
                       }});
  }
  // The report saved under a name without extension, the PDF type chosen: the question
  // is about the file really written, which exists already.
  quando<TForm_stampa>("tabulato_tutti", [](TForm_stampa* t) {
    const QString base = QDir::temp().filePath("quintaro_schermate_tabulato");
    QFile vecchio(base + ".pdf");
    if (vecchio.open(QIODevice::WriteOnly)) vecchio.write("vecchio");
    vecchio.close();
    QTimer::singleShot(0, t->BitBtn3, &QPushButton::click);
    passi.push_front({[] { return modale<QFileDialog>() != nullptr; }, [base] {
                        QFileDialog* d = modale<QFileDialog>();
                        occupato = true;
                        d->selectNameFilter("Documento PDF (*.pdf)");
                        scrivi_file(d, base);
                        QTimer::singleShot(300, [d] {
                          cattura("tabulato_salva_tipo_pdf");
                          occupato = false;
                          static_cast<QDialog*>(d)->accept();
                        });
                      }});
  });
  quando<QMessageBox>("tabulato_sostituire", [](QMessageBox* m) {
    m->button(QMessageBox::No)->click();
  });
  quando<TForm_stampa>("tabulato_tutti_dopo", [](TForm_stampa* t) { t->BitBtn1->click(); });
  // A long run: node temperatures for three days at dt = 10 s. The options window warns;
  // the report cuts the table and keeps the season's results.
  fai([&p] {
    p.calcolo->dt = 10;
    p.calcolo->parete_corr = 1;
    QTimer::singleShot(0, p.principale.BitBtn3, &QPushButton::click);
  });
  passi.push_back({[] { return modale<TForm4>() != nullptr; }, [] {
                     TForm4* f = modale<TForm4>();
                     occupato = true;
                     f->RadioButton2->setChecked(true);
                     f->giorni[2]->setChecked(true);
                     QTimer::singleShot(300, [f] {
                       cattura("opzioni_tabella_lunga");
                       occupato = false;
                       f->BitBtn1->click();
                     });
                   }});
  quando<TForm_stampa>("tabulato_nodi_lungo", [](TForm_stampa* t) {
    // Scrolled to the cut.
    QTextDocument* doc = t->RichEdit1->document();
    const QTextCursor trovato = doc->find("ATTENZIONE: tabella interrotta");
    if (!trovato.isNull()) {
      t->RichEdit1->setTextCursor(trovato);
      t->RichEdit1->centerCursor();
    }
    occupato = true;
    QTimer::singleShot(300, [t] {
      cattura("tabulato_nodi_taglio");
      occupato = false;
      t->BitBtn1->click();
    });
  });
  fai([&p] { p.calcolo->dt = 240; });
  // A refused run: an unstable wall at a large dt, with the offer of the stable dt.
  fai([&p] {
    p.calcolo->dt = 3600;
    p.calcolo->parete_corr = 5;
    QTimer::singleShot(0, p.principale.BitBtn3, &QPushButton::click);
  });
  quando<TForm4>("opzioni_instabile", [](TForm4* f) {
    f->RadioButton4->setChecked(true);
    f->BitBtn1->click();
  });
  quando<QMessageBox>("parete_instabile", [](QMessageBox* m) {
    m->button(QMessageBox::No)->click();
  });
  fai([&p] {
    p.calcolo->dt = 240;
    p.calcolo->parete_corr = 1;
  });
  // Wall editor: a wall of several layers, a transparent wall, the full-archive message.
  fai([&p] { QTimer::singleShot(0, p.principale.BitBtn8, &QPushButton::click); });
  quando<Tkappa>("editor_pareti", [](Tkappa* k) {
    occupato = true;
    // Wall 16: the original nodes leave its wood fibre without mass; the panel says so in red.
    emit k->ListBox2->itemClicked(k->ListBox2->item(15));
    QTimer::singleShot(200, [k] {
      cattura("editor_parete16_modello_nodi");
      emit k->ListBox2->itemClicked(k->ListBox2->item(2));
    });
    QTimer::singleShot(600, [k] {
      cattura("editor_parete_strati");
      k->tipo->button(1)->click();
      k->BitBtn4->click();
      QTimer::singleShot(200, [k] {
        cattura("editor_parete_trasparente");
        k->tipo->button(0)->click();
        QTimer::singleShot(0, [k] {
          const auto n = k->parete_edit;
          (void)n;
          k->StringGrid1->setCurrentCell(0, 1);
          QTimer::singleShot(0, [k] {
            k->BitBtn3->click();
            occupato = false;
          });
        });
      });
    });
  });
  passi.push_back({[] { return modale<Tkappa>() != nullptr; },
                   [] {
                     occupato = true;
                     QTimer::singleShot(300, [] {
                       cattura("editor_nuova_parete");
                       occupato = false;
                       modale<Tkappa>()->BitBtn1->click();
                     });
                   }});
  static std::uint16_t pareti_vere = 0;
  fai([&p] {
    // A full archive: the editor refuses a new wall.
    pareti_vere = p.dati->n_pareti;
    p.dati->n_pareti = 100;
    QTimer::singleShot(0, p.principale.BitBtn8, &QPushButton::click);
  });
  passi.push_back({[] { return modale<Tkappa>() != nullptr; },
                   [] {
                     occupato = true;
                     QTimer::singleShot(300, [] {
                       occupato = false;
                       QTimer::singleShot(0, modale<Tkappa>()->BitBtn3, &QPushButton::click);
                     });
                   }});
  quando<QMessageBox>("editor_archivio_pieno", [](QMessageBox* m) { m->accept(); });
  passi.push_back({[] { return modale<Tkappa>() != nullptr; },
                   [] { modale<Tkappa>()->BitBtn1->click(); }});
  // Wall editor: closing with changes not stored, removing a wall, a save refused because
  // another program changed the file.
  fai([&p] {
    p.dati->n_pareti = pareti_vere;
    QTimer::singleShot(0, p.principale.BitBtn8, &QPushButton::click);
  });
  passi.push_back({[] { return modale<Tkappa>() != nullptr; }, [] {
                     Tkappa* k = modale<Tkappa>();
                     k->imposta_cella(1, 3, "999");
                     QTimer::singleShot(0, k->BitBtn1, &QPushButton::click);
                   }});
  quando<QMessageBox>("editor_modifiche_non_memorizzate", [](QMessageBox* m) {
    premi(m, "Scarta le modifiche");
  });
  fai([&p] { QTimer::singleShot(0, p.principale.BitBtn8, &QPushButton::click); });
  passi.push_back({[] { return modale<Tkappa>() != nullptr; }, [] {
                     Tkappa* k = modale<Tkappa>();
                     emit k->ListBox2->itemClicked(k->ListBox2->item(11));
                     QTimer::singleShot(0, k->Elimina, &QPushButton::click);
                   }});
  quando<QMessageBox>("editor_elimina_parete", [](QMessageBox* m) { premi(m, "Annulla"); });
  // Another program saves the file meanwhile, with wall 12 renamed, while this editor
  // changed its thickness: the save is refused, the reload merges and asks about wall 12.
  // The data folder's file is put back as it was afterwards.
  static std::string file_pareti, copia_pareti;
  static bool copia_c_era = false;
  passi.push_back({[&p] { return modale<Tkappa>() != nullptr && !modale<QMessageBox>(); }, [&p] {
                     const std::string f = p.dati->cartella_dati + "pareti_nuove.csv";
                     std::string errore;
                     leggi_file_limitato(f, max_byte_pareti, file_pareti, errore);
                     copia_c_era = leggi_file_limitato(f + ".bak", max_byte_pareti, copia_pareti,
                                                       errore) == Lettura::letto;
                     Dati altro;
                     MessaggiRaccolti m;
                     altro.cartella_dati = p.dati->cartella_dati;
                     leggi_pareti(altro, "pareti_nuove.csv", m);
                     altro.pareti[12].nome += " (ALTRO PROGRAMMA)";
                     salva_pareti(altro, m);
                     Tkappa* k = modale<Tkappa>();
                     k->imposta_cella(1, 3, "333");
                     QTimer::singleShot(0, k->BitBtn2, &QPushButton::click);
                   }});
  quando<QMessageBox>("editor_salvataggio_in_conflitto", [](QMessageBox* m) {
    premi(m, "Ricarica il file");
  });
  quando<QMessageBox>("editor_unione_parete_cambiata_in_entrambi", [](QMessageBox* m) {
    premi(m, "Entrambe (la mia come nuova)");
  });
  messaggio("editor_unione_fatta");
  passi.push_back({[] { return modale<Tkappa>() != nullptr && !modale<QMessageBox>(); }, [] {
                     occupato = true;
                     QTimer::singleShot(300, [] {
                       cattura("editor_dopo_unione");
                       occupato = false;
                       QTimer::singleShot(0, modale<Tkappa>()->BitBtn1, &QPushButton::click);
                     });
                   }});
  quando<QMessageBox>("editor_esci_dopo_unione", [](QMessageBox* m) {
    premi(m, "Scarta le modifiche");
  });
  fai([&p] {
    // The data folder as it was: the other program's save undone.
    std::string errore;
    const std::string f = p.dati->cartella_dati + "pareti_nuove.csv";
    scrivi_file_atomico(f, file_pareti, errore);
    if (copia_c_era) scrivi_file_atomico(f + ".bak", copia_pareti, errore);
    else std::remove((f + ".bak").c_str());
    MessaggiRaccolti m;
    leggi_pareti(*p.dati, "pareti_nuove.csv", m);
  });
  // Documentation.
  fai([&p] { QTimer::singleShot(0, p.principale.BitBtn5, &QPushButton::click); });
  quando<Tmiobrowser>("documentazione", [](Tmiobrowser* b) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
      b->SpeedButton2->click();
      return;
    }
    // No printer here: "stampa" says so and offers a PDF, before any page set-up.
    QTimer::singleShot(0, b->BitBtn1, &QPushButton::click);
    passi.push_front({[] { return modale<QMessageBox>() != nullptr; }, [] {
                        occupato = true;
                        QTimer::singleShot(300, [] {
                          cattura("documentazione_senza_stampante");
                          occupato = false;
                          modale<QMessageBox>()->button(QMessageBox::No)->click();
                        });
                      }});
  });
  // The search in the manual: a match highlighted, then a text the manual does not hold.
  passi.push_back({[] { return modale<Tmiobrowser>() != nullptr; }, [] {
                     Tmiobrowser* b = modale<Tmiobrowser>();
                     occupato = true;
                     b->cerca->setText("pompa di calore");
                     b->cerca_testo();
                     b->cerca_testo();
                     QTimer::singleShot(300, [b] {
                       cattura("documentazione_cerca");
                       b->cerca->setText("turbina a gas");
                       b->cerca_testo();
                       QTimer::singleShot(300, [b] {
                         cattura("documentazione_non_trovato");
                         occupato = false;
                         b->SpeedButton2->click();
                       });
                     });
                   }});
  // Studies: the window as it opens, then the sizing study computed.
  fai([&p] { QTimer::singleShot(0, p.principale.BitBtn11, &QPushButton::click); });
  quando<TStudi>("studi", [](TStudi* s) {
    auto* d = static_cast<SchedaDimensionamento*>(s->scheda("Dimensionamento"));
    d->calcola->click();
  });
  passi.push_back({[] {
                     TStudi* s = modale<TStudi>();
                     if (!s) return false;
                     auto* d = static_cast<SchedaDimensionamento*>(s->scheda("Dimensionamento"));
                     return !d->lavoro()->in_corso() && d->calcola->isEnabled();
                   },
                   [] {
                     occupato = true;
                     QTimer::singleShot(300, [] {
                       cattura("studi_dimensionamento");
                       // The comparison: three walls of different build.
                       TStudi* s = modale<TStudi>();
                       auto* k = static_cast<SchedaConfronto*>(s->scheda("Confronto pareti"));
                       s->schede->setCurrentWidget(k);
                       for (std::uint16_t w = 1; w <= k->pareti->count(); ++w)
                         k->scegli(w, w == 1 || w == 5 || w == 16);
                       k->calcola->click();
                       occupato = false;
                     });
                   }});
  passi.push_back({[] {
                     TStudi* s = modale<TStudi>();
                     if (!s) return false;
                     auto* k = static_cast<SchedaConfronto*>(s->scheda("Confronto pareti"));
                     return !k->lavoro()->in_corso() && k->calcola->isEnabled();
                   },
                   [] {
                     occupato = true;
                     auto* k = static_cast<SchedaConfronto*>(modale<TStudi>()->scheda("Confronto pareti"));
                     QTimer::singleShot(300, [k] {
                       cattura("studi_confronto");
                       k->disegno->setCurrentIndex(1);
                       QTimer::singleShot(300, [k] {
                         cattura("studi_confronto_flussi");
                         k->disegno->setCurrentIndex(4);
                         QTimer::singleShot(300, [k] {
                           cattura("studi_confronto_sezione");
                           occupato = false;
                           // Six walls, the most a comparison takes.
                           for (std::uint16_t w = 1; w <= k->pareti->count(); ++w)
                             k->scegli(w, w == 1 || w == 3 || w == 5 || w == 12 || w == 16 || w == 20);
                           k->calcola->click();
                         });
                       });
                     });
                   }});
  passi.push_back({[] {
                     TStudi* s = modale<TStudi>();
                     if (!s) return false;
                     auto* k = static_cast<SchedaConfronto*>(s->scheda("Confronto pareti"));
                     return !k->lavoro()->in_corso() && k->calcola->isEnabled();
                   },
                   [&p] {
                     occupato = true;
                     auto* k = static_cast<SchedaConfronto*>(modale<TStudi>()->scheda("Confronto pareti"));
                     QTimer::singleShot(300, [k, &p] {
                       cattura("studi_confronto_6");
                       k->disegno->setCurrentIndex(1);
                       QTimer::singleShot(300, [k, &p] {
                         cattura("studi_confronto_6_flussi");
                         // Out of date: another province greys the result and its warnings.
                         k->disegno->setCurrentIndex(0);
                         const std::uint16_t provincia = p.calcolo->provincia_corr;
                         p.calcolo->provincia_corr = provincia == 38 ? 13 : 38;
                         modale<TStudi>()->inizia();
                         QTimer::singleShot(300, [&p, provincia] {
                           cattura("studi_confronto_non_aggiornato");
                           p.calcolo->provincia_corr = provincia;
                           modale<TStudi>()->inizia();
                           occupato = false;
                           // The map of Italy: heating energy of the current wall everywhere.
                           TStudi* s = modale<TStudi>();
                           auto* m = static_cast<SchedaMappa*>(s->scheda("Mappa d'Italia"));
                           s->schede->setCurrentWidget(m);
                           m->calcola->click();
                         });
                       });
                     });
                   }});
  passi.push_back({[] {
                     TStudi* s = modale<TStudi>();
                     if (!s) return false;
                     auto* m = static_cast<SchedaMappa*>(s->scheda("Mappa d'Italia"));
                     return m->risultato() != nullptr && m->calcola->isEnabled();
                   },
                   [] {
                     occupato = true;
                     auto* m = static_cast<SchedaMappa*>(modale<TStudi>()->scheda("Mappa d'Italia"));
                     emit m->mappa->sopra(82);  // as with the mouse over Rome
                     QTimer::singleShot(300, [] {
                       cattura("studi_mappa");
                       occupato = false;
                       modale<TStudi>()->relazione->click();
                     });
                   }});
  // The document of the three studies: its dialog, then back and out.
  quando<DialogoRelazione>("relazione_studi", [](DialogoRelazione* r) {
    r->annulla->click();
    QTimer::singleShot(100, [] { modale<TStudi>()->esci->click(); });
  });
  // The Studi window is closed; the program stays open for the project windows.
  // Projects: the menu, the header window, the title with "*", the save and open dialogs,
  // the question about a wall changed in the archive, the question on closing.
  const QString dir_progetti = QDir::temp().filePath("quintaro_schermate_progetti");
  QDir(dir_progetti).removeRecursively();
  QDir().mkpath(dir_progetti);
  const QString file_progetto = dir_progetti + "/casa_rossi.quintaro";
  p.principale.file_recenti = (dir_progetti + "/recenti").toStdString();
  aggiungi_recente(p.principale.file_recenti, (dir_progetti + "/scuola_elementare.quintaro").toStdString());
  aggiungi_recente(p.principale.file_recenti, (dir_progetti + "/villetta_nord.quintaro").toStdString());
  fai([&p] { QTimer::singleShot(0, p.principale.azione_intestazione, &QAction::trigger); });
  passi.push_back({[] { return modale<TFormIntestazione>() != nullptr && modale<TFormIntestazione>()->isVisible(); },
                   [] {
                     TFormIntestazione* f = modale<TFormIntestazione>();
                     occupato = true;
                     f->titolo->setText("Casa Rossi, parete nord");
                     f->committente->setText("Mario Rossi");
                     f->luogo->setText("Frosinone, via Roma 12");
                     f->progettista->setText("Ing. Anna Bianchi");
                     f->note->setPlainText("Verifica della parete nord prima del cappotto.\n"
                                           "Pompa di calore esistente, mandata 35 °C.");
                     QTimer::singleShot(300, [f] {
                       cattura("progetto_intestazione");
                       occupato = false;
                       f->conferma->click();
                     });
                   }});
  passi.push_back({[] { return QApplication::activeModalWidget() == nullptr; },
                   [&p] {
                     occupato = true;
                     QTimer::singleShot(300, [&p] {
                       cattura("progetto_titolo_modificato");
                       p.principale.aggiorna_recenti();
                       p.principale.menu_progetto->popup(
                           p.principale.BitBtn12->mapToGlobal(QPoint(0, p.principale.BitBtn12->height())));
                       QTimer::singleShot(300, [&p] {
                         cattura("progetto_menu");
                         p.principale.menu_progetto->hide();
                         occupato = false;
                       });
                     });
                   }});
  fai([&p] { QTimer::singleShot(0, p.principale.azione_salva_come, &QAction::trigger); });
  passi.push_back({[] { return modale<QFileDialog>() != nullptr; }, [file_progetto] {
                     QFileDialog* d = modale<QFileDialog>();
                     occupato = true;
                     // A new file: no question about replacing one left by an earlier capture.
                     QFile::remove(file_progetto);
                     scrivi_file(d, file_progetto);
                     QTimer::singleShot(300, [d] {
                       cattura("progetto_salva");
                       occupato = false;
                       static_cast<QDialog*>(d)->accept();
                     });
                   }});
  passi.push_back({[] { return QApplication::activeModalWidget() == nullptr; },
                   [&p] {
                     occupato = true;
                     QTimer::singleShot(300, [&p] {
                       cattura("progetto_salvato");
                       // The wall editor changes wall 1 meanwhile: reopening asks which to use.
                       p.dati->pareti[1].spessore[1] += 20;
                       occupato = false;
                       QTimer::singleShot(0, p.principale.azione_apri, &QAction::trigger);
                     });
                   }});
  // The project changed (its wall), so opening asks about unsaved changes first.
  quando<QMessageBox>("progetto_modifiche_apri", [](QMessageBox* m) { premi(m, "Non salvare"); });
  passi.push_back({[] { return modale<QFileDialog>() != nullptr; }, [file_progetto] {
                     QFileDialog* d = modale<QFileDialog>();
                     occupato = true;
                     scrivi_file(d, file_progetto);
                     QTimer::singleShot(300, [d] {
                       cattura("progetto_apri");
                       occupato = false;
                       static_cast<QDialog*>(d)->accept();
                     });
                   }});
  quando<QMessageBox>("progetto_parete_cambiata",
                      [](QMessageBox* m) { premi(m, "usa la parete del progetto"); });
  passi.push_back({[] { return QApplication::activeModalWidget() == nullptr; },
                   [&p] {
                     occupato = true;
                     QTimer::singleShot(300, [&p] {
                       cattura("progetto_aperto");
                       p.dati->pareti[1].spessore[1] -= 20;
                       p.calcolo->superficie = 80;  // a change not saved: closing asks
                       occupato = false;
                       QTimer::singleShot(0, p.principale.BitBtn1, &QPushButton::click);
                     });
                   }});
  quando<QMessageBox>("progetto_chiusura", [](QMessageBox* m) { premi(m, "Resta"); });
  // The zone: the window on the single wall, then a house of walls, a window, a ceiling under
  // the attic, a floor on the ground and a thermal bridge; its design load; the main window.
  fai([&p] {
    p.calcolo->superficie = 100;
    QTimer::singleShot(0, p.principale.BitBtn13, &QPushButton::click);
  });
  quando<TZona>("zona", [](TZona* z) {
    const auto scrivi = [z](int r, int colonna, const QString& t) { z->elementi->item(r, colonna)->setText(t); };
    // The first archive element whose entry in row r's combo says `cosa`.
    const auto scegli = [z](int r, const QString& cosa) {
      QComboBox* b = z->scelta_elemento(r);
      for (int k = 0; k < b->count(); ++k)
        if (b->itemText(k).contains(cosa)) {
          b->setCurrentIndex(k);
          return;
        }
    };
    z->nome->setText("Casa Rossi, piano terra");
    z->pavimento->setText("100");
    z->volume->setText("270");
    scrivi(0, TZona::c_etichetta, "parete nord");
    scrivi(0, TZona::c_quantita, "40");
    z->aggiungi_parete->click();
    z->scelta_elemento(1)->setCurrentIndex(2);
    scrivi(1, TZona::c_etichetta, "parete sud");
    scrivi(1, TZona::c_quantita, "35");
    z->aggiungi_finestra->click();
    scrivi(2, TZona::c_etichetta, "finestre sud");
    scrivi(2, TZona::c_quantita, "6");
    z->aggiungi_parete->click();
    scegli(3, "orizz. alto");
    scrivi(3, TZona::c_etichetta, "solaio verso sottotetto");
    scrivi(3, TZona::c_quantita, "100");
    z->scelta_confine(3)->setCurrentIndex(1);
    scrivi(3, TZona::c_valore, "0,8");
    z->aggiungi_parete->click();
    scegli(4, "orizz. basso");
    scrivi(4, TZona::c_etichetta, "pavimento su terreno");
    scrivi(4, TZona::c_quantita, "100");
    z->scelta_confine(4)->setCurrentIndex(2);
    z->aggiungi_ponte->click();
    scrivi(5, TZona::c_etichetta, "spigolo solaio");
    scrivi(5, TZona::c_quantita, "40");
    scrivi(5, TZona::c_u, "0,08");
    occupato = true;
    QTimer::singleShot(300, [z] {
      cattura("zona_elementi");
      z->schede->setCurrentIndex(1);
      QTimer::singleShot(300, [z] {
        cattura("zona_carico");
        occupato = false;
        z->conferma->click();
      });
    });
  });
  cattura_principale("zona_principale");
  // The studies of the zone: walls in place of the north wall's, then the zone's map.
  fai([&p] { QTimer::singleShot(0, p.principale.BitBtn11, &QPushButton::click); });
  quando<TStudi>("", [](TStudi* s) {
    auto* k = static_cast<SchedaConfronto*>(s->scheda("Confronto pareti"));
    s->schede->setCurrentWidget(k);
    for (std::uint16_t w = 1; w <= k->pareti->count(); ++w) k->scegli(w, w == 1 || w == 3 || w == 16);
    k->calcola->click();
  });
  passi.push_back({[] {
                     TStudi* s = modale<TStudi>();
                     if (!s) return false;
                     auto* k = static_cast<SchedaConfronto*>(s->scheda("Confronto pareti"));
                     return k->risultato() != nullptr && k->calcola->isEnabled();
                   },
                   [] {
                     occupato = true;
                     QTimer::singleShot(300, [] {
                       cattura("studi_confronto_zona");
                       TStudi* s = modale<TStudi>();
                       auto* m = static_cast<SchedaMappa*>(s->scheda("Mappa d'Italia"));
                       s->schede->setCurrentWidget(m);
                       m->calcola->click();
                       occupato = false;
                     });
                   }});
  passi.push_back({[] {
                     TStudi* s = modale<TStudi>();
                     if (!s) return false;
                     auto* m = static_cast<SchedaMappa*>(s->scheda("Mappa d'Italia"));
                     return m->risultato() != nullptr && m->calcola->isEnabled();
                   },
                   [] {
                     occupato = true;
                     QTimer::singleShot(300, [] {
                       cattura("studi_mappa_zona");
                       occupato = false;
                       modale<TStudi>()->esci->click();
                     });
                   }});
  fai([&p] {
    p.calcolo->superficie = 100;
    p.calcolo->zona.reset();
    // The captures are over and nothing of them is kept: out without the save question,
    // which would wait for an answer until the capture's time ran out.
    p.principale.progetto.aperto = false;
    p.principale.BitBtn1->click();
  });

  return esegui(app);
}
