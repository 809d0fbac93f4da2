// Preloaded into a program under test (LD_PRELOAD): the N-th fsync of a folder fails with
// EIO, N from QUINTARO_GUASTO_FSYNC_CARTELLA. A disk that loses a rename's durability
// cannot be had on demand; this stands in for it.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  static const Fsync vero = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
  static int cartelle = 0;
  struct stat st {};
  const char* n = std::getenv("QUINTARO_GUASTO_FSYNC_CARTELLA");
  if (n && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && ++cartelle == std::atoi(n)) {
    errno = EIO;
    return -1;
  }
  return vero(fd);
}
