// quintaro: the desktop program.
#include <QApplication>

#include "app/programma.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quintaro");
  QApplication::setFont(quintaro::font_finestra(10));
  quintaro::carica_traduzioni(app);
  quintaro::MessaggiFinestra messaggi;
  quintaro::DialoghiQt dialoghi;
  const std::string cartella = quintaro::cartella_predefinita();
  quintaro::carica_icona(cartella);
  quintaro::Programma programma(cartella, messaggi, dialoghi);
  programma.principale.show();
  return app.exec();
}
