// Writes the charts of three made-up runs — hourly output of example 1, cycle output
// ("cicli/bilanci termici", dt 240 s) and a power distribution of 49 classes — as SVG
// and PNG, plus copies of the PNGs with the exit button of the graph window outlined.
//   quintaro-grafici-demo [cartella] [larghezza altezza]
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>

#include "common/messaggi.h"
#include "data/dati.h"
#include "engine/stato.h"
#include "graphs/file_svg.h"
#include "graphs/qt/file_grafici.h"

using namespace quintaro;

namespace {

void distribuzione(Calcolo& c) {
  c.n_classi = 49;
  const double w_max = 5200, s = w_max / 49;
  double somma = 0;
  for (int k = 1; k <= 49; ++k) {
    const double z = (k - 14.0) / 7.0;
    c.serie_perc[k] = std::exp(-z * z / 2);
    somma += c.serie_perc[k];
  }
  for (int k = 1; k <= 49; ++k) {
    c.serie_classi[k] = (k - 0.5) * s;
    c.serie_perc[k] = 100 * c.serie_perc[k] / somma;
  }
}

void orario(Calcolo& c) {
  const double pi = std::numbers::pi;
  c.out_orario = true;
  c.esempio_corr = 1;
  c.n_punti = 72;
  for (int k = 1; k <= 72; ++k) {
    const double giorno = std::sin(2 * pi * (k - 9) / 24.0);
    c.serie_tempo[k] = k;
    c.serie_te[k] = 3 + 5 * giorno - 0.03 * k;
    c.serie_ta[k] = 20 + 0.3 * std::sin(2 * pi * k / 7.0);
    c.serie_prop[k] = 50 - 50 * std::sin(2 * pi * k / 7.0);
    c.serie_int[k] = 30 + 25 * std::cos(2 * pi * k / 11.0);
    c.serie_tot[k] = std::min(100.0, c.serie_prop[k] + c.serie_int[k]);
    const double perdita = (20 - c.serie_te[k]) * 0.45 * 100 * 3.6;  // kJ in one hour
    c.serie_qent[k] = -perdita * (1 + 0.1 * giorno);
    c.serie_qusc[k] = -perdita * 0.85;
  }
  distribuzione(c);
}

void cicli(Calcolo& c) {
  const double pi = std::numbers::pi;
  c.out_bilanci = true;
  c.esempio_corr = 2;
  c.dt = 240;
  c.n_punti = 1080;
  double area = 0;
  for (int k = 1; k <= 1080; ++k) {
    c.serie_tempo[k] = k * c.dt / 60;
    c.serie_te[k] = 2 + 4 * std::sin(2 * pi * (k - 135) / 360.0);
    const double ta = 20 + 0.3 * std::sin(2 * pi * k / 40.0);
    c.serie_ta[k] = std::clamp(ta, 19.7, 20.3);
    c.serie_prop[k] = 100 * (20.3 - c.serie_ta[k]) / 0.6;
    area += (20 - c.serie_ta[k]) * c.dt;
    c.serie_int[k] = std::min(100.0, 100 / (0.6 * 20 * 60) * area * 0.2 + 20);
    c.serie_tot[k] = std::clamp(c.serie_prop[k] + c.serie_int[k], 0.0, 100.0);
    c.serie_qent[k] = -(20 - c.serie_te[k]) * 0.45 * 100 * c.dt / 1000;
    c.serie_qusc[k] = -(c.serie_ta[k] - 15) * 7 * 100 * c.dt / 1000 * 0.1;
  }
  distribuzione(c);
}

// The exit button of the graph window, to see that nothing lies under it.
void con_uscita(const std::string& png, int larghezza, int altezza) {
  QImage img(QString::fromStdString(png));
  QPainter p(&img);
  p.setPen(QPen(QColor(0, 0, 255), 1, Qt::DashLine));
  p.drawRect(static_cast<int>(0.35 * larghezza), altezza - 70, static_cast<int>(0.3 * larghezza),
             static_cast<int>(0.04 * altezza));
  p.end();
  std::string uscita = png.substr(0, png.size() - 4) + "_con_uscita.png";
  img.save(QString::fromStdString(uscita));
}

}  // namespace

int main(int argc, char** argv) {
  // No Qt application here: scrivi_grafici makes its own, as in a batch program.
  const std::string cartella = argc > 1 ? argv[1] : "grafici_demo";
  const int larghezza = argc > 3 ? std::atoi(argv[2]) : 1600;
  const int altezza = argc > 3 ? std::atoi(argv[3]) : 900;
  MessaggiRaccolti msg;
  auto dati = std::make_unique<Dati>();
  int stato = 0;
  for (auto riempi : {orario, cicli}) {
    auto c = std::make_unique<Calcolo>(*dati, msg);
    riempi(*c);
    const EsitoGrafici e = scrivi_grafici(*c, cartella, "demo", larghezza, altezza);
    for (const auto& f : e.file) {
      std::printf("%s\n", f.c_str());
      if (f.ends_with(".png")) con_uscita(f, larghezza, altezza);
    }
    if (!e.ok) {
      std::fprintf(stderr, "%s\n", e.errore.c_str());
      stato = 1;
    }
  }
  return stato;
}
