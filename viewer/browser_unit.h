// The documentation viewer: the user manual of the data folder, shown and printed.
#pragma once
#include "app/interfaccia.h"
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QUrl;

namespace quintaro {

class Dialoghi;

inline constexpr const char* pagina_documentazione = "quintaro_novembre.htm";

class Tmiobrowser : public FinestraModale {
  Q_OBJECT
 public:
  // Messages in a box when `messaggi` is not given.
  Tmiobrowser(std::string cartella_dati, Dialoghi& dialoghi, QWidget* genitore = nullptr,
              Messaggi* messaggi = nullptr);

  void inizia() override;
  void disponi(QSize schermo);
  std::string percorso_pagina() const { return cartella_ + pagina_documentazione; }
  // The section (anchor of the manual, "f-dati") the next opening scrolls to; empty: the top.
  std::string sezione;
  // The section the last opening showed.
  std::string sezione_mostrata;

  QPushButton* SpeedButton2;  // "Esci"
  QTextBrowser* WebBrowser1;
  QPushButton* BitBtn1;  // "stampa"
  // The search in the page: the text ("Cerca"), the next and previous match (Enter and F3
  // go to the next, Shift+F3 to the previous), and the outcome ("non trovato").
  QLineEdit* cerca;
  QPushButton* precedente;
  QPushButton* successivo;
  QLabel* esito;

  // Selects and highlights the next (or previous) match of the search text, from the
  // current one, starting again at the other end of the page when it runs out; false,
  // with "non trovato", when the page does not hold the text.
  bool cerca_testo(bool indietro = false);

 public slots:
  void SpeedButton2Click();
  void BitBtn1Click();
  void segui_collegamento(const QUrl& indirizzo);

  private:
  void mostra_esito(const QString& testo, bool avviso);
  std::string cartella_;
  Dialoghi& dialoghi_;
  MessaggiFinestra in_finestra_;
  Messaggi& messaggi_;
};

// Shows the viewer modally, at section `sezione` of the manual when it is given.
void apri_documentazione(Tmiobrowser& viewer, const std::string& sezione = {});

}  // namespace quintaro
