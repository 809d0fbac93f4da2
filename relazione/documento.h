// The calculation document as plain blocks: titles, paragraphs, tables, figures, warning
// boxes, page breaks and a monospaced appendix. Renderers (web page, PDF) lay it out; the
// numbers are already text, so every renderer shows the same figures.
#pragma once
#include <string>
#include <variant>
#include <vector>

#include "graphs/tela.h"

namespace quintaro {

struct Titolo {
  int livello = 1;  // 0 the cover's title, 1 a section, 2 a subsection
  std::string testo;
};

struct Paragrafo {
  std::string testo;
  bool piccolo = false;  // captions, notes
};

struct Tabella {
  std::vector<std::string> intestazione;
  std::vector<std::vector<std::string>> righe;
  // Columns of numbers, right-aligned (empty: only the first column is text).
  std::vector<bool> numerica;
  // Rows to stress (a chosen size, a value that differs from the default).
  std::vector<bool> evidenziata;
  // A two-column list of "label: value" without heading row.
  bool elenco = false;
};

// A picture kept as the calls of its drawing on a canvas of larghezza × altezza pixels,
// so that each renderer draws it again as vector graphics.
struct Figura {
  std::string didascalia;
  int larghezza = 0, altezza = 0;
  std::vector<TelaRegistro::Chiamata> chiamate;
  double frazione = 1.0;  // of the text width the figure takes
};

struct Avviso {
  std::string testo;
};

struct SaltoPagina {};

// The full report listing: monospaced lines, on landscape pages in a PDF.
struct Monospazio {
  std::string titolo;
  std::vector<std::string> righe;
  std::vector<bool> grassetto;  // the report's titles
};

using Blocco = std::variant<Titolo, Paragrafo, Tabella, Figura, Avviso, SaltoPagina, Monospazio>;

struct Documento {
  std::string titolo;     // the document's name ("Relazione di calcolo")
  std::string testata;    // the running header: project title, or wall and province
  std::string programma;  // "Quintaro 1.2.0"
  std::string data;       // "16/12/2026"
  std::string autore;     // the designer, from the project header; empty when unknown
  std::vector<Blocco> blocchi;
};

// Draws a figure's recorded calls again on a canvas.
void riproduci(const Figura& f, Tela& t);

// The document writes numbers the Italian way: a point between two digits of a drawing's
// text becomes a decimal comma ("1.136 W/m²K" -> "1,136 W/m²K").
void virgola_decimale(std::vector<TelaRegistro::Chiamata>& chiamate);

// Records a drawing made on a canvas of larghezza × altezza, its numbers with decimal comma.
template <class Disegno>
Figura registra_figura(std::string didascalia, int larghezza, int altezza, Disegno&& disegno) {
  TelaRegistro r;
  disegno(static_cast<Tela&>(r));
  virgola_decimale(r.chiamate);
  Figura f;
  f.didascalia = std::move(didascalia);
  f.larghezza = larghezza;
  f.altezza = altezza;
  f.chiamate = std::move(r.chiamate);
  return f;
}

}  // namespace quintaro
