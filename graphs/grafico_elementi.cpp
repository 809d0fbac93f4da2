/*
 * Draws a zone's loss chart in three parts: a label column, a column of horizontal bars with each
 * element's design load in W plus a final ventilation bar, and, when the season's energies match
 * the elements one for one, a second column of their kWh. disegna_perdite_elementi builds the
 * Barra rows and a row height shared by both columns. colonna draws each column scaled to its own
 * largest value, so the two columns share rows but not scales.
 */
#include "graphs/grafico_elementi.h"

#include <algorithm>
#include <string>

#include "common/formato.h"
#include "common/testo.h"
#include "graphs/tela.h"

namespace quintaro {

namespace {

// One bar row: the label, the value drawn as bar length, and its percentage share printed beside
// it.
struct Barra {
  std::string nome;
  double valore = 0, quota = 0;
};

// One column of bars from x0 to x1, rows from `alto` down, `passo` pixels a row.
void colonna(Tela& t, int x0, int x1, int alto, int passo, const std::vector<Barra>& barre,
             const std::string& unita, int decimali, Colore colore, bool ventilazione) {
  double massimo = 0;
  for (const Barra& b : barre) massimo = std::max(massimo, b.valore);
  // The negated test also catches NaN; with no positive value the divisor becomes 1, and every bar
  // falls to its 1-pixel minimum instead of dividing by zero.
  if (!(massimo > 0)) massimo = 1;
  // Room right of the longest bar for its figure.
  const int spazio = static_cast<int>(larghezza_testo("00000 " + unita + "  (100,0 %)", 11)) + 8;
  // Bar length left for the largest value once the figure's room is reserved, never below 10 px;
  // e.g. a 500 px column with spazio 160 gives 340 px.
  const int lungo_max = std::max(10, x1 - x0 - spazio);
  const int n = static_cast<int>(barre.size());
  for (int r = 0; r < n; ++r) {
    const Barra& b = barre[static_cast<std::size_t>(r)];
    const int y = alto + r * passo;
    // Negative values draw as zero length; e.g. lungo_max 340, massimo 2000 W and a 500 W element
    // give 340 · 500 / 2000 = 85 px.
    const int lungo = static_cast<int>(lungo_max * std::max(0.0, b.valore) / massimo);
    // Each bar fills its row less 3 px above and below and is at least 1 px wide; with
    // ventilazione set, the last row, which disegna_perdite_elementi makes the ventilation, gets
    // its own pale colour.
    t.rettangolo_pieno(x0, y + 3, x0 + std::max(1, lungo), y + passo - 3,
                       ventilazione && r == n - 1 ? Colore{150, 170, 200} : colore);
    t.testo(x0 + lungo + 6, y + passo / 2 - 8,
            fr_virgola(b.valore, decimali) + " " + unita + "  (" + fr_virgola(b.quota, 1) + " %)");
  }
  // A vertical baseline at x0 spanning all n rows.
  t.muovi(x0, alto);
  t.traccia(x0, alto + n * passo);
}

}  // namespace

void disegna_perdite_elementi(Tela& t, int larghezza, int altezza, const CaricoProgetto& k,
                              const std::vector<EnergiaElemento>& energie) {
  t.pulisci(larghezza, altezza);
  t.nome_font("Times New Roman");
  t.dimensione_font(11);
  t.colore_font({0, 0, 0});
  t.colore_penna({0, 0, 0});
  t.spessore_penna(1);
  std::vector<Barra> carico, stagione;
  for (std::size_t i = 0; i < k.elementi.size(); ++i)
    carico.push_back({std::to_string(i + 1) + " " + nome_senza_numero(k.elementi[i].nome, i),
                      k.elementi[i].phi, k.elementi[i].quota});
  // The ventilation goes last so that colonna's last-row colour picks it out; its share is of the
  // total load phi, 0 when phi is 0, e.g. 1200 W of 5000 W gives 24 %.
  carico.push_back({"ventilazione", k.phi_ventilazione,
                    k.phi != 0 ? 100 * k.phi_ventilazione / k.phi : 0.0});
  // The season's energies follow the elements one for one (the ventilation's is not among them).
  const bool con_stagione = energie.size() == k.elementi.size();
  // A count that differs from the elements' drops the second column, and the labels then take 36 %
  // of the width instead of 24 %.
  if (con_stagione)
    for (const EnergiaElemento& e : energie) stagione.push_back({e.nome, e.energia_kWh, e.quota});
  const int margine = 10, alto = 34;
  const int etichette = larghezza * (con_stagione ? 24 : 36) / 100;
  const int n = static_cast<int>(carico.size());
  // One row height for both columns, so bar r on the right stands beside bar r on the left; e.g.
  // altezza 600 with 9 rows gives (600 − 34 − 10) / 9 = 61 px, never under 12.
  const int passo = std::max(12, (altezza - alto - margine) / std::max(1, n));
  for (int r = 0; r < n; ++r) {
    std::string nome = carico[static_cast<std::size_t>(r)].nome;
    // Long names are shortened and closed with '…' until they fit the label width less 8 px, but
    // they are not shortened below 3 characters.
    while (n_caratteri(nome) > 3 && larghezza_testo(nome, 11) > etichette - 8)
      nome = taglia(nome, n_caratteri(nome) - 2) + "…";
    t.testo(margine, alto + r * passo + passo / 2 - 8, nome);
  }
  const int x0 = margine + etichette;
  // With both columns, meta splits the space right of the labels in two, and each column keeps 10
  // px clear of the split.
  const int meta = con_stagione ? x0 + (larghezza - margine - x0) / 2 : larghezza - margine;
  t.testo(x0, 8, "Carico termico di progetto " + fr_virgola(k.phi, 0) + " W, alla temperatura esterna " +
                     fr_virgola(k.condizioni.t_esterna_progetto, 1) + " °C");
  colonna(t, x0, meta - 10, alto, passo, carico, "W", 0, {200, 90, 60}, true);
  if (con_stagione) {
    double totale = 0;
    // The season title shows the sum of the energies drawn in the second column.
    for (const Barra& b : stagione) totale += b.valore;
    t.testo(meta + 10, 8, "Energia dispersa nella stagione " + fr_virgola(totale, 0) + " kWh");
    colonna(t, meta + 10, larghezza - margine, alto, passo, stagione, "kWh", 0, {60, 110, 170}, false);
  }
}

ProceduraDisegno procedura_perdite_elementi(const CaricoProgetto& carico,
                                            const std::vector<EnergiaElemento>& energie) {
  // The lambda captures both arguments by value, so the procedure can run after the caller's load
  // and energies are gone.
  return [carico, energie](Grafico& g) {
    disegna_perdite_elementi(*g.tela, g.larghezza_schermo, g.altezza_schermo, carico, energie);
  };
}

}  // namespace quintaro
