// The "Mappa d'Italia" tab of the "Studi" window: the current wall, room and data in every
// province at once, on a map beside a sortable table of the provinces.
#pragma once
#include <memory>

#include "app/scheda_studio.h"
#include "graphs/mappa_italia.h"
#include "studi/calcolo_mappa.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace quintaro {

// The map drawn through the plotting layer; tells which province is under the mouse and
// which one was clicked.
class VistaMappa : public QWidget {
  Q_OBJECT
 public:
  explicit VistaMappa(QWidget* genitore = nullptr);
  void imposta(std::shared_ptr<const DatiMappa> d, std::shared_ptr<const Mappa> m);
  const DisposizioneMappa& disposizione() const { return disp_; }

 signals:
  void sopra(int indice);   // index of Mappa::valori, -1 when none
  void scelta(int indice);  // a click on a province's disc

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent*) override;

 private:
  void ridisponi();
  std::shared_ptr<const DatiMappa> dati_;
  std::shared_ptr<const Mappa> mappa_;
  DisposizioneMappa disp_;
  int sopra_ = -1;
};

class SchedaMappa : public SchedaStudio {
  Q_OBJECT
 public:
  SchedaMappa(ContestoStudi& contesto, QWidget* genitore = nullptr);

  QString titolo() const override { return "Mappa d'Italia"; }
  void inizia() override;
  void disponi(QSize area) override;
  LavoroStudio* lavoro() override { return lavoro_; }

  // The study shown (none before the first "Calcola", or after a cancelled one).
  const StudioMappa* risultato() const { return mostrato_ ? &risultato_ : nullptr; }
  // The outline and capitals the map is drawn on.
  std::shared_ptr<const DatiMappa> dati_mappa() const { return dati_mappa_; }

  QLabel* dati;             // the wall and room the map uses
  QLabel* etichetta_grandezza;
  QComboBox* grandezza;     // the quantity drawn
  QPushButton* calcola;     // "Calcola"
  QPushButton* salva;       // "salva immagine"
  PannelloAvanzamento* avanzamento;
  QLabel* esito;            // what was computed, what is missing
  QLabel* sotto_mouse;      // province and value under the mouse
  VistaMappa* mappa;
  QTableWidget* tabella;    // the 110 provinces, sortable by any column

 signals:
  // A click on the map made a province the current one.
  void provincia_cambiata();

 public slots:
  void calcola_click();
  void salva_click();
  void grandezza_cambiata();
  void scegli_provincia(int indice);

 private:
  GrandezzaMappa scelta() const;
  void mostra(bool annullato);
  void riempi();
  LavoroStudio* lavoro_;
  StudioMappa risultato_;  // written by the worker, read once it has ended
  std::shared_ptr<DatiMappa> dati_mappa_;
  bool mostrato_ = false;
};

}  // namespace quintaro
