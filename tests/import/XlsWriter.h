#pragma once
// Test-only writers of BIFF record streams and OLE2 compound files, so every workbook case
// (and every damaged one) is built by code.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vz::test {

using Bytes = std::vector<std::uint8_t>;

// A little-endian byte buffer built by chained appends.
struct ByteBuffer {
  Bytes bytes;
  ByteBuffer& U8(unsigned value);
  ByteBuffer& U16(unsigned value);
  ByteBuffer& U32(std::uint32_t value);
  ByteBuffer& F64(double value);
  ByteBuffer& Ansi(std::string_view text);     // raw 8-bit characters
  ByteBuffer& Wide(std::u16string_view text);  // raw UTF-16LE characters
  ByteBuffer& Raw(const Bytes& more);
  std::size_t Size() const { return bytes.size(); }
};

// One record: code, length, body.
Bytes Record(unsigned code, const Bytes& body);
Bytes Record(unsigned code, const ByteBuffer& body);
void Append(Bytes& to, const Bytes& more);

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
  bool wideAfterSplit = false;  // pieces after a split are written as UTF-16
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

// An OLE2 compound file holding `streams` in the root storage (in the given order), with
// 512-byte sectors (shift 9, version 3) or 4096-byte sectors (shift 12, version 4). Streams
// under 4096 bytes go to the mini stream.
struct NamedStream {
  std::u16string name;
  Bytes data;
};
struct CompoundLayout {
  Bytes file;
  std::uint32_t sectorSize = 0;
  std::uint32_t firstDirectorySector = 0;
  std::vector<std::uint32_t> streamStart;  // first (mini) sector of each stream
  std::uint64_t SectorOffset(std::uint32_t sector) const {
    return (std::uint64_t(sector) + 1) * sectorSize;
  }
};
CompoundLayout BuildCompoundFile(const std::vector<NamedStream>& streams, int sectorShift = 9);
Bytes CompoundFile(const std::vector<NamedStream>& streams, int sectorShift = 9);

// A SummaryInformation property set stream holding the given properties.
struct SummaryProperty {
  std::uint32_t id;
  std::uint32_t type;  // 3 int32, 30 8-bit text, 64 file time
  std::string text;
  std::uint64_t number = 0;
};
Bytes SummaryStream(const std::vector<SummaryProperty>& properties);

// Byte helpers for damaging files.
void PutU32(Bytes& bytes, std::size_t offset, std::uint32_t value);
void PutU16(Bytes& bytes, std::size_t offset, unsigned value);

}  // namespace vz::test
