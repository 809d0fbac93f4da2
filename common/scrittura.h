// Reading and writing the files of the data folder, by one rule for every writer:
// - every file is read with a bound (no valid file is larger), recording what it was
//   (size, modification time, content hash: its "impronta");
// - a writer holds the folder's advisory lock while it reads, changes and writes, and
//   replaces a file only while it is still the one that was read; otherwise it writes
//   nothing and says why.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace quintaro {

// What a file was when it was read. A default one means "there was no file".
struct Impronta {
  bool esiste = false;
  std::uint64_t dimensione = 0;
  std::int64_t secondi = 0, nanosecondi = 0;  // modification time
  std::uint64_t hash = 0;                     // FNV-1a, 64 bits, of the bytes
  bool operator==(const Impronta&) const = default;
};

// Largest files the readers accept: no valid file comes near these sizes, so a larger one
// is refused before it fills the memory (a device such as /dev/zero never ends).
constexpr std::size_t max_byte_pareti = std::size_t{1} << 20;     // 100 walls of 12 lines of 160 chars: 0.2 MB
constexpr std::size_t max_byte_materiali = std::size_t{1} << 20;  // 200 lines of 13 fields of 40 chars: 0.1 MB
constexpr std::size_t max_byte_province = std::size_t{1} << 20;   // 110 lines of about 45 chars
constexpr std::size_t max_byte_pdc = std::size_t{1} << 16;        // 3 short lines
// 110 provinces x 8760 lines of 6 characters and CRLF.
constexpr std::size_t max_byte_clima = std::size_t{110} * 8760 * 8;
// An EPW year: 8 heading lines and 8784 rows of 35 short fields (about 1.6 MB in practice).
constexpr std::size_t max_byte_epw = std::size_t{16} << 20;
// The map of Italy: 110 capitals of about 30 characters; an outline of a few tens of
// thousands of points of about 20 (the shipped one: 3 300 points, 62 kB). Lines are
// bounded too, so a file of empty lines costs no more than a valid one.
constexpr std::size_t max_byte_coordinate = std::size_t{64} << 10;
constexpr std::size_t max_righe_coordinate = 1000;
constexpr std::size_t max_byte_contorno = std::size_t{4} << 20;
constexpr std::size_t max_righe_contorno = 200000;
// Any other text the programs read (manual, reports read back in tests).
constexpr std::size_t max_byte_testo = std::size_t{64} << 20;

enum class Lettura { letto, manca, errore };
// Reads a file whole, bytes unchanged. Stops as soon as it holds more than `massimo` bytes:
// then `errore` gives both sizes (the file's, when known, and the limit). `manca` when the
// path names no file (errore says so); the impronta, when asked for, describes the bytes read.
Lettura leggi_file_limitato(const std::string& percorso, std::size_t massimo,
                            std::string& contenuto, std::string& errore,
                            Impronta* impronta = nullptr);

// A data file read at start-up: false, with the usual message shown (" IL FILE:... NON
// ESISTE!", or why it could not be read), when there is nothing to read.
class Messaggi;
bool leggi_file_dati(const std::string& percorso, std::size_t massimo, std::string& contenuto,
                     Messaggi& m, Impronta* impronta = nullptr);

// The advisory lock of a data folder ("quintaro.lock" in it, flock), held while the object
// lives. Waits for another holder up to `attesa_ms`; ok() false (with errore) when the lock
// could not be taken in time or the lock file cannot be opened.
//
// A project's folder is not ours to fill: given `progetto` (the project file, as the
// messages name it) the lock is `nome_blocco` beside it, removed when released (a waiter
// that then holds a removed file sees it and locks the new one).
class BloccoCartella {
 public:
  explicit BloccoCartella(const std::string& cartella, int attesa_ms = 10000,
                          const std::string& nome_blocco = "quintaro.lock",
                          const std::string& progetto = "");
  ~BloccoCartella();
  BloccoCartella(const BloccoCartella&) = delete;
  BloccoCartella& operator=(const BloccoCartella&) = delete;
  bool ok() const { return fd_ >= 0; }
  const std::string& errore() const { return errore_; }
  const std::string& cartella() const { return cartella_; }

 private:
  std::string cartella_;
  std::string errore_;
  std::string file_blocco_;
  bool togli_ = false;
  int fd_ = -1;
};

enum class EsitoScrittura {
  scritto,            // the file was replaced
  scritto_non_durevole,  // replaced, but the folder could not be synced: maybe not on disk
  cambiato_su_disco,  // the file is no longer the one read: nothing written
  perdita,            // the save would drop data the file holds (walls beyond the archive)
  rifiutato,          // any other reason (lock, permissions, disk): nothing written
};
struct Scrittura {
  EsitoScrittura esito = EsitoScrittura::rifiutato;
  std::string messaggio;  // for the user: what was saved, or why nothing was written
  std::size_t persi = 0;  // with `perdita`: how many walls would be dropped
  // The new content is in place (with `scritto_non_durevole` messaggio says it may not be
  // on disk yet).
  bool ok() const {
    return esito == EsitoScrittura::scritto || esito == EsitoScrittura::scritto_non_durevole;
  }
};

// Replaces `nome` of the locked folder with `contenuto`, provided the file is still the
// one `letta` describes (a file created or changed since is `cambiato_su_disco`). With
// `copia` the previous file is first kept as "<nome>.bak". On success `letta` describes
// the new file, so the same program can write again. `messaggio` is empty on success and
// otherwise says why nothing was written, naming the file.
Scrittura sostituisci_file_dati(const BloccoCartella& blocco, const std::string& nome,
                                const std::string& contenuto, Impronta& letta, bool copia);

// What a write left behind.
enum class EsitoFile {
  non_scritto,           // nothing changed; errore says why
  scritto,               // the new content is in place and on disk
  scritto_non_durevole,  // in place, but the folder's sync failed: errore says so
};
// Writes `contenuto` to `percorso`: a regular file atomically (see scrivi_file_atomico in
// testo.h), a pipe or character device (/dev/null, a FIFO, /dev/stdout, /dev/fd/N) straight
// through. `modo` >= 0 gives the file exactly those permission bits (a ".bak" takes its
// original's); otherwise a replaced file keeps its own and a new one gets the umask's.
EsitoFile scrivi_file(const std::string& percorso, const std::string& contenuto,
                      std::string& errore, int modo = -1);
// Follows the symbolic links of `percorso` at every component, each only when it belongs to
// the caller or to the owner of the folder holding it (a link planted by another user in a
// shared folder is not followed): false, with `errore` naming the link, otherwise `percorso`
// becomes a path without links up to its first component that does not exist.
bool risolvi_collegamenti(std::string& percorso, std::string& errore);
// "non è un file regolare: è [un collegamento a X, ]una FIFO ..." (`modo`: st_mode).
std::string descrivi_non_regolare(const std::string& percorso, unsigned modo);

// Removes from `cartella` the temporaries a writer of these programs left when it was
// killed while writing: "<target>.tmp<pid>-<16 hex>" for a target `nostro_bersaglio`
// accepts, whose process no longer runs; only regular files of the caller. Nothing else,
// never by age alone: run on the data folder at start-up, and by every write for the
// temporaries of its own target.
void togli_temporanei_orfani(const std::string& cartella,
                             const std::function<bool(const std::string&)>& nostro_bersaglio);

}  // namespace quintaro
