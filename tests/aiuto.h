// Test helpers: a temporary data folder and small file writers.
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace quintaro::test {

class CartellaTemp {
 public:
  // The name joins two random_device draws, which makes clashes between concurrent tests unlikely.
  CartellaTemp() {
    std::random_device rd;
    percorso_ = std::filesystem::temp_directory_path() /
                ("quintaro_test_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(percorso_);
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~CartellaTemp() {
    std::error_code ec;
    std::filesystem::remove_all(percorso_, ec);
  }
  // Copying is deleted so that two objects never remove the same folder.
  CartellaTemp(const CartellaTemp&) = delete;
  CartellaTemp& operator=(const CartellaTemp&) = delete;
  // Folder path ending with '/'.
  std::string str() const { return percorso_.string() + "/"; }
  std::string file(const std::string& nome) const { return str() + nome; }
  void scrivi(const std::string& nome, const std::string& contenuto) const {
    std::ofstream f(file(nome), std::ios::binary);
    f << contenuto;
  }
  // Reads the whole file in binary; a missing file yields an empty string.
  std::string leggi(const std::string& nome) const {
    std::ifstream f(file(nome), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

 private:
  std::filesystem::path percorso_;
};

}  // namespace quintaro::test
