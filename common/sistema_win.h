// What Windows lacks of the POSIX calls the core uses, and the crossing between the
// program's UTF-8 and the system's UTF-16 names. Built on Windows only.
#pragma once
#ifdef _WIN32
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace quintaro {

// UTF-8 -> UTF-16 for the wide system calls; an invalid sequence becomes U+FFFD, so a bad
// name fails to open instead of naming another file.
std::wstring utf16(std::string_view utf8);
std::string utf8(std::wstring_view utf16);

// The system's error code in the words motivo_errore uses for errno.
std::string motivo_sistema(unsigned long codice);

// A file opened for reading by its UTF-8 name, binary (no CRLF translation): a C runtime
// descriptor, -1 with errno set.
int apri_in_lettura(const std::string& percorso);

// The program's arguments as UTF-8, from the UTF-16 command line (argv holds them in the
// ANSI code page, which cannot name every file); empty if the system gives none.
std::vector<std::string> argomenti_utf8();

// The folder of this program's executable, '/' at the end, separators as '/'.
std::string cartella_programma();

// The per-user folder of roaming application data (%APPDATA%), no '/' at the end; empty
// when it cannot be told.
std::string cartella_dati_applicazioni();

// Whether this user may create files in `cartella` (tried, as the ACL decides: a folder
// under "Programmi" is not read-only, yet only an administrator may write there).
bool cartella_scrivibile(const std::string& cartella);

// An absolute Windows name: "C:/..." or "C:\...", or a UNC name "//server/...".
bool percorso_assoluto(std::string_view p);

}  // namespace quintaro

// The two GNU/POSIX reads the climate reader uses, with the same meaning.
long long pread(int fd, void* buf, std::size_t n, long long posizione);
void* memrchr(const void* s, int c, std::size_t n);

#endif
