/*
 * Holds the materials window's side of the archive: a check that turns edited grid rows into a new
 * material list, the file text for that list, the reader of the file, a three-way merge of the
 * window's list with the file, the saver and the printed list. controlla_materiali compares each
 * row with the text righe_griglia shows for the same shown material, so untouched cells keep their
 * exact values. salva_materiali passes the checked list to file_materiali, which reuses every line
 * of the current file that still reads as the same material. Only after sostituisci_file_dati
 * succeeds are the materials and the impronta copied into Dati; on failure Dati is left as it was.
 */
#include "data/archivio_materiali.h"

#include "common/limiti.h"

#include <algorithm>
#include <cmath>

#include "common/formato.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "data/dati.h"

namespace quintaro {

namespace {

// The file splits its fields at 40 characters: a longer name would come back cut.
constexpr std::size_t max_caratteri_nome = 40;

// Trims spaces only, not tabs; a text of spaces alone gives an empty string.
std::string senza_blank_ai_lati(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  const auto b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

// A typed number: "," or "." as the decimal point, blanks around it allowed.
bool numero_digitato(const std::string& testo, double& v) {
  // Works on a copy with commas turned into points, so "1,5" reads as 1.5; infinities and NaN are
  // refused as well.
  std::string t = testo;
  for (char& ch : t)
    if (ch == ',') ch = '.';
  return leggi_numero(t, v) && std::isfinite(v);
}

// Blank text or a number equal to zero, such as "0,0", counts as empty; text that is not a number
// does not.
bool cella_vuota_o_zero(const std::string& testo) {
  if (senza_blank_ai_lati(testo).empty()) return true;
  double v = 0;
  return numero_digitato(testo, v) && v == 0;
}

// A row is empty when its name is blank and all three numbers are blank or zero; such rows at the
// end are dropped, and in the middle they become an empty material.
bool riga_vuota(const RigaMateriale& r) {
  return senza_blank_ai_lati(r.nome).empty() && cella_vuota_o_zero(r.lambda) &&
         cella_vuota_o_zero(r.massa_vol) && cella_vuota_o_zero(r.calore_spec);
}

// Exact zeros and an empty name; testo_materiali writes such a material as an empty line.
bool materiale_vuoto(const Tmateriale& m) {
  return m.nome.empty() && m.lambda == 0 && m.massa_vol == 0 && m.calore_spec == 0;
}

// Walls whose layers take material k, as the wall set-up reads them (layers up to the
// first without a material number).
std::string pareti_che_usano(const Dati& d, std::int32_t k) {
  std::string elenco;
  for (std::uint16_t w = 1; w <= d.n_pareti; ++w) {
    const Tparete& p = d.pareti[w];
    // The scan stops at the first layer whose number is below 1, so layers after it are not
    // counted. The break lists each wall once, as in "3 \"Muro\", 7 \"Tetto\"".
    for (int j = 1; j <= max_strati_parete && p.codice[j] >= 1; ++j) {
      if (p.codice[j] != k) continue;
      elenco += (elenco.empty() ? "" : ", ") + std::to_string(w) + " \"" + p.nome + "\"";
      break;
    }
  }
  return elenco;
}

// Shortest text that reads back to the same double, with the file's decimal comma.
std::string numero_file(double v) {
  // testo_numero gives the shortest round-trip text with a point; the file wants a comma.
  std::string s = testo_numero(v);
  for (char& ch : s)
    if (ch == '.') ch = ',';
  return s;
}

// Pads to the width by counting characters, not bytes; a longer text is left as it is, never cut.
std::string a_colonna(std::string s, std::size_t larghezza) {
  const std::size_t n = n_caratteri(s);
  if (n < larghezza) s.append(larghezza - n, ' ');
  return s;
}

}  // namespace

// The texts the grid shows. controlla_materiali treats a cell equal to its text as untouched.
RigaMateriale righe_griglia(const Tmateriale& m) {
  return {m.nome, fr(m.lambda, 6, 3), fr(m.massa_vol, 6, 1), fr(m.calore_spec, 6, 1)};
}

std::string controlla_materiali(const Dati& d, const std::vector<RigaMateriale>& righe,
                                std::vector<Tmateriale>& esito) {
  // The archive's materials 1..n_materiali, copied so that material k sits at index k - 1.
  return controlla_materiali(
      d, std::vector<Tmateriale>(d.materiali.begin() + 1, d.materiali.begin() + 1 + d.n_materiali),
      righe, esito);
}

std::string controlla_materiali(const Dati& d, const std::vector<Tmateriale>& mostrati,
                                const std::vector<RigaMateriale>& righe,
                                std::vector<Tmateriale>& esito) {
  esito.clear();
  std::vector<std::pair<std::size_t, std::string>> errori;
  auto errore = [&](std::size_t r, const std::string& cosa) { errori.emplace_back(r, cosa); };
  std::size_t n = righe.size();
  while (n > 0 && riga_vuota(righe[n - 1])) --n;
  // The capacity error is filed under row n. Rows past max_materiali are not checked at all.
  if (n > max_materiali)
    errore(n, "l'archivio tiene al massimo " + std::to_string(max_materiali) + " materiali");

  for (std::size_t r = 1; r <= n && r <= max_materiali; ++r) {
    const RigaMateriale& g = righe[r - 1];
    Tmateriale m;
    if (riga_vuota(g)) {
      esito.push_back(m);  // an empty material keeps the numbers of those after it
      continue;
    }
    // A row past the shown materials is new: its cells are compared with an empty material's
    // texts.
    const bool archiviato = r <= mostrati.size();
    const Tmateriale vecchio = archiviato ? mostrati[r - 1] : Tmateriale{};
    const RigaMateriale mostrato = righe_griglia(vecchio);

    m.nome = senza_blank_ai_lati(g.nome);
    std::size_t non_rappresentabili = 0;
    // Only the count of characters Windows-1252 cannot hold is used here.
    a_cp1252(m.nome, &non_rappresentabili);
    // One name error at most per row: the first test that fails is the one reported.
    if (m.nome.empty()) {
      errore(r, "manca la descrizione");
    } else if (m.nome.find(';') != std::string::npos) {
      errore(r, "la descrizione non può contenere \";\"");
    } else if (m.nome.find_first_of("\t\r\n") != std::string::npos) {
      errore(r, "la descrizione non può contenere a capo o tabulazioni");
    } else if (n_caratteri(m.nome) > max_caratteri_nome) {
      errore(r, "descrizione di " + std::to_string(n_caratteri(m.nome)) +
                    " caratteri: il file ne tiene al massimo " +
                    std::to_string(max_caratteri_nome));
    } else if (non_rappresentabili > 0) {
      errore(r, "la descrizione contiene caratteri che il file (Windows-1252) non può "
                "registrare");
    }

    struct Campo {
      const std::string& testo;
      const std::string& mostrato;
      double vecchio;
      double* dest;
      const char* nome;
      const char* grandezza;  // its entry in the table of ranges
    };
    // Grid order; grandezza names the range table entry, and "lambda" alone forbids zero.
    const Campo campi[3] = {
        {g.lambda, mostrato.lambda, vecchio.lambda, &m.lambda, "lambda/cond", "lambda"},
        {g.massa_vol, mostrato.massa_vol, vecchio.massa_vol, &m.massa_vol, "ro", "massa_vol"},
        {g.calore_spec, mostrato.calore_spec, vecchio.calore_spec, &m.calore_spec, "cal sp",
         "calore_spec"},
    };
    for (const Campo& c : campi) {
      double v = 0;
      // An untouched cell keeps the archived double: a lambda of 0.7034, shown with three
      // decimals, stays 0.7034 instead of becoming 0.703.
      if (archiviato && c.testo == c.mostrato) {
        // A material the file could not read shows 0 where its number was unreadable:
        // written back, a brick would become an air gap. Its numbers must be typed.
        if (!vecchio.difetto.empty()) {
          errore(r, std::string(c.nome) + " da ridigitare: il materiale nel file non è " +
                        "leggibile (" + vecchio.difetto + ")");
          continue;
        }
        v = c.vecchio;  // not edited: the archived value, not its rounded text
      } else if (senza_blank_ai_lati(c.testo).empty()) {
        errore(r, std::string("manca ") + c.nome);
        continue;
      } else if (!numero_digitato(c.testo, v)) {
        errore(r, std::string(c.nome) + " \"" + c.testo + "\" non è un numero");
        continue;
      }
      const bool zero_ammesso = std::string_view(c.grandezza) != "lambda";
      // Written as negations so that a NaN archived value also fails: lambda must be above 0,
      // density and specific heat at least 0.
      if (zero_ammesso ? !(v >= 0) : !(v > 0)) {
        errore(r, std::string(c.nome) + " deve essere " +
                      (zero_ammesso ? "maggiore o uguale a 0" : "maggiore di 0"));
        continue;
      }
      std::string fuori;
      // A value the range table refuses gets the table's own message; the field stays 0, but any
      // error makes esito unusable anyway.
      if (!verifica_valore(*trova_limite(c.grandezza), v, fuori)) {
        errore(r, fuori);
        continue;
      }
      *c.dest = v;
    }
    esito.push_back(m);
  }

  // Walls refer to materials by number: a material they use cannot disappear.
  for (std::uint16_t k = 1; k <= mostrati.size(); ++k) {
    // A shown material counts as emptied when its row is past the last non-empty row or is itself
    // empty. One that was already empty can be emptied freely.
    const bool svuotato = k > n || riga_vuota(righe[k - 1]);
    if (!svuotato || materiale_vuoto(mostrati[k - 1])) continue;
    const std::string usata_da = pareti_che_usano(d, k);
    if (!usata_da.empty())
      errore(k, "il materiale \"" + mostrati[k - 1].nome +
                    "\" non può essere svuotato: lo usano le pareti " + usata_da);
  }
  if (errori.empty()) return {};
  // On any error esito is cleared. stable_sort orders the errors by row while keeping each row's
  // errors in the order found.
  esito.clear();
  std::stable_sort(errori.begin(), errori.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string msg = "Materiali NON salvati, nulla è cambiato. Correggere le righe:";
  for (const auto& [r, cosa] : errori) msg += "\n- riga " + std::to_string(r) + ": " + cosa;
  return msg;
}

// The field order is nome;lambda;calore_spec;massa_vol, not the grid order; an empty material
// still ends its line.
std::string testo_materiali(const std::vector<Tmateriale>& materiali) {
  std::string out;
  for (const Tmateriale& m : materiali) {
    if (!materiale_vuoto(m))
      out += m.nome + ";" + numero_file(m.lambda) + ";" + numero_file(m.calore_spec) + ";" +
             numero_file(m.massa_vol);
    out += '\n';
  }
  return out;
}

bool stesso_materiale(const Tmateriale& a, const Tmateriale& b) {
  return a.nome == b.nome && a.lambda == b.lambda && a.calore_spec == b.calore_spec &&
         a.massa_vol == b.massa_vol;
}

std::string file_materiali(const std::vector<Tmateriale>& materiali, const std::string& attuale) {
  const std::vector<std::string> righe = dividi_righe(attuale);
  std::string out;
  for (std::size_t k = 0; k < materiali.size(); ++k) {
    std::string riga;
    bool tenuta = false;
    // The line at the same index in the current file is kept byte for byte when it reads cleanly
    // as the same material. A material with an empty name is always written again, as an empty
    // line.
    if (k < righe.size() && !materiali[k].nome.empty()) {
      // A local collector: problems of the old lines are not reported here; such a line is simply
      // written again.
      ProblemiFile prob("materiali.csv");
      const Tmateriale letto = leggi_riga_materiale(righe[k], k + 1, prob);
      if (letto.difetto.empty() && stesso_materiale(letto, materiali[k])) {
        riga = righe[k];
        tenuta = true;
      }
    }
    if (!tenuta) {
      // A material written anew goes to Windows-1252, loses the "\n" testo_materiali adds, and is
      // ended with CRLF below.
      riga = a_cp1252(testo_materiali({materiali[k]}));
      riga.pop_back();  // its "\n"
    }
    out += riga + "\r\n";
  }
  return out;
}

bool leggi_file_materiali(const std::string& cartella, std::vector<Tmateriale>& materiali,
                          Impronta& impronta, ProblemiFile& prob, std::string& errore) {
  std::string testo;
  // Only Lettura::errore makes this fail. At most max_materiali lines are read, numbered from 1
  // for the messages.
  if (leggi_file_limitato(cartella + "materiali.csv", max_byte_materiali, testo, errore,
                          &impronta) == Lettura::errore)
    return false;
  materiali.clear();
  const std::vector<std::string> righe = dividi_righe(testo);
  for (std::size_t i = 0; i < righe.size() && i < max_materiali; ++i)
    materiali.push_back(leggi_riga_materiale(righe[i], i + 1, prob));
  return true;
}

bool unisci_materiali(const std::vector<Tmateriale>& base, const std::vector<Tmateriale>& miei,
                      const std::vector<Tmateriale>& file,
                      const std::function<SceltaMateriale(const ConflittoMateriale&)>& scegli,
                      std::vector<Tmateriale>& esito, std::string& messaggio) {
  const Tmateriale vuoto;
  // Past a vector's end an empty material stands in, so lists of different lengths compare as if
  // padded with empty materials.
  auto di = [&](const std::vector<Tmateriale>& v, std::size_t k) -> const Tmateriale& {
    return k < v.size() ? v[k] : vuoto;
  };
  const std::size_t n = std::max({base.size(), miei.size(), file.size()});
  std::vector<Tmateriale> out;
  std::vector<std::size_t> in_fondo;
  for (std::size_t k = 0; k < n; ++k) {
    const Tmateriale &b = di(base, k), &m = di(miei, k), &f = di(file, k);
    // Three-way rule: when mine equals base or equals the file, the file's copy is taken; when
    // only mine changed, mine is. Example: base "A", mine "B", file "A" gives "B".
    if (stesso_materiale(m, b) || stesso_materiale(m, f)) {
      out.push_back(f);
    } else if (stesso_materiale(f, b)) {
      out.push_back(m);
    } else {
      switch (scegli(ConflittoMateriale{k + 1, &m, &f})) {
        case SceltaMateriale::tieni_mio: out.push_back(m); break;
        case SceltaMateriale::prendi_file: out.push_back(f); break;
        case SceltaMateriale::entrambi:
          out.push_back(f);
          // With entrambi the file's material keeps number k, and mine is queued for the end
          // unless it is empty.
          if (!materiale_vuoto(m)) in_fondo.push_back(k);
          break;
      }
    }
  }
  while (!out.empty() && materiale_vuoto(out.back())) out.pop_back();
  std::string aggiunti;
  for (std::size_t k : in_fondo) {
    out.push_back(miei[k]);
    aggiunti += "\n- " + std::to_string(out.size()) + " \"" + miei[k].nome + "\" (era il " +
                std::to_string(k + 1) + ")";
  }
  // Capacity is checked after appending; on failure esito is left untouched.
  if (out.size() > max_materiali) {
    messaggio = "Unione non fatta, nulla è cambiato: il file e questa finestra insieme darebbero " +
                std::to_string(out.size()) + " materiali, più dei " + std::to_string(max_materiali) +
                " che l'archivio tiene.";
    return false;
  }
  esito = std::move(out);
  messaggio = "Il file \"materiali.csv\" è stato riletto e unito alla griglia: ora " +
              std::to_string(esito.size()) + " materiali.";
  if (!aggiunti.empty())
    messaggio += "\nMateriali di questa finestra aggiunti in fondo, con un nuovo numero:" + aggiunti;
  messaggio += "\nIl file cambia solo con \"Salva ed ESCI\".";
  return true;
}

Scrittura salva_materiali(Dati& d, const std::vector<Tmateriale>& materiali) {
  // Writes only while the file matches the impronta Dati recorded when it read the file.
  return salva_materiali(d, materiali, d.impronta_materiali);
}

Scrittura salva_materiali(Dati& d, const std::vector<Tmateriale>& materiali, Impronta& letta) {
  const std::string percorso = d.cartella_dati + "materiali.csv";
  const std::string non_salvato =
      "Archivio materiali NON salvato nel file " + percorso + " (il file resta invariato): ";
  Scrittura r;
  // Refused before taking the lock, with the file untouched.
  if (materiali.size() > max_materiali) {
    r.messaggio = non_salvato + "più di " + std::to_string(max_materiali) + " materiali";
    return r;
  }
  const BloccoCartella blocco(d.cartella_dati);
  // The file as it is: its lines that still say the same material are kept as they are.
  std::string attuale, errore;
  // Without the lock, or when reading fails, attuale stays empty and every line is written anew;
  // the read error itself is not reported.
  if (blocco.ok())
    leggi_file_limitato(percorso, max_byte_materiali, attuale, errore);
  const std::string contenuto = file_materiali(materiali, attuale);
  r = sostituisci_file_dati(blocco, "materiali.csv", contenuto, letta, true);
  if (!r.ok()) {
    // The reason may begin with the file's path, which the message already names.
    r.messaggio = non_salvato + (r.messaggio.rfind(percorso, 0) == 0
                                     ? "il file" + r.messaggio.substr(percorso.size())
                                     : r.messaggio);
    return r;
  }
  d.impronta_materiali = letta;
  // All max_materiali slots are set, so slots beyond the new count are cleared.
  for (std::uint16_t k = 1; k <= max_materiali; ++k)
    d.materiali[k] = k <= materiali.size() ? materiali[k - 1] : Tmateriale{};
  d.n_materiali = static_cast<std::uint16_t>(materiali.size());
  // A success may still carry a warning; it is shown below the saved line.
  const std::string avviso = r.messaggio;  // in place, but maybe not yet on disk
  r.messaggio = "Salvato su disco il file:materiali.csv";
  if (!avviso.empty()) r.messaggio.append("\n").append(avviso);
  return r;
}

// Wrapper over the two-argument form: on failure errore holds the message and false is returned.
bool salva_materiali(Dati& d, const std::vector<Tmateriale>& materiali, std::string& errore) {
  const Scrittura r = salva_materiali(d, materiali);
  if (!r.ok()) errore = r.messaggio;
  return r.ok();
}

std::vector<std::string> elenco_materiali(const Dati& d) {
  std::vector<std::string> out;
  out.push_back("Materiale...............................lambda....ro........cs........");
  for (std::uint16_t k = 1; k <= d.n_materiali; ++k) {
    const Tmateriale& m = d.materiali[k];
    // Name cut and padded to 40 characters, then three columns 10 characters wide; here density
    // has no decimals, while the grid shows one.
    out.push_back(a_colonna(taglia(m.nome, 40), 40) + a_colonna(fr(m.lambda, 6, 3), 10) +
                  a_colonna(fr(m.massa_vol, 6, 0), 10) + a_colonna(fr(m.calore_spec, 6, 1), 10));
  }
  // Closing rule of 56 dashes, shorter than the heading.
  out.push_back(std::string(56, '-'));
  return out;
}

}  // namespace quintaro
