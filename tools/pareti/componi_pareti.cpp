// Composes the shipped wall archive from the materials of the data folder and writes
// it with the archive's own writer, so "pareti_nuove.csv" is exactly what the program
// writes. Then reloads the folder and lists K, nodes and the largest stable time step
// of every wall.
//
// quintaro-componi-pareti <cartella dati>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "data/archivio.h"
#include "engine/trasmittanza.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/parete.h"
#include "engine/stato.h"

using namespace quintaro;

namespace {

struct Strato {
  const char* materiale;
  double spessore;  // mm; 0 for an air gap given by its conductance
};

struct Modello {
  const char* nome;
  std::vector<Strato> strati;  // outdoor side first
};

// Walls 1-10 are the examples' walls: 1-4 and 7-10 keep every massive layer thick
// enough for the default 240 s step; 5 and 6 carry 25 mm plasters and need 100 s.
const std::vector<Modello> modelli = {
    {"Muratura in mattoni pieni 38 cm", {{"Mattone pieno", 380}}},
    {"Cassa vuota anni '70, forati 12+8 cm",
     {{"Mattone forato 12 cm", 120}, {"Intercapedine d'aria 5 cm", 0}, {"Mattone forato 8 cm", 80}}},
    {"Cassa vuota anni '90 con lana di vetro 5 cm",
     {{"Mattone forato 12 cm", 120},
      {"Lana di vetro", 50},
      {"Intercapedine d'aria 2 cm", 0},
      {"Mattone forato 8 cm", 80}}},
    {"Blocco alveolare 30 cm", {{"Blocco alveolare 30 cm", 300}}},
    {"Mattoni pieni 25 cm intonacati 25 mm",
     {{"Intonaco di calce e cemento", 25}, {"Mattone pieno", 250}, {"Intonaco di calce e gesso", 25}}},
    {"Cassa vuota intonacata 25 mm",
     {{"Intonaco di calce e cemento", 25},
      {"Mattone forato 12 cm", 120},
      {"Intercapedine d'aria 5 cm", 0},
      {"Mattone forato 8 cm", 80},
      {"Intonaco di calce e gesso", 25}}},
    {"Cappotto EPS 10 cm su blocco forato 25 cm",
     {{"Polistirene espanso EPS 100", 100}, {"Blocco forato 25 cm", 250}}},
    {"Cemento armato 20 cm, isolamento interno XPS",
     {{"Calcestruzzo armato", 200}, {"Polistirene estruso XPS", 60}, {"Mattone forato 8 cm", 80}}},
    {"Muratura in pietrame 50 cm", {{"Muratura in pietrame e malta", 500}}},
    {"X-lam 10 cm con cappotto in fibra di legno",
     {{"Pannello in fibra di legno", 120}, {"Pannello in legno X-lam", 100}}},
    {"Mattoni pieni 25 cm intonacati 15 mm",
     {{"Intonaco di calce e cemento", 15}, {"Mattone pieno", 250}, {"Intonaco di calce e gesso", 15}}},
    {"Cassa vuota con lana di vetro 4 cm, intonacata",
     {{"Intonaco di cemento e sabbia", 20},
      {"Mattone forato 12 cm", 120},
      {"Lana di vetro", 40},
      {"Mattone forato 8 cm", 80},
      {"Intonaco di calce e gesso", 15}}},
    {"Blocco alveolare 38 cm intonacato",
     {{"Intonaco di calce e cemento", 20}, {"Blocco alveolare 38 cm", 380}, {"Intonaco di calce e gesso", 15}}},
    {"Cappotto EPS grafite 12 cm su alveolare 25 cm",
     {{"Rasante per cappotto", 10},
      {"Polistirene espanso EPS con grafite", 120},
      {"Blocco alveolare 25 cm", 250},
      {"Intonaco di calce e gesso", 15}}},
    {"Cemento armato 30 cm, controparete in cartongesso",
     {{"Intonaco di cemento e sabbia", 20},
      {"Calcestruzzo armato", 300},
      {"Lana di roccia 40 kg/mc", 60},
      {"Lastra di cartongesso", 12.5}}},
    {"Telaio in legno con isolante in fibra di legno",
     {{"Rasante per cappotto", 8},
      {"Pannello in fibra di legno rigido", 60},
      {"Pannello in fibra di legno", 160},
      {"Pannello OSB", 15},
      {"Intercapedine d'aria 3 cm", 0},
      {"Lastra in gessofibra", 15}}},
    {"Muratura in tufo 40 cm intonacata",
     {{"Intonaco di calce e sabbia", 20}, {"Blocco di tufo", 400}, {"Intonaco di calce e gesso", 15}}},
    {"Muratura in pietra calcarea 60 cm intonacata",
     {{"Intonaco di calce e sabbia", 30}, {"Pietra calcarea tenera", 600}, {"Intonaco di calce e sabbia", 20}}},
    {"Blocco in cls cellulare 30 cm intonacato",
     {{"Intonaco di calce e cemento", 15},
      {"Blocco in calcestruzzo cellulare", 300},
      {"Intonaco di gesso puro", 10}}},
    {"Cassa vuota anni 2000 con poliuretano 6 cm",
     {{"Intonaco di calce e cemento", 20},
      {"Mattone semipieno", 120},
      {"Poliuretano espanso PUR/PIR", 60},
      {"Mattone forato 8 cm", 80},
      {"Intonaco di calce e gesso", 15}}},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "uso: quintaro-componi-pareti <cartella dati>\n";
    return 2;
  }
  MessaggiStderr err;
  Dati d;
  d.cartella_dati = argv[1];
  if (d.cartella_dati.back() != '/') d.cartella_dati += '/';
  MessaggiRaccolti m;
  leggi_materiali(d, "materiali.csv", m);
  if (!m.testi.empty() || d.n_materiali == 0) {
    for (const auto& t : m.testi) std::cerr << t << "\n";
    return 2;
  }
  // The wall file is read before it is replaced: the data folder's writer rule replaces
  // only a file the writer has seen (its walls are all rebuilt below).
  MessaggiRaccolti vecchie;
  leggi_pareti(d, "pareti_nuove.csv", vecchie);
  d.n_pareti = 0;
  for (const Modello& mod : modelli) {
    Tparete& p = d.pareti[++d.n_pareti];
    p = Tparete{};
    p.nome = mod.nome;
    int j = 0;
    for (const Strato& s : mod.strati) {
      ++j;
      int codice = 0;
      for (int k = 1; k <= d.n_materiali && codice == 0; ++k)
        if (d.materiali[k].nome == s.materiale) codice = k;
      if (codice == 0) {
        std::cerr << "parete \"" << mod.nome << "\": materiale \"" << s.materiale
                  << "\" assente da materiali.csv\n";
        return 2;
      }
      p.materiale[j] = s.materiale;
      p.codice[j] = codice;
      p.lambda_cond[j] = d.materiali[codice].lambda;
      p.spessore[j] = s.spessore;
    }
    calcola_trasmittanza(p);
  }
  // Confirmed: the file is rebuilt whole, walls beyond the archive's capacity included.
  const Scrittura salvate = salva_pareti(d, true);
  err.mostra(salvate.messaggio);
  if (!salvate.ok()) return 2;

  Dati caricati;
  MessaggiRaccolti mc;
  carica_dati(caricati, d.cartella_dati, mc);
  for (const auto& t : mc.testi) std::cerr << t << "\n";
  std::printf(" n    K    nodi  dt max  nome\n");
  for (std::uint16_t w = 1; w <= caricati.n_pareti; ++w) {
    Calcolo c(caricati, err);
    std::string errore;
    if (!prepara_parete(c, w, errore)) {
      std::cerr << "parete " << w << ": " << errore << "\n";
      return 2;
    }
    std::printf("%2u %6.3f %4u %6.0f  %s\n", w, caricati.pareti[w].trasmittanza, c.n_nodi,
                c.dt_massimo_stabile, caricati.pareti[w].nome.c_str());
  }
  return 0;
}
