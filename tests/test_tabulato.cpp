#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "report/tabulato.h"

using namespace quintaro;

namespace {

Righe buffer(std::initializer_list<const char*> linee) {
  Righe r;
  for (const char* s : linee) scrivi_riga(r, s);
  return r;
}

std::string rtf_di(const char* testo, bool titolo = false, int punti = punti_normale) {
  Tabulato t;
  t.righe.push_back({testo, punti, titolo});
  return rtf_tabulato(t);
}

}  // namespace

TEST(Tabulato, MarcheComeLaFinestra) {
  struct Attesa {
    std::string testo;
    int punti;
    bool titolo;
  };
  struct Caso {
    const char* nome;
    Righe r;
    std::vector<Attesa> attese;
  } casi[] = {
      {"tabella poi testo", buffer({"&", "abc", "#", "def"}), {{"abc", 10, false}, {"def", 12, false}}},
      {"titolo senza @", buffer({"@Dati parete", "x"}), {{"Dati parete", 12, true}, {"x", 12, false}}},
      {"titolo chiude la tabella", buffer({"&", "a", "@T", "b"}),
       {{"a", 10, false}, {"T", 12, true}, {"b", 12, false}}},
      {"solo marche", buffer({"&", "#", "&"}), {}},
      // The window looks only at the first character.
      {"marca con testo", buffer({"&abc", "x", "#def", "y"}), {{"x", 10, false}, {"y", 12, false}}},
      {"righe vuote e blanchi", buffer({"", "  @x", "a@"}),
       {{"", 12, false}, {"  @x", 12, false}, {"a@", 12, false}}},
      {"titolo vuoto", buffer({"@"}), {{"", 12, true}}},
  };
  for (const auto& c : casi) {
    const auto mostrate = righe_mostrate(c.r);
    ASSERT_EQ(mostrate.size(), c.attese.size()) << c.nome;
    for (std::size_t i = 0; i < mostrate.size(); ++i) {
      EXPECT_EQ(mostrate[i].testo, c.attese[i].testo) << c.nome << " " << i;
      EXPECT_EQ(mostrate[i].punti, c.attese[i].punti) << c.nome << " " << i;
      EXPECT_EQ(mostrate[i].titolo, c.attese[i].titolo) << c.nome << " " << i;
    }
  }
}

TEST(Tabulato, BloccoDiChiusura) {
  Righe vuoto;
  const Tabulato t = componi_tabulato(vuoto, 1.5, "16/12/2026 08:15:03");
  EXPECT_EQ(testo_tabulato(t), std::string(39, '-') + "\n16/12/2026 08:15:03\n" +
                                   "tempo di calcolo: 1.500 secondi\n" +
                                   "numero di linee del tabulato:   0\n" + std::string(39, '-') +
                                   "\n");
  // The 80 dashes go to the buffer, not to the shown report.
  ASSERT_EQ(vuoto.n_righe, 1);
  EXPECT_EQ(vuoto.righe[1], std::string(80, '-'));

  // The count is the buffer's before the dashes line, marks included.
  Righe r = buffer({"&", "abc", "#", "def"});
  const Tabulato u = componi_tabulato(r, 0, "x");
  ASSERT_EQ(u.righe.size(), 7u);
  EXPECT_EQ(u.righe[5].testo, "numero di linee del tabulato:   4");
  EXPECT_EQ(r.n_righe, 5);

  // A table left open keeps its size for the closing lines.
  Righe aperta = buffer({"&", "abc"});
  for (const auto& riga : componi_tabulato(aperta, 0, "x").righe) EXPECT_EQ(riga.punti, 10);
}

TEST(Tabulato, LineePerseSonoSegnalate) {
  Righe r;
  for (int i = 0; i < max_righe + 7; ++i) scrivi_riga(r, "riga " + std::to_string(i));
  const Tabulato t = componi_tabulato(r, 0, "x");
  const std::string testo = testo_tabulato(t);
  EXPECT_NE(testo.find("numero di linee del tabulato:20000\n"), std::string::npos);
  EXPECT_NE(testo.find("ATTENZIONE: tabulato pieno (20000 linee), 7 linee perse"),
            std::string::npos);
  EXPECT_EQ(t.righe.back().testo, std::string(39, '-'));

  EXPECT_NE(testo_tabulato({blocco_chiusura(20000, 1, 0, "x")}).find("1 linea persa"),
            std::string::npos);
  for (const auto& riga : blocco_chiusura(20000, 0, 0, "x"))
    EXPECT_EQ(riga.testo.find("ATTENZIONE"), std::string::npos);
}

TEST(Tabulato, RtfCaratteriSpecialiEAccenti) {
  struct Caso {
    const char* testo;
    const char* atteso;
  } casi[] = {
      {"20°C è à", "20\\u176\\'b0C \\u232\\'e8 \\u224\\'e0"},
      {"{x}\\y", "\\{x\\}\\\\y"},
      {"€ α", "\\u8364\\'80 \\u945?"},              // not in Windows-1252: '?'
      {"\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"},  // beyond 16 bits: surrogate pair
      {"a\tb", "a\\tab b"},
      {"  x", "\\fs24   x"},  // the delimiter blank does not eat the leading blanks
  };
  for (const auto& c : casi) EXPECT_NE(rtf_di(c.testo).find(c.atteso), std::string::npos) << c.testo;

  EXPECT_NE(rtf_di("T", true).find("\\fs24\\b\\i T"), std::string::npos);
  EXPECT_NE(rtf_di("t", false, 10).find("\\fs20 t"), std::string::npos);
  EXPECT_EQ(rtf_di("t").find("\\b"), std::string::npos);
  EXPECT_NE(rtf_di("t").find("Courier New"), std::string::npos);

  // Unescaped braces stay balanced whatever the text holds.
  const std::string doc = rtf_di("}}{ \\} \xE8 malformato");
  int livello = 0;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    if (doc[i] == '\\') {
      ++i;
      continue;
    }
    if (doc[i] == '{') ++livello;
    if (doc[i] == '}') --livello;
    ASSERT_GE(livello, 0);
  }
  EXPECT_EQ(livello, 0);
  for (unsigned char ch : doc) EXPECT_LT(ch, 0x80);
}

TEST(Tabulato, HtmlSicuroEAutonomo) {
  Tabulato t;
  t.righe = {{"<a href=\"x\"> & 'b' °C", 10, false}, {"", 10, false}, {"Titolo", 12, true},
             {"", 12, false}, {"bad\xFFz", 12, false}};
  const std::string h = html_tabulato(t);
  // One <pre> per run of lines in the same style; the newline after <pre> is swallowed
  // by parsers, so a leading empty line needs the extra one.
  EXPECT_NE(h.find("<pre class=\"p10\">\n&lt;a href=&quot;x&quot;&gt; &amp; &#39;b&#39; °C\n\n</pre>"),
            std::string::npos);
  EXPECT_NE(h.find("<pre class=\"p12\">\n<b><i>Titolo\n</i></b></pre>"), std::string::npos);
  EXPECT_NE(h.find("<pre class=\"p12\">\n\nbad\xEF\xBF\xBDz\n</pre>"),
            std::string::npos);  // U+FFFD, never a stray byte
  EXPECT_NE(h.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(h.find(".p10{font-size:10pt}"), std::string::npos);
  for (const char* vietato : {"<script", "src=", "<link", "http", "@import"})
    EXPECT_EQ(h.find(vietato), std::string::npos) << vietato;
}

TEST(Tabulato, RigheGrezzeESalvataggio) {
  Righe r = buffer({"&", "@Tè", "", "#"});
  EXPECT_EQ(righe_grezze(r), "&\n@Tè\n\n#\n");
  EXPECT_EQ(righe_grezze(Righe{}), "");

  const auto cartella = std::filesystem::temp_directory_path() /
                        ("quintaro_tabulato_" + std::to_string(::getpid()));
  std::filesystem::create_directories(cartella);
  const std::string f = (cartella / "tab.rtf").string();
  std::string errore;
  const Tabulato t = componi_tabulato(r, 0, "x");
  ASSERT_TRUE(salva_tabulato(f, t, FormatoTabulato::rtf, errore)) << errore;
  std::ifstream in(f, std::ios::binary);
  std::stringstream letto;
  letto << in.rdbuf();
  in.close();  // Windows removes no file that is still open
  EXPECT_EQ(letto.str(), rtf_tabulato(t));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cartella),
                          std::filesystem::directory_iterator()),
            1);  // no temporary left behind

  const std::string g = (cartella / "manca" / "righe.txt").string();
  EXPECT_FALSE(salva_righe_grezze(g, r, errore));
  EXPECT_NE(errore.find("Impossibile salvare il tabulato in " + g), std::string::npos);
  std::filesystem::remove_all(cartella);
}

TEST(Tabulato, TabellaLungaTagliataConUnaRigaCheDiceDoveEQuanto) {
  Righe r;
  for (int i = 0; i < max_righe_tabella - 1; ++i) scrivi_riga(r, "eco " + std::to_string(i));
  // The table reaches the limit: one more line fits, then a line in place of the rest.
  for (int i = 1; i <= 5; ++i) scrivi_riga_tabella(r, "22/12   " + std::to_string(i));
  ASSERT_EQ(r.n_righe, max_righe_tabella + 1);
  EXPECT_EQ(r.righe[max_righe_tabella], "22/12   1");
  EXPECT_EQ(r.righe[r.n_righe], avviso_taglio(4, "22/12   2"));
  EXPECT_NE(r.righe[r.n_righe].find("4 righe non scritte, a partire da \"22/12   2\""),
            std::string::npos);
  // What follows the table is written in full, past the table's limit.
  for (int i = 0; i < 100; ++i) scrivi_riga(r, "risultato " + std::to_string(i));
  EXPECT_EQ(r.righe[r.n_righe], "risultato 99");
  // A second table is cut again, with its own line and count.
  scrivi_riga_tabella(r, "23/12   1");
  EXPECT_EQ(r.righe[r.n_righe], avviso_taglio(1, "23/12   1"));
  EXPECT_EQ(r.righe_tabella_omesse, 5u);
  EXPECT_EQ(r.righe_sovrascritte, 0u);
  svuota(r);
  EXPECT_EQ(r.righe_tabella_omesse, 0u);
  scrivi_riga_tabella(r, "x");
  EXPECT_EQ(r.righe[1], "x");
}

TEST(Tabulato, ElencoSenzaTempoDiCalcolo) {
  // A listing (no calculation) states no time; a run states its own.
  for (const auto& [tempo, con_tempo] : {std::pair{-1.0, false}, std::pair{0.016, true}}) {
    const std::string t = testo_tabulato({blocco_chiusura(3, 0, tempo, "x")});
    EXPECT_EQ(t.find("tempo di calcolo") != std::string::npos, con_tempo) << t;
    if (con_tempo) EXPECT_NE(t.find("tempo di calcolo: 0.016 secondi"), std::string::npos);
  }
  Righe r;
  scrivi_riga(r, "elenco");
  svuota(r);
  EXPECT_LT(r.tempo_calcolo, 0);
}
