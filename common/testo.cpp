/*
 * Helpers for the program's UTF-8 text: decoding and encoding, Windows-1252 conversion, XML
 * escaping, counting and cutting by character, line splitting and wrapping, whole-file reads,
 * Italian errno texts and strict number parsing. prossimo_carattere is the one decoder: testo_xml,
 * a_cp1252, n_caratteri and taglia all step through text with it, so malformed bytes become U+FFFD
 * everywhere in the same way. a_capo builds on n_caratteri and taglia. File reads go through
 * leggi_file_limitato and succeed only on Lettura::letto.
 */
#include "common/testo.h"

#include "common/scrittura.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#ifdef _WIN32
#include "common/sistema_win.h"
#else
#include <dirent.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace quintaro {

namespace {
// Code points of bytes 0x80..0x9F in Windows-1252 (0 = undefined there).
constexpr char32_t cp1252_alto[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

// Precondition: i < s.size(). Lead bytes 0xC0, 0xC1 and 0xF5..0xFF are refused at once, because
// 0xC0 and 0xC1 could only start overlong forms and 0xF5 and above would exceed U+10FFFF.
char32_t prossimo_carattere(std::string_view s, std::size_t& i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  int n = 0;
  char32_t cp = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 1;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 2;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 3;
    cp = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // The sequence needs bytes up to s[i+n]. For "é" (C3 A9) alone, i=0 and n=1, so 1 >= 2 is false
  // and it is decoded; a lone C3 at the end is refused.
  if (i + n >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= n; ++k) {
    const unsigned char cc = b(i + k);
    // On a bad continuation only the lead byte is consumed, so a following ASCII byte is read
    // again as its own character, not swallowed.
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Overlong forms, surrogates and values beyond U+10FFFF are not characters.
  if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  // Example: C3 A9 gives cp = (0x03 << 6) | 0x29 = 0xE9, and i moves forward by 2.
  i += n + 1;
  return cp;
}

// The code point's size picks the width. Example: U+20AC gives E2, then 0x80|((0x20AC>>6)&0x3F) =
// 82, then 0x80|0x2C = AC.
void aggiungi_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decoding first turns stray bytes into U+FFFD, so the output is always well-formed UTF-8.
std::string testo_xml(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 8);
  std::size_t i = 0;
  while (i < s.size()) {
    const char32_t cp = prossimo_carattere(s, i);
    switch (cp) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      case '\t': out += '\t'; break;
      default:
        if (cp < 0x20 || cp == 0x7F)
          out += ' ';
        else
          aggiungi_utf8(out, cp);
    }
  }
  return out;
}

// Bytes 0xA0..0xFF keep their value as the code point. Undefined bytes in 0x80..0x9F map to
// U+0080..U+009F, which a_cp1252 turns back into the same byte. Example: 0x80 maps to U+20AC,
// written as E2 82 AC.
std::string da_cp1252(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char b : s) {
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
    } else if (b < 0xA0) {
      char32_t c = cp1252_alto[b - 0x80];
      aggiungi_utf8(out, c ? c : b);
    } else {
      aggiungi_utf8(out, b);
    }
  }
  return out;
}

std::string a_cp1252(std::string_view s, std::size_t* persi) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    char32_t c = prossimo_carattere(s, i);
    // The five bytes Windows-1252 leaves undefined come in as U+0081, U+008D, U+008F,
    // U+0090 and U+009D: they go back as the same bytes, so a file reads back unchanged.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF) || (c >= 0x80 && c < 0xA0 && cp1252_alto[c - 0x80] == 0)) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    // Reverse lookup in the table. Anything else found nowhere becomes '?' and is counted in
    // persi, including U+FFFD from bad UTF-8.
    char b = 0;
    for (int k = 0; k < 32; ++k)
      if (cp1252_alto[k] == c && c != 0) b = static_cast<char>(0x80 + k);
    if (b == 0) {
      b = '?';
      if (persi) ++*persi;
    }
    out.push_back(b);
  }
  return out;
}

// Each malformed byte counts as one character, since the decoder consumes it alone.
std::size_t n_caratteri(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size();) {
    prossimo_carattere(s, i);
    ++n;
  }
  return n;
}

// The cut always falls on a character boundary; n = 0 gives an empty string.
std::string taglia(std::string_view s, std::size_t n) {
  std::size_t i = 0, k = 0;
  while (i < s.size() && k < n) {
    prossimo_carattere(s, i);
    ++k;
  }
  return std::string(s.substr(0, i));
}

std::string maiuscolo(std::string_view s) {
  // Cut first, then only ASCII letters change. Bytes of multibyte characters are 0x80 or above, so
  // "è" stays as it is.
  std::string out = taglia(s, 160);
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return out;
}

// Works byte by byte; UTF-8 multibyte sequences never contain bytes below 0x80, so they are left
// intact.
std::size_t sostituisci_controlli(std::string& nome) {
  std::size_t n = 0;
  for (char& ch : nome)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) {
      ch = ' ';
      ++n;
    }
  return n;
}

// A missing file, a read error and an over-size file all give false, with no reason returned.
bool leggi_file(const std::string& percorso, std::string& contenuto) {
  std::string errore;
  return leggi_file_limitato(percorso, max_byte_testo, contenuto, errore) == Lettura::letto;
}

// A final '\n' adds no empty line, but inner empty lines are kept. Example: "a\r\n\nb\n" gives
// {"a", "", "b"}; an empty text gives none.
std::vector<std::string> dividi_righe(std::string_view tutto) {
  std::vector<std::string> righe;
  std::size_t inizio = 0;
  while (inizio < tutto.size()) {
    std::size_t fine = tutto.find('\n', inizio);
    if (fine == std::string_view::npos) fine = tutto.size();
    std::size_t l = fine - inizio;
    if (l > 0 && tutto[inizio + l - 1] == '\r') --l;
    righe.emplace_back(tutto.substr(inizio, l));
    inizio = fine + 1;
  }
  return righe;
}

std::vector<std::string> a_capo(std::string_view testo, std::size_t larghezza) {
  std::vector<std::string> righe;
  std::string riga;
  const std::size_t l = larghezza > 0 ? larghezza : 1;
  std::size_t i = 0;
  // Using <= processes the last word. Then i = j + 1 goes past the end and stops the loop. Runs of
  // blanks give empty words, which are skipped.
  while (i <= testo.size()) {
    std::size_t j = testo.find(' ', i);
    if (j == std::string_view::npos) j = testo.size();
    std::string parola(testo.substr(i, j - i));
    i = j + 1;
    if (parola.empty()) continue;
    // Example, width 5 and text "abc defgh ij": "abc" is held; 3+1+5 > 5 pushes "abc"; "defgh" is
    // held; 5+1+2 > 5 pushes it; the result is {"abc", "defgh", "ij"}.
    if (!riga.empty() && n_caratteri(riga) + 1 + n_caratteri(parola) > l) {
      righe.push_back(riga);
      riga.clear();
    }
    while (n_caratteri(parola) > l) {
      // A word wider than the line: split it, a line at a time.
      if (!riga.empty()) {
        righe.push_back(riga);
        riga.clear();
      }
      righe.push_back(taglia(parola, l));
      // Dropping the cut piece's byte length keeps the rest on a character boundary. Example:
      // "abcdefghijk" at width 4 pushes "abcd" and "efgh", leaving "ijk".
      parola = parola.substr(righe.back().size());
    }
    riga += (riga.empty() ? "" : " ") + parola;
  }
  // Ensures an empty or all-blank text still yields one empty line.
  if (!riga.empty() || righe.empty()) righe.push_back(riga);
  return righe;
}

bool leggi_righe_file(const std::string& percorso, std::vector<std::string>& righe) {
  std::string tutto;
  if (!leggi_file(percorso, tutto)) return false;
  righe = dividi_righe(tutto);
  return true;
}

bool leggi_righe_file(const std::string& percorso, std::vector<std::string>& righe,
                      std::size_t massimo, std::string& errore) {
  std::string tutto;
  if (leggi_file_limitato(percorso, massimo, tutto, errore) != Lettura::letto) return false;
  righe = dividi_righe(tutto);
  return true;
}

// True only for a regular file, so a folder or device gives false. On Windows the UTF-8 name is
// widened first.
bool file_esiste(const std::string& percorso) {
#ifdef _WIN32
  struct _stat64 st {};
  return ::_wstat64(utf16(percorso).c_str(), &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG;
#else
  struct stat st {};
  return ::stat(percorso.c_str(), &st) == 0 && S_ISREG(st.st_mode);
#endif
}

// Only ' ' is removed; tabs stay.
std::string senza_spazi_finali(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// Errors without a case here get the number and the C library's strerror text.
std::string motivo_errore(int numero) {
  switch (numero) {
    case 0: return "nessun errore di sistema";
    case ENOENT: return "file o cartella inesistente";
    case EACCES: return "permesso negato";
    case EPERM: return "operazione non permessa";
    case EROFS: return "file system in sola lettura";
    case ENOSPC: return "spazio esaurito sul disco";
#ifdef EDQUOT
    case EDQUOT: return "quota disco superata";
#endif
    case EISDIR: return "è una cartella";
    case ENOTDIR: return "una parte del percorso non è una cartella";
    case ENAMETOOLONG: return "nome troppo lungo";
    case EEXIST: return "il file esiste già";
    case EBUSY: return "risorsa occupata";
    case ETXTBSY: return "file in uso da un programma in esecuzione";
    case EMFILE:
    case ENFILE: return "troppi file aperti";
    case EIO: return "errore di ingresso/uscita del disco";
    case EXDEV: return "file e cartella su dischi diversi";
    case ELOOP: return "troppi livelli di collegamenti simbolici";
    case EFBIG: return "file troppo grande";
    case EINVAL: return "argomento non valido";
    case ENXIO: return "dispositivo o indirizzo inesistente";
    case ENODEV: return "dispositivo inesistente";
    case EPIPE: return "il lettore della pipe è terminato";
    case ENOMEM: return "memoria esaurita";
    case EAGAIN: return "risorsa temporaneamente non disponibile";
    case EINTR: return "chiamata di sistema interrotta";
    case ESPIPE: return "posizionamento non ammesso (pipe o dispositivo)";
    case EBADF: return "descrittore di file non valido";
    case ENOTEMPTY: return "cartella non vuota";
    case EMLINK: return "troppi collegamenti fisici";
#ifdef ESTALE
    case ESTALE: return "file di rete non più valido";
#endif
    case ETIMEDOUT: return "tempo scaduto";
    case ENOTSUP: return "operazione non supportata";
    default: return "errore di sistema " + std::to_string(numero) + " (" + std::strerror(numero) + ")";
  }
}

bool leggi_numero(std::string_view s, double& valore) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  // from_chars does not take a leading '+', so one is removed here. A '-' is left for from_chars.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // The whole text must be consumed. Example: "3,5" stops at ',' and fails. An overflow returns an
  // error code and is also refused.
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  // "nan" and "inf" are spellings from_chars accepts; no quantity here is ever one.
  if (!std::isfinite(v)) return false;
  valore = v;
  return true;
}

}  // namespace quintaro
