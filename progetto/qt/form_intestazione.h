// The window of a project's header: title, client, site, designer and notes, which head the
// report. "Conferma" keeps what was typed; "Annulla", Esc or the close button leave it.
#pragma once
#include "app/interfaccia.h"
#include "progetto/intestazione.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quintaro {

class TFormIntestazione : public FinestraModale {
  Q_OBJECT
 public:
  explicit TFormIntestazione(QWidget* genitore = nullptr);

  // The header to edit; shown at the next activation.
  void imposta(const Intestazione& i);
  // The header as confirmed (the one given when the window was left otherwise).
  const Intestazione& intestazione() const { return intestazione_; }
  bool confermata() const { return confermata_; }

  void inizia() override;
  void disponi(QSize schermo);

  QLabel* etichette[5];
  QLineEdit* titolo;
  QLineEdit* committente;
  QLineEdit* luogo;
  QLineEdit* progettista;
  QPlainTextEdit* note;
  QLabel* avviso;  // the notes' length against their limit
  QPushButton* conferma;
  QPushButton* annulla;

 public slots:
  void confermaClick();

 private:
  Intestazione intestazione_;
  bool confermata_ = false;
};

}  // namespace quintaro
