// The main window's prints: the print button and its F5 key, the prints of "Altre Funzioni"
// and the panel that asks how many labels of the A4 sheet to leave blank.
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "app/FormPrincipale.h"
#include "widgets/DBLineEdit.h"
#include "widgets/ErrorGuard.h"

namespace vz {

// The panel is a child of the window but stays out of its layout, so it floats over the card; it
// is centred from the window size the constructor has already fixed at 687 by 506, so a panel 200
// wide lands at x = (687 - 200) / 2 = 243. It starts hidden.
void TFormPrincipale::BuildPrints() {
  prints_.SetPreviewParent(this);
  pannelloA4_ = new QFrame(this);
  pannelloA4_->setObjectName(QStringLiteral("PannelloA4"));
  pannelloA4_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  pannelloA4_->setAutoFillBackground(true);
  auto* grid = new QGridLayout(pannelloA4_);
  grid->addWidget(
      new QLabel(QStringLiteral("Numero di etichette\nda lasciare in bianco"), pannelloA4_), 0, 0);
  numeroBrelico_ = new QSpinBox(pannelloA4_);
  numeroBrelico_->setObjectName(QStringLiteral("NumeroBrelico"));
  // The value, 0 to 9, goes unchanged to StampaFoglioA4 when "Stampa" is pressed.
  numeroBrelico_->setRange(0, 9);
  numeroBrelico_->setToolTip(QStringLiteral("Inserisci il numero di brelico di partenza"));
  grid->addWidget(numeroBrelico_, 0, 1);
  auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), pannelloA4_);
  chiudi->setObjectName(QStringLiteral("TeButton8"));
  connect(chiudi, &QPushButton::clicked, this, Guarded(this, &TFormPrincipale::TeButton8Click));
  grid->addWidget(chiudi, 1, 0);
  auto* stampa = new QPushButton(QStringLiteral("Stampa"), pannelloA4_);
  stampa->setObjectName(QStringLiteral("TeButton9"));
  connect(stampa, &QPushButton::clicked, this, Guarded(this, &TFormPrincipale::TeButton9Click));
  grid->addWidget(stampa, 1, 1);
  pannelloA4_->adjustSize();
  pannelloA4_->move((width() - pannelloA4_->width()) / 2, (height() - pannelloA4_->height()) / 2);
  pannelloA4_->hide();
}

void TFormPrincipale::PulsanteStampeClick() {
  // The focus moves to the recipient only when the print reports success; otherwise it stays where
  // it was.
  if (prints_.StampaCartolinaCorrente()) destinatario_->setFocus(Qt::OtherFocusReason);
}

void TFormPrincipale::Duplicabollettino1Click() {
  prints_.StampaTutteLeCartoline();
}

void TFormPrincipale::StampaCartolinefoglioA41Click() {
  pannelloA4_->show();
  pannelloA4_->raise();
  // The focus goes to the count so the operator can type it at once.
  numeroBrelico_->setFocus(Qt::OtherFocusReason);
}

void TFormPrincipale::TeButton8Click() {
  pannelloA4_->hide();
}

void TFormPrincipale::TeButton9Click() {
  // A print that returns false leaves the panel open with its count, so the operator can try
  // again.
  if (prints_.StampaFoglioA4(numeroBrelico_->value())) pannelloA4_->hide();
}

void TFormPrincipale::MenuItem1Click() {
  prints_.StampaDistinta();
}

void TFormPrincipale::StampaIndirizzi1Click() {
  prints_.StampaIndirizzi();
}

}  // namespace vz
