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

  // The tab's own controls, on the row of "Calcola" (a new one: aggiungi_controllo in the
  // constructor, its value in ingressi()).
  QLabel* etichetta_ore;   // "Ore ammesse sotto la banda"
  QSpinBox* ore;           // the limit of hours
  // "usa questa taglia": the selected row's size into the calculation data.
  QPushButton* usa_taglia;
  void usa_taglia_click();

  // The last study shown (none before the first "Calcola", or after a cancelled one).
  const Dimensionamento* risultato() const { return mostrato_ ? &risultato_ : nullptr; }
  QTableWidget* tabella;   // one row per size tried
  VistaGrafico* grafico;

 protected:
  // The room and heat pump data; the wall, province and data the result depends on.
  std::string intestazione() override;
 public:
  void leggi_impostazioni(const ImpostazioniStudi& i) override;
  void scrivi_impostazioni(ImpostazioniStudi& i) const override;
 protected:
  std::vector<Ingresso> ingressi() const override;
  // The study at the wall's own stable dt; its table, chart and report lines.
  void avvia_studio() override;
  void studio_finito(bool annullato) override;
  void scrivi_righe(Righe& r) override;
  // The table as wide as its columns, the chart beside it.
  void disponi_corpo(const Spazi& s) override;
  Disegno disegno_da_salvare() const override;

 private:
  void mostra_tabella();
  Dimensionamento risultato_;  // written by the worker, read once it has ended
};

}  // namespace quintaro
