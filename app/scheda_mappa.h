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
  void changeEvent(QEvent* e) override;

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


  // The outline and capitals the map is drawn on.
  std::shared_ptr<const DatiMappa> dati_mappa() const { return dati_mappa_; }
  QLabel* etichetta_grandezza;
  QComboBox* grandezza;     // the quantity drawn

  // The study shown (none before the first "Calcola", or after a cancelled one).
  const StudioMappa* risultato() const { return mostrato_ ? &risultato_ : nullptr; }
  QLabel* sotto_mouse;      // province and value under the mouse
  VistaMappa* mappa;
  QTableWidget* tabella;    // the 110 provinces, sortable by any column

 signals:
  // A click on the map made a province the current one.
  void provincia_cambiata();

 public slots:
  void grandezza_cambiata();
  void scegli_provincia(int indice);

 protected:
  void disponi_corpo(const Spazi& s) override;
  std::string intestazione() override;
  // The wall and the data: the map covers every province.
  std::vector<Ingresso> ingressi() const override;
 public:
  void leggi_impostazioni(const ImpostazioniStudi& i) override;
  void scrivi_impostazioni(ImpostazioniStudi& i) const override;
 protected:
  void avvia_studio() override;
  void studio_finito(bool annullato) override;
  // The map, 1600 × 1200.
  Disegno disegno_da_salvare() const override;

 private:
  GrandezzaMappa scelta() const;
  void riempi();
  StudioMappa risultato_;  // written by the worker, read once it has ended
  std::shared_ptr<DatiMappa> dati_mappa_;
};

}  // namespace quintaro
