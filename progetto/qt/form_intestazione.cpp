/*
 * Edits a project header in a modal window: four single-line fields capped at
 * max_caratteri_intestazione characters, and a notes box whose length is checked on every change,
 * which disables Conferma while the notes are over max_caratteri_note. Call imposta with the
 * header to edit. inizia copies that header into the widgets at each activation and clears the
 * confirmed flag. confermaClick rebuilds the header from the widgets and sets the flag, so after
 * Annulla or Esc intestazione() still returns the header that was given. disponi places every
 * widget as a fraction of the screen size.
 */
#include "progetto/qt/form_intestazione.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "progetto/progetto.h"

namespace quintaro {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
// Pasted text may carry control characters the file does not take: a blank in their place
// (lines and tabs are kept in the notes).
std::string s(const QString& q, bool piu_righe = false) {
  QString t = q;
  for (QChar& c : t)
    if ((c.unicode() < 0x20 && !(piu_righe && (c == '\n' || c == '\t'))) || c.unicode() == 0x7f)
      c = ' ';
  return t.toStdString();
}

}  // namespace

TFormIntestazione::TFormIntestazione(QWidget* genitore) : FinestraModale(genitore) {
  const char* testi[] = {"Titolo del progetto", "Committente", "Luogo", "Progettista", "Note"};
  for (int k = 0; k < 5; ++k) etichette[k] = new QLabel(testi[k], this);
  titolo = new QLineEdit(this);
  committente = new QLineEdit(this);
  luogo = new QLineEdit(this);
  progettista = new QLineEdit(this);
  for (QLineEdit* e : {titolo, committente, luogo, progettista})
    e->setMaxLength(static_cast<int>(max_caratteri_intestazione));
  note = new QPlainTextEdit(this);
  avviso = new QLabel(this);
  conferma = new QPushButton("Conferma", this);
  annulla = new QPushButton("Annulla", this);
  conferma->setDefault(true);
  connect(conferma, &QPushButton::clicked, this, &TFormIntestazione::confermaClick);
  connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
  // QPlainTextEdit has no maximum length, so the limit is enforced here instead. With 4001
  // characters the warning shows "4001 caratteri, al più 4000" and Conferma is disabled until the
  // text is shortened.
  connect(note, &QPlainTextEdit::textChanged, this, [this] {
    const auto n = static_cast<std::size_t>(note->toPlainText().size());
    avviso->setText(n > max_caratteri_note
                        ? q("Note troppo lunghe: " + std::to_string(n) + " caratteri, al più " +
                            std::to_string(max_caratteri_note))
                        : QString());
    conferma->setEnabled(n <= max_caratteri_note);
  });
}

void TFormIntestazione::imposta(const Intestazione& i) {
  intestazione_ = i;
  // A confirmation from an earlier use must not count for the new header.
  confermata_ = false;
}

void TFormIntestazione::inizia() {
  setWindowTitle("Intestazione del progetto");
  // The layout callback passes the screen size on to disponi, so the widgets are placed again
  // whenever that size is given.
  a_schermo_intero(this, {0, 0}, [this](QSize s) { disponi(s); });
  titolo->setText(q(intestazione_.titolo));
  committente->setText(q(intestazione_.committente));
  luogo->setText(q(intestazione_.luogo));
  progettista->setText(q(intestazione_.progettista));
  note->setPlainText(q(intestazione_.note));
  // Clearing the flag here means that reopening the window without confirming reports it as not
  // confirmed.
  confermata_ = false;
  titolo->setFocus();
}

void TFormIntestazione::disponi(QSize schermo) {
  const int W = schermo.width(), H = schermo.height();
  // Each row is a twentieth of the screen height, 54 px on a 1080 px screen, and rows are 5 px
  // apart.
  const int alto_riga = H / 20, sinistra = W / 40, larghezza_etichetta = W / 6;
  const int larghezza = frazione(0.6, W);
  int y = H / 30;
  QWidget* campi[] = {titolo, committente, luogo, progettista};
  for (int k = 0; k < 4; ++k) {
    etichette[k]->setGeometry(sinistra, y, larghezza_etichetta, alto_riga);
    campi[k]->setGeometry(sinistra + larghezza_etichetta, y, larghezza, alto_riga);
    y += alto_riga + 5;
  }
  etichette[4]->setGeometry(sinistra, y, larghezza_etichetta, alto_riga);
  note->setGeometry(sinistra + larghezza_etichetta, y, larghezza, frazione(0.4, H));
  y += frazione(0.4, H) + 5;
  avviso->setGeometry(sinistra + larghezza_etichetta, y, larghezza, alto_riga);
  y += alto_riga + 5;
  conferma->setGeometry(sinistra + larghezza_etichetta, y, frazione(0.2, W), frazione(0.06, H));
  // right() is the last pixel column of conferma, so adding 1 and then 5 leaves a 5 px gap.
  annulla->setGeometry(conferma->geometry().right() + 1 + 5, y, frazione(0.2, W), frazione(0.06, H));
  for (QWidget* w : {static_cast<QWidget*>(etichette[0]), static_cast<QWidget*>(etichette[1]),
                     static_cast<QWidget*>(etichette[2]), static_cast<QWidget*>(etichette[3]),
                     static_cast<QWidget*>(etichette[4]), campi[0], campi[1], campi[2], campi[3],
                     static_cast<QWidget*>(note), static_cast<QWidget*>(avviso),
                     static_cast<QWidget*>(conferma), static_cast<QWidget*>(annulla)})
    imposta_font(w, 12);
}

// Only the single-line fields are trimmed; the notes keep their leading and trailing lines.
void TFormIntestazione::confermaClick() {
  intestazione_ = {s(titolo->text().trimmed()), s(committente->text().trimmed()),
                   s(luogo->text().trimmed()), s(progettista->text().trimmed()),
                   s(note->toPlainText(), true)};
  confermata_ = true;
  accept();
}

}  // namespace quintaro
