#pragma once
// A test-only writer of BIFF record streams, so every workbook case (and every damaged one) is
// built by code.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ByteBuffer.h"

namespace vz::test {

// One record: code, length, body.
Bytes Record(unsigned code, const Bytes& body);
Bytes Record(unsigned code, const ByteBuffer& body);

// Common records. `biff` is 2, 3, 4, 5 or 8.
Bytes Bof(int biff, unsigned sheetType = 0x0010);
Bytes Eof();
Bytes Number(unsigned row, unsigned col, unsigned xf, double value);
Bytes Rk(unsigned row, unsigned col, unsigned xf, std::uint32_t rk);
Bytes LabelSst(unsigned row, unsigned col, unsigned xf, std::uint32_t index);
// LABEL 0x0204: BIFF8 form with an option byte (compressed 8-bit or UTF-16), else 8-bit.
Bytes Label(unsigned row, unsigned col, unsigned xf, std::u16string_view text, bool biff8);
Bytes Format(unsigned index, std::string_view text, bool biff8);
Bytes Xf(unsigned numberFormat);  // BIFF5-8 XF record with font 0
Bytes BoundSheet(std::uint32_t offset, std::u16string_view name, bool biff8, unsigned type = 0);
Bytes Dimensions(std::uint32_t rows, unsigned cols, bool biff8);
// A FORMULA 0x0006 record with the given 8 result bytes.
Bytes Formula(unsigned row, unsigned col, unsigned xf, const Bytes& result);
Bytes FormulaNumber(unsigned row, unsigned col, unsigned xf, double value);
// A FORMULA whose cached result is special: type 0 text, 1 Boolean, 2 error, 3 empty text.
Bytes FormulaSpecial(unsigned row, unsigned col, unsigned xf, unsigned type, unsigned value);
Bytes StringRecord(std::u16string_view text, bool biff8);

// One SST string as the format writes it: character count, option byte, characters.
struct SstString {
  std::u16string text;
  bool wide = false;
  bool wideAfterSplit = false;    // pieces after a split are written as UTF-16
  bool narrowAfterSplit = false;  // pieces after a split are written as 8-bit
};
// The SST record (and CONTINUE records) for `strings`; each record body holds at most
// `maxBody` bytes, strings split across records as Excel splits them (the continuation's first
// byte repeats the option byte).
Bytes Sst(const std::vector<SstString>& strings, std::size_t maxBody = 8224);

// A BIFF5 or BIFF8 workbook stream: the globals, a BOUNDSHEET per sheet pointing at its BOF,
// and each sheet's records between its BOF and EOF.
struct Sheet {
  std::u16string name;
  Bytes records;  // without BOF and EOF
  unsigned type = 0x0010;
};
Bytes Workbook(int biff, const Bytes& globals, const std::vector<Sheet>& sheets);

}  // namespace vz::test
