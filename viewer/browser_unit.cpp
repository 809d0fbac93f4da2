#include "viewer/browser_unit.h"

#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include "app/interfaccia.h"
#include "common/testo.h"

namespace quintaro {

Tmiobrowser::Tmiobrowser(std::string cartella_dati, Dialoghi& dialoghi, QWidget* genitore,
                         Messaggi* messaggi)
    : FinestraModale(genitore),
      cartella_(std::move(cartella_dati)),
      dialoghi_(dialoghi),
      messaggi_(messaggi ? *messaggi : in_finestra_) {
  SpeedButton2 = new QPushButton(this);
  WebBrowser1 = new QTextBrowser(this);
  BitBtn1 = new QPushButton(this);
  SpeedButton2->setAutoDefault(false);
  BitBtn1->setAutoDefault(false);
  // Links are followed here only within the manual; anything else goes to the system browser.
  WebBrowser1->setOpenLinks(false);
  connect(WebBrowser1, &QTextBrowser::anchorClicked, this, &Tmiobrowser::segui_collegamento);
  connect(SpeedButton2, &QPushButton::clicked, this, &Tmiobrowser::SpeedButton2Click);
  connect(BitBtn1, &QPushButton::clicked, this, &Tmiobrowser::BitBtn1Click);
}

void Tmiobrowser::disponi(QSize schermo) {
  const int W = schermo.width(), H = schermo.height();
  WebBrowser1->setGeometry(0, 0, frazione(0.975, W), frazione(0.825, H));
  const int alto = WebBrowser1->geometry().bottom() + 1 + 5;
  SpeedButton2->setGeometry(2, alto, frazione(0.3, W), frazione(0.06, H));
  BitBtn1->setGeometry(SpeedButton2->geometry().right() + 1 + 5, alto, frazione(0.3, W),
                       frazione(0.06, H));
  imposta_font(SpeedButton2, 16);
  imposta_font(BitBtn1, 16);
}

void Tmiobrowser::inizia() {
  a_schermo_intero(this, {0, 0}, [this](QSize s) { disponi(s); });
  sezione_mostrata = sezione;
  const std::string percorso = percorso_pagina();
  setWindowTitle(QString::fromStdString(percorso));
  SpeedButton2->setText("Esci");
  BitBtn1->setText("stampa");
  if (file_esiste(percorso)) {
    WebBrowser1->setSource(QUrl::fromLocalFile(QString::fromStdString(percorso)));
    WebBrowser1->reload();
    // Once the page is laid out at the window's size.
    if (!sezione.empty())
      QTimer::singleShot(0, this, [this, a = QString::fromStdString(sezione)] {
        WebBrowser1->scrollToAnchor(a);
      });
  } else {
    WebBrowser1->setSource(QUrl());
    WebBrowser1->setHtml(QString::fromStdString(
        "<h2>Documentazione non disponibile</h2><p>La pagina del manuale <b>" +
        testo_xml(percorso) +
        "</b> non esiste.</p><p>Il manuale fa parte della cartella dei dati "
        "<i>archivi_pareti</i> distribuita con il programma: ripristinarla accanto "
        "all'eseguibile.</p>"));
  }
}

void Tmiobrowser::segui_collegamento(const QUrl& indirizzo) {
  const QUrl pagina = QUrl::fromLocalFile(QString::fromStdString(percorso_pagina()));
  if (indirizzo.isRelative() && indirizzo.path().isEmpty() && indirizzo.hasFragment()) {
    WebBrowser1->scrollToAnchor(indirizzo.fragment());
    return;
  }
  const QUrl assoluto = WebBrowser1->source().resolved(indirizzo);
  if (assoluto.adjusted(QUrl::RemoveFragment) == pagina && assoluto.hasFragment()) {
    WebBrowser1->scrollToAnchor(assoluto.fragment());
    return;
  }
  dialoghi_.apri_esterno(assoluto);
}

void Tmiobrowser::SpeedButton2Click() { accept(); }

void Tmiobrowser::BitBtn1Click() {
  QPrinter stampante;
  // With no printer the user hears it (and may choose a PDF) before laying out a page.
  if (!destinazione_stampa(dialoghi_, messaggi_, this, stampante, "manuale.pdf")) return;
  if (!dialoghi_.pagina(this, stampante)) return;
  WebBrowser1->document()->print(&stampante);
}

void apri_documentazione(Tmiobrowser& viewer, const std::string& sezione) {
  viewer.sezione = sezione;
  viewer.exec();
  viewer.sezione.clear();
}

}  // namespace quintaro
