#include "common/scrittura.h"

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/formato.h"
#include "common/messaggi.h"
#include "common/testo.h"

namespace quintaro {

namespace {

std::uint64_t fnv1a(const std::string& s) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

Impronta impronta_di(const struct stat& st, const std::string& contenuto) {
  Impronta i;
  i.esiste = true;
  i.dimensione = contenuto.size();
  i.secondi = st.st_mtim.tv_sec;
  i.nanosecondi = st.st_mtim.tv_nsec;
  i.hash = fnv1a(contenuto);
  return i;
}

std::string motivo(int e) { return motivo_errore(e); }

std::string cartella_di(const std::string& percorso) {
  const auto barra = percorso.rfind('/');
  return barra == std::string::npos ? std::string() : percorso.substr(0, barra + 1);
}

bool scrivi_tutto(int fd, const std::string& s) {
  std::size_t fatto = 0;
  while (fatto < s.size()) {
    const ssize_t n = ::write(fd, s.data() + fatto, s.size() - fatto);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    fatto += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// The file a path names, symbolic links followed by the kernel's rule for links in shared
// folders, at every component of the path and not only at its end: a link is followed only
// when it belongs to the caller or to the owner of the folder that holds it, so a link
// another user planted (in /tmp, say: "shared/sub" -> a folder only root may write) cannot
// point a write elsewhere. The result names no link up to the first component that does
// not exist yet.
bool risolvi_collegamenti(std::string& percorso, std::string& errore) {
  const std::string dato = percorso;
  if (dato.empty()) return true;
  std::vector<std::string> resto;  // components still to walk, the next one last
  const auto aggiungi_componenti = [&resto](const std::string& p) {
    std::vector<std::string> c;
    std::size_t i = 0;
    while (i <= p.size()) {
      std::size_t j = p.find('/', i);
      if (j == std::string::npos) j = p.size();
      if (j > i && p.compare(i, j - i, ".") != 0) c.push_back(p.substr(i, j - i));
      i = j + 1;
    }
    resto.insert(resto.end(), c.rbegin(), c.rend());
  };
  const bool cartella_finale = !dato.empty() && dato.back() == '/';
  std::string fatto = !dato.empty() && dato[0] == '/' ? "/" : "";  // no link in it; "" = here
  aggiungi_componenti(dato);
  int collegamenti = 0;
  bool esiste = true;
  bool in_cartella = true;  // `fatto` names a folder that exists
  while (!resto.empty()) {
    const std::string c = resto.back();
    resto.pop_back();
    const bool ultimo = resto.empty();
    const bool su = fatto == "../" || (fatto.size() >= 4 && fatto.compare(fatto.size() - 4, 4, "/../") == 0);
    if (c == ".." && esiste && in_cartella && !fatto.empty() && fatto != "/" && !su) {
      // `fatto` holds no link, so its parent is its last component taken off.
      const auto barra = fatto.rfind('/', fatto.size() - 2);
      fatto = barra == std::string::npos ? "" : fatto.substr(0, barra + 1);
      if (ultimo && fatto.empty()) fatto = ".";
      continue;
    }
    const std::string prova = fatto + c;
    struct stat st {};
    // Past a component that does not exist nothing is followed: the write fails there.
    esiste = esiste && ::lstat(prova.c_str(), &st) == 0;
    if (!esiste || !S_ISLNK(st.st_mode)) {
      in_cartella = esiste && S_ISDIR(st.st_mode);
      fatto = prova + (ultimo ? "" : "/");
      continue;
    }
    if (++collegamenti > 40) {
      errore = dato + ": troppi collegamenti simbolici";
      return false;
    }
    struct stat cartella {};
    if (::stat(fatto.empty() ? "." : fatto.c_str(), &cartella) != 0) {
      errore = dato + ": cartella del collegamento simbolico " + prova + " non leggibile";
      return false;
    }
    if (st.st_uid != ::geteuid() && st.st_uid != cartella.st_uid) {
      errore = dato + ": il collegamento simbolico " + prova +
               " appartiene a un altro utente: non viene seguito";
      return false;
    }
    std::string dest(4096, '\0');
    const ssize_t n = ::readlink(prova.c_str(), dest.data(), dest.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= dest.size()) {
      errore = dato + ": collegamento simbolico illeggibile: " + prova;
      return false;
    }
    dest.resize(static_cast<std::size_t>(n));
    if (dest[0] == '/') fatto = "/";
    in_cartella = true;  // the link's own folder, or the root
    aggiungi_componenti(dest);
  }
  if (fatto.empty()) fatto = ".";
  if (cartella_finale && fatto.back() != '/') fatto += '/';
  percorso = fatto;
  return true;
}

namespace {

constexpr const char* prefisso_temporaneo = ".tmp";

// "<nome>.tmp<pid>-<16 hex digits>", created new (never an existing name or a link) and
// readable only by the caller until its permission bits are set.
int crea_temporaneo(const std::string& percorso, mode_t modo, std::string& tmp) {
  for (int tentativo = 0; tentativo < 100; ++tentativo) {
    unsigned char b[8];
    if (::getrandom(b, sizeof b, 0) != static_cast<ssize_t>(sizeof b)) {
      // No random bytes: the time and the attempt still make an unused name likely, and
      // exclusive creation makes a planted one harmless.
      const auto t = static_cast<std::uint64_t>(
          std::chrono::steady_clock::now().time_since_epoch().count());
      for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>((t >> (8 * i)) + tentativo);
    }
    static const char esa[] = "0123456789abcdef";
    std::string coda;
    for (unsigned char c : b) {
      coda += esa[c >> 4];
      coda += esa[c & 15];
    }
    tmp = percorso + prefisso_temporaneo + std::to_string(::getpid()) + "-" + coda;
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modo);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// A temporary of ours, "<target>.tmp<pid>-<16 hex>": the target and the writer's pid.
bool nome_temporaneo(std::string_view nome, std::string& bersaglio, pid_t& pid) {
  const auto p = nome.rfind(prefisso_temporaneo);
  if (p == std::string_view::npos || p == 0) return false;
  const std::string_view resto = nome.substr(p + 4);
  const auto trattino = resto.find('-');
  if (trattino == std::string_view::npos) return false;
  const std::string_view coda = resto.substr(trattino + 1), numero = resto.substr(0, trattino);
  if (coda.size() != 16 || coda.find_first_not_of("0123456789abcdef") != std::string_view::npos)
    return false;
  if (numero.empty() || numero.size() > 9 ||
      numero.find_first_not_of("0123456789") != std::string_view::npos || numero[0] == '0')
    return false;
  pid = static_cast<pid_t>(std::stol(std::string(numero)));
  bersaglio = std::string(nome.substr(0, p));
  return pid > 0;
}

}  // namespace

Lettura leggi_file_limitato(const std::string& percorso, std::size_t massimo,
                            std::string& contenuto, std::string& errore, Impronta* impronta) {
  contenuto.clear();
  if (impronta) *impronta = Impronta{};
  // Not blocking: a FIFO would wait here for a writer that may never come.
  const int fd = ::open(percorso.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int e = errno;
    errore = percorso + ": " + (e == ENOENT ? "il file non esiste" : "impossibile aprire il file (" + motivo(e) + ")");
    return e == ENOENT ? Lettura::manca : Lettura::errore;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    errore = percorso + ": impossibile leggere il file (" + motivo(errno) + ")";
    ::close(fd);
    return Lettura::errore;
  }
  // Only regular files hold data: a FIFO or a device (/dev/zero, a terminal) never ends
  // or never begins.
  if (!S_ISREG(st.st_mode)) {
    errore = percorso + ": " + descrivi_non_regolare(percorso, st.st_mode);
    ::close(fd);
    return Lettura::errore;
  }
  auto troppo = [&](const std::string& dimensione) {
    errore = percorso + ": file di " + dimensione + " byte, più grande di qualsiasi file valido (al più " +
             std::to_string(massimo) + " byte): non letto";
    ::close(fd);
    contenuto.clear();
    contenuto.shrink_to_fit();
    return Lettura::errore;
  };
  if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > massimo)
    return troppo(std::to_string(st.st_size));
  if (S_ISREG(st.st_mode)) contenuto.reserve(static_cast<std::size_t>(st.st_size));
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      errore = percorso + ": errore di lettura (" + motivo(e) + ")";
      ::close(fd);
      return Lettura::errore;
    }
    if (n == 0) break;
    // A file that grows while read, or a device with no size, is cut off at the bound.
    if (contenuto.size() + static_cast<std::size_t>(n) > massimo)
      return troppo("oltre " + std::to_string(massimo));
    contenuto.append(buf, static_cast<std::size_t>(n));
  }
  if (impronta) *impronta = impronta_di(st, contenuto);
  ::close(fd);
  return Lettura::letto;
}

BloccoCartella::BloccoCartella(const std::string& cartella, int attesa_ms,
                               const std::string& nome_blocco, const std::string& progetto)
    : cartella_(cartella), togli_(!progetto.empty()) {
  if (!cartella_.empty() && cartella_.back() != '/') cartella_ += '/';
  const std::string percorso = cartella_ + nome_blocco;
  file_blocco_ = percorso;
  const std::string che = progetto.empty() ? "la cartella dei dati " + cartella_ : "il progetto " + progetto;
  const auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(attesa_ms);
  for (;;) {
    const int fd = ::open(percorso.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      errore_ = "impossibile scrivere nella cartella " +
                (progetto.empty() ? "dei dati " + cartella_ : "del progetto " + progetto) +
                " (file di blocco " + percorso + ": " + motivo(errno) + ")";
      return;
    }
    for (;;) {
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // A lock file removed by its holder while we waited locks nothing any more.
        struct stat tenuto {}, ora {};
        if (togli_ && (::fstat(fd, &tenuto) != 0 || ::stat(percorso.c_str(), &ora) != 0 ||
                       tenuto.st_ino != ora.st_ino || tenuto.st_dev != ora.st_dev))
          break;
        fd_ = fd;
        return;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) {
        errore_ = "impossibile bloccare " + che + " (" + motivo(errno) + ")";
        ::close(fd);
        return;
      }
      if (std::chrono::steady_clock::now() >= fine) {
        errore_ = che + " è in uso da un altro programma che sta scrivendo (attesa di " +
                  fr_virgola(attesa_ms / 1000.0, 1) + " s): riprovare";
        ::close(fd);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(fd);
  }
}

BloccoCartella::~BloccoCartella() {
  if (fd_ < 0) return;
  // Removed while still held, so no one can lock it between the removal and the release.
  if (togli_) ::unlink(file_blocco_.c_str());
  ::close(fd_);  // closing the only descriptor releases the lock
}

Scrittura sostituisci_file_dati(const BloccoCartella& blocco, const std::string& nome,
                                const std::string& contenuto, Impronta& letta, bool copia) {
  Scrittura r;
  const std::string percorso = blocco.cartella() + nome;
  if (!blocco.ok()) {
    r.messaggio = blocco.errore();
    return r;
  }
  std::string attuale, errore;
  Impronta ora;
  const Lettura l = leggi_file_limitato(percorso, std::size_t{1} << 30, attuale, errore, &ora);
  if (l == Lettura::errore) {
    r.messaggio = errore;
    return r;
  }
  if (!(ora == letta)) {
    r.esito = EsitoScrittura::cambiato_su_disco;
    r.messaggio = percorso + (letta.esiste ? (ora.esiste ? " è stato cambiato" : " è stato tolto")
                                           : " è stato creato") +
                  " da un altro programma dopo la lettura: nulla è stato scritto, per non "
                  "perdere le modifiche altrui (ricaricare il file e ripetere)";
    return r;
  }
  if (copia && ora.esiste) {
    // The copy is readable by whoever could read the original, nobody else.
    struct stat originale {};
    const int modo = ::stat(percorso.c_str(), &originale) == 0 ? static_cast<int>(originale.st_mode & 07777) : 0600;
    const EsitoFile b = scrivi_file(percorso + ".bak", attuale, errore, modo);
    if (b != EsitoFile::scritto) {
      r.messaggio = "copia di sicurezza " + percorso + ".bak non " +
                    (b == EsitoFile::non_scritto ? "scritta: " : "resa sicura: ") + errore +
                    "; " + percorso + " non è stato sostituito";
      return r;
    }
  }
  const EsitoFile f = scrivi_file(percorso, contenuto, errore);
  if (f == EsitoFile::non_scritto) {
    r.messaggio = errore;
    return r;
  }
  struct stat st {};
  if (::stat(percorso.c_str(), &st) != 0) {
    r.messaggio = percorso + ": scritto, ma non più leggibile (" + motivo(errno) + ")";
    return r;
  }
  letta = impronta_di(st, contenuto);
  r.esito = f == EsitoFile::scritto ? EsitoScrittura::scritto : EsitoScrittura::scritto_non_durevole;
  if (f != EsitoFile::scritto) r.messaggio = errore;
  return r;
}

void togli_temporanei_orfani(const std::string& cartella,
                             const std::function<bool(const std::string&)>& nostro_bersaglio) {
  DIR* dir = ::opendir(cartella.empty() ? "." : cartella.c_str());
  if (!dir) return;
  const std::string base = cartella.empty() || cartella.back() == '/' ? cartella : cartella + "/";
  while (const dirent* e = ::readdir(dir)) {
    pid_t pid = 0;
    std::string bersaglio;
    if (!nome_temporaneo(e->d_name, bersaglio, pid) || !nostro_bersaglio(bersaglio)) continue;
    const std::string p = base + e->d_name;
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    // A writer keeps its temporary only for the moments of one write: while its process
    // lives the copy may still be renamed into place, whatever its age.
    if (::kill(pid, 0) != 0 && errno == ESRCH) ::unlink(p.c_str());
  }
  ::closedir(dir);
}

namespace {

// "/dev/stdout", "/dev/fd/3", "/proc/self/fd/1": a descriptor this process already holds.
int descrittore_proprio(const std::string& p) {
  if (p == "/dev/stdout") return 1;
  if (p == "/dev/stderr") return 2;
  std::string_view n;
  for (std::string_view pre : {"/dev/fd/", "/proc/self/fd/"})
    if (p.size() > pre.size() && p.compare(0, pre.size(), pre) == 0) n = std::string_view(p).substr(pre.size());
  if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string_view::npos)
    return -1;
  return std::stoi(std::string(n));
}

// Pipes and character devices (/dev/null, a terminal, a FIFO, ">(gzip)") are written
// straight through: there is nothing to replace, and a rename would put a file in their place.
EsitoFile scrivi_diretto(int fd, bool chiudi, const std::string& percorso_dato,
                         const std::string& contenuto, std::string& errore) {
  const bool scritto = scrivi_tutto(fd, contenuto);
  const int e = errno;
  const bool chiuso = !chiudi || ::close(fd) == 0;
  if (scritto && chiuso) return EsitoFile::scritto;
  errore = "errore di scrittura su " + percorso_dato + " (" + motivo(scritto ? errno : e) + ")";
  return EsitoFile::non_scritto;
}

const char* tipo_file(mode_t m) {
  if (S_ISDIR(m)) return "una cartella";
  if (S_ISFIFO(m)) return "una FIFO (pipe con nome)";
  if (S_ISCHR(m)) return "un dispositivo a caratteri";
  if (S_ISBLK(m)) return "un dispositivo a blocchi";
  if (S_ISSOCK(m)) return "un socket";
  if (S_ISLNK(m)) return "un collegamento simbolico";
  return "un file speciale";
}

}  // namespace

std::string descrivi_non_regolare(const std::string& percorso, unsigned modo) {
  std::string t = "non è un file regolare: è ";
  char dest[4096];
  const ssize_t n = ::readlink(percorso.c_str(), dest, sizeof dest - 1);
  if (n > 0) t += "un collegamento a " + std::string(dest, static_cast<std::size_t>(n)) + ", ";
  return t + tipo_file(static_cast<mode_t>(modo));
}

EsitoFile scrivi_file(const std::string& percorso_dato, const std::string& contenuto,
                      std::string& errore, int modo) {
  if (const int fd = descrittore_proprio(percorso_dato); fd >= 0) {
    const int stato = ::fcntl(fd, F_GETFL);
    if (stato < 0 || (stato & O_ACCMODE) == O_RDONLY) {
      errore = percorso_dato + ": descrittore " + std::to_string(fd) + " non aperto in scrittura";
      return EsitoFile::non_scritto;
    }
    // What the program already wrote there through the C library goes first.
    std::fflush(fd == 1 ? stdout : fd == 2 ? stderr : nullptr);
    return scrivi_diretto(fd, false, percorso_dato, contenuto, errore);
  }
  std::string percorso = percorso_dato;
  if (!risolvi_collegamenti(percorso, errore)) return EsitoFile::non_scritto;
  const std::string non_sostituito = ": non sostituito";
  struct stat st {};
  const bool esiste = ::lstat(percorso.c_str(), &st) == 0;
  if (esiste && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
    // A FIFO waits here for its reader, as a shell redirection does.
    const int fd = ::open(percorso.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    struct stat aperto {};
    if (fd < 0) {
      errore = "impossibile scrivere su " + percorso_dato + " (" + motivo(errno) + ")";
      return EsitoFile::non_scritto;
    }
    if (::fstat(fd, &aperto) != 0 || !(S_ISCHR(aperto.st_mode) || S_ISFIFO(aperto.st_mode))) {
      ::close(fd);
      errore = percorso_dato + " è cambiato mentre veniva aperto" + non_sostituito;
      return EsitoFile::non_scritto;
    }
    return scrivi_diretto(fd, true, percorso_dato, contenuto, errore);
  }
  if (esiste && !S_ISREG(st.st_mode)) {
    errore = percorso_dato + " " + descrivi_non_regolare(percorso_dato, st.st_mode) + non_sostituito;
    return EsitoFile::non_scritto;
  }
  if (esiste) {
    // Replaced only if the caller could write it in place: a protected file stays protected.
    const int prova = ::open(percorso.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (prova < 0) {
      errore = percorso_dato + " è protetto dalla scrittura (" + motivo(errno) + ")" + non_sostituito;
      return EsitoFile::non_scritto;
    }
    ::close(prova);
    if (st.st_nlink > 1) {
      errore = percorso_dato + " ha " + std::to_string(st.st_nlink) +
               " collegamenti fisici, che la sostituzione separerebbe" + non_sostituito;
      return EsitoFile::non_scritto;
    }
  }
  {
    // The temporaries of this very target that a writer killed mid-write left (a full disk,
    // SIGXFSZ): by the data folder's name rule and dead-process check, this name only.
    const std::string c = cartella_di(percorso);
    const std::string nome = percorso.substr(c.size());
    togli_temporanei_orfani(c, [&nome](const std::string& b) { return b == nome; });
  }
  std::string tmp;
  // A new file gets the usual permissions under the umask; a replaced one keeps its own;
  // a copy (".bak") takes its original's.
  const int fd = crea_temporaneo(percorso, esiste || modo >= 0 ? 0600 : 0666, tmp);
  if (fd < 0) {
    errore = "impossibile scrivere nella cartella di " + percorso_dato + " (" + motivo(errno) + ")";
    return EsitoFile::non_scritto;
  }
  auto fallito = [&](const std::string& cosa, int e) {
    errore = cosa + " " + percorso_dato + " (" + motivo(e) + ")" + non_sostituito;
    ::close(fd);
    ::unlink(tmp.c_str());
    return EsitoFile::non_scritto;
  };
  if (esiste) {
    struct stat nuovo {};
    if (::fstat(fd, &nuovo) != 0) return fallito("errore di scrittura su", errno);
    if ((nuovo.st_uid != st.st_uid || nuovo.st_gid != st.st_gid) &&
        ::fchown(fd, st.st_uid, st.st_gid) != 0)
      return fallito("impossibile dare al nuovo file il proprietario e il gruppo di", errno);
  }
  if ((esiste || modo >= 0) &&
      ::fchmod(fd, modo >= 0 ? static_cast<mode_t>(modo) & 07777 : st.st_mode & 07777) != 0)
    return fallito("impossibile dare al nuovo file i permessi di", errno);
  if (!scrivi_tutto(fd, contenuto)) return fallito("errore di scrittura su", errno);
  if (::fsync(fd) != 0) return fallito("errore di scrittura su", errno);
  if (::close(fd) != 0) {
    const int e = errno;
    ::unlink(tmp.c_str());
    errore = "errore di scrittura su " + percorso_dato + " (" + motivo(e) + ")" + non_sostituito;
    return EsitoFile::non_scritto;
  }
  if (::rename(tmp.c_str(), percorso.c_str()) != 0) {
    const int e = errno;
    ::unlink(tmp.c_str());
    errore = "impossibile sostituire " + percorso_dato + " (" + motivo(e) + ")";
    return EsitoFile::non_scritto;
  }
  // The new name made durable too, so a crash right now leaves the new file or the old one.
  const std::string c = cartella_di(percorso);
  const int dfd = ::open(c.empty() ? "." : c.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int e = dfd < 0 ? errno : ::fsync(dfd) != 0 ? errno : 0;
  if (dfd >= 0) ::close(dfd);
  if (e != 0) {
    errore = percorso_dato + ": il nuovo contenuto è al suo posto, ma potrebbe non essere ancora "
             "sul disco (sincronizzazione della cartella non riuscita: " + motivo(e) + ")";
    return EsitoFile::scritto_non_durevole;
  }
  return EsitoFile::scritto;
}

bool scrivi_file_atomico(const std::string& percorso, const std::string& contenuto,
                         std::string& errore) {
  return scrivi_file(percorso, contenuto, errore) == EsitoFile::scritto;
}

bool leggi_file_dati(const std::string& percorso, std::size_t massimo, std::string& contenuto,
                     Messaggi& m, Impronta* impronta) {
  std::string errore;
  switch (leggi_file_limitato(percorso, massimo, contenuto, errore, impronta)) {
    case Lettura::manca:
      m.mostra(" IL FILE:" + percorso + " NON ESISTE!");
      return false;
    case Lettura::errore:
      m.mostra("Impossibile leggere il file " + errore);
      return false;
    case Lettura::letto:
      break;
  }
  return true;
}

}  // namespace quintaro
