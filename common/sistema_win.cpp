// Windows forms of the few system calls the core needs (see sistema_win.h).
#include "common/sistema_win.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

namespace quintaro {

// Two passes: the first call returns the length needed, the second converts. An empty input
// returns early, because the system call fails on zero length.
std::wstring utf16(std::string_view s) {
  if (s.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

// The same two-pass scheme in the other direction. No terminator is counted, because explicit
// lengths are passed.
std::string utf8(std::wstring_view w) {
  if (w.empty()) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                      nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                        nullptr);
  return s;
}

// Gives the common file errors a short Italian phrase; any other code is shown by its number.
std::string motivo_sistema(unsigned long codice) {
  switch (codice) {
    case ERROR_SUCCESS: return "nessun errore di sistema";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "file o cartella inesistente";
    case ERROR_ACCESS_DENIED: return "permesso negato";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "file in uso da un altro programma";
    case ERROR_WRITE_PROTECT: return "disco protetto dalla scrittura";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "spazio esaurito sul disco";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return "nome di file non valido";
    case ERROR_FILENAME_EXCED_RANGE: return "nome di file troppo lungo";
    case ERROR_NOT_READY: return "unità non pronta";
    case ERROR_DIRECTORY: return "non è una cartella";
    default: return "errore di sistema " + std::to_string(codice);
  }
}

int apri_in_lettura(const std::string& percorso) {
  // _O_BINARY stops CRLF translation, so the bytes read match the file; _O_NOINHERIT keeps the
  // descriptor out of child processes.
  return ::_wopen(utf16(percorso).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

namespace {
std::string con_barre(std::wstring_view w) {
  std::string s = utf8(w);
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}
}  // namespace

std::vector<std::string> argomenti_utf8() {
  std::vector<std::string> r;
  int n = 0;
  // Splits the UTF-16 command line with the Windows quoting rules. The array is freed after
  // copying, and on failure the result is empty.
  LPWSTR* a = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  if (!a) return r;
  for (int i = 0; i < n; ++i) r.push_back(utf8(a[i]));
  ::LocalFree(a);
  return r;
}

std::string cartella_programma() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    // A result equal to the buffer size means the name was cut short, so the buffer is doubled and
    // the call repeated.
    const DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return "./";
    if (n < buf.size()) {
      buf.resize(n);
      break;
    }
    buf.resize(buf.size() * 2);
  }
  const std::string exe = con_barre(buf);
  // Keeps everything up to and including the last slash. For example, "C:\App\q.exe" gives
  // "C:/App/".
  return exe.substr(0, exe.rfind('/') + 1);
}

std::string cartella_dati_applicazioni() {
  // APPDATA is preferred when it is set and absolute; a trailing slash is stripped so both sources
  // give the same form.
  if (const wchar_t* v = ::_wgetenv(L"APPDATA"); v && *v) {
    const std::string s = con_barre(v);
    if (percorso_assoluto(s)) return s.back() == '/' ? s.substr(0, s.size() - 1) : s;
  }
  PWSTR p = nullptr;
  std::string s;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &p))) s = con_barre(p);
  ::CoTaskMemFree(p);
  // Returns empty when neither source gives an absolute path.
  return percorso_assoluto(s) ? s : std::string();
}

bool cartella_scrivibile(const std::string& cartella) {
  std::string c = cartella;
  if (!c.empty() && c.back() != '/' && c.back() != '\\') c += '/';
  const std::string prova = c + ".quintaro-prova-" + std::to_string(::GetCurrentProcessId());
  // CREATE_NEW with share mode 0 creates the file exclusively, and FILE_FLAG_DELETE_ON_CLOSE
  // removes it when the handle closes. Success is the only evidence of a writable folder.
  const HANDLE h = ::CreateFileW(utf16(prova).c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(h);
  return true;
}

bool percorso_assoluto(std::string_view p) {
  auto barra = [](char c) { return c == '/' || c == '\\'; };
  // Accepts a drive letter followed by a separator: "C:\dati" is absolute, "C:dati" is not.
  if (p.size() >= 3 && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) &&
      p[1] == ':' && barra(p[2]))
    return true;
  // Accepts a network path "\\server" or "//server", but rejects "/x" and a third separator.
  return p.size() >= 3 && barra(p[0]) && barra(p[1]) && !barra(p[2]);
}

}  // namespace quintaro

long long pread(int fd, void* buf, std::size_t n, long long posizione) {
  // The descriptor's position is kept: the caller reads on from it afterwards.
  const long long prima = ::_lseeki64(fd, 0, SEEK_CUR);
  // A failed seek returns -1 and leaves the position untouched.
  if (prima < 0 || ::_lseeki64(fd, posizione, SEEK_SET) < 0) return -1;
  // n is narrowed to the unsigned type _read takes.
  const int letti = ::_read(fd, buf, static_cast<unsigned>(n));
  // Saved so that the restoring seek cannot overwrite the read's own error.
  const int e = errno;
  ::_lseeki64(fd, prima, SEEK_SET);
  errno = e;
  return letti;
}

// Scans backward from byte n-1 and returns the last match. n of 0 returns null without reading.
void* memrchr(const void* s, int c, std::size_t n) {
  const unsigned char* p = static_cast<const unsigned char*>(s);
  while (n > 0)
    if (p[--n] == static_cast<unsigned char>(c)) return const_cast<unsigned char*>(p + n);
  return nullptr;
}
