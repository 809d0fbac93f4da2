// Charts of a batch run written to files instead of windows.
#pragma once
#include <QImage>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QGuiApplication;

namespace quintaro {

struct Calcolo;

class GraficiBatch {
 public:
  // An empty folder writes nothing. The charts are drawn when the run shows them; their
  // PNG files are encoded and written by worker threads while the run goes on.
  explicit GraficiBatch(std::string cartella, int larghezza = 1600, int altezza = 900);
  ~GraficiBatch();
  std::function<void(const Calcolo&, int)> funzione();
  // Waits for every file still being written.
  void attendi();
  // Paths in the order the charts were shown; errors once attendi() has returned.
  const std::vector<std::string>& scritti() const { return scritti_; }
  const std::vector<std::string>& errori() const { return errori_; }

 private:
  void scrivi(const Calcolo& c, int quale);
  void accoda(QImage img, std::string percorso);
  void lavora();
  void aggiungi_errore(std::string errore);  // under mutex_
  std::string cartella_;
  int larghezza_, altezza_;
  std::vector<std::string> scritti_;
  std::vector<std::string> errori_;
  // One offscreen application for every chart of the run (fonts and painting need it).
  std::unique_ptr<QGuiApplication> app_;

  struct Png {
    QImage img;
    std::string percorso;
  };
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Png> coda_;
  bool chiudi_ = false;
  std::vector<std::thread> lavoratori_;
};

}  // namespace quintaro
