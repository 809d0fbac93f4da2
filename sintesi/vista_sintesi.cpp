/*
 * Builds the HTML block of the last run's summary from c.sintesi: the figures table, a change
 * column when the previous summary is valid, and the staleness, design-temperature and
 * under-sizing notices around it.
 */
#include "sintesi/vista_sintesi.h"

#include "engine/pompa_calore.h"
#include "engine/stato.h"
#include "sintesi/sintesi.h"

namespace quintaro {

namespace {

// Every text taken from the summary is escaped before it goes into the markup.
QString h(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped(); }

}  // namespace

QString html_sintesi(const Calcolo& c) {
  const Sintesi& s = c.sintesi;
  if (!s.valida) return {};
  const Sintesi* prima = c.sintesi_precedente.valida ? &c.sintesi_precedente : nullptr;
  const bool superata = sintesi_superata(c);
  QString t = "<p style=\"margin:0\"><b>Risultati della stagione</b> &mdash; " +
              h(titolo_sintesi(s)) + "</p>";
  if (superata)
    t += "<p style=\"margin:0; color:#806000\"><b>Dati cambiati dopo questo calcolo:</b> questi "
         "risultati non corrispondono più ai dati attuali; premere Calcola per aggiornarli.</p>";
  // Stale figures stay visible, but in grey below the notice.
  const char* colore = superata ? "#808080" : "#000000";
  t += QString("<table cellspacing=\"0\" cellpadding=\"2\" style=\"color:%1\">").arg(colore);
  // The extra header row labels the change column; it and each row's third cell appear only with a
  // valid previous summary.
  if (prima)
    t += "<tr><td></td><td></td><td style=\"padding-left:24px\"><i>rispetto al calcolo "
         "precedente (" + h(titolo_sintesi(*prima)) + ")</i></td></tr>";
  for (const VoceSintesi& v : voci_sintesi(s, prima)) {
    t += "<tr><td>" + h(v.nome) + "</td><td align=\"right\" style=\"padding-left:24px\"><b>" +
         h(v.valore) + "</b></td>";
    if (prima) t += "<td style=\"padding-left:24px\">" + h(v.variazione) + "</td>";
    t += "</tr>";
  }
  t += "</table>";
  if (const std::string n = nota_progetto_fuori_tabella(s.t_progetto); !n.empty())
    t += "<p style=\"margin:0; color:#806000\"><b>Attenzione:</b> " + h(n) + ".</p>";
  // The warning uses the default pointer to the sizing study.
  const std::string a = avviso_sottodimensionata(s);
  if (!a.empty())
    t += "<p style=\"margin:0; color:#c80000\"><b>" + h(a) + "</b></p>";
  return t;
}

}  // namespace quintaro
