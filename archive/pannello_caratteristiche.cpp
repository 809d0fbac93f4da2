#include "archive/pannello_caratteristiche.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "engine/caratteristiche.h"
#include "engine/verifiche_legge.h"
#include "data/dati.h"
#include "engine/stato.h"

namespace quintaro {

namespace {

// A modulus as "|Yie|" in a label stays whole when the label wraps: the line may otherwise
// break after its opening bar. (The values never wrap.)
QString testo_unito(const std::string& s) {
  static const QRegularExpression barra_aperta(QStringLiteral("\\|(?=\\w)"));
  return QString::fromStdString(s).replace(barra_aperta, QStringLiteral("|\u2060"));
}

}  // namespace

PannelloCaratteristiche::PannelloCaratteristiche(QWidget* genitore) : QTableWidget(0, 2, genitore) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setShowGrid(false);
  horizontalHeader()->setStretchLastSection(true);
  setWordWrap(true);
  setTextElideMode(Qt::ElideNone);
}

void PannelloCaratteristiche::mostra(const Tparete& p, std::uint16_t numero, const Dati& d,
                                     const Calcolo& c) {
  // With the legal checks in the province of the next run.
  const auto righe = righe_caratteristiche_e_verifiche(p, d, c.alfa_interno, c.alfa_esterno,
                                                      c.modello_nodi, numero, c.provincia_corr);
  // Headings span both columns; every other row has none (a one-cell span is refused
  // with a warning, so old spans are cleared rather than narrowed).
  clearSpans();
  setRowCount(static_cast<int>(righe.size()));
  int r = 0;
  for (const RigaCaratteristica& x : righe) {
    auto* e = new QTableWidgetItem(testo_unito(x.etichetta));
    auto* v = new QTableWidgetItem(QString::fromStdString(x.valore));
    v->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (x.valore.empty()) {
      QFont f = font();
      f.setBold(true);
      e->setFont(f);
    }
    if (x.avviso) {
      // The node model misrepresents this wall: in red, over the whole row.
      e->setForeground(QColor(200, 0, 0));
      v->setForeground(QColor(200, 0, 0));
      e->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      QFont f = font();
      f.setBold(true);
      e->setFont(f);
    }
    e->setToolTip(QString::fromStdString(x.etichetta));
    setItem(r, 0, e);
    setItem(r, 1, v);
    if (x.valore.empty()) setSpan(r, 0, 1, 2);
    ++r;
  }
  adatta();
}

void PannelloCaratteristiche::adatta() {
  // The values keep every character (at any scale, beside the scroll bar): their column is
  // as wide as the widest value, measured; the labels take the rest and wrap.
  int valori = 0;
  for (int k = 0; k < rowCount(); ++k)
    if (const QTableWidgetItem* v = item(k, 1); v && !v->text().isEmpty())
      valori = std::max(valori, QFontMetrics(v->font()).horizontalAdvance(v->text()));
  if (valori == 0) valori = fontMetrics().horizontalAdvance("000.000 W/m²K");
  const int disponibile = width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width();
  const int colonna_valori = valori + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
  setColumnWidth(0, std::max(disponibile / 3, disponibile - colonna_valori));
  // Long labels wrap in a narrow column rather than lose their end.
  resizeRowsToContents();
  // A heading wraps across both columns: its height comes from the whole width, which the
  // row sizing (one column at a time) does not see.
  const int larghezza = viewport()->width() - 6;
  for (int k = 0; k < rowCount(); ++k) {
    if (columnSpan(k, 0) < 2) continue;
    const QTableWidgetItem* e = item(k, 0);
    const QFontMetrics m(e->font());
    const int alto = m.boundingRect(QRect(0, 0, std::max(larghezza, 20), 100000),
                                    Qt::TextWordWrap, e->text()).height() + 6;
    setRowHeight(k, std::max(alto, rowHeight(k)));
  }
}

}  // namespace quintaro
