// The wall editor's commands: what the grid, the lists, the choices and the buttons do to
// the wall being edited and to the copy of the archive (form_pareti.cpp lays the window out
// and shows the wall; form_pareti_file.cpp saves and reloads the file).
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/finestre.h"
#include "app/interfaccia.h"
#include "archive/form_pareti.h"
#include "archive/pannello_sezione.h"
#include "common/formato.h"
#include "common/messaggi.h"
#include "common/testo.h"
#include "data/archivio.h"
#include "data/copia_pareti.h"
#include "data/dati.h"
#include "engine/righe.h"
#include "engine/stato.h"
#include "engine/trasmittanza.h"
#include "report/esecuzione.h"

namespace quintaro {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

void Tkappa::ass(int riga, int colonna, int riga_prima, int colonna_prima) {
  if (riga < 0) return;
  const int r = riga + 1;
  if (r > 8) {
    messaggi_.mostra("in questa riga non si possono introdurre valori!");
    const QSignalBlocker blocco(StringGrid1);
    StringGrid1->setCurrentCell(riga_prima >= 0 ? riga_prima : riga_corr - 1,
                                colonna_prima >= 0 ? colonna_prima : colonna);
    return;
  }
  riga_corr = static_cast<std::uint16_t>(r);
  Label9->setText(q("riga corrente=" + fi(r, 1)));
}

void Tkappa::ListBox1Click(QListWidgetItem* voce) {
  if (!voce) return;
  const int i = ListBox1->row(voce);
  if (i < 0 || i >= d_.n_materiali) return;
  const auto m = static_cast<std::uint16_t>(i + 1);
  StringGrid1->metti_materiale(riga_corr, m, d_.materiali[m]);
  modificata_ = true;
  aggiorna_vista();
  // The thickness is what is typed next: the cursor waits in that row's cell, open for
  // typing (moving onto a cell opens it; already there, it is opened here).
  StringGrid1->apri_cella(riga_corr, 3);
}

void Tkappa::ListBox2Click(QListWidgetItem* voce) {
  if (!voce) return;
  const int i = ListBox2->row(voce);
  if (i < 0 || i >= archivio_->n()) return;
  const QString testo = voce->text();
  if (!memorizza_se_modificata()) {
    aggiorna_lista();  // the highlight stays on the wall still being edited
    return;
  }
  parete_edit = static_cast<std::uint16_t>(i + 1);
  titolo_ = Titolo::parete;
  mostra_parete(parete_edit);
  aggiorna_lista();
  aggiorna_titolo();
}

void Tkappa::RadioGroup1Click() {
  if (tipo->checkedId() == 0) resistenza_liminare();
}

void Tkappa::RadioGroup2Click() {
  if (tipo->checkedId() > 0) svuota_riga(9);
}

void Tkappa::BitBtn4Click() {
  if (!calcola_parete()) return;
  Tparete p;
  if (!parete_dalla_griglia(p)) return;
  // Computing stores the copy, as a switch of wall does.
  if (modificata_ && !memorizza_parete(parete_edit)) return;
  p.trasmittanza = parete_.trasmittanza;
  mostra_caratteristiche(p);
  aggiorna_titolo();
}

void Tkappa::BitBtn5Click() {
  if (aiuto) aiuto();
  else finestre_.documentazione();
}

void Tkappa::BitBtn6Click() {
  StringGrid1->cancella_riga(riga_corr);
  modificata_ = true;
  aggiorna_vista();
}

void Tkappa::inseriscoriga() {
  // Row 8 would be pushed out of the grid and lost.
  if (StringGrid1->riga_8_occupata()) {
    messaggi_.mostra("La riga 8 è occupata: una riga inserita la spingerebbe fuori dalla "
                     "griglia. Cancellare prima la riga 8 (\"CAncella riga corrente\").");
    return;
  }
  StringGrid1->inserisci_riga(riga_corr);
  modificata_ = true;
  aggiorna_vista();
}

void Tkappa::BitBtn7Click() {
  if (!memorizza_se_modificata()) return;
  // The listing starts a report of its own.
  svuota(c_.righe);
  stampa_archivio(c_.righe, d_, archivio_->elenco());
  finestre_.tabulato();
}

void Tkappa::BitBtn3Click() {
  if (!memorizza_se_modificata()) return;
  if (archivio_->n() >= max_pareti) {
    messaggi_.mostra("archivio pareti pieno: " + std::to_string(max_pareti) + " pareti");
    return;
  }
  // The new wall joins the archive when it is first stored.
  caricando_ = true;
  parete_ = Tparete{};
  StringGrid1->codici = {};
  nuova_ = true;
  parete_edit = static_cast<std::uint16_t>(archivio_->n() + 1);
  for (int r = 1; r <= 10; ++r) svuota_riga(r);
  caratteristiche->setRowCount(0);
  sezione->svuota();
  Edit1->setText("nuova");
  disposizione->button(0)->setChecked(true);
  tipo->button(0)->setChecked(true);
  RadioGroup1Click();
  caricando_ = false;
  modificata_ = false;
  aggiorna_lista();
  titolo_ = Titolo::nuova;
  aggiorna_titolo();
}

void Tkappa::BitBtn2Click() {
  if (!memorizza_se_modificata()) return;
  if (!salva_archivio()) return;  // the message names the file; the editor stays
  QDialog::accept();
}

void Tkappa::reject() {
  if (modificata_ || (archivio_ && archivio_->cambiata())) {
    const int r = dialoghi_.scegli(
        this,
        "L'archivio pareti ha modifiche non salvate nel file \"pareti_nuove.csv\".\n\n"
        "Memorizzarle e salvarle, scartarle tutte (l'archivio resta com'era all'apertura "
        "dell'editor), o restare nell'editor?",
        {"Memorizza e salva", "Scarta le modifiche", "Resta"}, 2);
    if (r == 2) return;
    if (r == 0) {
      BitBtn2Click();  // closes the window once saved
      return;
    }
    // Nothing of this visit reached the program's archive or the file: dropping the copy
    // is enough.
    modificata_ = false;
    nuova_ = false;
  }
  QDialog::reject();
}

void Tkappa::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    return;
  }
  FinestraModale::keyPressEvent(e);
}

void Tkappa::elimina_parete() {
  if (nuova_) {
    // Not in the archive yet: removing it is discarding it.
    const int r = dialoghi_.scegli(this, "Scartare la nuova parete \"" +
                                             Edit1->text().toStdString() + "\", non ancora memorizzata?",
                                   {"Scarta", "Annulla"}, 1);
    if (r != 0) return;
    parete_edit = archivio_->n() >= 1 ? archivio_->n() : 1;
    titolo_ = Titolo::archivio;
    if (archivio_->n() >= 1) mostra_parete(parete_edit);
    aggiorna_lista();
    titolo_archivio();
    return;
  }
  const std::uint16_t w = parete_edit;
  if (w < 1 || w > archivio_->n()) return;
  const std::string nome = archivio_->parete(w).nome;
  // The examples name their walls by number: those walls, and the ones before them whose
  // removal would renumber them, stay.
  if (w <= pareti_degli_esempi) {
    messaggi_.mostra("La parete " + std::to_string(w) + " \"" + nome +
                     "\" non può essere eliminata: le pareti 1.." +
                     std::to_string(pareti_degli_esempi) +
                     " sono usate dagli esempi, che le indicano per numero.");
    return;
  }
  const int r = dialoghi_.scegli(
      this,
      "Eliminare la parete " + std::to_string(w) + " \"" + nome + "\" dall'archivio?\n"
      "Le pareti che la seguono scalano di un numero. L'archivio e il file \"pareti_nuove.csv\" "
      "cambiano solo con \"Esci e salVa\".",
      {"Elimina", "Annulla"}, 1);
  if (r != 0) return;
  // The wall chosen for the calculation follows its wall when the copy is saved.
  archivio_->elimina(w);
  if (creata_ == w) creata_ = 0;
  else if (creata_ > w) --creata_;
  titolo_ = Titolo::archivio;
  titolo_archivio();
  parete_edit = w <= archivio_->n() ? w : archivio_->n();
  if (parete_edit >= 1) mostra_parete(parete_edit);
  aggiorna_lista();
}

void Tkappa::duplica_parete() {
  if (nuova_ && !modificata_) {
    messaggi_.mostra("La nuova parete è vuota: nulla da duplicare.");
    return;
  }
  if (!memorizza_se_modificata()) return;
  if (archivio_->n() >= max_pareti) {
    messaggi_.mostra("archivio pareti pieno: " + std::to_string(max_pareti) + " pareti");
    return;
  }
  Tparete p = archivio_->parete(parete_edit);
  const std::string coda = " (copia)";
  p.nome = taglia(p.nome, max_nome_parete - coda.size()) + coda;
  archivio_->memorizza(static_cast<std::uint16_t>(archivio_->n() + 1), p);
  parete_edit = archivio_->n();
  mostra_parete(parete_edit);
  aggiorna_lista();
  titolo_ = Titolo::parete;
  aggiorna_titolo();
}

}  // namespace quintaro
