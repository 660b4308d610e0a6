#include "app/RecipientsImport.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <utility>

#include "app/NoticeLines.h"
#include "db/DataSetGuards.h"
#include "db/Field.h"
#include "rtl/Numbers.h"
#include "storage/ArnoDatabase.h"
#include "storage/ArnoTable.h"
#include "widgets/ErrorGuard.h"
#include "widgets/FileDialogs.h"
#include "widgets/MessageBoxes.h"

namespace vz {

namespace {

// In the order of the mapping lines.
const ColumnField kRecipientColumns[] = {
    {"Codice", "IDCodice", "Numero"},
    {"Descrizione", "IDDescrizione", "Descrizione"},
    {"Indirizzo", "IDIndirizzo", "Indirizzo"},
    {"Indirizzo 1", "IDIndirizzo1", "Web"},
    {"Cap", "IDCap", "Cap"},
    {"Citt\xC3\xA0", "IDCitta", "Citta"},
    {"Provincia", "IDProvincia", "Provincia"},
    {"Cod. Fiscale", "IDCodiceFiscale", "CodiceFiscale"},
    {"Descriz. C/C 1", "IDDescrizione1", "DescriSuCC"},
    {"Des. C/C 2", "IDDescrizione2", "DescriSuCC1"},
    {"Contatto", "IDContatto", "Contatti"},
    {"Importo", "IDImporto", "ImportoEsecutore"},
    {"N\xC2\xB0 Civico", "IDNCivico", "NumeroCivico"},
};

// The letters not kept between openings.
const char* const kUnstoredLetters[] = {"IDIndirizzo1", "IDNCivico"};

const char* const kWorkbookFilter = "Excel (xls)|*.xls|Excel (xlsx)|*.xlsx";

// The dBase table's fields as the recipient fields take them.
const char* const kDbfMappings[] = {
    "Numero= INTTOSTR(FPROG)", "Descrizione= FDESI", "Contatti= FNCIP",
    "Indirizzo= FINDI",        "Citta= FLOCA",       "DescriSuCC= FDESI",
    "DescriSuCC1= FSTAT"};

// A value equal to the dBase field it came from is that table's header row, not data.
const std::pair<const char*, const char*> kFieldNameValues[] = {
    {"Descrizione", "FDESI"}, {"Contatti", "FNCIP"},   {"Indirizzo", "FINDI"},
    {"Citta", "FLOCA"},       {"DescriSuCC", "FDESI"}, {"DescriSuCC1", "FSTAT"}};

// The recipients' own write after each post waits while an import posts row after row: the
// import writes the table once, at its end, instead of rewriting the file for every row.
class PostWritesHeld {
 public:
  explicit PostWritesHeld(TDataSet& table)
      : table_(table), afterPost_(std::exchange(table.AfterPost, nullptr)) {}
  ~PostWritesHeld() { table_.AfterPost = std::move(afterPost_); }
  PostWritesHeld(const PostWritesHeld&) = delete;
  PostWritesHeld& operator=(const PostWritesHeld&) = delete;

 private:
  TDataSet& table_;
  TDataSetNotifyEvent afterPost_;
};

constexpr int kLetterChars = 4;
constexpr int kRowsPerColumn = 5;
constexpr int kPanelHeight = 188;

}  // namespace

RecipientsImport::RecipientsImport(QWidget* parent) : QFrame(parent) {
  BuildPanel();
  ConfigureImporters();
}

void RecipientsImport::SetClienti(TArnoTable& clienti, TArnoDatabase& database) {
  clienti_ = &clienti;
  database_ = &database;
  importaExcel_.SetDataSet(clienti_);
  importFromDBF1_.SetDataSet(clienti_);
}

QStringList RecipientsImport::StoredSettings() {
  QStringList settings;
  for (const ColumnField& column : kRecipientColumns) {
    const auto unstored =
        std::find_if(std::begin(kUnstoredLetters), std::end(kUnstoredLetters),
                     [&](const char* name) { return std::string_view(name) == column.edit; });
    if (unstored == std::end(kUnstoredLetters))
      settings.append(QLatin1String(column.edit) + QStringLiteral(".Text"));
  }
  settings.append(QStringLiteral("CheckAzzera.Checked"));
  return settings;
}

void RecipientsImport::BuildPanel() {
  setObjectName(QStringLiteral("Panel2"));
  setFrameShape(QFrame::StyledPanel);
  setFixedHeight(kPanelHeight);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 2, 4, 2);
  column->setSpacing(2);
  auto* text = new QLabel(
      QString::fromUtf8("Associare ad ogni campo la lettera della colonna corrispondente \r\nin "
                        "EXCEL.  N\xC2\xB0 di 1 riga \xC3\xA8 il numero di partenza dei dati nel "
                        "foglio."),
      this);
  column->addWidget(text);
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(1);
  column->addLayout(grid);
  letters_ = AddColumnLetterEdits(*grid, kRecipientColumns, kLetterChars, kRowsPerColumn);
  // The first row and the check box fill the last column pair below its three letters.
  const int last = kRowsPerColumn - 1;
  firstRow_ = new QLineEdit(QStringLiteral("2"), this);
  firstRow_->setObjectName(QStringLiteral("CurrencyEdit1"));
  firstRow_->setFixedWidth(60);
  firstRow_->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[1-9][0-9]{0,5}(,[0-9]{0,2})?")), firstRow_));
  grid->addWidget(new QLabel(QString::fromUtf8("N\xC2\xB0 di 1\xC2\xB0 Riga"), this), last - 1, 4);
  grid->addWidget(firstRow_, last - 1, 5);
  checkAzzera_ = new QCheckBox(QStringLiteral("Azzera anagrafiche"), this);
  checkAzzera_->setObjectName(QStringLiteral("CheckAzzera"));
  checkAzzera_->setToolTip(QString::fromUtf8(
      "Se questo flag \xC3\xA8 selezionato azzera\r\ntutte le anagrafiche inserite."));
  grid->addWidget(checkAzzera_, last, 4, 1, 2);
  auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
  chiudi->setObjectName(QStringLiteral("SpeedButton3"));
  connect(chiudi, &QPushButton::clicked, this, &RecipientsImport::SpeedButton3Click);
  column->addWidget(chiudi, 0, Qt::AlignRight);
  auto* dbase = new QPushButton(QStringLiteral("Importa dati"), this);
  dbase->setObjectName(QStringLiteral("Button3"));
  connect(dbase, &QPushButton::clicked, this, Guarded(this, &RecipientsImport::Button3Click));
  dbase->hide();
  hide();
}

void RecipientsImport::ConfigureImporters() {
  importaExcel_.SetName("ImportaExcel");
  importaExcel_.SetMode(imAppend);
  importaExcel_.SetAbortOnProblem(true);
  importaExcel_.SetAnimatedStatus(true);
  importaExcel_.SetTitleStatus("Importazione...");
  importaExcel_.SetTrimSpaces(tsTrimLeftRight);
  importaExcel_.SetUseDisplayNames(false);
  importaExcel_.SetSourceFileName(kNoExcelFile);
  importaExcel_.SetDataFormats(ExcelImportFormats('.'));
  // The emptying waits until the workbook has been read: a file that cannot be read must
  // not cost the operator the address book.
  importaExcel_.OnSourceReady = [this](TImportBaseComponent&) {
    if (!checkAzzera_->isChecked()) return;
    clienti_->ClearAllRecords();
    emptied_ = true;
  };
  // A bad row fails the whole run, which keeps nothing; going on past it lets the message name
  // every row the operator has to correct before the workbook is imported again.
  importaExcel_.OnErrorEvent = [this](TImportBaseComponent& sender, const std::exception& error,
                                      bool& abort) {
    abort = false;
    failedRows_.append(FailedRowLine(sender, letters_, error));
  };

  importFromDBF1_.SetName("ImportFromDBF1");
  importFromDBF1_.SetDatasetKeys("Numero");
  importFromDBF1_.SetMode(imAppendUpdate);
  importFromDBF1_.SetTitleStatus("Importa dati");
  importFromDBF1_.SetSourceFileName("Import.DBF");
  importFromDBF1_.SetDataFormats(ExcelImportFormats('.'));
  for (const char* line : kDbfMappings) importFromDBF1_.Mappings().Add(line);
}

void RecipientsImport::Importadatidaexcel1Click() {
  CheckColumnLetters(letters_);
  SetColumnMappings(importaExcel_.Mappings(), letters_);
  const QString file = RunOpenDialog(window(), QLatin1String(kWorkbookFilter), 0);
  if (file.isEmpty()) return;
  importaExcel_.SetSourceFileName(file.toStdString());
  // The edit holds a number, which may be written with decimals: a whole one ("2,00") is that
  // row, one with a fractional part names none and fails the conversion.
  importaExcel_.SetRowFirst(StrToInt(FloatToStr(StrToFloat(firstRow_->text().toStdString()))));
  // Changes the operator left unwritten reach the file first, as before every command of the
  // address book, so a run that fails can put the table back as the file holds it.
  clienti_->CheckBrowseMode();
  database_->ApplyChanges({clienti_});
  emptied_ = false;
  failedRows_.clear();
  {
    PostWritesHeld held(*clienti_);
    importaExcel_.Execute();
  }
  ConcludeExcelImport();
}

void RecipientsImport::ConcludeExcelImport() {
  const TImpStatistic& outcome = importaExcel_.Statistic();
  // A row that failed makes the run a failure, however the engine ended it.
  const bool clean = outcome.TotalErrors == 0;
  if (clean && outcome.Result == irExecuted) {
    WriteClienti();
    ShowInformation(window(), QStringLiteral("Importazione effettuata "));
    return;
  }
  // What a broken-off run did to the table in memory would reach the file with the next
  // write; the file still holds the address book as it was, so the table is read from it
  // again.
  if (emptied_ || outcome.TotalAdded > 0) {
    clienti_->CancelChanges();
    clienti_->Close();
    clienti_->Open();
  }
  if (clean && outcome.Result == irCanceled) {
    ShowWarning(window(), QString::fromUtf8("Importazione annullata: l'anagrafica non \xC3\xA8 "
                                            "stata modificata."));
    return;
  }
  QString text =
      QString::fromUtf8("Importazione non riuscita: l'anagrafica non \xC3\xA8 stata modificata.");
  if (!importaExcel_.LoadError().empty())
    text += QStringLiteral("\n") + QString::fromStdString(importaExcel_.LoadError());
  if (!failedRows_.isEmpty())
    text +=
        QStringLiteral("\nRighe con errori: %1").arg(failedRows_.size()) + NoticeLines(failedRows_);
  ShowError(window(), text);
}

void RecipientsImport::WriteClienti() {
  // The emptying is no change the table counts: without rows added after it, the table is
  // written here so the file does not keep the recipients that memory no longer has.
  if (emptied_ && !clienti_->HasUnsavedChanges()) {
    clienti_->SaveToTableFile(TArnoTable::TablePath(clienti_->TableName(), database_));
    return;
  }
  database_->ApplyChanges({clienti_});
}

void RecipientsImport::Button3Click() {
  if (!AskYesNo(window(), QStringLiteral("Sei sicuro di continuare ?"))) return;
  const QString file = RunOpenDialog(window(), QLatin1String(kWorkbookFilter), 0);
  if (file.isEmpty()) return;
  importFromDBF1_.SetSourceFileName(file.toStdString());
  {
    PostWritesHeld held(*clienti_);
    ControlsDisabler suspended(*clienti_);
    clienti_->SetIndexFieldNames("Numero");
    importFromDBF1_.Execute();
    clienti_->SetIndexFieldNames("Descrizione");
    BlankFieldNameValues();
    database_->ApplyChanges({clienti_});
    DeleteStatRecipients();
  }
  database_->ApplyChanges({clienti_});
}

void RecipientsImport::BlankFieldNameValues() {
  // Blanking `Descrizione` moves the record within the order; the walk then meets some
  // records twice, which changes nothing the second time.
  for (clienti_->First(); !clienti_->Eof(); clienti_->Next()) {
    clienti_->Edit();
    for (const auto& [field, name] : kFieldNameValues) {
      TField& value = *clienti_->FieldByName(field);
      if (value.AsString() == name) value.Clear();
    }
    clienti_->Post();
  }
}

void RecipientsImport::DeleteStatRecipients() {
  // A delete makes the next recipient current, which is the one to look at next.
  clienti_->First();
  while (!clienti_->Eof()) {
    if (clienti_->FieldByName("DescriSuCC1")->AsString().empty()) {
      clienti_->Next();
    } else {
      clienti_->Delete();
    }
  }
}

}  // namespace vz
