// quintaro-batch --salva-progetto: the project of the options given, written without a run,
// so that scripts can make projects.
#include "app/batch.h"
#include "common/messaggi.h"
#include "data/dati.h"
#include "progetto/progetto.h"

namespace quintaro::batch {

int modo_salva_progetto(const Dati& d, const Opzioni& o) {
  MessaggiStderr msg;
  Calcolo c(d, msg);
  std::string errore;
  if (!imposta(c, o, o.parete, o.provincia, errore)) return calcolo_non_eseguito(errore);
  ImpostazioniStudi studi = o.progetto ? o.progetto->studi : ImpostazioniStudi{};
  if (data(o, "--ore-critiche")) studi.ore_limite = static_cast<std::uint32_t>(o.ore_critiche);
  const Intestazione intestazione = o.progetto ? o.progetto->intestazione : Intestazione{};
  const Progetto p = progetto_da(c, scelta_effettiva(o), studi, intestazione);
  // Replaced as it is now: a script that names a file means to write it. Read only where
  // the path leads by links the caller may follow: not through one another user planted.
  Impronta letta;
  std::string testo, vero = o.salva_progetto;
  if (!risolvi_collegamenti(vero, errore)) {
    scrivi_uscita(stderr, "quintaro-batch: progetto non salvato: " + errore + "\n");
    return 2;
  }
  leggi_file_limitato(vero, max_byte_progetto, testo, errore, &letta);
  const Scrittura s = salva_progetto(o.salva_progetto, p, letta);
  if (!s.ok()) {
    scrivi_uscita(stderr, "quintaro-batch: progetto non salvato: " + s.messaggio + "\n");
    return 2;
  }
  return 0;
}

}  // namespace quintaro::batch
