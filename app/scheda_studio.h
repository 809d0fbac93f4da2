// What the tabs of the "Studi" window share: the state they read, the seams they open
// windows and dialogs through, a worker thread with progress and cancel, and a chart view.
#pragma once
#include <QWidget>
#include <atomic>
#include <functional>
#include <thread>

#include "graphs/grafico.h"
#include "studi/corse.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace quintaro {

struct Calcolo;
class Dialoghi;
class Finestre;
class Messaggi;

struct ContestoStudi {
  Calcolo& c;
  Finestre& finestre;
  Dialoghi& dialoghi;
  Messaggi& messaggi;
};

// A study running on a worker thread. The task gets the progress and cancel flag the runner
// of seasons takes; `progresso` and `finito` arrive on the window's thread.
class LavoroStudio : public QObject {
  Q_OBJECT
 public:
  explicit LavoroStudio(QObject* genitore = nullptr);
  ~LavoroStudio() override;
  // False when a study is already running.
  bool avvia(std::function<void(const Avanzamento&)> compito);
  void annulla() { annulla_ = true; }
  bool in_corso() const { return thread_.joinable(); }
  // Until the running study ends (its `finito` is delivered).
  void attendi();

 signals:
  void iniziato();
  void progresso(int fatte, int totale);
  void finito(bool annullato);

 private:
  void chiudi();
  std::thread thread_;
  std::atomic<bool> annulla_{false};
  std::atomic<bool> terminato_{false};
};

// Progress bar and "Annulla" of a study: shown only when it lasts more than half a second.
class PannelloAvanzamento : public QWidget {
  Q_OBJECT
 public:
  PannelloAvanzamento(LavoroStudio& lavoro, QWidget* genitore = nullptr);
  QProgressBar* barra;
  QPushButton* annulla;

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  LavoroStudio& lavoro_;
  QTimer* ritardo_;
};

// A chart drawn through the plotting layer whenever the widget paints.
class VistaGrafico : public QWidget {
 public:
  using QWidget::QWidget;
  void imposta(ProceduraDisegno p) {
    procedura_ = std::move(p);
    update();
  }
  const ProceduraDisegno& procedura() const { return procedura_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  ProceduraDisegno procedura_;
};

// One tab of the "Studi" window.
class SchedaStudio : public QWidget {
  Q_OBJECT
 public:
  SchedaStudio(ContestoStudi& contesto, QWidget* genitore = nullptr)
      : QWidget(genitore), k_(contesto) {}
  virtual QString titolo() const = 0;
  // At every activation of the window and after the wall, province or data changed.
  virtual void inizia() = 0;
  // Places the controls on the tab's own size.
  virtual void disponi(QSize area) = 0;
  // A study of this tab is running (the window waits for it before closing).
  virtual LavoroStudio* lavoro() { return nullptr; }

 protected:
  void resizeEvent(QResizeEvent*) override { disponi(size()); }
  ContestoStudi& k_;
};

}  // namespace quintaro
