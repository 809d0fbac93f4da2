// The data folder shipped beside the executable: provinces, materials, heat pump, walls.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "data/archivio.h"
#include "engine/trasmittanza.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "data/clima.h"
#include "data/dati.h"
#include "engine/parete.h"
#include "engine/pompa_calore.h"
#include "engine/stato.h"

using namespace quintaro;

namespace {

// The source tree's archivi_pareti folder with a trailing slash, because every file name below is
// appended straight onto it.
const std::string cartella = std::string(QUINTARO_SORGENTI) + "/archivi_pareti/";

// The whole folder, loaded once as the program does at start-up.
const Dati& dati_spediti(std::vector<std::string>* messaggi = nullptr) {
  // Both statics are set up on the first call only, so every test shares one load of the folder
  // and the messages that load produced. Later calls just copy those messages out when a vector is
  // given.
  static MessaggiRaccolti m;
  static const Dati* d = [] {
    auto* nuovo = new Dati;
    carica_dati(*nuovo, cartella, m);
    return nuovo;
  }();
  if (messaggi) *messaggi = m.testi;
  return *d;
}

// Splits a line on ';'. "a;;b" gives three fields with an empty middle one, and a ';' at the end
// of the line adds no empty field after it.
std::vector<std::string> campi(const std::string& riga) {
  std::vector<std::string> out;
  std::stringstream ss(riga);
  std::string c;
  while (std::getline(ss, c, ';')) out.push_back(c);
  return out;
}

// Each message from the shared load becomes a separate failure, so a clean folder is one that
// produces no message at all.
TEST(CartellaDati, SiCaricaSenzaMessaggi) {
  std::vector<std::string> m;
  dati_spediti(&m);
  for (const auto& t : m) ADD_FAILURE() << t;
}

TEST(CartellaDati, ProvinceNellOrdineDelleSigleConLaZonaDeiFatti) {
  const Dati& d = dati_spediti();
  // The reference file has a header line followed by 110 rows, so fatti[k] is province k.
  // province.csv has no header, so province k is grezze[k - 1].
  ASSERT_EQ(d.n_province, 110);
  std::vector<std::string> fatti;
  ASSERT_TRUE(leggi_righe_file(std::string(QUINTARO_SORGENTI) + "/tools/clima/fonti/province_110.csv", fatti));
  ASSERT_EQ(fatti.size(), 111u);
  std::vector<std::string> grezze;
  ASSERT_TRUE(leggi_righe_file(cartella + "province.csv", grezze));
  for (std::uint16_t k = 1; k <= 110; ++k) {
    const auto f = campi(fatti[k]);
    ASSERT_GE(f.size(), 8u);
    const Tprovincia& p = d.province[k];
    // The two-letter code is the first two characters of the raw line and field 1 of the reference
    // row. Fields 5 and 6 hold the degree-days as text and the zone letter.
    EXPECT_EQ(grezze[k - 1].substr(0, 2), f[1]) << "provincia " << k;
    EXPECT_EQ(zona_climatica(p.gradi_giorno), f[6]) << f[1];
    EXPECT_EQ(p.gradi_giorno, p.gradi_giorno_lista) << f[1];
    EXPECT_EQ(std::to_string(p.gradi_giorno), f[5]) << f[1];
    // Names are padded with blanks to 18 characters, counted as characters rather than bytes, as
    // the "Forlì" check below shows.
    EXPECT_EQ(n_caratteri(p.nome), 18u) << f[1];
    EXPECT_TRUE(clima_completo(d, k)) << f[1];
  }
  // rfind with position 0 can only match at the start, so this is a starts-with check on the
  // padded name.
  EXPECT_EQ(d.province[38].nome.rfind("Frosinone", 0), 0u);
  EXPECT_EQ(d.province[53].nome.rfind("Messina", 0), 0u);
  EXPECT_EQ(d.province[33].nome, "Forlì             ");
  EXPECT_DOUBLE_EQ(d.province[12].temperatura_progetto, -7.5);
  EXPECT_DOUBLE_EQ(d.province[19].altitudine, 262);
}

TEST(CartellaDati, MaterialiPlausibili) {
  const Dati& d = dati_spediti();
  ASSERT_GE(d.n_materiali, 60);
  int intercapedini = 0;
  for (std::uint16_t k = 1; k <= d.n_materiali; ++k) {
    const Tmateriale& m = d.materiali[k];
    EXPECT_FALSE(m.nome.empty()) << "materiale " << k;
    EXPECT_LE(n_caratteri(m.nome), 40u) << m.nome;
    // A row with zero specific heat and zero density is an air gap: its lambda holds a
    // conductance, so it gets the 2–12 band instead of the 0.02–4 conductivity band.
    if (m.calore_spec == 0 && m.massa_vol == 0) {
      ++intercapedini;  // a gap: conductance W/(m2 C)
      EXPECT_GT(m.lambda, 2) << m.nome;
      EXPECT_LT(m.lambda, 12) << m.nome;
      continue;
    }
    EXPECT_GE(m.lambda, 0.02) << m.nome;
    EXPECT_LE(m.lambda, 4) << m.nome;
    EXPECT_GE(m.calore_spec, 800) << m.nome;
    EXPECT_LE(m.calore_spec, 2200) << m.nome;
    EXPECT_GE(m.massa_vol, 10) << m.nome;
    EXPECT_LE(m.massa_vol, 3000) << m.nome;
  }
  EXPECT_GE(intercapedini, 4);
}

TEST(CartellaDati, PompaDiCaloreRealistica) {
  const TabellePdc& t = dati_spediti().pdc;
  ASSERT_TRUE(t.caricata);
  // Each point on the 4×3 grid is compared with its neighbour one step back. Power and COP must
  // rise as the outside temperature rises and fall as the flow temperature rises.
  const double esterne[4] = {-7, 2, 7, 12}, mandate[3] = {35, 45, 55};
  EXPECT_GE(potenza_tabella(t, 35, 7), 8);
  EXPECT_LE(potenza_tabella(t, 35, 7), 10);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) {
      if (i > 0) {
        EXPECT_GT(potenza_tabella(t, mandate[j], esterne[i]), potenza_tabella(t, mandate[j], esterne[i - 1]));
      }
      if (i > 0) {
        EXPECT_GT(cop_tabella(t, mandate[j], esterne[i]), cop_tabella(t, mandate[j], esterne[i - 1]));
      }
      if (j > 0) {
        EXPECT_LT(potenza_tabella(t, mandate[j], esterne[i]), potenza_tabella(t, mandate[j - 1], esterne[i]));
      }
      if (j > 0) {
        EXPECT_LT(cop_tabella(t, mandate[j], esterne[i]), cop_tabella(t, mandate[j - 1], esterne[i]));
      }
    }
  // COP bands at 35 °C flow for three outside temperatures, for example between 4.5 and 5 at 7 °C.
  struct {
    double te, lo, hi;
  } cop35[] = {{-7, 2.5, 3}, {2, 3.5, 4}, {7, 4.5, 5}};
  for (const auto& c : cop35) {
    EXPECT_GE(cop_tabella(t, 35, c.te), c.lo) << c.te;
    EXPECT_LE(cop_tabella(t, 35, c.te), c.hi) << c.te;
  }
}

// Walls 1-10 serve the examples: 5 and 6 run at 100 s, the others at 240 s.
TEST(CartellaDati, PareteDegliEsempiStabiliAlPassoDelLoroEsempio) {
  const Dati& d = dati_spediti();
  ASSERT_GE(d.n_pareti, 14);
  MessaggiRaccolti m;
  bool passo_minore = false;
  for (std::uint16_t w = 1; w <= d.n_pareti; ++w) {
    // Roofs, floors, windows and thermal bridges are a zone's elements, with their own
    // surface resistances or no mass: the zone's tests take them.
    if (d.pareti[w].posizione != 1 || d.pareti[w].tipo_parete != 1) continue;
    // A fresh Calcolo for each wall, so nothing prepared for one wall carries over to the next.
    Calcolo c(d, m);
    std::string errore;
    ASSERT_TRUE(prepara_parete(c, w, errore)) << "parete " << w << ": " << errore;
    const Tparete& p = d.pareti[w];
    EXPECT_LE(c.n_nodi, 50) << p.nome;
    // The stored K is the editor's K of the stored layers, to its 3 decimals.
    Tparete copia = p;
    // Three stored decimals can be off by at most 5e-4 from rounding, hence the 6e-4 tolerance.
    EXPECT_NEAR(calcola_trasmittanza(copia), p.trasmittanza, 6e-4) << p.nome;
    EXPECT_NEAR(c.kappa, p.trasmittanza, 0.01) << p.nome;
    // Walls past 10 have no fixed step. The only requirement is that at least one of them needs a
    // step under 100 s.
    if (w > 10) {
      passo_minore = passo_minore || c.dt_massimo_stabile < 100;
      continue;
    }
    EXPECT_GE(p.trasmittanza, 0.2) << p.nome;
    EXPECT_LE(p.trasmittanza, 2.5) << p.nome;
    if (w == 5 || w == 6) {
      EXPECT_LT(c.dt_massimo_stabile, 240) << p.nome;
      EXPECT_GE(c.dt_massimo_stabile, 100) << p.nome;
    } else {
      EXPECT_GE(c.dt_massimo_stabile, 240) << p.nome;
    }
  }
  EXPECT_TRUE(passo_minore) << "nessuna parete intonacata oltre la 10 richiede un passo minore";
}

TEST(CartellaDati, IconaValida) {
  std::ifstream f(cartella + "quintaro_icon1.ico", std::ios::binary);
  ASSERT_TRUE(f) << "manca quintaro_icon1.ico";
  const std::string b((std::istreambuf_iterator<char>(f)), {});
  ASSERT_GE(b.size(), 6u);
  // Little-endian reads. u32 joins two u16 reads, for example bytes 01 00 00 00 read as 1.
  auto u16 = [&](std::size_t i) { return unsigned(std::uint8_t(b[i])) | unsigned(std::uint8_t(b[i + 1])) << 8; };
  auto u32 = [&](std::size_t i) { return u16(i) | u16(i + 2) << 16; };
  EXPECT_EQ(u16(0), 0u);
  EXPECT_EQ(u16(2), 1u);  // icon
  const unsigned n = u16(4);
  ASSERT_GE(n, 1u);
  // The 6-byte header is followed by one 16-byte directory entry per image. Each entry's byte
  // count is at offset 8 and its data offset at offset 12.
  ASSERT_GE(b.size(), 6u + 16u * n);
  for (unsigned i = 0; i < n; ++i) {
    const std::size_t e = 6 + 16 * i;
    const unsigned dim = u32(e + 8), pos = u32(e + 12);
    // The sum is taken in size_t, so a large offset plus size cannot wrap around and pass the
    // check.
    ASSERT_LE(std::size_t(pos) + dim, b.size()) << "immagine " << i;
    EXPECT_EQ(u32(pos), 40u) << "intestazione BITMAPINFOHEADER";
    // A width byte of 0 stands for 256 pixels.
    const unsigned lato = std::uint8_t(b[e]) == 0 ? 256 : std::uint8_t(b[e]);
    EXPECT_EQ(u32(pos + 4), lato);
    EXPECT_EQ(u32(pos + 8), 2 * lato);  // colour and mask
    EXPECT_EQ(u16(pos + 14), 32u);
  }
}

}  // namespace
