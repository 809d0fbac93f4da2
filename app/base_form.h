// The main window: a text area, a status line and the row of commands from which every
// other window and every calculation starts.
#pragma once
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QPushButton;
class QTextEdit;

namespace quintaro {

struct Calcolo;
class Dialoghi;
class Finestre;
class Messaggi;

inline constexpr const char* titolo_principale =
    "Quintaro in regime variabile con pompa di calore e regolazione PI";

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  TForm1(Calcolo& c, Finestre& finestre, Dialoghi& dialoghi, Messaggi& messaggi,
         QWidget* genitore = nullptr);

  // Activation: title, layout, captions, empty text area, status line.
  void inizia();
  void disponi(QSize schermo);

  QTextEdit* Memo1;
  QLabel* stato;  // current province, wall of the next "Calcola", dt
  QPushButton* BitBtn1;   // "&USCITA"
  QPushButton* BitBtn2;   // "DATI calcolo"
  QPushButton* BitBtn3;   // "Calcola"
  QPushButton* BitBtn10;  // "Esempi"
  QPushButton* BitBtn4;   // "Stampa"
  QPushButton* BitBtn6;   // "Scelta località"
  QPushButton* BitBtn7;   // "Scelta parete"
  QPushButton* BitBtn8;   // "Pareti"
  QPushButton* BitBtn9;   // "Materiali"
  QPushButton* BitBtn5;   // "Documentazione"
  QPushButton* BitBtn11;  // "Studi"

 public slots:
  void avvia();
  void calcola();
  void BitBtn10Click();
  void BitBtn4Click();
  void BitBtn6Click();
  void BitBtn7Click();
  void BitBtn8Click();
  void BitBtn9Click();
  void BitBtn5Click();
  void BitBtn11Click();

 protected:
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  // Runs `esegui`; a refusal shows its message, an unstable wall offers its stable dt.
  bool esegui_con_offerta(const std::function<bool(std::string&)>& esegui);
  Calcolo& c_;
  Finestre& finestre_;
  Dialoghi& dialoghi_;
  Messaggi& messaggi_;
};

}  // namespace quintaro
