// The "Confronto pareti" tab of the "Studi" window: 2 to 6 walls of the archive on the
// current province, room and data, each at its own stable dt; the table, the charts and a
// section per wall.
#pragma once
#include <memory>
#include <string>

#include "app/scheda_studio.h"
#include "studi/confronto.h"

class QComboBox;
class QLabel;
class QListWidget;
class QTableWidget;

namespace quintaro {

class SchedaConfronto : public SchedaStudio {
  Q_OBJECT
 public:
  SchedaConfronto(ContestoStudi& contesto, QWidget* genitore = nullptr);


  // Wall w (1..) checked or not in the list.
  void scegli(std::uint16_t w, bool scelta);
  // The tab's own controls, in the left column.
  QLabel* etichetta_pareti;
  QListWidget* pareti;     // the archive, a check box per wall
  // With a zone open: the opaque element whose wall the walls compared replace (its row in
  // the zone, 1-based, as item data); hidden otherwise.
  QLabel* etichetta_elemento;
  QComboBox* elemento;

  // The last comparison shown (none before the first "Calcola", or after a cancelled one).
  const Confronto* risultato() const { return mostrato_ ? &risultato_ : nullptr; }
  QTableWidget* tabella;   // a row per figure, a column per wall
  QComboBox* disegno;      // which drawing is shown: the two charts, then a section per wall
  VistaGrafico* grafico;

 public slots:
  void mostra_disegno(int indice);

 protected:
  // Province and room; the list follows the archive.
  std::string intestazione() override;
 public:
  void leggi_impostazioni(const ImpostazioniStudi& i) override;
  void scrivi_impostazioni(ImpostazioniStudi& i) const override;
 protected:
  void avvia_studio() override;
  // The province, the data and the walls compared.
  std::vector<Ingresso> ingressi() const override;
  void disponi_corpo(const Spazi& s) override;
  void studio_finito(bool annullato) override;
  void scrivi_righe(Righe& r) override;
  // The drawing shown.
  Disegno disegno_da_salvare() const override;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  // The refused walls' "rifiutata" in dark red while the table is current, greyed with it
  // once out of date.
  void colora_rifiutate();
  ProceduraDisegno procedura(int indice) const;
  Confronto risultato_;   // written by the worker, read once it has ended
  // The room and heat pump the result was run with (its under-sizing warnings).
  std::shared_ptr<const Calcolo> base_risultato_;
  bool riuscito_ = false;
  std::string errore_;
  std::vector<std::uint16_t> pareti_confrontate_;
  std::size_t elemento_confrontato_ = 0;  // the zone's element of the result (0: no zone)
};

}  // namespace quintaro
