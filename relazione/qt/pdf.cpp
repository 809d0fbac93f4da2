/*
 * Lays out a Documento on A4 pages and writes it as a PDF through Qt, and chooses the PDF or the
 * web page writer by file extension. Impaginatore walks the blocks once, measuring text with the
 * font metrics of the PDF writer itself. It records each page as an orientation plus a list of
 * drawing closures. scrivi then paints those closures page by page and adds the header and the
 * "Pagina n di N" footer, which needs the page count that only the finished layout knows. All
 * positions are device pixels at 600 dpi, converted from millimetres by mm, and Applicazione makes
 * sure a GUI application exists for the fonts.
 */
#include "relazione/qt/pdf.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <type_traits>

#include "common/testo.h"
#include "graphs/qt/tela_qt.h"
#include "relazione/html.h"

namespace quintaro {

namespace {

constexpr int dpi = 600;
// Converts millimetres to device pixels at the writer's resolution: 25.4 mm is 600 px, so the 210
// mm page width is about 4961 px.
double mm(double v) { return v * dpi / 25.4; }

QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

const char* famiglia_testo = "Liberation Sans";
const char* famiglia_mono = "Liberation Mono";

QFont carattere(double punti, bool grassetto = false, const char* famiglia = famiglia_testo) {
  QFont f(QString::fromLatin1(famiglia));
  f.setPointSizeF(punti);
  f.setBold(grassetto);
  f.setKerning(false);
  return f;
}

// Lines of `testo` that fit `larghezza`: broken between words, a word longer than the line
// broken between characters, line ends kept.
QStringList a_capo(const QString& testo, const QFontMetricsF& m, double larghezza) {
  QStringList out;
  // Each input line is wrapped on its own; an empty one still yields one empty line, so blank
  // lines survive.
  for (const QString& paragrafo : testo.split(QChar('\n'))) {
    // The indent stays (the listing's columns line up under their headings).
    qsizetype rientro = 0;
    while (rientro < paragrafo.size() && paragrafo[rientro] == QChar(' ')) ++rientro;
    QString riga = paragrafo.left(rientro);
    bool prima = true;  // no word on the line yet
    const QStringList parole = paragrafo.mid(rientro).split(QChar(' '));
    for (QString parola : parole) {
      QString prova = prima ? riga + parola : riga + QChar(' ') + parola;
      if (m.horizontalAdvance(prova) <= larghezza) {
        riga = prova;
        prima = false;
        continue;
      }
      if (!prima) {
        out << riga;
        riga.clear();
      }
      // A word wider than the line is cut into the longest prefixes that fit, at least one
      // character each, and the tail starts the next line. With room for 10 characters, a
      // 25-character word gives lines of 10 and 10 and leaves 5 to continue on. These pieces start
      // at the left edge, without the indent.
      while (m.horizontalAdvance(parola) > larghezza && parola.size() > 1) {
        int n = 1;
        while (n < parola.size() && m.horizontalAdvance(parola.left(n + 1)) <= larghezza) ++n;
        out << parola.left(n);
        parola = parola.mid(n);
      }
      riga = parola;
      prima = false;
    }
    out << riga;
  }
  return out;
}

// The longest word of a text: the least width of a cell before words break.
double parola_piu_lunga(const QString& testo, const QFontMetricsF& m) {
  double w = 0;
  // Words are split at spaces and at line ends; the widest word sets how narrow a text column may
  // get.
  for (const QString& p : testo.split(QRegularExpression(QStringLiteral("[ \n]"))))
    w = std::max(w, m.horizontalAdvance(p));
  return w;
}

double larghezza_naturale(const QString& testo, const QFontMetricsF& m) {
  double w = 0;
  for (const QString& r : testo.split(QChar('\n'))) w = std::max(w, m.horizontalAdvance(r));
  return w;
}

using Disegno = std::function<void(QPainter&)>;

// One output page: its orientation and the painting steps recorded for it, which scrivi runs later
// in order.
struct Pagina {
  bool orizzontale = false;
  std::vector<Disegno> disegni;
};

class Impaginatore {
 public:
  Impaginatore(QPaintDevice* dev, const Documento& doc) : dev_(dev), doc_(doc) {}

  std::vector<Pagina> pagine;

  // Opens a portrait page first, so pagine is never empty and pagine.back() is valid for every
  // block.
  void impagina() {
    nuova_pagina(false);
    for (const Blocco& b : doc_.blocchi) {
      // After the landscape listing the document goes on in portrait.
      if (orizz_ && !std::holds_alternative<Monospazio>(b)) nuova_pagina(false);
      std::visit([&](const auto& v) { blocco(v); }, b);
    }
  }

  // Page geometry, device pixels.
  static double larghezza_pagina(bool orizz) { return mm(orizz ? 297 : 210); }
  static double altezza_pagina(bool orizz) { return mm(orizz ? 210 : 297); }
  static constexpr double margine_lato = 20, margine_alto = 22, margine_basso = 18;

 private:
  double sinistra() const { return mm(margine_lato); }
  double larghezza() const { return larghezza_pagina(orizz_) - 2 * mm(margine_lato); }
  double fondo() const { return altezza_pagina(orizz_) - mm(margine_basso); }
  double resto() const { return fondo() - y_; }
  // A page with no recorded drawing. Checking it keeps breaks and spacing from producing a blank
  // page or a gap at the top.
  bool vuota() const { return pagine.back().disegni.empty(); }

  void nuova_pagina(bool orizzontale) {
    orizz_ = orizzontale;
    pagine.push_back(Pagina{orizzontale, {}});
    y_ = mm(margine_alto);
  }
  void a_capo_pagina() { nuova_pagina(orizz_); }
  void aggiungi(Disegno d) { pagine.back().disegni.push_back(std::move(d)); }

  // Text lines at y_, each of height `h`, splitting across pages between lines.
  void righe(const QStringList& rr, const QFont& f, double x, double w, Qt::Alignment al) {
    const QFontMetricsF m(f, dev_);
    const double h = m.lineSpacing();
    for (const QString& r : rr) {
      // Checked for each line, so a long paragraph continues on the next page of the same
      // orientation rather than moving whole.
      if (resto() < h) a_capo_pagina();
      const QRectF box(x, y_, w, h);
      aggiungi([box, r, f, al](QPainter& p) {
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(box, static_cast<int>(al | Qt::AlignVCenter), r);
      });
      y_ += h;
    }
  }

  void blocco(const Titolo& t) {
    const double punti = t.livello == 0 ? 24 : t.livello == 1 ? 15 : 12;
    const QFont f = carattere(punti, true);
    const QFontMetricsF m(f, dev_);
    const QStringList rr = a_capo(q(t.testo), m, larghezza());
    const double h = m.lineSpacing() * rr.size();
    const double sopra = t.livello == 0 ? mm(40) : t.livello == 1 ? mm(6) : mm(3);
    // A title never stays alone at the bottom of a page.
    if (!vuota() && resto() < sopra + h + mm(30)) a_capo_pagina();
    // On a fresh page only the cover title keeps its space above; section titles start right at
    // the top margin.
    if (!vuota()) y_ += sopra;
    else if (t.livello == 0) y_ += sopra;
    righe(rr, f, sinistra(), larghezza(), Qt::AlignLeft);
    y_ += mm(t.livello == 0 ? 10 : 2);
  }

  void blocco(const Paragrafo& p) {
    const QFont f = carattere(p.piccolo ? 8.5 : 10);
    const QFontMetricsF m(f, dev_);
    righe(a_capo(q(p.testo), m, larghezza()), f, sinistra(), larghezza(), Qt::AlignLeft);
    y_ += mm(2);
  }

  void blocco(const Avviso& a) {
    const QFont f = carattere(10, true);
    const QFontMetricsF m(f, dev_);
    const double pad = mm(3);
    const QStringList rr = a_capo(q(a.testo), m, larghezza() - 2 * pad);
    const double h = rr.size() * m.lineSpacing() + 2 * pad;
    // The box height is known before drawing, so the whole warning moves to the next page when it
    // does not fit and the page already holds something.
    if (resto() < h && !vuota()) a_capo_pagina();
    const QRectF box(sinistra(), y_, larghezza(), h);
    aggiungi([box](QPainter& p) {
      p.setPen(QPen(QColor(200, 0, 0), mm(0.6)));
      p.setBrush(QColor(253, 236, 234));
      p.drawRect(box);
      p.setBrush(Qt::NoBrush);
    });
    y_ += pad;
    righe(rr, f, sinistra() + pad, larghezza() - 2 * pad, Qt::AlignLeft);
    y_ += pad + mm(3);
  }

  void blocco(const SaltoPagina&) {
    // Breaks only a page that holds something, so two breaks in a row, or one at the top of a
    // page, give no blank page.
    if (!vuota()) a_capo_pagina();
  }

  void blocco(const Figura& fig) {
    if (fig.larghezza <= 0 || fig.altezza <= 0) return;
    // A drawing without caption (the stamp box) is no numbered figure.
    const bool numerata = !fig.didascalia.empty();
    if (numerata) ++figure_;
    const QFont fc = carattere(8.5);
    const QFontMetricsF m(fc, dev_);
    const QString didascalia = QStringLiteral("Figura %1. ").arg(figure_) + q(fig.didascalia);
    // The figure takes frazione of the line width, held between 20% and 100%, and its height
    // follows the drawing's proportions. With frazione 0.5 on a 170 mm portrait line and a 400 ×
    // 300 drawing, w is 85 mm and h is 63.75 mm.
    double w = larghezza() * std::clamp(fig.frazione, 0.2, 1.0);
    const QStringList rr = numerata ? a_capo(didascalia, m, w) : QStringList();
    const double hc = rr.size() * m.lineSpacing() + mm(2);
    double h = w * fig.altezza / fig.larghezza;
    // The most a figure may take is the page between the top and bottom margins, less the caption
    // and 4 mm: 257 mm minus the caption on portrait. Width and height shrink together, so the
    // proportions are kept.
    const double disponibile = fondo() - mm(margine_alto) - hc - mm(4);
    if (h > disponibile) {  // taller than a page: smaller, never cut
      w *= disponibile / h;
      h = disponibile;
    }
    if (resto() < h + hc + mm(4) && !vuota()) a_capo_pagina();
    y_ += mm(2);
    const double x = sinistra() + (larghezza() - w) / 2;
    const double y = y_;
    // The closure keeps a pointer into doc, so doc must outlive pagine. This holds because scrivi
    // paints every page before it returns.
    const Figura* f = &fig;
    aggiungi([f, x, y, w, h](QPainter& p) {
      p.save();
      // Clipped to the figure's box, then scaled so that the drawing's larghezza × altezza canvas
      // maps onto w × h. restore undoes the clip and the transform before the grey frame is drawn.
      p.setClipRect(QRectF(x, y, w, h));
      p.translate(x, y);
      p.scale(w / f->larghezza, h / f->altezza);
      TelaQt t(p);
      riproduci(*f, t);
      p.restore();
      p.setPen(QPen(QColor(160, 160, 160), mm(0.2)));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(x, y, w, h));
    });
    y_ += h + mm(1);
    righe(rr, fc, x, w, Qt::AlignLeft);
    y_ += mm(3);
  }

  void blocco(const Tabella& t) {
    // Columns are counted over the heading and every row, so short rows are padded with empty
    // cells; a table with no cells draws nothing.
    std::size_t n = t.intestazione.size();
    for (const auto& r : t.righe) n = std::max(n, r.size());
    if (n == 0) return;
    const double pad = mm(1.2);
    const double W = larghezza();
    auto numerica = [&](std::size_t c) { return c < t.numerica.size() ? t.numerica[c] : c > 0; };
    // The largest size whose longest words fit their columns, down to 6 points; below that
    // words break between characters.
    double punti = t.elenco ? 10 : 9;
    std::vector<double> larghe(n, 0);
    // Lowers the size by half a point on each pass and stops at 6 points at the latest, so a plain
    // table tries 9, 8.5 … 6.
    for (;; punti -= 0.5) {
      const QFontMetricsF m(carattere(punti), dev_), mb(carattere(punti, true), dev_);
      std::vector<double> naturale(n, 0), minima(n, 0);
      auto misura = [&](std::size_t c, const std::string& s, const QFontMetricsF& mm_) {
        // Natural width is the widest unwrapped line. Minimum width is the longest word, except
        // for a numeric cell, where it is the whole text, so numbers are never broken. Both
        // include the padding on each side.
        naturale[c] = std::max(naturale[c], larghezza_naturale(q(s), mm_) + 2 * pad);
        minima[c] = std::max(minima[c], (numerica(c) ? larghezza_naturale(q(s), mm_)
                                                     : parola_piu_lunga(q(s), mm_)) + 2 * pad);
      };
      for (std::size_t c = 0; c < t.intestazione.size(); ++c) {
        naturale[c] = std::max(naturale[c], larghezza_naturale(q(t.intestazione[c]), mb) + 2 * pad);
        minima[c] = std::max(minima[c], parola_piu_lunga(q(t.intestazione[c]), mb) + 2 * pad);
      }
      for (const auto& r : t.righe)
        for (std::size_t c = 0; c < r.size(); ++c) misura(c, r[c], m);
      double s_nat = 0, s_min = 0;
      for (std::size_t c = 0; c < n; ++c) {
        minima[c] = std::min(minima[c], naturale[c]);
        s_nat += naturale[c];
        s_min += minima[c];
      }
      if (t.elenco) {
        larghe = {W * 0.4, W * 0.6};
        larghe.resize(n, 0);
        break;
      }
      if (s_nat <= W) {
        // Room to spare is shared in proportion to what each column holds.
        for (std::size_t c = 0; c < n; ++c) larghe[c] = naturale[c] * W / s_nat;
        break;
      }
      // Between minimum and natural width, each column gets its minimum plus a share of the spare
      // room in proportion to what it still lacks. With W 170, minima 40 and 50 and naturals 100
      // and 120, extra is 80 and quanto 130, giving 76.9 and 93.1 mm. At 6 points with the minima
      // still too wide, widths are scaled to the minima and a_capo breaks words between
      // characters.
      if (s_min <= W || punti <= 6) {
        const double extra = std::max(0.0, W - s_min), quanto = s_nat - s_min;
        for (std::size_t c = 0; c < n; ++c)
          larghe[c] = s_min <= W ? minima[c] + (quanto > 0 ? extra * (naturale[c] - minima[c]) / quanto : 0)
                                 : W * minima[c] / s_min;
        break;
      }
    }
    const QFont f = carattere(punti), fb = carattere(punti, true);
    const QFontMetricsF m(f, dev_), mb(fb, dev_);

    struct Cella {
      QStringList righe;
      bool destra;
    };
    auto prepara = [&](const std::vector<std::string>& riga, const QFontMetricsF& mm_, bool testa) {
      std::vector<Cella> celle(n);
      for (std::size_t c = 0; c < n; ++c) {
        const QString s = c < riga.size() ? q(riga[c]) : QString();
        celle[c] = {a_capo(s, mm_, larghe[c] - 2 * pad), !testa && numerica(c)};
      }
      return celle;
    };
    auto altezza = [&](const std::vector<Cella>& celle, const QFontMetricsF& mm_) {
      int k = 1;
      for (const auto& c : celle) k = std::max(k, static_cast<int>(c.righe.size()));
      return k * mm_.lineSpacing() + 2 * pad;
    };
    // Positions and widths are copied into the closure because it runs after this layout pass; an
    // invalid colour means no background.
    auto disegna_riga = [&](const std::vector<Cella>& celle, const QFont& font, double h, QColor fondo) {
      double x = sinistra();
      const double y = y_;
      const double ls = QFontMetricsF(font, dev_).lineSpacing();
      std::vector<double> xs;
      for (std::size_t c = 0; c < n; ++c) {
        xs.push_back(x);
        x += larghe[c];
      }
      const bool elenco = t.elenco;
      const std::vector<double> ws = larghe;
      aggiungi([celle, font, h, fondo, xs, ws, y, ls, pad, elenco](QPainter& p) {
        if (fondo.isValid()) p.fillRect(QRectF(xs.front(), y, xs.back() + ws.back() - xs.front(), h), fondo);
        p.setFont(font);
        for (std::size_t c = 0; c < celle.size(); ++c) {
          p.setPen(QPen(QColor(150, 150, 150), mm(0.15)));
          if (elenco)
            p.drawLine(QPointF(xs[c], y + h), QPointF(xs[c] + ws[c], y + h));
          else
            p.drawRect(QRectF(xs[c], y, ws[c], h));
          p.setPen(Qt::black);
          double yy = y + pad;
          for (const QString& r : celle[c].righe) {
            p.drawText(QRectF(xs[c] + pad, yy, ws[c] - 2 * pad, ls),
                       static_cast<int>((celle[c].destra ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter), r);
            yy += ls;
          }
        }
      });
      y_ += h;
    };

    const bool con_testa = !t.intestazione.empty() && !t.elenco;
    std::vector<Cella> testa;
    double h_testa = 0;
    if (con_testa) {
      testa = prepara(t.intestazione, mb, true);
      h_testa = altezza(testa, mb);
    }
    y_ += mm(1);
    bool testa_messa = false;
    for (std::size_t r = 0; r < t.righe.size(); ++r) {
      const std::vector<Cella> celle = prepara(t.righe[r], m, false);
      const double h = altezza(celle, m);
      // The first row on a page must also leave room for the heading above it.
      const double serve = h + (testa_messa ? 0 : h_testa);
      // A row is never split: it goes whole to the next page, under the heading again.
      if (resto() < serve && !vuota()) {
        a_capo_pagina();
        testa_messa = false;
      }
      if (con_testa && !testa_messa) {
        disegna_riga(testa, fb, h_testa, QColor(232, 232, 232));
        testa_messa = true;
      }
      const bool ev = r < t.evidenziata.size() && t.evidenziata[r];
      disegna_riga(celle, ev ? fb : f, h, ev ? QColor(255, 243, 196) : QColor());
    }
    if (t.righe.empty() && con_testa) disegna_riga(testa, fb, h_testa, QColor(232, 232, 232));
    y_ += mm(3);
  }

  void blocco(const Monospazio& mono) {
    // The listing begins on a landscape page of its own; an empty portrait page left before it is
    // removed rather than printed blank.
    if (vuota()) pagine.pop_back();
    nuova_pagina(true);
    const QFont ft = carattere(13, true);
    righe({q(mono.titolo)}, ft, sinistra(), larghezza(), Qt::AlignLeft);
    y_ += mm(2);
    // The size at which 160 characters fill the landscape line.
    double punti = 8;
    // Finds the largest size from 8 points down to 5, in quarter-point steps, at which 160 'M'
    // characters fit the 257 mm landscape line. In a monospaced font every character has that
    // width, so lines of up to 160 columns fit unwrapped; longer lines wrap in a_capo.
    while (punti > 5 && QFontMetricsF(carattere(punti, false, famiglia_mono), dev_)
                                .horizontalAdvance(QString(160, QChar('M'))) > larghezza())
      punti -= 0.25;
    const QFont f = carattere(punti, false, famiglia_mono);
    QFont fb = carattere(punti, true, famiglia_mono);
    fb.setItalic(true);
    const QFontMetricsF m(f, dev_);
    for (std::size_t r = 0; r < mono.righe.size(); ++r) {
      const bool g = r < mono.grassetto.size() && mono.grassetto[r];
      righe(a_capo(q(mono.righe[r]), m, larghezza()), g ? fb : f, sinistra(), larghezza(),
            Qt::AlignLeft);
    }
  }

  QPaintDevice* dev_;
  const Documento& doc_;
  bool orizz_ = false;
  // Next free vertical position on the last page, in device pixels; every block reads it and moves
  // it down.
  double y_ = 0;
  int figure_ = 0;
};

// Paints the header and footer of one page using that page's own size, so landscape pages get a
// wider header. It is called before the page's recorded drawings.
void disegna_cornice(QPainter& p, QPaintDevice* dev, const Documento& doc, const Pagina& pg,
                     int numero, int totale) {
  const double W = Impaginatore::larghezza_pagina(pg.orizzontale);
  const double H = Impaginatore::altezza_pagina(pg.orizzontale);
  const double x = mm(Impaginatore::margine_lato), w = W - 2 * x;
  const QFont f = carattere(8);
  const QFontMetricsF m(f, dev);
  p.setFont(f);
  p.setPen(QColor(70, 70, 70));
  const QString destra = q(doc.programma + " – " + doc.data);
  const double wd = m.horizontalAdvance(destra);
  // Elided in the middle: the wall name gives way, the province at the end stays.
  const QString testata = m.elidedText(q(doc.testata), Qt::ElideMiddle, w - wd - mm(6));
  const double y = mm(10);
  p.drawText(QRectF(x, y, w - wd - mm(6), m.lineSpacing()), static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter), testata);
  p.drawText(QRectF(x, y, w, m.lineSpacing()), static_cast<int>(Qt::AlignRight | Qt::AlignVCenter), destra);
  p.setPen(QPen(QColor(140, 140, 140), mm(0.2)));
  p.drawLine(QPointF(x, y + m.lineSpacing() + mm(1)), QPointF(x + w, y + m.lineSpacing() + mm(1)));
  p.setPen(QColor(70, 70, 70));
  p.drawText(QRectF(x, H - mm(12), w, m.lineSpacing()), static_cast<int>(Qt::AlignHCenter | Qt::AlignVCenter),
             QStringLiteral("Pagina %1 di %2").arg(numero).arg(totale));
}

bool scrivi(const Documento& doc, QPdfWriter& w, std::string& errore) {
  // Set first, so that device pixels match mm(), which every layout measure assumes.
  w.setResolution(dpi);
  w.setTitle(q(doc.titolo + " – " + doc.testata));
  w.setCreator(q(doc.programma));
  // The author (the designer) has no field of its own in this writer: the document's XMP
  // metadata carries it, with the title and the program.
  {
    const auto xml = [](const std::string& t) {
      return q(t).toHtmlEscaped().toUtf8();
    };
    QByteArray x =
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
        "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
        "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
        "xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmlns:pdf='http://ns.adobe.com/pdf/1.3/'>\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>" + xml(doc.titolo + " – " + doc.testata) +
        "</rdf:li></rdf:Alt></dc:title>\n";
    if (!doc.autore.empty())
      x += "<dc:creator><rdf:Seq><rdf:li>" + xml(doc.autore) + "</rdf:li></rdf:Seq></dc:creator>\n";
    x += "<xmp:CreatorTool>" + xml(doc.programma) + "</xmp:CreatorTool>\n"
         "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end='w'?>";
    w.setDocumentXmpMetadata(x);
  }
  // A4 with zero margins: the painter's origin is the paper's corner, and the layout's own margins
  // are the only ones.
  w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  // Layout runs on the writer itself before painting begins, so its font metrics are the PDF's.
  Impaginatore imp(&w, doc);
  imp.impagina();
  QPainter p;
  bool orizz = imp.pagine.front().orizzontale;
  // The first page's orientation must be set before begin, which opens that page.
  if (orizz) w.setPageOrientation(QPageLayout::Landscape);
  if (!p.begin(&w)) {
    errore = "impossibile scrivere il PDF";
    return false;
  }
  const int totale = static_cast<int>(imp.pagine.size());
  for (int i = 0; i < totale; ++i) {
    const Pagina& pg = imp.pagine[static_cast<std::size_t>(i)];
    if (i > 0) {
      // The orientation changes before newPage, so the page that newPage opens takes it.
      if (pg.orizzontale != orizz) {
        w.setPageOrientation(pg.orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
        orizz = pg.orizzontale;
      }
      w.newPage();
    }
    disegna_cornice(p, &w, doc, pg, i + 1, totale);
    for (const Disegno& d : pg.disegni) d(p);
  }
  return p.end();
}

// Fonts need a GUI application; one on the offscreen platform when none exists.
struct Applicazione {
  Applicazione() {
    if (!QCoreApplication::instance()) app = std::make_unique<QGuiApplication>(argc, argv);
  }
  // argc and argv are members declared before app, so they exist for the whole life of the
  // application, which keeps references to them; app is destroyed first.
  int argc = 3;
  char programma[9] = "quintaro", opzione[10] = "-platform", piattaforma[10] = "offscreen";
  char* argv[4] = {programma, opzione, piattaforma, nullptr};
  std::unique_ptr<QGuiApplication> app;
};

}  // namespace

bool pdf_relazione(const Documento& doc, std::string& pdf, std::string& errore) {
  Applicazione app;
  // The PDF is written to memory first, so no file is touched when the writing fails.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter w(&buffer);
    if (!scrivi(doc, w, errore)) return false;
  }
  pdf.assign(buffer.data().constData(), static_cast<std::size_t>(buffer.data().size()));
  return true;
}

bool salva_pdf_relazione(const std::string& percorso, const Documento& doc, std::string& errore) {
  std::string pdf;
  if (!pdf_relazione(doc, pdf, errore)) {
    // Only generation errors get the path prefixed; the file writer's own messages already name
    // it.
    errore = percorso + ": " + errore;
    return false;
  }
  return scrivi_file_atomico(percorso, pdf, errore);
}

bool salva_relazione(const std::string& percorso, const Documento& doc, std::string& errore) {
  std::string e = std::filesystem::path(percorso).extension().string();
  // The comparison ignores case, so "Relazione.PDF" goes to the PDF writer. A name without an
  // extension gets the error below.
  for (char& ch : e) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (e == ".pdf") return salva_pdf_relazione(percorso, doc, errore);
  // The writer's messages name the file already.
  if (e == ".html" || e == ".htm") return salva_html_relazione(percorso, doc, errore);
  errore = percorso + ": estensione non riconosciuta (.pdf documento PDF, .html pagina web)";
  return false;
}

}  // namespace quintaro
