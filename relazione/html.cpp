/*
 * Turns a Documento into one web page held in a string. html_relazione writes the head with the
 * inline style sheet and the running header, then visits the blocks in order and appends each
 * one's markup, escaping every text field through x. Figures are replayed onto an SVG canvas and
 * placed inline. salva_html_relazione builds the whole page in memory before handing it to the
 * file writer.
 */
#include "relazione/html.h"

#include <type_traits>

#include "common/testo.h"
#include "graphs/tela_svg.h"

namespace quintaro {

namespace {

// Short name for the XML escape applied to every document text placed in the page.
std::string x(const std::string& s) { return testo_xml(s); }

// Line ends of a free text as <br>.
std::string con_a_capo(const std::string& s) {
  std::string out;
  std::size_t i = 0;
  // The loop runs once past the last newline: "a\nb" gives "a<br>b", a trailing newline gives a
  // trailing <br>, and an empty text gives an empty string.
  while (i <= s.size()) {
    std::size_t j = s.find('\n', i);
    if (j == std::string::npos) j = s.size();
    if (i > 0) out += "<br>";
    out += x(s.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

std::string svg_figura(const Figura& f) {
  TelaSvg t(f.larghezza, f.altezza);
  riproduci(f, t);
  std::string s = t.documento();
  // Drops the XML declaration line when the canvas output starts with one, since a declaration
  // cannot sit inside an HTML body.
  if (s.rfind("<?xml", 0) == 0) s.erase(0, s.find('\n') + 1);
  // Scales with the page: the viewBox keeps the drawing's proportions.
  const std::string dim = " width=\"" + std::to_string(f.larghezza) + "\" height=\"" +
                          std::to_string(f.altezza) + "\"";
  // Only the first exact width/height pair equal to the canvas size is replaced; when none
  // matches, the drawing keeps its fixed pixel size.
  const auto p = s.find(dim);
  if (p != std::string::npos) s.replace(p, dim.size(), " width=\"100%\" role=\"img\"");
  return s;
}

const char* stile =
    "body{font-family:'Liberation Sans','DejaVu Sans',Arial,sans-serif;font-size:11pt;"
    "max-width:190mm;margin:1em auto;padding:0 1em;color:#000}"
    "header{border-bottom:1px solid #888;font-size:9pt;color:#444;display:flex;"
    "justify-content:space-between;gap:1em}"
    "h1.copertina{font-size:24pt;margin-top:2em}h1{font-size:16pt;margin-top:1.5em}"
    "h2{font-size:13pt}table{border-collapse:collapse;margin:0.6em 0;width:100%}"
    "th,td{border:1px solid #999;padding:2px 5px;vertical-align:top;overflow-wrap:break-word}"
    "th{background:#e8e8e8;text-align:left}td.n{text-align:right;white-space:nowrap}"
    "table.elenco td{border:none;border-bottom:1px solid #ddd}table.elenco td:first-child"
    "{width:40%;color:#333}tr.ev td{background:#fff3c4;font-weight:bold}"
    ".avviso{border:2px solid #c00;background:#fdecea;padding:0.5em;margin:0.6em 0}"
    "figure{margin:0.8em auto;text-align:center}figcaption{font-size:9pt;color:#333}"
    "p.piccolo{font-size:9pt}pre{font-family:'Liberation Mono','DejaVu Sans Mono',monospace;"
    "font-size:8pt;overflow-x:auto}pre b{font-style:italic}"
    ".salto{break-after:page}"
    "@media print{header{position:running(testata)}}";

}  // namespace

std::string html_relazione(const Documento& doc) {
  std::string h = "<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                  x(doc.titolo + " – " + doc.testata) + "</title>\n<style>" + stile +
                  "</style>\n</head>\n<body>\n<header><span>" + x(doc.testata) + "</span><span>" +
                  x(doc.programma) + " – " + x(doc.data) + "</span></header>\n";
  // Counts captioned figures only, numbering them 1, 2, 3 in document order.
  int figure = 0;
  for (const Blocco& b : doc.blocchi) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, Titolo>) {
            // Level 0 is the cover title with its own class; other levels map straight to h1, h2
            // and so on.
            if (v.livello == 0)
              h += "<h1 class=\"copertina\">" + x(v.testo) + "</h1>\n";
            else
              h += "<h" + std::to_string(v.livello) + ">" + x(v.testo) + "</h" +
                   std::to_string(v.livello) + ">\n";
          } else if constexpr (std::is_same_v<T, Paragrafo>) {
            h += std::string(v.piccolo ? "<p class=\"piccolo\">" : "<p>") + con_a_capo(v.testo) + "</p>\n";
          } else if constexpr (std::is_same_v<T, Tabella>) {
            h += v.elenco ? "<table class=\"elenco\">\n" : "<table>\n";
            if (!v.intestazione.empty()) {
              h += "<thead><tr>";
              for (const auto& c : v.intestazione) h += "<th>" + x(c) + "</th>";
              h += "</tr></thead>\n";
            }
            h += "<tbody>\n";
            for (std::size_t r = 0; r < v.righe.size(); ++r) {
              const bool ev = r < v.evidenziata.size() && v.evidenziata[r];
              h += ev ? "<tr class=\"ev\">" : "<tr>";
              for (std::size_t c = 0; c < v.righe[r].size(); ++c) {
                // When numerica is shorter than the row, column 0 is text and every later column
                // is numeric: an empty numerica on a three-column row right-aligns columns 1 and
                // 2.
                const bool n = c < v.numerica.size() ? v.numerica[c] : c > 0;
                h += std::string(n ? "<td class=\"n\">" : "<td>") + x(v.righe[r][c]) + "</td>";
              }
              h += "</tr>\n";
            }
            h += "</tbody></table>\n";
          } else if constexpr (std::is_same_v<T, Figura>) {
            // Rounds the fraction to a whole percent: 0.45 gives 45 and 0.456 gives 46.
            const int per_cento = static_cast<int>(v.frazione * 100 + 0.5);
            h += "<figure style=\"max-width:" + std::to_string(per_cento) + "%\">\n" + svg_figura(v);
            // A drawing without caption (the stamp box) is no numbered figure.
            if (!v.didascalia.empty())
              h += "<figcaption>Figura " + std::to_string(++figure) + ". " + x(v.didascalia) +
                   "</figcaption>\n";
            h += "</figure>\n";
          } else if constexpr (std::is_same_v<T, Avviso>) {
            h += "<div class=\"avviso\">" + con_a_capo(v.testo) + "</div>\n";
          } else if constexpr (std::is_same_v<T, SaltoPagina>) {
            h += "<div class=\"salto\"></div>\n";
          } else if constexpr (std::is_same_v<T, Monospazio>) {
            h += "<h1>" + x(v.titolo) + "</h1>\n<pre>";
            for (std::size_t r = 0; r < v.righe.size(); ++r) {
              // Rows past the end of grassetto are plain. The style sheet also makes <b> italic,
              // which matches the bold italic titles of the PDF listing.
              const bool g = r < v.grassetto.size() && v.grassetto[r];
              h += (g ? "<b>" + x(v.righe[r]) + "</b>" : x(v.righe[r])) + "\n";
            }
            h += "</pre>\n";
          }
        },
        b);
  }
  h += "</body>\n</html>\n";
  return h;
}

bool salva_html_relazione(const std::string& percorso, const Documento& doc, std::string& errore) {
  return scrivi_file_atomico(percorso, html_relazione(doc), errore);
}

}  // namespace quintaro
