// File names are UTF-8 inside the program. std::filesystem is given and gives them as
// UTF-8 explicitly: on Windows a plain std::string would be read in the ANSI code page,
// and a name outside it ("C:/Users/Niccolò") would name another file or none.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace quintaro {

inline std::filesystem::path percorso_fs(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string testo_fs(const std::filesystem::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

// With '/' between the parts on every system.
inline std::string testo_generico_fs(const std::filesystem::path& p) {
  const std::u8string s = p.generic_u8string();
  return std::string(s.begin(), s.end());
}

}  // namespace quintaro
