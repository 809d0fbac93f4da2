/*
 * A modal window that shows one chart. imposta stores the drawing procedure and the file name to
 * propose. inizia lays the window out through a_schermo_intero, which calls disponi with the
 * screen size. paintEvent redraws the chart from the procedure on every paint, and
 * salva_immagine_click writes it as PNG or SVG at the window's current size. Until imposta is
 * called the procedure is empty and the window stays white.
 */
#include "graphs/Grafgen.h"

#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

#include "app/interfaccia.h"
#include "common/messaggi.h"
#include "graphs/file_svg.h"
#include "graphs/qt/file_grafici.h"
#include "graphs/qt/tela_qt.h"

namespace quintaro {

TForm8::TForm8(Dialoghi& dialoghi, Messaggi& messaggi, QWidget* genitore)
    : FinestraModale(genitore), dialoghi_(dialoghi), messaggi_(messaggi) {
  setWindowTitle("  ");
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  Uscita = new QPushButton(this);
  salva_immagine = new QPushButton(this);
  for (QPushButton* b : {Uscita, salva_immagine}) {
    // With autoDefault off, neither button becomes the default one that Enter presses.
    b->setAutoDefault(false);
    QPalette bp = b->palette();
    bp.setColor(QPalette::ButtonText, Qt::blue);
    b->setPalette(bp);
  }
  connect(Uscita, &QPushButton::clicked, this, &TForm8::termina);
  connect(salva_immagine, &QPushButton::clicked, this, &TForm8::salva_immagine_click);
}

void TForm8::imposta(const Calcolo& c, int quale) {
  const auto q = static_cast<QualeGrafico>(quale);
  // Only the procedure and the name are stored; nothing is drawn until the next paint.
  procedura_disegno = procedura_grafico(c, q);
  nome_proposto = nome_grafico(c, "", q) + ".png";
  // The window's title says which chart it shows (the task bar and the window list too).
  setWindowTitle(titolo_grafico(q));
}

void TForm8::imposta(const Calcolo& c, const GraficoCalcolo& g) {
  imposta(c, static_cast<int>(g.quale));
  // The first imposta's generated name is replaced by the one kept from the run.
  nome_proposto = g.nome + ".png";
}

void TForm8::disponi(QSize schermo) {
  const int W = schermo.width(), H = schermo.height();
  const int alto = H - 70, altezza = frazione(0.04, H), larghezza = frazione(0.3, W);
  // The exit button is placed 35% of the width from the left, 70 px above the bottom, 30% wide and
  // 4% high; the save button follows 10 px to its right.
  Uscita->setGeometry(frazione(0.35, W), alto, larghezza, altezza);
  salva_immagine->setGeometry(Uscita->geometry().right() + 1 + 10, alto, frazione(0.2, W), altezza);
  for (QPushButton* b : {Uscita, salva_immagine}) b->setFont(font_di("Times New Roman", 16));
}

void TForm8::inizia() {
  a_schermo_intero(this, {0, 0}, [this](QSize s) { disponi(s); });
  Uscita->setText("Uscita");
  salva_immagine->setText("salva immagine");
  update();
}

void TForm8::paintEvent(QPaintEvent*) {
  // Redrawn at every paint, so covering, resizing or restoring the window keeps the chart.
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  // With no procedure, only the white background is painted.
  if (!procedura_disegno) return;
  TelaQt tela(p);
  Grafico g(tela, width(), height());
  g.procedura_disegno = procedura_disegno;
  disegna_finestra(g);
  ++disegni;
}

void TForm8::termina() { accept(); }

void TForm8::salva_immagine_click() {
  if (!procedura_disegno) return;
  const auto scelto = nome_da_salvare(dialoghi_, this, "Immagine PNG (*.png);;Disegno SVG (*.svg)",
                                     QString::fromStdString(nome_proposto));
  // A cancelled dialog returns silently; a failed write shows the error and leaves the window
  // open.
  if (!scelto) return;
  const std::string percorso = scelto->toStdString();
  std::string errore;
  if (!salva_immagine_grafico(procedura_disegno, percorso, width(), height(), errore))
    messaggi_.mostra("Immagine non salvata: " + errore);
}

}  // namespace quintaro
