/*
 * Builds and runs the output options dialog: five exclusive output kinds, a group of one to three
 * days, and arrows for the starting day and month. Every change of kind or days recomputes the
 * warning and the lines under the kinds from the current choice and dt_calcolo. inizia resets
 * texts and start-up values at each activation, then applies proposta or else the last confirmed
 * choice; disponi places everything for the screen size. Calcola records day, month and
 * confirmation and remembers the choice in ultima_, while the exit button and reject leave the
 * window unconfirmed, so scelta returns nullopt. Callers set dt_calcolo and proposta before exec
 * and read scelta after it.
 */
#include "app/form_scelta.h"

#include <QButtonGroup>
#include <algorithm>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include "app/interfaccia.h"
#include "common/formato.h"

namespace quintaro {

TForm4::TForm4(QWidget* genitore) : FinestraModale(genitore) {
  RadioButton1 = new QRadioButton(this);
  RadioButton2 = new QRadioButton(this);
  RadioButton3 = new QRadioButton(this);
  RadioButton4 = new QRadioButton(this);
  RadioButton5 = new QRadioButton(this);
  RadioGroup1 = new QGroupBox(this);
  gruppo_giorni = new QButtonGroup(this);
  const char* voci[3] = {"1 gg", "2 gg", "3 gg"};
  for (int k = 0; k < 3; ++k) {
    giorni[k] = new QRadioButton(voci[k], RadioGroup1);
    // Group ids 0 to 2 are the buttons' positions; numero_giorni turns an id into days as id + 1.
    gruppo_giorni->addButton(giorni[k], k);
  }
  Label1 = new QLabel(this);
  Label2 = new QLabel(this);
  Label3 = new QLabel(this);
  Label4 = new QLabel(this);
  UpDown1 = new FrecceUpDown(1, 31, this);
  UpDown2 = new FrecceUpDown(1, 12, this);
  BitBtn1 = new QPushButton(this);
  BitBtn2 = new QPushButton(this);
  // With autoDefault off, Enter does not press whichever of the two buttons has focus.
  BitBtn1->setAutoDefault(false);
  BitBtn2->setAutoDefault(false);
  avviso = new QLabel(this);
  avviso->setWordWrap(true);
  QPalette rosso = avviso->palette();
  rosso.setColor(QPalette::WindowText, Qt::darkRed);
  avviso->setPalette(rosso);
  for (QLabel*& l : descrizioni) {
    l = new QLabel(this);
    QPalette grigio = l->palette();
    grigio.setColor(QPalette::WindowText, QColor(70, 70, 70));
    l->setPalette(grigio);
  }
  // Any change of output kind or of day count refreshes the warning and the descriptions.
  for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5})
    connect(r, &QRadioButton::toggled, this, &TForm4::aggiorna_avviso);
  connect(gruppo_giorni, &QButtonGroup::idToggled, this, &TForm4::aggiorna_avviso);
  connect(UpDown1, &FrecceUpDown::cambiata, this, [this](int p) { Label1->setText(QString::fromStdString(fi(p, 2))); });
  connect(UpDown2, &FrecceUpDown::cambiata, this, [this](int p) { Label2->setText(QString::fromStdString(fi(p, 2))); });
  connect(BitBtn1, &QPushButton::clicked, this, &TForm4::BitBtn1Click);
  // The exit button goes through vai_fine, which also clears the day choice.
  connect(BitBtn2, &QPushButton::clicked, this, &TForm4::vai_fine);
}

void TForm4::disponi(QSize schermo) {
  const int W = schermo.width(), H = schermo.height();
  int alto = 10;
  QRadioButton* const tipi[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4,
                                RadioButton5};
  for (int k = 0; k < 5; ++k) {
    QRadioButton* r = tipi[k];
    r->setGeometry(10, alto, frazione(0.2, W), frazione(0.045, H));
    imposta_font(r, 14);
    // The line under the choice, indented to its caption.
    imposta_font(descrizioni[k], 10);
    const int h = descrizioni[k]->fontMetrics().height() + 2;
    descrizioni[k]->setGeometry(34, r->geometry().bottom() + 1, frazione(0.65, W), h);
    alto = descrizioni[k]->geometry().bottom() + 1 + 8;
  }
  RadioGroup1->setGeometry(10, alto, frazione(0.2, W), frazione(0.15, H));
  imposta_font(RadioGroup1, 14);
  // The three items share the group's inner height below its caption.
  const int testa = RadioGroup1->fontMetrics().height() + 4;
  // Example: a 120 px group whose caption font is 16 px high has testa 20 and leaves (120 - 20 -
  // 4) / 3 = 32 px for each day item.
  const int riga = (RadioGroup1->height() - testa - 4) / 3;
  for (int k = 0; k < 3; ++k) giorni[k]->setGeometry(10, testa + k * riga, RadioGroup1->width() - 20, riga);
  const int lw = frazione(0.1, W), lh = frazione(0.05, H);
  // Right of the lines under the choices.
  Label1->setGeometry(frazione(0.68, W), H / 6, lw, lh);
  Label3->setGeometry(Label1->geometry().right() + 1 + 5, H / 6, lw * 2, lh);
  UpDown1->setGeometry(Label1->x(), Label1->geometry().bottom() + 1 + 5, frazione(0.05, W),
                       frazione(0.1, H));
  Label2->setGeometry(Label1->x(), UpDown1->geometry().bottom() + 1 + 5, lw, lh);
  Label4->setGeometry(Label1->geometry().right() + 1 + 5, Label2->y(), lw * 2, lh);
  UpDown2->setGeometry(Label1->x(), Label2->geometry().bottom() + 1 + 5, frazione(0.05, W),
                       frazione(0.1, H));
  for (QLabel* l : {Label1, Label2, Label3, Label4}) imposta_font(l, 18);
  // The buttons sit 25 px under the day group and the warning 15 px under the buttons.
  const int bt = RadioGroup1->geometry().bottom() + 1 + 25;
  BitBtn1->setGeometry(10, bt, W / 8, frazione(0.1, H));
  BitBtn2->setGeometry(BitBtn1->geometry().right() + 1 + 10, bt, static_cast<int>(W / 3.5),
                       frazione(0.1, H));
  imposta_font(BitBtn1, 18);
  imposta_font(BitBtn2, 18);
  avviso->setGeometry(10, BitBtn1->geometry().bottom() + 1 + 15, W - 20, frazione(0.1, H));
  imposta_font(avviso, 14);
}

void TForm4::inizia() {
  setWindowTitle("Scelta output calcolo");
  a_schermo_intero(this, {1, 1}, [this](QSize s) { disponi(s); });
  // Start-up texts and values are set again at every activation, before any proposal or last
  // choice replaces them.
  RadioButton1->setText("cicli/bilanci termici");
  RadioButton2->setText("cicli/temperature nodi");
  RadioButton3->setText("orario");
  RadioButton4->setText("solo bilanci globali");
  RadioButton5->setText("valori critici");
  RadioButton3->setChecked(true);
  RadioGroup1->setTitle("numero giorni ");
  RadioGroup1->setVisible(true);
  giorni[0]->setChecked(true);
  Label3->setText("giorno iniziale");
  Label4->setText("mese");
  UpDown1->imposta_posizione(22);
  UpDown2->imposta_posizione(12);
  Label1->setText(QString::fromStdString(fi(UpDown1->posizione(), 2)));
  Label2->setText(QString::fromStdString(fi(UpDown2->posizione(), 2)));
  BitBtn1->setText("Calcola");
  BitBtn2->setText("Esci senza effettuare il calcolo");
  // An open project's output, kind and days, as it was saved; else the user's last choice
  // (the start-up values hold only until the first run).
  if (const auto& da = proposta ? proposta : ultima_) {
    // Indexed by static_cast<int>(da->uscita), so reordering this array or the enum changes which
    // button a saved choice checks.
    QRadioButton* tipo[] = {RadioButton4, RadioButton5, RadioButton3, RadioButton2, RadioButton1};
    tipo[static_cast<int>(da->uscita)]->setChecked(true);
    // A day count outside 1 to 3 leaves the start-up single day checked.
    if (da->n_giorni >= 1 && da->n_giorni <= 3) giorni[da->n_giorni - 1]->setChecked(true);
    UpDown1->imposta_posizione(da->giorno);
    UpDown2->imposta_posizione(da->mese);
    Label1->setText(QString::fromStdString(fi(UpDown1->posizione(), 2)));
    Label2->setText(QString::fromStdString(fi(UpDown2->posizione(), 2)));
  }
  // Each activation starts unconfirmed, so leaving without Calcola gives nullopt even after an
  // earlier confirmed run.
  confermato_ = false;
  aggiorna_avviso();
}

void TForm4::aggiorna_avviso() {
  SceltaCalcolo s;
  // With no kind checked this falls back to bilanci_globali.
  s.uscita = RadioButton1->isChecked()   ? Uscita::bilanci
             : RadioButton2->isChecked() ? Uscita::nodi
             : RadioButton3->isChecked() ? Uscita::orario
             : RadioButton5->isChecked() ? Uscita::critici
                                         : Uscita::bilanci_globali;
  s.n_giorni = static_cast<std::uint16_t>(numero_giorni());
  // Here n_giorni may be 0 when no day count is chosen, unlike the descriptions below.
  avviso->setText(QString::fromStdString(avviso_tabella_lunga(s, dt_calcolo)));
  // Lines counted for the days chosen (one when none is chosen yet).
  const auto n = static_cast<std::uint16_t>(std::max(1, numero_giorni()));
  const Uscita tipi[] = {Uscita::bilanci, Uscita::nodi, Uscita::orario, Uscita::bilanci_globali,
                         Uscita::critici};
  for (int k = 0; k < 5; ++k) {
    const QString t = QString::fromStdString(descrizione_uscita(tipi[k], n, dt_calcolo));
    descrizioni[k]->setText(t);
    descrizioni[k]->setToolTip(t);  // whole, should a small screen cut the line
  }
}

int TForm4::numero_giorni() const {
  const int id = gruppo_giorni->checkedId();
  // checkedId is -1 when no button is checked, which gives 0; ids 0, 1 and 2 give 1, 2 and 3 days.
  return id < 0 ? 0 : id + 1;
}

void TForm4::BitBtn1Click() {
  // Day and month are captured here, so scelta reports them as they were at Calcola.
  giorno_ = static_cast<std::uint16_t>(UpDown1->posizione());
  mese_ = static_cast<std::uint16_t>(UpDown2->posizione());
  // Calcola with no day count closes the window unconfirmed, which cancels the run just as the
  // exit button does.
  confermato_ = numero_giorni() > 0;
  // Set only after confermato_ is true, because scelta returns nullopt otherwise.
  if (confermato_) ultima_ = scelta();
  accept();
}

void TForm4::vai_fine() {
  // Exclusivity is switched off for a moment because an exclusive group won't uncheck its checked
  // button; with none checked, the day count reads 0 until inizia checks the first again.
  gruppo_giorni->setExclusive(false);
  for (QRadioButton* g : giorni) g->setChecked(false);
  gruppo_giorni->setExclusive(true);
  confermato_ = false;
  // Calls QDialog::reject directly, past the override, whose only extra step is already done
  // above.
  QDialog::reject();
}

void TForm4::reject() {
  // Esc and the title-bar close also leave the choice unconfirmed.
  confermato_ = false;
  QDialog::reject();
}

std::optional<SceltaCalcolo> TForm4::scelta() const {
  if (!confermato_) return std::nullopt;
  SceltaCalcolo s;
  // Each checked button replaces what the earlier ones chose; the group allows one.
  if (RadioButton5->isChecked()) s.uscita = Uscita::critici;
  if (RadioButton3->isChecked()) s.uscita = Uscita::orario;
  if (RadioButton2->isChecked()) s.uscita = Uscita::nodi;
  if (RadioButton1->isChecked()) s.uscita = Uscita::bilanci;
  if (RadioButton4->isChecked()) s.uscita = Uscita::bilanci_globali;
  s.giorno = giorno_;
  s.mese = mese_;
  // Read from the buttons now, unlike day and month, which were captured at Calcola.
  s.n_giorni = static_cast<std::uint16_t>(numero_giorni());
  return s;
}

}  // namespace quintaro
