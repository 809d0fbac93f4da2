// Canvas that paints with a QPainter (graph window, PNG files through QImage).
// Text needs a QGuiApplication.
#pragma once
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>

#include "graphs/tela.h"

namespace quintaro {

class TelaQt : public Tela {
 public:
  // The painter must stay active while the canvas is used.
  explicit TelaQt(QPainter& p);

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

 private:
  void aggiorna_penna();

  QPainter* p_;
  int px_ = 0, py_ = 0;
  QColor penna_{Qt::black}, font_colore_{Qt::black};
  int spessore_ = 1;
  QFont font_;
};

}  // namespace quintaro
