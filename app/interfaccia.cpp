#include "app/interfaccia.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QShowEvent>
#include <QLibraryInfo>
#include <QPushButton>
#include <QToolButton>
#include <QTranslator>
#include <algorithm>
#include <cctype>

namespace quintaro {

QSize dimensione_schermo() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->availableGeometry().size() : QSize(1366, 768);
}

QPoint origine_schermo() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->availableGeometry().topLeft() : QPoint(0, 0);
}

QFont font_di(const std::string& nome, int punti) {
  std::string m;
  for (unsigned char ch : nome) m += static_cast<char>(std::tolower(ch));
  QString famiglia = QString::fromStdString(nome);
  // The installed faces do not change while the program runs.
  static const QStringList presenti = QFontDatabase::families();
  if (!presenti.contains(famiglia, Qt::CaseInsensitive)) {
    if (m == "courier new") famiglia = "Liberation Mono";
    else if (m == "times new roman") famiglia = "Liberation Serif";
    else famiglia = "Liberation Sans";
  }
  QFont f(famiglia);
  f.setPointSize(punti);
  if (m == "courier new") f.setStyleHint(QFont::Monospace);
  return f;
}

void carica_traduzioni(QApplication& app) {
  // The standard dialogs (files, printing) in Italian when Qt's translations are installed.
  auto* t = new QTranslator(&app);
  if (t->load(QLocale(QLocale::Italian, QLocale::Italy), "qtbase", "_",
              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(t);
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

QFont font_finestra(int punti) { return font_di("MS Sans Serif", punti); }

void imposta_font(QWidget* w, int punti) { w->setFont(font_finestra(punti)); }

void MessaggiFinestra::mostra(const std::string& testo) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle("Quintaro");
  box.setIcon(QMessageBox::Information);
  box.setText(QString::fromStdString(testo));
  box.exec();
}

std::optional<QString> DialoghiQt::file_da_salvare(QWidget* genitore, const QString& filtri,
                                                   const QString& proposto) {
  QString scelto;
  const QString nome = QFileDialog::getSaveFileName(genitore, QString(), proposto, filtri, &scelto);
  if (nome.isEmpty()) return std::nullopt;
  return nome;
}

bool DialoghiQt::stampante(QWidget* genitore, QPrinter& stampante) {
  QPrintDialog d(&stampante, genitore);
  return d.exec() == QDialog::Accepted;
}

bool DialoghiQt::pagina(QWidget* genitore, QPrinter& stampante) {
  QPageSetupDialog d(&stampante, genitore);
  return d.exec() == QDialog::Accepted;
}

bool DialoghiQt::domanda(QWidget* genitore, const std::string& testo) {
  QMessageBox box(QMessageBox::Question, "Quintaro", QString::fromStdString(testo),
                  QMessageBox::Yes | QMessageBox::No, genitore);
  box.button(QMessageBox::Yes)->setText("Sì");
  box.button(QMessageBox::No)->setText("No");
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

int Dialoghi::scegli(QWidget*, const std::string&, const std::vector<std::string>&,
                     int predefinito) {
  return predefinito;
}

int DialoghiQt::scegli(QWidget* genitore, const std::string& testo,
                       const std::vector<std::string>& bottoni, int predefinito) {
  QMessageBox box(QMessageBox::Question, "Quintaro", QString::fromStdString(testo),
                  QMessageBox::NoButton, genitore);
  std::vector<QPushButton*> b;
  for (const std::string& t : bottoni)
    b.push_back(box.addButton(QString::fromStdString(t), QMessageBox::ActionRole));
  if (predefinito >= 0 && predefinito < static_cast<int>(b.size())) {
    box.setDefaultButton(b[static_cast<std::size_t>(predefinito)]);
    box.setEscapeButton(b[static_cast<std::size_t>(predefinito)]);
  }
  box.exec();
  for (std::size_t i = 0; i < b.size(); ++i)
    if (box.clickedButton() == b[i]) return static_cast<int>(i);
  return predefinito;
}

void DialoghiQt::apri_esterno(const QUrl& indirizzo) { QDesktopServices::openUrl(indirizzo); }

void FinestraModale::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!e->spontaneous()) inizia();
}

FrecceUpDown::FrecceUpDown(int minimo, int massimo, QWidget* genitore)
    : QWidget(genitore), minimo_(minimo), massimo_(massimo), posizione_(minimo) {
  giu_ = new QToolButton(this);
  giu_->setArrowType(Qt::LeftArrow);
  giu_->setAutoRepeat(true);
  su_ = new QToolButton(this);
  su_->setArrowType(Qt::RightArrow);
  su_->setAutoRepeat(true);
  connect(giu_, &QToolButton::clicked, this, [this] { imposta_posizione(posizione_ - 1); });
  connect(su_, &QToolButton::clicked, this, [this] { imposta_posizione(posizione_ + 1); });
}

void FrecceUpDown::imposta_posizione(int p) {
  p = std::clamp(p, minimo_, massimo_);
  if (p == posizione_) return;
  posizione_ = p;
  emit cambiata(p);
}

void FrecceUpDown::resizeEvent(QResizeEvent*) {
  const int meta = width() / 2;
  giu_->setGeometry(0, 0, meta, height());
  su_->setGeometry(meta, 0, width() - meta, height());
}

}  // namespace quintaro
