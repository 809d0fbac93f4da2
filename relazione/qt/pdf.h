// The document as an A4 PDF through Qt's PDF writer: running header, page numbers, tables
// whose rows never split and whose heading repeats on every page, figures drawn as vector
// graphics and never cut, the listing on landscape pages. Fonts are embedded and the text
// stays selectable.
#pragma once
#include <string>
#include <vector>

#include "relazione/documento.h"

namespace quintaro {

// Writes the PDF atomically (a temporary file beside it, then renamed); false with the
// reason, any old file left as it was. Needs a QGuiApplication for the fonts: when no Qt
// application exists, one on the "offscreen" platform is made for the duration of the call.
bool salva_pdf_relazione(const std::string& percorso, const Documento& doc, std::string& errore);

// The document as PDF (".pdf") or as web page (".html", ".htm"), by the file's extension
// (any case); another extension is refused with the reason.
bool salva_relazione(const std::string& percorso, const Documento& doc, std::string& errore);

// The same into memory.
bool pdf_relazione(const Documento& doc, std::string& pdf, std::string& errore);

}  // namespace quintaro
