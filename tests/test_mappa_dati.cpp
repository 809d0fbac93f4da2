// The data of the map of Italy: the shipped outline and capitals, and the readers' rules.
#include <gtest/gtest.h>

#include "common/messaggi.h"
#include "data/dati.h"
#include "data/mappa_italia.h"
#include "aiuto.h"

using namespace quintaro;

namespace {

const std::string cartella = std::string(QUINTARO_SORGENTI) + "/archivi_pareti/";

TEST(MappaDati, OgniCapoluogoSpeditoStaNelContornoOEntroUnChilometro) {
  MessaggiRaccolti m;
  const DatiMappa dm = leggi_dati_mappa(cartella, m);
  // The streamed text is only evaluated when the check fails, so front() is read only when at
  // least one message was collected.
  EXPECT_TRUE(m.testi.empty()) << m.testi.front();
  ASSERT_EQ(dm.contorno.size(), 29u);
  EXPECT_EQ(dm.contorno[0].size(), 1935u);
  Dati d;
  d.cartella_dati = cartella;
  leggi_province(d, "province.csv", m);
  ASSERT_EQ(d.n_province, 110);
  for (std::uint16_t p = 1; p <= d.n_province; ++p) {
    const CoordinataProvincia* c = trova_coordinata(dm, d.province[p].sigla);
    // ASSERT stops the test before c is dereferenced when a province code has no capital in the
    // coordinates file.
    ASSERT_NE(c, nullptr) << d.province[p].nome;
    // A capital passes if it lies inside the outline or no more than 1 km outside it, which lets
    // coastal capitals just past the drawn shore through.
    EXPECT_TRUE(dentro_contorno(dm, c->punto) || distanza_contorno_km(dm, c->punto) <= 1.0)
        << c->capoluogo << " a " << distanza_contorno_km(dm, c->punto) << " km";
  }
  // Forlì keeps its accent through Windows-1252.
  EXPECT_EQ(trova_coordinata(dm, "FC")->capoluogo, "Forlì");
  EXPECT_EQ(d.province[38].sigla, "FR");
}

TEST(MappaDati, GeometriaDelContornoEDelleDistanze) {
  DatiMappa d;
  d.contorno = {{{10, 40}, {11, 40}, {11, 41}, {10, 41}, {10, 40}}};
  EXPECT_TRUE(dentro_contorno(d, {10.5, 40.5}));
  EXPECT_FALSE(dentro_contorno(d, {11.01, 40.5}));
  // One hundredth of a degree of longitude at 40.5° N is about 0.845 km.
  EXPECT_NEAR(distanza_contorno_km(d, {11.01, 40.5}), 0.8455, 0.002);
  // Along a meridian one degree of latitude comes out as 111.19 km; the drawing tests convert
  // their scale with the same figure.
  EXPECT_NEAR(distanza_km({12, 42}, {12, 43}), 111.19, 0.01);
  const PuntoPiano p = proietta({10, 42});
  // Only x is scaled: longitude 10 becomes 7.431448, while latitude passes through unchanged as y.
  EXPECT_NEAR(p.x, 10 * 0.7431448, 1e-6);
  EXPECT_EQ(p.y, 42);
}

TEST(MappaDati, FileMancantiDettiDallaMappaSenzaToccareIlResto) {
  test::CartellaTemp t;
  MessaggiRaccolti m;
  // An empty temporary folder, so both map files are missing; the outline's warning comes before
  // the coordinates'.
  const DatiMappa dm = leggi_dati_mappa(t.str(), m);
  EXPECT_FALSE(dm.contorno_letto);
  EXPECT_FALSE(dm.coordinate_lette);
  ASSERT_EQ(dm.avvisi.size(), 2u);
  EXPECT_EQ(dm.avvisi[0], " IL FILE:" + t.file("italia_contorno.csv") + " NON ESISTE!");
  EXPECT_EQ(dm.avvisi[1], " IL FILE:" + t.file("province_coordinate.csv") + " NON ESISTE!");
  // The collected messages are exactly the warnings kept in the map data, in the same order.
  EXPECT_EQ(m.testi, dm.avvisi);
}

TEST(MappaDati, RigheGuasteDetteConFileERigaELeAltreTenute) {
  struct Caso {
    const char* file;
    std::string testo;
    std::size_t anelli_o_capoluoghi;
    const char* atteso;  // part of the one message
  };
  // Where a row has the wrong field count nothing is kept and only that row is named, even with a
  // later row at longitude 200. The header row is skipped and 41,9 is read with a decimal comma.
  const Caso casi[] = {
      {"italia_contorno.csv", "1;10;40\n1;11;40\n1;11;x\n1;11;41\n", 1,
       "riga 3: coordinate non valide: \"11\", \"x\""},
      {"italia_contorno.csv", "1;10;40\n1;11;40\n1;11;41\n2;5;95\n2;1;1\n", 1,
       "riga 4: latitudine fuori da -90..90"},
      {"italia_contorno.csv", "1;10;40\n1;11;40\n1;11;41\n2;5;45\n", 1,
       "riga 4: anello 2 con meno di tre punti"},
      {"italia_contorno.csv", "1;10;40;7\n", 0, "riga 1: attesi 3 campi"},
      {"province_coordinate.csv", "sigla;capoluogo;lat;lon\nRM;Roma;41,9;12.5\nMI;Milano;45.46;9.19\n",
       2, nullptr},
      {"province_coordinate.csv", "RM;Roma;41.9;12.5\nRM;Roma2;40;12\nmi;Milano;45.46;9.19\n", 1,
       "riga 2: sigla RM ripetuta"},
      {"province_coordinate.csv", "RM;Roma;41.9\nTO;Torino;45;200\n", 0,
       "riga 1: attesi 4 campi"},
  };
  for (const Caso& c : casi) {
    test::CartellaTemp t;
    t.scrivi(c.file, c.testo);
    DatiMappa d;
    MessaggiRaccolti m;
    if (std::string(c.file) == "italia_contorno.csv")
      leggi_contorno(t.file(c.file), d, m);
    else
      leggi_coordinate(t.file(c.file), d, m);
    // The count checked is rings for the outline reader and capitals for the coordinates reader.
    const std::size_t n = std::string(c.file) == "italia_contorno.csv" ? d.contorno.size()
                                                                       : d.coordinate.size();
    EXPECT_EQ(n, c.anelli_o_capoluoghi) << c.testo;
    if (!c.atteso) {
      EXPECT_TRUE(m.testi.empty()) << c.testo;
      continue;
    }
    ASSERT_EQ(m.testi.size(), 1u) << c.testo;
    EXPECT_NE(m.testi[0].find(t.file(c.file) + ", " + c.atteso), std::string::npos) << m.testi[0];
  }
}

TEST(MappaDati, AnelloApertoChiusoEVirgolaDecimale) {
  test::CartellaTemp t;
  // CRLF endings, a header row, an empty field and a decimal comma, with the ring left open.
  t.scrivi("italia_contorno.csv", "anello;lon;lat\r\n1;10;40\r\n1;;11,5;40\r\n1;11;41\r\n");
  DatiMappa d;
  MessaggiRaccolti m;
  leggi_contorno(t.file("italia_contorno.csv"), d, m);
  ASSERT_EQ(d.contorno.size(), 1u);
  // Four points: the three read plus a copy of the first, appended to close the ring, while the
  // empty field between separators is passed over.
  ASSERT_EQ(d.contorno[0].size(), 4u);
  EXPECT_EQ(d.contorno[0][1].lon, 11.5);
  EXPECT_EQ(d.contorno[0][3].lon, 10);
  EXPECT_EQ(d.contorno[0][3].lat, 40);
}

}  // namespace
