// What every window shares: the screen it lays itself out on, its fonts, the message box,
// and the standard dialogs behind one seam so that tests never meet a modal window.
#pragma once
#include <QDialog>
#include <QFont>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/messaggi.h"

class QApplication;
class QPrinter;
class QAbstractButton;
class QLabel;
class QToolButton;

namespace quintaro {

// The screen the windows are sized on: the usable area of the primary screen.
QSize dimensione_schermo();
// Top-left corner of that area.
QPoint origine_schermo();

// Fonts by the names the windows were designed with; the Windows faces map to their
// metric-compatible free faces when missing ("Courier New" -> Liberation Mono,
// "Times New Roman" -> Liberation Serif, "MS Sans Serif"/"Arial" -> Liberation Sans).
QFont font_di(const std::string& nome, int punti);
// Qt's own texts (standard dialogs) in Italian, when the translations are installed.
void carica_traduzioni(QApplication& app);

// The windows' ordinary face at a size in points.
QFont font_finestra(int punti);
void imposta_font(QWidget* w, int punti);

// Messages in a modal box over the active window.
class MessaggiFinestra : public Messaggi {
 public:
  void mostra(const std::string& testo) override;
};

// Standard dialogs. Every window asks through this, so tests answer them in place.
class Dialoghi {
 public:
  virtual ~Dialoghi() = default;
  // File name for saving; `filtri` as QFileDialog takes them. nullopt when cancelled.
  virtual std::optional<QString> file_da_salvare(QWidget* genitore, const QString& filtri,
                                                 const QString& proposto) = 0;
  // Print dialog; false when cancelled.
  virtual bool stampante(QWidget* genitore, QPrinter& stampante) = 0;
  // Page set-up dialog; false when cancelled.
  virtual bool pagina(QWidget* genitore, QPrinter& stampante) = 0;
  // A yes/no question; true for yes.
  virtual bool domanda(QWidget* genitore, const std::string& testo) = 0;
  // A question answered by one of `bottoni`; returns its index. `predefinito` is the
  // button Enter and Escape choose: always the safe answer. Without a box to show (a
  // double that does not answer) the safe answer is the reply.
  virtual int scegli(QWidget* genitore, const std::string& testo,
                     const std::vector<std::string>& bottoni, int predefinito);
  // A link that leaves the program: the system browser.
  virtual void apri_esterno(const QUrl& indirizzo) = 0;
};

class DialoghiQt : public Dialoghi {
 public:
  std::optional<QString> file_da_salvare(QWidget* genitore, const QString& filtri,
                                         const QString& proposto) override;
  bool stampante(QWidget* genitore, QPrinter& stampante) override;
  bool pagina(QWidget* genitore, QPrinter& stampante) override;
  bool domanda(QWidget* genitore, const std::string& testo) override;
  int scegli(QWidget* genitore, const std::string& testo, const std::vector<std::string>& bottoni,
             int predefinito) override;
  void apri_esterno(const QUrl& indirizzo) override;
};

// A horizontal up-down control: two arrow buttons that step a position within a range.
class FrecceUpDown : public QWidget {
  Q_OBJECT
 public:
  FrecceUpDown(int minimo, int massimo, QWidget* genitore = nullptr);
  int posizione() const { return posizione_; }
  void imposta_posizione(int p);
  QToolButton* giu() const { return giu_; }
  QToolButton* su() const { return su_; }

 signals:
  void cambiata(int posizione);

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  int minimo_, massimo_, posizione_;
  QToolButton* giu_;
  QToolButton* su_;
};

// A modal window that lays itself out and resets its choices at every activation.
class FinestraModale : public QDialog {
 public:
  using QDialog::QDialog;
  virtual void inizia() = 0;

 protected:
  void showEvent(QShowEvent* e) override;
};

// Integer part of a fraction of a length (the windows' sizes are truncated).
inline int frazione(double f, int lunghezza) { return static_cast<int>(f * lunghezza); }

}  // namespace quintaro
