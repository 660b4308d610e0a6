/*
 * Builds the main window and keeps its settings across runs. The constructor lays out, top to
 * bottom, the command bar, the card area over the form's picture, the navigator bar and a status
 * bar, then adds F5, the A4 panel, the number rule and the saved settings. Every data control is
 * bound to raccomandaSou_, which points at the batch's Raccomanda dataset, so the edits, the
 * navigator and the record id all show the current card. Settings are written back on close and
 * again on destruction.
 */
#include "app/HomePage.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AvvisoRicevimento.h"
#include "app/CardNumber.h"
#include "app/PostOfficeList.h"
#include "db/Field.h"
#include "widgets/DBCheckBox.h"
#include "widgets/DBLineEdit.h"
#include "widgets/DBNavigator.h"
#include "widgets/ErrorGuard.h"
#include "widgets/TextConversion.h"

namespace vz {

namespace {

// The window's fixed client size; BuildPrints centres the A4 panel within it.
constexpr int kClientWidth = 687;
constexpr int kClientHeight = 506;

// The window's section of the machine-wide settings file, and its entries (control.property).
const QString kSettingsGroup = QStringLiteral("FormPrincipale");
// StoreUfficio is kept as text, converted with ToAnsi on load and ToQString on save; the two
// visibility flags read as false when missing.
const QString kStoreUfficio = QStringLiteral("StoreUfficio.Text");
const QString kLabelAffrancaturaVisible = QStringLiteral("LabelAffrancatura.Visible");
const QString kAffrancaturaVisible = QStringLiteral("PDJAffrancatura.Visible");

// The object name is read as Latin-1, so the names passed here must be Latin-1 text; the tooltip
// may be empty.
QPushButton* CommandButton(const QString& text, const char* name, const QString& hint,
                           QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  button->setToolTip(hint);
  return button;
}

// The number is written into the eleven boxes of the form, one digit in each.
void FitDigitsToBoxes(DBLineEdit& edit) {
  // The monospace style hint makes a substitute font monospaced when this family is missing, so
  // the advance of '0' holds for every digit.
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::Monospace);
  font.setPointSize(17);
  font.setBold(true);
  const int advance = QFontMetrics(font).horizontalAdvance(QLatin1Char('0'));
  // The spacing adds the box width minus a digit's advance after each digit, so digit n starts n
  // box widths from the first; with boxes 20 wide and an advance of 14, the spacing is 6.
  font.setLetterSpacing(QFont::AbsoluteSpacing, avviso::kDigitBoxWidth - advance);
  edit.setFont(font);
  // The left margin puts the first digit near the middle of its box: with the same numbers, (20 -
  // 14) / 2 - 1 = 2 pixels.
  edit.setTextMargins((avviso::kDigitBoxWidth - advance) / 2 - 1, 0, 0, 0);
}

// Gives the chosen path, or an empty text on cancel as FileChooser requires; a name typed without
// a suffix gets .bck.
QString DefaultSaveFile(QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QStringLiteral("bck (*.bck)"));
  dialog.setDefaultSuffix(QStringLiteral("bck"));
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString DefaultOpenFile(QWidget* parent) {
  return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                      QStringLiteral("File Salvati (*.bck)"));
}

}  // namespace

// With CustomizeWindowHint only the listed title, system menu and close button appear, so the
// window has no minimise or maximise button.
TFormPrincipale::TFormPrincipale(const QString& settingsFile, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      settingsFile_(settingsFile),
      chooseSaveFile_(DefaultSaveFile),
      chooseOpenFile_(DefaultOpenFile) {
  setObjectName(QStringLiteral("FormPrincipale"));
  setWindowTitle(QStringLiteral("Software stampa cartoline AR"));
  setFixedSize(kClientWidth, kClientHeight);
  // The source is pointed at the batch's dataset before any control below binds to it.
  raccomandaSou_.SetName("RaccomandaSou");
  raccomandaSou_.SetDataSet(&Raccomanda());

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 0);
  column->setSpacing(4);
  // BuildTopBar and BuildBottomBar do not return their bars; each is found again by its object
  // name, so these names must match what the builders set or findChild returns null.
  BuildTopBar();
  column->addWidget(findChild<QWidget*>(QStringLiteral("BarraComandi")));
  column->addWidget(BuildCardArea());
  BuildBottomBar();
  column->addWidget(findChild<QWidget*>(QStringLiteral("BarraNavigazione")));
  auto* status = new QStatusBar(this);
  status->setSizeGripEnabled(false);
  status->addPermanentWidget(new QLabel(QStringLiteral("Versione 1.6.0"), status));
  column->addWidget(status);

  // With window context F5 fires from whichever child of this window has the focus, and runs the
  // same guarded handler as the print button.
  auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
  f5->setContext(Qt::WindowShortcut);
  connect(f5, &QShortcut::activated, this, Guarded(this, &TFormPrincipale::PulsanteStampeClick));

  // BuildPrints must follow setFixedSize to centre its panel; LoadSettings must follow
  // BuildCardArea, which creates the postage label and edit it shows or hides.
  BuildPrints();
  BindNumberRule();
  LoadSettings();
}

// Settings are saved here as well as in closeEvent, so a window destroyed without being closed
// still keeps them.
TFormPrincipale::~TFormPrincipale() {
  SaveSettings();
  // The number rule's handler captures this; removing it keeps the dataset from calling into the
  // window once its destructor has run.
  Raccomanda().FieldByName("NumRaccomandata")->OnChange = nullptr;
}

void TFormPrincipale::SetUfficioSource(TDataSource* source) {
  uffici_->SetListSource(source);
}

// The choosers are moved in and replace the dialog-based defaults set by the constructor.
void TFormPrincipale::SetFileChoosers(FileChooser save, FileChooser open) {
  chooseSaveFile_ = std::move(save);
  chooseOpenFile_ = std::move(open);
}

void TFormPrincipale::BuildTopBar() {
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("BarraComandi"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(3);
  // Six commands and the exit button share the width of the fixed window.
  bar->setStyleSheet(QStringLiteral("QPushButton { font-size: 8pt; padding: 5px 2px; }"));
  // The registries and the automatic creation open windows of their own that come later.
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
  for (QPushButton* later : {destinatari, azienda, uffici, automatica}) later->setEnabled(false);
  connect(stampa, &QPushButton::clicked, this,
          Guarded(this, &TFormPrincipale::PulsanteStampeClick));
  BuildMenu(altre);
  for (QPushButton* button : {destinatari, azienda, uffici, stampa, automatica, altre})
    row->addWidget(button);
  row->addStretch();
  auto* esci = new QToolButton(bar);
  esci->setObjectName(QStringLiteral("Esci"));
  esci->setToolTip(QStringLiteral("Esci"));
  esci->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  esci->setIconSize(QSize(22, 22));
  esci->setAutoRaise(true);
  connect(esci, &QToolButton::clicked, this, &QWidget::close);
  row->addWidget(esci);
}

// Each print entry comes from the kPrints table as text, object name and member handler; the
// handler pointer is copied into the action's lambda, so the local table need not outlive this
// call.
void TFormPrincipale::BuildMenu(QWidget* button) {
  altreFunzioni_ = new QMenu(button);
  altreFunzioni_->setObjectName(QStringLiteral("MenuAltreFunzioni"));
  const struct {
    const char* text;
    const char* name;
    void (TFormPrincipale::*handler)();
  } kPrints[] = {
      {"Stampa tutte le cartoline", "Duplicabollettino1", &TFormPrincipale::Duplicabollettino1Click},
      {"Stampa Cartoline etichette A4", "StampaCartolinefoglioA41",
       &TFormPrincipale::StampaCartolinefoglioA41Click},
      {"Stampa distinta", "MenuItem1", &TFormPrincipale::MenuItem1Click},
      {"Stampa Indirizzi", "StampaIndirizzi1", &TFormPrincipale::StampaIndirizzi1Click},
  };
  for (const auto& print : kPrints) {
    QAction* action = altreFunzioni_->addAction(QString::fromUtf8(print.text));
    action->setObjectName(QLatin1String(print.name));
    connect(action, &QAction::triggered, this,
            [this, handler = print.handler] { RunGuarded(this, [&] { (this->*handler)(); }); });
  }
  altreFunzioni_->addSeparator();
  QAction* salva = altreFunzioni_->addAction(QStringLiteral("Salva tutti i bollettini in memoria"));
  salva->setObjectName(QStringLiteral("Salvatuttiibollettiniinmemoria1"));
  connect(salva, &QAction::triggered, this,
          [this] { RunGuarded(this, [this] { Salvatuttiibollettiniinmemoria1Click(); }); });
  QAction* carica =
      altreFunzioni_->addAction(QStringLiteral("Carica tutti i bollettini in memoria"));
  carica->setObjectName(QStringLiteral("Caricatuttiibollettiniinmemoria1"));
  connect(carica, &QAction::triggered, this,
          [this] { RunGuarded(this, [this] { Caricatuttiibollettiniinmemoria1Click(); }); });
  altreFunzioni_->addSeparator();
  // The caption set here is replaced by FormActivate, which words it as enable or disable from the
  // label's visibility.
  campoAffrancatura_ =
      altreFunzioni_->addAction(QStringLiteral("Abilita/Disabilita Campo Importo affrancatura"));
  campoAffrancatura_->setObjectName(QStringLiteral("CampoImportoaffrancatura1"));
  connect(campoAffrancatura_, &QAction::triggered, this,
          [this] { RunGuarded(this, [this] { CampoImportoaffrancatura1Click(); }); });
  // The cast requires button to be a QPushButton, as the "Altre Funzioni" button from BuildTopBar
  // is; the menu then opens from that button.
  static_cast<QPushButton*>(button)->setMenu(altreFunzioni_);
}

// Without a name the object name is "DB" plus the field, so field "Destinatario" gives
// "DBDestinatario". Edits sit frameless at fixed rectangles over the form's picture, and all bind
// to raccomandaSou_.
DBLineEdit* TFormPrincipale::AddEdit(QWidget* area, const char* field, const QRect& place,
                                     const char* name) {
  auto* edit = new DBLineEdit(area);
  edit->setObjectName(name ? QLatin1String(name) : QStringLiteral("DB") + QLatin1String(field));
  edit->setGeometry(place);
  edit->setFrame(false);
  edit->setDataSource(&raccomandaSou_);
  edit->setDataField(field);
  return edit;
}

QWidget* TFormPrincipale::BuildCardArea() {
  auto* area = new TAvvisoRicevimento(this);
  area->setObjectName(QStringLiteral("Cartolina"));
  area->setStyleSheet(
      QStringLiteral("QLineEdit { background: transparent; color: #101010; }"
                     "QLineEdit:focus { background: rgba(255, 246, 170, 200); }"
                     "QCheckBox { background: transparent; font-weight: bold; }"));
  std::vector<QWidget*> tabOrder;
  // Each box's position in this array is cast to TCardType below, so the array's order must follow
  // that enumeration's order.
  const std::pair<const char*, QRect> types[] = {{"Raccomandata", avviso::kRaccomandata},
                                                 {"Pacco", avviso::kPacco},
                                                 {"Assicurata", avviso::kAssicurata}};
  for (int i = 0; i < 3; ++i) {
    auto* box = new DBCheckBox(QString::fromLatin1(types[i].first), area);
    box->setObjectName(QStringLiteral("DB") + QLatin1String(types[i].first));
    box->setGeometry(types[i].second);
    box->setDataSource(&raccomandaSou_);
    box->setDataField(types[i].first);
    const auto type = static_cast<TCardType>(i);
    // Entering a box reports its type to the batch through the error guard.
    connect(box, &DBCheckBox::entered, this,
            [this, type] { RunGuarded(this, [&] { batch_.EnterType(type); }); });
    tabOrder.push_back(box);
  }
  auto* euro = AddEdit(area, "AssicurataEuro", avviso::kAssicurataEuro);
  // Accepts up to 12 digits with an optional comma and up to two decimals: "1234,50" passes,
  // "12.50" does not, since the dot is not the separator.
  euro->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral(R"(\d{0,12}(,\d{0,2})?)")), euro));
  numero_ = AddEdit(area, "NumRaccomandata", avviso::kNumeroEdit, "PDJDNumRaccoma");
  // The character limit and the validator both hold the number to digits only, the pattern
  // allowing up to 11, so "1234a" is refused while typing.
  numero_->setMaxChars(kCardNumberDigits);
  numero_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"(\d{0,11})")), numero_));
  numero_->setToolTip(QStringLiteral("Inserisci il numero di brelico\nsenza codice di controllo."));
  FitDigitsToBoxes(*numero_);
  // Leaving the edit runs PDJDNumRaccomaExit, which computes the check digit or takes the focus
  // back.
  connect(numero_, &DBLineEdit::exited, this, Guarded(this, &TFormPrincipale::PDJDNumRaccomaExit));
  auto* trattino = new QLabel(QStringLiteral("-"), area);
  trattino->setGeometry(avviso::kTrattino);
  trattino->setAlignment(Qt::AlignCenter);
  trattino->setFont(numero_->font());
  auto* data = AddEdit(area, "DataSpedizione", avviso::kDataSpedizione);
  auto* ufficio = AddEdit(area, "UfficioPostale", avviso::kUfficioPostale);
  // The list starts without a source; SetUfficioSource gives it one after construction, and a
  // choice reaches TeDBLookupComboBox1CloseUp.
  uffici_ = new TPostOfficeList(area);
  uffici_->setObjectName(QStringLiteral("TeDBLookupComboBox1"));
  uffici_->setGeometry(avviso::kUfficioLista);
  uffici_->SetListField("Ufficio");
  connect(uffici_, &TPostOfficeList::chosen, this,
          Guarded(this, &TFormPrincipale::TeDBLookupComboBox1CloseUp));
  destinatario_ = AddEdit(area, "Destinatario", avviso::kDestinatario);
  // The order of tabOrder is the tab order: type boxes, euro amount, number, date, office,
  // recipient and addresses, then postage and check digit.
  tabOrder.insert(tabOrder.end(), {euro, numero_, data, ufficio, destinatario_,
                                   AddEdit(area, "Des_Indirizzo_1", avviso::kDesIndirizzo1),
                                   AddEdit(area, "Des_Indirizzo", avviso::kDesIndirizzo)});
  for (auto [field, place] :
       {std::pair{"Des_Numero", avviso::kDesNumero}, std::pair{"Des_Cap", avviso::kDesCap},
        std::pair{"Des_Comune", avviso::kDesComune},
        std::pair{"Des_Provincia", avviso::kDesProvincia}}) {
    DBLineEdit* edit = AddEdit(area, field, place);
    // Every field in this loop but Des_Comune is set to upper case.
    edit->setUpperCase(std::string_view(field) != "Des_Comune");
    tabOrder.push_back(edit);
  }
  labelAffrancatura_ = new QLabel(QStringLiteral("Importo affrancatura"), area);
  labelAffrancatura_->setObjectName(QStringLiteral("LabelAffrancatura"));
  labelAffrancatura_->setGeometry(avviso::kLabelAffrancatura);
  affrancatura_ = AddEdit(area, "ImportoAffrancatura", avviso::kAffrancatura, "PDJAffrancatura");
  // The postage edit shares the euro edit's validator and so its format.
  affrancatura_->setValidator(euro->validator());
  // adjusted(2, 2, -2, -2) moves every side 2 pixels inwards, so a rectangle 30 by 30 becomes 26
  // by 26.
  auto* codice = AddEdit(area, "CodiceControllo", avviso::kCodiceControllo.adjusted(2, 2, -2, -2),
                         "PDJDCodiceControllo");
  // Read-only because the number rule writes the digit.
  codice->setReadOnly(true);
  // The digit keeps the number's face and size but drops the box spacing, since it is a single
  // centred character.
  QFont single = numero_->font();
  single.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  codice->setFont(single);
  codice->setAlignment(Qt::AlignCenter);
  tabOrder.insert(tabOrder.end(), {affrancatura_, codice});
  for (size_t i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
  return area;
}

void TFormPrincipale::BuildBottomBar() {
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("BarraNavigazione"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  auto* navigator = new DBNavigator(bar);
  navigator->setObjectName(QStringLiteral("Navigatore"));
  // Insert is not among the visible buttons; new cards come from the "Nuova" button instead.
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
  auto* recId = new DBLineEdit(bar);
  recId->setObjectName(QStringLiteral("RecIdRaccomanda"));
  recId->setReadOnly(true);
  // No focus, so tabbing never stops on the record id.
  recId->setFocusPolicy(Qt::NoFocus);
  recId->setFixedWidth(60);
  recId->setAlignment(Qt::AlignRight);
  recId->setDataSource(&raccomandaSou_);
  recId->setDataField("RecId");
  row->addWidget(recId);
}

void TFormPrincipale::BindNumberRule() {
  // The check digit always belongs to the number beside it: a changed number takes its own
  // digit at once, or none while it cannot have one, so a card is never posted or printed
  // with the digit of another number. A loaded file is taken as it is.
  Raccomanda().FieldByName("NumRaccomandata")->OnChange = [this](TField& number) {
    // While the dataset is loading, rows keep the check digit they were saved with.
    if (Raccomanda().Loading()) return;
    TField& digit = *Raccomanda().FieldByName("CodiceControllo");
    const std::string text = number.AsString();
    // Only the first kCardNumberDigits characters must be digits: with 11, "12345678901" gets
    // CalcolaCodice's digit, while "1234" or "1234567890a" clears it.
    const bool complete = text.size() >= static_cast<size_t>(kCardNumberDigits) &&
                          std::all_of(text.begin(), text.begin() + kCardNumberDigits,
                                      [](char c) { return c >= '0' && c <= '9'; });
    if (complete) {
      digit.SetAsInteger(CalcolaCodice(text));
    } else if (!digit.IsNull()) {
      digit.Clear();
    }
  };
}

// A missing file or entry gives an empty last office and hidden postage controls.
void TFormPrincipale::LoadSettings() {
  QSettings settings(settingsFile_, QSettings::IniFormat);
  settings.beginGroup(kSettingsGroup);
  batch_.SetStoreUfficio(ToAnsi(settings.value(kStoreUfficio).toString()));
  labelAffrancatura_->setVisible(settings.value(kLabelAffrancaturaVisible, false).toBool());
  affrancatura_->setVisible(settings.value(kAffrancaturaVisible, false).toBool());
}

void TFormPrincipale::SaveSettings() {
  QSettings settings(settingsFile_, QSettings::IniFormat);
  settings.beginGroup(kSettingsGroup);
  settings.setValue(kStoreUfficio, ToQString(batch_.StoreUfficio()));
  // isHidden rather than isVisible: a control counts as visible only while its window is shown, so
  // isVisible would report false for a closed window and lose the setting.
  settings.setValue(kLabelAffrancaturaVisible, !labelAffrancatura_->isHidden());
  settings.setValue(kAffrancaturaVisible, !affrancatura_->isHidden());
}

bool TFormPrincipale::event(QEvent* event) {
  // The switch's caption and the menu's default action are refreshed on every activation, so the
  // first activation replaces the caption BuildMenu gave it.
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return QWidget::event(event);
}

void TFormPrincipale::closeEvent(QCloseEvent* event) {
  SaveSettings();
  QWidget::closeEvent(event);
}

}  // namespace vz
