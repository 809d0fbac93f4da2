// quintaro: the desktop program.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/programma.h"
#include "common/versione.h"

namespace {

// Answered before any window exists, so they work without a display.
bool opzioni_testo(int argc, char** argv, int& esito) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("quintaro %s\n", quintaro::versione_quintaro);
      esito = 0;
      return true;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf(
          "quintaro %s: simulazione in regime variabile di un ambiente riscaldato da pompa di\n"
          "calore con regolazione PI (programma a finestre; senza finestre: quintaro-batch).\n"
          "\n"
          "Uso: quintaro [--help | --version | --prova-schermo] [FILE.quintaro]\n"
          "  --prova-schermo  apre e chiude la connessione allo schermo: esito 0 se il\n"
          "                   programma a finestre può partire\n"
          "  FILE.quintaro    apre il progetto (comando \"Progetto\" della finestra principale)\n"
          "\n%s",
          quintaro::versione_quintaro, quintaro::aiuto_cartella_dati);
      esito = 0;
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  int esito = 0;
  if (opzioni_testo(argc, argv, esito)) return esito;
  QApplication app(argc, argv);  // without a reachable display Qt stops the program here
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--prova-schermo") == 0) return 0;
  QApplication::setApplicationName("Quintaro");
  QApplication::setApplicationVersion(quintaro::versione_quintaro);
  QApplication::setFont(quintaro::font_finestra(10));
  quintaro::carica_traduzioni(app);
  quintaro::MessaggiFinestra messaggi;
  quintaro::DialoghiQt dialoghi;
  const quintaro::CartellaDati dove = quintaro::trova_cartella_dati();
  if (dove.cartella.empty()) {
    std::fprintf(stderr, "quintaro: %s\n", dove.errore.c_str());
    // The program cannot start: an error, not a notice.
    QMessageBox::critical(nullptr, "Quintaro",
                          QString::fromStdString("Cartella dei dati personale: " + dove.errore));
    return 1;
  }
  if (!dove.errore.empty()) messaggi.mostra("Cartella dei dati personale: " + dove.errore);
  quintaro::carica_icona(dove.spedita.empty() ? dove.cartella : dove.spedita);
  quintaro::Programma programma(dove.cartella, messaggi, dialoghi, dove.spedita);
  programma.dati->cartella_utente = dove.copia_utente;
  programma.dati->da_unire = dove.da_unire;
  programma.principale.show();
  // A project named on the command line (a double click in the file manager) opens once the
  // main window is on screen, so its questions have a window to stand over.
  std::string da_aprire;
#ifdef _WIN32
  // argv is in the ANSI code page: Qt reads the command line as UTF-16.
  const QStringList argomenti = QCoreApplication::arguments();
  for (qsizetype i = 1; i < argomenti.size(); ++i)
    if (!argomenti[i].startsWith('-'))
      da_aprire = QDir::fromNativeSeparators(argomenti[i]).toStdString();
#else
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '-') da_aprire = argv[i];
#endif
  if (!da_aprire.empty())
    QTimer::singleShot(0, &programma.principale,
                       [&programma, da_aprire] { programma.principale.apri_progetto(da_aprire); });
  return app.exec();
}
