/*
 * Builds the column panel for importing cards and runs the Excel import into the card batch. The
 * constructor lays out a red instruction, one letter edit per entry of kCardColumns, the first-row
 * spin box and a close button, then hides the panel. It also configures importaExcel_ to append to
 * the batch's Raccomanda dataset. Importa checks the letters, asks for the workbook, builds the
 * mappings and resets the run state (skippedRows_, withoutDigit_, cardsSeen_) before executing.
 * During the run the importer calls the two event handlers: one finishes each added card and the
 * other turns a failed row into a skipped one. ShowOutcome then reports what those handlers
 * collected.
 */
#include "app/CardImport.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/CardBatch.h"
#include "app/CardNumber.h"
#include "app/NoticeLines.h"
#include "db/Field.h"
#include "widgets/ErrorGuard.h"
#include "widgets/FileDialogs.h"
#include "widgets/MessageBoxes.h"
#include "widgets/TextConversion.h"

namespace vz {

namespace {

// In the order of the mapping lines.
const ColumnField kCardColumns[] = {
    {"Tipo", "IM_Tipo", "Mit_Numero"},
    {"N. Raccomandata", "IM_NRaccoma", "NumRaccomandata"},
    {"Euro", "IM_Importo", "AssicurataEuro"},
    {"Data spedizione", "IM_DataSpedizione", "DataSpedizione"},
    {"Ufficio postale", "IM_Ufficio", "UfficioPostale"},
    {"Destinatario", "IM_Destinatario", "Destinatario"},
    {"Indirizzo", "IM_Indirizzo", "Des_Indirizzo"},
    {"Numero", "IM_Numero", "Des_Numero"},
    {"CAP", "IM_Cap", "Des_Cap"},
    {"Localit\xC3\xA0", "IM_Localita", "Des_Comune"},
    {"Provincia", "IM_Provincia", "Des_Provincia"},
};

// The type codes of the "Tipo" column, compared exactly.
const std::pair<const char*, CardType> kTypeCodes[] = {
    {"1", CardType::Raccomandata}, {"2", CardType::Pacco}, {"3", CardType::Assicurata}};

// Letters as long as a column can be named, with room for the operator's typing mistakes,
// which the import refuses with a message rather than the edit swallowing them.
constexpr int kLetterChars = 4;
// Letter edits per grid column, as passed to AddColumnLetterEdits; the first-row label and spin
// box go in its last row (5), grid columns 2 and 3.
constexpr int kRowsPerColumn = 6;

}  // namespace

CardImport::CardImport(CardBatch& batch, QWidget* parent) : QFrame(parent), batch_(batch) {
  setObjectName(QStringLiteral("PannelloImportazione"));
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setAutoFillBackground(true);
  auto* column = new QVBoxLayout(this);
  auto* instruction =
      new QLabel(QString::fromUtf8("Associare ad ogni campo, la lettera\n"
                                   "della colonna corrispondente in Excel.\n"
                                   "N\xC2\xB0 di 1 riga \xC3\xA8 il numero di partenza\n"
                                   "dei dati nel foglio."),
                 this);
  instruction->setStyleSheet(QStringLiteral("color: red;"));
  column->addWidget(instruction);
  auto* grid = new QGridLayout;
  column->addLayout(grid);
  letters_ = AddColumnLetterEdits(*grid, kCardColumns, kLetterChars, kRowsPerColumn);
  numPrimaRiga_ = new QSpinBox(this);
  numPrimaRiga_->setObjectName(QStringLiteral("NumPrimaRiga"));
  // The default of 2 matches the importer's first row set below.
  numPrimaRiga_->setRange(1, 65536);
  numPrimaRiga_->setValue(2);
  grid->addWidget(new QLabel(QString::fromUtf8("N\xC2\xB0 prima riga"), this), kRowsPerColumn - 1,
                  2);
  grid->addWidget(numPrimaRiga_, kRowsPerColumn - 1, 3);
  auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
  chiudi->setObjectName(QStringLiteral("ChiudiButton1"));
  connect(chiudi, &QPushButton::clicked, this, &CardImport::ChiudiButton1Click);
  column->addWidget(chiudi, 0, Qt::AlignRight);
  hide();

  importaExcel_.SetName("ImportaExcel");
  importaExcel_.SetDataSet(&batch_.Raccomanda());
  importaExcel_.SetMode(imAppend);
  // The error handler clears the abort flag for each failed row, so a bad row does not end the
  // run.
  importaExcel_.SetAbortOnProblem(true);
  importaExcel_.SetAnimatedStatus(true);
  importaExcel_.SetTitleStatus("Importing...");
  importaExcel_.SetUseDisplayNames(false);
  importaExcel_.SetDataFormats(ExcelImportFormats(':'));
  // A placeholder until Importa sets the chosen workbook.
  importaExcel_.SetSourceFileName(kNoExcelFile);
  importaExcel_.SetRowFirst(2);
  importaExcel_.OnAfterRecordEvent = [this](TImportBaseComponent& sender, bool& abort) {
    ImportaExcelAfterRecordEvent(sender, abort);
  };
  importaExcel_.OnErrorEvent = [this](TImportBaseComponent& sender, const std::exception& error,
                                      bool& abort) {
    ImportaExcelErrorEvent(sender, error, abort);
  };
}

void CardImport::Importa() {
  // The letters are checked before the dialog, so a bad letter raises before any file is asked
  // for.
  CheckColumnLetters(letters_);
  const QString file = RunOpenDialog(window(), QStringLiteral("xls|*.xls|xlsx|*.xlsx"), 0);
  // A cancelled dialog returns with nothing changed, not even the previous run's counters.
  if (file.isEmpty()) return;
  importaExcel_.SetSourceFileName(file.toStdString());
  SetColumnMappings(importaExcel_.Mappings(), letters_);
  // The operator's first row replaces the 2 set at construction.
  importaExcel_.SetRowFirst(numPrimaRiga_->value());
  // The handlers only append to these lists, so each run starts them empty.
  skippedRows_.clear();
  withoutDigit_.clear();
  cardsSeen_ = 0;
  importaExcel_.Execute();
  ShowOutcome(file);
}

void CardImport::ImportaExcelAfterRecordEvent(TImportBaseComponent& sender, bool& /*abort*/) {
  // The engine raises the event after a row that failed too; the card then current is the one
  // of an earlier row, already seen to.
  const int added = sender.Statistic().TotalAdded;
  // Row 3 adds a card, so TotalAdded goes 0→1 and the card is handled. Row 4 then fails and
  // TotalAdded stays 1, equal to cardsSeen_, so we return instead of handling row 3's card again.
  if (added == cardsSeen_) return;
  cardsSeen_ = added;
  TMemData& cards = batch_.Raccomanda();
  const std::string number = cards.FieldByName("NumRaccomandata")->AsString();
  // batch_.CalcolaCodice works on the current card, the one just appended.
  if (TakesCheckDigit(number)) {
    batch_.CalcolaCodice();
  } else if (!number.empty()) {
    withoutDigit_.append(
        QStringLiteral("Riga %1: numero %2").arg(SheetRow(importaExcel_)).arg(ToQString(number)));
  }
  // The "Tipo" column is mapped into Mit_Numero (see kCardColumns), so the type code is read back
  // from that field.
  const std::string code = cards.FieldByName("Mit_Numero")->AsString();
  for (const auto& [text, type] : kTypeCodes) {
    // The comparison is exact, so "01" or " 1" sets no type. SetType clears the other two types.
    if (code == text) batch_.SetType(type);
  }
}

void CardImport::ImportaExcelErrorEvent(TImportBaseComponent& sender, const std::exception& error,
                                        bool& abort) {
  // The engine would end the run at the first bad row; one bad row must not cost the operator
  // the cards after it.
  abort = false;
  // The line is built from the sender and the letters, giving the sheet row and the error's
  // reason.
  skippedRows_.append(FailedRowLine(sender, letters_, error));
}

void CardImport::ShowOutcome(const QString& file) {
  // A workbook that could not be read is reported on its own, without the counts.
  if (!importaExcel_.LoadError().empty()) {
    ShowError(window(),
              QStringLiteral("Importazione non riuscita: impossibile leggere il file %1\n"
                             "Si leggono solo le cartelle di lavoro Excel nel formato .xls.\n%2")
                  .arg(file, OperatorText(QString::fromUtf8(importaExcel_.LoadError()))));
    return;
  }
  const TImpResult result = importaExcel_.Statistic().Result;
  QString text = result == irExecuted   ? QStringLiteral("Importazione completata.")
                 : result == irCanceled ? QStringLiteral("Importazione annullata.")
                                        : QStringLiteral("Importazione interrotta da un errore.");
  text += QStringLiteral("\nCartoline importate: %1").arg(importaExcel_.Statistic().TotalAdded);
  if (!skippedRows_.isEmpty())
    text +=
        QStringLiteral("\nRighe scartate: %1").arg(skippedRows_.size()) + NoticeLines(skippedRows_);
  if (!withoutDigit_.isEmpty())
    text += QStringLiteral("\nCartoline senza cifra di controllo: %1").arg(withoutDigit_.size()) +
            NoticeLines(withoutDigit_);
  const bool flawed = !skippedRows_.isEmpty() || !withoutDigit_.isEmpty();
  // Information is shown only for a finished run with nothing skipped and no missing digits.
  if (result == irExecuted && !flawed) {
    ShowInformation(window(), text);
  } else if (result == irExecuted || result == irCanceled) {
    ShowWarning(window(), text);
  } else {
    ShowError(window(), text);
  }
}

}  // namespace vz
