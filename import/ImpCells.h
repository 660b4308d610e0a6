#pragma once
// The cell model every import reader fills: a list of sheets, each a list of rows, each a list
// of cells addressed by a zero-based column index. Readers parse a whole source into it; the
// importers then walk the rows of one sheet.
//
// Cells are kept compact (16 bytes) because a workbook may hold hundreds of thousands of them:
// a cell stores its value as a kind tag and an 8-byte payload, and texts live in reference-
// counted blocks, so a shared string of a workbook is stored once however many cells show it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/Alignment.h"
#include "rtl/PageArena.h"
#include "rtl/Variant.h"

namespace vz {

// Immutable text shared between cells: copies share one block. Holds either 8-bit
// (Windows-1252) or UTF-16 characters, as the source gave them.
class CellText {
 public:
  struct Block;  // opaque: a reference count, the length and the characters

  CellText() = default;
  static CellText FromAnsi(std::string_view text);
  static CellText FromUnicode(std::u16string_view text);

  CellText(const CellText& other) noexcept;
  CellText& operator=(const CellText& other) noexcept;
  CellText(CellText&& other) noexcept;
  CellText& operator=(CellText&& other) noexcept;
  ~CellText();

  // False for a default-constructed handle (which reads as an empty 8-bit text).
  bool IsAssigned() const { return block_ != nullptr; }
  bool IsUnicode() const;
  // Valid while this handle (or a copy of it) lives. Ansi() is empty for a UTF-16 text and
  // Unicode() for an 8-bit one.
  std::string_view Ansi() const;
  std::u16string_view Unicode() const;
  // The value as a variant of the text's own kind.
  Variant ToVariant() const;

 private:
  friend class TImpCell;
  explicit CellText(Block* block) : block_(block) {}
  static void Retain(Block* block) noexcept;
  static void Release(Block* block) noexcept;
  Block* Detach() noexcept;

  Block* block_ = nullptr;
};

// One cell: a value that is never Null or Empty (an absent cell has no value), the source's
// alignment and format reference (Excel: its format record's index, -1 when none; dBase: 0).
class TImpCell {
 public:
  TImpCell() = default;
  TImpCell(const TImpCell& other);
  TImpCell& operator=(const TImpCell& other);
  // Inline: a reader moves every cell it builds into the store.
  TImpCell(TImpCell&& other) noexcept
      : payload_(other.payload_),
        formatIndex_(other.formatIndex_),
        kind_(other.kind_),
        alignment_(other.alignment_) {
    other.kind_ = static_cast<std::uint8_t>(VarType::Empty);
  }
  TImpCell& operator=(TImpCell&& other) noexcept {
    if (this != &other) {
      Reset();
      payload_ = other.payload_;
      formatIndex_ = other.formatIndex_;
      kind_ = other.kind_;
      alignment_ = other.alignment_;
      other.kind_ = static_cast<std::uint8_t>(VarType::Empty);
    }
    return *this;
  }
  ~TImpCell() { Reset(); }

  // Cells built straight by the readers, without a variant in between.
  static TImpCell Number(double value, int formatIndex, TAlignment alignment);
  static TImpCell DateTime(double value, int formatIndex, TAlignment alignment);
  static TImpCell Integer(std::int64_t value, VarType type, int formatIndex, TAlignment alignment);
  static TImpCell Boolean(bool value, int formatIndex, TAlignment alignment);
  static TImpCell Text(CellText text, int formatIndex, TAlignment alignment);

  // True when the cell holds a value (false only for a default-constructed cell).
  bool HasValue() const { return Kind() != VarType::Empty; }
  // The kind of the stored value (Empty when none).
  VarType Kind() const { return static_cast<VarType>(kind_); }
  // A copy of the value; Null when the cell holds none.
  Variant Value() const;
  // Stores a copy of `value`; a Null or Empty value leaves the cell without a value.
  void SetValue(const Variant& value);

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment) { alignment_ = alignment; }
  int FormatIndex() const { return formatIndex_; }
  void SetFormatIndex(int index) { formatIndex_ = index; }

  // Copies value, alignment and format reference.
  void Assign(const TImpCell& source) { *this = source; }

 private:
  // Only texts and arrays own their payload, and they are the last kinds.
  static_assert(VarType::UnicodeString > VarType::AnsiString &&
                VarType::Array > VarType::AnsiString);
  void Reset() noexcept {
    if (kind_ >= static_cast<std::uint8_t>(VarType::AnsiString)) ReleasePayload();
    kind_ = static_cast<std::uint8_t>(VarType::Empty);
    payload_.integer = 0;
  }
  // Frees what a text or array payload owns.
  void ReleasePayload() noexcept;
  void CopyFrom(const TImpCell& other);

  union Payload {
    double real;
    std::int64_t integer;
    CellText::Block* text;
    Variant* other;  // values of kinds the compact forms do not cover (arrays)
  };
  Payload payload_{.integer = 0};
  std::int32_t formatIndex_ = 0;
  std::uint8_t kind_ = static_cast<std::uint8_t>(VarType::Empty);  // a VarType, kept to one byte
  TAlignment alignment_ = taLeftJustify;
};

// The cells of one row, indexed by column; an entry without a value means "no cell".
// The cells live in their sheet's cell store, which owns them. Only the columns from the
// row's first to its last cell take room, so a row whose one cell is far right stays small.
class TSpreadSheetCols {
 public:
  // One past the highest column that holds a cell (0 for a row without cells).
  int Count() const { return static_cast<int>(first_ + count_); }
  // The cell at `column`, or nullptr when the index is out of range or the entry is empty.
  const TImpCell* Cell(int column) const;
  TImpCell* Cell(int column);

 private:
  friend class TSpreadSheetCells;
  TImpCell* cells_ = nullptr;  // cells_[0] is at column first_
  std::uint32_t first_ = 0;
  std::uint32_t count_ = 0;
  std::uint32_t capacity_ = 0;
};

// A row of a sheet: its position and its cells (owned). The index sits in the cells' tail
// padding, so a row takes 24 bytes instead of 32: a sheet of many short rows holds one row
// object per row.
struct TSpreadSheetRow {
  [[no_unique_address]] TSpreadSheetCols Cols;
  int Index = 0;
};
static_assert(sizeof(TSpreadSheetRow) == 24);

// The rows of one sheet, indexed by row, with the sheet's declared and grown extent.
class TSpreadSheetCells {
 public:
  TSpreadSheetCells() = default;
  TSpreadSheetCells(const TSpreadSheetCells&) = delete;
  TSpreadSheetCells& operator=(const TSpreadSheetCells&) = delete;
  ~TSpreadSheetCells() { Release(); }

  int DimLastColumn = 0;
  int DimLastRow = 0;
  int ColCount = 0;
  int RowCount = 0;
  // True: RowCount and ColCount grow with the stored cells; false: they are the declared
  // dimensions.
  bool AutoExtent = true;

  // Number of row objects (rows up to the highest row that ever received a value).
  int Count() const { return static_cast<int>(rowCount_); }
  // The row object at `row`, or nullptr when out of range. Pointers stay valid until Clear
  // (rows are only ever appended).
  const TSpreadSheetRow* Row(int row) const;

  // Stores a copy of `value` at (row, column) with its alignment and format reference; a Null
  // or Empty value stores nothing. Creates the missing rows and column entries and, with
  // AutoExtent, grows RowCount/ColCount. Raises EListError for a negative index.
  void SetCellValue(int row, int column, const Variant& value, TAlignment alignment,
                    int formatIndex);
  // As SetCellValue, for a cell already built; a cell without a value stores nothing.
  void SetCell(int row, int column, TImpCell&& cell);
  // A copy of the value at (row, column); Null when there is no row, no such column or no cell.
  Variant GetCellValue(int row, int column) const;
  // The cell at (row, column), or nullptr.
  const TImpCell* Cell(int row, int column) const;

  // How many cells the store has allocated room for: what the sheet costs in memory.
  std::size_t CellRoom() const { return cellRoom_; }

  // Frees every row and sets the four extents to 0 (AutoExtent keeps its value).
  void Clear();

 private:
  static constexpr std::size_t kRowsPerChunk = 1024;

  // Room for `count` cells in the store, each without a value.
  TImpCell* AllocateCells(std::size_t count);
  TSpreadSheetRow& RowAt(std::size_t row) const {
    return rowChunks_[row / kRowsPerChunk][row % kRowsPerChunk];
  }
  void AppendRow();
  // Ends every cell and gives the store's memory back.
  void Release();

  // Rows live in fixed chunks (no copying and no doubled peak when a sheet has many rows) and
  // cells in ranges; both are cut from the arena, so one block serves thousands of rows and a
  // row's cells sit together. A row's cells are its range; a range a row has outgrown holds
  // only cells without a value, which own nothing.
  PageArena arena_;
  std::vector<TSpreadSheetRow*> rowChunks_;
  std::size_t rowCount_ = 0;
  std::size_t cellRoom_ = 0;
};

// One sheet: its cells, its name and the column widths reported by the reader (gaps hold 0).
class TSpreadSheet {
 public:
  TSpreadSheetCells& Cells() { return cells_; }
  const TSpreadSheetCells& Cells() const { return cells_; }
  const std::u16string& Name() const { return name_; }
  void SetName(std::u16string name) { name_ = std::move(name); }
  std::vector<int>& ColumnWidths() { return columnWidths_; }
  const std::vector<int>& ColumnWidths() const { return columnWidths_; }

 private:
  TSpreadSheetCells cells_;
  std::u16string name_;
  std::vector<int> columnWidths_;
};

// The sheets of a reader, owned. Sheet references stay valid until the sheet is deleted.
class TSpreadSheets {
 public:
  int Count() const { return static_cast<int>(sheets_.size()); }
  // Appends a sheet named "Sheet<n>" (n its one-based position) and returns its index.
  int AddSheet();
  // The sheet at `index` (a negative index means 0), creating every missing sheet up to it.
  TSpreadSheet& GetSheet(int index);
  // The sheet at `index`; raises EListError when there is none.
  const TSpreadSheet& Items(int index) const;
  // Frees and removes one sheet; raises EListError for an index out of range.
  void Delete(int index);
  // Deletes every sheet, last first.
  void Clear();

 private:
  std::vector<std::unique_ptr<TSpreadSheet>> sheets_;
};

// The zero-based column named by letters ("A" = 0, "AA" = 26, case ignored; an empty text
// names column 0), or -1 when the text holds anything but ASCII letters or names a column
// beyond `colCount` columns.
int ColumnIndexFromLetters(std::string_view text, int colCount);
int ColumnIndexFromLetters(std::u16string_view text, int colCount);

// The letters of the one-based column `n` (1 -> "A", 27 -> "AA"); empty for n <= 0.
std::string ColumnLettersFromIndex(int n);

}  // namespace vz
