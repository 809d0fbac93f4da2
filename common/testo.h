// Text helpers: UTF-8 inside the program, Windows-1252 in the data files.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quintaro {

// Converts one Windows-1252 byte string to UTF-8.
std::string da_cp1252(std::string_view s);
// Converts UTF-8 to Windows-1252; characters with no code point there become '?'
// and `persi` (when given) counts them.
std::string a_cp1252(std::string_view s, std::size_t* persi = nullptr);

// Next code point of a UTF-8 string at s[i]; advances i. A malformed sequence (overlong,
// surrogate, truncated) yields U+FFFD and skips one byte, so writers never pass stray bytes on.
char32_t prossimo_carattere(std::string_view s, std::size_t& i);
void aggiungi_utf8(std::string& out, char32_t c);

// Text for XML and HTML: & < > " ' as entities, control characters (but tab) as blanks.
std::string testo_xml(std::string_view s);

// Number of characters (code points) of a UTF-8 string.
std::size_t n_caratteri(std::string_view s);
// The first n characters of a UTF-8 string.
std::string taglia(std::string_view s, std::size_t n);

// Letters a..z turned into A..Z, every other character unchanged; at most 160 characters.
std::string maiuscolo(std::string_view s);

// Control characters (below 32, and 127) of a name read from a file turned into blanks,
// so a name can never cut a line or a file short; returns how many were replaced.
std::size_t sostituisci_controlli(std::string& nome);

// The text without the blanks that pad it on the right (names of fixed-width fields).
std::string senza_spazi_finali(std::string_view s);

// The reason of a system error (errno) in Italian for the usual ones, the system's own
// text otherwise.
std::string motivo_errore(int numero);

// Reads a file whole, bytes unchanged; false also for a file over max_byte_testo (the data
// files are read through leggi_file_limitato, with their own bounds).
bool leggi_file(const std::string& percorso, std::string& contenuto);
// The lines of a text (LF or CRLF ends); no conversion.
std::vector<std::string> dividi_righe(std::string_view tutto);
// One line of UTF-8 text broken between words into lines of at most `larghezza` characters;
// a word longer than that is split. An empty text gives one empty line.
std::vector<std::string> a_capo(std::string_view testo, std::size_t larghezza);
// Reads a text file whole and splits it into lines (LF or CRLF); no conversion.
// Returns false when the file cannot be opened or read.
bool leggi_righe_file(const std::string& percorso, std::vector<std::string>& righe);
// The same for a file no valid copy of which exceeds `massimo` bytes: false, with the reason
// (the file's size and the bound, or why it could not be read) in `errore`.
bool leggi_righe_file(const std::string& percorso, std::vector<std::string>& righe,
                      std::size_t massimo, std::string& errore);
bool file_esiste(const std::string& percorso);

// Writes `contenuto` to `percorso` atomically: a temporary file in the same folder
// renamed over the old one. On failure the old file is untouched and `errore` says why,
// naming `percorso`. The temporary has a random name and is created new, never through
// a link. A symbolic link is followed only when it belongs to the caller or to the owner
// of its folder. A pipe or character device (/dev/null, a FIFO, /dev/stdout) is written
// straight through. Refused: any other kind of file, one the caller could not write in
// place, one with other hard links. The new file keeps the old one's permission bits,
// owner and group (a new file: the usual ones under the umask). Nothing else in the
// folder is touched. False also when the new content is in place but the folder's sync
// failed (errore says so). (Implemented in scrittura.cpp; scrivi_file tells the cases.)
bool scrivi_file_atomico(const std::string& percorso, const std::string& contenuto,
                         std::string& errore);

// Decimal number with optional blanks around it and an optional sign ("." as point).
// The whole text must be the number, and finite ("nan", "inf" and overflows are refused).
bool leggi_numero(std::string_view s, double& valore);

}  // namespace quintaro
