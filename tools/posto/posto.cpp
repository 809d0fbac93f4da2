// quintaro-posto: shows one full-screen window of the desktop program (main window, studies,
// wall editor, a chart) with the shipped data and prints its X window id once it is shown, so
// that tools/posto_finestre.sh can read where the window manager put its frame. Meant for Xvfb.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>

#include "app/programma.h"
#include "data/dati.h"

using namespace quintaro;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setFont(font_finestra(10));
  const char* quale = argc > 1 ? argv[1] : "principale";
  MessaggiFinestra messaggi;
  DialoghiQt dialoghi;
  Programma p(argc > 2 ? argv[2] : cartella_predefinita(), messaggi, dialoghi);
  p.principale.show();
  QPushButton* apre = nullptr;
  if (std::strcmp(quale, "studi") == 0) apre = p.principale.BitBtn11;
  else if (std::strcmp(quale, "pareti") == 0) apre = p.principale.BitBtn8;
  else if (std::strcmp(quale, "principale") != 0) {
    std::fprintf(stderr, "quintaro-posto: finestra sconosciuta: %s (principale, studi, pareti)\n",
                 quale);
    return 2;
  }
  if (apre) QTimer::singleShot(200, apre, &QPushButton::click);
  // The window asked for, once it is up (a modal one runs inside the click).
  QTimer::singleShot(apre ? 800 : 300, [&p, apre] {
    QWidget* w = apre ? QApplication::activeModalWidget() : &p.principale;
    if (!w) w = &p.principale;
    std::printf("0x%llx\n", static_cast<unsigned long long>(w->winId()));
    std::fflush(stdout);
  });
  return app.exec();
}
