#include "data/clima.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#ifdef _WIN32
#include "common/sistema_win.h"
#endif

#include "common/formato.h"
#include "common/limiti.h"
#include "common/messaggi.h"
#include "common/scrittura.h"
#include "common/testo.h"
#include "data/dati.h"

namespace quintaro {

namespace {

bool cifra(char ch) { return ch >= '0' && ch <= '9'; }

// Fixed-position field (1-based, inclusive) of a raw line; empty beyond its end.
std::string_view campo(std::string_view riga, std::size_t da, std::size_t a) {
  if (riga.size() < da) return {};
  const std::size_t fine = a < riga.size() ? a : riga.size();
  return riga.substr(da - 1, fine - da + 1);
}

// A line far too long that holds CRs: the file's lines end with CR alone, which is said
// instead of leaving the reader to guess from "a line too long".
std::string fine_riga_cr(const char* p, std::size_t n) {
  if (!std::memchr(p, '\r', n)) return {};
  return " (le righe sembrano terminate dal solo CR, come nei vecchi Mac: servono CR LF o LF)";
}

bool decodifica(const char* p, std::size_t n, double& t) {
  if (n < 6 || !cifra(p[4]) || !cifra(p[1]) || !cifra(p[3])) return false;
  const int valore = (p[4] - '0') * 100 + (p[1] - '0') * 10 + (p[3] - '0');
  t = static_cast<double>(valore - bias_temperatura) / 10.0;
  return true;
}

}  // namespace

bool decodifica_temperatura(const std::string& riga, double& temperatura) {
  return decodifica(riga.data(), riga.size(), temperatura);
}

bool codifica_temperatura(double temperatura, std::uint32_t n, std::string& riga) {
  // Range first: a value far out would not fit the conversion.
  if (!(temperatura >= -40.05 && temperatura < 59.95)) return false;
  const long valore = std::lround(temperatura * 10.0) + bias_temperatura;
  if (valore < 0 || valore > 999) return false;
  // Filler digits at positions 1, 3 and 6 vary with the line number.
  const std::uint32_t h = (n * 2654435761u) >> 7;
  riga.assign(6, '0');
  riga[0] = static_cast<char>('0' + h % 10);
  riga[2] = static_cast<char>('0' + (h / 10) % 10);
  riga[5] = static_cast<char>('0' + (h / 100) % 10);
  riga[4] = static_cast<char>('0' + valore / 100);
  riga[1] = static_cast<char>('0' + (valore / 10) % 10);
  riga[3] = static_cast<char>('0' + valore % 10);
  return true;
}

void leggi_province(Dati& d, const std::string& nome_file, Messaggi& m) {
  const std::string percorso = d.cartella_dati + nome_file;
  std::string testo;
  if (!leggi_file_dati(percorso, max_byte_province, testo, m)) return;
  const std::vector<std::string> righe = dividi_righe(testo);
  ProblemiFile prob(percorso);
  std::uint16_t k = 0;
  for (std::size_t i = 0; i < righe.size(); ++i) {
    const std::string& r = righe[i];
    const std::size_t n_riga = i + 1;
    if (r.empty()) continue;
    if (k >= max_province) {
      prob.aggiungi_una_volta("capacita", n_riga,
                              "oltre " + std::to_string(max_province) +
                                  " province: questa riga e le seguenti non sono lette");
      continue;
    }
    Tprovincia p;
    p.sigla = da_cp1252(campo(r, 1, 2));
    while (!p.sigla.empty() && p.sigla.back() == ' ') p.sigla.pop_back();
    while (!p.sigla.empty() && p.sigla.front() == ' ') p.sigla.erase(0, 1);
    p.nome = da_cp1252(campo(r, 4, 21));
    if (sostituisci_controlli(p.nome) > 0)
      prob.aggiungi(n_riga, "caratteri di controllo nel nome sostituiti da spazi: \"" + p.nome +
                                "\"");
    // A province with a field that cannot be read is kept in its place, so the numbers
    // of the others do not move, but marked: a run that needs it is refused.
    auto guasto = [&](const std::string& cosa) {
      prob.aggiungi(n_riga, cosa);
      if (p.difetto.empty()) p.difetto = prob.dove(n_riga, cosa);
    };
    auto numero = [&](std::string_view f, const char* grandezza, const char* colonne,
                      double& v, bool tronca = false) {
      const Limite& l = *trova_limite(grandezza);
      std::string cosa;
      const bool letto = leggi_numero(f, v);
      if (letto && tronca) v = std::trunc(v);
      if (!letto)
        guasto(std::string(l.etichetta) + " (colonne " + colonne + ") non valida: \"" +
               da_cp1252(f) + "\"");
      else if (!verifica_valore(l, v, cosa))
        guasto(cosa + " (colonne " + colonne + ")");
      else
        return true;
      return false;
    };
    double v = 0;
    if (numero(campo(r, 23, 26), "altitudine", "23-26", v)) p.altitudine = std::trunc(v);
    const std::string_view t5 = campo(r, 30, 34);
    double t = 0;
    if (numero(leggi_numero(t5, t) ? t5 : campo(r, 30, 33), "temperatura_progetto", "30-34", t))
      p.temperatura_progetto = t;
    // Degree-days truncated to a whole number, converted only once inside their range.
    if (numero(campo(r, 36, 41), "gradi_giorno", "36-41", v, true))
      p.gradi_giorno = static_cast<std::uint16_t>(v);
    double gl = 0;
    if (leggi_numero(campo(r, 36, 40), gl) && gl >= 0 && gl <= 65535)
      p.gradi_giorno_lista = static_cast<std::uint16_t>(std::trunc(gl));
    ++k;
    d.province[k] = std::move(p);
    d.n_province = k;
  }
  prob.invia(m);
}

namespace {

// One slice of "totalew.txt" parsed into its place in the climate table; slices are
// whole lines, and `n0` is the number of lines before the slice.
struct FettaClima {
  const char* inizio = nullptr;
  const char* fine = nullptr;
  std::uint32_t n0 = 0;
  std::uint32_t righe = 0, oltre = 0;
  std::array<std::uint16_t, max_province + 2> ore{};
  std::vector<std::pair<std::uint32_t, std::string>> problemi;
  std::size_t altri_problemi = 0;
};

void leggi_fetta(FettaClima& f, double* clima) {
  // (N - 400) / 10 for every code, computed once: the same doubles as the division.
  static const auto valori = [] {
    std::array<double, 1000> v{};
    for (int k = 0; k < 1000; ++k)
      v[static_cast<std::size_t>(k)] = static_cast<double>(k - bias_temperatura) / 10.0;
    return v;
  }();
  std::uint32_t n = f.n0;
  std::uint32_t provincia = f.n0 / ore_anno + 1, ora = f.n0 % ore_anno;
  std::array<std::uint16_t, max_province + 2> ore{};  // local: the two halves share no line
  const char* p = f.inizio;
  const char* const fine = f.fine;
  while (p < fine) {
    // The usual lines, a whole run at a time: six characters and CRLF, digits where the
    // code lies. The run stops at the end of a province or at the first other line.
    if (n < max_temperature) {
      const std::uint32_t resto_provincia = ora == ore_anno ? ore_anno : ore_anno - ora;
      const std::uint32_t limite = std::min<std::uint32_t>(resto_provincia, max_temperature - n);
      const std::uint32_t p_run = ora == ore_anno ? provincia + 1 : provincia;
      double* out = clima + n + 1;
      const std::uint32_t max_k =
          static_cast<std::uint32_t>(std::min<std::uint64_t>(limite, static_cast<std::uint64_t>(fine - p) / 8));
      std::uint32_t k = 0;
      if constexpr (std::endian::native == std::endian::little) {
        for (; k < max_k; ++k) {
          // The whole line as one word (byte i at bits 8i): CRLF in bytes 6 and 7, and
          // bytes 1, 3, 4 must be digits. Lines this test turns away go the slow way below.
          std::uint64_t x;
          std::memcpy(&x, p + 8 * std::size_t{k}, sizeof x);
          const std::uint64_t c = x ^ 0x3030303030303030ull;
          // No line end among the first six bytes either: an empty line followed by a
          // five-character one would otherwise pass as one line, one hour short.
          const std::uint64_t a_capo = x ^ 0x0A0A0A0A0A0A0A0Aull;
          if ((x >> 48) != 0x0A0Dull ||
              (((c + 0x7676767676767676ull) | c) & 0x0000008080008000ull) != 0 ||
              ((a_capo - 0x0101010101010101ull) & ~a_capo & 0x0000808080808080ull) != 0)
            break;
          const unsigned c2 = static_cast<unsigned>(c >> 8) & 0xFu;
          const unsigned c4 = static_cast<unsigned>(c >> 24) & 0xFu;
          const unsigned c5 = static_cast<unsigned>(c >> 32) & 0xFu;
          out[k] = valori[c5 * 100 + c2 * 10 + c4];
        }
      } else {
        for (; k < max_k; ++k) {
          const char* q = p + 8 * std::size_t{k};
          const unsigned c5 = static_cast<unsigned char>(q[4]) - 48u;
          const unsigned c2 = static_cast<unsigned char>(q[1]) - 48u;
          const unsigned c4 = static_cast<unsigned char>(q[3]) - 48u;
          if ((q[6] != '\r') | (q[7] != '\n') | (c5 >= 10) | (c2 >= 10) | (c4 >= 10) |
              (q[0] == '\n') | (q[2] == '\n') | (q[5] == '\n'))
            break;
          out[k] = valori[c5 * 100 + c2 * 10 + c4];
        }
      }
      p += 8 * std::size_t{k};
      if (k > 0) {
        n += k;
        provincia = p_run;
        ora = ora == ore_anno ? k : ora + k;
        ore[provincia] = static_cast<std::uint16_t>(ore[provincia] + k);
        continue;
      }
    }
    const char* a = p;
    while (a < fine && *a != '\n') ++a;
    std::size_t l = static_cast<std::size_t>(a - p);
    if (l > 0 && p[l - 1] == '\r') --l;
    ++n;
    if (++ora > ore_anno) {
      ora = 1;
      ++provincia;
    }
    if (n > max_temperature) {
      ++f.oltre;
    } else {
      double t = 0;
      if (l > max_riga_clima) {
        clima[n] = 0.0;
        if (f.problemi.size() < 100)
          f.problemi.emplace_back(n, "riga di " + std::to_string(l) + " caratteri (al più " +
                                         std::to_string(max_riga_clima) + "): non letta" +
                                         fine_riga_cr(p, l));
        else
          ++f.altri_problemi;
      } else if (decodifica(p, l, t)) {
        clima[n] = t;
        ++ore[provincia];
      } else {
        clima[n] = 0.0;
        if (f.problemi.size() < 100)
          f.problemi.emplace_back(n, "temperatura non leggibile (servono almeno 6 caratteri con "
                                     "cifre nelle colonne 2, 4 e 5): \"" +
                                         da_cp1252(std::string_view(p, l)) + "\"");
        else
          ++f.altri_problemi;
      }
    }
    p = a + 1;
  }
  f.righe = n - f.n0;
  f.ore = ore;
}

}  // namespace

void leggi_temperature(Dati& d, const std::string& nome_file, Messaggi& m) {
  const std::string percorso = d.cartella_dati + nome_file;
  // Not blocking: a FIFO put in the file's place would wait for a writer for ever.
#ifdef _WIN32
  const int fd = apri_in_lettura(percorso);
#else
  const int fd = ::open(percorso.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
#endif
  if (fd < 0) {
    const int e = errno;
    m.mostra(e == ENOENT ? " IL FILE:" + percorso + " NON ESISTE!"
                         : "Impossibile leggere il file " + percorso + " (" + motivo_errore(e) + ")");
    return;
  }
  struct stat qui {};
  if (::fstat(fd, &qui) != 0 || !S_ISREG(qui.st_mode)) {
    m.mostra("Impossibile leggere il file " + percorso + ": " +
             descrivi_non_regolare(percorso, qui.st_mode));
    ::close(fd);
    return;
  }
  // The file holds close to a million short lines and is read at every start: it is read
  // in slices that stay in the cache, each parsed straight into the climate table.
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    m.mostra("Impossibile leggere il file " + percorso + " (" + motivo_errore(errno) + ")");
    ::close(fd);
    return;
  }
  // No valid file is larger: a bigger one is refused before reading, and one that grows
  // while read is refused when it passes the bound.
  auto troppo_grande = [&](const std::string& dimensione) {
    std::fclose(file);
    // Nothing of a file this size is trusted.
    std::fill(d.ore_caricate.begin(), d.ore_caricate.end(), 0);
    d.difetto_clima = percorso + ": file più grande di qualsiasi file valido";
    m.mostra("Impossibile leggere il file " + percorso + ": file di " + dimensione +
             " byte, più grande di qualsiasi file valido (al più " + std::to_string(max_byte_clima) +
             " byte): nessuna provincia è calcolata");
  };
  struct stat st {};
  if (::fstat(::fileno(file), &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<std::uint64_t>(st.st_size) > max_byte_clima) {
    troppo_grande(std::to_string(st.st_size));
    return;
  }
  // Blank lines after the last value are no hours: an editor or a copy often leaves one.
  // Reading stops at the end of the last line that holds anything.
  std::uint64_t utile = static_cast<std::uint64_t>(st.st_size);
  {
    char coda[4096];
    bool trovato = false;
    while (utile > 0 && !trovato) {
      const std::uint64_t da = utile > sizeof coda ? utile - sizeof coda : 0;
      const ssize_t l = ::pread(::fileno(file), coda, static_cast<std::size_t>(utile - da),
                                static_cast<off_t>(da));
      if (l != static_cast<ssize_t>(utile - da)) {
        utile = static_cast<std::uint64_t>(st.st_size);  // read as it is; errors show below
        break;
      }
      std::uint64_t k = utile - da;
      while (k > 0 && (coda[k - 1] == '\n' || coda[k - 1] == '\r' || coda[k - 1] == ' ' ||
                       coda[k - 1] == '\t'))
        --k;
      trovato = k > 0;
      utile = da + k;
    }
    // The last line keeps its own end.
    if (utile < static_cast<std::uint64_t>(st.st_size)) {
      char c[2];
      const ssize_t l = ::pread(::fileno(file), c, 2, static_cast<off_t>(utile));
      if (l >= 1 && c[0] == '\n') utile += 1;
      else if (l == 2 && c[0] == '\r' && c[1] == '\n') utile += 2;
    }
  }
  std::size_t letti_in_tutto = 0;
  constexpr std::size_t fetta = std::size_t{1} << 17;
  // A slice plus the longest line carried over; only the bytes read are ever looked at,
  // so the buffer is not cleared first.
  static_assert(max_riga_clima < fetta);
  const auto memoria = std::make_unique_for_overwrite<char[]>(2 * fetta);
  const std::span<char> buf(memoria.get(), 2 * fetta);
  std::vector<FettaClima> lette;
  std::size_t riporto = 0;  // a line begun in the previous slice, moved to the front
  std::uint32_t n = 0;
  double* const clima = d.clima_province.data();
  bool errore = false, troppo = false;
  bool scarta = false;  // inside a line too long: its bytes are dropped up to its end
  for (;;) {
    const std::size_t chiesti =
        static_cast<std::size_t>(std::min<std::uint64_t>(fetta, utile - letti_in_tutto));
    const std::size_t letti = chiesti > 0 ? std::fread(buf.data() + riporto, 1, chiesti, file) : 0;
    if (letti < chiesti && std::ferror(file)) {
      errore = true;
      break;
    }
    letti_in_tutto += letti;
    if (letti_in_tutto > max_byte_clima) {
      troppo = true;
      break;
    }
    const bool fine_file = letti < fetta || letti_in_tutto >= utile;
    const std::size_t disp = riporto + letti;
    std::size_t inizio = 0;
    if (scarta) {
      const char* a = static_cast<const char*>(std::memchr(buf.data(), '\n', disp));
      if (!a) {
        if (fine_file) break;
        continue;
      }
      scarta = false;
      inizio = static_cast<std::size_t>(a - buf.data()) + 1;
    }
    std::size_t fine = disp;
    if (!fine_file) {
      const char* ultimo =
          static_cast<const char*>(::memrchr(buf.data() + inizio, '\n', disp - inizio));
      fine = ultimo ? static_cast<std::size_t>(ultimo - buf.data()) + 1 : inizio;
    }
    FettaClima f;
    f.inizio = buf.data() + inizio;
    f.fine = buf.data() + fine;
    f.n0 = n;
    leggi_fetta(f, clima);
    n += f.righe;
    if (f.oltre > 0 || !f.problemi.empty() || f.altri_problemi > 0 || lette.empty())
      lette.push_back(std::move(f));
    else
      for (std::size_t p = 1; p <= max_province; ++p)
        lette.front().ore[p] = static_cast<std::uint16_t>(lette.front().ore[p] + f.ore[p]);
    riporto = disp - fine;
    if (!fine_file && riporto > max_riga_clima) {
      // No valid line is this long: reported now, and the rest of it skipped unread, so
      // a file without line ends costs one pass and no memory.
      FettaClima g;
      g.n0 = n;
      g.righe = 1;
      ++n;
      if (n > max_temperature) {
        g.oltre = 1;
      } else {
        clima[n] = 0.0;
        g.problemi.emplace_back(n, "riga di oltre " + std::to_string(max_riga_clima) +
                                       " caratteri: non letta" +
                                       fine_riga_cr(buf.data() + fine, riporto));
      }
      lette.push_back(std::move(g));
      riporto = 0;
      scarta = true;
    } else if (riporto > 0) {
      std::memmove(buf.data(), buf.data() + fine, riporto);
    }
    if (fine_file) break;
  }
  if (troppo) {
    troppo_grande("oltre " + std::to_string(max_byte_clima));
    return;
  }
  std::fclose(file);
  if (errore) {
    m.mostra("Errore di lettura del file " + percorso);
    return;
  }
  const std::size_t n_fette = lette.size();
  auto& fette = lette;
  ProblemiFile prob(percorso);
  std::fill(d.ore_caricate.begin(), d.ore_caricate.end(), 0);
  std::uint32_t oltre = 0;
  for (std::size_t k = 0; k < n_fette; ++k) {
    for (std::size_t p = 1; p <= max_province; ++p)
      d.ore_caricate[p] = static_cast<std::uint16_t>(d.ore_caricate[p] + fette[k].ore[p]);
    for (const auto& [riga, cosa] : fette[k].problemi) prob.aggiungi(riga, cosa);
    prob.conta_altri(fette[k].altri_problemi);
    oltre += fette[k].oltre;
  }
  if (oltre > 0)
    prob.aggiungi(max_temperature + 1,
                  std::to_string(oltre) + " righe oltre le " + std::to_string(max_temperature) +
                      " previste (110 province x 8760 ore) non sono lette");
  d.difetto_clima.clear();
  d.righe_clima = n;
  if (n % ore_anno != 0) {
    const std::uint32_t k = n / ore_anno;
    d.difetto_clima =
        percorso + ": " + std::to_string(n) + " righe, non un numero intero di province da " +
        std::to_string(ore_anno) + " ore (attese " + std::to_string(k * ore_anno) + " per " +
        std::to_string(k) + " province o " + std::to_string((k + 1) * ore_anno) + " per " +
        std::to_string(k + 1) + "): una riga in più o in meno sposta di un'ora tutte le "
        "province che la seguono e non si sa dove sia, quindi nessuna provincia è calcolata";
    prob.aggiungi(0, d.difetto_clima.substr(percorso.size() + 2));
  }
  prob.invia(m);
}

std::string difetto_blocchi_clima(const std::string& percorso, std::uint64_t righe,
                                  std::uint32_t province) {
  if (righe == std::uint64_t{province} * ore_anno) return {};
  const std::uint64_t blocchi = righe / ore_anno;
  std::string s = percorso + ": " + std::to_string(righe) + " righe";
  if (righe % ore_anno == 0)
    s += ", cioè " + std::to_string(blocchi) + (blocchi == 1 ? " provincia" : " province") +
         " da " + std::to_string(ore_anno) + " ore";
  return s + ", attese " + std::to_string(std::uint64_t{province} * ore_anno) + " (" +
         std::to_string(province) + " province di province.csv da " + std::to_string(ore_anno) +
         " ore): un anno mancante o in più sposta tutte le province che lo seguono e non si "
         "sa dove sia, quindi nessuna provincia è calcolata";
}

void verifica_blocchi_clima(Dati& d, const std::string& nome_file, Messaggi& m) {
  // Nothing to compare when either file is missing or already refused (its own message).
  if (d.righe_clima == 0 || d.n_province == 0 || !d.difetto_clima.empty()) return;
  const std::string percorso = d.cartella_dati + nome_file;
  d.difetto_clima = difetto_blocchi_clima(percorso, d.righe_clima, d.n_province);
  if (!d.difetto_clima.empty()) m.mostra("Dati climatici non utilizzabili. " + d.difetto_clima + ".");
}

bool clima_completo(const Dati& d, std::uint16_t p) {
  return p >= 1 && p <= max_province && d.ore_caricate[p] == ore_anno && d.difetto_clima.empty();
}

void carica_clima_anno(const Dati& d, std::uint16_t p, ClimaAnno& anno) {
  const bool valida = p >= 1 && p <= max_province;
  const std::size_t base = valida ? static_cast<std::size_t>(p - 1) * ore_anno : 0;
  std::size_t k = 0;
  for (int mese = 1; mese <= 12; ++mese)
    for (int g = 1; g <= giorni_mese[mese]; ++g)
      for (int h = 1; h <= 24; ++h) {
        ++k;
        anno.mese[k] = static_cast<std::uint8_t>(mese);
        anno.giorno[k] = static_cast<std::uint8_t>(g);
        anno.ora[k] = static_cast<std::uint8_t>(h);
        anno.temperatura[k] = valida ? d.clima_province[base + k] : 0.0;
      }
}

std::string nome_provincia(const Tprovincia& p) {
  const auto fine = p.nome.find_last_not_of(' ');
  return fine == std::string::npos ? std::string() : p.nome.substr(0, fine + 1);
}

std::string zona_climatica(std::uint16_t g) {
  if (g <= 599) return "A";
  if (g <= 900) return "B";
  if (g <= 1400) return "C";
  if (g <= 2100) return "D";
  if (g <= 3000) return "E";
  return "F";  // above 3000, including values above 9999
}

std::string periodo_riscaldamento(const std::string& zona) {
  const char z = zona.empty() ? ' ' : zona[0];
  const char* inizio = "";
  const char* fine = "";
  switch (z) {
    case 'A': inizio = "8 dicembre"; fine = "7 marzo"; break;
    case 'B': inizio = "8 dicembre"; fine = "23 marzo"; break;
    case 'C': inizio = "22 novembre"; fine = "23 marzo"; break;
    case 'D': inizio = "8 novembre"; fine = "7 aprile"; break;
    case 'E': inizio = "22 ottobre"; fine = "7 aprile"; break;
    case 'F': inizio = "1 gennaio"; fine = "31 dicembre"; break;
    default: return "Da :? a:?";
  }
  return std::string("Da :") + inizio + " a:" + fine;
}

}  // namespace quintaro
