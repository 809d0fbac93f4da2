// The worked examples of the user manual agree with the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/trasmittanza.h"
#include "common/testo.h"
#include "common/versione.h"
#include "data/clima.h"
#include "engine/stagione.h"

using namespace quintaro;

TEST(Manuale, EsempiDelCodiceClimaticoDecodificatiComeScritto) {
  std::string html;
  ASSERT_TRUE(leggi_file(std::string(QUINTARO_SORGENTI) + "/archivi_pareti/quintaro_novembre.htm", html));
  // "<code>917157</code> dà N = 511, t = 11,1 °C" and the like.
  const std::regex esempio("<code>([0-9]{6})</code>[^<]*?N = ([0-9]{3})[^<]*?t = ([0-9]+),([0-9]) °C");
  int trovati = 0;
  for (std::sregex_iterator i(html.begin(), html.end(), esempio), fine; i != fine; ++i) {
    double t = 0;
    ASSERT_TRUE(decodifica_temperatura((*i)[1].str(), t)) << (*i)[0].str();
    const double scritto = std::stod((*i)[3].str() + "." + (*i)[4].str());
    EXPECT_NEAR(t, scritto, 1e-9) << (*i)[0].str();
    EXPECT_NEAR(std::stod((*i)[2].str()), t * 10 + 400, 1e-9) << (*i)[0].str();
    ++trovati;
  }
  EXPECT_EQ(trovati, 2);
}

namespace {

const std::string cartella_manuale = std::string(QUINTARO_SORGENTI) + "/archivi_pareti/";

std::string manuale() {
  std::string html;
  EXPECT_TRUE(leggi_file(cartella_manuale + "quintaro_novembre.htm", html));
  return html;
}

std::vector<std::string> tutte(const std::string& testo, const std::regex& r, int gruppo = 1) {
  std::vector<std::string> v;
  for (std::sregex_iterator i(testo.begin(), testo.end(), r), fine; i != fine; ++i)
    v.push_back((*i)[gruppo].str());
  return v;
}

std::set<std::string> ancore(const std::string& html) {
  std::set<std::string> s;
  for (const auto& a : tutte(html, std::regex("id=\"([^\"]+)\""))) s.insert(a);
  return s;
}

// The chapter that starts at anchor `id`, up to the next chapter.
std::string capitolo(const std::string& html, const std::string& id) {
  const auto inizio = html.find("<h2 id=\"" + id + "\"");
  if (inizio == std::string::npos) return {};
  const auto fine = html.find("<h2 ", inizio + 4);
  return html.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio);
}

// Day of the year (1..365) of "22 ottobre"; 0 when the text is not a date.
int giorno_anno(const std::string& data) {
  static const char* mesi[] = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                               "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};
  static const int giorni[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::smatch m;
  if (!std::regex_match(data, m, std::regex("([0-9]{1,2}) ([a-z]+)"))) return 0;
  int n = 0;
  for (int k = 0; k < 12; ++k) {
    if (m[2].str() == mesi[k]) return n + std::stoi(m[1].str());
    n += giorni[k];
  }
  return 0;
}

// Days from "inizio" in autumn (or 1 January) to "fine" in spring (or 31 December), both included.
int giorni_periodo(const std::string& inizio, const std::string& fine) {
  const int a = giorno_anno(inizio), b = giorno_anno(fine);
  if (a == 0 || b == 0) return -1;
  return a <= b ? b - a + 1 : 365 - a + 1 + b;
}

}  // namespace

TEST(Manuale, OgniCollegamentoInternoPortaAUnaSuaAncora) {
  const std::string html = manuale();
  const auto id = ancore(html);
  std::map<std::string, int> volte;
  for (const auto& a : tutte(html, std::regex("id=\"([^\"]+)\""))) ++volte[a];
  for (const auto& [a, n] : volte) EXPECT_EQ(n, 1) << "ancora ripetuta: " << a;
  for (const auto& h : tutte(html, std::regex("href=\"#([^\"]*)\"")))
    EXPECT_TRUE(id.count(h)) << "collegamento senza ancora: #" << h;
}

// The sections the windows' Help and F1 open, and the chapter of the first steps.
TEST(Manuale, LeSezioniCheLeFinestreApronoCiSono) {
  const auto id = ancore(manuale());
  for (const char* s : {"f-principale", "f-output", "f-dati", "f-scelta", "f-pareti", "f-materiali",
                        "f-tabulato", "f-grafici", "f-doc", "f-studi", "confronto", "mappa",
                        "progetti", "f-relazione", "primi-passi", "pp-frosinone", "pp-belluno",
                        "pp-parete", "pp-taglia", "pp-documento", "pp-manuale", "pp-periodo"})
    EXPECT_TRUE(id.count(s)) << s;
}

TEST(Manuale, PrimiPassiNellIndiceEPrimaDelModelloFisico) {
  const std::string html = manuale();
  const auto indice = html.find("<nav class=\"indice\"");
  const auto fine_indice = html.find("</nav>", indice);
  ASSERT_NE(indice, std::string::npos);
  const auto voce = html.find("href=\"#primi-passi\"", indice);
  EXPECT_LT(voce, fine_indice);
  EXPECT_LT(voce, html.find("href=\"#calcolo\"", indice));
  EXPECT_LT(html.find("id=\"primi-passi\""), html.find("id=\"calcolo\""));
}

// Every picture is in the data folder as a PNG; the first steps' ones are there, no wider
// than the page and small.
TEST(Manuale, LeFigureCiSonoEDiPocoPeso) {
  const std::string html = manuale();
  const auto figure = tutte(html, std::regex("<img src=\"([^\"]+)\""));
  for (const auto& f : figure) {
    std::string png;
    ASSERT_TRUE(leggi_file(cartella_manuale + f, png)) << f;
    ASSERT_GE(png.size(), 24u) << f;
    EXPECT_EQ(png.substr(1, 3), "PNG") << f;
    if (f.rfind("manuale_primi_", 0) != 0) continue;
    const auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(png[k])); };
    const std::uint32_t larghezza = byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19);
    EXPECT_LE(larghezza, 900u) << f;
    EXPECT_LE(png.size(), 80u * 1024) << f;
  }
  const std::string primi = capitolo(html, "primi-passi");
  for (const char* f : {"frosinone", "dati", "belluno", "parete", "taglia", "relazione", "manuale"})
    EXPECT_NE(primi.find(std::string("<img src=\"manuale_primi_") + f + ".png\""), std::string::npos) << f;
}

// The periods the manual gives are those the season is simulated over: dates as the report
// prints them, hours as the season counts them, days as the dates count them.
TEST(Manuale, PeriodiDelleZoneComeLaStagioneSimulata) {
  const std::string html = manuale();
  const std::string primi = capitolo(html, "primi-passi");
  const std::regex riga(
      "<tr><td>([A-F])</td><td>([^<]+)</td><td class=\"num\">([0-9]+)</td><td>([0-9]+ [a-z]+) – "
      "([0-9]+ [a-z]+)</td><td class=\"num\">([0-9]+)</td><td class=\"num\">([0-9]+)</td></tr>");
  int zone = 0;
  for (std::sregex_iterator i(primi.begin(), primi.end(), riga), fine; i != fine; ++i, ++zone) {
    const std::string zona = (*i)[1].str(), legge = (*i)[2].str();
    const std::string inizio = (*i)[4].str(), fine_periodo = (*i)[5].str();
    EXPECT_EQ(periodo_riscaldamento(zona), "Da :" + inizio + " a:" + fine_periodo) << zona;
    std::uint16_t h1 = 0, h2 = 0;
    ASSERT_TRUE(ore_stagione(zona, h1, h2)) << zona;
    const int ore = 8760 - h1 + 1 + h2;
    EXPECT_EQ(std::stoi((*i)[7].str()), ore) << zona;
    EXPECT_EQ(std::stoi((*i)[6].str()) * 24, ore) << zona;
    EXPECT_EQ(giorni_periodo(inizio, fine_periodo), std::stoi((*i)[6].str())) << zona;
    std::smatch d;
    if (std::regex_match(legge, d, std::regex("([0-9]+ [a-z]+) – ([0-9]+ [a-z]+)"))) {
      EXPECT_EQ(giorni_periodo(d[1].str(), d[2].str()), std::stoi((*i)[3].str())) << zona;
      // The simulated season sits inside the legal one, 7 days after its start, 8 before its end.
      EXPECT_EQ(giorno_anno(inizio) - giorno_anno(d[1].str()), 7) << zona;
      EXPECT_EQ(giorni_periodo(fine_periodo, d[2].str()), 9) << zona;
    } else {
      EXPECT_EQ(zona, "F") << legge;
    }
  }
  EXPECT_EQ(zone, 6);
  // The table of the season chapter says the same.
  const std::regex breve("<tr><td>([A-F])</td><td class=\"num\">[^<]+</td><td>([0-9]+ [a-z]+) – ([0-9]+ [a-z]+)"
                         "</td><td class=\"num\">([0-9]+)</td></tr>");
  const std::string stagione = capitolo(html, "stagione");
  int righe = 0;
  for (std::sregex_iterator i(stagione.begin(), stagione.end(), breve), fine; i != fine; ++i, ++righe) {
    const std::string zona = (*i)[1].str();
    if (zona != "F") EXPECT_EQ(periodo_riscaldamento(zona), "Da :" + (*i)[2].str() + " a:" + (*i)[3].str());
    std::uint16_t h1 = 0, h2 = 0;
    ASSERT_TRUE(ore_stagione(zona, h1, h2));
    EXPECT_EQ(std::stoi((*i)[4].str()), 8760 - h1 + 1 + h2) << zona;
  }
  EXPECT_EQ(righe, 5);  // zone F reads "tutto l'anno (...)"
}

// The project file shown in the manual is one this version writes; a name the manual says a
// wall may have, the wall editor takes.
TEST(Manuale, EsempioDelProgettoComeLoScriveQuestaVersione) {
  const std::string m = manuale();
  EXPECT_NE(m.find(std::string("\"programma\": \"") + versione_quintaro + "\""), std::string::npos);
  EXPECT_EQ(m.find("nome di " + std::to_string(max_nome_parete + 1) + " caratteri"), std::string::npos);
}
