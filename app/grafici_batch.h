// Charts of a batch run written to files instead of windows.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QGuiApplication;

namespace quintaro {

struct Calcolo;

class GraficiBatch {
 public:
  // An empty folder writes nothing.
  explicit GraficiBatch(std::string cartella, int larghezza = 1600, int altezza = 900);
  ~GraficiBatch();
  std::function<void(const Calcolo&, int)> funzione();
  const std::vector<std::string>& scritti() const { return scritti_; }
  const std::vector<std::string>& errori() const { return errori_; }

 private:
  void scrivi(const Calcolo& c, int quale);
  std::string cartella_;
  int larghezza_, altezza_;
  std::vector<std::string> scritti_;
  std::vector<std::string> errori_;
  // One offscreen application for every chart of the run (fonts and painting need it).
  std::unique_ptr<QGuiApplication> app_;
};

}  // namespace quintaro
