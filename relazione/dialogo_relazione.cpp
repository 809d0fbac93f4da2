/*
 * Lets the user choose a report's sections, header and output file, and writes the report. Call
 * imposta before showing the dialog: it enables each section by what the run, the studies and the
 * printout provide, and checks the defaults given by scelta_predefinita. scelta counts only boxes
 * that are both checked and enabled. crea_documento completes the path, asks before replacing a
 * file, writes the report through salva_relazione, then calls scritta and may open the document.
 * The default folder is the user's documents, or home, until imposta_cartella names another.
 */
#include "relazione/dialogo_relazione.h"

#include <QCheckBox>
#include <QDir>
#include <QShortcut>
#include <QStandardPaths>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/interfaccia.h"
#include "common/limiti.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "relazione/qt/pdf.h"

namespace quintaro {

namespace {

constexpr const char* filtri_relazione = "Documento PDF (*.pdf);;Pagina web (*.html *.htm)";

}  // namespace

DialogoRelazione::DialogoRelazione(const Dati& d, Dialoghi& dialoghi, Messaggi& messaggi,
                                   QWidget* genitore)
    : QDialog(genitore), d_(d), dialoghi_(dialoghi), messaggi_(messaggi) {
  setWindowTitle("Relazione di calcolo");
  auto* sezioni = new QGroupBox("Sezioni", this);
  auto* vs = new QVBoxLayout(sezioni);
  copertina = new QCheckBox("Copertina", sezioni);
  localita = new QCheckBox("Località e clima", sezioni);
  parete = new QCheckBox("La parete", sezioni);
  dati = new QCheckBox("Dati di calcolo", sezioni);
  risultati = new QCheckBox("Risultati e grafici", sezioni);
  studi = new QCheckBox("Studi (dimensionamento, confronto, mappa)", sezioni);
  appendice = new QCheckBox("Appendice: tabulato completo", sezioni);
  studio_dimensionamento = new QCheckBox("Dimensionamento", sezioni);
  studio_confronto = new QCheckBox("Confronto pareti", sezioni);
  studio_mappa = new QCheckBox("Mappa d'Italia", sezioni);
  // Every section starts checked except the appendix, and the study boxes are listed under
  // "Studi".
  for (QCheckBox* b : {copertina, localita, parete, dati, risultati, studi, studio_dimensionamento,
                       studio_confronto, studio_mappa, appendice}) {
    b->setChecked(b != appendice);
    vs->addWidget(b);
  }
  // The study boxes stay disabled until imposta sets their "presente" property; without that
  // property toBool() is false, so toggling "Studi" cannot enable a study that has no data.
  for (QCheckBox* b : {studio_dimensionamento, studio_confronto, studio_mappa}) {
    b->setContentsMargins(24, 0, 0, 0);
    b->setEnabled(false);
    connect(studi, &QCheckBox::toggled, b, [this, b] { b->setEnabled(studi->isChecked() && b->property("presente").toBool()); });
  }
  vs->addStretch();

  auto* testa = new QGroupBox("Intestazione", this);
  auto* fh = new QFormLayout(testa);
  titolo = new QLineEdit(testa);
  committente = new QLineEdit(testa);
  luogo = new QLineEdit(testa);
  progettista = new QLineEdit(testa);
  note = new QPlainTextEdit(testa);
  // Tab moves to the next field instead of inserting a tab into the notes.
  note->setTabChangesFocus(true);
  titolo->setPlaceholderText("senza titolo: la parete e la provincia");
  fh->addRow("Titolo", titolo);
  fh->addRow("Committente", committente);
  fh->addRow("Luogo", luogo);
  fh->addRow("Progettista", progettista);
  fh->addRow("Note", note);

  auto* uscita = new QGroupBox("File", this);
  auto* vu = new QVBoxLayout(uscita);
  auto* formati = new QHBoxLayout;
  pdf = new QRadioButton("Documento PDF", uscita);
  html = new QRadioButton("Pagina web (HTML)", uscita);
  pdf->setChecked(true);
  formati->addWidget(pdf);
  formati->addWidget(html);
  formati->addStretch();
  vu->addLayout(formati);
  auto* riga = new QHBoxLayout;
  file = new QLineEdit(uscita);
  file->setText("relazione.pdf");
  sfoglia = new QPushButton("Sfoglia…", uscita);
  riga->addWidget(file, 1);
  riga->addWidget(sfoglia);
  vu->addLayout(riga);
  apri = new QCheckBox("Apri il documento al termine", uscita);
  vu->addWidget(apri);

  esito = new QLabel(this);
  esito->setWordWrap(true);
  crea = new QPushButton("Crea relazione", this);
  annulla = new QPushButton("Annulla", this);
  bottone_aiuto = new QPushButton("Aiuto", this);
  bottone_aiuto->setAutoDefault(false);
  bottone_aiuto->setToolTip("Apre il manuale al capitolo della relazione di calcolo (F1)");
  // The safe answer is the default: Enter does not write a file.
  crea->setAutoDefault(false);
  sfoglia->setAutoDefault(false);
  annulla->setDefault(true);

  auto* alto = new QHBoxLayout;
  alto->addWidget(sezioni);
  alto->addWidget(testa, 1);
  auto* bottoni = new QHBoxLayout;
  bottoni->addWidget(esito, 1);
  bottoni->addWidget(crea);
  bottoni->addWidget(annulla);
  bottoni->addWidget(bottone_aiuto);
  auto* tutto = new QVBoxLayout(this);
  tutto->addLayout(alto, 1);
  tutto->addWidget(uscita);
  tutto->addLayout(bottoni);
  resize(760, 480);

  connect(sfoglia, &QPushButton::clicked, this, &DialogoRelazione::sfoglia_click);
  connect(crea, &QPushButton::clicked, this, &DialogoRelazione::crea_click);
  connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
  // aiuto may be unset, in which case the button and F1 do nothing.
  const auto apri_aiuto = [this] {
    if (aiuto) aiuto();
  };
  connect(bottone_aiuto, &QPushButton::clicked, this, apri_aiuto);
  auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
  f1->setContext(Qt::WindowShortcut);
  connect(f1, &QShortcut::activated, this, apri_aiuto);
  // The user's documents until the program names the project's folder.
  QString documenti = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // When there is no usable documents folder, the home folder is used.
  if (documenti.isEmpty() || !QDir(documenti).exists()) documenti = QDir::homePath();
  // The default "relazione.pdf" has no folder, so it becomes "<documents>/relazione.pdf".
  imposta_cartella(documenti);
  // This is connected after pdf was checked, so building the dialog does not rewrite the file
  // name.
  connect(pdf, &QRadioButton::toggled, this, &DialogoRelazione::formato_cambiato);
}

void DialogoRelazione::imposta(std::optional<CorsaRelazione> corsa, StudiRelazione s,
                               std::optional<Tabulato> tabulato, std::uint16_t provincia) {
  corsa_ = std::move(corsa);
  studi_ = std::move(s);
  tabulato_ = std::move(tabulato);
  provincia_ = provincia;
  // Without a run, the wall, data and results sections are disabled and unchecked.
  const bool c = corsa_.has_value();
  for (QCheckBox* b : {parete, dati, risultati}) {
    b->setEnabled(c);
    b->setChecked(c);
  }
  // This input holds only the run and the studies, which are enough for the defaults and the
  // verdicts on each study.
  IngressoRelazione in;
  in.corsa = corsa_ ? &*corsa_ : nullptr;
  in.studi = studi_;
  const SceltaSezioni predefinita = scelta_predefinita(d_, in);
  const struct {
    QCheckBox* b;
    QualeStudio q;
    const char* nome;
    bool scelto;
  } voci[] = {{studio_dimensionamento, QualeStudio::dimensionamento, "Dimensionamento",
               predefinita.dimensionamento},
              {studio_confronto, QualeStudio::confronto, "Confronto pareti", predefinita.confronto},
              {studio_mappa, QualeStudio::mappa, "Mappa d'Italia", predefinita.mappa}};
  for (const auto& v : voci) {
    const GiudizioStudio g = giudica_studio(d_, in, v.q);
    std::string testo = v.nome;
    // A study made for another case names its first difference, cut to 60 characters.
    if (g.altro_caso) testo += " (altro caso: " + taglia(g.differenze.front(), 60) + ")";
    if (g.vecchio) testo += " (non aggiornato)";
    v.b->setText(QString::fromStdString(testo));
    v.b->setToolTip(QString::fromStdString(testo));
    // The property is stored for the toggled handler set up in the constructor.
    v.b->setProperty("presente", g.presente);
    v.b->setChecked(v.scelto);
  }
  // "Studi" can be enabled only when at least one study exists; whether it is checked comes from
  // the defaults.
  const bool st = studi_.dimensionamento || studi_.confronto || studi_.mappa;
  studi->setChecked(predefinita.studi);
  studi->setEnabled(st);
  // This is evaluated again here because setChecked emits toggled only when the state actually
  // changes.
  for (const auto& v : voci) v.b->setEnabled(studi->isChecked() && v.b->property("presente").toBool());
  appendice->setEnabled(tabulato_.has_value());
  if (!tabulato_) appendice->setChecked(false);
  esito->setText(c ? QString() : "Nessun calcolo da descrivere: la relazione riporta gli studi.");
}

// A box left checked while disabled is excluded; for example, the study boxes do not count when
// "Studi" is off.
SceltaSezioni DialogoRelazione::scelta() const {
  SceltaSezioni s;
  s.copertina = copertina->isChecked();
  s.localita = localita->isChecked();
  s.parete = parete->isChecked() && parete->isEnabled();
  s.dati = dati->isChecked() && dati->isEnabled();
  s.risultati = risultati->isChecked() && risultati->isEnabled();
  s.studi = studi->isChecked() && studi->isEnabled();
  s.dimensionamento = studio_dimensionamento->isChecked() && studio_dimensionamento->isEnabled();
  s.confronto = studio_confronto->isChecked() && studio_confronto->isEnabled();
  s.mappa = studio_mappa->isChecked() && studio_mappa->isEnabled();
  s.appendice = appendice->isChecked() && appendice->isEnabled();
  return s;
}

Intestazione DialogoRelazione::intestazione() const {
  Intestazione h;
  h.titolo = titolo->text().trimmed().toStdString();
  h.committente = committente->text().trimmed().toStdString();
  h.luogo = luogo->text().trimmed().toStdString();
  h.progettista = progettista->text().trimmed().toStdString();
  // The notes are trimmed as a whole; lines inside them are kept.
  h.note = note->toPlainText().trimmed().toStdString();
  return h;
}

void DialogoRelazione::imposta_intestazione(const Intestazione& h) {
  titolo->setText(QString::fromStdString(h.titolo));
  committente->setText(QString::fromStdString(h.committente));
  luogo->setText(QString::fromStdString(h.luogo));
  progettista->setText(QString::fromStdString(h.progettista));
  note->setPlainText(QString::fromStdString(h.note));
}

// With prima "/home/u/Documenti", the name "/home/u/Documenti/rel.pdf" becomes "/p/casa/rel.pdf"
// for the new folder "/p/casa"; "/altro/x.pdf" is left as it is.
void DialogoRelazione::imposta_cartella(const QString& cartella) {
  const QString prima = cartella_;
  cartella_ = cartella;
  // A name without folder, or one still in the previous default folder, follows the new one;
  // a folder the user chose stays.
  const QString t = file->text().trimmed();
  const QFileInfo f(t);
  const bool segue = t.isEmpty() || f.isRelative() ||
                     (!prima.isEmpty() && QDir(f.absolutePath()) == QDir(prima));
  if (segue) file->setText(QDir(cartella_).filePath(t.isEmpty() ? "relazione.pdf" : f.fileName()));
}

// This runs on each change of the PDF button. Choosing HTML turns "a.pdf" into "a.html" and leaves
// "a.htm" as it is; choosing PDF turns "a.html" or "a.htm" into "a.pdf". A name with any other
// extension gets one added: "a.txt" becomes "a.txt.pdf".
void DialogoRelazione::formato_cambiato() {
  QString f = file->text();
  const QString da = pdf->isChecked() ? ".html" : ".pdf", a = pdf->isChecked() ? ".pdf" : ".html";
  if (f.endsWith(".htm", Qt::CaseInsensitive) && !pdf->isChecked()) return;
  if (f.endsWith(da, Qt::CaseInsensitive)) f.chop(da.size());
  else if (f.endsWith(".htm", Qt::CaseInsensitive)) f.chop(4);
  if (!f.endsWith(a, Qt::CaseInsensitive)) f += a;
  file->setText(f);
}

// Cancelling the chooser keeps the name. Otherwise the format buttons follow the chosen extension;
// the name already ends with that extension, so formato_cambiato leaves it unchanged.
void DialogoRelazione::sfoglia_click() {
  const auto scelto = nome_da_salvare(dialoghi_, this, filtri_relazione, file->text());
  if (!scelto) return;
  file->setText(*scelto);
  pdf->setChecked(!scelto->endsWith(".html", Qt::CaseInsensitive) &&
                  !scelto->endsWith(".htm", Qt::CaseInsensitive));
  html->setChecked(!pdf->isChecked());
}

bool DialogoRelazione::crea_documento() {
  QString percorso = file->text().trimmed();
  if (percorso.isEmpty()) {
    esito->setText("Indicare il file della relazione.");
    return false;
  }
  // A name without folder goes to the document folder, never to the program's.
  if (QFileInfo(percorso).isRelative()) percorso = QDir(cartella_).filePath(percorso);
  const bool web = percorso.endsWith(".html", Qt::CaseInsensitive) || percorso.endsWith(".htm", Qt::CaseInsensitive);
  // When the name has none of .pdf, .html or .htm, the extension comes from the format buttons:
  // "rel" with HTML chosen becomes "rel.html".
  if (!web && !percorso.endsWith(".pdf", Qt::CaseInsensitive)) percorso += html->isChecked() ? ".html" : ".pdf";
  const std::string p = percorso.toStdString();
  // Declining to replace the file returns false, so the dialog stays open.
  if (file_esiste(p) && !dialoghi_.domanda_prudente(this, "Il file " + p + " esiste già. Sostituirlo?"))
    return false;
  IngressoRelazione in;
  in.intestazione = intestazione();
  in.corsa = corsa_ ? &*corsa_ : nullptr;
  in.studi = studi_;
  in.tabulato = tabulato_ ? &*tabulato_ : nullptr;
  in.provincia = provincia_;
  std::string errore;
  // A write failure is shown both in the dialog's label and through messaggi_; the dialog stays
  // open so the user can correct it.
  if (!salva_relazione(p, relazione(d_, in, scelta()), errore)) {
    esito->setText(QString::fromStdString(errore));
    messaggi_.mostra("Relazione non scritta: " + errore);
    return false;
  }
  // The absolute path is kept for the message, the scritta callback and opening the document.
  scritto_ = QFileInfo(percorso).absoluteFilePath();
  esito->setText("Relazione scritta in " + scritto_);
  if (scritta) scritta(scritto_);
  if (apri->isChecked()) dialoghi_.apri_esterno(QUrl::fromLocalFile(scritto_));
  // Where it went, with the way to its folder; OK (the default) leaves it.
  if (dialoghi_.scegli(this, "Relazione scritta in " + scritto_.toStdString(), {"OK", "Apri cartella"},
                       0) == 1)
    dialoghi_.apri_esterno(QUrl::fromLocalFile(QFileInfo(scritto_).absolutePath()));
  return true;
}

void DialogoRelazione::crea_click() {
  // The dialog closes only once a report has been written.
  if (crea_documento()) accept();
}

}  // namespace quintaro
