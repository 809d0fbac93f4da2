// The "Studi" window: one tab per study over the current wall, province and calculation
// data, which the usual windows change from here too.
#pragma once
#include <functional>
#include <vector>

#include "app/interfaccia.h"
#include "app/scheda_studio.h"
#include "progetto/intestazione.h"
#include "relazione/relazione.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace quintaro {

class DialogoRelazione;

class TStudi : public FinestraModale {
  Q_OBJECT
 public:
  TStudi(Calcolo& c, Finestre& finestre, Dialoghi& dialoghi, Messaggi& messaggi,
         QWidget* genitore = nullptr);

  void inizia() override;
  void disponi(QSize schermo);
  // The tab titled `titolo`, nullptr when there is none.
  SchedaStudio* scheda(const QString& titolo) const;
  // The studies shown in the tabs now (each missing before its first "Calcola").
  StudiRelazione studi_fatti() const;

  // The open project's header, which the document takes (set by whoever owns the project).
  std::function<Intestazione()> intestazione_progetto;
  // Readies the document dialog each time it opens: its folder (the project's), its help.
  std::function<void(DialogoRelazione&)> prepara_relazione;
  // The project's settings of the studies: read into the tabs whenever the window opens,
  // written back at every change of a tab's setting (nullptr, or unset: none kept).
  std::function<ImpostazioniStudi*()> impostazioni_progetto;
  // The document dialog, made at the first "Relazione" (nullptr before).
  DialogoRelazione* dialogo_relazione = nullptr;

  QLabel* stato;  // current province, wall and dt
  QPushButton* localita;  // "Scelta località"
  QPushButton* parete;    // "Scelta parete"
  QPushButton* dati;      // "DATI calcolo"
  QTabWidget* schede;
  QPushButton* relazione;  // "Relazione": the document of the studies run
  QPushButton* esci;      // "Esci"
  std::vector<SchedaStudio*> elenco;

 public slots:
  void relazione_click();

 protected:
  void done(int r) override;  // a running study is cancelled before the window closes

 private:
  void aggiorna();
  ContestoStudi k_;
  bool leggendo_ = false;  // the project's settings are going into the tabs
};

}  // namespace quintaro
