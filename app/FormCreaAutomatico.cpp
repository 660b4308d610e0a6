/*
 * Implements the automatic card creation window: a grid over an in-memory copy of the recipients
 * (memClienti_, shown through appoSou_) beside a panel with the starting number, dispatch type,
 * date, postage and post office. Each show runs FormActivate, which makes a fresh copy unless the
 * main window still flags the recipients as loaded and a copy is already here. Button3Click
 * gathers the panel into CreationSettings, narrows the grid to the ticked rows and hands the copy,
 * DataModule1->Clienti, the main window's batch and the settings to CreaRaccomandate. It clears
 * that narrowing again on success or failure, then reports the count, the skipped names and any
 * failure.
 */
#include "app/FormCreaAutomatico.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

#include "app/AutoCreation.h"
#include "app/DataModule1.h"
#include "app/FormPrincipale.h"
#include "app/NoticeLines.h"
#include "db/DataSetGuards.h"
#include "db/Field.h"
#include "memdata/MemData.h"
#include "rtl/Clock.h"
#include "rtl/DateTime.h"
#include "storage/ArnoTable.h"
#include "widgets/DBCheckBox.h"
#include "widgets/DBDateEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBLookupComboBox.h"
#include "widgets/ErrorGuard.h"
#include "widgets/FormStorage.h"
#include "widgets/MessageBoxes.h"
#include "widgets/TextConversion.h"

namespace vz {
namespace {

constexpr int kClientWidth = 892;
constexpr int kClientHeight = 569;
constexpr int kAmountLength = 11;

// An edit that takes only digits, commas and dots, at most kAmountLength characters; the text is
// not checked as an amount here, so "1,,2" is accepted as typed.
QLineEdit* NumericEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setMaxLength(kAmountLength);
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,.]*")), edit));
  return edit;
}

QPushButton* Button(const QString& caption, const char* name, const QString& hint,
                    QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setToolTip(hint);
  // No button is default, so Enter is left to the focused control, the grid's moving between cells
  // included.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TFormCreaAutomatico::TFormCreaAutomatico(TFormPrincipale& principale)
    : QDialog(&principale, Qt::Tool), principale_(principale) {
  setObjectName(QStringLiteral("FormCreaAutomatico"));
  setWindowTitle(QStringLiteral("Creazione automatico cartolina AR"));
  setModal(true);
  resize(kClientWidth, kClientHeight);
  auto* column = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* tutti = Button(QStringLiteral("Seleziona (tutti)"), "Button1",
                       QStringLiteral("Seleziona tutti gli esecutori filtrati"), this);
  auto* nessuno = Button(QStringLiteral("Deseleziona (tutti)"), "Button2",
                         QStringLiteral("Deseleziona tutti gli esecutori filtrati"), this);
  connect(tutti, &QPushButton::clicked, this,
          [this] { RunGuarded(this, [this] { Seleziona(true); }); });
  connect(nessuno, &QPushButton::clicked, this,
          [this] { RunGuarded(this, [this] { Seleziona(false); }); });
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("ProgressBar1"));
  // A percent range; the bar is shown only while FormActivate copies the recipients.
  progress_->setRange(0, 100);
  progress_->hide();
  top->addWidget(tutti);
  top->addWidget(nessuno);
  top->addWidget(progress_, 1);
  column->addLayout(top);

  auto* middle = new QHBoxLayout;
  // BuildGrid must run before grid_ is added to the layout; BuildSettings reads
  // DataModule1->UfficioSou, so the window needs the data module to exist.
  BuildGrid();
  middle->addWidget(grid_, 1);
  middle->addWidget(BuildSettings());
  column->addLayout(middle, 1);

  auto* bottom = new QHBoxLayout;
  auto* crea = Button(QStringLiteral("Crea Raccomandate dai destinatari selezionati"), "Button3",
                      QString(), this);
  connect(crea, &QPushButton::clicked, this, Guarded(this, &TFormCreaAutomatico::Button3Click));
  importoEsecutori_ = new QCheckBox(
      QStringLiteral("Inserisce l'importo affrancatura dall'anagrafica dei destinatari"), this);
  importoEsecutori_->setObjectName(QStringLiteral("CheckImportoEsecutori"));
  QFont bold = importoEsecutori_->font();
  bold.setBold(true);
  importoEsecutori_->setFont(bold);
  auto* chiudi = Button(QStringLiteral("Chiudi"), "tefxSpeedButton2", QString(), this);
  connect(chiudi, &QPushButton::clicked, this, &QDialog::close);
  bottom->addWidget(crea);
  bottom->addWidget(importoEsecutori_);
  bottom->addStretch();
  bottom->addWidget(chiudi);
  column->addLayout(bottom);

  // Only these four values are kept for the user; the type boxes, the date and the insured amount
  // start fresh each time the window is built.
  storage_ = new FormStorage(
      this, SettingsScope::User,
      {QStringLiteral("CodiceRaccomanda.Text"), QStringLiteral("PDJUfficio.Text"),
       QStringLiteral("PDJAffrancatura.Text"), QStringLiteral("CheckImportoEsecutori.Checked")},
      true);
}

TFormCreaAutomatico::~TFormCreaAutomatico() {
  // Unhooks the source from the copy so that nothing bound to it reaches the copy while the
  // members are being destroyed.
  appoSou_.SetDataSet(nullptr);
}

void TFormCreaAutomatico::BuildGrid() {
  grid_ = new DBGrid(this);
  grid_->setObjectName(QStringLiteral("Griglia"));
  grid_->setReadOnly(false);
  grid_->setEnterMovesToNextCell(true);
  grid_->setFilterRowVisible(true);
  grid_->setColumns({{"Selezione", QString(), 60, false},
                     {"Descrizione", QString(), 200, true},
                     {"ImportoEsecutore", QStringLiteral("Importo"), 70, false},
                     {"Indirizzo", QString(), 150, true},
                     {"Citta", QString(), 100, true},
                     {"Provincia", QString(), 40, true},
                     {"Categoria", QString(), 70, false},
                     {"CodiceFiscale", QStringLiteral("Codice Fiscale"), 120, true},
                     {"Codice", QString(), 0, true, false}});
  grid_->setDataSource(&appoSou_);
  // A title click orders the copy by that column; the cards follow the order the copy shows.
  connect(grid_, &DBGrid::titleClicked, this, [this](int column, TField* field) {
    // Before the first copy there is nothing to sort, and a title without a field is passed over.
    if (!memClienti_ || field == nullptr) return;
    RunGuarded(this, [&] {
      memClienti_->SetSortedField(field->FieldName());
      grid_->setSortMarker(column);
    });
  });
}

QCheckBox* TFormCreaAutomatico::TypeBox(const QString& caption, const char* name) {
  // Made without a parent; the group box's layout adopts it when it is added.
  auto* box = new DBCheckBox(caption);
  box->setObjectName(QLatin1String(name));
  // One dispatch type per card: entering a box, by mouse or keyboard, unticks the other two;
  // the box itself changes only when the operator ticks it.
  connect(box, &DBCheckBox::entered, this, [this, box] {
    for (QCheckBox* other : {raccomandata_, pacco_, assicurata_})
      if (other != nullptr && other != box) other->setChecked(false);
  });
  return box;
}

QWidget* TFormCreaAutomatico::BuildSettings() {
  auto* panel = new QWidget(this);
  auto* column = new QVBoxLayout(panel);
  auto* numberRow = new QHBoxLayout;
  codice_ = new QLineEdit(panel);
  codice_->setObjectName(QStringLiteral("CodiceRaccomanda"));
  codice_->setMaxLength(kAmountLength);
  codice_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), codice_));
  QFont large = codice_->font();
  large.setPointSize(16);
  codice_->setFont(large);
  controllo_ = new QLineEdit(panel);
  controllo_->setObjectName(QStringLiteral("CControllo"));
  controllo_->setReadOnly(true);
  controllo_->setFont(large);
  controllo_->setMaximumWidth(40);
  numberRow->addWidget(codice_);
  numberRow->addWidget(new QLabel(QStringLiteral("-"), panel));
  numberRow->addWidget(controllo_);
  column->addLayout(numberRow);

  auto* types = new QGroupBox(QStringLiteral("Tipo Spedizione"), panel);
  auto* typeColumn = new QVBoxLayout(types);
  raccomandata_ = TypeBox(QStringLiteral("Raccomandata"), "CheckRaccomandata");
  pacco_ = TypeBox(QStringLiteral("Pacco"), "CheckPacco");
  assicurata_ = TypeBox(QStringLiteral("Assicurata"), "CheckAssicurata");
  for (QCheckBox* box : {raccomandata_, pacco_, assicurata_}) typeColumn->addWidget(box);
  typeColumn->addWidget(new QLabel(QStringLiteral("Assicurata Euro"), types));
  assicurataEuro_ = NumericEdit("AssicurataEuro", types);
  assicurataEuro_->setText(QStringLiteral("0"));
  typeColumn->addWidget(assicurataEuro_);
  column->addWidget(types);

  column->addWidget(new QLabel(QStringLiteral("Data spedizione"), panel));
  data_ = new DBDateEdit(panel);
  data_->setObjectName(QStringLiteral("DataSpedizione"));
  // Starts on today's date, formatted by DateToStr.
  data_->setText(ToQString(DateToStr(vz::Date())));
  column->addWidget(data_);
  column->addWidget(new QLabel(QStringLiteral("Imp.affrancatura"), panel));
  affrancatura_ = NumericEdit("PDJAffrancatura", panel);
  affrancatura_->setText(QStringLiteral("0"));
  column->addWidget(affrancatura_);
  column->addWidget(new QLabel(QStringLiteral("Ufficio postale di"), panel));
  auto* officeRow = new QHBoxLayout;
  ufficio_ = new QLineEdit(panel);
  ufficio_->setObjectName(QStringLiteral("PDJUfficio"));
  uffici_ = new DBLookupComboBox(panel);
  uffici_->setObjectName(QStringLiteral("TeDBLookupComboBox1"));
  uffici_->setListSource(DataModule1->UfficioSou);
  uffici_->setListField("Ufficio");
  connect(uffici_, &DBLookupComboBox::closedUp, this,
          Guarded(this, &TFormCreaAutomatico::TeDBLookupComboBox1CloseUp));
  officeRow->addWidget(ufficio_);
  officeRow->addWidget(uffici_);
  column->addLayout(officeRow);
  column->addStretch();
  return panel;
}

void TFormCreaAutomatico::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred until the operator's own placement was stored.
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Centres only when FormStorage restored no stored placement, so a placement the operator chose
  // is kept.
  if (screen != nullptr && !storage_->placementRestored())
    move(screen->availableGeometry().center() - rect().center());
  RunGuarded(this, [this] { FormActivate(); });
}

void TFormCreaAutomatico::FormActivate() {
  // A copy is reused only while the main window's flag says the recipients are loaded; once that
  // flag is cleared, the next show makes a new copy even if one is here.
  if (principale_.DestinatariCaricati() && memClienti_) return;
  progress_->setValue(0);
  progress_->show();
  std::unique_ptr<TMemData> copy =
      CopyRecipients(*DataModule1->Clienti, [this](int percent) { progress_->setValue(percent); });
  // The grid lets go of the old copy's fields before the copy goes.
  appoSou_.SetDataSet(nullptr);
  memClienti_ = std::move(copy);
  appoSou_.SetDataSet(memClienti_.get());
  // The grid's filter row is applied again to the new copy.
  grid_->applyFilter();
  progress_->hide();
  // Raising the flag here lets later shows skip the copy until the main window clears it.
  principale_.SetDestinatariCaricati(true);
}

void TFormCreaAutomatico::Seleziona(bool value) {
  if (!memClienti_) return;
  // The freeze is held for the whole loop, including the final First; each record of the copy is
  // put in edit, set and posted in turn.
  ControlsDisabler frozen(*memClienti_);
  TField& selected = *memClienti_->FieldByName("Selezione");
  for (memClienti_->First(); !memClienti_->Eof(); memClienti_->Next()) {
    memClienti_->Edit();
    selected.SetAsBoolean(value);
    memClienti_->Post();
  }
  memClienti_->First();
}

void TFormCreaAutomatico::TeDBLookupComboBox1CloseUp(bool chosen) {
  // A choice copies the Ufficio of UfficioPostale's current record into the office text; a list
  // closed without a choice leaves the text as it is.
  if (!chosen) return;
  ufficio_->setText(ToQString(DataModule1->UfficioPostale->FieldByName("Ufficio")->AsString()));
}

void TFormCreaAutomatico::Button3Click() {
  if (!memClienti_) return;
  CreationSettings settings;
  settings.number = ToAnsi(codice_->text());
  settings.raccomandata = raccomandata_->isChecked();
  settings.pacco = pacco_->isChecked();
  settings.assicurata = assicurata_->isChecked();
  settings.assicurataEuro = ToAnsi(assicurataEuro_->text());
  // A date that is no date stops the run before the first card.
  settings.dataSpedizione = StrToDate(ToAnsi(data_->text()));
  settings.ufficio = ToAnsi(ufficio_->text());
  settings.affrancatura = ToAnsi(affrancatura_->text());
  settings.importoEsecutori = importoEsecutori_->isChecked();
  // One filter handler: the grid's filter row together with the selection.
  grid_->setRecordCondition(
      [](TDataSet& row) { return row.FieldByName("Selezione")->AsBoolean(); });
  grid_->applyFilter();
  CreationResult result;
  // Whether the run throws or returns, the selection condition is removed and the filter applied
  // again, so the grid shows the filter row's rows afterwards; an exception then passes on to the
  // Guarded handler.
  try {
    result = CreaRaccomandate(*memClienti_, *DataModule1->Clienti, principale_.Batch(), settings);
  } catch (...) {
    grid_->setRecordCondition(nullptr);
    grid_->applyFilter();
    throw;
  }
  grid_->setRecordCondition(nullptr);
  grid_->applyFilter();
  // A negative lastDigit leaves the check-digit box with its previous text.
  if (result.lastDigit >= 0) controllo_->setText(QString::number(result.lastDigit));
  // The number box takes nextNumber from the result, after a failure as well as after success.
  codice_->setText(ToQString(result.nextNumber));
  // With 5 created and 2 skipped, the text is "Sono stati creati n° 5 raccomandate", then a line
  // counting 2 missing recipients and their names from NoticeLines.
  QString notice = QStringLiteral("Sono stati creati n\u00B0 %1 raccomandate").arg(result.created);
  if (!result.skipped.empty()) {
    QStringList names;
    for (const std::string& name : result.skipped) names.append(ToQString(name));
    notice += QStringLiteral("\n%1 destinatari selezionati non esistono pi\u00F9 in anagrafica:")
                  .arg(result.skipped.size()) +
              NoticeLines(names);
  }
  if (!result.failure.empty()) {
    // The window stays open, the number box on the next free number, so the operator can
    // mend the cause and create the rest.
    ShowError(this, notice + QStringLiteral("\nLa creazione si \u00E8 interrotta: ") +
                        OperatorText(QString::fromUtf8(result.failure.c_str())));
    return;
  }
  ShowInformation(this, notice);
  // Only after a run without failure does the main window's card table go back to its first card
  // and this window close.
  principale_.Raccomanda().First();
  close();
}

}  // namespace vz
