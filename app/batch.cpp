// quintaro-batch: runs what "Calcola" and "Esempi" run, without windows, sweeps of walls x
// provinces in parallel, and the studies. The program is a set of modes, each accepting its
// own options: the two tables below are the whole command line, and the help is written
// from them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "app/batch.h"
#include "common/limiti.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "common/versione.h"
#include "data/dati.h"
#include "studi/mappa.h"
#ifdef _WIN32
#include "common/sistema_win.h"
#endif

using namespace quintaro;
using namespace quintaro::batch;

namespace {

// The modes, one bit each, so that an option row says with one mask which modes accept it.
namespace modo {
// Each mode is one bit, so an option row's modi mask accepts mode m when (modi & m.modo) is
// non-zero.
constexpr unsigned calcolo = 1u << 0, esempi = 1u << 1, serie = 1u << 2, caratteristiche = 1u << 3,
                   sezione = 1u << 4, confronto = 1u << 5, dimensiona = 1u << 6, mappa = 1u << 7,
                   salva = 1u << 8;
// Every bit set: rows such as --dati, --param, --version and --help pass every mode's check.
constexpr unsigned tutti = ~0u;
}  // namespace modo

// Sections of the help, in the order they are printed.
enum class Sezione { dati, progetti, calcolo, confronto, esempi, uscite, serie, mappa, dimensiona, altro };

// stampa_aiuto prints a heading each time the section changes between consecutive rows of opzioni,
// so a section's rows must stay together or its heading repeats.
const char* titolo(Sezione s) {
  switch (s) {
    case Sezione::dati: return "Dati:";
    case Sezione::progetti: return "Progetti (file .quintaro del programma a finestre):";
    case Sezione::calcolo: return "Calcolo di una parete (come \"Calcola\"):";
    case Sezione::confronto: return "Confronto pareti:";
    case Sezione::esempi: return "Esempi (come \"Esempi\"):";
    case Sezione::uscite: return "Uscite:";
    case Sezione::serie:
      return "Serie di calcoli (ognuno con \"solo bilanci globali\" e, senza --dt, con dt auto):";
    case Sezione::mappa:
      return "Mappa d'Italia (la parete di --parete in tutte le province, ognuna al dt massimo stabile\n"
             "della parete, con i dati di --param):";
    case Sezione::dimensiona: return "Dimensionamento della pompa di calore sulla stagione:";
    case Sezione::altro: return "Altro:";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

// The exit status once standard output is flushed and closed: a lost write is exit 2.
int fine_uscita(int esito) {
  // Called on every exit path, help and version included: a failed flush or close of standard
  // output turns any status into 2, and otherwise the given status is kept.
  std::string errore;
  if (chiudi_uscita_standard(errore)) return esito;
  const std::string t = "quintaro-batch: " + errore + "\n";
  std::fwrite(t.data(), 1, t.size(), stderr);
  return 2;
}

// Declared ahead because the --help and --version rows of the table call them.
[[noreturn]] void stampa_aiuto();
[[noreturn]] void stampa_versione();

// Every number option reads its value by one rule: an optional sign, digits, for decimal
// values a point or a comma and an exponent, nothing else (no blanks). The range comes after.
bool numero(const std::string& s, double& v) {
  // Blanks are refused before conversion, so a value containing a space or a tab fails whatever
  // leggi_numero would accept.
  if (s.find_first_of(" \t") != std::string::npos) return false;
  std::string t = s;
  // The comma becomes a point, so "0,30" and "0.30" both read 0.3.
  std::replace(t.begin(), t.end(), ',', '.');
  return leggi_numero(t, v);
}

// Reads through numero, so "12,0" and "1e1" pass as 12 and 10, while "12,5" fails the floor test.
// Anything outside [min, max] ends with a usage error naming cosa; errore_uso does not return.
long intero(const std::string& s, long min, long max, const char* cosa) {
  double v = 0;
  if (!numero(s, v) || v != std::floor(v) || v < static_cast<double>(min) || v > static_cast<double>(max))
    errore_uso(std::string(cosa) + " non valido: \"" + s + "\" (atteso un intero fra " +
               std::to_string(min) + " e " + std::to_string(max) + ")");
  return static_cast<long>(v);
}

void leggi_uscita(Opzioni& o, const std::string& u) {
  if (u == "bilanci") o.scelta.uscita = Uscita::bilanci;
  else if (u == "nodi") o.scelta.uscita = Uscita::nodi;
  else if (u == "orario") o.scelta.uscita = Uscita::orario;
  else if (u == "globali") o.scelta.uscita = Uscita::bilanci_globali;
  else if (u == "critici") o.scelta.uscita = Uscita::critici;
  else errore_uso("uscita non valida: \"" + u + "\" (bilanci, nodi, orario, globali, critici)");
}

// Both halves must be plain digits before intero reads them, so signs, decimals and exponents that
// numero would accept are refused. giorni_mese is indexed by month from 1, so "29/02" fails the
// last check.
void leggi_giorno(Opzioni& o, const std::string& g) {
  const auto barra = g.find('/');
  const auto cifre = [](const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
  };
  if (barra == std::string::npos || !cifre(g.substr(0, barra)) || !cifre(g.substr(barra + 1)))
    errore_uso("giorno non valido: \"" + g + "\" (GG/MM)");
  o.scelta.giorno = static_cast<std::uint16_t>(intero(g.substr(0, barra), 1, 31, "giorno"));
  o.scelta.mese = static_cast<std::uint16_t>(intero(g.substr(barra + 1), 1, 12, "mese"));
  if (o.scelta.giorno > giorni_mese[o.scelta.mese])
    errore_uso("giorno non valido: \"" + g + "\" (l'anno climatico non ha il 29 febbraio)");
}

// dt_dato is set for "auto" too, so a run can tell an explicit auto from no --dt.
void leggi_dt(Opzioni& o, const std::string& v) {
  o.dt_dato = true;
  if (v == "auto") {
    o.dt_auto = true;
    return;
  }
  std::string perche;
  if (!numero(v, o.dt)) errore_uso("dt non valido: \"" + v + "\"");
  if (!verifica_parametro("dt", o.dt, perche)) errore_uso("--dt: " + perche);
}

// Example: "volume=50" stores ("volume", 50); a second "volume=60" is a usage error. A value after
// '=' is read with numero.
void leggi_param(Opzioni& o, const std::string& p) {
  const auto uguale = p.find('=');
  double v = 0;
  if (uguale == std::string::npos || !numero(p.substr(uguale + 1), v))
    errore_uso("parametro non valido: \"" + p + "\" (NOME=VALORE, VALORE un numero finito)");
  std::string perche;
  const std::string nome = p.substr(0, uguale);
  // potenza_pdc is handled before verifica_parametro and kept apart from parametri. Since the
  // stored value is positive after the first time, a second one is refused.
  if (nome == "potenza_pdc") {
    // Not a parameter of the state: the size in kW, converted once the wall is known.
    if (o.potenza_pdc_kW > 0) errore_uso("--param potenza_pdc ripetuto");
    // Written as !(…) so that NaN fails too.
    if (!(v > 0 && v <= 1e6))
      errore_uso("--param: potenza_pdc (potenza della pompa di calore a A7/W35 [kW]) = " + testo_numero(v) +
                 ": deve essere maggiore di 0");
    o.potenza_pdc_kW = v;
    return;
  }
  if (!verifica_parametro(nome, v, perche)) errore_uso("--param: " + perche);
  // Two values for one name: which one the script meant cannot be known.
  for (const auto& q : o.parametri)
    if (q.first == nome) errore_uso("--param " + nome + " ripetuto: un valore per parametro");
  o.parametri.emplace_back(nome, v);
}

void leggi_report(Opzioni& o, const std::string& r) {
  const std::string e = estensione(r);
  // "-" skips the extension check: it stands for standard output.
  if (r != "-" && e != ".txt" && e != ".rtf" && e != ".html" && e != ".htm")
    errore_uso("--report " + r + ": estensione non riconosciuta (.txt, .rtf, .html)");
  o.report.push_back(r);
}

void leggi_progetto_file(Opzioni& o, const std::string& f) {
  auto p = std::make_shared<Progetto>();
  Impronta letta;
  std::string errore;
  // An unreadable project exits at once with status 2 through fine_uscita, while the options are
  // still being read, so later options are never looked at.
  if (!apri_progetto(f, *p, letta, errore)) {
    scrivi_uscita(stderr, "quintaro-batch: progetto non letto: " + errore + "\n");
    std::exit(fine_uscita(2));
  }
  o.progetto = std::move(p);
}

// "35,45,55": the supply temperatures of the sizing (which the heat pump file has is checked
// with the data).
void leggi_mandate(Opzioni& o, const std::string& v) {
  // Splits on every comma, so decimals need a point: "35,45" gives 35 and 45. Because the loop
  // runs while i <= size, a trailing comma in "35," leaves an empty last piece, which numero
  // refuses.
  o.mandate.clear();
  std::size_t i = 0;
  while (i <= v.size()) {
    std::size_t j = v.find(',', i);
    if (j == std::string::npos) j = v.size();
    double t = 0;
    if (!numero(v.substr(i, j - i), t))
      errore_uso("--mandata: \"" + v + "\" non è un elenco di temperature (ad es. 35,45,55)");
    o.mandate.push_back(t);
    i = j + 1;
  }
}

void leggi_prezzo(Opzioni& o, const std::string& v) {
  std::string perche;
  if (!numero(v, o.prezzo_energia)) errore_uso("--prezzo-energia non valido: \"" + v + "\"");
  // The range comes from the prezzo_energia entry of the limits table.
  if (!verifica_valore(*trova_limite("prezzo_energia"), o.prezzo_energia, perche))
    errore_uso("--prezzo-energia: " + perche);
}

void leggi_relazione(Opzioni& o, const std::string& r) {
  const std::string e = estensione(r);
  if (e != ".pdf" && e != ".html" && e != ".htm")
    errore_uso("--relazione " + r + ": estensione non riconosciuta (.pdf, .html)");
  o.relazione = r;
}

void leggi_mappa(Opzioni& o, const std::string& g) {
  // "progetto" is accepted besides the names in grandezze_mappa, and the error lists those names
  // from the same table.
  if (g != "progetto" && !trova_grandezza(g)) {
    std::string nomi;
    for (const auto& q : grandezze_mappa()) nomi += std::string(nomi.empty() ? "" : ", ") + q.nome;
    errore_uso("--mappa: grandezza sconosciuta \"" + g + "\" (" + nomi + ")");
  }
  o.mappa = g;
}

// One row per option. To add an option: a row here (name, value shown in the help or nullptr
// for a switch, the modes that accept it, help section and text, how its value is read),
// then its use in the runners of those modes (batch_<mode>.cpp). Its help, its refusal
// with any other mode and the refusal of an empty value follow from the row.
struct DescrizioneOpzione {
  const char* nome;
  const char* valore;  // nullptr: a switch
  unsigned modi;
  Sezione sezione;
  const char* aiuto;  // lines of the help's right column
  // Called once per occurrence, with an empty string for a switch; it stores into Opzioni or stops
  // with a usage error.
  void (*leggi)(Opzioni&, const std::string&);
  // leggi_opzioni refuses a second occurrence of any row that is not ripetibile.
  bool ripetibile = false;
  // verifica_modo refuses the command when both options are given.
  const char* esclude = nullptr;  // an option of the same modes that says the same thing
};

using S = Sezione;
// The help follows this order. trova_opzione scans the table linearly, comparing names exactly.
const DescrizioneOpzione opzioni[] = {
    {"--dati", "CARTELLA", modo::tutti, S::dati,
     "cartella dei dati (predefinita: vedi \"Cartella dei dati\" in fondo)",
     [](Opzioni& o, const std::string& v) { o.dati = v; }},
    {"--progetto", "FILE", modo::calcolo | modo::confronto | modo::dimensiona | modo::mappa | modo::salva,
     S::progetti,
     "calcola il progetto: i suoi dati, provincia, parete (la copia\n"
     "salvata nel progetto se l'archivio è cambiato), uscita e giorni;\n"
     "le altre opzioni cambiano un dato alla volta. Gli studi prendono\n"
     "dal progetto le ore ammesse (--dimensiona), le pareti\n"
     "(--confronta progetto) e la grandezza (--mappa progetto)",
     leggi_progetto_file},
    {"--salva-progetto", "FILE", modo::salva, S::progetti,
     "scrive il progetto delle opzioni date (--progetto, --parete,\n"
     "--provincia, --param, --dt, --uscita, --giorno, --giorni,\n"
     "--ore-critiche), senza calcolo",
     [](Opzioni& o, const std::string& v) { o.salva_progetto = v; }},
    {"--parete", "N",
     modo::calcolo | modo::serie | modo::caratteristiche | modo::sezione | modo::dimensiona | modo::mappa |
         modo::salva,
     S::calcolo, "parete dell'archivio (1)",
     [](Opzioni& o, const std::string& v) {
       // A wall number from 1 to max_pareti.
       o.parete = static_cast<std::uint16_t>(intero(v, 1, max_pareti, "numero di parete"));
     },
     false, "--pareti"},
    {"--zona", "FILE.csv", modo::calcolo | modo::dimensiona | modo::mappa | modo::confronto | modo::salva,
     S::calcolo,
     "una zona di più elementi al posto della parete: tabella UTF-8\n"
     "separata da ';' (virgola o punto decimale) con l'intestazione\n"
     "elemento;quantita;confine;valore;etichetta e una riga per\n"
     "elemento: numero di parete dell'archivio (o psi:VALORE per un\n"
     "ponte termico in W/mK), m² (m per un ponte termico), confine\n"
     "esterno, non_riscaldato (valore = b da 0 a 1), terreno o\n"
     "adiacente (valore = temperatura in °C), etichetta. Il volume\n"
     "della zona è --param volume. Una riga sbagliata: uscita 2 con\n"
     "file, riga e colonna. Anche con --dimensiona, --mappa (la zona\n"
     "in ogni provincia) e --confronta (le pareti della lista al posto\n"
     "di quella di un elemento, --elemento-confronto)",
     [](Opzioni& o, const std::string& v) { o.zona = v; }, false, "--parete"},
    {"--elementi", "FILE.csv", modo::calcolo, S::calcolo,
     "con --zona di più elementi: una riga per elemento (separatore\n"
     "';', virgola decimale): U, A, b, H, carico di progetto, energia\n"
     "della stagione e quote. \"-\": uscita standard (il tabulato solo\n"
     "se chiesto con --report -)",
     [](Opzioni& o, const std::string& v) { o.elementi = v; }},
    {"--pavimento", "M2", modo::calcolo | modo::dimensiona | modo::mappa | modo::confronto | modo::salva,
     S::calcolo,
     "superficie netta del pavimento della zona di --zona, per il\n"
     "carico termico di progetto in W/m² e le grandezze per m² di\n"
     "pavimento della mappa (senza: nessun valore per m²)",
     [](Opzioni& o, const std::string& v) {
       // The value is written into o.pavimento before the check, but a failing check ends the
       // program; !(… > 0) also refuses NaN.
       if (!numero(v, o.pavimento) || !(o.pavimento > 0) || o.pavimento > 1e6)
         errore_uso("--pavimento non valido: \"" + v + "\" (m², maggiore di 0)");
     }},
    {"--provincia", "N",
     modo::calcolo | modo::serie | modo::sezione | modo::confronto | modo::dimensiona | modo::salva |
         modo::caratteristiche,
     S::calcolo, "provincia, numero d'ordine in province.csv (38); con --caratteristiche\n"
     "la zona climatica delle verifiche di legge",
     [](Opzioni& o, const std::string& v) {
       // A province number from 1 to max_province.
       o.provincia = static_cast<std::uint16_t>(intero(v, 1, max_province, "numero di provincia"));
     },
     false, "--province"},
    {"--uscita", "TIPO", modo::calcolo | modo::serie | modo::salva, S::calcolo,
     "bilanci (cicli/bilanci termici), nodi (cicli/temperature nodi),\n"
     "orario, globali (solo bilanci globali), critici (valori\n"
     "critici) (orario)",
     leggi_uscita},
    {"--giorno", "GG/MM", modo::calcolo | modo::salva, S::calcolo, "primo giorno delle tabelle dettagliate (22/12)",
     leggi_giorno},
    {"--giorni", "1|2|3", modo::calcolo | modo::salva, S::calcolo, "numero di giorni consecutivi (1)",
     [](Opzioni& o, const std::string& v) {
       // Only 1, 2 or 3 consecutive days.
       o.scelta.n_giorni = static_cast<std::uint16_t>(intero(v, 1, 3, "numero di giorni"));
     }},
    {"--dt", "SECONDI|auto", modo::calcolo | modo::serie | modo::dimensiona | modo::salva, S::calcolo,
     "intervallo di tempo di calcolo (240; nelle serie auto, e così\n"
     "in --dimensiona senza --progetto); auto:\n"
     "il massimo stabile per la parete e per l'ambiente che divide\n"
     "3600, al più 240",
     leggi_dt},
    {"--param", "NOME=VALORE", modo::tutti, S::calcolo,
     "un parametro di calcolo per nome (ripetibile, controllato\n"
     "sull'intervallo fisico del parametro): numero_iterazioni,\n"
     "t_riposo, dt, alfa_interno, alfa_esterno, capacita_ambiente\n"
     "(in J/°C, non kJ/°C: 5000000 per 5000 kJ/°C), t_min_reg,\n"
     "t_max_reg, superficie, volume, ricambi_orari,\n"
     "t_bilancio_pdc, t_mandata_pdc, modello_nodi (0 nodi come in\n"
     "origine, 1 modello raffinato: ogni strato con capacità termica\n"
     "e nodi a un terzo della profondità di penetrazione);\n"
     "potenza_pdc: la taglia della pompa di calore in kW a A7/W35\n"
     "(esterna 7 °C, mandata 35 °C), convertita nella temperatura di\n"
     "bilancio per la parete del calcolo (non insieme a t_bilancio_pdc)",
     leggi_param, true},
    {"--caratteristiche", nullptr, modo::caratteristiche, S::calcolo,
     "stampa le caratteristiche periodiche (UNI EN ISO 13786, 24 h)\n"
     "della parete (--parete) o delle pareti (--pareti): U, |Yie|,\n"
     "sfasamento, fattore di attenuazione, capacità areiche k1 e k2,\n"
     "massa superficiale, |Yii|; nessuna simulazione",
     [](Opzioni& o, const std::string&) { o.caratteristiche = true; }},
    {"--sezione", nullptr, modo::sezione, S::calcolo,
     "disegna in --grafici la sezione della parete (--parete): strati\n"
     "in scala, esterno a sinistra, profilo di temperatura stazionario\n"
     "fra la temperatura di progetto della provincia e 20 C, fRsi",
     [](Opzioni& o, const std::string&) { o.sezione = true; }},
    {"--confronta", "LISTA", modo::confronto, S::confronto,
     "da 2 a 6 pareti, ad es. 1,5,16, sulla stessa provincia\n"
     "(--provincia) e con gli stessi dati (--param), ognuna al proprio\n"
     "dt stabile massimo: tabella (uscita standard o --report), grafici\n"
     "e sezioni in --grafici, --riepilogo CSV con le colonne delle serie\n"
     "più t_ambiente_minima_C e potenza_massima_W. Con --zona ogni\n"
     "parete della lista (opaca) prende il posto di quella di un\n"
     "elemento della zona (--elemento-confronto), che tiene area,\n"
     "confine ed etichetta",
     [](Opzioni& o, const std::string& v) { o.confronta = v; }},
    {"--elemento-confronto", "N", modo::confronto, S::confronto,
     "con --zona: l'elemento la cui parete si sostituisce, numero di\n"
     "riga della tabella della zona (predefinito: il primo elemento\n"
     "opaco verso l'esterno); deve essere opaco",
     [](Opzioni& o, const std::string& v) {
       // A row number of the zone table, from 1 to 1000.
       o.elemento_confronto = static_cast<std::size_t>(intero(v, 1, 1000, "numero di elemento"));
     }},
    {"--esempio", "N|tutti", modo::esempi, S::esempi,
     "esempio 1..11, o tutti in un unico tabulato (ogni esempio ha\n"
     "il suo dt: --dt non è ammesso)",
     [](Opzioni& o, const std::string& v) {
       // "tutti" is stored as 12, one past the last example number.
       o.esempio = v == "tutti" ? 12 : static_cast<int>(intero(v, 1, 11, "esempio"));
     }},
    {"--report", "FILE", modo::calcolo | modo::esempi | modo::confronto | modo::dimensiona, S::uscite,
     "tabulato (ripetibile): .txt testo UTF-8, .rtf testo formattato\n"
     "(LibreOffice, Word), .html pagina web. Senza --report né --righe\n"
     "il tabulato di testo va sull'uscita standard. FILE \"-\": uscita\n"
     "standard (anche per --righe e --riepilogo).",
     leggi_report, true},
    {"--relazione", "FILE", modo::calcolo | modo::confronto | modo::dimensiona | modo::mappa, S::uscite,
     "relazione di calcolo da consegnare: .pdf documento A4, .html\n"
     "pagina web con le figure incluse; copertina, località e clima,\n"
     "parete (strati, sezione, UNI EN ISO 13786, avviso del modello\n"
     "nodi), dati di calcolo, risultati con i grafici, studi",
     leggi_relazione},
    {"--righe", "FILE", modo::calcolo | modo::esempi | modo::dimensiona, S::uscite,
     "le righe del tabulato così come scritte, con i segni @ & #",
     [](Opzioni& o, const std::string& v) { o.righe = v; }},
    {"--grafici", "CARTELLA",
     modo::calcolo | modo::esempi | modo::sezione | modo::confronto | modo::dimensiona | modo::mappa,
     S::uscite,
     "grafici del calcolo in SVG e PNG (uscite orario e bilanci: tre;\n"
     "globali: la distribuzione delle potenze; critici e nodi: nessuno)",
     [](Opzioni& o, const std::string& v) { o.grafici = v; }},
    {"--pareti", "LISTA", modo::serie | modo::caratteristiche, S::serie,
     "pareti, ad es. 1-10,12 oppure tutte (le verticali opache)", [](Opzioni& o, const std::string& v) { o.pareti = v; }},
    {"--province", "LISTA", modo::serie, S::serie, "province, ad es. 38,53 oppure tutte",
     [](Opzioni& o, const std::string& v) { o.province = v; }},
    {"--thread", "N", modo::serie | modo::confronto | modo::dimensiona | modo::mappa, S::serie,
     "calcoli in parallelo (predefinito: tutti i processori)",
     [](Opzioni& o, const std::string& v) {
       // From 1 to 256 parallel runs.
       o.thread = static_cast<unsigned>(intero(v, 1, 256, "numero di thread"));
     }},
    {"--riepilogo", "FILE.csv", modo::serie | modo::confronto | modo::dimensiona | modo::mappa, S::serie,
     "una riga per calcolo (separatore ';', virgola decimale), con le\n"
     "caratteristiche periodiche della parete (Rsi 0,13, Rse 0,04).\n"
     "Con \"-\" e uno studio, solo il CSV va sull'uscita standard\n"
     "(il tabulato dello studio solo se chiesto con --report -)",
     [](Opzioni& o, const std::string& v) { o.riepilogo = v; }},
    {"--mappa", "GRANDEZZA", modo::mappa, S::mappa,
     "GRANDEZZA: riscaldamento (energia di riscaldamento per m2 di\n"
     "parete), elettrica (energia elettrica della pompa di calore),\n"
     "cop (COP stagionale), ore_critiche (ore sotto la banda), parete\n"
     "(energia attraverso la parete per m2), taglia (la taglia A7/W35\n"
     "in kW che il dimensionamento sceglie, circa 10 stagioni per\n"
     "provincia), gradi_giorno (dalla tabella delle province, senza\n"
     "stagioni). Con --zona la zona in ogni provincia: riscaldamento\n"
     "e parete per m2 di pavimento (--pavimento), parete l'energia\n"
     "dispersa da tutti gli elementi. Con --grafici CARTELLA la mappa\n"
     "mappa_pareteNN_GRANDEZZA (mappa_zona_NOME_GRANDEZZA) in SVG e\n"
     "PNG; con --riepilogo le righe della serie, una per provincia,\n"
     "più lat, lon e valore\n"
     "(senza --grafici né --riepilogo il CSV va sull'uscita standard)",
     leggi_mappa},
    {"--dimensiona", nullptr, modo::dimensiona, S::dimensiona,
     "la pompa di calore più piccola che tiene l'ambiente nella banda\n"
     "per tutta la stagione (--parete, --provincia, --param, --dt):\n"
     "stagioni con temperatura di bilancio dalla temperatura di\n"
     "progetto -5 a +12 C a passi di 1 C, poi per bisezione fino a\n"
     "0,1 C. La tabella va su --report (o sull'uscita standard), il\n"
     "grafico in --grafici, una riga per taglia provata in --riepilogo.\n"
     "Con il catalogo taglie_pdc.csv nella cartella dei dati (nome;\n"
     "potenza A7/W35 kW; A2/W35 e A-7/W35 facoltative) nomina anche il\n"
     "modello più piccolo che basta",
     [](Opzioni& o, const std::string&) { o.dimensiona = true; }},
    {"--mandata", "LISTA", modo::dimensiona, S::dimensiona,
     "temperature di mandata, fra quelle del file della pompa di\n"
     "calore (ad es. 35,45,55): uno studio per ciascuna, poi il\n"
     "confronto delle taglie scelte e quanto costa una mandata più alta\n"
     "(predefinita: la mandata dei dati di calcolo)",
     leggi_mandate},
    {"--prezzo-energia", "EURO", modo::dimensiona, S::dimensiona,
     "prezzo dell'energia elettrica in euro/kWh per il costo di ogni\n"
     "taglia (0,30)",
     leggi_prezzo},
    {"--ore-critiche", "N", modo::dimensiona | modo::salva, S::dimensiona,
     "ore ammesse con l'ambiente sotto la banda mentre la pompa di\n"
     "calore dà tutta la sua potenza (0)",
     [](Opzioni& o, const std::string& v) { o.ore_critiche = intero(v, 0, 8760, "numero di ore critiche"); }},
    {"--version", nullptr, modo::tutti, S::altro, "versione del programma",
     [](Opzioni&, const std::string&) { stampa_versione(); }},
    {"--help", nullptr, modo::tutti, S::altro, "questo aiuto",
     [](Opzioni&, const std::string&) { stampa_aiuto(); }},
};

// One row per mode. A command runs exactly one: the one its options name, or the single
// run when none is named; a sweep is named by --pareti or --province only when no other mode
// is (--caratteristiche takes --pareti too). To add a mode: a bit in `modo`, a row here, its
// bit in the rows of the options it accepts, and its runner in its own file.
struct DescrizioneModo {
  unsigned modo;
  std::vector<std::string> nominato_da;  // empty: the single run, when no mode is named
  bool debole;                           // named only when no other mode is
  const char* nome;                      // as the messages name it
  const char* perche;                    // what it does, said with a refused option
  // Its return value is the exit status that esegui_batch passes back to main.
  int (*esegui)(const Dati&, const Opzioni&);
  const char* richiede = nullptr;  // an option it cannot run without
  void (*verifica)(const Opzioni&, const DescrizioneModo&) = nullptr;  // rules on values
};

// The message names the mode and what it does, plus an optional tail; errore_uso does not return.
[[noreturn]] void rifiuta(const std::string& opzione, const DescrizioneModo& m, const std::string& oltre = "") {
  errore_uso(opzione + " non si combina con " + m.nome + ": " + m.perche + oltre);
}

// The row with an empty nominato_da is the single run that modo_scelto falls back to; the abort
// there depends on this row existing.
const DescrizioneModo modi[] = {
    {modo::calcolo, {}, false, "un calcolo singolo",
     "calcola la parete di --parete nella provincia di --provincia e ne scrive il tabulato",
     modo_calcolo},
    {modo::esempi, {"--esempio"}, false, "--esempio",
     "ogni esempio ha la sua parete, provincia, uscita e intervallo di tempo (240 s, 100 s per gli "
     "esempi 5 e 6)",
     modo_esempi, nullptr,
     [](const Opzioni& o, const DescrizioneModo& m) {
       // Each example carries its own dt, so a dt given through --param is refused just as --dt
       // is, which this mode's rows do not accept.
       for (const auto& p : o.parametri)
         if (p.first == "dt") rifiuta("--param dt", m);
       if (o.potenza_pdc_kW > 0) rifiuta("--param potenza_pdc", m);
     }},
    {modo::serie, {"--pareti", "--province"}, true, "una serie (--pareti o --province)",
     "ogni calcolo della serie dà solo i bilanci globali, in una riga del riepilogo (--riepilogo)",
     modo_serie, nullptr,
     [](const Opzioni& o, const DescrizioneModo& m) {
       // A series accepts --uscita only when its value is "globali".
       if (data(o, "--uscita") && o.scelta.uscita != Uscita::bilanci_globali)
         rifiuta("--uscita", m, " (ammessa solo --uscita globali)");
     }},
    {modo::caratteristiche, {"--caratteristiche"}, false, "--caratteristiche",
     "le caratteristiche periodiche delle pareti scelte (--parete o --pareti) vanno sull'uscita "
     "standard, senza simulazione",
     modo_caratteristiche},
    {modo::sezione, {"--sezione"}, false, "--sezione",
     "disegna in --grafici la sezione della parete di --parete alla temperatura di progetto della "
     "provincia di --provincia, senza simulazione",
     modo_sezione, "--grafici"},
    {modo::confronto, {"--confronta"}, false, "--confronta",
     "confronta le pareti della lista (con --zona: ognuna al posto della parete di un elemento "
     "della zona) sulla provincia di --provincia, ognuna al proprio dt stabile massimo",
     modo_confronto},
    {modo::dimensiona, {"--dimensiona"}, false, "--dimensiona",
     "--dimensiona studia una parete e una provincia (--parete, --provincia)", modo_dimensionamento},
    {modo::mappa, {"--mappa"}, false, "--mappa",
     "--mappa calcola la parete di --parete (o la zona di --zona) in tutte le province, ognuna al dt "
     "massimo stabile",
     modo_mappa},
    {modo::salva, {"--salva-progetto"}, false, "--salva-progetto",
     "--salva-progetto scrive il progetto delle opzioni date, senza calcolo", modo_salva_progetto},
};

const DescrizioneOpzione* trova_opzione(std::string_view nome) {
  for (const auto& r : opzioni)
    if (nome == r.nome) return &r;
  return nullptr;
}

bool nomina(const DescrizioneModo& m, const std::string& opzione) {
  return std::find(m.nominato_da.begin(), m.nominato_da.end(), opzione) != m.nominato_da.end();
}

// The one mode the given options name.
const DescrizioneModo& modo_scelto(const Opzioni& o) {
  // Strong modes first: two different ones named by the given options are an error, so "--esempio
  // 3 --dimensiona" is refused with both names. A strong mode always wins over the weak series.
  const DescrizioneModo* scelto = nullptr;
  std::string da;
  for (const std::string& a : o.date)
    for (const auto& m : modi)
      if (!m.debole && nomina(m, a) && &m != scelto) {
        if (scelto)
          errore_uso(da + " e " + a + " sono due modi diversi: un comando ne esegue uno solo");
        scelto = &m;
        da = a;
      }
  if (scelto) return *scelto;
  // Reached only when no strong mode is named: "--pareti 1-5" alone runs the series, while
  // "--caratteristiche --pareti 1-5" runs caratteristiche.
  for (const auto& m : modi)
    for (const std::string& a : o.date)
      if (m.debole && nomina(m, a)) return m;
  // With no mode named at all, the single run.
  for (const auto& m : modi)
    if (m.nominato_da.empty()) return m;
  std::abort();  // the table always has the single run
}

// Each given option against the mode: accepted, not in conflict with another one.
void verifica_modo(const Opzioni& o, const DescrizioneModo& m) {
  for (const std::string& a : o.date) {
    // The lookup cannot fail, because every entry of o.date passed trova_opzione in leggi_opzioni,
    // and "-h" is stored as "--help".
    const DescrizioneOpzione& r = *trova_opzione(a);
    // An option outside the mode's mask is refused, and the message lists every mode that accepts
    // it; for --mandata that is only --dimensiona.
    if (!(r.modi & m.modo)) {
      std::string dove;
      for (const auto& n : modi)
        if (r.modi & n.modo) dove += std::string(dove.empty() ? "" : ", ") + n.nome;
      rifiuta(a, m, "; " + a + " vale solo con " + dove);
    }
    if (r.esclude && data(o, r.esclude))
      errore_uso(a + " non si combina con " + r.esclude + ": indicare l'una o l'altra");
  }
  // A missing required option, such as --grafici for --sezione, is named together with its
  // placeholder from the options table.
  if (m.richiede && !data(o, m.richiede))
    errore_uso(std::string(m.nome) + " richiede " + m.richiede + " " + trova_opzione(m.richiede)->valore +
               ": " + m.perche);
  // Mode-specific rules on values run last, after the accepted-option checks.
  if (m.verifica) m.verifica(o, m);
}

// Two outputs into one file: the later one would replace the other without a word. Names
// are compared resolved (links and "./" followed as far as the path exists) and, for files
// that exist, by device and inode (a hard link). Standard output ("-") and special files
// (/dev/null) take any number of outputs.
void verifica_uscite_distinte(const Opzioni& o) {
  struct Uscita {
    std::string opzione, file, risolto;
    bool esiste = false;
    struct stat st {};
  };
  std::vector<Uscita> u;
  const auto aggiungi = [&](const char* opzione, const std::string& f) {
    // Unset outputs and "-" are skipped: standard output may take several outputs.
    if (f.empty() || f == "-") return;
    Uscita x{opzione, f, f};
    std::error_code ec;
    // absolute, then weakly_canonical, follows links along the existing part of the path and keeps
    // the rest; lexically_normal drops "." and "..". With the error_code overloads nothing throws:
    // on an error the raw or absolute name is compared instead.
    const auto assoluto = std::filesystem::absolute(f, ec);
    if (!ec) {
      const auto r = std::filesystem::weakly_canonical(assoluto, ec);
      x.risolto = (ec ? assoluto : r).lexically_normal().string();
    }
    x.esiste = ::stat(f.c_str(), &x.st) == 0;
    // An existing file that is not regular, such as /dev/null, is left out of the comparison.
    if (x.esiste && !S_ISREG(x.st.st_mode)) return;
    u.push_back(std::move(x));
  };
  for (const auto& r : o.report) aggiungi("--report", r);
  aggiungi("--righe", o.righe);
  aggiungi("--riepilogo", o.riepilogo);
  aggiungi("--relazione", o.relazione);
  aggiungi("--salva-progetto", o.salva_progetto);
  // Every pair is compared once; there are only a handful of outputs.
  for (std::size_t i = 0; i < u.size(); ++i)
    for (std::size_t j = i + 1; j < u.size(); ++j) {
      // The same resolved name, or two existing files with equal st_dev and st_ino: "a.txt" and a
      // hard link "b.txt" to it collide.
      const bool stesso = u[i].risolto == u[j].risolto ||
                          (u[i].esiste && u[j].esiste && u[i].st.st_dev == u[j].st.st_dev &&
                           u[i].st.st_ino == u[j].st.st_ino);
      if (stesso)
        errore_uso(u[i].opzione + " " + u[i].file + " e " + u[j].opzione + " " + u[j].file +
                   " indicano lo stesso file: un'uscita sostituirebbe l'altra");
    }
}

Opzioni leggi_opzioni(int argc, char** argv) {
  Opzioni o;
  for (int i = 1; i < argc; ++i) {
    // "-h" is the only short form; it becomes "--help", so the lookup and the repeat check treat
    // the two as one option.
    const std::string a = std::string_view(argv[i]) == "-h" ? "--help" : argv[i];
    const DescrizioneOpzione* r = trova_opzione(a);
    if (!r) errore_uso("opzione sconosciuta: \"" + a + "\"");
    // The repeat check runs before this occurrence is added to o.date.
    if (!r->ripetibile && data(o, a)) errore_uso(a + " ripetuta: indicarla una volta sola");
    std::string v;
    if (r->valore) {
      // A value-taking option given last has no value to read.
      if (i + 1 >= argc) errore_uso("manca il valore di " + a);
      // The next argument is taken as the value even if it starts with "--", so "--dati --help"
      // names a data folder called "--help".
      v = argv[++i];
      if (v.empty()) errore_uso(a + " con un valore vuoto (atteso " + r->valore + ")");
    }
    o.date.push_back(a);
    // leggi runs in argument order, so --help and --version exit right here, and options after
    // them are never read or checked.
    r->leggi(o, v);
  }
  return o;
}

// "  --opzione VALORE" and the text in a right column at 25, as man pages lay them out.
std::string riga_aiuto(const std::string& sinistra, const std::string& testo) {
  // "  --dati CARTELLA" is 17 characters and is padded to column 25. A left part of 25 or more
  // stays on its own line, and the text starts on the next line, indented 25.
  const std::string rientro(25, ' ');
  std::string out = "  " + sinistra;
  out += out.size() < 25 ? std::string(25 - out.size(), ' ') : "\n" + rientro;
  // Each newline in the help text starts a new line indented to the right column.
  for (char ch : testo) out += ch == '\n' ? "\n" + rientro : std::string(1, ch);
  return out + "\n";
}

// The options each mode accepts, wrapped under the right column.
std::string modi_aiuto() {
  // For each mode, lists the options it accepts, wrapped under the right column of riga_aiuto.
  std::string out =
      "Modi: ogni comando esegue un solo modo, scelto dalla sua opzione (senza nessuna, il\n"
      "calcolo singolo; con --pareti o --province, la serie). Ogni modo accetta solo le opzioni\n"
      "elencate qui, oltre a --dati e --param; un'altra è un errore:\n";
  for (const auto& m : modi) {
    std::string sinistra;
    for (const auto& n : m.nominato_da) sinistra += (sinistra.empty() ? "" : " o ") + n;
    if (sinistra.empty()) sinistra = "calcolo singolo";
    std::string testo, riga;
    for (const auto& r : opzioni)
      if (r.modi & m.modo && r.modi != modo::tutti && !nomina(m, r.nome)) {
        // A line breaks before the next name would take it past 66 characters.
        if (!riga.empty() && riga.size() + 1 + std::string(r.nome).size() > 66) {
          testo += riga;
          testo += '\n';
          riga.clear();
        }
        if (!riga.empty()) riga += ' ';
        riga += r.nome;
      }
    // The required option is appended to the last line, which may then pass 66 characters.
    if (m.richiede) {
      riga += " (";
      riga += m.richiede;
      riga += " necessaria)";
    }
    testo += riga;
    out += riga_aiuto(sinistra, testo);
  }
  return out;
}

void stampa_aiuto() {
  std::string t = std::string("quintaro-batch ") + versione_quintaro + "\n" +
                  "Uso: quintaro-batch [opzioni]\n"
                  "\n"
                  "Esegue senza finestre il calcolo di \"Calcola\" o di \"Esempi\": simulazione della stagione\n"
                  "di riscaldamento di un ambiente delimitato da una parete multistrato, con pompa di calore\n"
                  "regolata da un regolatore PI, e scrive il tabulato.\n";
  const Sezione* corrente = nullptr;
  for (const auto& r : opzioni) {
    // A heading is printed on the first row and whenever a row's section differs from the previous
    // row's.
    if (!corrente || *corrente != r.sezione) {
      t += '\n';
      t += titolo(r.sezione);
      t += '\n';
    }
    corrente = &r.sezione;
    t += riga_aiuto(std::string(r.nome) + (r.valore ? std::string(" ") + r.valore : ""), r.aiuto);
  }
  t += '\n';
  t += modi_aiuto();
  t += "\n"
       "Stato di uscita: 0 riuscito; 1 calcolo rifiutato: i file sono stati letti ma\n"
       "questo caso non si calcola (parete, dt, provincia senza clima; motivo su stderr);\n"
       "2 errore nelle opzioni o in un file: un'opzione, il progetto, un file di dati\n"
       "mancante o rifiutato (anche una pompa di calore con valori impossibili), un'uscita\n"
       "non scritta.\n"
       "\n";
  t += aiuto_cartella_dati;
  scrivi_uscita(stdout, t);
  // Like every exit path, this goes through fine_uscita: 0, or 2 if standard output could not be
  // flushed.
  std::exit(fine_uscita(0));
}

void stampa_versione() {
  std::printf("quintaro-batch %s\n", versione_quintaro);
  std::exit(fine_uscita(0));
}

}  // namespace

int esegui_batch(int argc, char** argv) {
  const Opzioni o = leggi_opzioni(argc, argv);
  const DescrizioneModo& m = modo_scelto(o);
  verifica_modo(o, m);
  verifica_uscite_distinte(o);
  // An explicit --dati is used as given; otherwise trova_cartella_dati picks the personal folder.
  std::string cartella = o.dati;
  if (cartella.empty()) {
    const CartellaDati dove = trova_cartella_dati();
    if (!dove.errore.empty())
      std::fprintf(stderr, "quintaro-batch: cartella dei dati personale: %s\n", dove.errore.c_str());
    // With no usable folder the status is 2; its reason was printed above when there was one.
    if (dove.cartella.empty()) return 2;
    if (const std::string a = avviso_da_unire(dove.da_unire); !a.empty())
      std::fprintf(stderr, "quintaro-batch: %s\n", a.c_str());
    cartella = dove.cartella;
  }
  std::error_code ec;
  // The error_code overloads report a link loop or an unreadable parent instead of throwing.
  if (!std::filesystem::is_directory(cartella, ec)) {
    // A link loop or an unreadable parent folder is named, not thrown.
    std::error_code ec2;
    // c_e separates "not a folder" from "does not exist"; an error from this second call counts as
    // not existing.
    const bool c_e = !ec && std::filesystem::exists(cartella, ec2);
    std::fprintf(stderr, "quintaro-batch: la cartella dei dati \"%s\" %s\n", cartella.c_str(),
                 ec    ? ("non è leggibile: " + motivo_errore(ec.value())).c_str()
                 : c_e ? "non è una cartella"
                       : "non esiste");
    return 2;
  }
  auto dati = std::make_unique<Dati>();
  MessaggiRaccolti caricamento;
  carica_dati(*dati, cartella, caricamento);
  bool grave = false;
  // All load messages go to stderr, but only those containing these two phrases make the data
  // error fatal.
  for (const auto& t : caricamento.testi) {
    scrivi_uscita(stderr, t + "\n");
    if (t.find("NON ESISTE") != std::string::npos || t.find("Impossibile leggere") != std::string::npos)
      grave = true;
  }
  // A climate file refused whole (its line count) is a data error like any other.
  if (!dati->difetto_clima.empty()) grave = true;
  // So is a heat pump table refused for its values: the file is wrong, not the case.
  if (!dati->pdc.caricata) grave = true;
  if (grave) return 2;
  // The chosen mode's runner gives the exit status.
  return m.esegui(*dati, o);
}

int main(int argc, char** argv) {
#ifdef _WIN32
  // argv is in the ANSI code page: the command line read again as UTF-16, made UTF-8.
  std::vector<std::string> argomenti = quintaro::argomenti_utf8();
  // The pointers point into argomenti, which outlives the run; the trailing null mirrors the
  // layout of argv.
  std::vector<char*> puntatori;
  for (std::string& a : argomenti) puntatori.push_back(a.data());
  puntatori.push_back(nullptr);
  // When the UTF-16 command line yields an empty list, the argv given to main is used instead.
  if (!argomenti.empty()) return fine_uscita(esegui_batch(static_cast<int>(argomenti.size()), puntatori.data()));
#endif
  return fine_uscita(esegui_batch(argc, argv));
}
