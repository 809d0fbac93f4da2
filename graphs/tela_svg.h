// Canvas that builds an SVG document. Consecutive lines with the same pen become one path.
#pragma once
#include <string>

#include "graphs/tela.h"

namespace quintaro {

class TelaSvg : public Tela {
 public:
  TelaSvg(int larghezza, int altezza);

  void pulisci(int larghezza, int altezza) override;
  void muovi(int x, int y) override;
  void traccia(int x, int y) override;
  void ellisse(int x1, int y1, int x2, int y2) override;
  void rettangolo_pieno(int x1, int y1, int x2, int y2, Colore riempimento) override;
  void testo(int x, int y, const std::string& utf8) override;
  void colore_penna(Colore c) override;
  void spessore_penna(int pixel) override;
  void nome_font(const std::string& nome) override;
  void dimensione_font(int punti) override;
  void colore_font(Colore c) override;
  void disco(int x1, int y1, int x2, int y2, Colore riempimento) override;
  void poligono(const std::vector<std::pair<int, int>>& punti, Colore riempimento) override;

  // The complete document (UTF-8).
  std::string documento();

 private:
  void chiudi_tracciato();

  int larghezza_, altezza_;
  std::string corpo_;
  std::string tracciato_;  // path being built
  int px_ = 0, py_ = 0;
  int fine_x_ = 0, fine_y_ = 0;  // last point of the open path
  Colore penna_{}, font_{};
  int spessore_ = 1, dimensione_ = 8;
  std::string nome_ = "TIMES NEW ROMAN";
};

}  // namespace quintaro
