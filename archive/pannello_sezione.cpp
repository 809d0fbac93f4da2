/*
 * Draws the section of one wall, or says why it cannot. mostra_parete checks the province and
 * surface coefficients, asks sezione_parete for the section (design temperature outside, 20
 * inside, resistances 1/alfa), and keeps either `sezione` or the reason in `errore`. paintEvent
 * draws whichever of the two is held. The save button is enabled only while a section is held, and
 * salva_click writes that section to the chosen file.
 */
#include "archive/pannello_sezione.h"

#include <QPainter>
#include <QPushButton>

#include "app/interfaccia.h"
#include "data/archivio.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "graphs/qt/file_grafici.h"
#include "graphs/qt/tela_qt.h"
#include "graphs/disegno_sezione.h"

namespace quintaro {

// propri_ is declared before dialoghi_, so propri_.get() already points at the owned dialogs here;
// usa_dialoghi may later redirect dialoghi_.
PannelloSezione::PannelloSezione(Messaggi& messaggi, QWidget* genitore)
    : QWidget(genitore), messaggi_(messaggi), propri_(std::make_unique<DialoghiQt>()),
      dialoghi_(propri_.get()) {
  salva = new QPushButton("salva immagine", this);
  salva->setAutoDefault(false);
  salva->setEnabled(false);
  connect(salva, &QPushButton::clicked, this, &PannelloSezione::salva_click);
}

PannelloSezione::~PannelloSezione() = default;

void PannelloSezione::mostra_parete(const Tparete& p, std::uint16_t numero, const Dati& d,
                                    const Calcolo& c) {
  Sezione s;
  errore.clear();
  const std::uint16_t pr = c.provincia_corr;
  std::string e;
  // The checks run in order: a province in 1..n_province with no defect, then both coefficients
  // positive (the negated form also rejects NaN), and only then the drawing, whose failure fills
  // e.
  if (pr < 1 || pr > d.n_province || !d.province[pr].difetto.empty())
    e = "Provincia " + std::to_string(pr) + " non utilizzabile: manca la temperatura di progetto.";
  else if (!(c.alfa_interno > 0) || !(c.alfa_esterno > 0))
    e = "Coefficienti liminari non validi.";
  else if (sezione_parete(p, d, d.province[pr].temperatura_progetto, 20.0, 1 / c.alfa_esterno,
                          1 / c.alfa_interno, s, e)) {
    s.parete = numero;
    s.luogo = d.province[pr].nome;
    while (!s.luogo.empty() && s.luogo.back() == ' ') s.luogo.pop_back();
    sezione = std::move(s);
    salva->setEnabled(true);
    update();
    return;
  }
  // On any failure the previous section is dropped, so an older wall is never drawn under a new
  // error.
  sezione.reset();
  errore = "Sezione non disegnabile: " + e;
  salva->setEnabled(false);
  update();
}

void PannelloSezione::svuota() {
  sezione.reset();
  errore.clear();
  salva->setEnabled(false);
  update();
}

void PannelloSezione::resizeEvent(QResizeEvent*) {
  // The button sits bottom-right: a twelfth of the height (at least 22), 160 wide or the whole
  // width if narrower.
  const int h = std::max(22, height() / 12);
  salva->setGeometry(width() - std::min(width(), 160), height() - h, std::min(width(), 160), h);
}

void PannelloSezione::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  const int alto = height() - salva->height() - 2;
  // The drawing needs more than 40 pixels above the button.
  if (sezione && alto > 40) {
    TelaQt tela(p);
    disegna_sezione(tela, width(), alto, *sezione);
    ++disegni;
  } else if (!errore.empty()) {
    p.setPen(Qt::darkRed);
    p.drawText(rect().adjusted(4, 4, -4, -salva->height() - 4), Qt::TextWordWrap,
               QString::fromStdString(errore));
  }
}

void PannelloSezione::salva_click() {
  if (!sezione) return;
  // The number is padded to two digits: wall 7 gives "parete07_sezione.png", wall 12
  // "parete12_sezione.png".
  const std::string nome = "parete" + std::string(sezione->parete < 10 ? "0" : "") +
                           std::to_string(sezione->parete) + "_sezione.png";
  const auto scelto = dialoghi_->file_da_salvare(this, "Immagine PNG (*.png);;Disegno SVG (*.svg)",
                                                 QString::fromStdString(nome));
  if (!scelto) return;
  std::string percorso = scelto->toStdString();
  const QString min = scelto->toLower();
  // The extension test ignores case; any other name gets ".png", so "muro.jpg" becomes
  // "muro.jpg.png".
  if (!min.endsWith(".png") && !min.endsWith(".svg")) percorso += ".png";
  std::string e;
  // A page of its own, larger than the panel, so the legend has room.
  if (!salva_immagine_grafico(procedura_sezione(*sezione), percorso, 1600, 900, e))
    messaggi_.mostra("Immagine non salvata: " + e);
}

}  // namespace quintaro
