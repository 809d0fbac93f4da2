// The wall editor's layer grid: rows 1..8 are the layers (text, conductivity or
// conductance, thickness, resistance, material number), row 9 the surface resistance of an
// opaque wall, row 10 the R and K summary. The grid keeps the material number of each row,
// which its "cod " column only shows, and knows its cell rules: which cells are typed, how a
// cell reads as a number, which rows make the wall and what they add up to.
#pragma once
#include <QTableWidget>
#include <array>
#include <cstdint>
#include <string>

#include "data/archivio.h"

namespace quintaro {

struct Tmateriale;

class GrigliaStrati : public QTableWidget {
  Q_OBJECT
 public:
  explicit GrigliaStrati(QWidget* genitore = nullptr);

  static constexpr int righe_strato = 8;
  static const char* const intestazioni[6];
  // Each column's quantity and unit, shown as the caption's tooltip.
  static const char* const spiegazioni[6];

  // Cell (row 1..10, column 1..5) as the description counts them. Setting a cell is typing
  // it: the grid says it changed (signals blocked by the callers that fill it).
  QString cella(int riga, int colonna) const;
  void imposta_cella(int riga, int colonna, const QString& testo);
  // Columns 1..5 of row r emptied, quietly.
  void svuota_riga(int r);
  // Cell (row 1..8, column) made current and open for typing.
  void apri_cella(int riga, int colonna);
  // A cell that cannot be read, shown in red (or back to normal).
  void segna(int riga, int colonna, bool errata);
  // Column widths, row height and font for a screen of width sw and height sh.
  void disponi(int sw, int sh);
  // Height left under the grid, within the band the window gives it, after disponi.
  int spazio_sotto = 0;

  // Material number of each layer row [1..8] (0 = none).
  std::array<std::int32_t, max_strati_parete + 1> codici{};

  // Rows 1..8 from wall p (layer j in row j), quietly; the material numbers from p.
  void mostra(const Tparete& p);
  // Material m into row r: text and conductivity; thickness and resistance stay.
  void metti_materiale(int r, std::int32_t m, const Tmateriale& mat);
  // Row r removed (the rows below move up, row 8 emptied) or an empty row inserted at r
  // (the rows below move down; row 8 must be empty: see riga_8_occupata).
  void cancella_riga(int r);
  void inserisci_riga(int r);
  bool riga_8_occupata() const;

  // Numbers of columns 2..4 of rows 1..8 (an empty cell is 0). False when a cell is neither
  // empty nor a number: `errate` lists them ("- riga r, colonna ...") and, with `segna_errate`,
  // they are marked.
  using Numeri = double[max_strati_parete + 1][5];
  bool numeri(Numeri& v, std::string* errate, bool segna_errate);
  // A layer row: its text is neither empty nor a number (the rows a stored wall keeps).
  bool riga_di_strato(int r) const;
  // Surface resistance of an opaque wall at position index 0..2 into row 9 (emptied for
  // another type); returns the value K uses.
  double resistenza_liminare(int posizione, int tipo);
  // R of every layer row into column 4 and the summary into row 10: the wall as the grid
  // holds it, its layer rows in order wherever they are. Returns K (0 without layers).
  double calcola(const Numeri& v, int posizione, int tipo);
  // The summary emptied of its K: the grid holds a cell that cannot be read.
  void senza_risultato();

 protected:
  // Typing always goes to the current cell: a letter typed while a click is still deciding
  // whether to edit must not jump to the row whose text starts with it.
  void keyboardSearch(const QString&) override {}
};

}  // namespace quintaro
