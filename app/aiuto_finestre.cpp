/*
 * Gives a window an F1 shortcut and a Help button that call the same callback, and keeps the
 * button in the window's bottom-right corner. collega_aiuto builds both, then installs an
 * AngoloAiuto event filter that places the button again on every resize or show. cima_aiuto
 * computes the same top edge, so other code can stop its drawings above it.
 */
#include "app/aiuto_finestre.h"

#include <QEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>

#include "app/interfaccia.h"

namespace quintaro {

namespace {

// Keeps the button in the bottom-right corner whatever size the window lays itself out at.
class AngoloAiuto : public QObject {
 public:
  AngoloAiuto(QWidget* finestra, QPushButton* bottone)
      : QObject(finestra), finestra_(finestra), bottone_(bottone) {}

  void disponi() {
    // The button is a fourteenth of the window's width but at least 90 px: a 1400 px window gives
    // 100, a 700 px window gives 90.
    const int w = std::max(90, finestra_->width() / 14);
    const int h = std::max(28, finestra_->height() / 26);
    bottone_->setGeometry(finestra_->width() - w - 8, cima_aiuto(*finestra_), w, h);
    bottone_->raise();
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == finestra_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show)) disponi();
    return false;
  }

 private:
  QWidget* finestra_;
  QPushButton* bottone_;
};

}  // namespace

int cima_aiuto(const QWidget& finestra) {
  // This must use the same height formula and 8 px margin as disponi, or drawings would overlap
  // the button.
  return finestra.height() - std::max(28, finestra.height() / 26) - 8;
}

QPushButton* collega_aiuto(QWidget* finestra, std::function<void()> apri) {
  auto* bottone = new QPushButton("&Help", finestra);
  bottone->setAutoDefault(false);
  bottone->setToolTip("Apre il manuale al capitolo di questa finestra (F1)");
  imposta_font(bottone, 12);
  QObject::connect(bottone, &QPushButton::clicked, finestra, apri);
  auto* f1 = new QShortcut(QKeySequence::HelpContents, finestra);
  f1->setContext(Qt::WindowShortcut);
  QObject::connect(f1, &QShortcut::activated, finestra, apri);
  auto* angolo = new AngoloAiuto(finestra, bottone);
  finestra->installEventFilter(angolo);
  angolo->disponi();
  return bottone;
}

}  // namespace quintaro
