/*
 * Replays and rewrites recorded canvas calls. riproduci sends each recorded call of a Figura to
 * the matching method of a real canvas, using the fields that call stored. virgola_decimale
 * rewrites only the text calls of a recording before it is kept, so every renderer that replays
 * the figure draws the same comma-written numbers.
 */
#include "relazione/documento.h"

namespace quintaro {

void virgola_decimale(std::vector<TelaRegistro::Chiamata>& chiamate) {
  const auto cifra = [](char c) { return c >= '0' && c <= '9'; };
  for (auto& ch : chiamate) {
    if (ch.tipo != TelaRegistro::Tipo::testo) continue;
    std::string& t = ch.testo;
    // Starts at 1 and stops before the last character so that both neighbours exist. Texts under
    // three characters are left as they are: "2.5" becomes "2,5", while ".5" stays.
    for (std::size_t i = 1; i + 1 < t.size(); ++i)
      if (t[i] == '.' && cifra(t[i - 1]) && cifra(t[i + 1])) t[i] = ',';
  }
}

void riproduci(const Figura& f, Tela& t) {
  using T = TelaRegistro::Tipo;
  for (const auto& ch : f.chiamate) {
    switch (ch.tipo) {
      case T::pulisci: t.pulisci(ch.x2, ch.y2); break;
      case T::muovi: t.muovi(ch.x1, ch.y1); break;
      case T::traccia: t.traccia(ch.x2, ch.y2); break;
      case T::ellisse: t.ellisse(ch.x1, ch.y1, ch.x2, ch.y2); break;
      case T::rettangolo_pieno: t.rettangolo_pieno(ch.x1, ch.y1, ch.x2, ch.y2, ch.colore); break;
      case T::testo: t.testo(ch.x1, ch.y1, ch.testo); break;
      case T::colore_penna: t.colore_penna(ch.colore); break;
      case T::spessore_penna: t.spessore_penna(ch.numero); break;
      case T::nome_font: t.nome_font(ch.testo); break;
      case T::dimensione_font: t.dimensione_font(ch.numero); break;
      case T::colore_font: t.colore_font(ch.colore); break;
      case T::disco: t.disco(ch.x1, ch.y1, ch.x2, ch.y2, ch.riempimento); break;
      case T::poligono: t.poligono(ch.punti, ch.riempimento); break;
    }
  }
}

}  // namespace quintaro
