/*
 * Builds the table files of the program folder from a municipalities list. ReadComuni splits the
 * CSV text into lines, checks the header, turns each later line into a validated Comune and sorts
 * the rows by name. CreateEmptyStore loads a record-less table image, built from a layout's field
 * definitions, into a cursor. WriteEmptyTable saves that image unchanged, while WriteComuniTable
 * first stores one record per row. WriteProgramTables parses the whole list before it writes any
 * file, so a bad list fails with nothing written.
 */
#include "tools/ProgramTables.h"

#include <algorithm>
#include <filesystem>
#include <span>

#include "db/FieldDefs.h"
#include "layouts/TableLayouts.h"
#include "rtl/Exception.h"
#include "rtl/Stream.h"
#include "rtl/Text.h"
#include "storage/ArnoCursor.h"
#include "storage/ArnoDescriptors.h"
#include "storage/ArnoStoreError.h"
#include "storage/ArnoValueText.h"

namespace vz {

namespace {

constexpr std::string_view kComuniHeader = "codice_istat;comune;provincia;cap";

// Every parse error goes through here, so all messages share the "comuni.csv, line N: " prefix,
// with lines counted from 1.
[[noreturn]] void FailAt(size_t line, const std::string& reason) {
  throw Exception("comuni.csv, line " + std::to_string(line) + ": " + reason);
}

// Empty parts are kept: "a;;b" gives three parts, "" gives one empty part, and a trailing
// separator yields a final empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    // A count of npos makes substr take the rest of the text for the last part.
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Empty text counts as true, since all_of over no characters holds, so each caller checks the
// length before calling this.
bool AllOf(std::string_view text, char low, char high) {
  return std::all_of(text.begin(), text.end(), [=](char c) { return c >= low && c <= high; });
}

// Field 0 is only counted, never checked or kept. The name is rejected when the conversion reports
// a loss. Its length is measured after conversion, so "CITTÀ" passes as 5 bytes although its UTF-8
// form has 6. Province and postcode are kept as given, and their checks admit only ASCII letters
// and digits.
Comune ParseComune(std::string_view line, size_t lineNo, int nameSize) {
  const std::vector<std::string_view> fields = Split(line, ';');
  if (fields.size() != 4) FailAt(lineNo, "expected 4 fields separated by ';'");
  bool lossless = false;
  Comune comune{AnsiUpperCase(Utf8ToAnsi(fields[1], &lossless)), std::string(fields[2]),
                std::string(fields[3])};
  if (comune.Comune.empty() || !lossless || int(comune.Comune.size()) > nameSize)
    FailAt(lineNo,
           "the name must be 1 to " + std::to_string(nameSize) + " Windows-1252 characters");
  if (comune.Provincia.size() != 2 || !AllOf(comune.Provincia, 'A', 'Z'))
    FailAt(lineNo, "the province must be two capital letters");
  if (comune.Cap.size() != 5 || !AllOf(comune.Cap, '0', '9'))
    FailAt(lineNo, "the postcode must be five digits");
  return comune;
}

// A record store holding `layout`'s fields and no records.
void CreateEmptyStore(const TableLayout& layout, TArnoCursor& cursor) {
  TFieldDefs defs;
  AddLayoutFieldDefs(layout, defs);
  // The span below aliases this string's buffer, so `image` must stay alive until LoadTableStream
  // returns.
  std::string image = EmptyTableImage(defs);
  std::span<uint8_t> bytes(reinterpret_cast<uint8_t*>(image.data()), image.size());
  try {
    cursor.LoadTableStream(bytes);
  } catch (const EArnoStoreError& error) {
    // The store error is rethrown with the table's name, so the caller can tell which layout
    // failed.
    throw EDatabaseError("Cannot create table " + std::string(layout.TableName) + ": " +
                         error.Message());
  }
}

std::string PathIn(const std::string& folder, const char* fileName) {
  return (std::filesystem::path(folder) / fileName).string();
}

}  // namespace

std::vector<Comune> ReadComuni(std::string_view csvText) {
  // The name limit is the size of the second field of the municipalities layout, the one after
  // Progressivo.
  const int nameSize = ComuniLayout().Fields[1].Size;
  std::vector<std::string_view> lines = Split(csvText, '\n');
  // Drops only the empty part left by a final newline: "h\nx\n" has two lines. Any other empty
  // line fails as a row without four fields.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::vector<Comune> comuni;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    // Removing the CR on each line lets CRLF files match the header and parse the same way as LF
    // files.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (i == 0) {
      if (line != kComuniHeader)
        FailAt(1, "the header must be \"" + std::string(kComuniHeader) + "\"");
      continue;
    }
    comuni.push_back(ParseComune(line, i + 1, nameSize));
  }
  if (comuni.empty()) FailAt(lines.size() + 1, "the list holds no municipality");
  // A stable sort keeps rows of equal name in list order, so Progressivo numbers repeat the same
  // way for the same list.
  std::stable_sort(comuni.begin(), comuni.end(), [](const Comune& a, const Comune& b) {
    return AnsiCompareStr(a.Comune, b.Comune) < 0;
  });
  return comuni;
}

void WriteEmptyTable(const TableLayout& layout, const std::string& folder) {
  TArnoCursor cursor;
  CreateEmptyStore(layout, cursor);
  cursor.SaveTableFile(PathIn(folder, layout.TableName), 0, false, "");
}

void WriteComuniTable(const std::vector<Comune>& comuni, const std::string& folder) {
  TArnoCursor cursor;
  CreateEmptyStore(ComuniLayout(), cursor);
  // The fields after the AutoInc `Progressivo`, which the store numbers itself.
  const std::span<const TArnoField> fields = cursor.Fields().subspan(1);
  // One record buffer serves every row. The loop assumes exactly three fields follow Progressivo,
  // matching the three strings in `values`, and it overwrites all three before each store.
  ArnoRecordBytes record = cursor.NewRecord();
  for (const Comune& comune : comuni) {
    const std::string* values[] = {&comune.Comune, &comune.Provincia, &comune.Cap};
    for (size_t i = 0; i < fields.size(); ++i)
      TextToFieldValue(record.get() + fields[i].Offset, *values[i], fields[i]);
    cursor.StoreRecord(record.get(), kNoEntry);
  }
  // The buffer is released before saving, because nothing after the last StoreRecord reads it.
  cursor.DisposeRecord(record);
  cursor.SaveTableFile(PathIn(folder, ComuniLayout().TableName), 0, false, "");
}

void WriteProgramTables(const std::string& folder, const std::string& comuniCsvPath) {
  TMemoryStream csv;
  csv.LoadFromFile(comuniCsvPath);
  const std::vector<Comune> comuni = ReadComuni(csv.View());
  for (const TableLayout* layout : PersistentTableLayouts()) {
    if (!std::filesystem::exists(PathIn(folder, layout->TableName)))
      WriteEmptyTable(*layout, folder);
  }
  WriteComuniTable(comuni, folder);
}

}  // namespace vz
