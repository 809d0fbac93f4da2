// The worked examples of the user manual agree with the program.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "common/testo.h"
#include "data/clima.h"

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
