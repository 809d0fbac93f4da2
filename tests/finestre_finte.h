// Test doubles of the windows' seams and the shipped data, shared by the window tests.
#pragma once
#include <QPrinter>
#include <QString>
#include <QUrl>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "report/esecuzione.h"
#include "app/finestre.h"
#include "app/interfaccia.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/stato.h"

#include <gtest/gtest.h>

namespace quintaro {

inline const std::string cartella_spedita = std::string(QUINTARO_SORGENTI) + "/archivi_pareti/";

// The shipped data, loaded once: the windows only read it.
inline const Dati& dati_spediti() {
  static std::unique_ptr<Dati> d = [] {
    auto p = std::make_unique<Dati>();
    MessaggiRaccolti m;
    carica_dati(*p, cartella_spedita, m);
    return p;
  }();
  return *d;
}

// Answers the standard dialogs in place and remembers what was asked.
struct DialoghiFinti : Dialoghi {
  std::deque<QString> file;  // an empty name cancels
  bool risposta_stampante = false, risposta_pagina = false, risposta_domanda = false;
  int stampanti = 0, pagine = 0;
  std::vector<std::string> domande;
  std::vector<QUrl> esterni;
  QString pdf;  // a confirmed print goes to this PDF

  // The file type chosen with each name (empty: the dialog does not say).
  std::deque<QString> tipi;
  std::optional<FileScelto> file_e_tipo_da_salvare(QWidget* g, const QString& f,
                                                   const QString& p) override {
    const QString tipo = tipi.empty() ? QString() : tipi.front();
    if (!tipi.empty()) tipi.pop_front();
    const auto nome = file_da_salvare(g, f, p);
    if (!nome) return std::nullopt;
    return FileScelto{*nome, tipo};
  }
  std::optional<QString> file_da_salvare(QWidget*, const QString&, const QString&) override {
    if (file.empty()) return std::nullopt;
    const QString f = file.front();
    file.pop_front();
    if (f.isEmpty()) return std::nullopt;
    return f;
  }
  // A confirmed dialog that leaves the system's printer (there is none here) in place.
  bool senza_stampante = false;
  std::vector<QPageLayout::Orientation> orientamenti;
  bool stampante(QWidget*, QPrinter& p) override {
    ++stampanti;
    orientamenti.push_back(p.pageLayout().orientation());
    if (risposta_stampante && !senza_stampante) {
      p.setOutputFormat(QPrinter::PdfFormat);
      p.setOutputFileName(pdf);
    }
    return risposta_stampante;
  }
  bool pagina(QWidget*, QPrinter& p) override {
    ++pagine;
    if (risposta_pagina && !senza_stampante) {
      p.setOutputFormat(QPrinter::PdfFormat);
      p.setOutputFileName(pdf);
    }
    return risposta_pagina;
  }
  bool domanda(QWidget*, const std::string& t) override {
    domande.push_back(t);
    return risposta_domanda;
  }
  // Answers of scegli, in order; when none is left, the default (safe) button.
  std::deque<int> scelte;
  std::vector<std::string> domande_scelta;
  std::vector<int> predefiniti;
  int scegli(QWidget*, const std::string& t, const std::vector<std::string>&,
             int predefinito) override {
    domande_scelta.push_back(t);
    predefiniti.push_back(predefinito);
    if (scelte.empty()) return predefinito;
    const int s = scelte.front();
    scelte.pop_front();
    return s;
  }
  void apri_esterno(const QUrl& u) override { esterni.push_back(u); }
};

// The main window's seam: records what was opened, answers with the given choices.
struct FinestreFinte : Finestre {
  std::vector<std::string> aperte;
  std::optional<SceltaCalcolo> risposta_opzioni;
  std::uint16_t esempio_scelto = 0;
  std::vector<int> grafici;
  Calcolo* c = nullptr;
  std::size_t righe_al_tabulato = 0;

  std::optional<SceltaCalcolo> opzioni_uscita() override {
    aperte.push_back("opzioni");
    return risposta_opzioni;
  }
  void dati_calcolo() override { aperte.push_back("dati"); }
  void scelta(std::uint16_t modo) override {
    aperte.push_back("scelta" + std::to_string(modo));
    if (modo == 3) c->esempio_corr = esempio_scelto;
  }
  void tabulato() override {
    aperte.push_back("tabulato");
    righe_al_tabulato = c->righe.n_righe;
  }
  // The charts the report offered, by number, in the report's order.
  std::vector<int> offerti;
  void tabulato_calcolo(const std::vector<GraficoCalcolo>& g) override {
    tabulato();
    offerti.clear();
    for (const GraficoCalcolo& k : g) offerti.push_back(static_cast<int>(k.quale));
  }
  void grafico(const Calcolo&, int q) override { grafici.push_back(q); }
  void documentazione() override { aperte.push_back("documentazione"); }
  void pareti() override { aperte.push_back("pareti"); }
  void materiali() override { aperte.push_back("materiali"); }
  void studi() override { aperte.push_back("studi"); }
};

struct Finestra : ::testing::Test {
  MessaggiRaccolti messaggi;
  DialoghiFinti dialoghi;
  std::unique_ptr<Calcolo> c = std::make_unique<Calcolo>(dati_spediti(), messaggi);
};


}  // namespace quintaro
