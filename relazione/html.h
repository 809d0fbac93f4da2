// The document as one self-contained web page: styles inside, figures as inline SVG,
// nothing external, no scripts.
#pragma once
#include <string>

#include "relazione/documento.h"

namespace quintaro {

std::string html_relazione(const Documento& doc);

// Written atomically; false with the reason in `errore`, any old file left as it was.
bool salva_html_relazione(const std::string& percorso, const Documento& doc, std::string& errore);

}  // namespace quintaro
