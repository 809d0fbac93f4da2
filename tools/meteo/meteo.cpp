/*
 * Reads or writes one province's year of hourly temperatures in totalew.txt, the file holding one
 * climate year per province. esegui checks the arguments against the opzioni_meteo table, finds
 * the data folder when none is given, and then calls importa or esporta. Both look the province up
 * in province.csv and read totalew.txt through righe_clima, which refuses a file whose line count
 * does not fit the number of provinces. The province's hours are the ore lines starting after
 * (numero - 1) * ore lines. importa parses the EPW file with leggi_testo_epw, rewrites those lines
 * while holding a lock on the folder, replaces the file and prints a degree-day summary; esporta
 * turns the same lines into a semicolon CSV.
 */
#include "meteo/meteo.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <cstdio>

#include "clima/clima_strumenti.h"
#include "common/formato.h"
#include "common/limiti.h"
#include "common/messaggi.h"
#include "common/scrittura.h"
#include "common/testo.h"
#include "common/versione.h"
#include "data/clima.h"
#include "data/dati.h"

namespace quintaro::meteo {

namespace {

const char* const aiuto =
    "quintaro-meteo: temperature orarie reali nel file \"totalew.txt\" della cartella dati.\n"
    "\n"
    "Uso:\n"
    "  quintaro-meteo --importa FILE.epw --provincia SIGLA [--cartella CARTELLA]\n"
    "      Sostituisce l'anno della provincia (sigla, es. FR, oppure numero 1..110) con le\n"
    "      temperature a bulbo secco del file meteo EnergyPlus (EPW): 8 righe di\n"
    "      intestazione, poi 8760 righe orarie (8784 per un anno bisestile: il 29 febbraio\n"
    "      viene scartato), temperatura nel campo 7, arrotondata a 0,1 C.\n"
    "      Il file precedente resta come totalew.txt.bak; la sostituzione è atomica.\n"
    "      Al termine mostra i gradi giorno dell'anno importato sul periodo di\n"
    "      riscaldamento legale della zona, accanto a quelli ufficiali.\n"
    "  quintaro-meteo --esporta --provincia SIGLA [--uscita FILE.csv] [--cartella CARTELLA]\n"
    "      Scrive l'anno della provincia come CSV per un foglio di calcolo:\n"
    "      mese;giorno;ora;temperatura (virgola decimale). Senza --uscita scrive a video.\n"
    "  quintaro-meteo --help | --version\n"
    "\n"
    "Senza --cartella si usa la cartella dei dati dei programmi (sotto). Un clima\n"
    "importato nella copia personale conta come modifica dell'utente: gli\n"
    "aggiornamenti non lo sostituiscono.\n"
    "Un'opzione ripetuta, vuota o non usata dall'azione è un errore che la nomina.\n"
    "Esito: 0 eseguito, 2 errore (file e riga del problema sono indicati).\n"
    "\n";

constexpr std::uint32_t ore = ore_anno;

// numero is the province's 1-based position among the non-empty lines of province.csv, and
// province is the table's count, which righe_clima uses to check the size of totalew.txt.
struct Provincia {
  int numero = 0;
  std::string sigla, nome;
  std::uint16_t gradi_giorno = 0;
  std::uint16_t province = 0;  // provinces of the table: one climate year each
};

// A whole number; its range is checked before the conversion, which is then exact.
bool intero(const std::string& s, int& v) {
  // A key such as "3.5" is not whole, so it is taken as a two-letter code instead and then fails
  // to match.
  double d = 0;
  if (!leggi_numero(s, d) || d != std::floor(d) || d < -1e9 || d > 1e9) return false;
  v = static_cast<int>(d);
  return true;
}

// The province by two-letter code (positions 1-2 of province.csv) or by number.
bool trova_provincia(const std::string& cartella, const std::string& chiave, Provincia& p,
                     std::string& errore) {
  // The file is read twice: as raw lines, to match the code in the first two characters, and
  // through leggi_province, which supplies the names and degree days.
  const std::string percorso = cartella + "province.csv";
  std::vector<std::string> righe;
  if (!leggi_righe_file(percorso, righe, max_byte_province, errore)) return false;
  Dati d;
  d.cartella_dati = cartella;
  MessaggiRaccolti m;
  leggi_province(d, "province.csv", m);
  int numero = 0;
  // A numeric key selects the k-th non-empty line ("38" selects the 38th); any other key is
  // compared with the code without regard to case, so "fr" matches a line starting "FR".
  const bool per_numero = intero(chiave, numero);
  int k = 0;
  for (const std::string& r : righe) {
    if (r.empty()) continue;
    ++k;
    const std::string sigla = maiuscolo(r.substr(0, 2));
    if ((per_numero && k == numero) || (!per_numero && sigla == maiuscolo(chiave))) {
      // A match beyond the provinces the table reader took ends the search, and the province is
      // reported as not found.
      if (k > d.n_province) break;
      p.numero = k;
      p.sigla = sigla;
      p.nome = d.province[k].nome;
      while (!p.nome.empty() && p.nome.back() == ' ') p.nome.pop_back();
      p.gradi_giorno = d.province[k].gradi_giorno;
      p.province = d.n_province;
      return true;
    }
  }
  errore = percorso + ": provincia \"" + chiave + "\" non trovata (" + std::to_string(k) +
           " province, indicare la sigla o il numero)";
  return false;
}

// "totalew.txt" as read and as lines: exactly one year per province of the table.
bool righe_clima(const std::string& percorso, const Provincia& p, std::string& contenuto,
                 std::vector<std::string>& righe, std::ostream& err,
                 Impronta* impronta = nullptr) {
  std::string errore;
  // The fingerprint is taken only on import, where it is handed to the replacement of the same
  // file.
  if (leggi_file_limitato(percorso, max_byte_clima, contenuto, errore, impronta) != Lettura::letto) {
    err << errore << "\n";
    return false;
  }
  righe = dividi_righe(contenuto);
  // Blank lines after the last value are no hours (the programs read the file so too).
  while (!righe.empty() && righe.back().find_first_not_of(" \t\r") == std::string::npos)
    righe.pop_back();
  // A line or a year too many or too few shifts every province after it: nothing is read
  // or written by position in such a file.
  const std::string difetto = difetto_blocchi_clima(percorso, righe.size(), p.province);
  if (!difetto.empty()) {
    err << difetto << "\n";
    return false;
  }
  return true;
}

// The province and the EPW file are read and checked before the folder is locked, so a bad EPW
// file fails without touching the data folder.
int importa(const std::string& cartella, const std::string& epw, const std::string& chiave,
            std::ostream& out, std::ostream& err) {
  Provincia p;
  std::string errore;
  std::vector<double> t;
  std::string testo_epw;
  if (!trova_provincia(cartella, chiave, p, errore)) {
    err << errore << "\n";
    return 2;
  }
  if (leggi_file_limitato(epw, max_byte_epw, testo_epw, errore) != Lettura::letto) {
    err << errore << "\n";
    return 2;
  }
  if (!leggi_testo_epw(testo_epw, epw, t, errore)) {
    err << errore << "\n";
    return 2;
  }
  const std::string percorso = cartella + "totalew.txt";
  // The folder stays locked from the reading of the file to its replacement: a second
  // import waits and then reads the file this one wrote, so neither is lost.
  const BloccoCartella blocco(cartella);
  if (!blocco.ok()) {
    err << percorso << ": non scritto, nulla è stato cambiato: " << blocco.errore() << "\n";
    return 2;
  }
  std::string vecchio;
  std::vector<std::string> righe;
  Impronta letta;
  if (!righe_clima(percorso, p, vecchio, righe, err, &letta)) return 2;
  const std::size_t base = static_cast<std::size_t>(p.numero - 1) * ore;
  std::vector<double> arrotondate(ore);
  for (std::uint32_t h = 0; h < ore; ++h) {
    const std::uint32_t n = static_cast<std::uint32_t>(base + h + 1);
    // The hour is rewritten in place and then decoded again, so the summary shows the values as
    // stored, rounded to 0.1 C, rather than the EPW values.
    if (!codifica_temperatura(t[h], n, righe[n - 1])) {
      err << epw << ": ora " << h + 1 << ": temperatura non codificabile\n";
      return 2;
    }
    decodifica_temperatura(righe[n - 1], arrotondate[h]);
  }
  std::string nuovo;
  // Every line, including those of the other provinces, is written back ending in CRLF; blank
  // trailing lines dropped by righe_clima are not rewritten.
  nuovo.reserve(vecchio.size() + 16);
  for (const std::string& r : righe) {
    nuovo += r;
    nuovo += "\r\n";
  }
  // The old text is released before writing, so only the new copy of the large file is held in
  // memory.
  vecchio.clear();
  vecchio.shrink_to_fit();
  const Scrittura scritto = sostituisci_file_dati(blocco, "totalew.txt", nuovo, letta, true);
  if (!scritto.ok()) {
    err << percorso << ": non scritto (il file precedente resta invariato): " << scritto.messaggio
        << "\n";
    return 2;
  }
  // The official degree days give the climate zone, and its first letter selects the legal heating
  // period over which the imported year's daily means are counted.
  const std::string zona = zona_climatica(p.gradi_giorno);
  const std::string periodo = clima::testo_periodo_legale(zona[0]);
  const double gg = clima::gradi_giorno_legali(clima::misura_anno(arrotondate).media_giorno, zona[0]);
  double mn = arrotondate[0], mx = arrotondate[0], media = 0;
  for (double v : arrotondate) {
    mn = std::min(mn, v);
    mx = std::max(mx, v);
    media += v / ore;
  }
  out << "Importate 8760 ore da " << epw << " nella provincia " << p.numero << " " << p.sigla
      << " (" << p.nome << ")\n"
      << "  media annua " << fr_virgola(media, 1) << " C, minima " << fr_virgola(mn, 1)
      << " C, massima " << fr_virgola(mx, 1) << " C\n"
      << "  gradi giorno dell'anno importato (zona " << zona << ", " << periodo
      << "): " << fr_virgola(gg, 0) << "; ufficiali (DPR 412/93): " << p.gradi_giorno;
  // A computed value of 2200 against an official 2000 prints "+10,0 %". The plus sign is added
  // only when not negative, because a negative number prints its own minus. The comparison is
  // skipped when the official value is 0, so there is no division by zero.
  if (p.gradi_giorno > 0) out << " (" << (gg >= p.gradi_giorno ? "+" : "") << fr_virgola((gg / p.gradi_giorno - 1) * 100, 1) << " %)";
  out << "\n  copia del file precedente: " << percorso << ".bak\n";
  // The file has been replaced and the summary printed, but a write that may not be durable still
  // ends with status 2.
  if (scritto.esito == EsitoScrittura::scritto_non_durevole) {
    err << scritto.messaggio << "\n";
    return 2;
  }
  return 0;
}

// The file is only read here, so no lock is taken.
int esporta(const std::string& cartella, const std::string& chiave, const std::string& uscita,
            std::ostream& out, std::ostream& err) {
  Provincia p;
  std::string errore;
  if (!trova_provincia(cartella, chiave, p, errore)) {
    err << errore << "\n";
    return 2;
  }
  const std::string percorso = cartella + "totalew.txt";
  std::string contenuto;
  std::vector<std::string> righe;
  if (!righe_clima(percorso, p, contenuto, righe, err)) return 2;
  const std::size_t base = static_cast<std::size_t>(p.numero - 1) * ore;
  std::string csv = "mese;giorno;ora;temperatura\r\n";
  std::size_t k = base;
  // The walk goes by month, day and hour from the province's first line. righe_clima has already
  // checked the line count, so k stays within the file; an unreadable line is reported by its
  // 1-based line number.
  for (int m = 1; m <= 12; ++m)
    for (int g = 1; g <= giorni_mese[m]; ++g)
      for (int h = 1; h <= 24; ++h) {
        double v = 0;
        if (!decodifica_temperatura(righe[k], v)) {
          err << percorso << ":" << k + 1 << ": temperatura non leggibile: \"" << righe[k] << "\"\n";
          return 2;
        }
        ++k;
        csv += std::to_string(m) + ";" + std::to_string(g) + ";" + std::to_string(h) + ";" +
               fr_virgola(v, 1) + "\r\n";
      }
  // Without --uscita the CSV goes to out and no summary is added; otherwise it is written
  // atomically and only a confirmation line is printed.
  if (uscita.empty()) {
    out << csv;
    return 0;
  }
  if (!scrivi_file_atomico(uscita, csv, errore)) {
    err << uscita << ": " << errore << "\n";
    return 2;
  }
  out << "Esportate 8760 ore della provincia " << p.numero << " " << p.sigla << " (" << p.nome
      << ") in " << uscita << "\n";
  return 0;
}

}  // namespace

// Fills t with the year's dry-bulb temperatures in hour order, or sets errore and returns false.
bool leggi_testo_epw(const std::string& testo, const std::string& nome, std::vector<double>& t,
                     std::string& errore) {
  // A byte-order mark before "LOCATION" (files saved by some editors) is not content.
  std::string_view corpo = testo;
  if (corpo.substr(0, 3) == "\xEF\xBB\xBF") corpo.remove_prefix(3);
  // Lines ended by CR alone (old Mac editors) are lines all the same.
  std::string unito;
  // Conversion happens only when the text has no LF at all; CRLF files are left as they are.
  if (corpo.find('\n') == std::string_view::npos && corpo.find('\r') != std::string_view::npos) {
    unito.assign(corpo);
    std::replace(unito.begin(), unito.end(), '\r', '\n');
    corpo = unito;
  }
  const std::vector<std::string> righe = dividi_righe(corpo);
  if (righe.empty() || righe[0].rfind("LOCATION", 0) != 0) {
    errore = nome + ":1: non è un file meteo EPW (la prima riga deve iniziare con \"LOCATION\")";
    return false;
  }
  // Blank trailing lines are not counted: 8 header lines plus 8760 rows, or 8784 for a leap year,
  // are required.
  std::size_t n = righe.size();
  while (n > 0 && righe[n - 1].find_first_not_of(" \t") == std::string::npos) --n;
  if (n < 8 || (n - 8 != 8760 && n - 8 != 8784)) {
    errore = nome + ":" + std::to_string(n) + ": " + std::to_string(n < 8 ? 0 : n - 8) +
             " righe di dati orari dopo le 8 di intestazione: ne servono 8760 (8784 per un anno "
             "bisestile)";
    return false;
  }
  t.clear();
  int mese = 1, giorno = 1, ora = 1;
  for (std::size_t i = 8; i < n; ++i) {
    const std::string dove = nome + ":" + std::to_string(i + 1) + ": ";
    const auto c = clima::dividi(righe[i], ',');
    // A row cut short (a file cut inside its last temperature) is refused whole.
    if (c.size() < campi_epw) {
      errore = dove + "riga oraria incompleta: " + std::to_string(c.size()) + " campi, una riga "
               "EPW ne ha " + std::to_string(campi_epw) + " (anno,mese,giorno,ora,minuto,fonte,"
               "temperatura,...)";
      return false;
    }
    // Every field checked against its range before it becomes an integer.
    int v[3] = {0, 0, 0};
    const char* grandezze[3] = {"mese", "giorno", "ora"};
    // Month, day and hour (fields 2-4) are each checked against the limit registered under their
    // own name, which makes the int conversion below exact.
    for (int k = 0; k < 3; ++k) {
      double x = 0;
      std::string cosa;
      if (!leggi_numero(c[1 + k], x)) {
        errore = dove + grandezze[k] + " (campo " + std::to_string(2 + k) + "): valore non numerico: \"" +
                 c[1 + k] + "\"";
        return false;
      }
      if (!verifica_valore(*trova_limite(grandezze[k]), x, cosa)) {
        errore = dove + cosa + " (campo " + std::to_string(2 + k) + ")";
        return false;
      }
      v[k] = static_cast<int>(x);
    }
    const int m = v[0], g = v[1], h = v[2];
    // February 29 rows are dropped before the order check, so a leap-year file passes with the
    // same sequence as a normal one.
    if (m == 2 && g == 29) continue;  // the climate year has no leap day
    // Reaching this with t already full means rows after 31/12 hour 24.
    if (t.size() == ore) {
      errore = dove + "ora oltre il 31/12 ore 24: il file ha righe in più";
      return false;
    }
    // Rows must follow each other hour by hour, with hours 1 to 24; a gap or a repeat is reported
    // with the expected and found hour.
    if (m != mese || g != giorno || h != ora) {
      errore = dove + "attesa l'ora " + std::to_string(ora) + " del " + std::to_string(giorno) +
               "/" + std::to_string(mese) + ", trovata l'ora " + std::to_string(h) + " del " +
               std::to_string(g) + "/" + std::to_string(m);
      return false;
    }
    double x = 0;
    if (!leggi_numero(c[6], x)) {
      errore = dove + "temperatura (campo 7) non numerica: \"" + c[6] + "\"";
      return false;
    }
    // The EPW marks a missing dry-bulb temperature with 99.9 (and some writers with 9999).
    if (x == 99.9 || x == 9999) {
      errore = dove + "temperatura (campo 7) mancante: il valore " + c[6] +
               " indica un dato mancante nei file EPW; completare l'ora prima di importare";
      return false;
    }
    if (x < -50 || x > 50) {
      errore = dove + "temperatura " + fr_virgola(x, 1) + " C fuori dall'intervallo -50..+50 C";
      return false;
    }
    // The accepted range is therefore -40 to +50 C: -45 passes the first check and is refused
    // here, because totalew.txt cannot store it.
    if (x < -40) {
      errore = dove + "temperatura " + fr_virgola(x, 1) +
               " C: il file totalew.txt rappresenta solo temperature da -40,0 a +59,9 C";
      return false;
    }
    t.push_back(x);
    if (++ora > 24) {
      ora = 1;
      if (++giorno > giorni_mese[mese]) {
        giorno = 1;
        ++mese;  // 13 only after the last hour, which ends the loop above
      }
    }
  }
  // A file with 8760 rows that includes February 29 keeps only 8736 hours and is refused here.
  if (t.size() != ore) {
    errore = nome + ": " + std::to_string(t.size()) +
             " ore dopo aver scartato il 29 febbraio, attese 8760";
    return false;
  }
  return true;
}

// The options and the actions that use them, read by the batch program's rules: an unknown,
// repeated or empty option, or one the chosen action would not use, is refused by name.
struct OpzioneMeteo {
  const char* nome;
  const char* valore;  // nullptr: a switch
  bool importa, esporta;
};
// --provincia and --cartella serve both actions; --uscita serves only export and the input file
// only import.
constexpr OpzioneMeteo opzioni_meteo[] = {
    {"--importa", "FILE.epw", true, false},   {"--esporta", nullptr, false, true},
    {"--provincia", "SIGLA", true, true},     {"--uscita", "FILE.csv", false, true},
    {"--cartella", "CARTELLA", true, true},
};

int esegui(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  // The default folder is found (and the user's copy made) only when it is really used.
  std::string epw, provincia, uscita, cartella;
  bool importare = false, esportare = false;
  std::vector<const OpzioneMeteo*> date;
  const char* const uso = " (quintaro-meteo --help per l'uso)\n";
  // --help and --version end the run wherever they appear, even after other options; a value taken
  // by a previous option is never seen here.
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == "--help" || a[i] == "-h") {
      out << "quintaro-meteo " << versione_quintaro << "\n" << aiuto << aiuto_cartella_dati;
      return 0;
    }
    if (a[i] == "--version") {
      out << "quintaro-meteo " << versione_quintaro << "\n";
      return 0;
    }
    const OpzioneMeteo* r = nullptr;
    for (const auto& x : opzioni_meteo)
      if (a[i] == x.nome) r = &x;
    if (!r) {
      err << "argomento sconosciuto: \"" << a[i] << "\"" << uso;
      return 2;
    }
    // Repeats are found by table entry, so a second --provincia is refused whatever its value.
    if (std::find(date.begin(), date.end(), r) != date.end()) {
      err << a[i] << " ripetuta: indicarla una volta sola" << uso;
      return 2;
    }
    date.push_back(r);
    std::string v;
    if (r->valore) {
      if (i + 1 >= a.size()) {
        err << "manca il valore di " << a[i] << ": " << a[i] << " " << r->valore << uso;
        return 2;
      }
      v = a[++i];
      if (v.empty()) {
        err << r->nome << " con un valore vuoto (atteso " << r->valore << ")" << uso;
        return 2;
      }
    }
    const std::string nome = r->nome;
    if (nome == "--importa") importare = true, epw = v;
    else if (nome == "--esporta") esportare = true;
    else if (nome == "--provincia") provincia = v;
    else if (nome == "--uscita") uscita = v;
    else if (nome == "--cartella") cartella = v;
  }
  // Exactly one action is required: both actions, or neither, are refused, and so is a missing
  // province.
  if (importare == esportare || provincia.empty()) {
    err << "indicare --importa FILE.epw oppure --esporta, e --provincia" << uso;
    return 2;
  }
  // Every option given is checked against the chosen action: --uscita with --importa is refused by
  // name.
  for (const OpzioneMeteo* r : date)
    if (!(importare ? r->importa : r->esporta)) {
      err << r->nome << " non si combina con " << (importare ? "--importa" : "--esporta") << ": "
          << (importare ? "l'importazione scrive solo totalew.txt della cartella dei dati"
                        : "l'esportazione legge il clima della cartella dei dati")
          << uso;
      return 2;
    }
  // The default folder is looked up only after the arguments are valid. A warning with a usable
  // folder continues; only an empty folder stops the run.
  if (cartella.empty()) {
    const CartellaDati dove = trova_cartella_dati();
    if (!dove.errore.empty()) err << "quintaro-meteo: cartella dei dati personale: " << dove.errore << "\n";
    if (dove.cartella.empty()) return 2;
    if (const std::string a = avviso_da_unire(dove.da_unire); !a.empty())
      err << "quintaro-meteo: " << a << "\n";
    cartella = dove.cartella;
  }
  // The folder must end in a slash, because file paths are built by appending their names.
  if (cartella.back() != '/') cartella += '/';
  togli_temporanei_cartella_dati(cartella);
  return importare ? importa(cartella, epw, provincia, out, err)
                   : esporta(cartella, provincia, uscita, out, err);
}

}  // namespace quintaro::meteo
