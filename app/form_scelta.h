// The output options window: what the report of the run holds, how many days, from which
// day. It gives the choice to "Calcola" or cancels the run.
#pragma once
#include "app/interfaccia.h"
#include <optional>

#include "report/esecuzione.h"

class QRadioButton;
class QGroupBox;
class QButtonGroup;
class QLabel;
class QPushButton;

namespace quintaro {

class FrecceUpDown;

class TForm4 : public FinestraModale {
  Q_OBJECT
 public:
  explicit TForm4(QWidget* genitore = nullptr);

  void inizia() override;
  void disponi(QSize schermo);
  // The confirmed choice; nullopt when the window was left without "Calcola".
  std::optional<SceltaCalcolo> scelta() const;

  QRadioButton* RadioButton1;  // "cicli/bilanci termici"
  QRadioButton* RadioButton2;  // "cicli/temperature nodi"
  QRadioButton* RadioButton3;  // "orario"
  QRadioButton* RadioButton4;  // "solo bilanci globali"
  QRadioButton* RadioButton5;  // "valori critici"
  QGroupBox* RadioGroup1;      // "numero giorni "
  QRadioButton* giorni[3];
  QButtonGroup* gruppo_giorni;
  QLabel* Label1;  // day
  QLabel* Label2;  // month
  QLabel* Label3;  // "giorno iniziale"
  QLabel* Label4;  // "mese"
  FrecceUpDown* UpDown1;
  FrecceUpDown* UpDown2;
  QPushButton* BitBtn1;  // "Calcola"
  QPushButton* BitBtn2;  // "Esci senza effettuare il calcolo"
  QLabel* avviso;        // a choice whose detailed table the report cannot hold whole
  // Under each choice, in the order of RadioButton1..5: what it writes, which charts.
  QLabel* descrizioni[5];

  // The time step of the coming run, for the size of the detailed table.
  double dt_calcolo = 240;
  // The choice shown at activation instead of the start-up one (an open project's).
  std::optional<SceltaCalcolo> proposta;
  // The last confirmed choice: shown at the next activation when no project proposes one.
  const std::optional<SceltaCalcolo>& ultima() const { return ultima_; }

  // The day count chosen (0 for none).
  int numero_giorni() const;
  // The warning for the choice now set (empty when the table fits) and the lines under
  // the choices, for the days and dt now set.
  void aggiorna_avviso();

 public slots:
  void BitBtn1Click();
  void vai_fine();

 protected:
  void reject() override;  // title-bar close and Esc cancel the run

 private:
  bool confermato_ = false;
  std::uint16_t giorno_ = 22, mese_ = 12;
  std::optional<SceltaCalcolo> ultima_;
};

}  // namespace quintaro
