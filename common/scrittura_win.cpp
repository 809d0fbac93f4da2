// The Windows form of scrittura.cpp: the same rule for every writer of the data folder, on
// the Win32 calls. Names cross to the system as UTF-16; a file is replaced by a flushed
// temporary in the same folder, and the folder's lock is a byte-range lock on its lock file.
#include "common/scrittura.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <bcrypt.h>

#include "common/formato.h"
#include "common/messaggi.h"
#include "common/sistema_win.h"
#include "common/testo.h"

namespace quintaro {

namespace {

// Folds each byte into the 64-bit FNV-1a offset basis with xor, then multiplies by the FNV prime,
// wrapping modulo 2^64. An empty string returns the basis unchanged.
std::uint64_t fnv1a(const std::string& s) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Last write time, as the seconds and nanoseconds since 1970 the POSIX form records.
void tempo_di(const FILETIME& t, std::int64_t& secondi, std::int64_t& nanosecondi) {
  // FILETIME counts 100-nanosecond ticks, with the high and low words joined into one 64-bit
  // count. The subtraction moves the origin to the one the POSIX form uses.
  const std::int64_t cento_ns =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) -
      116444736000000000LL;
  // For example, 25,000,000 ticks give 2 seconds and a remainder of 5,000,000 ticks, which becomes
  // 500,000,000 nanoseconds.
  secondi = cento_ns / 10000000;
  nanosecondi = (cento_ns % 10000000) * 100;
}

// The fingerprint compared before each save. The size and hash come from the bytes actually read,
// not from the size the handle reports; the time is the last write time taken from the same
// handle.
Impronta impronta_di(const BY_HANDLE_FILE_INFORMATION& info, const std::string& contenuto) {
  Impronta i;
  i.esiste = true;
  i.dimensione = contenuto.size();
  tempo_di(info.ftLastWriteTime, i.secondi, i.nanosecondi);
  i.hash = fnv1a(contenuto);
  return i;
}

// Must run straight after the failing call, before any other system call overwrites the thread's
// last error.
std::string motivo() { return motivo_sistema(::GetLastError()); }

// A handle closed when the object ends.
struct Maniglia {
  HANDLE h = INVALID_HANDLE_VALUE;
  explicit Maniglia(HANDLE x) : h(x) {}
  ~Maniglia() { chiudi(); }
  Maniglia(const Maniglia&) = delete;
  Maniglia& operator=(const Maniglia&) = delete;
  bool ok() const { return h != INVALID_HANDLE_VALUE; }
  // Returns true when nothing was open, so a second call, or the destructor after an explicit
  // call, does nothing and reports success. Only CloseHandle's own failure gives false.
  bool chiudi() {
    const bool r = h == INVALID_HANDLE_VALUE || ::CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
    return r;
  }
};

// Converts the UTF-8 path to UTF-16 and passes no security attributes and no template file.
HANDLE apri(const std::string& percorso, DWORD accesso, DWORD condivisione, DWORD creazione,
            DWORD attributi = FILE_ATTRIBUTE_NORMAL) {
  return ::CreateFileW(utf16(percorso).c_str(), accesso, condivisione, nullptr, creazione, attributi,
                       nullptr);
}

constexpr DWORD condividi_tutto = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// What kind of thing a path names: 'f' a file, 'd' a folder, 'l' a symbolic link (or other
// name surrogate), 0 nothing; with the link count of a file.
char tipo_di(const std::string& percorso, DWORD& collegamenti, DWORD& errore,
             DWORD* attributi = nullptr) {
  // errore is set only on failure, so callers read it only when 0 comes back.
  collegamenti = 0;
  // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather than what it names.
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder at all.
  Maniglia h(apri(percorso, FILE_READ_ATTRIBUTES, condividi_tutto, OPEN_EXISTING,
                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS));
  if (!h.ok()) {
    errore = ::GetLastError();
    return 0;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(h.h, &info)) {
    errore = ::GetLastError();
    return 0;
  }
  collegamenti = info.nNumberOfLinks;
  if (attributi) *attributi = info.dwFileAttributes;
  // Only name-surrogate tags count as links. Other reparse points, or a tag that cannot be read,
  // fall through and are classed by the directory bit.
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (::GetFileInformationByHandleEx(h.h, FileAttributeTagInfo, &tag, sizeof tag) &&
        IsReparseTagNameSurrogate(tag.ReparseTag))
      return 'l';
  }
  return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 'd' : 'f';
}

// The file a symbolic link finally names, as the system resolves it.
bool risolvi_collegamento(std::string& percorso, std::string& errore) {
  // Kept so that error messages name the path the caller gave, even though percorso is replaced on
  // success. On failure percorso stays unchanged.
  const std::string dato = percorso;
  // Opened without FILE_FLAG_OPEN_REPARSE_POINT, so the system follows every link to the final
  // target.
  Maniglia h(apri(percorso, FILE_READ_ATTRIBUTES, condividi_tutto, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS));
  if (!h.ok()) {
    errore = dato + ": collegamento simbolico illeggibile (" + motivo() + ")";
    return false;
  }
  std::wstring buf(1024, L'\0');
  DWORD n = ::GetFinalPathNameByHandleW(h.h, buf.data(), static_cast<DWORD>(buf.size()), 0);
  // When the buffer is too small, the call returns the size needed including the terminator, so
  // one resize and a retry suffice. If n is still not below the size, the path has grown in
  // between and the call fails.
  if (n >= buf.size()) {
    buf.resize(n + 1);
    n = ::GetFinalPathNameByHandleW(h.h, buf.data(), static_cast<DWORD>(buf.size()), 0);
  }
  if (n == 0 || n >= buf.size()) {
    errore = dato + ": collegamento simbolico illeggibile (" + motivo() + ")";
    return false;
  }
  buf.resize(n);
  percorso = utf8(buf);
  return true;
}

constexpr const char* prefisso_temporaneo = ".tmp";

// "<nome>.tmp<pid>-<16 hex digits>", created new and not shared until it is in place.
HANDLE crea_temporaneo(const std::string& percorso, std::string& tmp) {
  // CREATE_NEW fails with ERROR_FILE_EXISTS when a name is already taken, and only that error
  // tries a fresh name. Any other failure is returned at once, with its error still set for
  // motivo().
  for (int tentativo = 0; tentativo < 100; ++tentativo) {
    unsigned char b[8];
    if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, b, sizeof b, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
      // If the system generator fails, the steady clock, shifted per byte and offset by the
      // attempt number, still gives each attempt a different suffix.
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
    tmp = percorso + prefisso_temporaneo + std::to_string(::GetCurrentProcessId()) + "-" + coda;
    // Share mode 0 keeps every other opener out until the handle is closed before the rename.
    const HANDLE h = apri(tmp, GENERIC_WRITE, 0, CREATE_NEW);
    if (h != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return h;
  }
  ::SetLastError(ERROR_FILE_EXISTS);
  return INVALID_HANDLE_VALUE;
}

// Reverses crea_temporaneo's naming. For example, "dati.txt.tmp1234-0123456789abcdef" gives
// bersaglio "dati.txt" and pid 1234. rfind takes the last ".tmp", and p == 0 is rejected because
// such a name has no target.
bool nome_temporaneo(std::string_view nome, std::string& bersaglio, DWORD& pid) {
  const auto p = nome.rfind(prefisso_temporaneo);
  if (p == std::string_view::npos || p == 0) return false;
  // Skips the four characters of prefisso_temporaneo.
  const std::string_view resto = nome.substr(p + 4);
  const auto trattino = resto.find('-');
  if (trattino == std::string_view::npos) return false;
  const std::string_view coda = resto.substr(trattino + 1), numero = resto.substr(0, trattino);
  if (coda.size() != 16 || coda.find_first_not_of("0123456789abcdef") != std::string_view::npos)
    return false;
  // At most 9 digits and no leading zero, so stoul cannot throw and the value always fits in a
  // DWORD.
  if (numero.empty() || numero.size() > 9 ||
      numero.find_first_not_of("0123456789") != std::string_view::npos || numero[0] == '0')
    return false;
  pid = static_cast<DWORD>(std::stoul(std::string(numero)));
  bersaglio = std::string(nome.substr(0, p));
  return pid > 0;
}

bool processo_vivo(DWORD pid) {
  // SYNCHRONIZE is the only right needed for the zero-timeout wait below.
  const HANDLE h = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
  // Any other failure, such as access denied to another user's process, counts as alive, so that
  // writer's temporary is kept.
  if (!h) return ::GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
  // WAIT_TIMEOUT means the process object is not yet signalled, that is, it has not exited.
  const bool vivo = ::WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
  ::CloseHandle(h);
  return vivo;
}

bool scrivi_tutto(HANDLE h, const std::string& s) {
  std::size_t fatto = 0;
  while (fatto < s.size()) {
    // Chunks of at most 16 MiB keep the DWORD cast exact for any string size.
    const DWORD parte = static_cast<DWORD>(std::min<std::size_t>(s.size() - fatto, 1u << 24));
    DWORD n = 0;
    // Treating a zero-byte write as failure stops an endless loop that makes no progress.
    if (!::WriteFile(h, s.data() + fatto, parte, &n, nullptr) || n == 0) return false;
    fatto += n;
  }
  return true;
}

// modo is either a GetFileType value or a tipo_di letter, so both kinds share one switch.
const char* tipo_file(unsigned modo) {
  switch (modo) {
    case FILE_TYPE_PIPE: return "una pipe";
    case FILE_TYPE_CHAR: return "un dispositivo a caratteri";
    case 'd': return "una cartella";
    case 'l': return "un collegamento simbolico";
    default: return "un file speciale";
  }
}

}  // namespace

Lettura leggi_file_limitato(const std::string& percorso, std::size_t massimo,
                            std::string& contenuto, std::string& errore, Impronta* impronta) {
  // Cleared first, so on every failure the caller sees empty content and, if asked for, an
  // Impronta with esiste false.
  contenuto.clear();
  if (impronta) *impronta = Impronta{};
  Maniglia h(apri(percorso, GENERIC_READ, condividi_tutto, OPEN_EXISTING));
  if (!h.ok()) {
    const DWORD e = ::GetLastError();
    // Only these two errors mean the file is absent. Anything else is an error, and a folder gets
    // a more exact message.
    const bool manca = e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
    if (!manca) {
      // A folder cannot be opened as a file: say what it is.
      DWORD n = 0, e2 = 0;
      if (tipo_di(percorso, n, e2) == 'd') {
        errore = percorso + ": " + descrivi_non_regolare(percorso, 'd');
        return Lettura::errore;
      }
    }
    errore = percorso + ": " + (manca ? "il file non esiste" : "impossibile aprire il file (" + motivo_sistema(e) + ")");
    return manca ? Lettura::manca : Lettura::errore;
  }
  // Only files on a disk hold data: a device (NUL, CON, COM1) or a pipe never ends or never
  // begins.
  const DWORD tipo = ::GetFileType(h.h);
  if (tipo != FILE_TYPE_DISK) {
    errore = percorso + ": " + descrivi_non_regolare(percorso, tipo);
    return Lettura::errore;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(h.h, &info)) {
    errore = percorso + ": impossibile leggere il file (" + motivo() + ")";
    return Lettura::errore;
  }
  const std::uint64_t dimensione = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  auto troppo = [&](const std::string& d) {
    errore = percorso + ": file di " + d + " byte, più grande di qualsiasi file valido (al più " +
             std::to_string(massimo) + " byte): non letto";
    contenuto.clear();
    contenuto.shrink_to_fit();
    return Lettura::errore;
  };
  // Checked before reading, so an oversized file never allocates its size.
  if (dimensione > massimo) return troppo(std::to_string(dimensione));
  // Safe because dimensione is already at most massimo.
  contenuto.reserve(static_cast<std::size_t>(dimensione));
  char buf[1 << 16];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(h.h, buf, sizeof buf, &n, nullptr)) {
      errore = percorso + ": errore di lettura (" + motivo() + ")";
      return Lettura::errore;
    }
    if (n == 0) break;
    // Checked again while reading, because the file can grow after its size was taken. troppo also
    // releases what was already read.
    if (contenuto.size() + n > massimo) return troppo("oltre " + std::to_string(massimo));
    contenuto.append(buf, n);
  }
  // Uses the write time from before reading, and the length and hash of the bytes read.
  if (impronta) *impronta = impronta_di(info, contenuto);
  return Lettura::letto;
}

// Links here are made by administrators only: the system resolves them, no other user can
// plant one where a program writes.
bool risolvi_collegamenti(std::string&, std::string&) { return true; }

// togli_ is set only for a project lock, so the lock file is deleted in the destructor only for
// one.
BloccoCartella::BloccoCartella(const std::string& cartella, int attesa_ms,
                               const std::string& nome_blocco, const std::string& progetto)
    : cartella_(cartella), togli_(!progetto.empty()) {
  // Appends a separator only when one is missing, so both "dati" and "dati/" give "dati/".
  if (!cartella_.empty() && cartella_.back() != '/' && cartella_.back() != '\\') cartella_ += '/';
  const std::string percorso = cartella_ + nome_blocco;
  file_blocco_ = percorso;
  // Never through a link: the lock file is ours and a plain file.
  const HANDLE h = apri(percorso, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
  if (h == INVALID_HANDLE_VALUE) {
    errore_ = "impossibile scrivere nella cartella dei dati " + cartella_ + " (file di blocco " +
              percorso + ": " + motivo() + ")";
    return;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  // FILE_FLAG_OPEN_REPARSE_POINT opened a link itself, and this check refuses it, so the lock is
  // never taken on a file a link points to.
  if (!::GetFileInformationByHandle(h, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    errore_ = "impossibile bloccare la cartella dei dati " + cartella_ + " (file di blocco " +
              percorso + ": non è un file regolare)";
    ::CloseHandle(h);
    return;
  }
  // With attesa_ms 0 the loop still makes one attempt before reporting the folder busy.
  const auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(attesa_ms);
  for (;;) {
    OVERLAPPED o{};
    // An exclusive lock on the first byte, polled every 20 ms. It does not wait inside the call,
    // so the deadline can be checked between attempts.
    if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &o)) {
      // Kept as a C runtime descriptor, so the object is the same on both systems.
      fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDWR);
      if (fd_ < 0) {
        errore_ = "impossibile bloccare la cartella dei dati " + cartella_;
        ::UnlockFileEx(h, 0, 1, 0, &o);
        break;
      }
      return;
    }
    const DWORD e = ::GetLastError();
    // A held lock may show up as either error; anything else ends the attempt at once.
    if (e != ERROR_LOCK_VIOLATION && e != ERROR_IO_PENDING) {
      errore_ = "impossibile bloccare la cartella dei dati " + cartella_ + " (" + motivo_sistema(e) + ")";
      break;
    }
    if (std::chrono::steady_clock::now() >= fine) {
      errore_ = "la cartella dei dati " + cartella_ + " è in uso da un altro programma che sta "
                "scrivendo (attesa di " + fr_virgola(attesa_ms / 1000.0, 1) +
                " s): riprovare";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::CloseHandle(h);
}

// A negative fd_ means the lock was never taken, so there is nothing to unlock or delete.
BloccoCartella::~BloccoCartella() {
  if (fd_ < 0) return;
  // Unlocked before closing: the system may release a closed handle's locks only later.
  OVERLAPPED o{};
  ::UnlockFileEx(reinterpret_cast<HANDLE>(::_get_osfhandle(fd_)), 0, 1, 0, &o);
  ::_close(fd_);
  // A project's lock goes with its save (another writer holding it open keeps it).
  if (togli_) ::DeleteFileW(utf16(file_blocco_).c_str());
}

Scrittura sostituisci_file_dati(const BloccoCartella& blocco, const std::string& nome,
                                const std::string& contenuto, Impronta& letta, bool copia) {
  Scrittura r;
  // cartella() already ends with a separator, as the constructor ensures.
  const std::string percorso = blocco.cartella() + nome;
  if (!blocco.ok()) {
    r.messaggio = blocco.errore();
    return r;
  }
  std::string attuale, errore;
  Impronta ora;
  // A missing file is not an error here: it gives an Impronta with esiste false, which is then
  // compared like any other.
  const Lettura l = leggi_file_limitato(percorso, std::size_t{1} << 30, attuale, errore, &ora);
  if (l == Lettura::errore) {
    r.messaggio = errore;
    return r;
  }
  // letta is the fingerprint the caller took when it read the file. The folder lock held in blocco
  // keeps the other writers that take it out between this check and the write below.
  if (!(ora == letta)) {
    r.esito = EsitoScrittura::cambiato_su_disco;
    r.messaggio = percorso + (letta.esiste ? (ora.esiste ? " è stato cambiato" : " è stato tolto")
                                           : " è stato creato") +
                  " da un altro programma dopo la lettura: nulla è stato scritto, per non "
                  "perdere le modifiche altrui (ricaricare il file e ripetere)";
    return r;
  }
  // The backup holds the content just read and found unchanged, and it is written before the file
  // itself. If the backup fails, nothing is replaced.
  if (copia && ora.esiste) {
    const EsitoFile b = scrivi_file(percorso + ".bak", attuale, errore);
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
  // Reopened only for the new write time; the size and hash come from contenuto.
  Maniglia h(apri(percorso, FILE_READ_ATTRIBUTES, condividi_tutto, OPEN_EXISTING));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!h.ok() || !::GetFileInformationByHandle(h.h, &info)) {
    r.messaggio = percorso + ": scritto, ma non più leggibile (" + motivo() + ")";
    return r;
  }
  // Updated in place so that the caller's next save compares against this write and not against
  // the earlier read.
  letta = impronta_di(info, contenuto);
  r.esito = f == EsitoFile::scritto ? EsitoScrittura::scritto : EsitoScrittura::scritto_non_durevole;
  // A write that is not yet durable still counts as written, but carries scrivi_file's warning.
  if (f != EsitoFile::scritto) r.messaggio = errore;
  return r;
}

void togli_temporanei_orfani(const std::string& cartella,
                             const std::function<bool(const std::string&)>& nostro_bersaglio) {
  // An empty cartella lists the current folder; otherwise a separator is added only when missing.
  const std::string base =
      cartella.empty() ? std::string() : (cartella.back() == '/' || cartella.back() == '\\') ? cartella : cartella + "/";
  WIN32_FIND_DATAW f{};
  const HANDLE cerca = ::FindFirstFileW(utf16(base + "*").c_str(), &f);
  // A folder that cannot be listed, or one with no entries, is left alone without an error.
  if (cerca == INVALID_HANDLE_VALUE) return;
  do {
    // Only plain files can be temporaries; link entries are skipped, so nothing is deleted through
    // one.
    if (f.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    const std::string nome = utf8(f.cFileName);
    DWORD pid = 0;
    std::string bersaglio;
    // The callback decides which targets belong to the caller, so temporaries of other files in
    // the folder are left alone.
    if (!nome_temporaneo(nome, bersaglio, pid) || !nostro_bersaglio(bersaglio)) continue;
    // While its writer lives the copy may still be moved into place, whatever its age.
    if (!processo_vivo(pid)) ::DeleteFileW(utf16(base + nome).c_str());
  } while (::FindNextFileW(cerca, &f));
  ::FindClose(cerca);
}

std::string descrivi_non_regolare(const std::string& percorso, unsigned modo) {
  std::string t = "non è un file regolare: è ";
  std::string destinazione = percorso, e;
  DWORD n = 0, err = 0;
  // For example, a link to a folder gives "non è un file regolare: è un collegamento a <target>,
  // una cartella". When modo is already 'l', the link itself is what is described.
  if (modo != 'l' && tipo_di(percorso, n, err) == 'l' && risolvi_collegamento(destinazione, e))
    t += "un collegamento a " + destinazione + ", ";
  return t + tipo_file(modo);
}

EsitoFile scrivi_file(const std::string& percorso_dato, const std::string& contenuto,
                      std::string& errore, int) {
  // These two names go to the C streams, so Unix-style output paths also work here.
  if (percorso_dato == "/dev/stdout" || percorso_dato == "/dev/stderr") {
    std::FILE* f = percorso_dato == "/dev/stdout" ? stdout : stderr;
    if (std::fwrite(contenuto.data(), 1, contenuto.size(), f) == contenuto.size() && std::fflush(f) == 0)
      return EsitoFile::scritto;
    errore = "errore di scrittura su " + percorso_dato;
    return EsitoFile::non_scritto;
  }
  const std::string non_sostituito = ": non sostituito";
  std::string percorso = percorso_dato;
  DWORD collegamenti = 0, e_tipo = 0, attributi = 0;
  char tipo = tipo_di(percorso, collegamenti, e_tipo, &attributi);
  if (tipo == 'l') {
    // A symbolic link is followed: the file it names is replaced, the link stays.
    if (!risolvi_collegamento(percorso, errore)) return EsitoFile::non_scritto;
    // Classifies the target again, so the read-only, folder and hard-link checks below apply to
    // it.
    tipo = tipo_di(percorso, collegamenti, e_tipo, &attributi);
  }
  // A read-only file stays read-only: the attribute is the user's "do not change this".
  if (tipo == 'f' && (attributi & FILE_ATTRIBUTE_READONLY)) {
    errore = percorso_dato + " è protetto dalla scrittura (attributo di sola lettura)" + non_sostituito;
    return EsitoFile::non_scritto;
  }
  // tipo is 0 both when nothing is there and when tipo_di could not open the path; both take the
  // new-file route below.
  const bool esiste = tipo != 0;
  if (tipo == 'd') {
    errore = percorso_dato + " " + descrivi_non_regolare(percorso_dato, 'd') + non_sostituito;
    return EsitoFile::non_scritto;
  }
  if (esiste) {
    // Devices (NUL, CON) and pipes are written straight through.
    Maniglia prova(apri(percorso, GENERIC_WRITE, condividi_tutto, OPEN_EXISTING));
    if (!prova.ok()) {
      const DWORD e = ::GetLastError();
      errore = percorso_dato + (e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION
                                    ? " è aperto da un altro programma che non lo lascia scrivere ("
                                    : " è protetto dalla scrittura (") +
               motivo_sistema(e) + ")" + non_sostituito;
      return EsitoFile::non_scritto;
    }
    if (::GetFileType(prova.h) != FILE_TYPE_DISK) {
      if (scrivi_tutto(prova.h, contenuto) && prova.chiudi()) return EsitoFile::scritto;
      errore = "errore di scrittura su " + percorso_dato + " (" + motivo() + ")";
      return EsitoFile::non_scritto;
    }
    // The replacement creates a new file under this one name, so the other names would keep the
    // old content.
    if (collegamenti > 1) {
      errore = percorso_dato + " ha " + std::to_string(collegamenti) +
               " collegamenti fisici, che la sostituzione separerebbe" + non_sostituito;
      return EsitoFile::non_scritto;
    }
    // Closed before the replacement: Windows replaces no file this process holds open.
    prova.chiudi();
  }
  std::string tmp;
  HANDLE h = crea_temporaneo(percorso, tmp);
  if (h == INVALID_HANDLE_VALUE) {
    errore = "impossibile scrivere nella cartella di " + percorso_dato + " (" + motivo() + ")";
    return EsitoFile::non_scritto;
  }
  const std::wstring tmp16 = utf16(tmp), percorso16 = utf16(percorso);
  // Closes h only if it is still open, then removes the temporary, so no failure leaves a stray
  // copy.
  auto fallito = [&](const std::string& cosa, DWORD e) {
    errore = cosa + " " + percorso_dato + " (" + motivo_sistema(e) + ")" + non_sostituito;
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    ::DeleteFileW(tmp16.c_str());
    return EsitoFile::non_scritto;
  };
  if (!scrivi_tutto(h, contenuto)) return fallito("errore di scrittura su", ::GetLastError());
  // Flushed and closed before the rename, because ReplaceFileW and MoveFileExW need the temporary
  // closed and its data on disk.
  if (!::FlushFileBuffers(h)) return fallito("errore di scrittura su", ::GetLastError());
  const bool chiuso = ::CloseHandle(h);
  h = INVALID_HANDLE_VALUE;
  if (!chiuso) return fallito("errore di scrittura su", ::GetLastError());
  // An existing file is replaced keeping its own security, attributes and creation time,
  // as the POSIX form keeps owner and permissions; a new one is moved into place. Both
  // written through, so a crash leaves the new file or the old one.
  bool fatto = false;
  DWORD e = 0;
  if (esiste) {
    fatto = ::ReplaceFileW(percorso16.c_str(), tmp16.c_str(), nullptr,
                           REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    e = fatto ? 0 : ::GetLastError();
    if (fatto) {
      // The new content and its name made durable: flush the replaced file's handle.
      Maniglia n(apri(percorso, GENERIC_WRITE, condividi_tutto, OPEN_EXISTING));
      if (!n.ok() || !::FlushFileBuffers(n.h)) {
        errore = percorso_dato + ": il nuovo contenuto è al suo posto, ma potrebbe non essere ancora "
                 "sul disco (" + motivo() + ")";
        return EsitoFile::scritto_non_durevole;
      }
      return EsitoFile::scritto;
    }
  }
  // ERROR_FILE_NOT_FOUND means the file vanished after the checks above, so the temporary is
  // simply moved into place instead.
  if (!esiste || e == ERROR_FILE_NOT_FOUND) {
    // MOVEFILE_REPLACE_EXISTING also covers a file that appeared after tipo_di found none.
    fatto = ::MoveFileExW(tmp16.c_str(), percorso16.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    e = fatto ? 0 : ::GetLastError();
  }
  if (!fatto) {
    ::DeleteFileW(tmp16.c_str());
    errore = "impossibile sostituire " + percorso_dato + " (" + motivo_sistema(e) + ")";
    return EsitoFile::non_scritto;
  }
  return EsitoFile::scritto;
}

bool scrivi_file_atomico(const std::string& percorso, const std::string& contenuto,
                         std::string& errore) {
  // Only a fully durable write counts: scritto_non_durevole gives false, though errore is filled
  // in.
  return scrivi_file(percorso, contenuto, errore) == EsitoFile::scritto;
}

bool leggi_file_dati(const std::string& percorso, std::size_t massimo, std::string& contenuto,
                     Messaggi& m, Impronta* impronta) {
  std::string errore;
  switch (leggi_file_limitato(percorso, massimo, contenuto, errore, impronta)) {
    case Lettura::manca:
      // Only this case leaves errore unused, because the path alone says which file is missing.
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
