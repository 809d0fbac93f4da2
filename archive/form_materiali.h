// The materials window: the materials archive in an editable grid, saved back to
// "materiali.csv" on "Salva ed ESCI" (with the offer to update the walls that keep an old
// conductivity), and its list copied into the report window.
#pragma once
#include "app/interfaccia.h"
#include <functional>
#include <vector>

#include "data/archivio.h"

class QKeyEvent;
class QTableWidget;
class QPushButton;

namespace quintaro {

struct Calcolo;
struct Dati;
class Dialoghi;
class Messaggi;

class Tmateriali : public FinestraModale {
  Q_OBJECT
 public:
  // `d` is the archive the window edits; the list goes into the report lines of `c`.
  Tmateriali(Dati& d, Calcolo& c, Dialoghi& dialoghi, Messaggi& messaggi,
             QWidget* genitore = nullptr);

  static constexpr int righe_materiali = 200;  // one row a material, under the headings

  // Activation: layout, captions, grid refilled from the archive.
  void inizia() override;
  void disponi(QSize schermo);

  // Shows the report window with the lines just written (the main window's seam).
  std::function<void()> mostra_tabulato;

  QTableWidget* StringGrid2;  // row r - 1 is material r; the headings are the fixed row
  QPushButton* BitBtn1;       // "Esci"
  QPushButton* BitBtn2;       // "Salva ed ESCI"
  QPushButton* BitBtn3;       // "Stampa"

 public slots:
  void vai_stampa();
  void BitBtn2Click();
  // "Esci" and the close box with edits not saved ask whether to save them, discard them or
  // stay.
  void reject() override;

 protected:
  // Escape cancels a cell edit (the cell editor takes it) and never closes the window.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  Dati& d_;
  Calcolo& c_;
  Dialoghi& dialoghi_;
  Messaggi& messaggi_;
  bool modificata_ = false;
  bool caricando_ = false;
  // What the grid was filled from, the file version it derives from and that file's
  // record: the archive at activation, or the merge with the file another program saved.
  std::vector<Tmateriale> mostrati_, base_;
  Impronta impronta_;
  void riempi(const std::vector<Tmateriale>& materiali);
  // After a save refused because another program saved the file: the file as it is now
  // merged with the grid's materials, shown in the grid to be saved again.
  void unisci_con_il_file(const std::vector<Tmateriale>& miei);
  // After the materials are saved: the walls whose layers keep the old conductivity of a
  // changed material, offered for update (the wall file saved with them).
  void offri_aggiornamento_pareti(const std::vector<Tmateriale>& prima);
};

}  // namespace quintaro
