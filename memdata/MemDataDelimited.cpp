// The batch file: saving the visible rows as tab-separated text and loading such a file.
#include <exception>
#include <vector>

#include "db/DataSetGuards.h"
#include "db/DatabaseError.h"
#include "db/Field.h"
#include "memdata/DelimitedRowWriter.h"
#include "memdata/DelimitedText.h"
#include "memdata/MemData.h"
#include "memdata/MemDataLoading.h"
#include "rtl/AtomicFile.h"
#include "rtl/ByteBlock.h"
#include "rtl/Exception.h"
#include "rtl/Stream.h"
#include "rtl/Text.h"

namespace vz {

namespace {

// The fields that are columns of the file: data fields that are not blobs, in field order.
bool IsFileColumn(const TField* field) {
  return field && !field->Calculated() && !field->Lookup() && !field->IsBlob();
}

// Goes back to a record on every exit; errors of the way back do not hide one already unwinding.
class PositionRestorer {
 public:
  PositionRestorer(TDataSet& dataSet, TBookmark bookmark)
      : dataSet_(dataSet), bookmark_(std::move(bookmark)), uncaught_(std::uncaught_exceptions()) {}
  ~PositionRestorer() noexcept(false) {
    if (bookmark_.empty() || !dataSet_.Active()) return;
    if (std::uncaught_exceptions() == uncaught_) {
      dataSet_.GotoBookmark(bookmark_);
      return;
    }
    try {
      dataSet_.GotoBookmark(bookmark_);
    } catch (...) {
    }
  }
  PositionRestorer(const PositionRestorer&) = delete;
  PositionRestorer& operator=(const PositionRestorer&) = delete;

 private:
  TDataSet& dataSet_;
  TBookmark bookmark_;
  int uncaught_;
};

// The field each column of the file goes to (null: skipped), from the header line. Checks all
// that needs no field conversion before any row is touched: raises when no column names a field
// or when a line has more values than the header has names.
std::vector<TField*> FileTargets(const TDataSet& dataSet,
                                 const std::vector<std::string_view>& lines, char delimiter,
                                 const std::string& sourceName) {
  std::vector<std::string_view> names;
  SplitDelimitedLine(lines[0], delimiter, names);
  std::vector<TField*> targets(names.size());
  bool anyTarget = false;
  for (std::size_t k = 0; k < names.size(); ++k) {
    TField* field = dataSet.FindField(std::string(names[k]));
    if (IsFileColumn(field)) {
      targets[k] = field;
      anyTarget = true;
    }
  }
  if (!anyTarget) {
    DatabaseError(FormatMessage("File \"%s\" has no column named after a field", {sourceName}),
                  dataSet.Name());
  }
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (DelimitedTokenCount(lines[i], delimiter) > names.size()) {
      throw EListError("List index out of bounds (" + std::to_string(names.size()) + ")");
    }
  }
  return targets;
}

// Not zero-filled first: the read writes every byte.
ByteBlock ReadWholeFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  const std::int64_t size = file.Size();
  ByteBlock bytes(static_cast<std::size_t>(size > 0 ? size : 0));
  if (bytes.Size() > 0) file.ReadBuffer(bytes.Data(), bytes.Size());
  return bytes;
}

}  // namespace

void TCustomMemData::SaveToDelimitedFile(const std::string& fileName) {
  if (!Active()) return;
  std::string bytes;
  {
    ControlsDisabler controls(*this);
    CheckBrowseMode();
    PositionRestorer position(*this, GetBookmark());
    std::vector<TField*> columns;
    for (int i = 0; i < FieldCount(); ++i) {
      if (IsFileColumn(Fields(i))) columns.push_back(Fields(i));
    }
    for (std::size_t k = 0; k < columns.size(); ++k) {
      if (k > 0) bytes += delimiter_;
      AppendDelimitedValue(bytes, columns[k]->FieldName());
    }
    bytes += "\r\n";
    First();
    for (bool first = true; !Eof(); first = false) {
      const std::size_t start = bytes.size();
      for (std::size_t k = 0; k < columns.size(); ++k) {
        if (k > 0) bytes += delimiter_;
        AppendDelimitedValue(bytes, columns[k]->Text());
      }
      bytes += "\r\n";
      // Sized once from the first row: growing a text of many megabytes step by step costs
      // more than building it.
      if (first) bytes.reserve(start + (bytes.size() - start) * RowCount() * 5 / 4);
      Next();
    }
  }
  ReplaceFileAtomically(fileName, bytes);
}

void TCustomMemData::LoadFromDelimitedFile(const std::string& fileName) {
  // The text takes over the bytes read, so the file is held once.
  LoadDelimitedText(DelimitedText(ReadWholeFile(fileName), fileName), fileName);
}

void TCustomMemData::LoadFromDelimitedBytes(std::string_view bytes, const std::string& sourceName) {
  LoadDelimitedText(DelimitedText(bytes, sourceName), sourceName);
}

void TCustomMemData::LoadDelimitedText(const DelimitedText& text, const std::string& sourceName) {
  const std::vector<std::string_view>& lines = text.Lines();
  if (lines.empty()) return;

  const std::vector<TField*> targets = FileTargets(*this, lines, delimiter_, sourceName);
  ControlsDisabler controls(*this);
  MemDataLoading::ReplaceRows(*this, [&] {
    if (DelimitedRowWriter::Usable(*this, targets)) {
      WriteDelimitedRows(lines, targets);
    } else {
      PostDelimitedRows(lines, targets);
    }
  });
  First();
  SortRows();
}

void TCustomMemData::WriteDelimitedRows(const std::vector<std::string_view>& lines,
                                        const std::vector<TField*>& targets) {
  DelimitedRowWriter writer(*this, targets);
  std::vector<std::string_view> tokens;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    SplitDelimitedLine(lines[i], delimiter_, tokens);
    writer.AppendRow(tokens);
  }
  writer.Finish();
}

void TCustomMemData::PostDelimitedRows(const std::vector<std::string_view>& lines,
                                       const std::vector<TField*>& targets) {
  std::vector<std::string_view> tokens;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    SplitDelimitedLine(lines[i], delimiter_, tokens);
    Append();
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      if (targets[k] && !tokens[k].empty()) targets[k]->SetText(std::string(tokens[k]));
    }
    Post();
  }
}

}  // namespace vz
