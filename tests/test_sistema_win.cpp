// The data folder's files on the Win32 calls: the same rule as on POSIX (a temporary in the
// same folder put in place whole, the folder's lock, never over a file changed since it was
// read), names crossing to the system as UTF-16.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <windows.h>

#include "aiuto.h"
#include "common/scrittura.h"
#include "common/sistema_win.h"
#include "common/testo.h"
#include "data/dati.h"
#include "progetto/sessione.h"

using namespace quintaro;

namespace {

// The folder's names as the system lists them, UTF-8.
std::vector<std::string> nomi_in(const std::string& cartella) {
  std::vector<std::string> r;
  WIN32_FIND_DATAW f{};
  const HANDLE h = ::FindFirstFileW(utf16(cartella + "*").c_str(), &f);
  if (h == INVALID_HANDLE_VALUE) return r;
  do {
    const std::string n = utf8(f.cFileName);
    if (n != "." && n != "..") r.push_back(n);
  } while (::FindNextFileW(h, &f));
  ::FindClose(h);
  std::sort(r.begin(), r.end());
  return r;
}

}  // namespace

// A name outside the ANSI code page reaches the system as itself, and nothing but the file
// is left in the folder.
TEST(SistemaWin, NomeUnicodeScrittoELettoComeTale) {
  test::CartellaTemp dir;
  const std::string nome = "pareti_Niccolò_€_Ω.csv";
  std::string errore;
  ASSERT_EQ(scrivi_file(dir.file(nome), "uno\r\n", errore), EsitoFile::scritto) << errore;
  EXPECT_EQ(nomi_in(dir.str()), std::vector<std::string>{nome});
  // The same file through the wide C runtime, bytes unchanged (no CRLF translation).
  FILE* f = ::_wfopen(utf16(dir.file(nome)).c_str(), L"rb");
  ASSERT_NE(f, nullptr);
  char buf[16] = {};
  EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 5u);
  std::fclose(f);
  EXPECT_EQ(std::string(buf), "uno\r\n");
  std::string letto;
  ASSERT_EQ(leggi_file_limitato(dir.file(nome), 100, letto, errore), Lettura::letto) << errore;
  EXPECT_EQ(letto, "uno\r\n");
  EXPECT_TRUE(file_esiste(dir.file(nome)));
}

TEST(SistemaWin, SostituzioneSenzaResti) {
  test::CartellaTemp dir;
  std::string errore;
  ASSERT_EQ(scrivi_file(dir.file("a.csv"), "vecchio", errore), EsitoFile::scritto) << errore;
  ASSERT_EQ(scrivi_file(dir.file("a.csv"), "nuovo contenuto", errore), EsitoFile::scritto) << errore;
  EXPECT_EQ(dir.leggi("a.csv"), "nuovo contenuto");
  EXPECT_EQ(nomi_in(dir.str()), std::vector<std::string>{"a.csv"});
}

// A file another program holds open without sharing (as a spreadsheet holds a CSV) is not
// replaced, and its content stays.
TEST(SistemaWin, FileApertoSenzaCondivisioneNonSostituito) {
  test::CartellaTemp dir;
  dir.scrivi("m.csv", "originale");
  const HANDLE h = ::CreateFileW(utf16(dir.file("m.csv")).c_str(), GENERIC_READ, 0, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  std::string errore;
  EXPECT_EQ(scrivi_file(dir.file("m.csv"), "nuovo", errore), EsitoFile::non_scritto);
  EXPECT_NE(errore.find("m.csv"), std::string::npos) << errore;
  ::CloseHandle(h);
  EXPECT_EQ(dir.leggi("m.csv"), "originale");
  EXPECT_EQ(nomi_in(dir.str()), std::vector<std::string>{"m.csv"});
}

TEST(SistemaWin, FileDiSolaLetturaNonSostituito) {
  test::CartellaTemp dir;
  dir.scrivi("p.csv", "protetto");
  ASSERT_TRUE(::SetFileAttributesW(utf16(dir.file("p.csv")).c_str(), FILE_ATTRIBUTE_READONLY));
  std::string errore;
  EXPECT_EQ(scrivi_file(dir.file("p.csv"), "nuovo", errore), EsitoFile::non_scritto);
  EXPECT_NE(errore.find("protetto dalla scrittura"), std::string::npos) << errore;
  ::SetFileAttributesW(utf16(dir.file("p.csv")).c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(dir.leggi("p.csv"), "protetto");
}

// What is not a file on a disk is never read as data.
TEST(SistemaWin, NonFileRifiutati) {
  test::CartellaTemp dir;
  std::string t, errore;
  EXPECT_EQ(leggi_file_limitato(dir.str(), 100, t, errore), Lettura::errore);
  EXPECT_NE(errore.find("non è un file regolare"), std::string::npos) << errore;
  EXPECT_EQ(leggi_file_limitato("NUL", 100, t, errore), Lettura::errore);
  EXPECT_NE(errore.find("non è un file regolare"), std::string::npos) << errore;
  EXPECT_EQ(leggi_file_limitato(dir.file("manca.csv"), 100, t, errore), Lettura::manca);
  dir.scrivi("grande.txt", std::string(200, 'x'));
  EXPECT_EQ(leggi_file_limitato(dir.file("grande.txt"), 100, t, errore), Lettura::errore);
  EXPECT_NE(errore.find("200 byte"), std::string::npos) << errore;
}

// One writer at a time: a second lock on the folder waits, then gives up with a reason.
TEST(SistemaWin, BloccoEsclusivo) {
  test::CartellaTemp dir;
  {
    BloccoCartella primo(dir.str());
    ASSERT_TRUE(primo.ok()) << primo.errore();
    BloccoCartella secondo(dir.str(), 100);
    EXPECT_FALSE(secondo.ok());
    EXPECT_NE(secondo.errore().find("in uso da un altro programma"), std::string::npos)
        << secondo.errore();
  }
  BloccoCartella di_nuovo(dir.str(), 100);
  EXPECT_TRUE(di_nuovo.ok()) << di_nuovo.errore();
}

TEST(SistemaWin, MaiSopraUnFileCambiatoDopoLaLettura) {
  test::CartellaTemp dir;
  dir.scrivi("pareti_nuove.csv", "prima");
  BloccoCartella b(dir.str());
  ASSERT_TRUE(b.ok()) << b.errore();
  std::string t, errore;
  Impronta letta;
  ASSERT_EQ(leggi_file_limitato(dir.file("pareti_nuove.csv"), 100, t, errore, &letta), Lettura::letto);
  Scrittura s = sostituisci_file_dati(b, "pareti_nuove.csv", "seconda", letta, true);
  ASSERT_TRUE(s.ok()) << s.messaggio;
  EXPECT_EQ(dir.leggi("pareti_nuove.csv.bak"), "prima");
  // Another program writes it now: the next save is refused, nothing lost.
  dir.scrivi("pareti_nuove.csv", "altrui, più lungo");
  s = sostituisci_file_dati(b, "pareti_nuove.csv", "terza", letta, true);
  EXPECT_EQ(s.esito, EsitoScrittura::cambiato_su_disco) << s.messaggio;
  EXPECT_EQ(dir.leggi("pareti_nuove.csv"), "altrui, più lungo");
}

// A temporary whose writer no longer runs is removed; one of a running writer stays.
TEST(SistemaWin, TemporaneiOrfani) {
  test::CartellaTemp dir;
  const std::string vivo = "materiali.csv.tmp" + std::to_string(::GetCurrentProcessId()) + "-0123456789abcdef";
  const std::string morto = "materiali.csv.tmp999999-0123456789abcdef";
  dir.scrivi(vivo, "x");
  dir.scrivi(morto, "x");
  dir.scrivi("altro.txt.tmp999999-0123456789abcdef", "x");
  togli_temporanei_orfani(dir.str(), [](const std::string& b) { return b == "materiali.csv"; });
  EXPECT_EQ(nomi_in(dir.str()),
            (std::vector<std::string>{"altro.txt.tmp999999-0123456789abcdef", vivo}));
}

// The user's copy of the data under %APPDATA%, made and kept by the same per-file rule.
TEST(SistemaWin, CartellaUtenteInAppData) {
  test::CartellaTemp radice;
  const std::wstring prima = ::_wgetenv(L"APPDATA") ? ::_wgetenv(L"APPDATA") : L"";
  std::string appdata = radice.str() + "Roaming àè";
  ASSERT_EQ(::_wputenv_s(L"APPDATA", utf16(appdata).c_str()), 0);
  for (char& c : appdata)
    if (c == '\\') c = '/';
  EXPECT_EQ(cartella_utente(), appdata + "/Quintaro/archivi_pareti/");
  EXPECT_EQ(file_recenti(), appdata + "/Quintaro/progetti_recenti");
  // The shipped folder copied there, then a user's change kept at the next update.
  radice.scrivi("materiali.csv", "spedito");
  EsitoAggiornamento e;
  ASSERT_TRUE(aggiorna_cartella_dati(radice.str(), cartella_utente(), false, e)) << e.errore;
  std::string t;
  ASSERT_TRUE(leggi_file(cartella_utente() + "materiali.csv", t));
  EXPECT_EQ(t, "spedito");
  std::string errore;
  ASSERT_EQ(scrivi_file(cartella_utente() + "materiali.csv", "mio", errore), EsitoFile::scritto);
  EsitoAggiornamento e2;
  ASSERT_TRUE(aggiorna_cartella_dati(radice.str(), cartella_utente(), false, e2)) << e2.errore;
  ASSERT_TRUE(leggi_file(cartella_utente() + "materiali.csv", t));
  EXPECT_EQ(t, "mio");
  // Recent projects: Windows names are absolute paths too.
  EXPECT_TRUE(aggiungi_recente(file_recenti(), "C:/Progetti/casa.quintaro"));
  EXPECT_EQ(leggi_recenti(file_recenti()), std::vector<std::string>{"C:/Progetti/casa.quintaro"});
  ::_wputenv_s(L"APPDATA", prima.c_str());
}

// The portable copy (the zip unpacked where the user may write): the data folder beside the
// program is used as it is, no copy in %APPDATA%.
TEST(SistemaWin, CopiaPortatileUsaLaCartellaAccanto) {
  test::CartellaTemp dir;
  ASSERT_TRUE(::CreateDirectoryW(utf16(dir.file("archivi_pareti")).c_str(), nullptr));
  const CartellaDati r = trova_cartella_dati(dir.str());
  EXPECT_FALSE(r.copia_utente);
  EXPECT_EQ(r.cartella, dir.str() + "archivi_pareti/");
  EXPECT_EQ(r.spedita, r.cartella);
  EXPECT_TRUE(r.errore.empty()) << r.errore;
}

// A file with another hard link is not replaced (the replacement would part the two names);
// through a symbolic link the file it names is replaced and the link stays.
TEST(SistemaWin, CollegamentiFisiciESimbolici) {
  test::CartellaTemp dir;
  dir.scrivi("a.csv", "uno");
  ASSERT_TRUE(::CreateHardLinkW(utf16(dir.file("b.csv")).c_str(), utf16(dir.file("a.csv")).c_str(), nullptr));
  std::string errore;
  EXPECT_EQ(scrivi_file(dir.file("a.csv"), "due", errore), EsitoFile::non_scritto);
  EXPECT_NE(errore.find("2 collegamenti fisici"), std::string::npos) << errore;
  EXPECT_EQ(dir.leggi("b.csv"), "uno");

  dir.scrivi("vero.csv", "vecchio");
  if (!::CreateSymbolicLinkW(utf16(dir.file("link.csv")).c_str(), utf16(dir.file("vero.csv")).c_str(), 0))
    GTEST_SKIP() << "collegamenti simbolici non permessi qui (errore " << ::GetLastError() << ")";
  // Wine 8 makes a Unix link and shows it as a plain file, not as a reparse point.
  const auto collegamento = [&] {
    const DWORD a = ::GetFileAttributesW(utf16(dir.file("link.csv")).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
  };
  if (!collegamento()) GTEST_SKIP() << "il sistema non mostra il collegamento come punto di analisi";
  ASSERT_EQ(scrivi_file(dir.file("link.csv"), "nuovo", errore), EsitoFile::scritto) << errore;
  EXPECT_EQ(dir.leggi("vero.csv"), "nuovo");
  EXPECT_TRUE(collegamento());
}
