/*
 * Builds the benchmark workbook in memory. First it makes 20,000 distinct shared strings and one
 * cell format. Then each row gets five numeric cells followed by five cells that point into the
 * shared strings. The result is wrapped as a single sheet, "Dati", inside a compound file stream
 * named "Workbook".
 */
#include "BenchWorkbook.h"

#include <string>
#include <vector>

#include "CompoundWriter.h"
#include "XlsWriter.h"

namespace vz::bench {

using namespace vz::test;

namespace {

constexpr unsigned kUniqueStrings = 20000;

}  // namespace

Bytes BuildWorkbook() {
  std::vector<SstString> strings;
  for (unsigned i = 0; i < kUniqueStrings; ++i) {
    const std::string text = "Cliente " + std::to_string(i) + " Via Roma";
    // The text is plain ASCII, so widening it char by char gives the same UTF-16 text.
    strings.push_back({std::u16string(text.begin(), text.end())});
  }
  Bytes globals = Xf(0);
  Append(globals, Sst(strings));
  Bytes cells = Dimensions(kRows, kColumns, true);
  for (unsigned row = 0; row < kRows; ++row) {
    for (unsigned column = 0; column < kColumns / 2; ++column) {
      if (column % 2 == 0) {
        // Even columns 0, 2 and 4 hold floating numbers; for example, row 2, column 0 gives 2.5.
        Append(cells, Number(row, column, 0, row * 1.25 + column));
      } else {
        // Odd columns 1 and 3 hold RK values. Bit 1 marks an integer in the upper bits, so row 3,
        // column 1 stores 4.
        Append(cells, Rk(row, column, 0, ((row + column) << 2) | 2));
      }
    }
    for (unsigned column = kColumns / 2; column < kColumns; ++column) {
      // The string index wraps at kUniqueStrings; for example, row 1, column 5 uses string 12.
      Append(cells, LabelSst(row, column, 0, (row * 7 + column) % kUniqueStrings));
    }
  }
  return CompoundFile({{u"Workbook", Workbook(8, globals, {{u"Dati", cells}})}});
}

}  // namespace vz::bench
