#include "graphs/qt/tela_qt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPolygon>
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <QString>

namespace quintaro {

namespace {
QColor qcolore(Colore c) { return QColor(c.r, c.g, c.b); }

// Faces shipped in "font" beside the program (the Windows build carries the Liberation
// faces there), so the charts draw the face their text widths are measured in on every
// system. Without that folder (Linux, where the faces are installed) nothing is done.
void carica_font_distribuiti() {
  static std::once_flag fatto;
  std::call_once(fatto, [] {
    if (!QCoreApplication::instance()) return;
    const QDir d(QCoreApplication::applicationDirPath() + "/font");
    for (const QString& f : d.entryList({"*.ttf"}, QDir::Files))
      QFontDatabase::addApplicationFont(d.filePath(f));
  });
}
}  // namespace

TelaQt::TelaQt(QPainter& p) : p_(&p) {
  carica_font_distribuiti();
  font_.setFamily(QString::fromStdString(famiglia_font("TIMES NEW ROMAN")));
  font_.setPixelSize(pixel_font(8));
  p_->setRenderHint(QPainter::Antialiasing, true);
  p_->setRenderHint(QPainter::TextAntialiasing, true);
  p_->setBrush(Qt::NoBrush);
  aggiorna_penna();
}

void TelaQt::aggiorna_penna() {
  QPen pen(penna_);
  pen.setWidth(spessore_);
  // Thick lines of the window canvas have round ends and joins.
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p_->setPen(pen);
}

void TelaQt::pulisci(int larghezza, int altezza) {
  p_->fillRect(0, 0, larghezza, altezza, Qt::white);
}

void TelaQt::muovi(int x, int y) {
  px_ = x;
  py_ = y;
}

void TelaQt::traccia(int x, int y) {
  p_->drawLine(px_, py_, x, y);
  px_ = x;
  py_ = y;
}

void TelaQt::ellisse(int x1, int y1, int x2, int y2) {
  p_->drawEllipse(QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized());
}

void TelaQt::rettangolo_pieno(int x1, int y1, int x2, int y2, Colore riempimento) {
  // Same extent as the SVG rect: x1..x2 exclusive of the far edge.
  p_->fillRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1),
               qcolore(riempimento));
}

void TelaQt::disco(int x1, int y1, int x2, int y2, Colore riempimento) {
  p_->save();
  p_->setBrush(qcolore(riempimento));
  p_->drawEllipse(QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized());
  p_->restore();
}

void TelaQt::poligono(const std::vector<std::pair<int, int>>& punti, Colore riempimento) {
  if (punti.empty()) return;
  QPolygon poli;
  poli.reserve(static_cast<qsizetype>(punti.size()));
  for (const auto& [x, y] : punti) poli << QPoint(x, y);
  p_->save();
  p_->setBrush(qcolore(riempimento));
  p_->drawPolygon(poli);
  p_->restore();
}

void TelaQt::testo(int x, int y, const std::string& utf8) {
  p_->save();
  p_->setFont(font_);
  p_->setPen(font_colore_);
  const QFontMetrics m(font_, p_->device());
  p_->drawText(x, y + m.ascent(), QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  p_->restore();
}

void TelaQt::colore_penna(Colore c) {
  penna_ = qcolore(c);
  aggiorna_penna();
}

void TelaQt::spessore_penna(int pixel) {
  spessore_ = pixel;
  aggiorna_penna();
}

void TelaQt::nome_font(const std::string& nome) {
  font_.setFamily(QString::fromStdString(famiglia_font(nome)));
}

void TelaQt::dimensione_font(int punti) { font_.setPixelSize(std::max(1, pixel_font(punti))); }

void TelaQt::colore_font(Colore c) { font_colore_ = qcolore(c); }

}  // namespace quintaro
