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
  const quintaro::CartellaDati dove = quintaro::trova_cartella_dati();
  if (!dove.errore.empty()) messaggi.mostra("Cartella dei dati personale: " + dove.errore);
  quintaro::carica_icona(dove.spedita.empty() ? dove.cartella : dove.spedita);
  quintaro::Programma programma(dove.cartella, messaggi, dialoghi);
  programma.dati->cartella_utente = dove.copia_utente;
  programma.principale.show();
  return app.exec();
}
