/*
 * Shared window services: fonts with free fallback faces, Qt's texts in Italian, the message box,
 * the Qt-backed standard dialogs behind Dialoghi, and the save-name and print-destination helpers
 * that ask only through a Dialoghi so a test double can answer. a_schermo_intero attaches one
 * PostoSchermo filter to a window, places it from the frame that cornice_finestra reports (read
 * from the X server when built for X11), and after each showing checks again on moves and resizes
 * until the window is framed and inside the screen. FinestraModale runs inizia on every show the
 * program itself causes.
 */
#include "app/interfaccia.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QLibraryInfo>
#include <QPushButton>
#include <QToolButton>
#include <QTranslator>
#include <algorithm>
#include <cmath>
#include <cctype>
#include <memory>

#ifdef QUINTARO_X11
#include <xcb/xcb.h>
#endif

namespace quintaro {

QFont font_di(const std::string& nome, int punti) {
  std::string m;
  // Through unsigned char so that tolower stays defined for bytes above 127; the lowered name is
  // used only for the comparisons below, never as the family.
  for (unsigned char ch : nome) m += static_cast<char>(std::tolower(ch));
  QString famiglia = QString::fromStdString(nome);
  // The installed faces do not change while the program runs.
  static const QStringList presenti = QFontDatabase::families();
  // An installed family is kept as given, in any case; otherwise "courier new" takes Liberation
  // Mono, "times new roman" Liberation Serif, and every other name Liberation Sans.
  if (!presenti.contains(famiglia, Qt::CaseInsensitive)) {
    if (m == "courier new") famiglia = "Liberation Mono";
    else if (m == "times new roman") famiglia = "Liberation Serif";
    else famiglia = "Liberation Sans";
  }
  QFont f(famiglia);
  f.setPointSize(punti);
  // The monospace hint follows the requested name, so it applies whether Courier New or its
  // replacement was found.
  if (m == "courier new") f.setStyleHint(QFont::Monospace);
  return f;
}

void carica_traduzioni(QApplication& app) {
  // The standard dialogs (files, printing) in Italian when Qt's translations are installed.
  auto* t = new QTranslator(&app);
  // The translator is a child of the application, so it lives as long as the application does; a
  // failed load just leaves Qt's own English texts.
  if (t->load(QLocale(QLocale::Italian, QLocale::Italy), "qtbase", "_",
              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(t);
  // Set whether or not the translations loaded, so QLocale defaults are Italian either way.
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

// Goes through font_di, so where this face is missing Liberation Sans is used.
QFont font_finestra(int punti) { return font_di("MS Sans Serif", punti); }

void imposta_font(QWidget* w, int punti) { w->setFont(font_finestra(punti)); }

void MessaggiFinestra::mostra(const std::string& testo) {
  // With no active window the parent is null and the box opens as a top-level window.
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle("Quintaro");
  box.setIcon(QMessageBox::Information);
  box.setText(QString::fromStdString(testo));
  box.exec();
}

std::optional<QString> DialoghiQt::file_da_salvare(QWidget* genitore, const QString& filtri,
                                                   const QString& proposto) {
  QString scelto;
  // The chosen filter is read but not returned; an empty name means the dialog was cancelled.
  const QString nome = QFileDialog::getSaveFileName(genitore, QString(), proposto, filtri, &scelto);
  if (nome.isEmpty()) return std::nullopt;
  return nome;
}

std::optional<Dialoghi::FileScelto> DialoghiQt::file_e_tipo_da_salvare(QWidget* genitore,
                                                                     const QString& filtri,
                                                                     const QString& proposto) {
  QString tipo;
  const QString nome = QFileDialog::getSaveFileName(genitore, QString(), proposto, filtri, &tipo,
                                                    QFileDialog::DontConfirmOverwrite);
  if (nome.isEmpty()) return std::nullopt;
  return FileScelto{nome, tipo};
}

std::optional<QString> DialoghiQt::file_da_aprire(QWidget* genitore, const QString& filtri,
                                                  const QString& cartella) {
  const QString nome = QFileDialog::getOpenFileName(genitore, QString(), cartella, filtri);
  if (nome.isEmpty()) return std::nullopt;
  return nome;
}

bool DialoghiQt::stampante(QWidget* genitore, QPrinter& stampante) {
  // The dialog edits the printer in place; accepted settings stay in `stampante` for the caller.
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
  // Buttons relabelled in Italian; here Enter answers yes.
  box.button(QMessageBox::Yes)->setText("Sì");
  box.button(QMessageBox::No)->setText("No");
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

bool DialoghiQt::domanda_prudente(QWidget* genitore, const std::string& testo) {
  QMessageBox box(QMessageBox::Warning, "Quintaro", QString::fromStdString(testo),
                  QMessageBox::Yes | QMessageBox::No, genitore);
  box.button(QMessageBox::Yes)->setText("Sì");
  box.button(QMessageBox::No)->setText("No");
  // No is both default and escape button, so Enter and Escape both answer no.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

int Dialoghi::scegli(QWidget*, const std::string&, const std::vector<std::string>&,
                     int predefinito) {
  // The base class shows nothing and replies with the safe answer.
  return predefinito;
}

int DialoghiQt::scegli(QWidget* genitore, const std::string& testo,
                       const std::vector<std::string>& bottoni, int predefinito) {
  QMessageBox box(QMessageBox::Question, "Quintaro", QString::fromStdString(testo),
                  QMessageBox::NoButton, genitore);
  std::vector<QPushButton*> b;
  for (const std::string& t : bottoni)
    b.push_back(box.addButton(QString::fromStdString(t), QMessageBox::ActionRole));
  // Default and escape are set only for an index within `bottoni`.
  if (predefinito >= 0 && predefinito < static_cast<int>(b.size())) {
    box.setDefaultButton(b[static_cast<std::size_t>(predefinito)]);
    box.setEscapeButton(b[static_cast<std::size_t>(predefinito)]);
  }
  box.exec();
  // The reply is the index of the clicked button; e.g. with {"Salva","Scarta","Annulla"} and
  // predefinito 2, Escape clicks "Annulla" and 2 is returned. With no match, predefinito is
  // returned.
  for (std::size_t i = 0; i < b.size(); ++i)
    if (box.clickedButton() == b[i]) return static_cast<int>(i);
  return predefinito;
}

void DialoghiQt::apri_esterno(const QUrl& indirizzo) { QDesktopServices::openUrl(indirizzo); }

// One list per ";;" piece, even an empty one, so indices match filtri.split(";;"). E.g. "Testo
// (*.txt *.TXT);;Tutti (*)" gives {".txt", ".txt"} and {}: "*" has no "*." prefix.
std::vector<QStringList> estensioni_filtri(const QString& filtri) {
  std::vector<QStringList> out;
  for (const QString& f : filtri.split(";;")) {
    QStringList e;
    // Patterns lie between the first "(" and the last ")"; a filter without them yields an empty
    // list.
    const qsizetype a = f.indexOf('('), b = f.lastIndexOf(')');
    if (a >= 0 && b > a)
      for (const QString& m : f.mid(a + 1, b - a - 1).split(' ', Qt::SkipEmptyParts))
        if (m.startsWith("*.")) e << m.mid(1).toLower();
    out.push_back(e);
  }
  return out;
}

std::optional<QString> nome_da_salvare(Dialoghi& d, QWidget* genitore, const QString& filtri,
                                       const QString& proposto) {
  const auto scelto = d.file_e_tipo_da_salvare(genitore, filtri, proposto);
  // An empty name counts as cancelled, as with a dialog returning nothing.
  if (!scelto || scelto->nome.isEmpty()) return std::nullopt;
  const auto estensioni = estensioni_filtri(filtri);
  const QString min = scelto->nome.toLower();
  bool nota = false;
  for (const QStringList& e : estensioni)
    for (const QString& x : e) nota = nota || min.endsWith(x);
  QString nome = scelto->nome;
  if (!nota) {
    const QStringList tipi = filtri.split(";;");
    // E.g. filtri "Testo (*.txt);;PDF (*.pdf)", name "rel", type "PDF (*.pdf)": k is 1 and the
    // name becomes "rel.pdf"; an empty or unknown type gives k = -1 and the first filter's
    // extension.
    const qsizetype k = tipi.indexOf(scelto->tipo);
    const QStringList& e = estensioni[k >= 0 ? static_cast<std::size_t>(k) : 0];
    if (!e.isEmpty()) nome += e.front();
  }
  // Asked here, for the name really written, not for the typed one.
  if (QFileInfo::exists(nome) &&
      !d.domanda_prudente(genitore, "Il file " + nome.toStdString() +
                                        " esiste già.\nSostituirlo?"))
    return std::nullopt;
  return nome;
}

bool destinazione_stampa(Dialoghi& d, Messaggi& m, QWidget* genitore, QPrinter& p,
                         const QString& proposto) {
  // With no printer Qt quietly turns the printer into a PDF writer with no file name,
  // which prints nowhere.
  const bool su_stampante = p.outputFormat() == QPrinter::NativeFormat && p.isValid();
  const bool su_file = p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty();
  if (su_stampante || su_file) return true;
  // Asked with No as the default answer; declining cancels the print.
  if (!d.domanda_prudente(genitore,
                          "Nessuna stampante disponibile: la stampa non può essere eseguita.\n"
                          "Salvare invece un documento PDF?"))
    return false;
  const auto nome = nome_da_salvare(d, genitore, "Documento PDF (*.pdf)", proposto);
  if (!nome) return false;
  // The printer becomes the PDF writer only once a name has been chosen.
  p.setOutputFormat(QPrinter::PdfFormat);
  p.setOutputFileName(*nome);
  // Checked after the printer has been switched; the caller is told false and the user gets the
  // reason.
  if (!QFileInfo(*nome).absoluteDir().exists()) {
    m.mostra("Stampa non eseguita: la cartella di " + nome->toStdString() + " non esiste.");
    return false;
  }
  return true;
}

// E.g. screen (0,0,1366,728), frame left 1, top 30, right 1, bottom 1, corner (0,0): client
// top-left (1,30), size 1364 by 697. Width and height never fall below 1.
QRect area_dentro_schermo(const QRect& schermo, const QMargins& cornice, QPoint angolo) {
  const QPoint alto_sinistra = schermo.topLeft() + angolo +
                               QPoint(cornice.left(), cornice.top());
  const int larghezza = schermo.width() - angolo.x() - cornice.left() - cornice.right();
  const int altezza = schermo.height() - angolo.y() - cornice.top() - cornice.bottom();
  return QRect(alto_sinistra, QSize(std::max(1, larghezza), std::max(1, altezza)));
}

namespace {

#ifdef QUINTARO_X11
// The frame as the X window manager announces it (_NET_FRAME_EXTENTS, device pixels), read
// from the server: Qt keeps the frame it found before the window was framed, and a manager
// that frames a window without moving it tells Qt nothing more.
std::optional<QMargins> cornice_x11(const QWidget* finestra) {
  // Only on the xcb platform: others (offscreen) may answer for X11 with no connection.
  if (!qApp || QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
  const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !finestra->windowHandle() || !finestra->testAttribute(Qt::WA_WState_Created))
    return std::nullopt;
  xcb_connection_t* c = x11->connection();
  if (!c) return std::nullopt;
  static const char nome[] = "_NET_FRAME_EXTENTS";
  // Only-if-exists is 1, so a server where no client created the atom answers XCB_ATOM_NONE; xcb
  // replies are malloc'ed and released here with free.
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atomo(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof nome - 1, nome), nullptr), &std::free);
  if (!atomo || atomo->atom == XCB_ATOM_NONE) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(finestra->winId());
  const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> p(
      xcb_get_property_reply(c, xcb_get_property(c, 0, id, atomo->atom, XCB_ATOM_CARDINAL, 0, 4),
                             nullptr),
      &std::free);
  // The property must be four 32-bit values, 16 bytes; anything else leaves Qt's frame in use.
  if (!p || p->format != 32 || xcb_get_property_value_length(p.get()) != 16) return std::nullopt;
  const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(p.get()));
  // Logical pixels, rounded up: the frame must not end up outside the screen.
  const double r = finestra->devicePixelRatioF();
  const auto logico = [r](std::uint32_t x) { return static_cast<int>(std::ceil(x / r)); };
  // The property is ordered left, right, top, bottom while QMargins takes left, top, right,
  // bottom. E.g. ratio 1.5 and 31 device pixels give ceil(20.67) = 21.
  return QMargins(logico(v[0]), logico(v[2]), logico(v[1]), logico(v[3]));
}
#endif

}  // namespace

QMargins cornice_finestra(const QWidget* finestra, QSize schermo) {
  // Without X11 data the frame is the gap between Qt's frame rectangle and client rectangle on
  // each side.
  const QRect f = finestra->frameGeometry(), g = finestra->geometry();
  QMargins m(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
             f.bottom() - g.bottom());
#ifdef QUINTARO_X11
  if (const auto x = cornice_x11(finestra)) m = *x;
#endif
  // max(0, massimo) keeps std::clamp's lower bound not above its upper one on a very small screen.
  const auto entro = [](int v, int massimo) { return std::clamp(v, 0, std::max(0, massimo)); };
  // E.g. a 1366 by 728 screen caps sides at 341 and top and bottom at 182; a reported top of 800
  // becomes 182, a negative width 0.
  const int mw = schermo.width() / 4, mh = schermo.height() / 4;
  return QMargins(entro(m.left(), mw), entro(m.top(), mh), entro(m.right(), mw),
                  entro(m.bottom(), mh));
}

namespace {

QRect area_utile(const QWidget* finestra) {
  const QScreen* s = finestra->screen();
  if (!s) s = QGuiApplication::primaryScreen();
  // Falls back to the primary screen, then to a fixed 1366 by 768 area at the origin.
  return s ? s->availableGeometry() : QRect(QPoint(0, 0), QSize(1366, 768));
}

// Follows a full-screen window from each showing until the window manager has framed it
// inside the screen.
class PostoSchermo : public QObject {
 public:
  // Child of the window, so it goes away with it; the object name is how a_schermo_intero finds it
  // again.
  PostoSchermo(QWidget* finestra) : QObject(finestra), finestra_(finestra) {
    setObjectName(nome);
    finestra->installEventFilter(this);
  }

  static constexpr const char* nome = "quintaro_posto_schermo";
  QPoint angolo;
  std::function<void(QSize)> disponi;

  void colloca() {
    const QRect schermo = area_utile(finestra_);
    const QMargins cornice = cornice_finestra(finestra_, schermo.size());
    const QRect area = area_dentro_schermo(schermo, cornice, angolo);
    // move() places a window by its frame's corner.
    finestra_->move(area.topLeft() - QPoint(cornice.left(), cornice.top()));
    finestra_->resize(area.size());
    // The layout callback gets the client size, frame excluded.
    if (disponi) disponi(area.size());
  }

 protected:
  // Never consumes an event: the window still receives everything.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o != finestra_) return false;
    switch (e->type()) {
      case QEvent::Show:
        segui();
        break;
      case QEvent::Move:
      case QEvent::Resize:
        if (seguire_ && finestra_->isVisible()) verifica_poi();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // After the event (the window manager's configure comes in several events), or after
  // `ms`: a manager may frame a window without moving it, which brings no event at all.
  void verifica_poi(int ms = 0) {
    // Many Move and Resize events in a row schedule a single check.
    if (in_attesa_) return;
    in_attesa_ = true;
    // The timer's context is this filter, so a pending check is dropped if the filter is
    // destroyed.
    QTimer::singleShot(ms, this, [this] {
      in_attesa_ = false;
      if (!seguire_ || !finestra_->isVisible()) return;
      // A window shown as a child of another window is not placed on the screen.
      if (!finestra_->isWindow()) return;
      const QRect schermo = area_utile(finestra_);
      const QMargins cornice = cornice_finestra(finestra_, schermo.size());
      const QRect voluta = area_dentro_schermo(schermo, cornice, angolo);
      // A null margin means no frame has been seen yet.
      const bool incorniciata = !cornice.isNull();
      const bool giusta = finestra_->geometry() == voluta;
      if (giusta && incorniciata) {
        seguire_ = false;
        return;
      }
      if (giusta) {
        // Not framed yet, or no window manager: look again for a while.
        if (++attese_ <= 60) verifica_poi(50);
        return;
      }
      // At most 8 replacements per showing before following stops.
      if (++correzioni_ > 8) {
        seguire_ = false;  // a manager that will not have it: leave the window as it is
        return;
      }
      colloca();
      verifica_poi(50);
    });
  }

  QWidget* finestra_;
  bool seguire_ = false, in_attesa_ = false;

 public:
  // Placed again from a showing (windows place themselves as they are shown, before this
  // filter could see the Show event): follow until framed.
  void segui() {
    // Both limits start over at each showing.
    correzioni_ = attese_ = 0;
    seguire_ = true;
    if (finestra_->isVisible()) verifica_poi();
  }

 private:
  int correzioni_ = 0, attese_ = 0;
};

}  // namespace

void a_schermo_intero(QWidget* finestra, QPoint angolo, std::function<void(QSize)> disponi) {
  // Reusing the filter means repeated calls, such as from inizia on every show, never stack
  // filters; corner and layout callback are replaced by the latest call.
  QObject* o = finestra->findChild<QObject*>(PostoSchermo::nome, Qt::FindDirectChildrenOnly);
  auto* p = o ? static_cast<PostoSchermo*>(o) : new PostoSchermo(finestra);
  p->angolo = angolo;
  p->disponi = std::move(disponi);
  p->colloca();
  p->segui();
}

void FinestraModale::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Spontaneous show events come from the window system, not from show(), so only the program's
  // own showings reset the window.
  if (!e->spontaneous()) inizia();
}

FrecceUpDown::FrecceUpDown(int minimo, int massimo, QWidget* genitore)
    : QWidget(genitore), minimo_(minimo), massimo_(massimo), posizione_(minimo) {
  giu_ = new QToolButton(this);
  giu_->setArrowType(Qt::LeftArrow);
  // Auto-repeat keeps stepping while an arrow is held down.
  giu_->setAutoRepeat(true);
  su_ = new QToolButton(this);
  su_->setArrowType(Qt::RightArrow);
  su_->setAutoRepeat(true);
  connect(giu_, &QToolButton::clicked, this, [this] { imposta_posizione(posizione_ - 1); });
  connect(su_, &QToolButton::clicked, this, [this] { imposta_posizione(posizione_ + 1); });
}

void FrecceUpDown::imposta_posizione(int p) {
  p = std::clamp(p, minimo_, massimo_);
  // No signal when the clamped value is unchanged, so pressing at either end emits nothing.
  if (p == posizione_) return;
  posizione_ = p;
  emit cambiata(p);
}

void FrecceUpDown::resizeEvent(QResizeEvent*) {
  const int meta = width() / 2;
  giu_->setGeometry(0, 0, meta, height());
  // The right button takes the remaining width, including an odd pixel.
  su_->setGeometry(meta, 0, width() - meta, height());
}

}  // namespace quintaro
