/*
 * Turns the line buffer into a Tabulato and writes it as text, RTF or HTML. righe_mostrate reads
 * the first character of each line as a size or title marker. componi_tabulato adds the closing
 * block at the size in force at the end, and each writer keeps every line's size and title style.
 * righe_grezze gives the buffer as stored, with its markers, and all saves go through one writer
 * that puts failures into Italian messages.
 */
#include "report/tabulato.h"

#include <algorithm>
#include <ctime>
#include <set>
#include <string_view>

#include "common/formato.h"
#include "common/scrittura.h"
#include "common/testo.h"

namespace quintaro {

namespace {

const std::string trattini_39(39, '-');

// RTF's \u takes a signed 16-bit value.
void appendi_u_rtf(std::string& out, unsigned unita, const std::string& sostituto) {
  const int v = unita > 0x7FFF ? static_cast<int>(unita) - 0x10000 : static_cast<int>(unita);
  out += "\\u" + std::to_string(v) + sostituto;
}

const char cifre_hex[] = "0123456789abcdef";

// Readers without Unicode fall back to the Windows-1252 byte, or '?' when there is none.
std::string sostituto_rtf(char32_t cp) {
  // Converts one code point to UTF-8 and then to Windows-1252. If anything is lost or the result
  // is not a single byte, the substitute is '?'. Example: U+00E9 gives byte 0xE9 and so \'e9.
  std::string u;
  aggiungi_utf8(u, cp);
  std::size_t persi = 0;
  const std::string b = a_cp1252(u, &persi);
  if (persi != 0 || b.size() != 1) return "?";
  const auto x = static_cast<unsigned char>(b[0]);
  if (x < 0x80) return std::string(1, static_cast<char>(x));
  return std::string("\\'") + cifre_hex[x >> 4] + cifre_hex[x & 0xF];
}

std::string testo_rtf(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 8);
  std::size_t i = 0;
  while (i < s.size()) {
    // prossimo_carattere reads the code point at i and moves i on.
    const char32_t cp = prossimo_carattere(s, i);
    if (cp == '\\' || cp == '{' || cp == '}') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp == '\t') {
      out += "\\tab ";
    } else if (cp < 0x20 || cp == 0x7F) {
      out += ' ';  // a stray control character keeps its column
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x10000) {
      appendi_u_rtf(out, cp, sostituto_rtf(cp));
    } else {
      // Beyond the 16-bit range a surrogate pair is written, each half with '?' as substitute.
      // Example: U+1F600 gives v = 0xF600, high 0xD800 + 0x3D = 0xD83D and low 0xDC00 + 0x200 =
      // 0xDE00.
      const char32_t v = cp - 0x10000;
      appendi_u_rtf(out, 0xD800 + (v >> 10), "?");
      appendi_u_rtf(out, 0xDC00 + (v & 0x3FF), "?");
    }
  }
  return out;
}

}  // namespace

std::vector<RigaTabulato> righe_mostrate(const Righe& r, int* punti_finali) {
  std::vector<RigaTabulato> out;
  out.reserve(r.n_righe);
  int punti = punti_normale;
  // Lines starting with '&' or '#' set the size for the lines after them and are not shown. '@'
  // marks a title, shown without the marker at normal size, and normal size stays in force after
  // it. An empty line counts as ordinary.
  for (std::size_t i = 1; i <= r.n_righe; ++i) {
    const std::string& s = r.righe[i];
    const char primo = s.empty() ? '\0' : s[0];
    if (primo == '&') {
      punti = punti_tabella;
    } else if (primo == '#') {
      punti = punti_normale;
    } else if (primo == '@') {
      punti = punti_normale;
      out.push_back({s.substr(1), punti, true});
    } else {
      out.push_back({s, punti, false});
    }
  }
  // The size in force at the end, for the closing block.
  if (punti_finali) *punti_finali = punti;
  return out;
}

std::vector<RigaTabulato> blocco_chiusura(std::uint16_t n_righe, std::uint32_t righe_perse,
                                          double tempo_calcolo, const std::string& data_ora,
                                          int punti) {
  std::vector<RigaTabulato> out;
  const auto riga = [&](std::string s) { out.push_back({std::move(s), punti, false}); };
  riga(trattini_39);
  riga(data_ora);
  // A listing was not computed: no time to state.
  if (tempo_calcolo >= 0) riga("tempo di calcolo:" + fr(tempo_calcolo, 6, 3) + " secondi");
  riga("numero di linee del tabulato:" + fi(n_righe, 4));
  if (righe_perse > 0) {
    const std::string n = std::to_string(righe_perse);
    // With max_righe at 20 000 this reads "si vedono le prime 19999 e l'ultima scritta", since
    // slot 20 000 took every later line.
    riga("ATTENZIONE: tabulato pieno (" + std::to_string(max_righe) + " linee), " + n +
         (righe_perse == 1 ? " linea persa" : " linee perse") + ": si vedono le prime " +
         std::to_string(max_righe - 1) + " e l'ultima scritta");
  }
  riga(trattini_39);
  return out;
}

Tabulato componi_tabulato(Righe& r, double tempo_calcolo, const std::string& data_ora) {
  Tabulato t;
  int punti = punti_normale;
  t.righe = righe_mostrate(r, &punti);
  // Count and losses are taken before the dashes line joins the buffer.
  const std::uint16_t n = r.n_righe;
  const std::uint32_t perse = r.righe_sovrascritte;
  // The 80 dashes go into the buffer only. t already holds its lines, and its closing block brings
  // its own 39-dash lines.
  linea_trattini(r, 80);
  auto chiusura = blocco_chiusura(n, perse, tempo_calcolo, data_ora, punti);
  t.righe.insert(t.righe.end(), std::make_move_iterator(chiusura.begin()),
                 std::make_move_iterator(chiusura.end()));
  return t;
}

std::string data_ora_corrente() {
  const std::time_t ora = std::time(nullptr);
  std::tm tm{};
  // localtime_r is the POSIX reentrant form. strftime returns 0 when buf is too small, which
  // yields an empty string.
  localtime_r(&ora, &tm);
  char buf[32];
  const std::size_t n = std::strftime(buf, sizeof buf, "%d/%m/%Y %H:%M:%S", &tm);
  return std::string(buf, n);
}

std::string testo_tabulato(const Tabulato& t) {
  std::string out;
  for (const auto& r : t.righe) {
    out += r.testo;
    // Every line ends with a newline, the last one included.
    out += '\n';
  }
  return out;
}

std::string rtf_tabulato(const Tabulato& t) {
  // A4 landscape with 1 cm margins: 99-column tables at 10 points fit without wrapping.
  std::string out =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
      "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New{\\*\\falt Liberation Mono};}}\n"
      "\\paperw16838\\paperh11906\\margl567\\margr567\\margt567\\margb567\\landscape\n";
  // Paper sizes are in twips: 16838 by 11906 is A4 landscape, and 567 is 1 cm.
  for (std::size_t i = 0; i < t.righe.size(); ++i) {
    const RigaTabulato& r = t.righe[i];
    // \plain resets the previous paragraph's style. \fs counts half points, so 10 points gives
    // \fs20.
    out += "\\pard\\plain\\f0\\fs" + std::to_string(2 * r.punti);
    out += r.titolo ? "\\b\\i " : " ";
    out += testo_rtf(r.testo);
    // No \par after the last line, or readers add an empty paragraph.
    out += i + 1 < t.righe.size() ? "\\par\n" : "\n";
  }
  out += "}\n";
  return out;
}

std::string html_tabulato(const Tabulato& t) {
  std::set<int> dimensioni;
  // One CSS class is made per size in use, for example .p10 for 10 points.
  for (const auto& r : t.righe) dimensioni.insert(r.punti);
  std::string out =
      "<!DOCTYPE html>\n"
      "<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>tabulato  calcolo</title>\n<style>\n"
      "@page{size:A4 landscape;margin:1cm}\n"
      "body{margin:1em;background:#fff;color:#000}\n"
      ".tabulato{font-family:\"Courier New\",\"Liberation Mono\",\"Cousine\",monospace}\n"
      "pre{margin:0;font-family:inherit;line-height:1.2}\n";
  for (int p : dimensioni)
    out += ".p" + std::to_string(p) + "{font-size:" + std::to_string(p) + "pt}\n";
  out += "</style>\n</head>\n<body>\n<div class=\"tabulato\">\n";
  // Real <pre> blocks, one per run of lines in the same style: readers that ignore CSS
  // (office suites, mail) still keep the blanks and the columns.
  for (std::size_t i = 0; i < t.righe.size();) {
    const int punti = t.righe[i].punti;
    const bool titolo = t.righe[i].titolo;
    // The newline after <pre> is dropped by parsers, so a first empty line survives.
    out += "<pre class=\"p" + std::to_string(punti) + "\">\n";
    if (titolo) out += "<b><i>";
    for (; i < t.righe.size() && t.righe[i].punti == punti && t.righe[i].titolo == titolo; ++i) {
      out += testo_xml(t.righe[i].testo);
      out += '\n';
    }
    if (titolo) out += "</i></b>";
    out += "</pre>\n";
  }
  out += "</div>\n</body>\n</html>\n";
  return out;
}

std::string righe_grezze(const Righe& r) {
  std::string out;
  // The buffer as stored, markers included, slots 1..n_righe.
  for (std::size_t i = 1; i <= r.n_righe; ++i) {
    out += r.righe[i];
    out += '\n';
  }
  return out;
}

namespace {

bool salva(const std::string& percorso, const std::string& contenuto, std::string& errore) {
  std::string motivo;
  switch (scrivi_file(percorso, contenuto, motivo)) {
    case EsitoFile::scritto: return true;
    // A file that was written but not made durable still returns false, with a message saying it
    // was saved.
    case EsitoFile::scritto_non_durevole: errore = "Tabulato salvato, ma: " + motivo; return false;
    case EsitoFile::non_scritto: break;
  }
  errore = "Impossibile salvare il tabulato in " + percorso + " (" + motivo + ")";
  return false;
}

}  // namespace

bool salva_tabulato(const std::string& percorso, const Tabulato& t, FormatoTabulato formato,
                    std::string& errore) {
  switch (formato) {
    case FormatoTabulato::rtf: return salva(percorso, rtf_tabulato(t), errore);
    case FormatoTabulato::html: return salva(percorso, html_tabulato(t), errore);
    case FormatoTabulato::testo: break;
  }
  // Any formato value outside the switch also takes the text path.
  return salva(percorso, testo_tabulato(t), errore);
}

bool salva_righe_grezze(const std::string& percorso, const Righe& r, std::string& errore) {
  return salva(percorso, righe_grezze(r), errore);
}

}  // namespace quintaro
