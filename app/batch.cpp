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
#include <thread>
#include <vector>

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
    "                         il massimo stabile per la parete che divide 3600, al piu' 240\n"
    "  --param NOME=VALORE    un parametro di calcolo per nome (ripetibile, controllato\n"
    "                         sull'intervallo fisico del parametro): numero_iterazioni,\n"
    "                         t_riposo, dt, alfa_interno, alfa_esterno, capacita_ambiente,\n"
    "                         t_min_reg, t_max_reg, superficie, volume, ricambi_orari,\n"
    "                         t_bilancio_pdc, t_mandata_pdc, modello_nodi (0 nodi come in\n"
    "                         origine, 1 modello raffinato: ogni strato con capacita' termica\n"
    "                         e nodi a un terzo della profondita' di penetrazione)\n"
    "  --caratteristiche      stampa le caratteristiche periodiche (UNI EN ISO 13786, 24 h)\n"
    "                         della parete (--parete) o delle pareti (--pareti): U, |Yie|,\n"
    "                         sfasamento, fattore di attenuazione, capacita' areiche k1 e k2,\n"
    "                         massa superficiale, |Yii|; nessuna simulazione\n"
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
};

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

Opzioni leggi_opzioni(int argc, char** argv) {
  Opzioni o;
  auto valore = [&](int& i) -> std::string {
    if (i + 1 >= argc) errore_uso(std::string("manca il valore di ") + argv[i]);
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::printf("quintaro-batch %s\n", versione_quintaro);
      std::fputs(aiuto, stdout);
      std::fputs(aiuto_cartella_dati, stdout);
      std::exit(0);
    } else if (a == "--version") {
      std::printf("quintaro-batch %s\n", versione_quintaro);
      std::exit(0);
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
    } else if (a == "--caratteristiche") {
      o.caratteristiche = true;
    } else {
      errore_uso("opzione sconosciuta: \"" + a + "\"");
    }
  }
  if (o.esempio > 0 && o.dt_dato)
    errore_uso("--dt non si combina con --esempio: ogni esempio usa il proprio intervallo "
               "(240 s, 100 s per gli esempi 5 e 6)");
  for (const auto& r : o.report) {
    if (r == "-") continue;
    const auto est = std::filesystem::path(r).extension().string();
    if (est != ".txt" && est != ".rtf" && est != ".html" && est != ".htm")
      errore_uso("--report " + r + ": estensione non riconosciuta (.txt, .rtf, .html)");
  }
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
      errore = "nessun dt stabile per la parete " + std::to_string(parete);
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

// The runs of a sweep, longest first, so that no thread is left with a long run at the end
// while the others wait: a run costs about its steps times its nodes, the steps being the
// season hours of the province's zone times 3600 / dt of the wall. The summary keeps the
// order of the lists.
template <class Lavoro>
std::vector<std::size_t> ordine_lavori(const Dati& d, const Opzioni& o,
                                       const std::vector<Lavoro>& lavori) {
  MessaggiRaccolti msg;
  auto c = std::make_unique<Calcolo>(d, msg);
  std::vector<double> costo_parete(static_cast<std::size_t>(max_pareti) + 1, -1);
  std::vector<double> costo(lavori.size(), 0);
  for (std::size_t k = 0; k < lavori.size(); ++k) {
    const auto w = lavori[k].parete;
    double& cp = costo_parete[w];
    if (cp < 0) {
      imposta_avvio(*c);
      std::string errore;
      const Calcolo* prova = imposta(*c, o, w, lavori[k].provincia, errore)
                                 ? prova_parete(*c, w, errore)
                                 : nullptr;
      cp = prova && c->dt > 0 ? 3600 / c->dt * (prova->n_nodi + 4) : 0;
    }
    std::uint16_t inizio = 0, fine = 0;
    const auto zona = zona_climatica(d.province[lavori[k].provincia].gradi_giorno);
    const double ore = ore_stagione(zona, inizio, fine) ? 8761.0 - inizio + fine : 8760.0;
    costo[k] = cp * ore;
  }
  std::vector<std::size_t> ordine(lavori.size());
  for (std::size_t k = 0; k < ordine.size(); ++k) ordine[k] = k;
  std::stable_sort(ordine.begin(), ordine.end(),
                   [&](std::size_t a, std::size_t b) { return costo[a] > costo[b]; });
  return ordine;
}

std::string csv_testo(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  if (s.find_first_of(";\"") != std::string::npos) {
    std::string q = "\"";
    for (char ch : s) q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return q + "\"";
  }
  return s;
}

// A sweep takes for each wall its largest stable dt unless a dt was given.
bool dt_dato(const Opzioni& o) {
  if (o.dt_dato) return true;
  for (const auto& p : o.parametri)
    if (p.first == "dt") return true;
  return false;
}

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
  struct Lavoro {
    std::uint16_t provincia, parete;
    std::string riga;
    std::string errore;
    bool ok = false;
  };
  std::vector<Lavoro> lavori;
  for (auto p : province)
    for (auto w : pareti) lavori.push_back({p, w, {}, {}, false});
  unsigned n_thread = o.thread ? o.thread : std::max(1u, std::thread::hardware_concurrency());
  n_thread = std::min<unsigned>(n_thread, static_cast<unsigned>(lavori.size()));
  // The periodic characteristics of each wall, nine fields each followed by ';' (empty when
  // the wall cannot be computed).
  std::vector<std::string> car_pareti(d.n_pareti + 1, std::string(9, ';'));
  for (auto w : pareti) {
    CaratteristichePeriodiche k;
    std::string e;
    if (!caratteristiche_periodiche(d.pareti[w], d, k, e)) continue;
    car_pareti[w].clear();
    for (double v : {k.trasmittanza, k.yie, k.sfasamento_yie, k.attenuazione, k.kappa_interna,
                     k.kappa_esterna, k.massa_superficiale, k.yii, k.sfasamento_yii})
      car_pareti[w] += fr_virgola(v, 3) + ";";
  }
  const std::vector<std::size_t> ordine = ordine_lavori(d, o, lavori);
  std::atomic<std::size_t> prossimo{0}, fatti{0};
  const auto inizio = std::chrono::steady_clock::now();

  auto lavora = [&] {
    // One state per worker, set back to the start-up values before every run.
    MessaggiRaccolti msg;
    auto c = std::make_unique<Calcolo>(d, msg);
    for (std::size_t k; (k = prossimo.fetch_add(1)) < lavori.size();) {
      Lavoro& l = lavori[ordine[k]];
      imposta_avvio(*c);
      std::string errore;
      const Tprovincia& pr = d.province[l.provincia];
      std::string testa = std::to_string(l.provincia) + ";" + csv_testo(pr.nome) + ";" +
                          zona_climatica(pr.gradi_giorno) + ";" +
                          std::to_string(pr.gradi_giorno) + ";" + std::to_string(l.parete) + ";" +
                          csv_testo(d.pareti[l.parete].nome) + ";";
      SceltaCalcolo s;
      s.uscita = Uscita::bilanci_globali;
      bool ok = imposta(*c, o, l.parete, l.provincia, errore) && calcola(*c, s, errore);
      if (ok) {
        const double J = 3600000;
        const double el = c->energia_elettrica / 1000;
        l.riga = testa + fr_virgola(c->dt, 0) + ";" + std::to_string(c->n_nodi) + ";" +
                 fr_virgola(c->kappa, 3) + ";" + fr_virgola(c->potenza_bilancio, 1) + ";" +
                 fr_virgola(c->rapporto_pdc, 4) + ";" + fr_virgola(-c->q_ent_tot / J, 1) + ";" +
                 fr_virgola(-c->q_acc_tot / J, 1) + ";" + fr_virgola(-c->q_usc_tot / J, 1) + ";" +
                 fr_virgola(-c->q_ven_tot / J, 1) + ";" + fr_virgola(c->q_ris_tot / J, 1) + ";" + fr_virgola(el, 1) +
                 ";" + fr_virgola(c->energia_termica, 1) + ";" +
                 fr_virgola(el > 0 ? (c->q_ris_tot / J) / el : 0.0, 3) + ";" +
                 std::to_string(c->n_ore) + ";" + std::to_string(c->ore_critiche) + ";" +
                 fr_virgola(c->somma_te, 2) + ";" + car_pareti[l.parete] + "OK";
      } else {
        l.riga = testa + std::string(16, ';') + car_pareti[l.parete] +
                 csv_testo("RIFIUTATO: " + errore);
        l.errore = errore;
      }
      l.ok = ok;
      ++fatti;
    }
  };
  std::vector<std::thread> gruppo;
  for (unsigned t = 0; t < n_thread; ++t) gruppo.emplace_back(lavora);
  bool mostrato = false;
  while (fatti.load() < lavori.size()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    if (s > 1.0) {
      std::fprintf(stderr, "\rcalcoli eseguiti: %zu/%zu  (%.0f s)", fatti.load(), lavori.size(), s);
      mostrato = true;
    }
  }
  for (auto& t : gruppo) t.join();
  if (mostrato) std::fprintf(stderr, "\rcalcoli eseguiti: %zu/%zu\n", lavori.size(), lavori.size());

  std::string csv =
      "provincia;nome_provincia;zona;gradi_giorno;parete;nome_parete;dt_s;nodi;K_W_m2K;"
      "potenza_bilancio_W;rapporto_pdc;Q_entrante_kWh;Q_accumulato_kWh;Q_uscente_kWh;"
      "Q_ventilazione_kWh;Q_riscaldamento_kWh;energia_elettrica_pdc_kWh;"
      "energia_termica_pdc_kWh;cop_medio;ore;ore_critiche;t_esterna_media_C;"
      "U_13786_W_m2K;Yie_W_m2K;sfasamento_Yie_h;fattore_attenuazione;k1_kJ_m2K;k2_kJ_m2K;"
      "massa_superficiale_kg_m2;Yii_W_m2K;sfasamento_Yii_h;esito\n";
  int rifiutati = 0;
  for (const auto& l : lavori) {
    csv += l.riga + "\n";
    if (!l.ok) {
      ++rifiutati;
      scrivi_uscita(stderr, "provincia " + std::to_string(l.provincia) + ", parete " +
                                std::to_string(l.parete) + ": RIFIUTATO: " + l.errore + "\n");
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
                                                     c->alfa_esterno)))
      testo += r + "\n";
    testo += "\n";
  }
  std::fputs(testo.c_str(), stdout);
  return esito;
}

}  // namespace

int main(int argc, char** argv) {
  const Opzioni o = leggi_opzioni(argc, argv);
  std::string cartella = o.dati;
  if (cartella.empty()) {
    const CartellaDati dove = trova_cartella_dati();
    if (!dove.errore.empty())
      std::fprintf(stderr, "quintaro-batch: cartella dei dati personale: %s\n", dove.errore.c_str());
    if (dove.cartella.empty()) return 2;
    cartella = dove.cartella;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(cartella, ec)) {
    // A link loop or an unreadable parent folder is named, not thrown.
    std::fprintf(stderr, "quintaro-batch: la cartella dei dati \"%s\" %s\n", cartella.c_str(),
                 ec ? ("non è leggibile: " + ec.message()).c_str() : "non esiste");
    return 2;
  }
  auto dati = std::make_unique<Dati>();
  MessaggiRaccolti caricamento;
  carica_dati(*dati, cartella, caricamento);
  bool grave = false;
  for (const auto& t : caricamento.testi) {
    scrivi_uscita(stderr, t + "\n");
    if (t.find("NON ESISTE") != std::string::npos) grave = true;
  }
  if (grave) return 2;

  if (o.caratteristiche) return stampa_caratteristiche(*dati, o);
  if (!o.pareti.empty() || !o.province.empty()) return esegui_serie(*dati, o);

  MessaggiStderr msg;
  auto c = std::make_unique<Calcolo>(*dati, msg);
  std::string errore;
  GraficiBatch grafici(o.grafici);
  if (!o.grafici.empty()) c->mostra_grafico = grafici.funzione();
  bool ok = false;
  if (o.esempio > 0) {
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
  int esito = 0;
  grafici.attendi();
  for (const auto& e : grafici.errori()) {
    scrivi_uscita(stderr, e + "\n");
    esito = 2;
  }
  if (ok && o.esempio == 0) avvisa_fuori_stagione(*c, o.scelta);
  if (!o.grafici.empty() && o.esempio == 0 && o.scelta.uscita != Uscita::orario &&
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
    const auto est = std::filesystem::path(r).extension().string();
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
