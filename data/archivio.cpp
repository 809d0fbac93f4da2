#include "data/archivio.h"

#include <cmath>
#include <memory>
#include <vector>

#include "common/formato.h"
#include "common/limiti.h"
#include "common/messaggi.h"
#include "common/scrittura.h"
#include "common/testo.h"
#include "data/dati.h"

namespace quintaro {

namespace {

// Fields of a ';'-separated line: ';' ends a field and never makes an empty one; with
// `salta_blanchi` blanks before a field's first character are dropped too. Names keep
// every character; only number fields take ',' as the decimal point (numero_campo).
std::vector<std::string> campi(std::string_view riga, std::size_t massimo, bool salta_blanchi) {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : riga) {
    if (ch == ';') {
      if (!cur.empty()) out.push_back(taglia(cur, massimo));
      cur.clear();
    } else if (!(salta_blanchi && ch == ' ' && cur.empty())) {
      cur.push_back(ch);
    }
  }
  if (!cur.empty()) out.push_back(taglia(cur, massimo));
  return out;
}

bool numero_campo(std::string t, double& v) {
  for (char& ch : t)
    if (ch == ',') ch = '.';
  return leggi_numero(t, v);
}

// A number field checked against its range: false, with what is wrong, otherwise.
bool numero_nel_limite(const std::string& campo, const char* grandezza, double& v,
                       std::string& cosa) {
  const Limite& l = *trova_limite(grandezza);
  double letto = 0;
  if (!numero_campo(campo, letto)) {
    cosa = std::string(l.etichetta) + ": valore non numerico: \"" + campo + "\"";
    return false;
  }
  if (!verifica_valore(l, letto, cosa)) return false;
  v = letto;
  return true;
}

// Raw line cut to 160 single-byte characters, converted to UTF-8.
std::string riga_utf8(const std::string& grezza) {
  return da_cp1252(std::string_view(grezza).substr(0, 160));
}

void nome_pulito(std::string& nome, ProblemiFile& prob, std::size_t riga) {
  if (sostituisci_controlli(nome) > 0)
    prob.aggiungi(riga, "caratteri di controllo nel nome sostituiti da spazi: \"" + nome + "\"");
}

}  // namespace

namespace {

// The walls of a file's text into `pareti` [1..n]; `non_lette` counts those beyond the capacity.
void leggi_pareti_in(std::vector<Tparete>& pareti, std::uint16_t& n, std::size_t& non_lette,
                     const std::string& testo, ProblemiFile& prob) {
  const std::vector<std::string> righe = dividi_righe(testo);
  std::uint16_t w = 0;
  int j = 0;
  bool salta = false;  // the wall beyond the archive's capacity and its layers
  n = 0;
  non_lette = 0;
  // A damaged wall is kept (its name and what could be read) but marked: the first
  // problem is its reason, every problem is listed.
  auto guasto = [&](std::size_t n_riga, const std::string& cosa) {
    prob.aggiungi(n_riga, cosa);
    std::string& difetto = pareti[w].difetto;
    if (difetto.empty()) difetto = prob.dove(n_riga, cosa);
  };
  for (std::size_t i = 0; i < righe.size(); ++i) {
    const std::size_t n_riga = i + 1;
    const std::string L = riga_utf8(righe[i]);
    if (!L.empty() && L[0] == '#') {
      if (w >= max_pareti) {
        ++non_lette;
        prob.aggiungi_una_volta("pareti", n_riga,
                                "oltre " + std::to_string(max_pareti) +
                                    " pareti: questa parete e le seguenti non sono lette");
        salta = true;
        continue;
      }
      salta = false;
      ++w;
      n = w;
      Tparete& p = pareti[w];
      p = Tparete{};
      p.nome = L.substr(1);
      nome_pulito(p.nome, prob, n_riga);
      const char* grandezze[3] = {"trasmittanza", "posizione", "tipo_parete"};
      for (int k = 0; k < 3; ++k) {
        // A heading line is never taken as a number: the next wall stays whole.
        if (i + 1 >= righe.size() || (!righe[i + 1].empty() && righe[i + 1][0] == '#')) {
          guasto(i + 2, std::string("manca la riga ") + std::string(trova_limite(grandezze[k])->etichetta) +
                     " della parete \"" + p.nome + "\"");
          break;
        }
        ++i;
        double v = 0;
        std::string cosa;
        const std::string t = riga_utf8(righe[i]);
        if (!numero_nel_limite(t, grandezze[k], v, cosa)) {
          guasto(i + 1, cosa + " (parete \"" + p.nome + "\")");
          continue;
        }
        // Whole numbers in 1..3 after the check: the conversions are exact.
        if (k == 0)
          p.trasmittanza = v;
        else if (k == 1)
          p.posizione = static_cast<std::uint16_t>(v);
        else
          p.tipo_parete = static_cast<std::uint16_t>(v);
      }
      j = 1;
      continue;
    }
    if (L.find_first_not_of(" \t") == std::string::npos) continue;  // blank line
    if (salta) continue;
    if (w == 0) {
      prob.aggiungi(n_riga, "strato prima della prima parete (riga \"#nome\"): ignorato");
      continue;
    }
    Tparete& p = pareti[w];
    if (j > max_strati_parete) {
      guasto(n_riga, "la parete \"" + p.nome + "\" ha più di 8 strati: la parete non è "
                     "utilizzabile finché gli strati in più non sono tolti");
      continue;
    }
    const auto c = campi(L, 50, false);
    const std::string testo = c.empty() ? std::string() : c[0];
    p.materiale[j] = testo;
    nome_pulito(p.materiale[j], prob, n_riga);
    if (c.size() < 5) {
      guasto(n_riga, "strato " + std::to_string(j) + " della parete \"" + p.nome +
                         "\": attesi 5 campi separati da \";\" (materiale;lambda;spessore;"
                         "resistenza;codice), trovati " + std::to_string(c.size()));
      ++j;
      continue;
    }
    if (c.size() > 5)
      prob.aggiungi(n_riga, std::to_string(c.size() - 5) + " campi oltre il quinto ignorati");
    // Written back, such a text would begin a line with "#" and become a new wall.
    if (!testo.empty() && testo[0] == '#')
      guasto(n_riga, "strato " + std::to_string(j) + " della parete \"" + p.nome +
                         "\": il testo dello strato non può iniziare con \"#\"");
    const char* grandezze[4] = {"lambda_cond", "spessore", "resistenza", "codice"};
    double v[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
      std::string cosa;
      if (!numero_nel_limite(c[k + 1], grandezze[k], v[k], cosa))
        guasto(n_riga, "strato " + std::to_string(j) + " della parete \"" + p.nome + "\": " + cosa);
    }
    p.lambda_cond[j] = v[0];
    p.spessore[j] = v[1];
    p.resistenza[j] = v[2];
    p.codice[j] = static_cast<std::int32_t>(v[3]);  // whole, 0..200 (0 when refused)
    ++j;
  }
}

}  // namespace

void leggi_testo_pareti(Dati& d, const std::string& testo, ProblemiFile& prob) {
  leggi_pareti_in(d.pareti, d.n_pareti, d.pareti_non_lette, testo, prob);
}

void leggi_testo_pareti(ElencoPareti& e, const std::string& testo, ProblemiFile& prob) {
  e.pareti.resize(max_pareti + 1);
  leggi_pareti_in(e.pareti, e.n, e.non_lette, testo, prob);
}

bool leggi_file_pareti(const std::string& cartella, ElencoPareti& e, ProblemiFile& prob,
                       std::string& errore) {
  std::string testo;
  if (leggi_file_limitato(cartella + "pareti_nuove.csv", max_byte_pareti, testo, errore,
                          &e.impronta) == Lettura::errore)
    return false;
  leggi_testo_pareti(e, testo, prob);  // a missing file is an empty archive
  return true;
}

ElencoPareti elenco_pareti(const Dati& d) {
  ElencoPareti e;
  e.pareti = d.pareti;
  e.n = d.n_pareti;
  e.impronta = d.impronta_pareti;
  e.non_lette = d.pareti_non_lette;
  return e;
}

void metti_pareti(Dati& d, const ElencoPareti& e) {
  for (std::uint16_t w = 1; w <= max_pareti; ++w) d.pareti[w] = w <= e.n ? e.pareti[w] : Tparete{};
  d.n_pareti = e.n;
  d.impronta_pareti = e.impronta;
  d.pareti_non_lette = e.non_lette;
}

namespace {

// A file of the data folder read whole (within its bound, recording what it was) and
// handed to its text reader; its problems are shown as one message.
void leggi_archivio(Dati& d, const std::string& nome_file, Messaggi& m, std::size_t massimo,
                    Impronta& impronta,
                    void (*leggi_testo)(Dati&, const std::string&, ProblemiFile&)) {
  const std::string percorso = d.cartella_dati + nome_file;
  std::string testo;
  if (!leggi_file_dati(percorso, massimo, testo, m, &impronta)) return;
  ProblemiFile prob(percorso);
  leggi_testo(d, testo, prob);
  prob.invia(m);
}

}  // namespace

namespace {

// The numbers in 1..n whose element differs between the two lists, as "2, 5".
template <class T>
std::string cambiati(const std::vector<T>& prima, std::size_t n_prima, const std::vector<T>& dopo,
                     std::size_t n_dopo) {
  std::string s;
  for (std::size_t w = 1; w <= std::max(n_prima, n_dopo); ++w) {
    const bool a = w <= n_prima, b = w <= n_dopo;
    if (a != b || (a && !(prima[w] == dopo[w]))) s += (s.empty() ? "" : ", ") + std::to_string(w);
  }
  return s;
}

}  // namespace

namespace {

// One archive read again when its file is no longer what was read (another program wrote
// it): the numbers of the entries that changed, empty when none or when not read again.
template <class T>
std::string rileggi_se_cambiato(Dati& d, Messaggi& m, const char* nome_file, std::size_t massimo,
                                Impronta& impronta, std::vector<T>& voci, std::uint16_t& n,
                                void (*leggi_testo)(Dati&, const std::string&, ProblemiFile&)) {
  const std::string percorso = d.cartella_dati + nome_file;
  std::string testo, errore;
  Impronta ora;
  if (leggi_file_limitato(percorso, massimo, testo, errore, &ora) != Lettura::letto ||
      ora == impronta)
    return {};
  const std::vector<T> prima = voci;
  const std::size_t n_prima = n;
  for (T& x : voci) x = T{};
  ProblemiFile prob(percorso);
  leggi_testo(d, testo, prob);
  prob.invia(m);
  impronta = ora;
  return cambiati(prima, n_prima, voci, n);
}

}  // namespace

std::string rileggi_archivi_cambiati(Dati& d, Messaggi& m) {
  if (d.cartella_dati.empty()) return {};
  std::string detto;
  const std::string pareti = rileggi_se_cambiato(d, m, "pareti_nuove.csv", max_byte_pareti, d.impronta_pareti,
                                                 d.pareti, d.n_pareti, leggi_testo_pareti);
  if (!pareti.empty())
    detto += "L'archivio delle pareti è stato cambiato da un altro programma ed è stato "
             "riletto: pareti cambiate " + pareti + ".";
  const std::string materiali =
      rileggi_se_cambiato(d, m, "materiali.csv", max_byte_materiali, d.impronta_materiali, d.materiali,
                          d.n_materiali, leggi_testo_materiali);
  if (!materiali.empty())
    detto += std::string(detto.empty() ? "" : "\n") +
             "L'archivio dei materiali è stato cambiato da un altro programma ed è stato "
             "riletto: materiali cambiati " + materiali + ".";
  return detto;
}

void leggi_pareti(Dati& d, const std::string& nome_file, Messaggi& m) {
  leggi_archivio(d, nome_file, m, max_byte_pareti, d.impronta_pareti, leggi_testo_pareti);
}

Tmateriale leggi_riga_materiale(const std::string& riga, std::size_t n_riga, ProblemiFile& prob) {
  Tmateriale mat;
  const auto c = campi(da_cp1252(riga), 40, true);
  if (c.empty()) {
    // An empty line keeps its number, so the materials after it keep theirs.
    mat.difetto = prob.dove(n_riga, "riga vuota, nessun materiale");
    return mat;
  }
  mat.nome = taglia(c[0], 50);
  nome_pulito(mat.nome, prob, n_riga);
  auto guasto = [&](const std::string& cosa) {
    prob.aggiungi(n_riga, cosa);
    if (mat.difetto.empty()) mat.difetto = prob.dove(n_riga, cosa);
  };
  if (c.size() < 4)
    guasto("materiale \"" + mat.nome +
           "\": attesi 4 campi (nome;lambda;calore specifico;densità), trovati " +
           std::to_string(c.size()));
  double* dest[3] = {&mat.lambda, &mat.calore_spec, &mat.massa_vol};
  const char* grandezze[3] = {"lambda", "calore_spec", "massa_vol"};
  for (std::size_t k = 1; k <= 3 && k < c.size(); ++k) {
    std::string cosa;
    if (!numero_nel_limite(c[k], grandezze[k - 1], *dest[k - 1], cosa))
      guasto("materiale \"" + mat.nome + "\": " + cosa);
  }
  return mat;
}

void leggi_testo_materiali(Dati& d, const std::string& testo, ProblemiFile& prob) {
  const std::vector<std::string> righe = dividi_righe(testo);
  std::uint16_t n = 0;
  d.n_materiali = 0;
  for (std::size_t i = 0; i < righe.size(); ++i) {
    const std::size_t n_riga = i + 1;
    if (n >= max_materiali) {
      if (righe[i].find_first_not_of(" \t") != std::string::npos)
        prob.aggiungi_una_volta("materiali", n_riga,
                                "oltre " + std::to_string(max_materiali) +
                                    " materiali: questa riga e le seguenti non sono lette");
      continue;
    }
    ++n;
    d.n_materiali = n;
    d.materiali[n] = leggi_riga_materiale(righe[i], n_riga, prob);
  }
}

void leggi_materiali(Dati& d, const std::string& nome_file, Messaggi& m) {
  leggi_archivio(d, nome_file, m, max_byte_materiali, d.impronta_materiali,
                 leggi_testo_materiali);
}

std::string come_riletto(const std::string& s, std::size_t n) {
  return taglia(da_cp1252(a_cp1252(maiuscolo(s))), n);
}

void come_nel_file(Tparete& p) {
  p.nome = come_riletto(p.nome, 159);
  for (std::string& m : p.materiale) m = come_riletto(m, 50);
}

namespace {

std::string testo_di(const std::vector<Tparete>& pareti, std::uint16_t n) {
  std::string out;
  for (std::uint16_t w = 1; w <= n; ++w) {
    const Tparete& p = pareti[w];
    out += '#';
    out += maiuscolo(p.nome);
    out += '\n';
    out += fr_esatto(p.trasmittanza, 6, 3) + "\n";
    out += std::to_string(p.posizione) + "\n";
    out += std::to_string(p.tipo_parete) + "\n";
    for (int j = 1; j <= max_strati_parete; ++j) {
      // Every layer with a text, a text that reads as a number too ("12"): the reader
      // takes the first field as text whatever it holds, and the layer computes.
      const std::string T = maiuscolo(p.materiale[j]);
      if (T.empty()) continue;
      // (6, 3), unless three decimals would change the value (vacuum panels: 0.0045).
      out += T + ";" + fr_esatto(p.lambda_cond[j], 6, 3) + ";" +
             fr_esatto(p.spessore[j], 6, 3) + ";" + fr_esatto(p.resistenza[j], 6, 3) + ";" +
             fi(p.codice[j], 3) + "\n";
    }
  }
  return out;
}

// The writer's reason, which may begin with the file's path: the message names it once.
std::string senza_percorso(const std::string& motivo, const std::string& file) {
  if (motivo.rfind(file, 0) == 0) return "il file" + motivo.substr(file.size());
  return motivo;
}


// The walls as the next load will read them must be the walls in memory, field by field:
// name, K, position, type and every layer (text, conductivity, thickness, resistance,
// material), with the documented differences only (upper case, Windows-1252, layer texts
// of 50 characters, empty layers closing up). Otherwise the file is not replaced.
// Returns the first difference, empty when none.
std::string differenza_rilettura(const ElencoPareti& d, const std::string& contenuto) {
  ElencoPareti riletti;
  ProblemiFile prob("pareti_nuove.csv");
  leggi_testo_pareti(riletti, contenuto, prob);
  if (riletti.n != d.n)
    return std::to_string(riletti.n) + " pareti rilette invece di " + std::to_string(d.n);
  for (std::uint16_t w = 1; w <= d.n; ++w) {
    const Tparete& p = d.pareti[w];
    const Tparete& q = riletti.pareti[w];
    const std::string parete = "parete " + std::to_string(w) + " \"" + p.nome + "\"";
    const std::string perche = q.difetto.empty() ? std::string() : " (" + q.difetto + ")";
    if (q.nome != come_riletto(p.nome, 159))
      return parete + ": il nome non si rileggerebbe uguale" + perche;
    if (!(q.trasmittanza == p.trasmittanza && q.posizione == p.posizione &&
          q.tipo_parete == p.tipo_parete))
      return parete + ": trasmittanza, posizione o tipo non si rileggerebbero uguali" + perche;
    int k = 0;
    for (int j = 1; j <= max_strati_parete; ++j) {
      if (maiuscolo(p.materiale[j]).empty()) continue;
      ++k;
      if (!(q.materiale[k] == come_riletto(p.materiale[j], 50) &&
            q.lambda_cond[k] == p.lambda_cond[j] && q.spessore[k] == p.spessore[j] &&
            q.resistenza[k] == p.resistenza[j] && q.codice[k] == p.codice[j]))
        return parete + ", strato " + std::to_string(j) + ": i valori non si rileggerebbero uguali" +
               perche;
    }
    if (k < max_strati_parete && !q.materiale[k + 1].empty())
      return parete + ": " + std::to_string(k) + " strati scritti, più strati riletti" + perche;
  }
  return {};
}

}  // namespace

std::string testo_pareti(const Dati& d) { return testo_di(d.pareti, d.n_pareti); }
std::string testo_pareti(const ElencoPareti& e) { return testo_di(e.pareti, e.n); }

Scrittura salva_pareti(Dati& d, bool conferma_perdita) {
  ElencoPareti e = elenco_pareti(d);
  const Scrittura r = salva_pareti(d.cartella_dati, e, conferma_perdita);
  d.impronta_pareti = e.impronta;
  d.pareti_non_lette = e.non_lette;
  return r;
}

Scrittura salva_pareti(const std::string& cartella, ElencoPareti& d, bool conferma_perdita) {
  const std::string file = cartella + "pareti_nuove.csv";
  const std::string non_salvato =
      "Archivio pareti NON salvato nel file " + file + " (il file precedente resta invariato): ";
  Scrittura r;
  if (d.non_lette > 0 && !conferma_perdita) {
    r.esito = EsitoScrittura::perdita;
    r.persi = d.non_lette;
    r.messaggio = non_salvato + "il file contiene " +
                  std::to_string(d.non_lette) + (d.non_lette == 1 ? " parete" : " pareti") +
                  " oltre le " + std::to_string(max_pareti) +
                  " che il programma può tenere: salvando andrebbero perse. Confermare per "
                  "salvare comunque.";
    return r;
  }
  std::size_t persi = 0;
  std::string contenuto = a_cp1252(testo_pareti(d), &persi);
  const std::string diversa = differenza_rilettura(d, contenuto);
  if (!diversa.empty()) {
    r.messaggio = non_salvato + diversa;
    return r;
  }
  // Windows line ends, as the other data files.
  std::string crlf;
  crlf.reserve(contenuto.size() + contenuto.size() / 16);
  for (char ch : contenuto) {
    if (ch == '\n') crlf.push_back('\r');
    crlf.push_back(ch);
  }
  const BloccoCartella blocco(cartella);
  r = sostituisci_file_dati(blocco, "pareti_nuove.csv", crlf, d.impronta, true);
  if (!r.ok()) {
    r.messaggio = non_salvato + senza_percorso(r.messaggio, file);
    return r;
  }
  d.non_lette = 0;
  const std::string avviso = r.messaggio;  // in place, but maybe not yet on disk
  r.messaggio = "Salvato su disco il file:pareti_nuove.csv";
  if (!avviso.empty()) r.messaggio.append("\n").append(avviso);
  if (persi > 0)
    r.messaggio += "\n(" + std::to_string(persi) +
                   " caratteri non rappresentabili nel file sono stati scritti come \"?\")";
  return r;
}

bool salva_pareti(Dati& d, Messaggi& m) {
  const Scrittura r = salva_pareti(d, false);
  m.mostra(r.messaggio);
  return r.ok();
}

void svuota_parete(Dati& d, std::uint16_t w) {
  if (w < 1 || w > max_pareti) return;
  svuota_parete(d.pareti[w]);
}

void svuota_parete(Tparete& p) {
  p.nome.clear();
  for (int j = 1; j <= max_strati_parete; ++j) {
    p.materiale[j].clear();
    p.lambda_cond[j] = 0;
    p.spessore[j] = 0;
    p.resistenza[j] = 0;
  }
  p.trasmittanza = 0;
  p.posizione = 1;
  p.tipo_parete = 1;
  p.difetto.clear();  // the wall stored anew is no longer the damaged one read
}

}  // namespace quintaro
