// The calculation data window: the parameters of the calculation in a two-column grid,
// stored back into the calculation state when the window closes.
#pragma once
#include "app/interfaccia.h"
#include <QString>
#include <array>
#include <string>
#include <vector>

class QTableWidget;
class QPushButton;

namespace quintaro {

struct Calcolo;
class Messaggi;

class TForm2 : public FinestraModale {
  Q_OBJECT
 public:
  TForm2(Calcolo& c, Messaggi& messaggi, QWidget* genitore = nullptr);

  static constexpr int righe_griglia = 15;
  static constexpr int righe_valori = 14;  // rows 0..13 hold values

  void inizia() override;
  void disponi(QSize schermo);
  // Stores the grid into the calculation state. A cell left as it was shown keeps its
  // value exactly; an edited cell takes the typed number ("," or "." as decimal point);
  // a cell that is not a number keeps the old value and is named in one warning.
  void cattura();

  QTableWidget* StringGrid1;
  QPushButton* BitBtn1;  // "&ESCI e SALVA in memoria"

 protected:
  void done(int r) override;  // every way of closing stores the grid

 private:
  Calcolo& c_;
  Messaggi& messaggi_;
  std::array<QString, righe_valori> mostrato_;  // the texts put in the cells at activation
};

}  // namespace quintaro
