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
  // The heat pump's size at A7/W35 in kW: the balance temperature (row 11) seen as a
  // catalogue gives it, for the wall of "Calcola"; each computed from the other.
  static constexpr int riga_potenza = 14, riga_bilancio = 11;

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
  QString potenza_mostrata_;  // the size's text as last computed (not typed)
  bool aggiorno_ = false;     // a cell being set by the window, not by the user
  void cella_cambiata(int riga);
  // The size of balance temperature t with c's data; empty with the reason in `perche`.
  QString testo_potenza(double t, std::string* perche = nullptr);
};

}  // namespace quintaro
