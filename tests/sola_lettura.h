// A folder made read-only for the duration of a scope, so that writes into it really fail.
// Root ignores the mode bits: then the calling thread also gives up, for the same scope,
// the capability that lets it write anywhere (it takes it back at the end).
#pragma once
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace quintaro::test {

class CartellaSolaLettura {
 public:
  explicit CartellaSolaLettura(const std::string& cartella) : cartella_(cartella) {
    namespace fs = std::filesystem;
    fs::permissions(cartella_, fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::group_read | fs::perms::group_exec);
    if (::geteuid() == 0) {
      if (leggi(dati_) != 0) return;
      __user_cap_data_struct ridotti[2] = {dati_[0], dati_[1]};
      ridotti[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
      if (scrivi(ridotti) != 0) return;
      ridotto_ = true;
    }
    // access() would answer with root's full capabilities: try a real write instead.
    const std::string prova = cartella_ + "/.prova_scrittura";
    std::FILE* f = std::fopen(prova.c_str(), "wb");
    efficace_ = f == nullptr;
    if (f) {
      std::fclose(f);
      std::remove(prova.c_str());
    }
  }
  ~CartellaSolaLettura() {
    if (ridotto_) scrivi(dati_);
    std::filesystem::permissions(cartella_, std::filesystem::perms::owner_all);
  }
  CartellaSolaLettura(const CartellaSolaLettura&) = delete;
  CartellaSolaLettura& operator=(const CartellaSolaLettura&) = delete;
  // False when nothing could stop this process from writing there (then skip the case).
  bool efficace() const { return efficace_; }

 private:
  static int leggi(__user_cap_data_struct* d) {
    __user_cap_header_struct h{_LINUX_CAPABILITY_VERSION_3, 0};
    return static_cast<int>(::syscall(SYS_capget, &h, d));
  }
  static int scrivi(__user_cap_data_struct* d) {
    __user_cap_header_struct h{_LINUX_CAPABILITY_VERSION_3, 0};
    return static_cast<int>(::syscall(SYS_capset, &h, d));
  }
  std::string cartella_;
  __user_cap_data_struct dati_[2]{};
  bool ridotto_ = false;
  bool efficace_ = false;
};

}  // namespace quintaro::test
