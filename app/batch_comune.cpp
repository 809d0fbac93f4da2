// quintaro-batch: what the runners of the modes share.
#include <QGuiApplication>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "sintesi/sintesi.h"
#include "app/batch.h"
#include "common/formato.h"

#include <optional>

#include "relazione/qt/pdf.h"
#include "app/grafici_batch.h"
#include "engine/caratteristiche.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "data/dati.h"
#include "engine/parete.h"
#include "graphs/qt/file_grafici.h"
#include "zona/zona.h"

namespace quintaro::batch {

// Never returns. The message and a pointer to --help go to standard error, and the process exits
// with status 2, the status for bad options.
void errore_uso(const std::string& msg) {
  const std::string t = "quintaro-batch: " + msg + "\n(quintaro-batch --help per le opzioni)\n";
  std::fwrite(t.data(), 1, t.size(), stderr);
  std::exit(2);
}

// The explicit size writes the whole string as is, with no format parsing, so a '%' in the text
// stays a '%'.
void scrivi_uscita(std::FILE* f, const std::string& testo) {
  std::fwrite(testo.data(), 1, testo.size(), f);
}

// True when the named option was given on the command line. Other code checks this to let an
// explicit option override the project's value.
bool data(const Opzioni& o, std::string_view nome) {
  return std::find(o.date.begin(), o.date.end(), nome) != o.date.end();
}

namespace {

// Only 1 to 9 decimal digits pass, so std::stol can neither throw nor overflow. For example "",
// "-3", "+3", "3a" and "1234567890" are all rejected.
bool cifre(const std::string& s, long& v) {
  if (s.empty() || s.size() > 9 ||
      !std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    return false;
  v = std::stol(s);
  return true;
}

}  // namespace

// "tutte" or "tutti" gives 1..massimo. Anything else is a comma list of numbers and ranges:
// "1,3-5" gives 1,3,4,5. Order and repeats are kept as written ("2,2" gives 2,2). Any bad piece
// ends the program through errore_uso.
std::vector<std::uint16_t> lista(const std::string& s, std::uint16_t massimo, const char* cosa) {
  std::vector<std::uint16_t> out;
  if (s == "tutte" || s == "tutti") {
    for (std::uint16_t i = 1; i <= massimo; ++i) out.push_back(i);
    return out;
  }
  std::size_t i = 0;
  // The `<=` also parses the piece after the last comma. A trailing comma leaves an empty piece,
  // which cifre rejects, so "1," is an error. Setting i to j + 1 past the end stops the loop.
  while (i <= s.size()) {
    std::size_t j = s.find(',', i);
    if (j == std::string::npos) j = s.size();
    const std::string pezzo = s.substr(i, j - i);
    const auto trattino = pezzo.find('-');
    long a = 0, b = 0;
    // With no dash the comma operator copies a into b, so a single number is the range a..a.
    bool ok = trattino == std::string::npos
                  ? cifre(pezzo, a) && (b = a, true)
                  : cifre(pezzo.substr(0, trattino), a) && cifre(pezzo.substr(trattino + 1), b);
    // a < 1 rejects 0, b < a rejects reversed ranges such as "5-3", and b > massimo rejects
    // numbers past the list. An empty side such as "3-" already fails in cifre.
    if (!ok || a < 1 || b < a || b > massimo)
      errore_uso(std::string("lista di ") + cosa + " non valida: \"" + s + "\" (valori 1.." +
                 std::to_string(massimo) + ")");
    for (long v = a; v <= b; ++v) out.push_back(static_cast<std::uint16_t>(v));
    i = j + 1;
  }
  return out;
}

// Without --pareti the single --parete is used. Only "tutte"/"tutti" filters by position and type;
// an explicit list accepts any number up to n_pareti.
std::vector<std::uint16_t> pareti_scelte(const Dati& d, const Opzioni& o) {
  if (o.pareti.empty()) return {o.parete};
  if (o.pareti == "tutte" || o.pareti == "tutti") {
    // The walls a one-wall room can be: vertical and opaque. Roofs, floors, windows and
    // thermal bridges are elements of a zone (--zona); listed by number they still run.
    std::vector<std::uint16_t> out;
    for (std::uint16_t w = 1; w <= d.n_pareti; ++w)
      if (d.pareti[w].posizione == 1 && d.pareti[w].tipo_parete == 1) out.push_back(w);
    return out;
  }
  return lista(o.pareti, d.n_pareti, "pareti");
}

// Stops at the first refused parameter, leaving the earlier ones applied; the reason is in errore.
bool imposta_parametri(Calcolo& c, const Opzioni& o, std::string& errore) {
  for (const auto& [nome, v] : o.parametri)
    if (!imposta_parametro(c, nome, v, errore)) return false;
  return true;
}

namespace {

// The project of --progetto into the state, what changed since it was saved said on stderr.
bool applica_progetto(Calcolo& c, const Opzioni& o, std::string& errore) {
  // Without a project the state is untouched. The differences from the archive and the project's
  // own warnings are only printed and never stop the project from being applied.
  if (!o.progetto) return true;
  for (const std::string& a : differenze(*o.progetto, *c.dati).avvisi)
    scrivi_uscita(stderr, "quintaro-batch: attenzione: " + a + "\n");
  for (const std::string& a : o.progetto->avvisi) scrivi_uscita(stderr, "quintaro-batch: attenzione: " + a + "\n");
  return applica(*o.progetto, c, ScegliParete::progetto, errore);
}

}  // namespace

// The project's output choice, overridden field by field by the options actually given. --giorno
// sets both day and month.
SceltaCalcolo scelta_effettiva(const Opzioni& o) {
  if (!o.progetto) return o.scelta;
  SceltaCalcolo s = o.progetto->uscita;
  if (data(o, "--uscita")) s.uscita = o.scelta.uscita;
  if (data(o, "--giorno")) {
    s.giorno = o.scelta.giorno;
    s.mese = o.scelta.mese;
  }
  if (data(o, "--giorni")) s.n_giorni = o.scelta.n_giorni;
  return s;
}

// dt counts as given either from the dt option or from a "--param dt" pair.
bool dt_dato(const Opzioni& o) {
  if (o.dt_dato) return true;
  for (const auto& p : o.parametri)
    if (p.first == "dt") return true;
  return false;
}

// The project is applied first and --param second, so command-line parameters win over the
// project's values. A project that fails exits with 1; a bad parameter exits with 2.
std::unique_ptr<Calcolo> calcolo_con_parametri(const Dati& d, Messaggi& msg, const Opzioni& o) {
  auto c = std::make_unique<Calcolo>(d, msg);
  std::string errore;
  if (!applica_progetto(*c, o, errore)) {
    scrivi_uscita(stderr, "quintaro-batch: progetto non applicato: " + errore + "\n");
    std::exit(1);
  }
  if (!imposta_parametri(*c, o, errore)) errore_uso(errore);
  // A size in kW is a balance temperature only for one wall's room.
  if (o.potenza_pdc_kW > 0)
    errore_uso("--param potenza_pdc vale solo per il calcolo di una parete (con --parete), per "
               "--dimensiona e --salva-progetto: qui usare --param t_bilancio_pdc");
  return c;
}

// A zone file that cannot be read exits with 2. The name is the file's stem: "case/sud.zona" gives
// "sud". The volume comes from the calculation and the floor area from the options. c.zona is
// reset first, so a zone set earlier does not survive when the file turns out to be one wall.
void applica_zona(Calcolo& c, const Opzioni& o) {
  if (o.zona.empty()) return;
  Zona z;
  std::string errore;
  if (!leggi_file_zona(o.zona, *c.dati, z, errore)) {
    // Wrong data, as a wrong option: exit 2, the file, line and column named.
    scrivi_uscita(stderr, "quintaro-batch: zona non letta: " + errore + "\n");
    std::exit(2);
  }
  z.nome = std::filesystem::path(o.zona).stem().string();
  z.volume = c.volume;
  z.superficie_pavimento = o.pavimento;
  c.zona.reset();
  if (zona_una_parete(z)) {
    // One opaque element to outdoor air is the single wall of that area: every mode runs
    // it as such (the table's element is the archive's wall as read now).
    c.parete_corr = z.elementi[0].numero;
    c.superficie = z.elementi[0].quantita;
  } else {
    c.zona = std::make_shared<const Zona>(std::move(z));
  }
}

// The order matters: project, parameters, resting temperature, province and wall, zone (which may
// replace the wall), heat-pump size, then dt. Each later step sees the wall and parameters set by
// the earlier ones.
bool imposta(Calcolo& c, const Opzioni& o, std::uint16_t parete, std::uint16_t provincia,
             std::string& errore) {
  if (o.progetto) {
    // The project's wall and province unless the options name others.
    if (!applica_progetto(c, o, errore)) return false;
    if (!data(o, "--parete")) parete = c.parete_corr;
    if (!data(o, "--provincia")) provincia = c.provincia_corr;
  }
  if (!imposta_parametri(c, o, errore)) return false;
  c.ta = c.t_riposo;
  c.provincia_corr = provincia;
  c.parete_corr = parete;
  if (!o.zona.empty()) {
    applica_zona(c, o);
    // The zone may have replaced the wall, so the heat-pump size and the dt probe below use the
    // zone's wall.
    parete = c.parete_corr;
  }
  if (o.potenza_pdc_kW > 0) {
    // Both ways of giving the size at once is a usage error and exits with 2.
    for (const auto& p : o.parametri)
      if (p.first == "t_bilancio_pdc")
        errore_uso("--param potenza_pdc e --param t_bilancio_pdc danno la stessa taglia: usarne uno");
    if (!imposta_potenza_pdc(c, parete, o.potenza_pdc_kW, errore)) return false;
    // The stored parameter is the balance temperature: the report shows it, stderr says both.
    scrivi_uscita(stderr, "quintaro-batch: pompa di calore di " + fr(o.potenza_pdc_kW, 0, 2) +
                              " kW a A7/W35: temperatura di bilancio " + fr(c.t_bilancio_pdc, 0, 2) +
                              " °C per la parete " + std::to_string(parete) + "\n");
  }
  // An explicit dt is ignored when automatic dt is also asked for.
  if (o.dt_dato && !o.dt_auto) c.dt = o.dt;
  // For a zone, a non-positive admissible step fails the setup. Otherwise the step is capped at
  // 240 and the function returns before the single-wall probe.
  if (o.dt_auto && c.zona) {
    const double dt = dt_ammissibile_zona(c, *c.zona, errore);
    if (dt <= 0) return false;
    c.dt = std::min(240.0, dt);
    return true;
  }
  if (o.dt_auto) {
    const Calcolo* prova = prova_parete(c, parete, errore);
    if (!prova) return false;
    if (prova->dt_massimo_stabile <= 0) {
      errore = motivo_nessun_dt(*prova, parete);
      return false;
    }
    // The trial run's largest stable step, capped: 300 gives 240, 90 stays 90.
    c.dt = std::min(240.0, prova->dt_massimo_stabile);
  }
  return true;
}

// Warns only when the check succeeds and marks the model unsuitable. A wall that is not found, or
// a check that fails, prints nothing.
void avvisa_modello(const Calcolo& c, std::uint16_t w) {
  FedeltaModello f;
  std::string e;
  // The wall as the run computes it (an open project's copy, when it is in use).
  const Tparete* p = parete_in_uso(c, w);
  if (p && fedelta_modello(*p, w, *c.dati, c.modello_nodi, c.alfa_interno, c.alfa_esterno, f, e) &&
      f.inadatta)
    scrivi_uscita(stderr, "quintaro-batch: attenzione: parete " + std::to_string(w) + ": " +
                              avviso_modello(f) + "\n");
}

// Without a zone the current wall is checked. With a zone each opaque element's wall is checked
// once: `visti` skips repeats, so a wall used in two elements warns once.
void avvisa_modello_zona(const Calcolo& c) {
  if (!c.zona) {
    avvisa_modello(c, c.parete_corr);
    return;
  }
  std::vector<std::uint16_t> visti;
  for (const ElementoZona& e : c.zona->elementi) {
    if (tipo_elemento(e) != TipoElemento::opaco ||
        std::find(visti.begin(), visti.end(), e.numero) != visti.end())
      continue;
    visti.push_back(e.numero);
    avvisa_modello(c, e.numero);
  }
}

// A zone of more than one element points to --dimensiona with the zone; otherwise to the single
// wall.
std::string rimando_dimensiona_opzioni(const Opzioni& o, const Sintesi& s) {
  if (s.elementi_zona > 1)
    return "Per la taglia adatta: quintaro-batch --dimensiona --zona " + o.zona + " --provincia " +
           std::to_string(s.provincia) + ".";
  return rimando_dimensiona(s);
}

std::string rimando_dimensiona(const Sintesi& s) {
  return "Per la taglia adatta: quintaro-batch --dimensiona --parete " + std::to_string(s.parete) +
         " --provincia " + std::to_string(s.provincia) + ".";
}

// Only ASCII capitals are lowered: "Out.HTML" gives ".html".
std::string estensione(const std::string& file) {
  std::string e = std::filesystem::path(file).extension().string();
  for (char& ch : e)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return e;
}

FormatoTabulato formato_report(const std::string& file) {
  const std::string e = estensione(file);
  // Anything other than .txt or .rtf, including no extension, is written as HTML.
  return e == ".txt" ? FormatoTabulato::testo : e == ".rtf" ? FormatoTabulato::rtf : FormatoTabulato::html;
}

// Waits until every chart is done before reporting, so all errors are printed. Status 2 if any
// chart failed.
int attendi_grafici(GraficiBatch& g) {
  g.attendi();
  for (const auto& e : g.errori()) scrivi_uscita(stderr, e + "\n");
  return g.errori().empty() ? 0 : 2;
}

int calcolo_non_eseguito(const std::string& errore) {
  scrivi_uscita(stderr, "Calcolo non eseguito: " + errore + "\n");
  return 1;
}

// "-" sends the raw rows to standard output. A file that cannot be saved sets status 2, but the
// listing is still composed and written.
int scrivi_tabulato(Calcolo& c, const Opzioni& o, int esito) {
  std::string errore;
  if (o.righe == "-") {
    scrivi_uscita(stdout, righe_grezze(c.righe));
  } else if (!o.righe.empty() && !salva_righe_grezze(o.righe, c.righe, errore)) {
    scrivi_uscita(stderr, errore + "\n");
    esito = 2;
  }
  // The stopwatch is read here, so the elapsed time covers the run and the steps before it.
  const Tabulato t = componi_tabulato(c.righe, ferma_cronometro(c), data_ora_corrente());
  if (!scrivi_report(t, o.report)) esito = 2;
  // The listing on stdout only when no output was asked for: a document alone keeps it quiet.
  if (o.report.empty() && o.righe.empty() && o.riepilogo != "-" && o.elementi != "-" &&
      o.relazione.empty())
    scrivi_uscita(stdout, testo_tabulato(t));
  return esito;
}

// Each target in order: "-" is standard output, anything else a file in the format of its
// extension. A failing file does not stop the others.
bool scrivi_report(const Tabulato& t, const std::vector<std::string>& report) {
  bool ok = true;
  for (const auto& r : report) {
    std::string errore;
    if (r == "-") {
      scrivi_uscita(stdout, testo_tabulato(t));
    } else if (!salva_tabulato(r, t, formato_report(r), errore)) {
      scrivi_uscita(stderr, errore + "\n");
      ok = false;
    }
  }
  return ok;
}

// Errors from create_directories are ignored; the is_directory test decides. The SVG is written
// and then the PNG, both 1600x900 under the same base name; the PNG is skipped if the SVG fails.
bool scrivi_disegno(const ProceduraDisegno& p, const std::string& cartella, const std::string& nome,
                    std::string& errore) {
  std::error_code ec;
  std::filesystem::create_directories(cartella, ec);
  if (!std::filesystem::is_directory(cartella, ec)) {
    errore = "cartella non disponibile: " + cartella;
    return false;
  }
  const std::string radice = (std::filesystem::path(cartella) / nome).string();
  // The PNG's fonts need a GUI application; the batch program has none.
  int argc = 3;
  char nome_app[] = "quintaro", opzione[] = "-platform", piattaforma[] = "offscreen";
  char* argv[] = {nome_app, opzione, piattaforma, nullptr};
  std::unique_ptr<QGuiApplication> app;
  // A Qt application is created only if none exists, and it is destroyed on return. Since it is
  // declared after argc and argv, it is destroyed before them and they stay valid for its whole
  // life.
  if (!QCoreApplication::instance()) app = std::make_unique<QGuiApplication>(argc, argv);
  return salva_immagine_grafico(p, radice + ".svg", 1600, 900, errore) &&
         salva_immagine_grafico(p, radice + ".png", 1600, 900, errore);
}

std::string nome_disegno_zona(const Calcolo& c, const std::string& cosa) {
  // Wall 0 falls back to 1. Characters other than letters, digits, '-' and '_' become '_': "Casa
  // nord" gives "zona_Casa_nord_" plus cosa. An empty name gives "senza_nome".
  if (!c.zona) return nome_disegno(c.parete_corr ? c.parete_corr : 1, cosa);
  // The zone's file name as a file name may hold it.
  std::string nome;
  for (char ch : c.zona->nome)
    nome += std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_' ? ch : '_';
  return "zona_" + (nome.empty() ? std::string("senza_nome") : nome) + "_" + cosa;
}

// Walls below 10 get a leading zero, and province 0 is left out: (7, "sezione") gives
// "parete07_sezione", and (12, "sezione", 3) gives "parete12_p3_sezione".
std::string nome_disegno(std::uint16_t parete, const std::string& cosa, std::uint16_t provincia) {
  return "parete" + std::string(parete < 10 ? "0" : "") + std::to_string(parete) +
         (provincia ? "_p" + std::to_string(provincia) : std::string()) + "_" + cosa;
}

// Without --relazione the status passes through unchanged. The run is recorded only when one is
// given. A document that cannot be written returns 2 whatever the earlier status.
int scrivi_relazione(const Dati& d, const Opzioni& o, const Calcolo* corsa, const StudiRelazione& studi,
                     int esito) {
  if (o.relazione.empty()) return esito;
  std::optional<CorsaRelazione> k;
  if (corsa) k = registra_corsa(*corsa);
  IngressoRelazione in;
  in.corsa = k ? &*k : nullptr;
  in.studi = studi;
  in.provincia = o.provincia;
  // A project's header heads its document, as in the windows.
  if (o.progetto) in.intestazione = o.progetto->intestazione;
  std::string errore;
  if (salva_relazione(o.relazione, relazione(d, in, SceltaSezioni{}), errore)) return esito;
  scrivi_uscita(stderr, "quintaro-batch: relazione non scritta: " + errore + "\n");
  return 2;
}

// "-" always succeeds on standard output. A file is written atomically, and its error goes to
// standard error.
bool scrivi_riepilogo(const std::string& riepilogo, const std::string& csv) {
  if (riepilogo == "-") {
    scrivi_uscita(stdout, csv);
    return true;
  }
  std::string errore;
  if (scrivi_file_atomico(riepilogo, csv, errore)) return true;
  scrivi_uscita(stderr, errore + "\n");
  return false;
}

// Prints only to a terminal, after the first second, and at most every 0.2 s. The "\r" rewrites
// the same line. The lock serialises calls from the worker threads and guards ultima_ and
// mostrato_.
ProgressoStderr::ProgressoStderr(const char* cosa, unsigned thread) : cosa_(cosa) {
  avanzamento.thread = thread;
  avanzamento.progresso = [this](std::size_t fatte, std::size_t totale) {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio_).count();
    std::lock_guard<std::mutex> blocco(stampa_);
    if (a_terminale_ && s > 1.0 && s - ultima_ >= 0.2) {
      std::fprintf(stderr, "\r%s: %zu/%zu  (%.0f s)", cosa_, fatte, totale, s);
      ultima_ = s;
      mostrato_ = true;
    }
  };
}

// Only when progress was shown: the final count, then a newline so later messages start on a fresh
// line. A zero total only ends the line.
void ProgressoStderr::fine(std::size_t totale) {
  if (!mostrato_) return;
  if (totale) std::fprintf(stderr, "\r%s: %zu/%zu", cosa_, totale, totale);
  std::fprintf(stderr, "\n");
  mostrato_ = false;
}

}  // namespace quintaro::batch
