/*
 * Turns tables of texts into BIFF8 cell records, then wraps them, one sheet per table, in a
 * Workbook stream inside a compound file, returned as a byte string.
 */
#include "SheetWorkbook.h"

#include "CompoundWriter.h"
#include "XlsWriter.h"

namespace vz::test {

Bytes SheetRecords(const SheetTexts& rows) {
  Bytes records;
  for (unsigned r = 0; r < rows.size(); ++r)
    for (unsigned c = 0; c < rows[r].size(); ++c) {
      const std::string& text = rows[r][c];
      if (text.empty()) continue;
      // Only all-digit text counts as a number: "12" becomes 12.0, but "-3" or "1.5" stays a
      // label. A label widens each byte to one UTF-16 unit.
      if (text.find_first_not_of("0123456789") == std::string::npos)
        Append(records, Number(r, c, 0, std::stod(text)));
      else
        Append(records, Label(r, c, 0, std::u16string(text.begin(), text.end()), true));
    }
  return records;
}

std::string SheetWorkbook(const std::vector<SheetTexts>& sheets) {
  std::vector<Sheet> parts;
  for (size_t i = 0; i < sheets.size(); ++i) {
    // Sheet names come from character arithmetic on '1', so the third table becomes "Foglio3".
    parts.push_back({u"Foglio" + std::u16string(1, char16_t(u'1' + i)), SheetRecords(sheets[i])});
  }
  const Bytes bytes = CompoundFile({{u"Workbook", Workbook(8, {}, parts)}});
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace vz::test
