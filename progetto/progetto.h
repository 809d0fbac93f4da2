// A designer's case kept in a file: the calculation data, the province, the output, the wall
// as it was computed (its number and a full copy, with each layer's material as used), what
// the climate year and the heat pump were, the settings of the studies and the header.
// Reopened next month, it computes the same wall, and says what else changed since.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/esecuzione.h"
#include "common/scrittura.h"
#include "engine/parete.h"
#include "progetto/intestazione.h"

namespace quintaro {

struct Calcolo;
struct Dati;
struct TabellePdc;

inline constexpr int formato_progetto = 1;
inline constexpr const char* estensione_progetto = ".quintaro";
// A project of 8 layers and long notes is a few kB.
inline constexpr std::size_t max_byte_progetto = std::size_t{1} << 20;
// Header fields (characters): the note holds several lines.
inline constexpr std::size_t max_caratteri_intestazione = 160;
inline constexpr std::size_t max_caratteri_note = 4000;

struct ImpostazioniStudi {
  std::uint32_t ore_limite = 0;                  // "Dimensionamento": hours allowed below the band
  std::vector<std::uint16_t> pareti_confronto;   // "Confronto pareti": empty, or 2 to 6 walls
  std::string grandezza_mappa = "riscaldamento"; // "Mappa d'Italia": the quantity's name
  bool operator==(const ImpostazioniStudi&) const = default;
};

struct Progetto {
  int formato = formato_progetto;
  std::string programma;  // the version that wrote it
  Intestazione intestazione;
  // Every calculation parameter, by its name, in the order of the calculation data window.
  std::vector<std::pair<std::string, double>> parametri;
  std::uint16_t provincia = 38;
  std::string sigla_provincia;  // as the province table had it, to recognise the province
  SceltaCalcolo uscita;
  PareteFissata parete;         // numero, copy and each layer's material as used
  std::string impronta_clima;   // of the province's climate year ("" when it had none)
  std::string impronta_pdc;     // of the heat pump tables ("" when not loaded)
  ImpostazioniStudi studi;
  // Found while reading (unknown fields, defaults taken); never written.
  std::vector<std::string> avvisi;
};

// Same content (what the file would hold but for the program version and the warnings).
bool stesso_progetto(const Progetto& a, const Progetto& b);
bool stessa_parete(const PareteFissata& a, const PareteFissata& b);

// The project of the state as it is: parameters, province, the wall of the next "Calcola"
// (parete_corr, 1 when 0) as the calculation would use it, fingerprints of today's data.
Progetto progetto_da(const Calcolo& c, const SceltaCalcolo& uscita, const ImpostazioniStudi& studi,
                     const Intestazione& intestazione);

// Fingerprints of what a run reads besides the wall: the climate year of province p (with
// its degree-days and design temperature) and the heat pump's tables; "" when missing.
std::string impronta_clima(const Dati& d, std::uint16_t p);
std::string impronta_pdc(const TabellePdc& t);

// The wall of number `numero` as the archive holds it, each coded layer with the
// material of the materials archive; false when the archive has no such wall.
bool parete_dell_archivio(const Dati& d, std::uint16_t numero, PareteFissata& out);

// What differs between a project and today's data, each with its message for the user.
struct Differenze {
  bool parete_diversa = false;   // the archive's wall of that number is not the project's
  bool parete_mancante = false;  // the archive has no wall of that number
  bool clima_cambiato = false;   // the province's climate year is not the one computed then
  bool pdc_cambiata = false;     // nor the heat pump's tables
  std::vector<std::string> avvisi;
  bool nessuna() const { return !parete_diversa && !parete_mancante && !clima_cambiato && !pdc_cambiata; }
};
Differenze differenze(const Progetto& p, const Dati& d);

enum class ScegliParete { progetto, archivio };
// Puts the project into the state: parameters, province (and its climate year), output
// choice, wall and header lines of the report. With ScegliParete::progetto the wall is
// computed from the project's copy whenever the archive's differs or is missing; with
// archivio from the archive (refused when the archive has no such wall). Checks everything
// first: on refusal (false, `errore`) the state is unchanged.
bool applica(const Progetto& p, Calcolo& c, ScegliParete scelta, std::string& errore);

// The lines that head the report of a project: "@Progetto" and the header fields filled in;
// none for an empty header.
std::vector<std::string> righe_intestazione(const Intestazione& i);

// The file's text: JSON, UTF-8, two-space indent, ending with a newline.
std::string testo_progetto(const Progetto& p);
// Reads a project's text; `file` names it in messages. False with "<file>: campo \"x.y\":
// why" for a bad or missing field, a newer format, a damaged text; `out` is then untouched.
// Unknown fields and defaults taken go to out.avvisi.
bool leggi_progetto(std::string_view testo, const std::string& file, Progetto& out,
                    std::string& errore);

// The file: read with its fingerprint (for the next save); written by the data folder's
// writer rule (lock of its folder, "<file>.bak", refusal when changed on disk since `letta`).
bool apri_progetto(const std::string& percorso, Progetto& out, Impronta& letta, std::string& errore);
Scrittura salva_progetto(const std::string& percorso, const Progetto& p, Impronta& letta);

// The names of the output kinds in the file and on the batch command line.
const char* nome_uscita(Uscita u);
bool uscita_da_nome(std::string_view nome, Uscita& u);

}  // namespace quintaro
