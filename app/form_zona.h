// The "Zona" window: the heated zone's elements (an archive wall, window or thermal bridge
// each, with its label, area or length and what lies beyond it), its floor area and volume,
// the running total of H and of the design heat load, and the "Carico termico di progetto"
// table. "Conferma" makes it the zone of the next "Calcola"; "Annulla", Esc or the close
// button leave the zone as it was (asking first when something was changed).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "app/interfaccia.h"
#include "zona/zona.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace quintaro {

struct Calcolo;
class Dialoghi;
class Messaggi;

// The design load's bars by element, drawn as the document draws them.
class GraficoPerdite : public QWidget {
 public:
  using QWidget::QWidget;
  std::optional<CaricoProgetto> carico;  // none: the controls give no load now

 protected:
  void paintEvent(QPaintEvent*) override;
};

class TZona : public FinestraModale {
  Q_OBJECT
 public:
  TZona(Calcolo& c, Dialoghi& dialoghi, Messaggi& messaggi, QWidget* genitore = nullptr);

  // The table's columns.
  enum Colonna { c_elemento, c_etichetta, c_quantita, c_unita, c_confine, c_valore, c_u, c_h, c_phi,
                 n_colonne };

  // Fills the window from the zone of the next "Calcola" (the single wall when none is set).
  void inizia() override;
  void disponi(QSize schermo);

  // The zone as the controls hold it now; false with the row and what is wrong.
  bool zona_scritta(Zona& z, std::string& errore) const;
  // A new row of an element of that type, its wall the first of the archive of that type
  // (a thermal bridge: ψ typed); false, with a message, when the archive has none.
  bool aggiungi(TipoElemento tipo);
  // Recomputes H and Φ of each row and the totals from the controls.
  void aggiorna();
  // The elements' combo of row r and its boundary's.
  QComboBox* scelta_elemento(int r) const;
  QComboBox* scelta_confine(int r) const;

  QLabel* etichetta_nome;
  QLineEdit* nome;
  QLabel* etichetta_pavimento;
  QLineEdit* pavimento;  // net floor area, m²
  QLabel* etichetta_volume;
  QLineEdit* volume;     // heated volume, m³
  QTabWidget* schede;
  QTableWidget* elementi;
  QTableWidget* carico;  // "Carico termico di progetto"
  GraficoPerdite* grafico_perdite;  // under it
  QLabel* totali;        // ΣH_T, H_V and the design load, or why there is none
  QPushButton* aggiungi_parete;
  QPushButton* aggiungi_finestra;
  QPushButton* aggiungi_ponte;
  QPushButton* togli;           // the selected row
  QPushButton* parete_singola;  // back to the single wall of "DATI calcolo"
  QPushButton* conferma;
  QPushButton* annulla;

 public slots:
  void confermaClick();

 protected:
  void reject() override;  // asks before dropping changes

 private:
  void metti_riga(int r, const ElementoZona& e);
  void confine_cambiato(int r);
  // Archive walls of a type: the combo's entries, with an element's own copy when the
  // archive no longer holds it as it was.
  void riempi_scelta(QComboBox* b, TipoElemento tipo, const ElementoZona* copia) const;
  std::optional<Zona> iniziale_;  // as shown at activation; nullopt: the single wall then
  Zona mostrata_;                 // what the controls held at activation
  std::vector<ElementoZona> copie_;   // each row's element as loaded or added
  std::vector<TipoElemento> tipi_;    // each row's type
  bool riempimento_ = false;          // filling: no recomputing at every cell
  bool singola_ = false;              // "parete singola" chosen
  Calcolo& c_;
  Dialoghi& dialoghi_;
  Messaggi& messaggi_;
};

}  // namespace quintaro
