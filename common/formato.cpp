#include "common/formato.h"

#include <cmath>
#include <cstdio>

#include "common/testo.h"

namespace quintaro {

std::string fr(double valore, int larghezza, int decimali) {
  if (!std::isfinite(valore)) valore = 0.0;
  char buf[512];
  int n = std::snprintf(buf, sizeof buf, "%*.*f", larghezza, decimali, valore);
  std::string s(buf, n > 0 && n < static_cast<int>(sizeof buf) ? n : 0);
  // A negative value that rounds to zero is shown without its sign.
  auto meno = s.find('-');
  if (meno != std::string::npos && s.find_first_of("123456789") == std::string::npos) {
    s.erase(meno, 1);
    if (static_cast<int>(s.size()) < larghezza) s.insert(0, " ");
  }
  return s;
}

std::string fi(long long valore, int larghezza) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%*lld", larghezza, valore);
  return std::string(buf, n > 0 ? n : 0);
}

std::string allinea_destra(const std::string& testo, int larghezza) {
  const auto n = static_cast<int>(n_caratteri(testo));
  return n >= larghezza ? testo : std::string(larghezza - n, ' ') + testo;
}

}  // namespace quintaro
