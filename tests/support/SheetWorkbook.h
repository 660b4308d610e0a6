#pragma once
// Workbooks written from tables of texts, for the tests and benchmarks that import whole
// sheets: a text of decimal digits becomes a number cell, any other text a label, "" no cell.
#include <string>
#include <vector>

#include "ByteBuffer.h"

namespace vz::test {

using SheetTexts = std::vector<std::vector<std::string>>;

// The BIFF8 records of one sheet's cells.
Bytes SheetRecords(const SheetTexts& rows);
// A BIFF8 workbook (compound file bytes) with one sheet per entry, "Foglio1", "Foglio2", ...
std::string SheetWorkbook(const std::vector<SheetTexts>& sheets);

}  // namespace vz::test
