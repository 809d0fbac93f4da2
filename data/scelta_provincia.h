// The selection window: a province (mode 1), a wall (mode 2) or an example (mode 3),
// chosen by one click on a list entry.
#pragma once
#include "app/interfaccia.h"
#include <cstdint>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;
class QPushButton;

namespace quintaro {

struct Calcolo;
struct Dati;
class Messaggi;

// List entries as the window shows them (entry k of the list is province k or wall k).
std::string intestazione_province();
std::string voce_provincia(const Dati& d, std::uint16_t k);
// The walls' name column is `nome` characters wide: names longer are cut there (the entry's
// tooltip holds the whole name), shorter ones padded so that K keeps its column.
std::string intestazione_pareti(std::size_t nome = 30);
std::string voce_parete(const Dati& d, std::uint16_t k, std::size_t nome = 30);

class TForm3 : public FinestraModale {
  Q_OBJECT
 public:
  TForm3(Calcolo& c, Messaggi& messaggi, QWidget* genitore = nullptr);

  std::uint16_t modo_scelta = 1;  // 1 province, 2 wall, 3 example; set before showing
  bool scelto = false;            // a choice was made at the last showing

  void inizia() override;
  void disponi(QSize schermo);

  QListWidget* ListBox1;  // walls (mode 2)
  // Provinces (mode 1): a table with headings, sorted by name or by any column clicked,
  // filtered as the user types in `cerca` (name or code).
  QLineEdit* cerca;
  QTreeWidget* elenco_province;
  enum ColonnaProvince { col_numero, col_nome, col_altitudine, col_gradi_giorno, col_progetto, col_zona };
  // The row of province k, wherever sorting put it; nullptr when there is none.
  QTreeWidgetItem* riga_provincia(std::uint16_t k) const;
  // Rows shown by the filter, in their order on screen.
  std::vector<std::uint16_t> province_visibili() const;
  QListWidget* CheckListBox1;
  QPushButton* BitBtn1;  // "Esci nessuna scelta"

 public slots:
  void sceltaprov(QListWidgetItem* voce);
  void scegli_provincia(QTreeWidgetItem* riga);
  void filtra(const QString& testo);
  void uscita();

  private:
  // The wall list with names `caratteri_nome_` wide (set by the layout), current row kept.
  void riempi_pareti();
  std::size_t caratteri_nome_ = 30;
  Calcolo& c_;
  Messaggi& messaggi_;
};

}  // namespace quintaro
