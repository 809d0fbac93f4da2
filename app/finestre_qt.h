// The real windows behind the main window's seam, each created once and shown modally.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/finestre.h"

class QWidget;

namespace quintaro {

struct Calcolo;
class Dialoghi;
class Messaggi;
class TForm2;
class TForm3;
class TForm4;
class TForm8;
class TForm_stampa;
class Tmiobrowser;
class TStudi;
class TFormIntestazione;
class TZona;

class FinestreQt : public Finestre {
 public:
  FinestreQt(Calcolo& c, Dialoghi& dialoghi, Messaggi& messaggi);
  ~FinestreQt() override;
  // Creates the windows, in the order of the start-up, over the main window.
  void crea(QWidget* principale);

  std::optional<SceltaCalcolo> opzioni_uscita() override;
  void dati_calcolo() override;
  void scelta(std::uint16_t modo) override;
  void tabulato() override;
  void tabulato_calcolo(const std::vector<GraficoCalcolo>& grafici) override;
  void grafico(const Calcolo& c, int quale) override;
  void documentazione() override;
  // The manual at one of its sections ("f-dati").
  void documentazione(const std::string& sezione);
  void pareti() override;
  void materiali() override;
  void studi() override;
  void zona() override;
  std::optional<Intestazione> intestazione(const Intestazione& i) override;
  void proponi_uscita(const std::optional<SceltaCalcolo>& s) override;

  // The wall editor and the materials window, set by whoever provides them.
  std::function<void()> apri_pareti, apri_materiali;

  TForm2* form2 = nullptr;
  TForm8* form8 = nullptr;
  TForm_stampa* form_stampa = nullptr;
  TForm3* form3 = nullptr;
  TForm4* form4 = nullptr;
  Tmiobrowser* miobrowser = nullptr;
  TStudi* form_studi = nullptr;
  TFormIntestazione* form_intestazione = nullptr;
  TZona* form_zona = nullptr;

 private:
  Calcolo& c_;
  Dialoghi& dialoghi_;
  Messaggi& messaggi_;
};

}  // namespace quintaro
