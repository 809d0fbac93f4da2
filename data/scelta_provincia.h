// The selection window: a province (mode 1), a wall (mode 2) or an example (mode 3),
// chosen by one click on a list entry.
#pragma once
#include "app/interfaccia.h"
#include <cstdint>
#include <string>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace quintaro {

struct Calcolo;
struct Dati;
class Messaggi;

// List entries as the window shows them (entry k of the list is province k or wall k).
std::string intestazione_province();
std::string voce_provincia(const Dati& d, std::uint16_t k);
std::string intestazione_pareti();
std::string voce_parete(const Dati& d, std::uint16_t k);

class TForm3 : public FinestraModale {
  Q_OBJECT
 public:
  TForm3(Calcolo& c, Messaggi& messaggi, QWidget* genitore = nullptr);

  std::uint16_t modo_scelta = 1;  // 1 province, 2 wall, 3 example; set before showing
  bool scelto = false;            // a choice was made at the last showing

  void inizia() override;
  void disponi(QSize schermo);

  QListWidget* ListBox1;
  QListWidget* CheckListBox1;
  QPushButton* BitBtn1;  // "Esci nessuna scelta"

 public slots:
  void sceltaprov(QListWidgetItem* voce);
  void uscita();

  private:
  Calcolo& c_;
  Messaggi& messaggi_;
};

}  // namespace quintaro
