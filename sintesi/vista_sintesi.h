// The summary of the last run as the windows show it: the figures in a table, the change
// from the previous run beside each, the under-sizing warning in red, and a note when the
// inputs have changed since.
#pragma once
#include <QString>

namespace quintaro {

struct Calcolo;

// Empty when no run has produced a summary yet.
QString html_sintesi(const Calcolo& c);

}  // namespace quintaro
