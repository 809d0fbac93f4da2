// The parts of the calculation document a designer signs around the figures: the standards
// applied, the method in one page, the heat pump in the results, the legal checks of the wall,
// the conclusions and the signature block. Every number with a decimal comma.
#pragma once
#include <cstdint>
#include <string>

#include "relazione/documento.h"

namespace quintaro {

struct Dati;
struct Intestazione;
struct PareteFissata;
struct Sintesi;
struct Tparete;
struct Zona;

// With `zona` both speak of a zone of several elements and its design load.
void sezione_norme(Documento& doc, bool zona = false);
void sezione_metodo(Documento& doc, bool zona = false);
// The heat pump of the run: its size at A7/W35, output and loss at the design temperature,
// coverage, bivalence temperature, rows of the results table; then the under-sizing warning
// in a box when it fires.
void risultati_pompa(Tabella& t, const Sintesi& s);
void avviso_pompa(Documento& doc, const Sintesi& s);
// "Verifiche di legge" of wall p in province `provincia`: U against the zone's limits and the
// summer mass requirement, pass or fail with the figures.
void sezione_verifiche_legge(Documento& doc, const Dati& d, const PareteFissata& p,
                             std::uint16_t provincia);
// The same for a zone: every vertical opaque element to outdoor air checked in a table, the
// elements the checks do not cover named, to be checked by the designer.
void sezione_verifiche_legge_zona(Documento& doc, const Dati& d, const Zona& z,
                                  std::uint16_t provincia);
// What the run answers, in a few sentences: energy, COP, the heat pump, the checks (of the
// zone's walls when `zona` is given).
void sezione_conclusioni(Documento& doc, const Dati& d, const Sintesi& s, const PareteFissata& p,
                         std::uint16_t provincia, const Zona* zona = nullptr);
// Place and date, designer, professional registration, stamp and signature.
void blocco_firma(Documento& doc, const Intestazione& h, const std::string& data);

}  // namespace quintaro
