// The data folder's writer rule, the safety of replacing files and the bounds of the readers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utime.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "aiuto.h"
#include "data/archivio.h"
#include "data/archivio_materiali.h"
#include "common/messaggi.h"
#include "common/scrittura.h"
#include "common/testo.h"
#include "data/dati.h"
#include "engine/pompa_calore.h"

using namespace quintaro;
using quintaro::test::CartellaTemp;
namespace fs = std::filesystem;

namespace {

const std::string una_parete = "#MURO\r\n 0.500\r\n1\r\n1\r\nINTONACO; 0.900;20.000; 0.022;  1\r\n";
const std::string un_materiale = "INTONACO;0,9;1000;1800\r\n";

std::string pareti(int n) {
  std::string t;
  for (int w = 1; w <= n; ++w)
    t += "#P" + std::to_string(w) + "\r\n 0.500\r\n1\r\n1\r\nINTONACO; 0.900;20.000; 0.022;  1\r\n";
  return t;
}

mode_t modo(const std::string& p) {
  struct stat st {};
  ::lstat(p.c_str(), &st);
  return st.st_mode & 07777;
}

// Root writes anywhere: for a scope the calling thread gives up that capability, so the
// permission bits decide as for any user.
class SenzaScavalcarePermessi {
 public:
  SenzaScavalcarePermessi() {
    if (::geteuid() != 0) return;
    __user_cap_header_struct h{_LINUX_CAPABILITY_VERSION_3, 0};
    if (::syscall(SYS_capget, &h, dati_) != 0) return;
    __user_cap_data_struct ridotti[2] = {dati_[0], dati_[1]};
    ridotti[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_FOWNER));
    ridotto_ = ::syscall(SYS_capset, &h, ridotti) == 0;
  }
  ~SenzaScavalcarePermessi() {
    __user_cap_header_struct h{_LINUX_CAPABILITY_VERSION_3, 0};
    if (ridotto_) ::syscall(SYS_capset, &h, dati_);
  }
  bool efficace() const { return ::geteuid() != 0 || ridotto_; }

 private:
  __user_cap_data_struct dati_[2]{};
  bool ridotto_ = false;
};

}  // namespace

TEST(RegolaScrittura, FileCambiatoDopoLaLetturaNonVieneSovrascritto) {
  // Another program changed, removed or created the file after this one read the folder:
  // the save writes nothing and says so, for walls and for materials alike.
  struct Caso {
    const char* cosa;
    bool presente;                                // the file when the program read it
    std::function<void(const CartellaTemp&, const std::string&)> altro;  // the other program
  } casi[] = {
      {"cambiato", true, [](const CartellaTemp& c, const std::string& f) { c.scrivi(f, "ALTRO\r\n"); }},
      {"tolto", true, [](const CartellaTemp& c, const std::string& f) { fs::remove(c.file(f)); }},
      {"creato", false, [](const CartellaTemp& c, const std::string& f) { c.scrivi(f, "ALTRO\r\n"); }},
      {"stesso contenuto, riscritto", true,
       [](const CartellaTemp& c, const std::string& f) {
         const std::string t = c.leggi(f);
         fs::remove(c.file(f));
         c.scrivi(f, t);
         fs::last_write_time(c.file(f), fs::last_write_time(c.file(f)) + std::chrono::seconds(2));
       }},
  };
  for (const auto& k : casi)
    for (const std::string file : {"pareti_nuove.csv", "materiali.csv"}) {
      SCOPED_TRACE(std::string(k.cosa) + " " + file);
      CartellaTemp dir;
      if (k.presente) {
        dir.scrivi("pareti_nuove.csv", una_parete);
        dir.scrivi("materiali.csv", un_materiale);
      }
      Dati d;
      MessaggiRaccolti m;
      carica_dati(d, dir.str(), m);
      k.altro(dir, file);
      const bool esisteva = fs::exists(dir.file(file));
      const std::string prima = esisteva ? dir.leggi(file) : "";
      const Scrittura r = file == "materiali.csv"
                              ? salva_materiali(d, {Tmateriale{"NUOVO", 0.5, 1000, 1000, {}}})
                              : salva_pareti(d, false);
      EXPECT_EQ(r.esito, EsitoScrittura::cambiato_su_disco);
      EXPECT_NE(r.messaggio.find("NON salvato"), std::string::npos) << r.messaggio;
      // The file named once: "NON salvato nel file <path> ...: il file è stato ...".
      EXPECT_NE(r.messaggio.find("nel file " + dir.file(file)), std::string::npos) << r.messaggio;
      EXPECT_NE(r.messaggio.find("il file è stato"), std::string::npos) << r.messaggio;
      EXPECT_EQ(r.messaggio.find(dir.file(file), r.messaggio.find(dir.file(file)) + 1),
                std::string::npos) << r.messaggio;
      EXPECT_EQ(fs::exists(dir.file(file)), esisteva);
      if (esisteva) {
        EXPECT_EQ(dir.leggi(file), prima);
      }
      EXPECT_FALSE(fs::exists(dir.file(file + ".bak")));
    }
}

TEST(RegolaScrittura, SalvataggiRipetutiECopiaDiSicurezza) {
  // After its own save the program can save again; every save keeps the file it replaces.
  CartellaTemp dir;
  dir.scrivi("pareti_nuove.csv", una_parete);
  dir.scrivi("materiali.csv", un_materiale);
  Dati d;
  MessaggiRaccolti m;
  carica_dati(d, dir.str(), m);
  std::string prima = dir.leggi("pareti_nuove.csv");
  for (const char* nome : {"PRIMA", "SECONDA", "TERZA"}) {
    d.pareti[1].nome = nome;
    const Scrittura r = salva_pareti(d, false);
    ASSERT_TRUE(r.ok()) << r.messaggio;
    EXPECT_EQ(r.messaggio, "Salvato su disco il file:pareti_nuove.csv");
    EXPECT_EQ(dir.leggi("pareti_nuove.csv.bak"), prima);
    prima = dir.leggi("pareti_nuove.csv");
    EXPECT_EQ(prima.substr(0, prima.find('\r')), std::string("#") + nome);
  }
  std::string mat = dir.leggi("materiali.csv");
  for (double l : {0.5, 0.6}) {
    ASSERT_TRUE(salva_materiali(d, {Tmateriale{"NUOVO", l, 1000, 1000, {}}}).ok());
    EXPECT_EQ(dir.leggi("materiali.csv.bak"), mat);
    mat = dir.leggi("materiali.csv");
  }
}

TEST(RegolaScrittura, PareteOltreLaCapacitaNonSiPerdeSenzaConferma) {
  CartellaTemp dir;
  const std::string file = pareti(103);
  dir.scrivi("pareti_nuove.csv", file);
  Dati d;
  MessaggiRaccolti m;
  carica_dati(d, dir.str(), m);
  ASSERT_EQ(d.n_pareti, max_pareti);
  EXPECT_EQ(d.pareti_non_lette, 3u);
  Scrittura r = salva_pareti(d, false);
  EXPECT_EQ(r.esito, EsitoScrittura::perdita);
  EXPECT_EQ(r.persi, 3u);
  EXPECT_NE(r.messaggio.find("contiene 3 pareti oltre le 100"), std::string::npos) << r.messaggio;
  EXPECT_EQ(dir.leggi("pareti_nuove.csv"), file);
  // The message-box form refuses too.
  EXPECT_FALSE(salva_pareti(d, m));
  EXPECT_EQ(dir.leggi("pareti_nuove.csv"), file);
  r = salva_pareti(d, true);  // confirmed: written, the whole old file kept aside
  ASSERT_TRUE(r.ok()) << r.messaggio;
  EXPECT_EQ(dir.leggi("pareti_nuove.csv"), pareti(100));
  EXPECT_EQ(dir.leggi("pareti_nuove.csv.bak"), file);
  EXPECT_TRUE(salva_pareti(d, false).ok());  // nothing more to lose
}

TEST(RegolaScrittura, BloccoDellaCartella) {
  CartellaTemp dir;
  {
    const BloccoCartella a(dir.str());
    ASSERT_TRUE(a.ok()) << a.errore();
    const BloccoCartella b(dir.str(), 50);
    EXPECT_FALSE(b.ok());
    EXPECT_NE(b.errore().find("è in uso da un altro programma"), std::string::npos) << b.errore();
  }
  const BloccoCartella c(dir.str(), 0);
  EXPECT_TRUE(c.ok()) << c.errore();
  const BloccoCartella assente(dir.str() + "manca/", 0);
  EXPECT_FALSE(assente.ok());
  EXPECT_NE(assente.errore().find(dir.str() + "manca/quintaro.lock"), std::string::npos);
}

TEST(RegolaScrittura, ScrittoriSimultaneiNonPerdonoNulla) {
  // Two writers each read a counter, add one and write it back, many times at once: with
  // the lock held across read-modify-write no increment is lost.
  CartellaTemp dir;
  dir.scrivi("conto.txt", "0");
  constexpr int volte = 25;
  auto scrittore = [&] {
    for (int i = 0; i < volte; ++i) {
      const BloccoCartella b(dir.str());
      ASSERT_TRUE(b.ok()) << b.errore();
      std::string t, e;
      Impronta letta;
      ASSERT_EQ(leggi_file_limitato(dir.file("conto.txt"), 64, t, e, &letta), Lettura::letto) << e;
      const Scrittura r =
          sostituisci_file_dati(b, "conto.txt", std::to_string(std::stoi(t) + 1), letta, false);
      ASSERT_TRUE(r.ok()) << r.messaggio;
    }
  };
  std::thread uno(scrittore), due(scrittore);
  uno.join();
  due.join();
  EXPECT_EQ(dir.leggi("conto.txt"), std::to_string(2 * volte));
}

TEST(LetturaLimitata, FileOltreIlLimiteRifiutatiConLeDueDimensioni) {
  CartellaTemp dir;
  std::string t, e;
  // A regular file: refused before reading, with its size and the bound.
  {
    const int fd = ::open(dir.file("grande").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(::ftruncate(fd, 1001), 0);
    ::close(fd);
  }
  EXPECT_EQ(leggi_file_limitato(dir.file("grande"), 1000, t, e), Lettura::errore);
  EXPECT_NE(e.find("file di 1001 byte, più grande di qualsiasi file valido (al più 1000 byte)"),
            std::string::npos) << e;
  EXPECT_TRUE(t.empty());
  // A device that never ends, a FIFO that never begins: refused for what they are.
  EXPECT_EQ(leggi_file_limitato("/dev/zero", 1 << 20, t, e), Lettura::errore);
  EXPECT_EQ(e, "/dev/zero: non è un file regolare: è un dispositivo a caratteri");
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  EXPECT_EQ(leggi_file_limitato(dir.file("fifo"), 1 << 20, t, e), Lettura::errore);
  EXPECT_EQ(e, dir.file("fifo") + ": non è un file regolare: è una FIFO (pipe con nome)");
  EXPECT_EQ(leggi_file_limitato(dir.file("manca"), 10, t, e), Lettura::manca);
  dir.scrivi("piccolo", "abc");
  Impronta i;
  ASSERT_EQ(leggi_file_limitato(dir.file("piccolo"), 3, t, e, &i), Lettura::letto);
  EXPECT_EQ(t, "abc");
  EXPECT_TRUE(i.esiste);
  EXPECT_EQ(i.dimensione, 3u);
}

TEST(LetturaLimitata, OgniFileDatiOltreIlLimiteERifiutato) {
  // Each data file, as a sparse file one byte over its bound and as a link to /dev/zero:
  // one message naming the file and what it is, nothing loaded, never the memory filled.
  struct Caso {
    const char* file;
    std::size_t limite;
  } casi[] = {{"pareti_nuove.csv", max_byte_pareti},   {"materiali.csv", max_byte_materiali},
              {"province.csv", max_byte_province},     {"ilmiocompressore.csv", max_byte_pdc},
              {"totalew.txt", max_byte_clima}};
  for (const auto& k : casi)
    for (bool dispositivo : {false, true}) {
      SCOPED_TRACE(std::string(k.file) + (dispositivo ? " /dev/zero" : " grande"));
      CartellaTemp dir;
      if (dispositivo) {
        fs::create_symlink("/dev/zero", dir.file(k.file));
      } else {
        const int fd = ::open(dir.file(k.file).c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(k.limite + 1)), 0);
        ::close(fd);
      }
      Dati d;
      MessaggiRaccolti m;
      carica_dati(d, dir.str(), m);
      const std::string atteso =
          "Impossibile leggere il file " + dir.file(k.file) + ": " +
          (dispositivo ? "non è un file regolare: è un collegamento a /dev/zero, un dispositivo a caratteri"
                       : "file di " + std::to_string(k.limite + 1) +
                             " byte, più grande di qualsiasi file valido (al più " +
                             std::to_string(k.limite) + " byte)");
      bool trovato = false;
      for (const auto& s : m.testi) trovato = trovato || s.find(atteso) != std::string::npos;
      EXPECT_TRUE(trovato) << atteso;
      EXPECT_EQ(d.n_pareti + d.n_materiali + d.n_province, 0);
      EXPECT_FALSE(d.pdc.caricata);
      EXPECT_FALSE(clima_completo(d, 1));
    }
}

TEST(ScritturaAtomica, TemporaneoNuovoMaiAttraversoUnCollegamento) {
  // Links planted under the names a writer could use point at a file of the caller: the
  // write never goes through them, and every temporary is gone afterwards.
  CartellaTemp dir;
  dir.scrivi("vittima", "segreto");
  ::chmod(dir.file("vittima").c_str(), 0600);
  for (const std::string& nome : {"report.txt.tmp" + std::to_string(::getpid()), std::string("report.txt.tmp")})
    fs::create_symlink(dir.file("vittima"), dir.file(nome));
  std::string e;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(scrivi_file_atomico(dir.file("report.txt"), "nuovo", e)) << e;
  EXPECT_EQ(dir.leggi("vittima"), "segreto");
  EXPECT_EQ(dir.leggi("report.txt"), "nuovo");
  int file = 0;
  for (const auto& x : fs::directory_iterator(dir.str())) {
    const std::string n = x.path().filename().string();
    EXPECT_TRUE(n == "vittima" || n == "report.txt" || fs::is_symlink(x.symlink_status())) << n;
    ++file;
  }
  EXPECT_EQ(file, 4);
}

TEST(ScritturaAtomica, CollegamentoSimbolicoSeguitoSoloSeDelChiamanteODelProprietario) {
  CartellaTemp dir;
  fs::create_directory(dir.file("vero"));
  dir.scrivi("vero/dati.csv", "vecchio");
  fs::create_symlink(dir.file("vero/dati.csv"), dir.file("dati.csv"));
  std::string e;
  // The caller's own link: followed, the link stays a link.
  ASSERT_TRUE(scrivi_file_atomico(dir.file("dati.csv"), "nuovo", e)) << e;
  EXPECT_EQ(dir.leggi("vero/dati.csv"), "nuovo");
  EXPECT_TRUE(fs::is_symlink(dir.file("dati.csv")));
  // A link another user planted in the caller's folder: refused, nothing written.
  if (::geteuid() != 0) GTEST_SKIP() << "un collegamento di un altro utente si crea solo da root";
  ASSERT_EQ(::lchown(dir.file("dati.csv").c_str(), 65534, 65534), 0);
  EXPECT_FALSE(scrivi_file_atomico(dir.file("dati.csv"), "altro", e));
  EXPECT_NE(e.find("appartiene a un altro utente: non viene seguito"), std::string::npos) << e;
  EXPECT_EQ(dir.leggi("vero/dati.csv"), "nuovo");
  // The folder's owner's link is followed (the kernel's rule for shared folders).
  ASSERT_EQ(::chown(dir.str().c_str(), 65534, 65534), 0);
  EXPECT_TRUE(scrivi_file_atomico(dir.file("dati.csv"), "altro", e)) << e;
  EXPECT_EQ(dir.leggi("vero/dati.csv"), "altro");
}

TEST(ScritturaAtomica, PermessiDelFileSostituito) {
  // A replaced file keeps its permission bits; a new one gets the default under the umask;
  // a protected file, or one with other hard links, is not replaced.
  const mode_t umask_prima = ::umask(022);
  struct Caso {
    const char* cosa;
    int modo_prima;  // -1: no file
    bool scritto;
    mode_t modo_dopo;
  } casi[] = {{"privato", 0600, true, 0600},
              {"di gruppo", 0640, true, 0640},
              {"nuovo", -1, true, 0644},
              {"protetto", 0444, false, 0444}};
  for (const auto& k : casi) {
    SCOPED_TRACE(k.cosa);
    CartellaTemp dir;
    if (k.modo_prima >= 0) {
      dir.scrivi("f.csv", "vecchio");
      ::chmod(dir.file("f.csv").c_str(), static_cast<mode_t>(k.modo_prima));
    }
    const SenzaScavalcarePermessi utente;
    if (!utente.efficace()) GTEST_SKIP() << "nulla impedisce di scrivere";
    std::string e;
    EXPECT_EQ(scrivi_file_atomico(dir.file("f.csv"), "nuovo", e), k.scritto) << e;
    EXPECT_EQ(dir.leggi("f.csv"), k.scritto ? "nuovo" : "vecchio");
    EXPECT_EQ(modo(dir.file("f.csv")), k.modo_dopo);
    if (!k.scritto) {
      EXPECT_EQ(e, dir.file("f.csv") + " è protetto dalla scrittura (permesso negato): non sostituito");
    }
  }
  ::umask(umask_prima);
  CartellaTemp dir;
  dir.scrivi("f.csv", "vecchio");
  fs::create_hard_link(dir.file("f.csv"), dir.file("altro_nome.csv"));
  std::string e;
  EXPECT_FALSE(scrivi_file_atomico(dir.file("f.csv"), "nuovo", e));
  EXPECT_NE(e.find("2 collegamenti fisici"), std::string::npos) << e;
  EXPECT_EQ(dir.leggi("altro_nome.csv"), "vecchio");
}

TEST(ScritturaAtomica, TemporaneiOrfaniTolti) {
  // At start-up the copies killed writers left for the files of the data folder are
  // removed; a running writer's stays, and so does every other name, however old.
  CartellaTemp dir;
  const std::string vivo = "materiali.csv.tmp" + std::to_string(::getppid()) + "-00112233aabbccdd";
  const char* orfani[] = {"pareti_nuove.csv.tmp999999999-0123456789abcdef",
                          "pareti_nuove.csv.bak.tmp999999999-0123456789abcdef",
                          "materiali.distribuito-1.2.0.csv.tmp999999999-0123456789abcdef",
                          ".quintaro-copiati.tmp999999999-0123456789abcdef",
                          "totalew.txt.tmp999999998-ffffffffffffffff"};
  const char* altri[] = {"materiali.csv.tmp999999999",             // not our form
                         "tesi.tmp2023", "backup.tmp1", "misure.tmp4000000",
                         "note.tmp999999999-xyz",
                         "tesi.doc.tmp999999999-0123456789abcdef",  // not a file we write
                         "materiali.csv.tmp999999999-0123456789ABCDEF"};
  for (const char* o : orfani) dir.scrivi(o, "mezzo");
  for (const char* o : altri) dir.scrivi(o, "dell'utente");
  const struct utimbuf vecchio {0, 0};
  for (const char* o : altri) ::utime(dir.file(o).c_str(), &vecchio);  // very old
  dir.scrivi(vivo, "in scrittura");
  ::utime(dir.file(vivo).c_str(), &vecchio);
  Dati d;
  MessaggiRaccolti m;
  carica_dati(d, dir.str(), m);
  for (const char* o : orfani) EXPECT_FALSE(fs::exists(dir.file(o))) << o;
  for (const char* o : altri) EXPECT_TRUE(fs::exists(dir.file(o))) << o;
  EXPECT_TRUE(fs::exists(dir.file(vivo)));
}

// Every component of an output path is walked by the rule of the last one: a link another
// user planted in a world-writable sticky folder ("shared/sub" -> a folder only root may
// write) is not followed wherever it stands; the caller's own links are.
TEST(ScritturaAtomica, CollegamentoAltruiInMezzoAlPercorsoNonSeguito) {
  CartellaTemp dir;
  fs::create_directory(dir.file("riservata"));
  fs::create_directory(dir.file("shared"));
  ::chmod(dir.file("riservata").c_str(), 0700);
  ::chmod(dir.file("shared").c_str(), 01777);
  fs::create_symlink(dir.file("riservata"), dir.file("shared/mio"));
  std::string e;
  // The caller's link in the middle: followed.
  ASSERT_TRUE(scrivi_file_atomico(dir.file("shared/mio/x.html"), "mio", e)) << e;
  EXPECT_EQ(dir.leggi("riservata/x.html"), "mio");
  // ".." after a link is the parent of where the link leads, as the kernel walks it.
  std::string p = dir.file("shared/mio/../riservata/./x.html");
  ASSERT_TRUE(risolvi_collegamenti(p, e)) << e;
  EXPECT_EQ(p, dir.file("riservata/x.html"));
  if (::geteuid() != 0) GTEST_SKIP() << "un collegamento di un altro utente si crea solo da root";
  fs::create_symlink(dir.file("riservata"), dir.file("shared/sub"));
  ASSERT_EQ(::lchown(dir.file("shared/sub").c_str(), 65534, 65534), 0);
  // A link to a link: the planted one is found however it is reached.
  fs::create_symlink(dir.file("shared/sub"), dir.file("tramite"));
  for (const std::string& via : {dir.file("shared/sub/x.html"), dir.file("shared/sub/y/../x.html"),
                                 dir.file("tramite/x.html"), dir.file("shared/./sub/x.html")}) {
    SCOPED_TRACE(via);
    EXPECT_FALSE(scrivi_file_atomico(via, "di un altro", e));
    EXPECT_NE(e.find("il collegamento simbolico " + dir.file("shared/sub") +
                     " appartiene a un altro utente: non viene seguito"),
              std::string::npos) << e;
  }
  EXPECT_EQ(dir.leggi("riservata/x.html"), "mio");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("riservata")), fs::directory_iterator()), 1);
}

// A writer killed mid-write (a full disk, SIGXFSZ) leaves its temporary; the next write to
// the same target removes it, by the data folder's name rule and dead-process check. Other
// targets' temporaries, a live writer's and the user's own ".tmp" files stay.
TEST(ScritturaAtomica, TemporaneiMortiDelBersaglioToltiAllaScritturaSeguente) {
  CartellaTemp dir;
  const std::string morto = "new2.pdf.tmp999999999-0123456789abcdef";
  const std::string vivo = "new2.pdf.tmp" + std::to_string(::getppid()) + "-00112233aabbccdd";
  const char* altri[] = {"altro.pdf.tmp999999999-0123456789abcdef", "new2.pdf.tmp123", "tesi.tmp2023"};
  dir.scrivi(morto, "mezzo");
  dir.scrivi(vivo, "in scrittura");
  for (const char* a : altri) dir.scrivi(a, "dell'utente");
  std::string e;
  ASSERT_TRUE(scrivi_file_atomico(dir.file("new2.pdf"), "intero", e)) << e;
  EXPECT_FALSE(fs::exists(dir.file(morto)));
  EXPECT_TRUE(fs::exists(dir.file(vivo)));
  for (const char* a : altri) EXPECT_TRUE(fs::exists(dir.file(a))) << a;
  EXPECT_EQ(dir.leggi("new2.pdf"), "intero");
}
