// The wall editor's panel of periodic characteristics (UNI EN ISO 13786, 24 h) of the wall
// the grid holds: one row a quantity, headings across both columns, the node-model warning
// in red.
#pragma once
#include <QTableWidget>
#include <cstdint>

namespace quintaro {

struct Calcolo;
struct Dati;
struct Tparete;

class PannelloCaratteristiche : public QTableWidget {
  Q_OBJECT
 public:
  explicit PannelloCaratteristiche(QWidget* genitore = nullptr);
  // The characteristics of wall p (number `numero`, for its messages).
  void mostra(const Tparete& p, std::uint16_t numero, const Dati& d, const Calcolo& c);
  void svuota() { setRowCount(0); }
  // Rows sized again for a new width.
  void adatta();
};

}  // namespace quintaro
