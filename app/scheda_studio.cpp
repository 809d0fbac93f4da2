#include "app/scheda_studio.h"

#include <QMetaObject>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "app/interfaccia.h"
#include "graphs/qt/tela_qt.h"

namespace quintaro {

LavoroStudio::LavoroStudio(QObject* genitore) : QObject(genitore) {}

LavoroStudio::~LavoroStudio() {
  annulla_ = true;
  if (thread_.joinable()) thread_.join();
}

bool LavoroStudio::avvia(std::function<void(const Avanzamento&)> compito) {
  if (thread_.joinable()) return false;
  annulla_ = false;
  terminato_ = false;
  thread_ = std::thread([this, compito = std::move(compito)] {
    Avanzamento a;
    a.annulla = &annulla_;
    a.progresso = [this](std::size_t fatte, std::size_t totale) {
      QMetaObject::invokeMethod(
          this, [this, fatte, totale] { emit progresso(static_cast<int>(fatte), static_cast<int>(totale)); },
          Qt::QueuedConnection);
    };
    compito(a);
    terminato_ = true;
    QMetaObject::invokeMethod(this, [this] { chiudi(); }, Qt::QueuedConnection);
  });
  emit iniziato();
  return true;
}

void LavoroStudio::chiudi() {
  if (!thread_.joinable()) return;
  thread_.join();
  emit finito(annulla_.load());
}

void LavoroStudio::attendi() {
  while (thread_.joinable() && !terminato_.load())
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  chiudi();
}

PannelloAvanzamento::PannelloAvanzamento(LavoroStudio& lavoro, QWidget* genitore)
    : QWidget(genitore), lavoro_(lavoro) {
  barra = new QProgressBar(this);
  barra->setFormat("%v/%m stagioni");
  annulla = new QPushButton("Annulla", this);
  annulla->setAutoDefault(false);
  ritardo_ = new QTimer(this);
  ritardo_->setSingleShot(true);
  ritardo_->setInterval(500);
  hide();
  connect(ritardo_, &QTimer::timeout, this, [this] {
    if (lavoro_.in_corso()) show();
  });
  connect(&lavoro_, &LavoroStudio::iniziato, this, [this] {
    barra->setRange(0, 0);  // busy until the first season is done
    ritardo_->start();
  });
  connect(&lavoro_, &LavoroStudio::progresso, this, [this](int fatte, int totale) {
    barra->setRange(0, totale);
    barra->setValue(fatte);
  });
  connect(&lavoro_, &LavoroStudio::finito, this, [this] {
    ritardo_->stop();
    hide();
  });
  connect(annulla, &QPushButton::clicked, this, [this] { lavoro_.annulla(); });
}

void PannelloAvanzamento::resizeEvent(QResizeEvent*) {
  const int w = width(), h = height();
  barra->setGeometry(0, 0, frazione(0.75, w), h);
  annulla->setGeometry(frazione(0.77, w), 0, w - frazione(0.77, w), h);
}

void VistaGrafico::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (!procedura_) return;
  TelaQt tela(p);
  Grafico g(tela, width(), height());
  g.procedura_disegno = procedura_;
  disegna_finestra(g);
}

}  // namespace quintaro
