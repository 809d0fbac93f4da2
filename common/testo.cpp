#include "common/testo.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace quintaro {

namespace {
// Code points of bytes 0x80..0x9F in Windows-1252 (0 = undefined there).
constexpr char32_t cp1252_alto[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void aggiungi_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Decodes one code point at s[i]; advances i. Malformed bytes count as one character each.
char32_t prossimo(std::string_view s, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (n <= 0 || i + n >= s.size()) {
    ++i;
    return n == 0 ? b : 0xFFFD;
  }
  char32_t c = b & (0x3F >> n);
  for (int k = 1; k <= n; ++k) {
    auto t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (t & 0x3F);
  }
  i += n + 1;
  return c;
}
}  // namespace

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
    char32_t c = prossimo(s, i);
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out.push_back(static_cast<char>(c));
      continue;
    }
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

std::size_t n_caratteri(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size();) {
    prossimo(s, i);
    ++n;
  }
  return n;
}

std::string taglia(std::string_view s, std::size_t n) {
  std::size_t i = 0, k = 0;
  while (i < s.size() && k < n) {
    prossimo(s, i);
    ++k;
  }
  return std::string(s.substr(0, i));
}

std::string maiuscolo(std::string_view s) {
  std::string out = taglia(s, 160);
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return out;
}

bool leggi_righe_file(const std::string& percorso, std::vector<std::string>& righe) {
  std::FILE* f = std::fopen(percorso.c_str(), "rb");
  if (!f) return false;
  std::string tutto;
  char buf[1 << 14];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) tutto.append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) return false;
  righe.clear();
  std::size_t inizio = 0;
  while (inizio < tutto.size()) {
    std::size_t fine = tutto.find('\n', inizio);
    if (fine == std::string::npos) fine = tutto.size();
    std::size_t l = fine - inizio;
    if (l > 0 && tutto[inizio + l - 1] == '\r') --l;
    righe.emplace_back(tutto, inizio, l);
    inizio = fine + 1;
  }
  return true;
}

bool file_esiste(const std::string& percorso) {
  struct stat st {};
  return ::stat(percorso.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool scrivi_file_atomico(const std::string& percorso, const std::string& contenuto,
                         std::string& errore) {
  const std::string tmp = percorso + ".tmp" + std::to_string(::getpid());
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    errore = "impossibile creare " + tmp + ": " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(contenuto.data(), 1, contenuto.size(), f) == contenuto.size();
  ok = (std::fflush(f) == 0) && ok;
  ok = (::fsync(::fileno(f)) == 0) && ok;
  int err = errno;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    errore = "errore di scrittura su " + tmp + ": " + std::strerror(err);
    std::remove(tmp.c_str());
    return false;
  }
  if (std::rename(tmp.c_str(), percorso.c_str()) != 0) {
    errore = "impossibile sostituire " + percorso + ": " + std::strerror(errno);
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

bool leggi_numero(std::string_view s, double& valore) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  valore = v;
  return true;
}

}  // namespace quintaro
