/*
 * Builds the column-letter panels of the Excel imports and turns what they hold into the import
 * engine's inputs. AddColumnLetterEdits lays out caption and edit pairs and returns choices that
 * tie each edit to its field description. CheckColumnLetters refuses bad letters, and
 * SetColumnMappings writes the non-empty ones as mapping lines. SheetRow and FailedRowLine read
 * the running import's position and current field to describe a failed row, and ExcelImportFormats
 * gives the fixed Italian text forms.
 */
#include "app/ExcelImportSetup.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <algorithm>

#include "db/DataSet.h"
#include "db/Field.h"
#include "import/ImportBaseComponent.h"
#include "rtl/Exception.h"
#include "rtl/StringList.h"
#include "widgets/ErrorGuard.h"

namespace vz {

namespace {

// Typed or pasted text is taken in capitals; whether it names a column is checked when the
// import starts, so a half-typed entry is never in the way.
class CapitalsValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Every text is accepted, only upper-cased in place, so the edit never blocks typing; letters
  // that are not a column are left for CheckColumnLetters.
  State validate(QString& input, int& /*pos*/) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

}  // namespace

std::vector<ColumnChoice> AddColumnLetterEdits(QGridLayout& grid,
                                               std::span<const ColumnField> fields, int maxLength,
                                               int perColumn) {
  std::vector<ColumnChoice> choices;
  QWidget* panel = grid.parentWidget();
  for (size_t i = 0; i < fields.size(); ++i) {
    const ColumnField& field = fields[i];
    auto* edit = new QLineEdit(panel);
    edit->setObjectName(QLatin1String(field.edit));
    edit->setMaxLength(maxLength);
    edit->setValidator(new CapitalsValidator(edit));
    edit->setFixedWidth(44);
    auto* label = new QLabel(QString::fromUtf8(field.caption), panel);
    label->setBuddy(edit);
    // Fills each column pair top to bottom: with perColumn 4, field i = 5 goes to row 1, its label
    // to grid column 2 and its edit to column 3.
    const int row = static_cast<int>(i) % perColumn;
    const int column = static_cast<int>(i) / perColumn * 2;
    grid.addWidget(label, row, column);
    grid.addWidget(edit, row, column + 1);
    // The choice points into `fields`, so the storage behind that span must outlive the returned
    // vector.
    choices.push_back({&field, edit});
  }
  return choices;
}

bool IsColumnLetters(const QString& text) {
  // Length is tested first, so "ABCD" fails without any character being looked at; lower case
  // passes because each character is compared upper-cased.
  if (text.isEmpty() || text.size() > 3) return false;
  return std::all_of(text.begin(), text.end(), [](QChar c) {
    const char16_t upper = c.toUpper().unicode();
    return upper >= u'A' && upper <= u'Z';
  });
}

void CheckColumnLetters(std::span<const ColumnChoice> choices) {
  for (const ColumnChoice& choice : choices) {
    const QString text = choice.edit->text();
    // The first invalid edit throws, so edits after it are not checked in this call.
    if (text.isEmpty() || IsColumnLetters(text)) continue;
    throw Exception("Colonna non valida per \"" + std::string(choice.spec->caption) +
                    "\": indicare la colonna del foglio con 1, 2 o 3 lettere (A-Z).");
  }
}

void SetColumnMappings(TStrings& mappings, std::span<const ColumnChoice> choices) {
  mappings.Clear();
  for (const ColumnChoice& choice : choices) {
    const QString text = choice.edit->text();
    if (text.isEmpty()) continue;
    // Letters "ab" in the edit of field Cap give the line Cap='AB'.
    mappings.Add(std::string(choice.spec->field) + "='" + text.toUpper().toStdString() + "'");
  }
}

// Worked example: RowFirst 2 and TotalImported 3 give sheet row 2 + 3 - 1 = 4; a RowFirst of 0 or
// less counts from row 1.
int SheetRow(const TImportBaseComponent& import) {
  // The engine counts the row under way among the rows it took.
  return std::max(import.RowFirst(), 1) + import.Statistic().TotalImported - 1;
}

QString FailedRowLine(const TImportBaseComponent& import, std::span<const ColumnChoice> choices,
                      const std::exception& error) {
  QString line = QStringLiteral("Riga %1").arg(SheetRow(import));
  // A value that does not fit its target field fails while that field's column is read.
  const int index = import.CurrentFieldIndex();
  const TDataSet* target = import.DataSet();
  // Only an index inside the target's fields can name a column; otherwise the line carries just
  // the row and the reason.
  if (target != nullptr && index >= 0 && index < target->FieldCount()) {
    const std::string& field = target->Fields(index)->FieldName();
    for (const ColumnChoice& choice : choices) {
      // Every choice mapped to the failing field adds its caption and letters, so a field given
      // two columns is named twice.
      if (field != choice.spec->field) continue;
      line += QStringLiteral(", %1 (colonna %2)")
                  .arg(QString::fromUtf8(choice.spec->caption), choice.edit->text());
    }
  }
  return line + QStringLiteral(": ") + OperatorText(QString::fromUtf8(error.what()));
}

TImpDataFormats ExcelImportFormats(char timeSeparator) {
  TImpDataFormats formats;
  formats.DateOrder = doDMY;
  formats.DateSeparator = '/';
  formats.TimeSeparator = timeSeparator;
  formats.FourDigitYear = true;
  formats.LeadingZerosInDate = true;
  formats.ThousandSeparator = '.';
  formats.DecimalSeparator = ',';
  formats.CurrencyString = "\x80";  // the euro sign in Windows-1252, as the engine reads texts
  formats.BooleanTrue = "True";
  formats.BooleanFalse = "False";
  // Regional settings are off, so the forms set above decide how the texts are read.
  formats.UseRegionalSettings = false;
  return formats;
}

}  // namespace vz
