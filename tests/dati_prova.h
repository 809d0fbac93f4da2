// A small in-memory data set for season tests: one brick wall, a flat heat pump and a
// zone-E province 38 whose hourly climate is a smooth cold winter.
#pragma once
#include <cmath>
#include <memory>

#include "data/dati.h"
#include "engine/pompa_calore.h"

namespace quintaro::test {

// Each call returns a fresh data set, with gradi_giorno copied into every province.
inline std::unique_ptr<Dati> dati_prova(std::uint16_t gradi_giorno = 2500) {
  auto d = std::make_unique<Dati>();
  // Materials are 1-based, and the walls below refer to them by code: 1 INTONACO, 2 MATTONE PIENO,
  // 3 POLISTIRENE.
  d->n_materiali = 3;
  d->materiali[1] = {"INTONACO", 0.9, 1000, 1800, {}};
  d->materiali[2] = {"MATTONE PIENO", 0.72, 840, 1800, {}};
  d->materiali[3] = {"POLISTIRENE", 0.04, 1450, 25, {}};
  d->n_pareti = 3;
  // Sets only text, conductivity, thickness and code. sezione_parete stops at the first empty
  // material text, so layers start at 1 with no gaps.
  auto strato = [](Tparete& p, int j, const char* nome, double l, double s, int cod) {
    p.materiale[j] = nome;
    p.lambda_cond[j] = l;
    p.spessore[j] = s;
    p.codice[j] = cod;
  };
  d->pareti[1].nome = "MATTONE 250";
  strato(d->pareti[1], 1, "MATTONE PIENO", 0.72, 250, 2);
  d->pareti[2].nome = "MATTONE ISOLATO";
  strato(d->pareti[2], 1, "POLISTIRENE", 0.04, 80, 3);
  strato(d->pareti[2], 2, "MATTONE PIENO", 0.72, 120, 2);
  d->pareti[3].nome = "CON INTONACO SOTTILE";  // unstable at 240 s
  strato(d->pareti[3], 1, "INTONACO", 0.9, 15, 1);
  strato(d->pareti[3], 2, "MATTONE PIENO", 0.72, 250, 2);
  // Four rows by three columns of sample values, copied into rows 2..5 and columns 1..3 of both
  // heat-pump tables before estrapola_righe runs.
  const double potenza[4][3] = {{6, 5.5, 5}, {7.5, 7, 6.5}, {9, 8.5, 8}, {10, 9.5, 9}};
  const double cop[4][3] = {{2.7, 2.2, 1.8}, {3.7, 3.0, 2.4}, {4.7, 3.8, 3.0}, {5.3, 4.3, 3.4}};
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 3; ++i) {
      d->pdc.tab_potenza[2 + j][1 + i] = potenza[j][i];
      d->pdc.tab_cop[2 + j][1 + i] = cop[j][i];
    }
  estrapola_righe(d->pdc);
  d->pdc.caricata = true;
  // All 60 provinces are identical, so any number from 1 to 60 gives the same climate and the
  // design temperature −5.
  d->n_province = 60;
  for (int p = 1; p <= 60; ++p) {
    d->province[p].nome = "PROVA";
    d->province[p].gradi_giorno = gradi_giorno;
    d->province[p].temperatura_progetto = -5;
    for (std::uint32_t h = 1; h <= ore_anno; ++h) {
      // Yearly swing (coldest mid-January) and a daily swing, rounded to 0.1 C.
      const double anno = 12 - 10 * std::cos(2 * M_PI * (h - 400.0) / 8760);
      const double giorno = 3 * std::sin(2 * M_PI * ((h % 24) - 9.0) / 24);
      // Each province owns a block offset by (p − 1) × ore_anno, with hours counted from 1.
      d->clima_province[(p - 1) * ore_anno + h] = std::round((anno + giorno) * 10) / 10;
    }
    d->ore_caricate[p] = ore_anno;
  }
  return d;
}

}  // namespace quintaro::test

#include <fstream>
#include <string>

#include "data/archivio.h"
#include "common/formato.h"
#include "common/messaggi.h"
#include "common/testo.h"

namespace quintaro::test {

// Writes the test data set as a data folder (the same files the program ships); with
// `province` > 0 only that many provinces, each with its climate year.
inline void scrivi_dati_prova(const std::string& cartella, std::uint16_t gradi_giorno = 2500,
                              std::uint16_t province = 0) {
  auto d = dati_prova(gradi_giorno);
  // Lowering n_province limits both province.csv and totalew.txt to the first provinces.
  if (province > 0) d->n_province = province;
  d->cartella_dati = cartella;
  auto scrivi = [&](const std::string& nome, const std::string& testo) {
    std::ofstream f(cartella + nome, std::ios::binary);
    f << a_cp1252(testo);
  };
  // One semicolon-separated line per material with CRLF endings, with the specific heat written
  // before the density.
  std::string mat;
  for (int k = 1; k <= d->n_materiali; ++k) {
    const auto& m = d->materiali[k];
    mat += m.nome + ";" + fr(m.lambda, 0, 3) + ";" + fr(m.calore_spec, 0, 0) + ";" +
           fr(m.massa_vol, 0, 0) + "\r\n";
  }
  scrivi("materiali.csv", mat);
  // Messages from salva_pareti are collected here and then dropped.
  MessaggiRaccolti muti;
  salva_pareti(*d, muti);
  std::string pdc = "Pompa di prova\r\n";
  // Writes the power table and then the COP table, each as one line of the 12 values from rows
  // 2..5 and columns 1..3.
  for (const auto* T : {&d->pdc.tab_potenza, &d->pdc.tab_cop}) {
    for (int j = 2; j <= 5; ++j)
      for (int i = 1; i <= 3; ++i) pdc += fr((*T)[j][i], 0, 2) + ";";
    pdc += "\r\n";
  }
  scrivi("ilmiocompressore.csv", pdc);
  std::string prov, clima, riga;
  for (int p = 1; p <= d->n_province; ++p) {
    // A 41-column fixed-width record: "PROVA" at column 3, " -5.0" at 29 (matching
    // temperatura_progetto), and the degree-days at 35.
    std::string r(41, ' ');
    r.replace(0, 2, "PR");
    r.replace(3, 5, "PROVA");
    r.replace(22, 4, "  10");
    r.replace(29, 5, " -5.0");
    r.replace(35, 4, std::to_string(gradi_giorno));
    prov += r + "\r\n";
    // One line per hour, built by codifica_temperatura from the stored value and the hour number.
    for (std::uint32_t h = 1; h <= ore_anno; ++h) {
      codifica_temperatura(d->clima_province[(p - 1) * ore_anno + h], h, riga);
      clima += riga + "\r\n";
    }
  }
  scrivi("province.csv", prov);
  scrivi("totalew.txt", clima);
}

}  // namespace quintaro::test
