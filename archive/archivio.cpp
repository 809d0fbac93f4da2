/*
 * Reads the wall archive and the material archive from cp1252 text files into the 1-based arrays
 * of `Dati`. Problems are gathered line by line in `ProblemiFile` and sent together once the file
 * is done. A wall is a "#name" line, then three value lines (transmittance, position, wall type),
 * then layer lines of ';'-separated fields until the next '#'. Materials take one line each, so
 * the line number is the material's index. The walls are written back in the same layout, as
 * cp1252 with CRLF line ends, through an atomic write.
 */
#include "archive/archivio.h"

#include <cmath>
#include <vector>

#include "common/formato.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "data/dati.h"

namespace quintaro {

namespace {

// Wall layer fields: ';' ends a field and never makes an empty one; ',' is the decimal
// point; blanks stay; at most 50 characters a field.
std::vector<std::string> campi_parete(const std::string& riga) {
  // Consecutive ';' collapse, so an empty field moves the later ones left. For example, "a;;b,5"
  // gives ["a", "b.5"].
  std::vector<std::string> campi;
  std::string cur;
  for (char ch : riga) {
    if (ch == ';') {
      if (!cur.empty()) campi.push_back(taglia(cur, 50));
      cur.clear();
    } else {
      cur.push_back(ch == ',' ? '.' : ch);
    }
  }
  if (!cur.empty()) campi.push_back(taglia(cur, 50));
  return campi;
}

// Material fields: as above, and blanks before a field's first character are dropped;
// at most 40 characters a field.
std::vector<std::string> campi_materiale(const std::string& riga) {
  std::vector<std::string> campi;
  std::string cur;
  for (char ch : riga) {
    if (ch == ';') {
      if (!cur.empty()) campi.push_back(taglia(cur, 40));
      cur.clear();
    } else if (ch == ' ' && cur.empty()) {
      continue;
    } else {
      cur.push_back(ch == ',' ? '.' : ch);
    }
  }
  if (!cur.empty()) campi.push_back(taglia(cur, 40));
  return campi;
}

// Raw line cut to 160 single-byte characters, converted to UTF-8.
std::string riga_utf8(const std::string& grezza) {
  // The line is cut before conversion, so the 160-character limit counts raw bytes, not the UTF-8
  // output.
  return da_cp1252(std::string_view(grezza).substr(0, 160));
}

}  // namespace

void leggi_pareti(Dati& d, const std::string& nome_file, Messaggi& m) {
  const std::string percorso = d.cartella_dati + nome_file;
  if (!file_esiste(percorso)) {
    m.mostra(" IL FILE:" + percorso + " NON ESISTE!");
    return;
  }
  std::vector<std::string> righe;
  if (!leggi_righe_file(percorso, righe)) {
    m.mostra("Impossibile leggere il file " + percorso);
    return;
  }
  ProblemiFile prob(percorso);
  std::uint16_t w = 0;
  int j = 0;
  bool salta = false;  // the wall beyond the archive's capacity and its layers
  // The count is reset only once the file has been read; when the file is missing or unreadable,
  // the walls loaded earlier stay.
  d.n_pareti = 0;
  for (std::size_t i = 0; i < righe.size(); ++i) {
    const std::size_t n_riga = i + 1;
    const std::string L = riga_utf8(righe[i]);
    if (!L.empty() && L[0] == '#') {
      if (w >= max_pareti) {
        prob.aggiungi_una_volta("pareti", n_riga,
                                "oltre " + std::to_string(max_pareti) +
                                    " pareti: questa parete e le seguenti non sono lette");
        salta = true;
        // The three value lines of the skipped wall are jumped over, `salta` then skips its
        // layers, and the capacity problem is reported once.
        i += 3;
        continue;
      }
      salta = false;
      ++w;
      d.n_pareti = w;
      Tparete& p = d.pareti[w];
      // The wall is reset before it is filled, so layers left from an earlier load do not survive
      // into it.
      p = Tparete{};
      p.nome = L.substr(1);
      const char* nomi[3] = {"trasmittanza", "posizione", "tipo parete"};
      for (int k = 0; k < 3; ++k) {
        ++i;
        // When the file ends inside the three value lines, i is already past the last line, so the
        // outer loop ends as well.
        if (i >= righe.size()) {
          prob.aggiungi(i + 1, std::string("fine del file: manca la riga ") + nomi[k] +
                                   " della parete \"" + p.nome + "\"");
          break;
        }
        double v = 0;
        const std::string t = riga_utf8(righe[i]);
        std::string tv = t;
        for (char& ch : tv)
          if (ch == ',') ch = '.';
        // Transmittance accepts any number. Position and type must lie within 0..65535 and are
        // truncated; for example, "2,7" reads as 2.7 and is stored as 2. An invalid line keeps the
        // default set by `Tparete{}`.
        if (!leggi_numero(tv, v) || (k > 0 && (v < 0 || v > 65535))) {
          prob.aggiungi(i + 1, std::string(nomi[k]) + " non valida: \"" + t + "\"");
          continue;
        }
        if (k == 0)
          p.trasmittanza = v;
        else if (k == 1)
          p.posizione = static_cast<std::uint16_t>(std::trunc(v));
        else
          p.tipo_parete = static_cast<std::uint16_t>(std::trunc(v));
      }
      // Layers are 1-based, and each new wall starts again from its first layer.
      j = 1;
      continue;
    }
    // Blank lines are skipped before `salta` is checked, so they are never reported, even inside a
    // skipped wall.
    if (L.find_first_not_of(" \t") == std::string::npos) continue;  // blank line
    if (salta) continue;
    if (w == 0) {
      prob.aggiungi(n_riga, "strato prima della prima parete (riga \"#nome\"): ignorato");
      continue;
    }
    if (j > max_strati_parete) {
      prob.aggiungi(n_riga, "la parete \"" + d.pareti[w].nome + "\" ha piu' di 8 strati: "
                            "strato ignorato");
      continue;
    }
    const auto campi = campi_parete(L);
    // A short line is reported but still stored: missing fields become empty text or 0.
    if (campi.size() < 5)
      prob.aggiungi(n_riga, "attesi 5 campi separati da \";\", trovati " +
                                std::to_string(campi.size()));
    // Fields are numbered from 1, and a field beyond the last one gives empty text.
    auto campo = [&](std::size_t k) { return k <= campi.size() ? campi[k - 1] : std::string(); };
    // A missing field gives 0 with no report; only a field that is present but cannot be parsed is
    // reported.
    auto numero = [&](std::size_t k, const char* nome) {
      double v = 0;
      if (k <= campi.size() && !leggi_numero(campi[k - 1], v))
        prob.aggiungi(n_riga, std::string(nome) + " non numerico: \"" + campi[k - 1] + "\"");
      return v;
    };
    Tparete& p = d.pareti[w];
    p.materiale[j] = campo(1);
    p.lambda_cond[j] = numero(2, "lambda");
    p.spessore[j] = numero(3, "spessore");
    p.resistenza[j] = numero(4, "resistenza");
    const double cod = numero(5, "codice materiale");
    // A code outside 0..max_materiali is stored as 0; any other code is truncated, so 12.9 becomes
    // 12.
    if (cod < 0 || cod > max_materiali) {
      prob.aggiungi(n_riga, "codice materiale fuori da 0..200: \"" + campo(5) + "\"");
      p.codice[j] = 0;
    } else {
      p.codice[j] = static_cast<std::int32_t>(std::trunc(cod));
    }
    ++j;
  }
  prob.invia(m);
}

void leggi_materiali(Dati& d, const std::string& nome_file, Messaggi& m) {
  const std::string percorso = d.cartella_dati + nome_file;
  if (!file_esiste(percorso)) {
    m.mostra(" IL FILE:" + percorso + " NON ESISTE!");
    return;
  }
  std::vector<std::string> righe;
  if (!leggi_righe_file(percorso, righe)) {
    m.mostra("Impossibile leggere il file " + percorso);
    return;
  }
  ProblemiFile prob(percorso);
  // Every line within capacity takes a slot, blank ones included, so material n stays on line n. A
  // blank or all-space line gives a default material.
  std::uint16_t n = 0;
  d.n_materiali = 0;
  for (std::size_t i = 0; i < righe.size(); ++i) {
    const std::size_t n_riga = i + 1;
    // Lines past capacity are not read; only non-blank ones are reported, and only once.
    if (n >= max_materiali) {
      if (righe[i].find_first_not_of(" \t") != std::string::npos)
        prob.aggiungi_una_volta("materiali", n_riga,
                                "oltre " + std::to_string(max_materiali) +
                                    " materiali: questa riga e le seguenti non sono lette");
      continue;
    }
    ++n;
    d.n_materiali = n;
    Tmateriale mat;
    const auto campi = campi_materiale(da_cp1252(righe[i]));
    if (!campi.empty()) {
      if (campi.size() < 4)
        prob.aggiungi(n_riga, "attesi 4 campi (nome;lambda;calore specifico;densita'), trovati " +
                                  std::to_string(campi.size()));
      mat.nome = taglia(campi[0], 50);
      double* dest[3] = {&mat.lambda, &mat.calore_spec, &mat.massa_vol};
      const char* nomi[3] = {"lambda", "calore specifico", "densita'"};
      // Only the numeric fields present are parsed, up to three. A field that fails to parse is
      // reported, and the value is left as `leggi_numero` set it.
      for (std::size_t k = 1; k <= 3 && k < campi.size(); ++k)
        if (!leggi_numero(campi[k], *dest[k - 1]))
          prob.aggiungi(n_riga, std::string(nomi[k - 1]) + " non numerico: \"" + campi[k] + "\"");
    }
    d.materiali[n] = std::move(mat);
  }
  prob.invia(m);
}

// Writes the same layout that `leggi_pareti` reads: an upper-cased "#name", the three value lines,
// then one line of five ';' fields per layer.
std::string testo_pareti(const Dati& d) {
  std::string out;
  for (std::uint16_t w = 1; w <= d.n_pareti; ++w) {
    const Tparete& p = d.pareti[w];
    out += '#';
    out += maiuscolo(p.nome);
    out += '\n';
    out += fr(p.trasmittanza, 6, 3) + "\n";
    out += std::to_string(p.posizione) + "\n";
    out += std::to_string(p.tipo_parete) + "\n";
    for (int j = 1; j <= max_strati_parete; ++j) {
      const std::string T = maiuscolo(p.materiale[j]);
      double v = 0;
      // A layer whose name is empty or reads as a number is left out. Later layers are still
      // written, so gaps close up when the file is read back.
      if (T.empty() || leggi_numero(T, v)) continue;
      out += T + ";" + fr(p.lambda_cond[j], 6, 3) + ";" + fr(p.spessore[j], 6, 3) + ";" +
             fr(p.resistenza[j], 6, 3) + ";" + fi(p.codice[j], 3) + "\n";
    }
  }
  return out;
}

bool salva_pareti(const Dati& d, Messaggi& m) {
  const std::string percorso = d.cartella_dati + "pareti_nuove.csv";
  std::size_t persi = 0;
  // `persi` counts the characters that cp1252 cannot hold; they are written as '?' and reported to
  // the user.
  std::string contenuto = a_cp1252(testo_pareti(d), &persi);
  // Windows line ends, as the other data files.
  std::string crlf;
  // The extra 1/16 is room for the CRs to be inserted.
  crlf.reserve(contenuto.size() + contenuto.size() / 16);
  for (char ch : contenuto) {
    if (ch == '\n') crlf.push_back('\r');
    crlf.push_back(ch);
  }
  std::string errore;
  if (!scrivi_file_atomico(percorso, crlf, errore)) {
    m.mostra("Archivio pareti NON salvato (il file precedente resta invariato): " + errore);
    return false;
  }
  std::string msg = "Salvato su disco il file:pareti_nuove.csv";
  if (persi > 0)
    msg += "\n(" + std::to_string(persi) +
           " caratteri non rappresentabili nel file sono stati scritti come \"?\")";
  m.mostra(msg);
  return true;
}

void svuota_parete(Dati& d, std::uint16_t w) {
  // Indices outside 1..max_pareti are ignored. The wall count is left unchanged, and position and
  // type are reset to 1, not 0.
  if (w < 1 || w > max_pareti) return;
  Tparete& p = d.pareti[w];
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
}

}  // namespace quintaro
