/*
 * Builds the main window and ties its controls to the current card of the batch. The constructor
 * binds `raccomandaSou_` to the batch's Raccomanda dataset before any edit is made, so that every
 * data-aware control can bind to it. It then stacks the command bar, the card area over the form
 * picture, the navigation bar and a status bar, and adds the F5 key, the prints, the check-digit
 * rule, the card import panel and the stored settings. Each button and menu handler runs through
 * the error guard. The field callback that `BindNumberRule` installs is removed again in the
 * destructor.
 */
#include "app/FormPrincipale.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AvvisoRicevimento.h"
#include "app/CardImport.h"
#include "app/CardNumber.h"
#include "db/Field.h"
#include "widgets/DBCheckBox.h"
#include "widgets/DBDateEdit.h"
#include "widgets/DBLabel.h"
#include "widgets/DBLookupComboBox.h"
#include "widgets/DBNavigator.h"
#include "widgets/DBNumericEdit.h"
#include "widgets/ErrorGuard.h"
#include "widgets/FormStorage.h"
#include "widgets/TextConversion.h"

namespace vz {

namespace {

// The window's fixed inner size. The import panel is placed from its right edge: 687 - 390 = 297,
// so the 380-wide panel ends 10 px short of the border.
constexpr int kClientWidth = 687;
constexpr int kClientHeight = 506;

// The object name is what the tests and the other windows use to find the button. An empty hint
// leaves the button without a tooltip.
QPushButton* CommandButton(const QString& text, const char* name, const QString& hint,
                           QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  button->setToolTip(hint);
  return button;
}

// The number is written into the eleven boxes of the form, one digit in each.
void FitDigitsToBoxes(DBLineEdit& edit) {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::Monospace);
  font.setPointSize(17);
  font.setBold(true);
  // The absolute letter spacing is the box width minus one digit's advance, so each digit moves on
  // by exactly one box. For example, with a 24 px box and a 14 px '0', the spacing is 10 and the
  // left margin is 10 / 2 - 1 = 4.
  const int advance = QFontMetrics(font).horizontalAdvance(QLatin1Char('0'));
  font.setLetterSpacing(QFont::AbsoluteSpacing, avviso::kDigitBoxWidth - advance);
  edit.setFont(font);
  edit.setTextMargins((avviso::kDigitBoxWidth - advance) / 2 - 1, 0, 0, 0);
}

// The label's text is shown whole: where its font is too wide for the label's place on the
// card, the font is made smaller.
void FitTextToWidth(QLabel& label) {
  // The font shrinks in 0.5 pt steps and stops at 7 pt even if the text is still too wide. For
  // example, a 9 pt text that fits only at 8 pt tries 8.5 and then 8.
  constexpr double kSmallestPt = 7;
  QFont font = label.font();
  // The room comes from the label's current geometry, so the label must already be placed when
  // this is called.
  const int room = label.contentsRect().width();
  while (QFontMetrics(font).horizontalAdvance(label.text()) > room &&
         font.pointSizeF() > kSmallestPt) {
    font.setPointSizeF(font.pointSizeF() - 0.5);
  }
  label.setFont(font);
}

}  // namespace

// With `CustomizeWindowHint` only the listed title, system menu and close button are shown, so
// there is no minimize or maximize button. `setFixedSize` keeps the card picture at its drawn
// size.
TFormPrincipale::TFormPrincipale(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("FormPrincipale"));
  setWindowTitle(QStringLiteral("Software stampa cartoline AR"));
  setFixedSize(kClientWidth, kClientHeight);
  raccomandaSou_.SetName("RaccomandaSou");
  // This must come before the Build calls, because every edit, box, navigator and label binds to
  // this data source.
  raccomandaSou_.SetDataSet(&Raccomanda());

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 0);
  column->setSpacing(4);
  // The bars parent themselves to the window and are fetched by object name, so their names here
  // and in the Build methods must match. The order of the `addWidget` calls sets the vertical
  // order.
  BuildTopBar();
  column->addWidget(findChild<QWidget*>(QStringLiteral("BarraComandi")));
  column->addWidget(BuildCardArea());
  BuildBottomBar();
  column->addWidget(findChild<QWidget*>(QStringLiteral("BarraNavigazione")));
  auto* status = new QStatusBar(this);
  status->setSizeGripEnabled(false);
  status->addPermanentWidget(new QLabel(QStringLiteral("Versione 1.6.0"), status));
  column->addWidget(status);

  auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
  // `WindowShortcut` makes F5 work whichever control of this window has the focus.
  f5->setContext(Qt::WindowShortcut);
  connect(f5, &QShortcut::activated, this, Guarded(this, &TFormPrincipale::PulsanteStampeClick));

  BuildPrints();
  BindNumberRule();
  // The import panel is a child placed by absolute geometry outside the layout, over the card
  // area.
  cardImport_ = new CardImport(batch_, this);
  cardImport_->setGeometry(kClientWidth - 390, 60, 380, 330);
  // The stored settings list names the values as "object.Property". Every line edit of the import
  // panel whose name starts with "IM_" adds its Text, so the panel must exist before this list is
  // built.
  QStringList stored = {
      QStringLiteral("StoreUfficio.Text"), QStringLiteral("LabelAffrancatura.Visible"),
      QStringLiteral("PDJAffrancatura.Visible"), QStringLiteral("NumPrimaRiga.Value")};
  for (const QLineEdit* letters :
       cardImport_->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^IM_"))))
    stored.append(letters->objectName() + QStringLiteral(".Text"));
  // Made last, so that every control whose value it restores already exists. It is parented to the
  // window.
  new FormStorage(this, SettingsScope::Machine, stored);
}

TFormPrincipale::~TFormPrincipale() {
  // The callback captures `this` and `batch_` outlives this body, so it is detached before the
  // members are torn down.
  Raccomanda().FieldByName("NumRaccomandata")->OnChange = nullptr;
}

void TFormPrincipale::SetUfficioSource(TDataSource* source) {
  uffici_->setListSource(source);
}

QString TFormPrincipale::StoreUfficio() const {
  return storeUfficio_->text();
}

// Setting the text fires `textChanged`, which also passes the office to the batch (see
// `BuildRecipientLines`).
void TFormPrincipale::SetStoreUfficio(const QString& ufficio) {
  storeUfficio_->setText(ufficio);
}

void TFormPrincipale::BuildTopBar() {
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("BarraComandi"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(3);
  // Six commands and the exit button share the width of the fixed window.
  bar->setStyleSheet(QStringLiteral("QPushButton { font-size: 8pt; padding: 5px 2px; }"));
  auto* destinatari =
      CommandButton(QStringLiteral("Destinatari"), "Destinatari",
                    QStringLiteral("Inserisci tutte le anagrafiche dei destinatari\n"
                                   "della cartolina AR raccomandate"),
                    bar);
  auto* azienda =
      CommandButton(QStringLiteral("Anagrafica azienda"), "AnagraficaAzienda", QString(), bar);
  auto* uffici = CommandButton(QStringLiteral("Uffici postali"), "UfficiPostali", QString(), bar);
  auto* stampa = CommandButton(QStringLiteral("Cartolina Corrente (F5)"), "PulsanteStampe",
                               QStringLiteral("Stampa cartolina AR su stampante etichette"), bar);
  auto* automatica = CommandButton(QStringLiteral("Creazione Automatica"), "CreazioneAutomatica",
                                   QStringLiteral("Creazione automatica cartoline AR"), bar);
  auto* altre = CommandButton(QStringLiteral("Altre Funzioni"), "AltreFunzioni", QString(), bar);
  // `Guarded` sends any exception a handler raises to the error guard instead of out of the slot.
  connect(destinatari, &QPushButton::clicked, this,
          Guarded(this, &TFormPrincipale::DestinatariClick));
  connect(automatica, &QPushButton::clicked, this,
          Guarded(this, &TFormPrincipale::CreazioneAutomaticaClick));
  connect(azienda, &QPushButton::clicked, this,
          Guarded(this, &TFormPrincipale::AnagraficaAziendaClick));
  connect(uffici, &QPushButton::clicked, this, Guarded(this, &TFormPrincipale::UfficiPostaliClick));
  connect(stampa, &QPushButton::clicked, this,
          Guarded(this, &TFormPrincipale::PulsanteStampeClick));
  // The "Altre Funzioni" button gets a drop-down menu instead of a clicked handler.
  BuildMenu(altre);
  for (QPushButton* button : {destinatari, azienda, uffici, stampa, automatica, altre})
    row->addWidget(button);
  // The stretch pushes the exit button to the right edge.
  row->addStretch();
  auto* esci = new QToolButton(bar);
  esci->setObjectName(QStringLiteral("Esci"));
  esci->setToolTip(QStringLiteral("Esci"));
  esci->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  esci->setIconSize(QSize(22, 22));
  esci->setAutoRaise(true);
  // Closing the main window is what ends the program.
  connect(esci, &QToolButton::clicked, this, &QWidget::close);
  row->addWidget(esci);
}

void TFormPrincipale::BuildMenu(QWidget* button) {
  altreFunzioni_ = new QMenu(button);
  // The menu is parented to the button, which owns it.
  altreFunzioni_->setObjectName(QStringLiteral("MenuAltreFunzioni"));
  // A null text is a separator. The card import's entries and their separator are there but
  // not shown: the operator is not offered the import.
  const struct {
    const char* text;
    const char* name;
    void (TFormPrincipale::*handler)();
    bool shown;
  } kEntries[] = {
      {"Importa bollettini da excel", "Importabollettinidaexcel1",
       &TFormPrincipale::Importabollettinidaexcel1Click, false},
      {"Configura colonne excel", "Configuracolonneexcel1",
       &TFormPrincipale::Configuracolonneexcel1Click, false},
      {nullptr, "SeparatoreImportazione", nullptr, false},
      {"Stampa tutte le cartoline", "Duplicabollettino1", &TFormPrincipale::Duplicabollettino1Click,
       true},
      {"Stampa Cartoline etichette A4", "StampaCartolinefoglioA41",
       &TFormPrincipale::StampaCartolinefoglioA41Click, true},
      {"Stampa distinta", "MenuItem1", &TFormPrincipale::MenuItem1Click, true},
      {"Stampa Indirizzi", "StampaIndirizzi1", &TFormPrincipale::StampaIndirizzi1Click, true},
      {nullptr, "", nullptr, true},
      {"Salva tutti i bollettini in memoria", "Salvatuttiibollettiniinmemoria1",
       &TFormPrincipale::Salvatuttiibollettiniinmemoria1Click, true},
      {"Carica tutti i bollettini in memoria", "Caricatuttiibollettiniinmemoria1",
       &TFormPrincipale::Caricatuttiibollettiniinmemoria1Click, true},
      {nullptr, "", nullptr, true},
      {"Abilita/Disabilita Campo Importo affrancatura", "CampoImportoaffrancatura1",
       &TFormPrincipale::CampoImportoaffrancatura1Click, true},
  };
  for (const auto& entry : kEntries) {
    // `addSeparator` returns a QAction too, so separators also get a name and a visibility.
    QAction* action = entry.text ? altreFunzioni_->addAction(QString::fromUtf8(entry.text))
                                 : altreFunzioni_->addSeparator();
    action->setObjectName(QLatin1String(entry.name));
    // Hidden entries still exist and can be found by name and triggered.
    action->setVisible(entry.shown);
    if (entry.handler) {
      // The member pointer is captured by value and only known at run time, so the entry is
      // wrapped with `RunGuarded` inside a lambda rather than with `Guarded`.
      connect(action, &QAction::triggered, this,
              [this, handler = entry.handler] { RunGuarded(this, [&] { (this->*handler)(); }); });
    }
  }
  // The postage switch is looked up by its name after the loop. Renaming the entry leaves this
  // pointer null.
  campoAffrancatura_ =
      altreFunzioni_->findChild<QAction*>(QStringLiteral("CampoImportoaffrancatura1"));
  // The cast relies on the caller passing a QPushButton, which `BuildTopBar` does. Once it has a
  // menu, clicking the button opens the menu.
  static_cast<QPushButton*>(button)->setMenu(altreFunzioni_);
}

DBLineEdit* TFormPrincipale::AddEdit(DBLineEdit* edit, const char* field, const QRect& place,
                                     const char* name) {
  // With no name given, the field "Destinatario" gives "DBDestinatario".
  edit->setObjectName(name ? QLatin1String(name) : QStringLiteral("DB") + QLatin1String(field));
  edit->setGeometry(place);
  // The edits have no frame so they sit on the printed lines of the form picture.
  edit->setFrame(false);
  edit->setDataSource(&raccomandaSou_);
  edit->setDataField(field);
  return edit;
}

QWidget* TFormPrincipale::BuildCardArea() {
  auto* area = new AvvisoRicevimento(this);
  area->setObjectName(QStringLiteral("Cartolina"));
  // The card edits are transparent over the picture and turn pale yellow while focused. The
  // postage edit draws its own line.
  area->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #101010; }"
                                     "QLineEdit#PDJAffrancatura { %1 }"
                                     "QLineEdit:focus, QLineEdit#PDJAffrancatura:focus {"
                                     " background: rgba(255, 246, 170, 200); }")
                          .arg(avviso::OwnWritingLineStyle()));
  std::vector<QWidget*> tabOrder;
  const std::pair<const char*, QRect> types[] = {{"Raccomandata", avviso::kRaccomandata},
                                                 {"Pacco", avviso::kPacco},
                                                 {"Assicurata", avviso::kAssicurata}};
  // Each box's CardType is its index in `types`: 0 Raccomandata, 1 Pacco, 2 Assicurata. The array
  // must follow that enum's order.
  for (int i = 0; i < 3; ++i) {
    auto* box = new DBCheckBox(QString::fromLatin1(types[i].first), area);
    box->setObjectName(QStringLiteral("DB") + QLatin1String(types[i].first));
    box->setGeometry(types[i].second);
    // Bold through the font: a style-sheet rule for the boxes would hand their drawing to the
    // style sheet, which leaves an unticked box without its square.
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    box->setDataSource(&raccomandaSou_);
    box->setDataField(types[i].first);
    const auto type = static_cast<CardType>(i);
    connect(box, &DBCheckBox::entered, this,
            [this, type] { RunGuarded(this, [&] { batch_.EnterType(type); }); });
    tabOrder.push_back(box);
  }
  tabOrder.push_back(AddEdit(new DBNumericEdit(area), "AssicurataEuro", avviso::kAssicurataEuro));
  auto* numero = new DBNumericEdit(area);
  numero->setWholeNumbers(true);
  numero_ = AddEdit(numero, "NumRaccomandata", avviso::kNumeroEdit, "PDJDNumRaccoma");
  // Left alignment with at most `kCardNumberDigits` characters keeps the first digit in the first
  // box.
  numero_->setMaxChars(kCardNumberDigits);
  numero_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  numero_->setToolTip(QStringLiteral("Inserisci il numero di brelico\nsenza codice di controllo."));
  FitDigitsToBoxes(*numero_);
  connect(numero_, &DBLineEdit::exited, this, Guarded(this, &TFormPrincipale::PDJDNumRaccomaExit));
  auto* trattino = new QLabel(QStringLiteral("-"), area);
  trattino->setGeometry(avviso::kTrattino);
  trattino->setAlignment(Qt::AlignCenter);
  // The dash uses the digits' font, so it matches them in size and weight.
  trattino->setFont(numero_->font());
  tabOrder.push_back(numero_);
  tabOrder.push_back(AddEdit(new DBDateEdit(area), "DataSpedizione", avviso::kDataSpedizione));
  tabOrder.push_back(AddEdit(new DBLineEdit(area), "UfficioPostale", avviso::kUfficioPostale));
  uffici_ = new DBLookupComboBox(area);
  uffici_->setObjectName(QStringLiteral("TeDBLookupComboBox1"));
  uffici_->setGeometry(avviso::kUfficioLista);
  // `NoFocus` keeps the list out of the tab chain; the office edit beside it takes the typing.
  uffici_->setFocusPolicy(Qt::NoFocus);
  uffici_->setListField("Ufficio");
  // The popup is as wide as the bounding rectangle of the office edit and the list together.
  uffici_->view()->setMinimumWidth(avviso::kUfficioPostale.united(avviso::kUfficioLista).width());
  connect(uffici_, &DBLookupComboBox::closedUp, this,
          Guarded(this, &TFormPrincipale::TeDBLookupComboBox1CloseUp));
  BuildRecipientLines(area, tabOrder);
  // The controls are chained pairwise in insertion order: type boxes, insured amount, number,
  // date, office, recipient lines, postage, check digit.
  for (size_t i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
  return area;
}

void TFormPrincipale::BuildRecipientLines(QWidget* area, std::vector<QWidget*>& tabOrder) {
  const std::pair<const char*, QRect> lines[] = {{"Destinatario", avviso::kDestinatario},
                                                 {"Des_Indirizzo_1", avviso::kDesIndirizzo1},
                                                 {"Des_Indirizzo", avviso::kDesIndirizzo},
                                                 {"Des_Numero", avviso::kDesNumero},
                                                 {"Des_Cap", avviso::kDesCap},
                                                 {"Des_Comune", avviso::kDesComune},
                                                 {"Des_Provincia", avviso::kDesProvincia}};
  for (const auto& [field, place] : lines) {
    DBLineEdit* edit = AddEdit(new DBLineEdit(area), field, place);
    const std::string_view name(field);
    // Only the street number, postcode and province are forced to upper case.
    edit->setUpperCase(name == "Des_Numero" || name == "Des_Cap" || name == "Des_Provincia");
    // Kept so that the focus can go to the recipient line after printing.
    if (name == "Destinatario") destinatario_ = edit;
    tabOrder.push_back(edit);
  }
  labelAffrancatura_ = new QLabel(QStringLiteral("Importo affrancatura"), area);
  labelAffrancatura_->setObjectName(QStringLiteral("LabelAffrancatura"));
  labelAffrancatura_->setGeometry(avviso::kLabelAffrancatura);
  labelAffrancatura_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // This is called after `setGeometry`, because `FitTextToWidth` measures the label's placed
  // width.
  FitTextToWidth(*labelAffrancatura_);
  // The label and the postage edit start hidden. Their visibility is among the stored settings, so
  // a restore can show them again.
  labelAffrancatura_->hide();
  affrancatura_ = AddEdit(new DBNumericEdit(area), "ImportoAffrancatura", avviso::kAffrancatura,
                          "PDJAffrancatura");
  // The card has no printed line for the postage: its edit draws its own (the card area's
  // style sheet), or an empty one could not be seen.
  affrancatura_->setFrame(true);
  affrancatura_->hide();
  // The check-digit rectangle is shrunk by 2 px on each side so the edit sits inside the printed
  // box. It is read-only because the rule in `BindNumberRule` fills it.
  auto* codice = AddEdit(new DBNumericEdit(area), "CodiceControllo",
                         avviso::kCodiceControllo.adjusted(2, 2, -2, -2), "PDJDCodiceControllo");
  codice->setReadOnly(true);
  QFont single = numero_->font();
  // Without the digit spacing, the single check digit can be centred in its box.
  single.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  codice->setFont(single);
  codice->setAlignment(Qt::AlignCenter);
  tabOrder.insert(tabOrder.end(), {affrancatura_, codice});
  // The last office used lives in an edit that is never shown, so the window's settings keep it.
  storeUfficio_ = new QLineEdit(area);
  storeUfficio_->setObjectName(QStringLiteral("StoreUfficio"));
  storeUfficio_->hide();
  // Every text change, including one from restored settings, passes the office to the batch
  // converted by `ToAnsi`.
  connect(storeUfficio_, &QLineEdit::textChanged, this,
          [this](const QString& text) { batch_.SetStoreUfficio(ToAnsi(text)); });
}

void TFormPrincipale::BuildBottomBar() {
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("BarraNavigazione"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  auto* navigator = new DBNavigator(bar);
  navigator->setObjectName(QStringLiteral("Navigatore"));
  // Only these buttons are shown; there is no insert button, and "Nuova" adds cards instead.
  navigator->setVisibleButtons({DBNavigator::First, DBNavigator::Prior, DBNavigator::Next,
                                DBNavigator::Last, DBNavigator::Delete, DBNavigator::Post,
                                DBNavigator::Cancel});
  navigator->setHints({QStringLiteral("Inizio archivio"), QStringLiteral("Precedente"),
                       QStringLiteral("Prossimo"), QStringLiteral("Fine Archivo"), QString(),
                       QStringLiteral("Cancella Raccomandata selezionato"),
                       QStringLiteral("Conferma Modifiche"), QStringLiteral("Annulla Modifiche")});
  navigator->setDataSource(&raccomandaSou_);
  row->addWidget(navigator);
  auto* nuova = CommandButton(QStringLiteral("Nuova"), "tefxSpeedButton4",
                              QStringLiteral("Crea una nuova raccomandata"), bar);
  connect(nuova, &QPushButton::clicked, this,
          Guarded(this, &TFormPrincipale::tefxSpeedButton4Click));
  auto* azzera = CommandButton(QStringLiteral("Azzera tutto"), "TeButton7",
                               QStringLiteral("Azzera tutti le raccomandate in memoria"), bar);
  connect(azzera, &QPushButton::clicked, this, Guarded(this, &TFormPrincipale::TeButton7Click));
  row->addWidget(nuova);
  row->addWidget(azzera);
  row->addStretch();
  row->addWidget(new QLabel(QStringLiteral("Raccomanda n°"), bar));
  // Shows the current card's RecId field beside the "Raccomanda n°" caption.
  auto* recId = new DBLabel(bar);
  recId->setObjectName(QStringLiteral("RecIdRaccomanda"));
  recId->setFrameShape(QFrame::Panel);
  recId->setFrameShadow(QFrame::Sunken);
  recId->setFixedWidth(60);
  recId->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  recId->setFixedHeight(22);
  recId->setDataSource(&raccomandaSou_);
  recId->setDataField("RecId");
  row->addWidget(recId);
}

void TFormPrincipale::BindNumberRule() {
  // The check digit always belongs to the number beside it: a changed number takes its own
  // digit at once, or none while it cannot have one, so a card is never posted or printed
  // with the digit of another number. A loaded file is taken as it is.
  Raccomanda().FieldByName("NumRaccomandata")->OnChange = [this](TField& number) {
    // While the dataset is loading, the stored check digits are kept unchanged.
    if (Raccomanda().Loading()) return;
    TField& digit = *Raccomanda().FieldByName("CodiceControllo");
    const std::string text = number.AsString();
    if (TakesCheckDigit(text)) {
      digit.SetAsInteger(CalcolaCodice(text));
    } else if (!digit.IsNull()) {
      digit.Clear();
    }
  };
}

bool TFormPrincipale::event(QEvent* event) {
  // `FormActivate` runs on each activation, before the base class handles the event, which is then
  // passed on as usual.
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return QWidget::event(event);
}

}  // namespace vz
