/*
 * Gathers a file's problems into one message and reports write failures of standard output.
 * ProblemiFile counts every problem but keeps the text of only the first 20; aggiungi_una_volta
 * drops repeats by key; invia joins the kept lines and counts the rest. chiudi_uscita_standard
 * flushes and closes stdout, naming the errno reason when output was lost.
 */
#include "common/messaggi.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/testo.h"

namespace quintaro {

void MessaggiStderr::mostra(const std::string& testo) {
  // Byte for byte: a NUL inside a name must not cut the message short.
  std::fwrite(testo.data(), 1, testo.size(), stderr);
  std::fputc('\n', stderr);
}

namespace {
constexpr std::size_t max_righe_mostrate = 20;
}

std::string ProblemiFile::dove(std::size_t riga, const std::string& cosa) const {
  return riga == 0 ? percorso_ + ": " + cosa
                   : percorso_ + ", riga " + std::to_string(riga) + ": " + cosa;
}

void ProblemiFile::aggiungi(std::size_t riga, const std::string& cosa) {
  ++n_;
  if (righe_.size() < max_righe_mostrate) righe_.push_back(dove(riga, cosa));
}

void ProblemiFile::aggiungi_una_volta(const std::string& chiave, std::size_t riga,
                                      const std::string& cosa) {
  if (std::find(chiavi_.begin(), chiavi_.end(), chiave) != chiavi_.end()) return;
  chiavi_.push_back(chiave);
  aggiungi(riga, cosa);
}

void ProblemiFile::invia(Messaggi& m) const {
  if (n_ == 0) return;
  std::string t;
  for (const auto& r : righe_) t += r + "\n";
  // With 25 problems this lists 20 lines and adds "... e altri 5".
  if (n_ > righe_.size())
    t += "... e altri " + std::to_string(n_ - righe_.size()) + " problemi nello stesso file\n";
  // n_ > 0 guarantees at least one line ending in '\n', so this drops only that final newline.
  t.pop_back();
  m.mostra(t);
}

bool chiudi_uscita_standard(std::string& errore) {
  // A failed write leaves the stream's error mark; the flush writes what is still buffered.
  errno = 0;
  const bool scritto = std::fflush(stdout) == 0 && !std::ferror(stdout);
  int causa = errno;
  const bool chiuso = std::fclose(stdout) == 0;
  if (scritto && chiuso) return true;
  // The flush succeeded, so the reason is the close's errno.
  if (scritto) causa = errno;
  errore = "scrittura sull'uscita standard non riuscita";
  if (causa != 0) errore += " (" + motivo_errore(causa) + ")";
  errore += ": l'uscita è incompleta";
  return false;
}

}  // namespace quintaro
