// Comparing walls: each column is that wall's own season, a refused wall keeps the others.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "aiuto.h"
#include "report/esecuzione.h"
#include "engine/caratteristiche.h"
#include "common/messaggi.h"
#include "dati_prova.h"
#include "engine/stato.h"
#include "engine/righe.h"
#include "studi/confronto.h"
#include "graphs/grafici_confronto.h"
#include "graphs/tela.h"
#include "zona/zona.h"

using namespace quintaro;

namespace {

// The single run of wall w on province 38 as "Calcola" does it at the wall's own stable dt.
struct Singola {
  // The figures of one single run, in the units the comparison columns use.
  bool ok;
  std::string errore;
  double dt, q_ris_kWh, el_kWh, ven_kWh;
  std::uint16_t ore_critiche;
};

Singola corsa_singola(const Dati& d, std::uint16_t w) {
  MessaggiRaccolti m;
  auto c = std::make_unique<Calcolo>(d, m);
  imposta_avvio(*c);
  c->provincia_corr = 38;
  c->parete_corr = w;
  Singola s{};
  // On refusal, s keeps ok false from value-initialisation and carries prova_parete's message.
  const Calcolo* prova = prova_parete(*c, w, s.errore);
  if (!prova) return s;
  // As in the comparison, dt is the wall's largest stable step capped at 240 s.
  c->dt = std::min(240.0, prova->dt_massimo_stabile);
  SceltaCalcolo scelta;
  scelta.uscita = Uscita::bilanci_globali;
  s.ok = calcola(*c, scelta, s.errore);
  s.dt = c->dt;
  // J to kWh: 3,600,000 J per kWh. Ventilation heat is negated so that a loss reads positive.
  s.q_ris_kWh = c->q_ris_tot / 3600000;
  s.el_kWh = c->energia_elettrica / 1000;
  s.ven_kWh = -c->q_ven_tot / 3600000;
  s.ore_critiche = c->ore_critiche;
  return s;
}

// Declaration order matters: d and m are initialised before base, whose lambda uses both.
struct ConfrontoPareti : ::testing::Test {
  std::unique_ptr<Dati> d = test::dati_prova();
  MessaggiRaccolti m;
  std::unique_ptr<Calcolo> base = [this] {
    auto c = std::make_unique<Calcolo>(*d, m);
    imposta_avvio(*c);
    return c;
  }();
};

}  // namespace

TEST_F(ConfrontoPareti, OgniColonnaEUgualeAllaCorsaSingolaDellaParete) {
  Confronto c;
  std::string e;
  // Wall 3 is unstable at 240 s: it runs at its own smaller dt.
  ASSERT_TRUE(confronta_pareti(*d, *base, {3, 1, 2}, 38, {}, c, e)) << e;
  ASSERT_EQ(c.colonne.size(), 3u);
  for (const auto& col : c.colonne) {
    SCOPED_TRACE("parete " + std::to_string(col.parete));
    const Singola s = corsa_singola(*d, col.parete);
    ASSERT_TRUE(s.ok) << s.errore;
    ASSERT_TRUE(col.stagione.ok) << col.stagione.errore;
    // Exact equality is required: each column must be the very same computation as the wall's
    // single run.
    EXPECT_EQ(col.stagione.dt, s.dt);
    EXPECT_EQ(col.stagione.q_riscaldamento_kWh, s.q_ris_kWh);
    EXPECT_EQ(col.stagione.energia_elettrica_kWh, s.el_kWh);
    EXPECT_EQ(col.stagione.q_ventilazione_kWh, s.ven_kWh);
    EXPECT_EQ(col.stagione.ore_critiche, s.ore_critiche);
    // The mean COP is heating energy over electric energy, both in kWh.
    EXPECT_EQ(col.stagione.cop_medio, s.q_ris_kWh / s.el_kWh);
    CaratteristichePeriodiche k;
    ASSERT_TRUE(caratteristiche_periodiche(d->pareti[col.parete], *d, k, e));
    EXPECT_EQ(col.caratteristiche.yie, k.yie);
    EXPECT_EQ(col.caratteristiche.sfasamento_yie, k.sfasamento_yie);
    EXPECT_EQ(col.k_editor, d->pareti[col.parete].trasmittanza);
    EXPECT_EQ(col.stagione.flusso_giorno.size(), 24u);
    ASSERT_TRUE(col.sezione.has_value());
    // The section is evaluated at an outdoor temperature of −5.
    EXPECT_EQ(col.sezione->t_esterna, -5);
  }
  EXPECT_LT(c.colonne[0].stagione.dt, 240);
  EXPECT_EQ(c.colonne[1].stagione.dt, 240);
  // The table writes each figure of the later walls against the first.
  const auto& v = voci_confronto();
  for (const auto& voce : v) {
    const auto primo = voce.valore(c.colonne[0]), secondo = voce.valore(c.colonne[1]);
    ASSERT_TRUE(primo && secondo) << voce.etichetta;
    if (*primo != 0) {
      EXPECT_DOUBLE_EQ(*differenza_percento(secondo, primo), (*secondo - *primo) / *primo * 100);
    }
  }
  Righe r;
  scrivi_confronto(r, c);
  std::string testo;
  for (const auto& l : r.righe) testo += l + "\n";
  EXPECT_NE(testo.find("differenza dalla prima"), std::string::npos) << testo;
  EXPECT_NE(testo.find("Energia di riscaldamento [kWh]"), std::string::npos) << testo;
}

TEST_F(ConfrontoPareti, UnaPareteRifiutataTieneLeAltre) {
  Confronto buono;
  std::string e;
  ASSERT_TRUE(confronta_pareti(*d, *base, {1, 2}, 38, {}, buono, e)) << e;
  // d is changed only after buono is computed, so buono holds wall 1's clean result.
  d->materiali[3].difetto = "materiali.csv, riga 3: densità illeggibile";  // wall 2 uses it
  const Singola s = corsa_singola(*d, 2);
  ASSERT_FALSE(s.ok);
  Confronto c;
  // The call still succeeds: the refusal stays in wall 2's own column.
  ASSERT_TRUE(confronta_pareti(*d, *base, {1, 2}, 38, {}, c, e)) << e;
  ASSERT_FALSE(c.colonne[1].stagione.ok);
  EXPECT_EQ(c.colonne[1].stagione.errore, s.errore);
  ASSERT_TRUE(c.colonne[0].stagione.ok);
  EXPECT_EQ(c.colonne[0].stagione.q_riscaldamento_kWh, buono.colonne[0].stagione.q_riscaldamento_kWh);
  Righe r;
  scrivi_confronto(r, c);
  std::string testo;
  for (const auto& l : r.righe) testo += l + "\n";
  // The reason, over as many lines as it takes.
  std::string parole;
  // Rebuilds the reason after "RIFIUTATA:" (10 characters) up to the next dashes. It drops
  // newlines and collapses runs of spaces, so "  a\n  b" becomes "a b". Only a prefix is compared,
  // since more text may follow.
  for (std::size_t i = testo.find("RIFIUTATA:") + 10; i < testo.size() && testo.compare(i, 5, "-----"); ++i)
    if (testo[i] != '\n' && !(testo[i] == ' ' && (parole.empty() || parole.back() == ' ')))
      parole += testo[i];
  EXPECT_EQ(parole.substr(0, s.errore.size()), s.errore) << testo;
  EXPECT_NE(testo.find("rifiutata"), std::string::npos);
  const std::string csv = csv_confronto(*d, c);
  EXPECT_NE(csv.find("t_ambiente_minima_C;potenza_massima_W\n"), std::string::npos);
  EXPECT_NE(csv.find("RIFIUTATO: "), std::string::npos);
  // Three lines: the header and one row per wall, the refused wall's row included.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);
}

TEST_F(ConfrontoPareti, ListeRifiutate) {
  struct Caso {
    std::vector<std::uint16_t> pareti;
    const char* messaggio;
  } casi[] = {
      {{1}, "da 2 a 6 pareti"},
      {{1, 2, 3, 1, 2, 3, 1}, "da 2 a 6 pareti"},
      {{1, 2, 1}, "La parete 1 è scelta due volte"},
      {{1, 4}, "La parete 4 non esiste"},
  };
  for (const auto& k : casi) {
    Confronto c;
    std::string e;
    EXPECT_FALSE(confronta_pareti(*d, *base, k.pareti, 38, {}, c, e));
    EXPECT_NE(e.find(k.messaggio), std::string::npos) << e;
    // A refused list leaves no columns.
    EXPECT_TRUE(c.colonne.empty());
  }
}

TEST_F(ConfrontoPareti, AnnullatoNonLasciaMezziRisultati) {
  // Cancellation is requested before the call starts, so the run must return false with nothing
  // half filled.
  std::atomic<bool> annulla{true};
  Avanzamento a;
  a.annulla = &annulla;
  Confronto c;
  std::string e;
  EXPECT_FALSE(confronta_pareti(*d, *base, {1, 2}, 38, a, c, e));
  EXPECT_TRUE(c.colonne.empty());
}

namespace {

// The brick wall to outdoor air and to a garage (b 0.5), and a thermal bridge typed in place.
std::shared_ptr<const Zona> zona_prova(const Dati& d) {
  // The elements are numbered from 1 in this order: 1 is the thermal bridge, 2 is wall 1 to
  // outdoor air (30), and 3 is its copy towards the garage (20, b 0.5).
  auto z = std::make_shared<Zona>();
  z->nome = "casa";
  std::string errore;
  ElementoZona a;
  EXPECT_TRUE(elemento_da_archivio(d, 1, a, errore)) << errore;
  a.quantita = 30;
  a.etichetta = "parete nord";
  ElementoZona b = a;
  b.quantita = 20;
  b.confine = Confine::non_riscaldato;
  b.b = 0.5;
  b.etichetta = "verso il box";
  z->elementi = {elemento_psi(0.3, 20, "spigoli"), a, b};
  return z;
}

}  // namespace

// In a zone the walls of the list replace one element's: the element's own wall gives the
// zone's own season, a better insulated one less heat through the element and less heating.
TEST_F(ConfrontoPareti, InUnaZonaLaPareteDiUnElemento) {
  // A Calcolo carrying a zone puts confronta_pareti into zone mode.
  base->zona = zona_prova(*d);
  base->provincia_corr = 38;
  Confronto c;
  std::string e;
  ASSERT_TRUE(confronta_pareti(*d, *base, {1, 2}, 38, {}, c, e)) << e;
  // The first opaque element to outdoor air, by default.
  EXPECT_EQ(c.elemento, 2u);
  EXPECT_EQ(c.nome_elemento, "elemento 2 «parete nord»");
  ASSERT_EQ(c.colonne.size(), 2u);
  // The zone's single run at its own largest stable dt.
  MessaggiRaccolti m2;
  Calcolo z(*d, m2);
  imposta_avvio(z);
  z.provincia_corr = 38;
  z.zona = base->zona;
  // The same dt rule as the comparison: the zone's admissible dt, which must be positive, capped
  // at 240 s.
  const double dt = dt_ammissibile_zona(z, *z.zona, e);
  ASSERT_GT(dt, 0) << e;
  z.dt = std::min(240.0, dt);
  SceltaCalcolo scelta;
  scelta.uscita = Uscita::bilanci_globali;
  ASSERT_TRUE(calcola(z, scelta, e)) << e;
  const EsitoStagione& uno = c.colonne[0].stagione;
  ASSERT_TRUE(uno.ok) << uno.errore;
  EXPECT_EQ(uno.dt, z.dt);
  EXPECT_EQ(uno.q_riscaldamento_kWh, z.q_ris_tot / 3600000);
  EXPECT_EQ(uno.energia_elettrica_kWh, z.energia_elettrica / 1000);
  EXPECT_EQ(uno.q_uscente_kWh, -z.q_usc_tot / 3600000);
  EXPECT_EQ(uno.ore_critiche, z.ore_critiche);
  ASSERT_TRUE(c.colonne[0].energia_elemento_kWh);
  // sintesi.elementi is 0-based, so index 1 is element 2.
  EXPECT_EQ(*c.colonne[0].energia_elemento_kWh, z.sintesi.elementi[1].energia_kWh);
  // The insulated wall in its place, same area and boundary.
  const ColonnaConfronto& isolata = c.colonne[1];
  ASSERT_TRUE(isolata.stagione.ok) << isolata.stagione.errore;
  EXPECT_EQ(isolata.parete_usata.numero, 2);
  EXPECT_LT(isolata.stagione.q_riscaldamento_kWh, uno.q_riscaldamento_kWh);
  EXPECT_LT(*isolata.energia_elemento_kWh, *c.colonne[0].energia_elemento_kWh);
  // The other elements lose about what they lost.
  EXPECT_LT(isolata.stagione.q_uscente_kWh, uno.q_uscente_kWh);
  Righe r;
  scrivi_confronto(r, c);
  std::string testo;
  for (const auto& l : r.righe) testo += l + "\n";
  for (const char* t : {"Confronto pareti nella zona \"casa\" (3 elementi)",
                        "al posto di quella dell'elemento 2 «parete nord»",
                        "al posto della parete dell'elemento 2:",
                        "Energia attraverso l'elemento [kWh]",
                        "Energia attraverso l'involucro [kWh]", pompa_per_zona})
    EXPECT_NE(testo.find(t), std::string::npos) << t << "\n" << testo;
  EXPECT_EQ(testo.find("Energia attraverso la parete"), std::string::npos) << testo;
  // The CSV names the element and the wall put in it.
  const std::string csv = csv_confronto(*d, c);
  EXPECT_NE(csv.find(";elemento;etichetta_elemento;parete_nell_elemento;"), std::string::npos);
  // Element 2, its label, the wall put in it (2) and that wall's name.
  EXPECT_NE(csv.find(";2;parete nord;2;MATTONE ISOLATO;"), std::string::npos) << csv;
  // The element beside the garage: the boundary is kept.
  Confronto g;
  // The last argument picks element 3. It carries wall 1 like element 2, so wall 1 in it
  // reproduces the same heating.
  ASSERT_TRUE(confronta_pareti(*d, *base, {1, 2}, 38, {}, g, e, 3)) << e;
  EXPECT_EQ(g.confine_elemento, Confine::non_riscaldato);
  EXPECT_EQ(g.colonne[0].stagione.q_riscaldamento_kWh, uno.q_riscaldamento_kWh);
}

TEST_F(ConfrontoPareti, InUnaZonaElementiEPareteRifiutati) {
  base->zona = zona_prova(*d);
  // A fourth wall exists but is transparent, so it can only be refused.
  d->n_pareti = 4;
  d->pareti[4].nome = "FINESTRA";
  d->pareti[4].tipo_parete = tipo_trasparente;
  d->pareti[4].trasmittanza = 2.8;
  const struct {
    std::vector<std::uint16_t> pareti;
    std::size_t elemento;
    const char* messaggio;
  } casi[] = {
      {{1, 2}, 1, "elemento 1 \"spigoli\" è ponte termico"},
      {{1, 2}, 4, "L'elemento 4 non è nella zona (3 elementi)"},
      {{1, 4}, 2, "La parete 4 \"FINESTRA\" è trasparente"},
  };
  for (const auto& k : casi) {
    Confronto c;
    std::string e;
    EXPECT_FALSE(confronta_pareti(*d, *base, k.pareti, 38, {}, c, e, k.elemento));
    EXPECT_NE(e.find(k.messaggio), std::string::npos) << e;
    EXPECT_TRUE(c.colonne.empty());
  }
  // No opaque element to outdoor air: the element must be chosen.
  auto z = std::make_shared<Zona>(*base->zona);
  // Removing element 2 leaves no opaque element to outdoor air, so no default exists. Naming
  // element 2 (now the garage element) is accepted.
  z->elementi.erase(z->elementi.begin() + 1);
  base->zona = z;
  Confronto c;
  std::string e;
  EXPECT_FALSE(confronta_pareti(*d, *base, {1, 2}, 38, {}, c, e));
  EXPECT_NE(e.find("scegliere l'elemento"), std::string::npos) << e;
  EXPECT_TRUE(confronta_pareti(*d, *base, {1, 2}, 38, {}, c, e, 2)) << e;
}

#ifdef QUINTARO_BATCH
TEST(ConfrontoBatch, RiepilogoUnaRigaPerPareteNellOrdine) {
  test::CartellaTemp dati, out;
  test::scrivi_dati_prova(dati.str());
  const std::string base = std::string(QUINTARO_BATCH) + " --dati " + dati.str();
  // The batch program runs with walls 2,1. Its summary must list wall 2's row before wall 1's, and
  // a single wall must exit with status 2.
  int r = std::system((base + " --confronta 2,1 --riepilogo " + out.str() + "r.csv --report " +
                       out.str() + "t.txt 2>/dev/null").c_str());
  EXPECT_EQ(WEXITSTATUS(r), 0);
  const std::string csv = out.leggi("r.csv");
  const auto prima = csv.find("\n38;");
  ASSERT_NE(prima, std::string::npos) << csv;
  EXPECT_EQ(csv.compare(prima + 1, 20, "38;PROVA;E;2500;2;MA"), 0) << csv;
  EXPECT_NE(csv.find("\n38;PROVA;E;2500;1;MATTONE 250;240;"), std::string::npos) << csv;
  EXPECT_NE(out.leggi("t.txt").find("Confronto pareti"), std::string::npos);
  r = std::system((base + " --confronta 1 >" + out.str() + "e.txt 2>&1").c_str());
  EXPECT_EQ(WEXITSTATUS(r), 2);
  EXPECT_NE(out.leggi("e.txt").find("da 2 a 6 pareti"), std::string::npos);
}
#endif

// At 1366 × 768: the bar chart's x axis names the walls compared, not index ticks, and its key
// under the plot says so; the flux key keeps each name inside the page, cut by its measured width.
TEST(GraficiConfronto, AsseXConINumeriDellePareteELegendaDentroLaPagina) {
  Confronto c;
  c.giorno = 22;
  c.mese = 12;
  for (std::uint16_t w : {3, 16}) {
    ColonnaConfronto col;
    col.parete = w;
    // Both walls have 160-character names, so the flux key must cut them.
    col.nome = "PARETE " + std::string(150, 'M');  // 160 characters, the archive's most
    col.stagione.ok = true;
    col.stagione.q_riscaldamento_kWh = 1000 + w;
    col.stagione.energia_elettrica_kWh = 300;
    col.stagione.flusso_giorno.assign(24, 2.5 + w);
    c.colonne.push_back(col);
  }
  TelaRegistro t;
  Grafico g(t, 1366, 768);
  procedura_energie_confronto(c)(g);
  // The y of the axis-label row, from the area height, the plot window's y0 and 2.25 character
  // heights. substr(1) below drops each label's first character.
  const int riga_x = static_cast<int>(g.altezza_area - (g.finestra.y0 - 2.25 * g.car_y));
  std::vector<std::string> sotto;
  bool chiave = false;
  for (const auto& s : t.testi()) {
    if (s.y1 == riga_x) sotto.push_back(s.testo.substr(1));
    if (s.testo == "sotto le barre: il numero della parete") {
      chiave = true;
      // The key sits below the axis labels, at a larger y1.
      EXPECT_GT(s.y1, riga_x);
    }
  }
  EXPECT_EQ(sotto, (std::vector<std::string>{"3", "16"}));
  EXPECT_TRUE(chiave);
  TelaRegistro t2;
  Grafico g2(t2, 1366, 768);
  procedura_flussi_confronto(c)(g2);
  int voci = 0;
  for (const auto& s : t2.testi())
    if (s.testo.rfind("parete ", 0) == 0) {
      ++voci;
      // Each key name must end inside the screen width and show the ellipsis it was cut with.
      EXPECT_LE(s.x1 + larghezza_testo(s.testo, s.numero), g2.larghezza_schermo) << s.testo;
      EXPECT_NE(s.testo.find("…"), std::string::npos) << s.testo;
    }
  EXPECT_EQ(voci, 2);
}
