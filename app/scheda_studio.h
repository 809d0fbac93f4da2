// What the tabs of the "Studi" window share: the state they read, the seams they open
// windows and dialogs through, a worker thread with progress and cancel, a chart view, and
// one layout: a header naming the inputs, the tab's own controls beside "Calcola",
// "Stampa", "salva immagine" and the progress, a result line, a wrapping warning line,
// then the tab's own result. A result whose inputs have changed since is marked and can
// be neither printed nor saved.
#pragma once
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "graphs/grafico.h"
#include "progetto/progetto.h"
#include "studi/corse.h"

class QLabel;
class QPainter;
class QProgressBar;
class QPushButton;
class QTimer;

namespace quintaro {

struct Calcolo;
struct Righe;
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

// The text laid over a result whose inputs have changed.
inline constexpr const char* testo_non_aggiornato = "non aggiornato — ricalcolare";

// The node-model warnings of a result, and the same once the result is out of date.
inline constexpr const char* stile_avvisi = "color: #800000";
inline constexpr const char* stile_avvisi_non_aggiornati = "color: #909090";

// Greys a drawing out and writes testo_non_aggiornato across it (a disabled view).
void vela_non_aggiornato(QWidget& w, QPainter& p);

// A chart drawn through the plotting layer whenever the widget paints; veiled while
// disabled (its result is out of date).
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
  void changeEvent(QEvent* e) override;

 private:
  ProceduraDisegno procedura_;
};

// One input a result depends on: what the user calls it, and its value as text.
struct Ingresso {
  std::string nome, valore;
  bool operator==(const Ingresso&) const = default;
};

// One tab of the "Studi" window.
class SchedaStudio : public QWidget {
  Q_OBJECT
 public:
  // `con_stampa`: the tab prints its result in the report window ("Stampa").
  SchedaStudio(ContestoStudi& contesto, const QString& titolo, bool con_stampa,
               QWidget* genitore = nullptr);
  QString titolo() const { return titolo_; }
  // At every activation of the window and after the wall, province or data changed: the
  // header follows the inputs, and a result that no longer answers them is marked.
  void inizia();
  // Places the shared rows on the tab's size, then the tab's own result.
  void disponi(QSize area);
  // The study of this tab (the window waits for it before closing).
  LavoroStudio* lavoro() { return lavoro_; }
  // A result is shown and its inputs are still the current ones.
  bool aggiornato() const { return mostrato_ && !non_aggiornato_; }
  // The project's setting of this study (hours allowed, walls compared, map quantity)
  // into the tab's controls, and the controls' back into the settings.
  virtual void leggi_impostazioni(const ImpostazioniStudi&) {}
  virtual void scrivi_impostazioni(ImpostazioniStudi&) const {}

  QLabel* dati;        // the inputs the study uses
  QPushButton* calcola;
  QPushButton* stampa = nullptr;  // "Stampa": the result in the report window
  QPushButton* salva;  // "salva immagine": the drawing shown, PNG or SVG
  PannelloAvanzamento* avanzamento;
  QLabel* esito;       // what was computed, or why not, or that it is out of date
  QLabel* avvisi;      // the node-model warnings of the result, whole

 signals:
  // The user changed a control that is a project's setting.
  void impostazioni_cambiate();

 public slots:
  void calcola_click();
  void stampa_click();
  void salva_click();

 protected:
  // Where the tab's own result goes: `corpo` under the shared rows; `colonna`, when the
  // tab asked for one, a column on the left from the second row down.
  struct Spazi {
    QRect corpo, colonna;
    int riga;  // height of a row of controls
    // Where a drawing at the right of the body ends: above the window's Help button.
    int fondo_destra = 0;
  };

  // --- what each tab gives ---
  // The header (the inputs as they are now); the tab may also refresh its own controls.
  virtual std::string intestazione() = 0;
  // The inputs the result depends on, as they are now.
  virtual std::vector<Ingresso> ingressi() const = 0;
  // Starts the study through avvia(), or says in the result line (cambia_esito) why the
  // tab's own controls do not allow it.
  virtual void avvia_studio() = 0;
  // The study ended: show its result with mostra_risultato(), or say why there is none
  // with nessun_risultato().
  virtual void studio_finito(bool annullato) = 0;
  virtual void disponi_corpo(const Spazi& s) = 0;
  // The result's report lines (tabs with "Stampa").
  virtual void scrivi_righe(Righe&) {}
  // The drawing "salva immagine" saves, its proposed file name and size; none: nothing.
  struct Disegno {
    ProceduraDisegno procedura;
    std::string nome;
    int larghezza = 1600, altezza = 900;
  };
  virtual Disegno disegno_da_salvare() const = 0;

  // --- what the tabs call ---
  // A control of the tab's own on the second row, before "Calcola": `frazione` of the width,
  // or its own width when 0. In the order added.
  void aggiungi_controllo(QWidget* w, double frazione = 0);
  // A drawing or table that shows the result: veiled while the result is out of date.
  void aggiungi_vista(QWidget* w) { viste_.push_back(w); }
  // A column on the left for the tab's own controls, `frazione` of the width.
  void colonna_sinistra(double frazione) { colonna_ = frazione; }
  // The study's own copy of the state (parameters, current wall, province and first day):
  // the window may change the state while the study runs.
  std::shared_ptr<Calcolo> copia_stato() const;
  // Runs `compito` on the worker, the inputs of now kept as the result's.
  void avvia(std::function<void(const Avanzamento&)> compito);
  void mostra_risultato(const std::string& testo, const std::vector<std::string>& avvisi_modello);
  void nessun_risultato(const std::string& testo);
  // Another text for the result line, the result kept.
  void cambia_esito(const std::string& testo);
  // After a change of one of the tab's own inputs.
  void verifica_ingressi();
  // The tab changed an input itself in a way its result already answers (the sizing study's
  // "usa questa taglia"): the result is kept as current.
  void ingressi_aggiornati();

  // Inputs shared by the tabs.
  Ingresso ingresso_provincia() const;
  Ingresso ingresso_parete(std::uint16_t w) const;  // the wall and its materials
  Ingresso ingresso_dati() const;                   // room, regulation and heat pump data
  // The zone open in the main window, every element with its wall; empty value when none.
  Ingresso ingresso_zona() const;
  // "Zona "casa" (10 elementi, pavimento 100,0 m², volume 300,0 m³)"; empty when none is open.
  std::string testo_zona_aperta() const;

  void resizeEvent(QResizeEvent*) override { disponi(size()); }
  ContestoStudi& k_;
  bool mostrato_ = false;

 private:
  void esito_nuovo(bool con_risultato, const std::string& testo,
                   const std::vector<std::string>& avvisi_modello);
  QString titolo_;
  LavoroStudio* lavoro_;
  std::vector<std::pair<QWidget*, double>> controlli_;
  std::vector<QWidget*> viste_;
  double colonna_ = 0;
  std::vector<Ingresso> ingressi_risultato_;
  std::string testo_esito_;
  bool non_aggiornato_ = false;
};

}  // namespace quintaro
