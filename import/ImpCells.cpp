/*
 * Implements the compact cell store of imported sheets. A TImpCell packs its value into a union
 * tagged by a VarType byte. Doubles and dates go in the real slot; whole numbers, Booleans and
 * currency in the integer slot; texts as a shared CellText handle; anything else as a heap Variant
 * tagged Array. Each row keeps a contiguous run of cells from its first used column, carved from
 * the sheet's arena, and rows sit in fixed-size chunks from the same arena. Release destroys every
 * cell and resets the arena in one step.
 */
#include "import/ImpCells.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "rtl/Exception.h"

namespace vz {

namespace {

// Raised for a negative row or column and for a sheet index out of range.
[[noreturn]] void RaiseIndex(int index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// Kinds kept in the integer payload; all others but texts and reals go to a heap variant.
bool IsIntegerKind(VarType type) {
  switch (type) {
    case VarType::Int8:
    case VarType::Int16:
    case VarType::Int32:
    case VarType::Int64:
    case VarType::UInt32:
    case VarType::Boolean:
    case VarType::Currency:
      return true;
    default:
      return false;
  }
}

// Letters are read as a bijective base-26 number with case folded, then shifted to a zero-based
// index: A is 0, Z is 25, AB is 27. Any non-letter, or a column at or past colCount, gives -1;
// empty text gives column 0.
template <typename Char>
int IndexFromLetters(std::basic_string_view<Char> text, int colCount) {
  long long number = 0;
  for (Char c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<Char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return -1;
    number = number * 26 + (c - 'A' + 1);
    // Stopping here keeps a long run of letters from overflowing.
    if (number > colCount) return -1;
  }
  if (text.empty()) number = 1;
  return number > colCount ? -1 : static_cast<int>(number - 1);
}

}  // namespace

// ---- TImpCell ----------------------------------------------------------------------------

TImpCell::TImpCell(const TImpCell& other) {
  CopyFrom(other);
}

TImpCell& TImpCell::operator=(const TImpCell& other) {
  if (this != &other) {
    Reset();
    CopyFrom(other);
  }
  return *this;
}

void TImpCell::ReleasePayload() noexcept {
  // Only texts and heap variants own anything; the other kinds are plain values in the union.
  const VarType kind = Kind();
  if (kind == VarType::AnsiString || kind == VarType::UnicodeString) {
    CellText::Release(payload_.text);
  } else if (kind == VarType::Array) {
    delete payload_.other;
  }
}

void TImpCell::CopyFrom(const TImpCell& other) {
  const VarType kind = other.Kind();
  // A heap variant is copied, so each cell owns its own, while a text handle is shared with one
  // more reference.
  if (kind == VarType::Array) {
    payload_.other = new Variant(*other.payload_.other);
  } else {
    payload_ = other.payload_;
    if (kind == VarType::AnsiString || kind == VarType::UnicodeString)
      CellText::Retain(payload_.text);
  }
  formatIndex_ = other.formatIndex_;
  alignment_ = other.alignment_;
  kind_ = other.kind_;
}

TImpCell TImpCell::Number(double value, int formatIndex, TAlignment alignment) {
  TImpCell cell;
  cell.payload_.real = value;
  cell.kind_ = static_cast<std::uint8_t>(VarType::Double);
  cell.formatIndex_ = formatIndex;
  cell.alignment_ = alignment;
  return cell;
}

TImpCell TImpCell::DateTime(double value, int formatIndex, TAlignment alignment) {
  TImpCell cell = Number(value, formatIndex, alignment);
  cell.kind_ = static_cast<std::uint8_t>(VarType::Date);
  return cell;
}

TImpCell TImpCell::Integer(std::int64_t value, VarType type, int formatIndex,
                           TAlignment alignment) {
  TImpCell cell;
  cell.payload_.integer = value;
  // An unlisted type is stored as Int64, so Value() never meets an integer payload under a
  // non-integer tag.
  cell.kind_ = static_cast<std::uint8_t>(IsIntegerKind(type) ? type : VarType::Int64);
  cell.formatIndex_ = formatIndex;
  cell.alignment_ = alignment;
  return cell;
}

TImpCell TImpCell::Boolean(bool value, int formatIndex, TAlignment alignment) {
  // Stored as 1 or 0 in the integer slot; Value() turns any nonzero back into true.
  return Integer(value ? 1 : 0, VarType::Boolean, formatIndex, alignment);
}

TImpCell TImpCell::Text(CellText text, int formatIndex, TAlignment alignment) {
  TImpCell cell;
  // An unassigned text becomes empty Ansi text, so a text cell always holds a handle.
  if (!text.IsAssigned()) text = CellText::FromAnsi({});
  // The Unicode flag is read before Detach hands the handle to the payload.
  const bool unicode = text.IsUnicode();
  cell.payload_.text = text.Detach();
  cell.kind_ = static_cast<std::uint8_t>(unicode ? VarType::UnicodeString : VarType::AnsiString);
  cell.formatIndex_ = formatIndex;
  cell.alignment_ = alignment;
  return cell;
}

Variant TImpCell::Value() const {
  const auto integer = payload_.integer;
  switch (Kind()) {
    case VarType::Empty:
      // An empty cell reads as Null, not Empty.
      return Variant::Null();
    case VarType::Double:
      return Variant(payload_.real);
    case VarType::Date:
      return Variant::FromDate(payload_.real);
    case VarType::Int8:
      return Variant(static_cast<std::int8_t>(integer));
    case VarType::Int16:
      return Variant(static_cast<std::int16_t>(integer));
    case VarType::Int32:
      return Variant(static_cast<std::int32_t>(integer));
    case VarType::UInt32:
      return Variant(static_cast<std::uint32_t>(integer));
    case VarType::Int64:
      return Variant(static_cast<std::int64_t>(integer));
    case VarType::Currency:
      return Variant::FromCurrency(integer);
    case VarType::Boolean:
      return Variant(integer != 0);
    case VarType::AnsiString:
    case VarType::UnicodeString: {
      // The extra Retain backs the handle made here, so the cell's own reference stays counted
      // once that handle is dropped.
      CellText text(payload_.text);
      CellText::Retain(payload_.text);
      return text.ToVariant();
    }
    default:
      return *payload_.other;
  }
}

void TImpCell::SetValue(const Variant& value) {
  // The value is built into a fresh cell and only then assigned, so the old payload is released
  // once. The cell keeps its own format index and alignment, and Empty or Null leave it empty.
  TImpCell cell;
  switch (value.Type()) {
    case VarType::Empty:
    case VarType::Null:
      break;
    case VarType::Double:
      cell = Number(value.ToDouble(), 0, taLeftJustify);
      break;
    case VarType::Date:
      cell = DateTime(value.ToDate(), 0, taLeftJustify);
      break;
    case VarType::Boolean:
      cell = Boolean(value.ToBool(), 0, taLeftJustify);
      break;
    case VarType::Currency:
      cell = Integer(value.ToCurrency(), VarType::Currency, 0, taLeftJustify);
      break;
    case VarType::AnsiString:
      cell = Text(CellText::FromAnsi(value.ToAnsi()), 0, taLeftJustify);
      break;
    case VarType::UnicodeString:
      cell = Text(CellText::FromUnicode(value.ToUnicode()), 0, taLeftJustify);
      break;
    default:
      if (IsIntegerKind(value.Type())) {
        cell = Integer(value.ToInt64(), value.Type(), 0, taLeftJustify);
      } else {
        // Any remaining type, arrays included, is kept as a heap copy tagged Array.
        cell.payload_.other = new Variant(value);
        cell.kind_ = static_cast<std::uint8_t>(VarType::Array);
      }
  }
  cell.formatIndex_ = formatIndex_;
  cell.alignment_ = alignment_;
  *this = std::move(cell);
}

// ---- Rows and cells ----------------------------------------------------------------------

const TImpCell* TSpreadSheetCols::Cell(int column) const {
  // Columns before the row's first stored cell or past its run give nullptr, as do empty slots
  // inside the run.
  if (column < static_cast<int>(first_) || column >= Count()) return nullptr;
  const TImpCell& cell = cells_[static_cast<std::uint32_t>(column) - first_];
  return cell.HasValue() ? &cell : nullptr;
}

TImpCell* TSpreadSheetCols::Cell(int column) {
  return const_cast<TImpCell*>(static_cast<const TSpreadSheetCols&>(*this).Cell(column));
}

const TSpreadSheetRow* TSpreadSheetCells::Row(int row) const {
  if (row < 0 || row >= Count()) return nullptr;
  return &RowAt(static_cast<std::size_t>(row));
}

void TSpreadSheetCells::SetCellValue(int row, int column, const Variant& value,
                                     TAlignment alignment, int formatIndex) {
  // Null and Empty never create a cell, nor the rows leading up to it.
  if (value.IsNullOrEmpty()) return;
  TImpCell cell;
  cell.SetAlignment(alignment);
  cell.SetFormatIndex(formatIndex);
  cell.SetValue(value);
  SetCell(row, column, std::move(cell));
}

void TSpreadSheetCells::SetCell(int row, int column, TImpCell&& cell) {
  if (!cell.HasValue()) return;
  if (row < 0) RaiseIndex(row);
  if (column < 0) RaiseIndex(column);
  while (Count() <= row) AppendRow();
  // Any rows missing up to this one have just been appended, each with no cells.
  TSpreadSheetCols& cols = RowAt(static_cast<std::size_t>(row)).Cols;
  const auto at = static_cast<std::uint32_t>(column);
  // The first cell of a row fixes where its run starts.
  if (cols.count_ == 0) cols.first_ = at;
  const std::uint32_t first = std::min(cols.first_, at);
  const std::uint32_t end = std::max(cols.first_ + cols.count_, at + 1);
  // Example: an empty row with ColCount 10 that gets column 5 takes room for 5 cells from column
  // 5. Column 2 next gives start 2 - min(2, 1) = 1 and room max(6 - 1, 5 * 2, 8) = 10. The old
  // cell moves to slot 4 and the new one goes in slot 1.
  if (end - first > cols.capacity_ || first < cols.first_) {
    // A new row usually fills as many columns as the rows before it; room for them at once
    // keeps the row from moving. A row that outgrows its room moves to a larger one.
    // Growing to the left doubles the room on that side too, so a row filled from right to
    // left does not move at every cell.
    const std::uint32_t start = first < cols.first_ ? first - std::min(first, cols.count_) : first;
    const std::uint32_t capacity =
        std::max({end - start, cols.capacity_ * 2,
                  static_cast<std::uint32_t>(std::max(ColCount - column, 0))});
    TImpCell* moved = AllocateCells(capacity);
    std::move(cols.cells_, cols.cells_ + cols.count_, moved + (cols.first_ - start));
    cols.cells_ = moved;
    cols.capacity_ = capacity;
    cols.first_ = start;
  }
  // The run now ends at the larger of its old end and this column.
  cols.count_ = end - cols.first_;
  cols.cells_[at - cols.first_] = std::move(cell);
  // With AutoExtent on, the sheet's extent grows to take in every cell written.
  if (AutoExtent) {
    if (column >= ColCount) ColCount = column + 1;
    if (row >= RowCount) RowCount = row + 1;
  }
}

const TImpCell* TSpreadSheetCells::Cell(int row, int column) const {
  const TSpreadSheetRow* r = Row(row);
  return r == nullptr ? nullptr : r->Cols.Cell(column);
}

Variant TSpreadSheetCells::GetCellValue(int row, int column) const {
  const TImpCell* cell = Cell(row, column);
  return cell == nullptr ? Variant::Null() : cell->Value();
}

TImpCell* TSpreadSheetCells::AllocateCells(std::size_t count) {
  // Refuses a count whose byte size would pass PTRDIFF_MAX, before the multiplication could wrap.
  if (count > PTRDIFF_MAX / sizeof(TImpCell)) throw std::bad_alloc();
  auto* cells = static_cast<TImpCell*>(arena_.Allocate(count * sizeof(TImpCell)));
  // Every slot of the room is constructed, because cells are moved into any of them and Release
  // destroys the whole capacity.
  std::uninitialized_default_construct_n(cells, count);
  cellRoom_ += count;
  return cells;
}

void TSpreadSheetCells::AppendRow() {
  // The declared extent tells what a sheet will take, so a large one is served by huge pages;
  // a file that declares more than it holds costs at most one huge page unused.
  if (rowCount_ == 0) {
    // Negative dimensions count as 0. A sheet declaring 1000 rows and 10 columns expects 1000 *
    // (10 * sizeof(TImpCell) + sizeof(TSpreadSheetRow)) bytes, and a product that would wrap is
    // clamped to SIZE_MAX.
    const auto rows = static_cast<std::size_t>(std::max(DimLastRow, 0));
    const auto columns = static_cast<std::size_t>(std::max(DimLastColumn, 0));
    const std::size_t perRow = columns * sizeof(TImpCell) + sizeof(TSpreadSheetRow);
    arena_.Expect(rows > SIZE_MAX / perRow ? SIZE_MAX : rows * perRow);
  }
  // A new chunk is taken only when the last one is full, and chunks are never reallocated, so rows
  // never move. Reserving first means push_back cannot fail once the chunk has been taken.
  if (rowCount_ % kRowsPerChunk == 0) {
    rowChunks_.reserve(rowChunks_.size() + 1);
    rowChunks_.push_back(
        static_cast<TSpreadSheetRow*>(arena_.Allocate(kRowsPerChunk * sizeof(TSpreadSheetRow))));
  }
  // Each row records its own index and starts with no cells.
  new (&RowAt(rowCount_)) TSpreadSheetRow{.Cols = {}, .Index = static_cast<int>(rowCount_)};
  ++rowCount_;
}

void TSpreadSheetCells::Release() {
  // Cells are destroyed over each row's full capacity, since all of it was constructed; the arena
  // then frees the memory at once.
  for (std::size_t row = 0; row < rowCount_; ++row) {
    const TSpreadSheetCols& cols = RowAt(row).Cols;
    if (cols.cells_ != nullptr) std::destroy_n(cols.cells_, cols.capacity_);
  }
  rowChunks_.clear();
  rowChunks_.shrink_to_fit();  // a cleared sheet gives its memory back
  rowCount_ = cellRoom_ = 0;
  arena_.Reset();
}

void TSpreadSheetCells::Clear() {
  Release();
  // Clear also forgets the declared and extended dimensions, which Release keeps.
  DimLastColumn = DimLastRow = ColCount = RowCount = 0;
}

// ---- Sheets ------------------------------------------------------------------------------

int TSpreadSheets::AddSheet() {
  auto sheet = std::make_unique<TSpreadSheet>();
  // Sheets are named by their position after adding, so the third becomes Sheet3; the ASCII name
  // is widened character by character.
  const std::string name = "Sheet" + std::to_string(Count() + 1);
  sheet->SetName(std::u16string(name.begin(), name.end()));
  sheets_.push_back(std::move(sheet));
  return Count() - 1;
}

TSpreadSheet& TSpreadSheets::GetSheet(int index) {
  // A negative index means the first sheet, and sheets are created up to the index, so this never
  // raises on an index.
  if (index < 0) index = 0;
  while (Count() <= index) AddSheet();
  return *sheets_[static_cast<std::size_t>(index)];
}

const TSpreadSheet& TSpreadSheets::Items(int index) const {
  if (index < 0 || index >= Count()) RaiseIndex(index);
  return *sheets_[static_cast<std::size_t>(index)];
}

void TSpreadSheets::Delete(int index) {
  if (index < 0 || index >= Count()) RaiseIndex(index);
  sheets_.erase(sheets_.begin() + index);
}

// Sheets are destroyed one at a time, from the last to the first.
void TSpreadSheets::Clear() {
  while (!sheets_.empty()) sheets_.pop_back();
}

// ---- Column letters ----------------------------------------------------------------------

int ColumnIndexFromLetters(std::string_view text, int colCount) {
  return IndexFromLetters(text, colCount);
}

int ColumnIndexFromLetters(std::u16string_view text, int colCount) {
  return IndexFromLetters(text, colCount);
}

// Takes a one-based number, unlike the zero-based index ColumnIndexFromLetters returns: 1 is A, 27
// is AA, 28 is AB, and 0 or less gives empty text.
std::string ColumnLettersFromIndex(int n) {
  std::string letters;
  while (n > 0) {
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    n = (n - 1) / 26;
  }
  return letters;
}

}  // namespace vz
