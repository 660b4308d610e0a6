#pragma once
// What the program's two Excel imports (cards in the main window, recipients in the address
// book) share: the operator names, for each target field, the sheet column that holds it by
// its letters; the letters become the import's mapping lines; the sheet's texts are read with
// the Italian number and date forms; a row that fails is named by its sheet row, field and
// column.
#include <QString>
#include <exception>
#include <span>
#include <vector>

#include "import/ImpDataFormats.h"

class QGridLayout;
class QLineEdit;

namespace vz {

class TImportBaseComponent;
class TStrings;

// One row of a column panel: its caption (UTF-8), the letters edit's object name and the
// target field the letters feed.
struct ColumnField {
  const char* caption;
  const char* edit;
  const char* field;
};

// A panel row as built: its description and its letters edit.
struct ColumnChoice {
  const ColumnField* spec;
  QLineEdit* edit;
};

// Adds a caption and a letters edit per field to `grid`, `perColumn` rows to a column pair;
// each edit turns what is typed into capitals and takes at most `maxLength` characters.
std::vector<ColumnChoice> AddColumnLetterEdits(QGridLayout& grid,
                                               std::span<const ColumnField> fields, int maxLength,
                                               int perColumn);

// True for one to three letters A to Z (of either case): the sheet columns a workbook can have.
bool IsColumnLetters(const QString& text);

// Refuses, before anything runs, letters that name no column: raises Exception with an Italian
// message naming the first offending field's caption. Empty edits are fine (field left out).
void CheckColumnLetters(std::span<const ColumnChoice> choices);

// Clears `mappings` and adds, in the choices' order, field='LETTERS' for every edit with text.
void SetColumnMappings(TStrings& mappings, std::span<const ColumnChoice> choices);

// The Italian forms the sheets' texts are read with: day/month/year dates, `timeSeparator`
// in times, "." for thousands, "," for decimals, the euro sign, "True" and "False".
TImpDataFormats ExcelImportFormats(char timeSeparator);

// The sheet row (from 1) of the row `import` is at while it runs.
int SheetRow(const TImportBaseComponent& import);

// The line the operator reads about the row `import` failed on with `error`, for an error
// event: "Riga N: reason", with ", Caption (colonna X)" after the row when the failure came
// while the field of one of `choices` was read.
QString FailedRowLine(const TImportBaseComponent& import, std::span<const ColumnChoice> choices,
                      const std::exception& error);

// The source file of an import never chosen in this opening.
inline constexpr const char* kNoExcelFile = "Import.XLS";

}  // namespace vz
