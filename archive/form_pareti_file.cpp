// The wall editor and the wall file: the copy saved by the data folder's writer rule, and
// the file as another program changed it merged back into the copy, conflict by conflict.
#include <QString>

#include "app/interfaccia.h"
#include "data/archivio.h"
#include "data/copia_pareti.h"
#include "archive/form_pareti.h"
#include "common/formato.h"
#include "common/messaggi.h"
#include "common/scrittura.h"
#include "data/dati.h"
#include "engine/stato.h"

namespace quintaro {

bool Tkappa::salva_archivio() {
  const bool ok = scrivi_archivio();
  // Saved, the copy's numbers are the program's: the wall made in this visit is the one the
  // designer means to compute next.
  if (ok && creata_ >= 1 && creata_ <= d_.n_pareti) {
    // Only a number that fits within d_.n_pareti is handed on, so a wall that does not fit there
    // never becomes the current wall.
    nuova_salvata_ = creata_;
    c_.parete_corr = creata_;
  }
  return ok;
}

bool Tkappa::scrivi_archivio() {
  // The first attempt passes false, so walls the file holds beyond the archive are not given up.
  // c_.parete_corr goes along so that the wall chosen for the calculation follows its wall through
  // the save.
  Scrittura r = archivio_->salva(d_, false, c_.parete_corr);
  // The write stops before dropping file walls, and only "Salva e perdi" retries with true. With
  // r.persi = 1 the button reads "Salva e perdi 1 parete"; with 3 it reads "3 pareti". The
  // default, index 1, does not save.
  if (r.esito == EsitoScrittura::perdita) {
    const std::string quante =
        std::to_string(r.persi) + (r.persi == 1 ? " parete" : " pareti");
    const int s = dialoghi_.scegli(this, r.messaggio,
                                   {"Salva e perdi " + quante, "Non salvare"}, 1);
    if (s != 0) return false;
    r = archivio_->salva(d_, true, c_.parete_corr);
  }
  // The outcome can come from the first or the retried write. Either way the result is false and
  // the editor stays open: a reload only merges, so the user must save again.
  if (r.esito == EsitoScrittura::cambiato_su_disco) {
    const int s = dialoghi_.scegli(
        this,
        r.messaggio +
            "\n\nRicaricare il file e unirlo alle modifiche di questa sessione? Le pareti "
            "nuove di questa sessione si aggiungono dopo quelle del file; per ogni parete "
            "cambiata sia qui sia nel file si sceglie quale tenere. Nulla è perso.",
        {"Ricarica il file", "Non ricaricare"}, 0);
    if (s == 0) ricarica_archivio();
    return false;
  }
  // Every other outcome shows its message, and r.ok() decides whether the editor may close.
  messaggi_.mostra(r.messaggio);
  return r.ok();
}

namespace {

// A wall as the conflict questions name it: the quoted name and K with three decimals.
std::string descrizione(const Tparete& p) {
  return "\"" + p.nome + "\" (K " + fr(p.trasmittanza, 0, 3) + ")";
}

}  // namespace

void Tkappa::ricarica_archivio() {
  ElencoPareti file;
  ProblemiFile prob(d_.cartella_dati + "pareti_nuove.csv");
  std::string errore;
  // An unreadable file leaves the copy untouched. Problems found while reading are reported before
  // any conflict is asked.
  if (!leggi_file_pareti(d_.cartella_dati, file, prob, errore)) {
    messaggi_.mostra("Il file non può essere riletto, nulla è cambiato: " + errore);
    return;
  }
  prob.invia(messaggi_);
  // Each conflict becomes one choice. The defaults keep both walls, keep the file's changed wall,
  // and keep my wall as a new one. For eliminata_qui, tieni_mia means the removal stands.
  auto scegli = [this](const ConflittoParete& c) {
    using T = ConflittoParete::Tipo;
    switch (c.tipo) {
      case T::modificata_in_entrambi: {
        const int s = dialoghi_.scegli(
            this,
            "La parete " + std::to_string(c.numero_qui) + " è stata cambiata sia in questa "
            "sessione sia da un altro programma nel file (dove è la numero " +
                std::to_string(c.numero_file) + ").\n\nQui: " + descrizione(*c.mia) +
                "\nNel file: " + descrizione(*c.del_file) +
                "\n\nQuale tenere? In modo predefinito la parete del file resta al suo posto e "
                "questa si aggiunge in fondo come nuova parete.",
            {"Tieni la mia", "Prendi quella del file", "Entrambe (la mia come nuova)"}, 2);
        return s == 0 ? SceltaConflitto::tieni_mia
                      : s == 1 ? SceltaConflitto::prendi_file : SceltaConflitto::entrambe;
      }
      case T::eliminata_qui: {
        const int s = dialoghi_.scegli(
            this,
            "La parete " + descrizione(*c.del_file) + " (numero " + std::to_string(c.numero_file) +
                " nel file) è stata eliminata in questa sessione, ma un altro programma l'ha "
                "cambiata nel file.\n\nEliminarla comunque o tenere quella del file?",
            {"Eliminala", "Tieni quella del file"}, 1);
        return s == 0 ? SceltaConflitto::tieni_mia : SceltaConflitto::prendi_file;
      }
      case T::eliminata_nel_file: {
        const int s = dialoghi_.scegli(
            this,
            "La parete " + descrizione(*c.mia) + " è stata cambiata in questa sessione, ma un "
                "altro programma l'ha eliminata dal file.\n\nTenerla (in fondo, come nuova "
                "parete) o accettarne l'eliminazione?",
            {"Tienila come nuova", "Accetta l'eliminazione"}, 0);
        return s == 0 ? SceltaConflitto::entrambe : SceltaConflitto::prendi_file;
      }
    }
    // A conflict type outside the three cases keeps both walls.
    return SceltaConflitto::entrambe;
  };
  // The grid was stored before saving: the wall it shows is followed through the merge.
  std::uint16_t segui = nuova_ ? 0 : parete_edit;
  // Decided before the merge, while creata_ and segui still share the copy's old numbering.
  const bool segue_creata = creata_ != 0 && creata_ == segui;
  const EsitoUnione u = archivio_->unisci(file, scegli, segui);
  if (u.ok) {
    // The merge renumbers: the wall made here is followed when it is the one shown.
    creata_ = segue_creata ? segui : 0;
    // The new wall was stored before the save, so after the merge nothing is new. With segui 0 the
    // editor falls back to wall 1.
    nuova_ = false;
    parete_edit = segui != 0 ? segui : 1;
    titolo_ = Titolo::parete;
    // A merge that leaves no wall shows none.
    if (archivio_->n() >= 1) mostra_parete(parete_edit);
    aggiorna_lista();
    aggiorna_titolo();
  }
  // The merge's message is shown on failure too, when the editor's state is left as it was.
  messaggi_.mostra(u.messaggio);
}

}  // namespace quintaro
