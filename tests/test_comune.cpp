#include <gtest/gtest.h>

#include "common/formato.h"
#include "common/testo.h"
#include "engine/righe.h"

using namespace quintaro;

TEST(Formato, LarghezzaDecimaliEAllargamento) {
  struct Caso {
    double v;
    int w, d;
    const char* atteso;
  } casi[] = {
      {0.3456, 6, 3, " 0.346"}, {20, 6, 3, "20.000"},     {-5, 10, 1, "      -5.0"},
      {123456.7, 5, 1, "123456.7"},  // widened, never cut
      {2.5, 4, 0, "   2"},           // rounding of the binary value, half to even
      {-0.0004, 6, 3, " 0.000"},     // no negative zero
      {1.0 / 0.0, 6, 1, "   0.0"},   // a division by zero keeps the layout
  };
  for (const auto& c : casi) EXPECT_EQ(fr(c.v, c.w, c.d), c.atteso) << c.v;
  EXPECT_EQ(fi(7, 3), "  7");
  EXPECT_EQ(fi(12345, 3), "12345");
  EXPECT_EQ(allinea_destra("è", 3), "  è");
}

TEST(Testo, Cp1252AndataERitorno) {
  const std::string utf8 = "Forlì 20°C € è à ù";
  const std::string cp = a_cp1252(utf8);
  EXPECT_EQ(cp.size(), n_caratteri(utf8));
  EXPECT_EQ(static_cast<unsigned char>(cp[4]), 0xEC);  // ì
  EXPECT_EQ(da_cp1252(cp), utf8);
  std::size_t persi = 0;
  EXPECT_EQ(a_cp1252("αb", &persi), "?b");
  EXPECT_EQ(persi, 1u);
  // Every byte of a file comes back unchanged, the five Windows-1252 leaves undefined too.
  std::string tutti;
  for (int b = 1; b < 256; ++b) tutti += static_cast<char>(b);
  persi = 0;
  EXPECT_EQ(a_cp1252(da_cp1252(tutti), &persi), tutti);
  EXPECT_EQ(persi, 0u);
}

TEST(Testo, TagliaContaCaratteriNonByte) {
  EXPECT_EQ(taglia("èèèè", 2), "èè");
  EXPECT_EQ(n_caratteri(taglia(std::string(200, 'x'), 160)), 160u);
  EXPECT_EQ(maiuscolo("muro è 1a"), "MURO è 1A");
}

TEST(Testo, LeggiNumero) {
  double v = 0;
  EXPECT_TRUE(leggi_numero("  -3.5 ", v));
  EXPECT_DOUBLE_EQ(v, -3.5);
  EXPECT_TRUE(leggi_numero("+12", v));
  EXPECT_DOUBLE_EQ(v, 12);
  for (const char* s : {"", "  ", "1.2.3", "12a", "3,5", "-"}) EXPECT_FALSE(leggi_numero(s, v)) << s;
}

TEST(Righe, TaglioECapienza) {
  Righe r;
  scrivi_riga(r, std::string(200, 'a'));
  EXPECT_EQ(r.righe[1].size(), 160u);
  scrivi_riga(r, std::string(170, 'e') + "é");  // non-ASCII: cut by characters
  EXPECT_EQ(r.righe[2], std::string(160, 'e'));
  linea_trattini(r, 0);
  EXPECT_EQ(r.righe[3], "");
  linea_trattini(r, 200);
  EXPECT_EQ(r.righe[4], std::string(160, '-'));
  scrivi_riga(r, "@Dati parete");
  EXPECT_EQ(r.righe[5], "@Dati parete");

  svuota(r);
  for (int i = 1; i <= 20002; ++i) scrivi_riga(r, std::to_string(i));
  EXPECT_EQ(r.n_righe, 20000);
  EXPECT_EQ(r.righe[19999], "19999");
  EXPECT_EQ(r.righe[20000], "20002");  // the last slot keeps the most recent line
  EXPECT_EQ(r.righe_sovrascritte, 2u);
}
