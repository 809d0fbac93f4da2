// quintaro-batch: runs what "Calcola" and "Esempi" run, without windows, and sweeps of
// walls x provinces in parallel.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/batch_confronto.h"
#include "app/esecuzione.h"
#include "app/grafici_batch.h"
#include "archive/caratteristiche.h"
#include "common/formato.h"
#include "common/limiti.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "common/versione.h"
#include "data/clima.h"
#include "data/dati.h"
#include "engine/parete.h"
#include "engine/stagione.h"
#include "engine/stato.h"
#include "report/tabulato.h"
#include "graphs/qt/file_mappa.h"
#include "studi/calcolo_mappa.h"
#include "studi/corse.h"
#include "studi/dimensionamento.h"
#include "graphs/grafico_dimensionamento.h"
#include "graphs/qt/file_grafici.h"
#include <QGuiApplication>

using namespace quintaro;

namespace {

const char* aiuto =
    "Uso: quintaro-batch [opzioni]\n"
    "\n"
    "Esegue senza finestre il calcolo di \"Calcola\" o di \"Esempi\": simulazione della stagione\n"
    "di riscaldamento di un ambiente delimitato da una parete multistrato, con pompa di calore\n"
    "regolata da un regolatore PI, e scrive il tabulato.\n"
    "\n"
    "Dati:\n"
    "  --dati CARTELLA        cartella dei dati (predefinita: vedi \"Cartella dei dati\" in fondo)\n"
    "\n"
    "Calcolo di una parete (come \"Calcola\"):\n"
    "  --parete N             parete dell'archivio (1)\n"
    "  --provincia N          provincia, numero d'ordine in province.csv (38)\n"
    "  --uscita TIPO          bilanci (cicli/bilanci termici), nodi (cicli/temperature nodi),\n"
    "                         orario, globali (solo bilanci globali), critici (valori\n"
    "                         critici) (orario)\n"
    "  --giorno GG/MM         primo giorno delle tabelle dettagliate (22/12)\n"
    "  --giorni 1|2|3         numero di giorni consecutivi (1)\n"
    "  --dt SECONDI|auto      intervallo di tempo di calcolo (240; nelle serie auto); auto:\n"
    "                         il massimo stabile per la parete e per l'ambiente che divide\n"
    "                         3600, al piu' 240\n"
    "  --param NOME=VALORE    un parametro di calcolo per nome (ripetibile, controllato\n"
    "                         sull'intervallo fisico del parametro): numero_iterazioni,\n"
    "                         t_riposo, dt, alfa_interno, alfa_esterno, capacita_ambiente\n"
    "                         (in J/°C, non kJ/°C: 5000000 per 5000 kJ/°C), t_min_reg,\n"
    "                         t_max_reg, superficie, volume, ricambi_orari,\n"
    "                         t_bilancio_pdc, t_mandata_pdc, modello_nodi (0 nodi come in\n"
    "                         origine, 1 modello raffinato: ogni strato con capacita' termica\n"
    "                         e nodi a un terzo della profondita' di penetrazione)\n"
    "  --caratteristiche      stampa le caratteristiche periodiche (UNI EN ISO 13786, 24 h)\n"
    "                         della parete (--parete) o delle pareti (--pareti): U, |Yie|,\n"
    "                         sfasamento, fattore di attenuazione, capacita' areiche k1 e k2,\n"
    "                         massa superficiale, |Yii|; nessuna simulazione\n"
    "  --sezione              disegna in --grafici la sezione della parete (--parete): strati\n"
    "                         in scala, esterno a sinistra, profilo di temperatura stazionario\n"
    "                         fra la temperatura di progetto della provincia e 20 C, fRsi\n"
    "\n"
    "Confronto pareti:\n"
    "  --confronta LISTA      da 2 a 6 pareti, ad es. 1,5,16, sulla stessa provincia\n"
    "                         (--provincia) e con gli stessi dati (--param), ognuna al proprio\n"
    "                         dt stabile massimo: tabella (uscita standard o --report), grafici\n"
    "                         e sezioni in --grafici, --riepilogo CSV con le colonne delle serie\n"
    "                         piu' t_ambiente_minima_C e potenza_massima_W\n"
    "\n"
    "Esempi (come \"Esempi\"):\n"
    "  --esempio N|tutti      esempio 1..11, o tutti in un unico tabulato (ogni esempio ha\n"
    "                         il suo dt: --dt non e' ammesso)\n"
    "\n"
    "Uscite:\n"
    "  --report FILE          tabulato (ripetibile): .txt testo UTF-8, .rtf testo formattato\n"
    "                         (LibreOffice, Word), .html pagina web. Senza --report ne --righe\n"
    "                         il tabulato di testo va sull'uscita standard. FILE \"-\": uscita\n"
    "                         standard (anche per --righe e --riepilogo).\n"
    "  --righe FILE           le righe del tabulato cosi' come scritte, con i segni @ & #\n"
    "  --grafici CARTELLA     grafici del calcolo in SVG e PNG (uscite orario e bilanci;\n"
    "                         le altre uscite non ne disegnano)\n"
    "\n"
    "Serie di calcoli (ognuno con \"solo bilanci globali\" e, senza --dt, con dt auto):\n"
    "  --pareti LISTA         pareti, ad es. 1-10,12 oppure tutte\n"
    "  --province LISTA       province, ad es. 38,53 oppure tutte\n"
    "  --thread N             calcoli in parallelo (predefinito: tutti i processori)\n"
    "  --riepilogo FILE.csv   una riga per calcolo (separatore ';', virgola decimale), con le\n"
    "                         caratteristiche periodiche della parete (Rsi 0,13, Rse 0,04)\n"
    "\n"
    "Mappa d'Italia (la parete di --parete in tutte le province, ognuna al dt massimo stabile\n"
    "della parete, con i dati di --param):\n"
    "  --mappa GRANDEZZA      GRANDEZZA: riscaldamento (energia di riscaldamento per m2 di\n"
    "                         parete), elettrica (energia elettrica della pompa di calore),\n"
    "                         cop (COP stagionale), ore_critiche (ore sotto la banda), parete\n"
    "                         (energia attraverso la parete per m2), gradi_giorno (dalla\n"
    "                         tabella delle province, senza stagioni). Con --grafici CARTELLA\n"
    "                         la mappa mappa_pareteNN_GRANDEZZA in SVG e PNG; con --riepilogo\n"
    "                         le righe della serie, una per provincia, piu' lat, lon e valore\n"
    "                         (senza --grafici ne --riepilogo il CSV va sull'uscita standard)\n"
    "\n"
    "Dimensionamento della pompa di calore sulla stagione:\n"
    "  --dimensiona           la pompa di calore piu' piccola che tiene l'ambiente nella banda\n"
    "                         per tutta la stagione (--parete, --provincia, --param, --dt):\n"
    "                         stagioni con temperatura di bilancio dalla temperatura di\n"
    "                         progetto -5 a +12 C a passi di 1 C, poi per bisezione fino a\n"
    "                         0,1 C. La tabella va su --report (o sull'uscita standard), il\n"
    "                         grafico in --grafici, una riga per taglia provata in --riepilogo\n"
    "  --ore-critiche N       ore ammesse con l'ambiente sotto la banda (0)\n"

    "Altro:\n"
    "  --version              versione del programma\n"
    "  --help                 questo aiuto\n"
    "\n"
    "Stato di uscita: 0 riuscito, 1 calcolo rifiutato (motivo su stderr),\n"
    "2 errore nelle opzioni o nei dati.\n"
    "\n";

struct Opzioni {
  std::string dati;
  std::uint16_t parete = 1, provincia = 38;
  Uscita uscita = Uscita::orario;
  SceltaCalcolo scelta;
  bool dt_auto = false;
  bool dt_dato = false;
  double dt = 240;
  std::vector<std::pair<std::string, double>> parametri;
  int esempio = 0;  // 12 = tutti
  std::vector<std::string> report;
  std::string righe;
  std::string grafici;
  std::string pareti, province;
  unsigned thread = 0;
  std::string riepilogo;
  bool caratteristiche = false;
  bool sezione = false;
  std::string confronta;
  std::string mappa;  // the quantity of --mappa
  bool dimensiona = false;
  long ore_critiche = -1;  // -1: not given
  std::vector<std::string> date;  // the options given, by name, to tell conflicts
};

// The exit status once standard output is flushed and closed: a lost write is exit 2.
int fine_uscita(int esito) {
  std::string errore;
  if (chiudi_uscita_standard(errore)) return esito;
  const std::string t = "quintaro-batch: " + errore + "\n";
  std::fwrite(t.data(), 1, t.size(), stderr);
  return 2;
}

[[noreturn]] void errore_uso(const std::string& msg) {
  const std::string t = "quintaro-batch: " + msg + "\n(quintaro-batch --help per le opzioni)\n";
  std::fwrite(t.data(), 1, t.size(), stderr);
  std::exit(2);
}

bool numero_intero(const std::string& s, long& v) {
  if (s.empty()) return false;
  char* fine = nullptr;
  v = std::strtol(s.c_str(), &fine, 10);
  return *fine == '\0';
}

std::uint16_t intero(const std::string& s, long min, long max, const char* cosa) {
  long v = 0;
  if (!numero_intero(s, v) || v < min || v > max)
    errore_uso(std::string(cosa) + " non valido: \"" + s + "\" (atteso un intero fra " +
               std::to_string(min) + " e " + std::to_string(max) + ")");
  return static_cast<std::uint16_t>(v);
}

// "1-10,12" or "tutte" into numbers in 1..massimo.
std::vector<std::uint16_t> lista(const std::string& s, std::uint16_t massimo, const char* cosa) {
  std::vector<std::uint16_t> out;
  if (s == "tutte" || s == "tutti") {
    for (std::uint16_t i = 1; i <= massimo; ++i) out.push_back(i);
    return out;
  }
  std::size_t i = 0;
  while (i <= s.size()) {
    std::size_t j = s.find(',', i);
    if (j == std::string::npos) j = s.size();
    const std::string pezzo = s.substr(i, j - i);
    const auto trattino = pezzo.find('-');
    long a = 0, b = 0;
    bool ok = trattino == std::string::npos
                  ? numero_intero(pezzo, a) && (b = a, true)
                  : numero_intero(pezzo.substr(0, trattino), a) &&
                        numero_intero(pezzo.substr(trattino + 1), b);
    if (!ok || a < 1 || b < a || b > massimo)
      errore_uso(std::string("lista di ") + cosa + " non valida: \"" + s + "\" (valori 1.." +
                 std::to_string(massimo) + ")");
    for (long v = a; v <= b; ++v) out.push_back(static_cast<std::uint16_t>(v));
    i = j + 1;
  }
  return out;
}

// A file name's extension in lower case: "R.TXT" is a text report too.
std::string estensione(const std::string& file) {
  std::string e = std::filesystem::path(file).extension().string();
  for (char& ch : e)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return e;
}

bool data(const Opzioni& o, std::string_view nome) {
  return std::find(o.date.begin(), o.date.end(), nome) != o.date.end();
}

// A study runs its own seasons and writes its own CSV.
bool studio(const Opzioni& o) { return o.dimensiona || !o.confronta.empty() || !o.mappa.empty(); }

// An option that the chosen kind of run would not use is an error, never silently dropped.
void verifica_combinazioni(const Opzioni& o) {
  if (data(o, "--pareti") && o.pareti.empty())
    errore_uso("--pareti con una lista vuota: indicare ad es. 1-10,12 oppure tutte");
  if (data(o, "--province") && o.province.empty())
    errore_uso("--province con una lista vuota: indicare ad es. 38,53 oppure tutte");
  const bool serie = data(o, "--pareti") || data(o, "--province");
  auto rifiuta = [&](std::initializer_list<const char*> nomi, const std::string& con,
                     const std::string& perche) {
    for (const char* n : nomi)
      if (data(o, n)) errore_uso(std::string(n) + " non si combina con " + con + ": " + perche);
  };
  if (o.caratteristiche)
    rifiuta({"--esempio", "--province", "--provincia", "--report", "--righe", "--grafici",
             "--riepilogo", "--uscita", "--giorno", "--giorni", "--dt", "--thread"},
            "--caratteristiche",
            "le caratteristiche periodiche delle pareti scelte (--parete o --pareti) vanno "
            "sull'uscita standard, senza simulazione");
  if (o.esempio > 0)
    rifiuta({"--pareti", "--province", "--parete", "--provincia", "--uscita", "--giorno",
             "--giorni", "--riepilogo", "--thread"},
            "--esempio", "ogni esempio ha la sua parete, provincia e uscita");
  if (serie) {
    const std::string perche =
        "ogni calcolo della serie da' solo i bilanci globali, in una riga del riepilogo "
        "(--riepilogo)";
    rifiuta({"--report", "--righe", "--grafici", "--giorno", "--giorni"},
            "una serie (--pareti o --province)", perche);
    if (o.scelta.uscita != Uscita::bilanci_globali)
      rifiuta({"--uscita"}, "una serie (--pareti o --province)", perche);
  } else if (!studio(o)) {
    rifiuta({"--riepilogo", "--thread"}, "un calcolo singolo",
            "vale solo per una serie di calcoli (--pareti o --province) o per uno studio");
  }
}

Opzioni leggi_opzioni(int argc, char** argv) {
  Opzioni o;
  auto valore = [&](int& i) -> std::string {
    if (i + 1 >= argc) errore_uso(std::string("manca il valore di ") + argv[i]);
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    o.date.push_back(a);
    if (a == "--help" || a == "-h") {
      std::printf("quintaro-batch %s\n", versione_quintaro);
      std::fputs(aiuto, stdout);
      std::fputs(aiuto_cartella_dati, stdout);
      std::exit(fine_uscita(0));
    } else if (a == "--version") {
      std::printf("quintaro-batch %s\n", versione_quintaro);
      std::exit(fine_uscita(0));
    } else if (a == "--dati") {
      o.dati = valore(i);
    } else if (a == "--parete") {
      o.parete = intero(valore(i), 1, max_pareti, "numero di parete");
    } else if (a == "--provincia") {
      o.provincia = intero(valore(i), 1, max_province, "numero di provincia");
    } else if (a == "--uscita") {
      const std::string u = valore(i);
      if (u == "bilanci") o.scelta.uscita = Uscita::bilanci;
      else if (u == "nodi") o.scelta.uscita = Uscita::nodi;
      else if (u == "orario") o.scelta.uscita = Uscita::orario;
      else if (u == "globali") o.scelta.uscita = Uscita::bilanci_globali;
      else if (u == "critici") o.scelta.uscita = Uscita::critici;
      else errore_uso("uscita non valida: \"" + u + "\" (bilanci, nodi, orario, globali, critici)");
    } else if (a == "--giorno") {
      const std::string g = valore(i);
      const auto barra = g.find('/');
      if (barra == std::string::npos) errore_uso("giorno non valido: \"" + g + "\" (GG/MM)");
      o.scelta.giorno = intero(g.substr(0, barra), 1, 31, "giorno");
      o.scelta.mese = intero(g.substr(barra + 1), 1, 12, "mese");
      if (o.scelta.giorno > giorni_mese[o.scelta.mese])
        errore_uso("giorno non valido: \"" + g + "\" (l'anno climatico non ha il 29 febbraio)");
    } else if (a == "--giorni") {
      o.scelta.n_giorni = intero(valore(i), 1, 3, "numero di giorni");
    } else if (a == "--dt") {
      const std::string v = valore(i);
      o.dt_dato = true;
      if (v == "auto") {
        o.dt_auto = true;
      } else {
        std::string t = v;
        std::replace(t.begin(), t.end(), ',', '.');
        std::string perche;
        if (!leggi_numero(t, o.dt)) errore_uso("dt non valido: \"" + v + "\"");
        if (!verifica_parametro("dt", o.dt, perche)) errore_uso("--dt: " + perche);
      }
    } else if (a == "--param") {
      const std::string p = valore(i);
      const auto uguale = p.find('=');
      double v = 0;
      std::string t = uguale == std::string::npos ? "" : p.substr(uguale + 1);
      std::replace(t.begin(), t.end(), ',', '.');
      if (uguale == std::string::npos || !leggi_numero(t, v))
        errore_uso("parametro non valido: \"" + p + "\" (NOME=VALORE, VALORE un numero finito)");
      std::string perche;
      if (!verifica_parametro(p.substr(0, uguale), v, perche)) errore_uso("--param: " + perche);
      o.parametri.emplace_back(p.substr(0, uguale), v);
    } else if (a == "--esempio") {
      const std::string e = valore(i);
      o.esempio = e == "tutti" ? 12 : intero(e, 1, 11, "esempio");
    } else if (a == "--report") {
      o.report.push_back(valore(i));
    } else if (a == "--righe") {
      o.righe = valore(i);
    } else if (a == "--grafici") {
      o.grafici = valore(i);
    } else if (a == "--pareti") {
      o.pareti = valore(i);
    } else if (a == "--province") {
      o.province = valore(i);
    } else if (a == "--thread") {
      o.thread = intero(valore(i), 1, 256, "numero di thread");
    } else if (a == "--riepilogo") {
      o.riepilogo = valore(i);
    } else if (a == "--dimensiona") {
      o.dimensiona = true;
    } else if (a == "--ore-critiche") {
      const std::string v = valore(i);
      if (!numero_intero(v, o.ore_critiche) || o.ore_critiche < 0 || o.ore_critiche > 8760)
        errore_uso("ore critiche non valide: \"" + v + "\" (atteso un intero fra 0 e 8760)");
    } else if (a == "--caratteristiche") {
      o.caratteristiche = true;
    } else if (a == "--sezione") {
      o.sezione = true;
    } else if (a == "--confronta") {
      o.confronta = valore(i);
    } else if (a == "--mappa") {
      o.mappa = valore(i);
      if (!trova_grandezza(o.mappa)) {
        std::string nomi;
        for (const auto& g : grandezze_mappa()) nomi += std::string(nomi.empty() ? "" : ", ") + g.nome;
        errore_uso("--mappa: grandezza sconosciuta \"" + o.mappa + "\" (" + nomi + ")");
      }
    } else {
      errore_uso("opzione sconosciuta: \"" + a + "\"");
    }
  }
  if (o.sezione && o.grafici.empty())
    errore_uso("--sezione richiede --grafici CARTELLA, dove scrivere il disegno");
  if (!o.mappa.empty() && (o.esempio > 0 || o.dt_dato || !o.pareti.empty() ||
                           !o.province.empty() || o.caratteristiche || o.dimensiona))
    errore_uso("--mappa calcola la parete di --parete in tutte le province, ognuna al dt "
               "massimo stabile: non si combina con --dt, --esempio, --pareti, --province, "
               "--caratteristiche, --dimensiona");
  if (o.esempio > 0 && o.dt_dato)
    errore_uso("--dt non si combina con --esempio: ogni esempio usa il proprio intervallo "
               "(240 s, 100 s per gli esempi 5 e 6)");
  if (o.ore_critiche >= 0 && !o.dimensiona)
    errore_uso("--ore-critiche vale solo con --dimensiona");
  if (o.dimensiona && (o.esempio > 0 || !o.pareti.empty() || !o.province.empty() ||
                       o.caratteristiche))
    errore_uso("--dimensiona studia una parete e una provincia (--parete, --provincia): non si "
               "combina con --esempio, --pareti, --province, --caratteristiche");
  for (const auto& r : o.report) {
    if (r == "-") continue;
    const auto est = estensione(r);
    if (est != ".txt" && est != ".rtf" && est != ".html" && est != ".htm")
      errore_uso("--report " + r + ": estensione non riconosciuta (.txt, .rtf, .html)");
  }
  verifica_combinazioni(o);
  return o;
}

// The --param values into the calculation state, each checked against its range.
bool imposta_parametri(Calcolo& c, const Opzioni& o, std::string& errore) {
  for (const auto& [nome, v] : o.parametri)
    if (!imposta_parametro(c, nome, v, errore)) return false;
  return true;
}

// Parameters, province and time step of one calculation.
bool imposta(Calcolo& c, const Opzioni& o, std::uint16_t parete, std::uint16_t provincia,
             std::string& errore) {
  if (!imposta_parametri(c, o, errore)) return false;
  c.ta = c.t_riposo;
  c.provincia_corr = provincia;
  c.parete_corr = parete;
  if (o.dt_dato && !o.dt_auto) c.dt = o.dt;
  if (o.dt_auto) {
    const Calcolo* prova = prova_parete(c, parete, errore);
    if (!prova) return false;
    if (prova->dt_massimo_stabile <= 0) {
      errore = motivo_nessun_dt(*prova, parete);
      return false;
    }
    c.dt = std::min(240.0, prova->dt_massimo_stabile);
  }
  return true;
}


// Text to a stream byte for byte: a NUL inside a name must not end the output.
void scrivi_uscita(std::FILE* f, const std::string& testo) {
  std::fwrite(testo.data(), 1, testo.size(), f);
}

// Days of the detailed tables that fall outside the heating season give empty tables:
// said on standard error, so an empty table is never taken for a result.
void avvisa_fuori_stagione(const Calcolo& c, const SceltaCalcolo& s) {
  if (s.uscita == Uscita::bilanci_globali) return;
  const std::string zona = zona_climatica(c.dati->province[c.provincia_corr].gradi_giorno);
  std::uint16_t inizio = 0, fine = 0;
  if (!ore_stagione(zona, inizio, fine)) return;
  std::uint32_t ora = 0;  // last hour of the day before the first chosen one
  for (std::uint16_t m = 1; m < s.mese; ++m) ora += 24u * giorni_mese[m];
  ora += 24u * (s.giorno - 1u);
  for (std::uint16_t k = 0; k < s.n_giorni; ++k) {
    const std::uint32_t prima = (ora + 24u * k) % ore_anno + 1;  // its first hour
    if (prima >= inizio || prima + 23 <= fine) return;
  }
  const std::string giorni =
      s.n_giorni > 1 ? "i " + std::to_string(s.n_giorni) + " giorni scelti (dal " : "il giorno scelto (";
  scrivi_uscita(stderr, "quintaro-batch: attenzione: " + giorni + std::to_string(s.giorno) + "/" +
                            std::to_string(s.mese) + ") " + (s.n_giorni > 1 ? "sono" : "e'") +
                            " fuori dal periodo di riscaldamento della provincia (" +
                            periodo_riscaldamento(zona) + "): le tabelle dettagliate restano vuote\n");
}

// A sweep takes for each wall its largest stable dt unless a dt was given.
bool dt_dato(const Opzioni& o) {
  if (o.dt_dato) return true;
  for (const auto& p : o.parametri)
    if (p.first == "dt") return true;
  return false;
}

// Progress of a long run on standard error, once it lasts more than a second, at most five
// times a second; the line is closed when the run ends.
class ProgressoStderr {
 public:
  ProgressoStderr(const char* cosa, unsigned thread) : cosa_(cosa) {
    avanzamento.thread = thread;
    avanzamento.progresso = [this](std::size_t fatte, std::size_t totale) {
      const double s =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio_).count();
      std::lock_guard<std::mutex> blocco(stampa_);
      if (s > 1.0 && s - ultima_ >= 0.2) {
        std::fprintf(stderr, "\r%s: %zu/%zu  (%.0f s)", cosa_, fatte, totale, s);
        ultima_ = s;
        mostrato_ = true;
      }
    };
  }
  // Ends the line, with the final count when one is given.
  void fine(std::size_t totale = 0) {
    if (!mostrato_) return;
    if (totale) std::fprintf(stderr, "\r%s: %zu/%zu", cosa_, totale, totale);
    std::fprintf(stderr, "\n");
    mostrato_ = false;
  }
  Avanzamento avanzamento;

 private:
  const char* cosa_;
  const std::chrono::steady_clock::time_point inizio_ = std::chrono::steady_clock::now();
  std::mutex stampa_;
  double ultima_ = 0;
  bool mostrato_ = false;
};

int esegui_serie(const Dati& d, const Opzioni& opzioni) {
  Opzioni o = opzioni;
  if (!dt_dato(o)) o.dt_dato = o.dt_auto = true;
  const auto pareti = o.pareti.empty() ? std::vector<std::uint16_t>{o.parete}
                                       : lista(o.pareti, d.n_pareti, "pareti");
  const auto province = o.province.empty() ? std::vector<std::uint16_t>{o.provincia}
                                           : lista(o.province, d.n_province, "province");
  if (pareti.empty() || province.empty()) {
    std::fprintf(stderr, "quintaro-batch: nessun calcolo da eseguire: %s\n",
                 pareti.empty() ? "l'archivio delle pareti e' vuoto" : "nessuna provincia caricata");
    return 2;
  }
  std::vector<Corsa> corse;
  for (auto p : province)
    for (auto w : pareti) {
      Corsa k;
      k.parete = w;
      k.provincia = p;
      k.dt_auto = o.dt_auto;
      corse.push_back(k);
    }
  // The base state: start-up values, the --param values and the given dt.
  MessaggiRaccolti msg;
  auto base = std::make_unique<Calcolo>(d, msg);
  {
    std::string errore;
    if (!imposta_parametri(*base, o, errore)) errore_uso(errore);
    if (o.dt_dato && !o.dt_auto) base->dt = o.dt;
  }
  ProgressoStderr progresso("calcoli eseguiti", o.thread);
  const Avanzamento& avanzamento = progresso.avanzamento;
  const std::vector<EsitoStagione> esiti = esegui_corse(d, *base, corse, avanzamento);
  progresso.fine(corse.size());

  std::string csv = intestazione_csv_serie() + "\n";
  int rifiutati = 0;
  for (const auto& e : esiti) {
    csv += riga_csv_serie(d, e) + "\n";
    if (!e.ok) {
      ++rifiutati;
      scrivi_uscita(stderr, "provincia " + std::to_string(e.provincia) + ", parete " +
                                std::to_string(e.parete) + ": RIFIUTATO: " + e.errore + "\n");
    }
  }
  if (!o.riepilogo.empty() && o.riepilogo != "-") {
    std::string errore;
    if (!scrivi_file_atomico(o.riepilogo, csv, errore)) {
      scrivi_uscita(stderr, errore + "\n");
      return 2;
    }
  } else {
    scrivi_uscita(stdout, csv);
  }
  return rifiutati ? 1 : 0;
}

// --mappa: one season per province for the wall of --parete at its largest stable dt; the
// map in --grafici, the sweep's rows with lat, lon and the value in --riepilogo.
int esegui_mappa(const Dati& d, const Opzioni& o) {
  const DescrizioneGrandezza* g = trova_grandezza(o.mappa);
  MessaggiRaccolti avvisi;
  auto dm = std::make_shared<DatiMappa>(leggi_dati_mappa(d.cartella_dati, avvisi));
  for (const auto& t : avvisi.testi) scrivi_uscita(stderr, "quintaro-batch: " + t + "\n");
  MessaggiRaccolti msg;
  auto base = std::make_unique<Calcolo>(d, msg);
  {
    std::string errore;
    if (!imposta_parametri(*base, o, errore)) errore_uso(errore);
  }
  base->parete_corr = o.parete;
  base->provincia_corr = o.provincia;
  ProgressoStderr progresso("stagioni calcolate", o.thread);
  const StudioMappa s = calcola_mappa(d, *dm, *base, g->grandezza, progresso.avanzamento);
  progresso.fine();
  int rifiutati = 0;
  for (const ValoreMappa& v : s.mappa.valori)
    if (!v.ha_valore) {
      ++rifiutati;
      scrivi_uscita(stderr, "provincia " + std::to_string(v.provincia) + " (" + v.nome +
                                "): nessun valore: " + v.motivo + "\n");
    }
  int esito = rifiutati ? 1 : 0;
  for (const std::string& a : avvisi_modello(s.stagioni))
    scrivi_uscita(stderr, "quintaro-batch: attenzione: " + a + "\n");
  if (!o.grafici.empty()) {
    char nome[64];
    std::snprintf(nome, sizeof nome, "mappa_parete%02u_%s", static_cast<unsigned>(o.parete), g->nome);
    const EsitoGrafici e = scrivi_file_mappa(dm, std::make_shared<const Mappa>(s.mappa), o.grafici, nome);
    if (!e.ok) {
      scrivi_uscita(stderr, "quintaro-batch: mappa non scritta: " + e.errore + "\n");
      esito = 2;
    }
  }
  const std::string csv = csv_mappa(d, s);
  if (!o.riepilogo.empty() && o.riepilogo != "-") {
    std::string errore;
    if (!scrivi_file_atomico(o.riepilogo, csv, errore)) {
      scrivi_uscita(stderr, errore + "\n");
      return 2;
    }
  } else if (o.riepilogo == "-" || o.grafici.empty()) {
    scrivi_uscita(stdout, csv);
  }
  return esito;
}

// --dimensiona: the study's lines into the state's report, its chart and its CSV.
bool esegui_dimensionamento(const Dati& d, Calcolo& c, const Opzioni& o, std::string& errore,
                            int& esito) {
  if (!imposta(c, o, o.parete, o.provincia, errore)) return false;
  avvia_cronometro(c);
  ProgressoStderr progresso("stagioni calcolate", o.thread);
  const Dimensionamento s = dimensiona(d, c, static_cast<std::uint32_t>(std::max(0L, o.ore_critiche)),
                                       progresso.avanzamento);
  progresso.fine();
  if (!s.ok) {
    errore = s.errore;
    return false;
  }
  svuota(c.righe);
  righe_dimensionamento(c.righe, d, s);
  if (!o.grafici.empty()) {
    int argc = 3;
    char nome[] = "quintaro-batch", opzione[] = "-platform", piattaforma[] = "offscreen";
    char* argv[] = {nome, opzione, piattaforma, nullptr};
    // The PNG needs fonts, so a GUI application (the run's chart writer may have one).
    std::unique_ptr<QGuiApplication> app;
    if (!QCoreApplication::instance()) app = std::make_unique<QGuiApplication>(argc, argv);
    std::error_code ec;
    std::filesystem::create_directories(o.grafici, ec);
    for (const char* est : {".svg", ".png"}) {
      const std::string f = (std::filesystem::path(o.grafici) /
                             ("parete" + std::string(s.parete < 10 ? "0" : "") + std::to_string(s.parete) +
                              "_dimensionamento" + est)).string();
      std::string e;
      if (!salva_immagine_grafico(procedura_dimensionamento(s), f, 1600, 900, e)) {
        scrivi_uscita(stderr, e + "\n");
        esito = 2;
      }
    }
  }
  if (!o.riepilogo.empty()) {
    const std::string csv = csv_dimensionamento(d, s);
    std::string e;
    if (o.riepilogo == "-")
      scrivi_uscita(stdout, csv);
    else if (!scrivi_file_atomico(o.riepilogo, csv, e)) {
      scrivi_uscita(stderr, e + "\n");
      esito = 2;
    }
  }
  if (s.scelta < 0)
    scrivi_uscita(stderr, "quintaro-batch: nessuna taglia provata tiene l'ambiente nella banda\n");
  return true;
}

// One line on stderr when the run's node model misrepresents wall w's dynamics.
void avvisa_modello(const Calcolo& c, std::uint16_t w) {
  FedeltaModello f;
  std::string e;
  if (w >= 1 && w <= c.dati->n_pareti &&
      fedelta_modello(c.dati->pareti[w], w, *c.dati, c.modello_nodi, c.alfa_interno,
                      c.alfa_esterno, f, e) &&
      f.inadatta)
    scrivi_uscita(stderr, "quintaro-batch: attenzione: parete " + std::to_string(w) + ": " +
                              avviso_modello(f) + "\n");
}

// --caratteristiche: the periodic characteristics of the chosen walls, nothing simulated.
int stampa_caratteristiche(const Dati& d, const Opzioni& o) {
  const auto pareti = o.pareti.empty() ? std::vector<std::uint16_t>{o.parete}
                                       : lista(o.pareti, d.n_pareti, "pareti");
  MessaggiRaccolti msg;
  auto c = std::make_unique<Calcolo>(d, msg);
  std::string errore;
  if (!imposta_parametri(*c, o, errore)) errore_uso(errore);
  int esito = 0;
  std::string testo;
  for (auto w : pareti) {
    if (w > d.n_pareti) {
      std::fprintf(stderr, "La parete %u non esiste: l'archivio contiene %u pareti.\n", w,
                   d.n_pareti);
      esito = 1;
      continue;
    }
    std::string e;
    CaratteristichePeriodiche k;
    if (!caratteristiche_periodiche(d.pareti[w], d, k, e)) {
      std::fprintf(stderr, "parete %u: %s\n", w, e.c_str());
      esito = 1;
      continue;
    }
    testo += "Parete " + std::to_string(w) + ": " + d.pareti[w].nome + "\n";
    for (const auto& r :
         testo_caratteristiche(righe_caratteristiche(d.pareti[w], d, c->alfa_interno,
                                                     c->alfa_esterno, c->modello_nodi, w)))
      testo += r + "\n";
    testo += "\n";
  }
  std::fputs(testo.c_str(), stdout);
  return esito;
}

}  // namespace

int esegui_batch(int argc, char** argv) {
  const Opzioni o = leggi_opzioni(argc, argv);
  std::string cartella = o.dati;
  if (cartella.empty()) {
    const CartellaDati dove = trova_cartella_dati();
    if (!dove.errore.empty())
      std::fprintf(stderr, "quintaro-batch: cartella dei dati personale: %s\n", dove.errore.c_str());
    if (dove.cartella.empty()) return 2;
    if (const std::string a = avviso_da_unire(dove.da_unire); !a.empty())
      std::fprintf(stderr, "quintaro-batch: %s\n", a.c_str());
    cartella = dove.cartella;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(cartella, ec)) {
    // A link loop or an unreadable parent folder is named, not thrown.
    std::fprintf(stderr, "quintaro-batch: la cartella dei dati \"%s\" %s\n", cartella.c_str(),
                 ec ? ("non è leggibile: " + motivo_errore(ec.value())).c_str() : "non esiste");
    return 2;
  }
  auto dati = std::make_unique<Dati>();
  MessaggiRaccolti caricamento;
  carica_dati(*dati, cartella, caricamento);
  bool grave = false;
  for (const auto& t : caricamento.testi) {
    scrivi_uscita(stderr, t + "\n");
    if (t.find("NON ESISTE") != std::string::npos || t.find("Impossibile leggere") != std::string::npos)
      grave = true;
  }
  // A climate file refused whole (its line count) is a data error like any other.
  if (!dati->difetto_clima.empty()) grave = true;
  if (grave) return 2;

  if (o.caratteristiche) return stampa_caratteristiche(*dati, o);
  if (!o.mappa.empty()) return esegui_mappa(*dati, o);
  if (!o.confronta.empty()) {
    MessaggiRaccolti msg;
    auto c = std::make_unique<Calcolo>(*dati, msg);
    std::string errore;
    if (!imposta_parametri(*c, o, errore)) errore_uso(errore);
    UsciteConfronto u{o.report, o.grafici, o.riepilogo, o.thread};
    return batch_confronto(*c, lista(o.confronta, dati->n_pareti, "pareti"), o.provincia, u);
  }
  if (o.sezione) {
    MessaggiRaccolti msg;
    auto c = std::make_unique<Calcolo>(*dati, msg);
    std::string errore;
    if (!imposta_parametri(*c, o, errore)) errore_uso(errore);
    return batch_sezione(*c, o.parete, o.provincia, o.grafici);
  }
  if (!o.pareti.empty() || !o.province.empty()) return esegui_serie(*dati, o);

  MessaggiStderr msg;
  auto c = std::make_unique<Calcolo>(*dati, msg);
  std::string errore;
  GraficiBatch grafici(o.grafici);
  if (!o.grafici.empty()) c->mostra_grafico = grafici.funzione();
  bool ok = false;
  int esito = 0;
  if (o.dimensiona) {
    ok = esegui_dimensionamento(*dati, *c, o, errore, esito);
  } else if (o.esempio > 0) {
    // The examples set their own wall, province and time step.
    if (!imposta(*c, o, 1, 38, errore)) errore_uso(errore);
    ok = esegui_esempi(*c, static_cast<std::uint16_t>(o.esempio), errore);
  } else {
    ok = imposta(*c, o, o.parete, o.provincia, errore) && calcola(*c, o.scelta, errore);
  }
  if (!ok) {
    scrivi_uscita(stderr, "Calcolo non eseguito: " + errore + "\n");
    return 1;
  }
  grafici.attendi();
  for (const auto& e : grafici.errori()) {
    scrivi_uscita(stderr, e + "\n");
    esito = 2;
  }
  if (ok && o.esempio == 0 && !o.dimensiona) avvisa_fuori_stagione(*c, o.scelta);
  // Not in the report, which stays as it is: the node model's fault is the designer's to fix.
  if (o.esempio == 0) {
    avvisa_modello(*c, o.parete);
  } else {
    const int primo = o.esempio == 12 ? 1 : o.esempio, ultimo = o.esempio == 12 ? 11 : o.esempio;
    for (int i = primo; i <= ultimo; ++i)
      avvisa_modello(*c, parete_esempio(static_cast<std::uint16_t>(i)));
  }
  if (!o.grafici.empty() && o.esempio == 0 && !o.dimensiona && o.scelta.uscita != Uscita::orario &&
      o.scelta.uscita != Uscita::bilanci)
    std::fprintf(stderr, "quintaro-batch: attenzione: l'uscita scelta non disegna grafici "
                         "(solo orario e bilanci ne disegnano)\n");
  if (o.righe == "-") {
    scrivi_uscita(stdout, righe_grezze(c->righe));
  } else if (!o.righe.empty() && !salva_righe_grezze(o.righe, c->righe, errore)) {
    scrivi_uscita(stderr, errore + "\n");
    esito = 2;
  }
  const Tabulato t = componi_tabulato(c->righe, ferma_cronometro(*c), data_ora_corrente());
  for (const auto& r : o.report) {
    if (r == "-") {
      scrivi_uscita(stdout, testo_tabulato(t));
      continue;
    }
    const auto est = estensione(r);
    const FormatoTabulato f = est == ".txt"   ? FormatoTabulato::testo
                              : est == ".rtf" ? FormatoTabulato::rtf
                                              : FormatoTabulato::html;
    if (!salva_tabulato(r, t, f, errore)) {
      scrivi_uscita(stderr, errore + "\n");
      esito = 2;
    }
  }
  if (o.report.empty() && o.righe.empty()) scrivi_uscita(stdout, testo_tabulato(t));
  return esito;
}

int main(int argc, char** argv) { return fine_uscita(esegui_batch(argc, argv)); }
