// What every window shares: the screen it lays itself out on, its fonts, the message box,
// and the standard dialogs behind one seam so that tests never meet a modal window.
#pragma once
#include <QDialog>
#include <QFont>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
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
  // As file_da_salvare, with the file type (filter) the user chose; the dialog itself does
  // not ask about replacing a file: the caller asks for the name it will really write.
  struct FileScelto {
    QString nome;
    QString tipo;  // one of `filtri`, empty when not known
  };
  virtual std::optional<FileScelto> file_e_tipo_da_salvare(QWidget* genitore,
                                                           const QString& filtri,
                                                           const QString& proposto) {
    auto f = file_da_salvare(genitore, filtri, proposto);
    if (!f) return std::nullopt;
    return FileScelto{*f, QString()};
  }
  // File name to open; nullopt when cancelled (or with nothing to ask).
  virtual std::optional<QString> file_da_aprire(QWidget*, const QString& /*filtri*/,
                                                const QString& /*cartella*/) {
    return std::nullopt;
  }
  // Print dialog; false when cancelled.
  virtual bool stampante(QWidget* genitore, QPrinter& stampante) = 0;
  // Page set-up dialog; false when cancelled.
  virtual bool pagina(QWidget* genitore, QPrinter& stampante) = 0;
  // A yes/no question; true for yes.
  virtual bool domanda(QWidget* genitore, const std::string& testo) = 0;
  // A yes/no question before something that cannot be undone: Enter answers no.
  virtual bool domanda_prudente(QWidget* genitore, const std::string& testo) {
    return domanda(genitore, testo);
  }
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
  std::optional<QString> file_da_aprire(QWidget* genitore, const QString& filtri,
                                        const QString& cartella) override;
  bool stampante(QWidget* genitore, QPrinter& stampante) override;
  bool pagina(QWidget* genitore, QPrinter& stampante) override;
  std::optional<FileScelto> file_e_tipo_da_salvare(QWidget* genitore, const QString& filtri,
                                                   const QString& proposto) override;
  bool domanda(QWidget* genitore, const std::string& testo) override;
  bool domanda_prudente(QWidget* genitore, const std::string& testo) override;
  int scegli(QWidget* genitore, const std::string& testo, const std::vector<std::string>& bottoni,
             int predefinito) override;
  void apri_esterno(const QUrl& indirizzo) override;
};

// The name a save writes to. The extensions of `filtri` ("Testo (*.txt);;...") are the
// known ones: a name with none of them takes the first extension of the chosen type (of
// the first type when none is known). When that file exists the user is asked, No being
// the default, whether to replace it. nullopt when cancelled or not to be replaced.
std::optional<QString> nome_da_salvare(Dialoghi& d, QWidget* genitore, const QString& filtri,
                                       const QString& proposto);
// The extensions (".txt") of each filter of `filtri`, in order.
std::vector<QStringList> estensioni_filtri(const QString& filtri);

// Whether a confirmed print has somewhere to go. With no printer in the system the user
// is told so and offered a PDF file instead (the printer then writes it); false when
// nothing is to be printed.
bool destinazione_stampa(Dialoghi& d, Messaggi& m, QWidget* genitore, QPrinter& p,
                         const QString& proposto);

// The client area of a window whose frame (title bar and borders, `cornice`) must lie
// inside `schermo`, with the frame's corner at `angolo` from the screen's corner.
QRect area_dentro_schermo(const QRect& schermo, const QMargins& cornice, QPoint angolo);

// Places a window that fills the screen: its frame (title bar and borders) inside the usable
// area of the window's screen, with the frame's corner at `angolo` from the area's corner, and
// lays it out by `disponi` at the client size left. The frame is known only once the window
// manager has framed the window, and some managers move or resize a window on framing: until
// the window is seen framed and inside the screen (at most a few times per showing) it is
// placed and laid out again.
void a_schermo_intero(QWidget* finestra, QPoint angolo, std::function<void(QSize)> disponi);
// The frame's widths as the window manager reports them, each kept within a quarter of the
// screen: a window caught while being framed can report a frame as large as the screen.
QMargins cornice_finestra(const QWidget* finestra, QSize schermo);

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
