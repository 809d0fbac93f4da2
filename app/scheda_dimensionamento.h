// The "Dimensionamento" tab of the "Studi" window: the smallest heat pump that keeps the
// room in its band over the season, for the current wall, province and data.
#pragma once
#include "app/scheda_studio.h"
#include "studi/dimensionamento.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace quintaro {

class SchedaDimensionamento : public SchedaStudio {
  Q_OBJECT
 public:
  SchedaDimensionamento(ContestoStudi& contesto, QWidget* genitore = nullptr);

  QString titolo() const override { return "Dimensionamento"; }
  void inizia() override;
  void disponi(QSize area) override;
  LavoroStudio* lavoro() override { return lavoro_; }

  // The last study shown (none before the first "Calcola", or after a cancelled one).
  const Dimensionamento* risultato() const { return mostrato_ ? &risultato_ : nullptr; }

  QLabel* dati;            // the room and heat pump data the study uses
  QLabel* etichetta_ore;   // "Ore ammesse sotto la banda"
  QSpinBox* ore;           // the limit of hours
  QPushButton* calcola;    // "Calcola"
  QPushButton* stampa;     // "Stampa": the study's report in the report window
  QPushButton* salva;      // "salva immagine": the chart as PNG or SVG
  PannelloAvanzamento* avanzamento;
  QLabel* esito;           // the chosen size, or why there is none
  QTableWidget* tabella;   // one row per size tried
  VistaGrafico* grafico;

 public slots:
  void calcola_click();
  void stampa_click();
  void salva_click();

 private:
  void mostra(bool annullato);
  LavoroStudio* lavoro_;
  Dimensionamento risultato_;  // written by the worker, read once it has ended
  bool mostrato_ = false;
};

}  // namespace quintaro
