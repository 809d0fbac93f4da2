// Replays a fuzz target without libFuzzer (any compiler): every file of the seed folder,
// then a fixed series of damaged copies of each (bytes changed, cut, doubled, hostile
// numbers and separators put in). Deterministic, so a failure repeats.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Defined by the fuzz target this program is linked with; its return value is not looked at.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n);

namespace {

void esegui(const std::string& s) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// Works on its own copy and applies one to four edits, each at a position from 0 to the current
// size, so an insert can also append.
std::string guasta(std::string s, std::mt19937& g) {
  static const char* pezzi[] = {"nan", "inf", "-inf", "1e308", "1e-300", "-1", "0", "99999999",
                                ";",   ",",   "\n",   "\r\n",  "#",      "\t", "",
                                "\xff", "13", "4294967296"};
  const int quanti = 1 + static_cast<int>(g() % 4);
  for (int k = 0; k < quanti; ++k) {
    const std::size_t pos = s.empty() ? 0 : g() % (s.size() + 1);
    switch (g() % 6) {
      case 0:
        // pos can equal the size, hence the modulo; an empty string is left as it is.
        if (!s.empty()) s[pos % s.size()] = static_cast<char>(g());
        break;
      case 1: {
        const std::size_t i = g() % std::size(pezzi);
        // Entry 14 is the empty string, which cannot carry a NUL byte, so it stands for one here.
        s.insert(pos, i == 14 ? std::string(1, '\0') : std::string(pezzi[i]));
        break;
      }
      case 2:
        s.erase(pos, g() % 16);
        break;
      case 3:
        s.resize(pos);
        break;
      case 4: {
        const std::size_t fine = s.find('\n', pos);
        // Doubles the text from pos through the next newline, or to the end: "ab\ncd" at 0 becomes
        // "ab\nab\ncd".
        s.insert(pos, s.substr(pos, fine == std::string::npos ? std::string::npos : fine - pos + 1));
        break;
      }
      default:
        // Inserts 0 to 399 copies of one digit, making overlong numbers.
        s.insert(pos, std::string(g() % 400, static_cast<char>('0' + g() % 10)));
    }
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "uso: %s CARTELLA_SEMI [COPIE_PER_SEME]\n", argv[0]);
    return 2;
  }
  // atoi gives 0 for text that is not a number; then only the unchanged seeds run.
  const int copie = argc > 2 ? std::atoi(argv[2]) : 200;
  std::vector<std::filesystem::path> semi;
  for (const auto& f : std::filesystem::directory_iterator(argv[1]))
    if (f.is_regular_file()) semi.push_back(f.path());
  // Sorted so that the order of inputs does not depend on the directory listing.
  std::sort(semi.begin(), semi.end());
  if (semi.empty()) {
    std::fprintf(stderr, "nessun seme in %s\n", argv[1]);
    return 2;
  }
  esegui("");
  std::size_t n = 1;
  for (const auto& p : semi) {
    std::ifstream in(p, std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), {});
    esegui(s);
    // Seeded from the file's size alone, so each seed file gets the same damaged copies on every
    // run.
    std::mt19937 g(static_cast<std::uint32_t>(s.size()) * 2654435761u + 1);
    for (int k = 0; k < copie; ++k) esegui(guasta(s, g));
    n += 1 + static_cast<std::size_t>(copie);
  }
  std::printf("%zu ingressi, nessun errore\n", n);
  return 0;
}
