// The wall editor's section panel: the drawing of the wall in the grid or of the archived
// wall shown, redrawn whenever the editor shows a wall, and "salva immagine" (PNG or SVG).
#pragma once
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "studi/sezione.h"

class QPushButton;

namespace quintaro {

struct Calcolo;
struct Dati;
struct Tparete;
class Dialoghi;
class Messaggi;

class PannelloSezione : public QWidget {
  Q_OBJECT
 public:
  explicit PannelloSezione(Messaggi& messaggi, QWidget* genitore = nullptr);
  ~PannelloSezione() override;

  // Wall p at the design temperature of the calculation's province, with its surface
  // resistances; a wall that cannot be drawn shows why.
  void mostra_parete(const Tparete& p, std::uint16_t numero, const Dati& d, const Calcolo& c);
  void svuota();
  // The file dialogs of "salva immagine" (the real ones unless a test gives its own).
  void usa_dialoghi(Dialoghi& dialoghi) { dialoghi_ = &dialoghi; }

  std::optional<Sezione> sezione;  // what is drawn
  std::string errore;              // why nothing is drawn
  int disegni = 0;                 // paints of the drawing
  QPushButton* salva;              // "salva immagine"

 public slots:
  void salva_click();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  Messaggi& messaggi_;
  std::unique_ptr<Dialoghi> propri_;
  Dialoghi* dialoghi_;
};

}  // namespace quintaro
