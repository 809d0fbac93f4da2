// Messages that the windows show in a modal box and the tools print.
#pragma once
#include <string>
#include <vector>

namespace quintaro {

class Messaggi {
 public:
  virtual ~Messaggi() = default;
  virtual void mostra(const std::string& testo) = 0;
};

// Prints every message on standard error.
class MessaggiStderr : public Messaggi {
 public:
  void mostra(const std::string& testo) override;
};

// Keeps the messages (tests, batch runs that report later).
class MessaggiRaccolti : public Messaggi {
 public:
  void mostra(const std::string& testo) override { testi.push_back(testo); }
  std::vector<std::string> testi;
};

// Collects the problems of one file and shows them as a single message at the end,
// so a damaged file gives one box and not thousands.
class ProblemiFile {
 public:
  explicit ProblemiFile(std::string percorso) : percorso_(std::move(percorso)) {}
  void aggiungi(std::size_t riga, const std::string& cosa);
  // Reports a problem only the first time `chiave` is seen (capacity overflows).
  void aggiungi_una_volta(const std::string& chiave, std::size_t riga, const std::string& cosa);
  // Further problems counted but not listed.
  void conta_altri(std::size_t k) { n_ += k; }
  bool vuoto() const { return n_ == 0; }
  std::size_t numero() const { return n_; }
  void invia(Messaggi& m) const;
  const std::string& percorso() const { return percorso_; }
  // "<file>, riga N: <cosa>" (without the line when riga is 0), as listed.
  std::string dove(std::size_t riga, const std::string& cosa) const;

 private:
  std::string percorso_;
  std::vector<std::string> righe_;
  std::vector<std::string> chiavi_;
  std::size_t n_ = 0;
};

// Flushes and closes standard output, the last thing a program that wrote to it does.
// False, with the reason, when anything written there was lost (a full disk, /dev/full):
// the output is incomplete and the program must not end as if it were done.
bool chiudi_uscita_standard(std::string& errore);

}  // namespace quintaro
