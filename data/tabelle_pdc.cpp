#include "data/tabelle_pdc.h"

#include <string>
#include <vector>

#include "common/limiti.h"
#include "common/messaggi.h"
#include "common/scrittura.h"
#include "common/testo.h"

namespace quintaro {

namespace {

void imposta_assi(TabellePdc& t) {
  for (int i = 1; i <= 3; ++i) t.t_mandata_tab[i] = asse_mandata[i];
  t.n_mandata = 3;
  for (int j = 1; j <= 6; ++j) t.t_esterna_tab[j] = asse_esterna[j];
  t.n_esterna = 6;
}

// Output or COP at a test point over the value at a neighbouring one, at most (either way).
constexpr double rapporto_vicini_max = 2;

}  // namespace

namespace {

// Fields of a heat pump line: ';' and blank separate, runs count as one,
// ',' is the decimal point, at most 40 characters a field.
std::vector<std::string> campi_compressore(const std::string& riga) {
  std::vector<std::string> campi;
  std::string cur;
  auto chiudi = [&] {
    if (!cur.empty()) campi.push_back(taglia(cur, 40));
    cur.clear();
  };
  for (char ch : riga) {
    if (ch == ';' || ch == ' ' || ch == '\t')
      chiudi();
    else
      cur.push_back(ch == ',' ? '.' : ch);
  }
  chiudi();
  return campi;
}

}  // namespace

void estrapola_righe(TabellePdc& t) {
  // Carried a few kelvin past the last measured point, a steep slope could reach zero or
  // below; no heat pump loses half its output or COP in 3 or 4 K, so the extrapolated
  // value never falls below half the measured end of its column.
  auto almeno_meta = [](double v, double estremo) {
    const double meta = estremo / 2;
    return v < meta ? meta : v;
  };
  for (auto* T : {&t.tab_potenza, &t.tab_cop})
    for (int c = 1; c <= 3; ++c) {
      (*T)[1][c] = almeno_meta((*T)[2][c] - ((*T)[3][c] - (*T)[2][c]) * 3 / 9, (*T)[2][c]);
      (*T)[6][c] = almeno_meta((*T)[5][c] + ((*T)[5][c] - (*T)[4][c]) * 4 / 5, (*T)[5][c]);
    }
}

void leggi_compressore(TabellePdc& t, const std::string& percorso, Messaggi& m) {
  std::string testo;
  if (!leggi_file_dati(percorso, max_byte_pdc, testo, m)) return;
  const std::vector<std::string> righe = dividi_righe(testo);
  ProblemiFile prob(percorso);
  TabellePdc nuova;
  imposta_assi(nuova);
  bool ok = true;
  for (int l = 2; l <= 3; ++l) {
    auto& T = l == 2 ? nuova.tab_potenza : nuova.tab_cop;
    const char* cosa = l == 2 ? "potenze termiche" : "COP";
    if (static_cast<int>(righe.size()) < l) {
      prob.aggiungi(static_cast<std::size_t>(l), std::string("riga dei ") + cosa + " mancante");
      ok = false;
      continue;
    }
    const auto campi = campi_compressore(da_cp1252(righe[static_cast<std::size_t>(l - 1)]));
    if (campi.size() < 12) {
      prob.aggiungi(static_cast<std::size_t>(l), std::string("attesi 12 valori di ") + cosa +
                                                     ", trovati " + std::to_string(campi.size()));
      ok = false;
    } else if (campi.size() > 12) {
      prob.aggiungi(static_cast<std::size_t>(l),
                    std::to_string(campi.size() - 12) + " valori oltre il dodicesimo ignorati");
    }
    const Limite& lim = *trova_limite(l == 2 ? "potenza_pdc" : "cop");
    for (std::size_t n = 1; n <= 12 && n <= campi.size(); ++n) {
      double v = 0;
      std::string cosa;
      const bool letto = leggi_numero(campi[n - 1], v);
      if (letto && verifica_valore(lim, v, cosa)) {
        T[2 + (n - 1) / 3][1 + (n - 1) % 3] = v;
        continue;
      }
      if (!letto) cosa = "non numerico: \"" + campi[n - 1] + "\"";
      prob.aggiungi(static_cast<std::size_t>(l), "valore " + std::to_string(n) + " " + cosa);
      ok = false;
    }
  }
  if (ok) {
    // Neighbouring test points of a real heat pump, 5 to 10 K apart outdoors or 10 K apart in
    // supply, differ in output and in COP by tens of percent: a colder point may give more
    // output (an inverter run faster), defrosting may lower the COP at 2 C, but never twice as
    // much or half as much. Beyond that factor the table is mistyped and the interpolation
    // between the two points would carry the slip into every hour read there.
    for (int l = 2; l <= 3; ++l) {
      const auto& T = l == 2 ? nuova.tab_potenza : nuova.tab_cop;
      const std::string cosa = l == 2 ? "potenza termica" : "COP";
      const std::string unita = l == 2 ? " kW" : "";
      auto numero = [](int j, int c) { return (j - 2) * 3 + c; };
      auto controlla = [&](int j, int c, int j2, int c2) {
        // (j, c) the earlier point, (j2, c2) the next warmer one along one axis.
        const double prima = T[j][c], dopo = T[j2][c2];
        const bool doppio = prima > rapporto_vicini_max * dopo;
        if (!doppio && !(dopo > rapporto_vicini_max * prima)) return;
        const bool lungo_esterna = j2 != j;
        std::string dove_prima = lungo_esterna
                                     ? testo_numero(asse_esterna[j]) + " °C"
                                     : "mandata " + testo_numero(asse_mandata[c]) + " °C";
        prob.aggiungi(static_cast<std::size_t>(l),
                      "valore " + std::to_string(numero(j2, c2)) + " " + cosa + " = " +
                          testo_numero(dopo) + unita + " a " +
                          testo_numero(asse_esterna[j2]) + " °C esterni (mandata " +
                          testo_numero(asse_mandata[c2]) + " °C), ma il valore " +
                          std::to_string(numero(j, c)) + " a " + dove_prima + " è " +
                          testo_numero(prima) + unita +
                          (doppio ? ", più del doppio" : ", meno della metà") + ": tra " +
                          (lungo_esterna ? "due temperature esterne vicine"
                                         : "due temperature di mandata vicine") +
                          (l == 2 ? " la potenza" : " il COP") +
                          " di una pompa di calore non cambia più di 2 volte");
        ok = false;
      };
      for (int j = 2; j <= 5; ++j)
        for (int c = 1; c <= 3; ++c) {
          if (j < 5) controlla(j, c, j + 1, c);
          if (c < 3) controlla(j, c, j, c + 1);
        }
    }
  }
  estrapola_righe(nuova);
  if (ok) {
    nuova.caricata = true;
    t = nuova;
  } else {
    prob.aggiungi(0, "dati della pompa di calore non caricati: il calcolo non è possibile "
                     "finché il file non è corretto");
  }
  prob.invia(m);
}

}  // namespace quintaro
