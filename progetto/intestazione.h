// What a designer writes at the head of a project: who, where, for whom. It heads the
// report and the calculation document.
#pragma once
#include <string>

namespace quintaro {

struct Intestazione {
  std::string titolo, committente, luogo, progettista;
  std::string note;  // free text, several lines
  bool vuota() const {
    return titolo.empty() && committente.empty() && luogo.empty() && progettista.empty() &&
           note.empty();
  }
};

}  // namespace quintaro
