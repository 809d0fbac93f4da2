// The graph window: one chart at a time, drawn through the plotting layer on the window's
// own canvas whenever it paints, with "Uscita" and "salva immagine".
#pragma once
#include "app/interfaccia.h"
#include <string>

#include "graphs/file_svg.h"
#include "graphs/grafico.h"

class QPushButton;

namespace quintaro {

struct Calcolo;
class Dialoghi;
class Messaggi;

class TForm8 : public FinestraModale {
  Q_OBJECT
 public:
  TForm8(Dialoghi& dialoghi, Messaggi& messaggi, QWidget* genitore = nullptr);

  // The chart `quale` (1, 2 time histories, 3 power distribution) of `c`; `c` must outlive
  // the showing.
  void imposta(const Calcolo& c, int quale);
  // A chart kept from a run, offering the file name taken then.
  void imposta(const Calcolo& c, const GraficoCalcolo& g);
  void inizia() override;
  void disponi(QSize schermo);

  ProceduraDisegno procedura_disegno;  // empty: nothing is drawn
  std::string nome_proposto;           // file name offered by "salva immagine"
  int disegni = 0;                     // times the chart was drawn (repaints)

  QPushButton* Uscita;
  QPushButton* salva_immagine;

 public slots:
  void termina();
  void salva_immagine_click();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  Dialoghi& dialoghi_;
  Messaggi& messaggi_;
};

}  // namespace quintaro
