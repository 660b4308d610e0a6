/*
 * Imports a .dbf table through TDBF: the sheet model holds one row per record, columns come from
 * the table's field descriptors rather than a header row, and references are resolved by field
 * name to the cell at the same field index in the current row.
 */
#include "import/ImportFromDBF.h"

#include "import/ImpDBF.h"
#include "rtl/Text.h"

namespace vz {

namespace {

// dBase references are compared on this many leading characters.
constexpr size_t kShortName = 10;

// Maps a field's type letter to a column type; any letter not listed becomes text.
TImpDataType ColumnTypeOf(char letter) {
  switch (letter) {
    case '+':
    case '2':
    case '4':
    case '8':
    case '@':
    case 'I':
      return itInteger;
    case '0':
    case 'B':
    case 'G':
      return itBLOB;
    case 'D':
      return itDate;
    case 'F':
    case 'N':
    case 'O':
    case 'Y':
      return itFloat;
    case 'L':
      return itBoolean;
    case 'M':
      return itMEMO;
    case 'P':
      return itGraphic;
    case 'T':
      return itTime;
    default:
      return itString;
  }
}

}  // namespace

TImportFromDBF::TImportFromDBF(TComponent* owner) : TImportFromCell(owner) {
  // GetDefaultExt resolves to this class here, so the default name is Import.DBF.
  SetSourceFileName("Import" + GetDefaultExt());
}

std::string TImportFromDBF::GetFilter() const {
  return "DBase file (*.dbf)|*.DBF|" + TImportFromCell::GetFilter();
}

// The DOS character set converts every text of a row itself, so the table's own code page
// must not have converted it before.
std::unique_ptr<TSpreadSheetFile> TImportFromDBF::CreateReader() {
  auto table = std::make_unique<TDBF>();
  table->SetUseTableCodePage(CharacterSet() != csiASCII_MSDOS);
  return table;
}

TDBF* TImportFromDBF::Table() const {
  // Valid because CreateReader makes a TDBF; null when there is no reader.
  return static_cast<TDBF*>(Reader());
}

Variant TImportFromDBF::GetColumnValue(const std::string& reference) {
  TDBF* table = Table();
  if (table == nullptr) return Variant::FromAnsi(reference);
  // E.g. CUSTOMERNAME1 becomes CUSTOMERNA, so only a field named CUSTOMERNA, in any case, matches.
  const std::string key = AnsiUpperCase(reference.substr(0, kShortName));
  for (int f = 0; f < table->FieldCount(); ++f) {
    if (AnsiUpperCase(table->Field(f).Name) != key) continue;
    const TImpCell* cell = CurrentRow() ? CurrentRow()->Cols.Cell(f) : nullptr;
    return cell != nullptr ? cell->Value() : Variant::FromAnsi(reference);
  }
  return Variant::FromAnsi(reference);
}

void TImportFromDBF::BuildColumns() {
  TDBF* table = Table();
  if (table == nullptr) return;
  for (int f = 0; f < table->FieldCount(); ++f) {
    const DbfField& field = table->Field(f);
    TImpColumn& column = Columns().Add();
    column.FieldName = field.Name;
    column.Size = field.Length;
    column.Precision = field.Decimals;
    column.DataType = ColumnTypeOf(field.Type);
  }
}

void TImportFromDBF::AutoMapColumns() {
  TDBF* table = Table();
  if (table == nullptr) return;
  for (int c = 0; c < Columns().Count(); ++c) {
    const std::string& name = Columns().Items(c).FieldName;
    for (int f = 0; f < table->FieldCount(); ++f)
      if (table->Field(f).Name == name) Mappings().Add(name + "=" + name);
  }
}

}  // namespace vz
