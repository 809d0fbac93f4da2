#include "common/formato.h"

#include <cmath>
#include <cstdio>

#include "common/testo.h"

namespace quintaro {

std::string fr(double valore, int larghezza, int decimali) {
  if (!std::isfinite(valore)) valore = 0.0;
  char buf[512];
  int n = std::snprintf(buf, sizeof buf, "%*.*f", larghezza, decimali, valore);
  // A negative value that rounds to zero is shown as zero, without its sign.
  if (valore < 0 && n > 0 && n < static_cast<int>(sizeof buf)) {
    bool zero = true;
    for (int i = 0; i < n && zero; ++i) zero = !(buf[i] >= '1' && buf[i] <= '9');
    if (zero) n = std::snprintf(buf, sizeof buf, "%*.*f", larghezza, decimali, 0.0);
  }
  if (n < 0 || n >= static_cast<int>(sizeof buf)) n = 0;
  return std::string(buf, static_cast<std::size_t>(n));
}

std::string fr_virgola(double valore, int decimali) {
  std::string s = fr(valore, 0, decimali);
  for (char& ch : s)
    if (ch == '.') ch = ',';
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

#include <cstdlib>

namespace quintaro {

std::string fr_esatto(double valore, int larghezza, int decimali) {
  if (!std::isfinite(valore)) return fr(valore, larghezza, decimali);
  // 17 significant digits always read back the same; a value below 1 needs its leading
  // zeros on top (0.016666666666666666 takes 18 decimals), so up to 40 decimals are tried.
  for (int d = decimali; d <= 40; ++d) {
    const std::string s = fr(valore, larghezza, d);
    if (std::strtod(s.c_str(), nullptr) == valore) return s;
  }
  return fr(valore, larghezza, 40);
}

}  // namespace quintaro
