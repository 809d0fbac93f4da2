// The "Confronto pareti" tab of the "Studi" window: 2 to 6 walls of the archive on the
// current province, room and data, each at its own stable dt; the table, the charts and a
// section per wall.
#pragma once
#include <string>

#include "app/scheda_studio.h"
#include "studi/confronto.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace quintaro {

class SchedaConfronto : public SchedaStudio {
  Q_OBJECT
 public:
  SchedaConfronto(ContestoStudi& contesto, QWidget* genitore = nullptr);

  QString titolo() const override { return "Confronto pareti"; }
  void inizia() override;
  void disponi(QSize area) override;
  LavoroStudio* lavoro() override { return lavoro_; }

  // The last comparison shown (none before the first "Calcola", or after a cancelled one).
  const Confronto* risultato() const { return mostrato_ ? &risultato_ : nullptr; }
  // Wall w (1..) checked or not in the list.
  void scegli(std::uint16_t w, bool scelta);

  QLabel* dati;            // province and room the comparison uses
  QLabel* etichetta_pareti;
  QListWidget* pareti;     // the archive, a check box per wall
  QPushButton* calcola;    // "Calcola"
  QPushButton* stampa;     // "Stampa": the table in the report window
  QPushButton* salva;      // "salva immagine": the drawing shown, PNG or SVG
  PannelloAvanzamento* avanzamento;
  QLabel* esito;           // what was compared, or why not
  QTableWidget* tabella;   // a row per figure, a column per wall
  QComboBox* disegno;      // which drawing is shown: the two charts, then a section per wall
  VistaGrafico* grafico;

 public slots:
  void calcola_click();
  void stampa_click();
  void salva_click();
  void mostra_disegno(int indice);

 private:
  void mostra(bool annullato);
  ProceduraDisegno procedura(int indice) const;
  LavoroStudio* lavoro_;
  Confronto risultato_;   // written by the worker, read once it has ended
  bool riuscito_ = false;
  std::string errore_;
  bool mostrato_ = false;
};

}  // namespace quintaro
