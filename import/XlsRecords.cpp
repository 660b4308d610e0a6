// The BIFF records the reader interprets. Offsets are from the start of the body; Row, Col and
// XF are 16-bit values at 0, 2 and 4 of every cell record of BIFF3 and later. BIFF2 cell
// records carry three attribute bytes at 4-6 instead of an XF (the alignment in byte 6).
//   code  record       layout
//   0001  BLANK (2)    row, col, attributes
//   0002  INTEGER (2)  row, col, attributes, 7: unsigned 16-bit value
//   0003  NUMBER (2)   row, col, attributes, 7: double
//   0004  LABEL (2)    row, col, attributes, 7: length byte, 8: 8-bit characters
//   0005/0205 BOOLERR  value byte and error flag at 7/8 (BIFF2) or 6/7
//   0006/0206/0406 FORMULA  row, col, XF, 6: 8-byte cached result (BIFF2: attributes, result
//                  at 7); a result whose bytes 6-7 are FFFF is special by its byte 0: 0 text
//                  (in a STRING record that follows), 1 Boolean, 2 error, 3 empty text
//   0203  NUMBER       6: double
//   007E/027E RK       6: RK value (bit 0: divided by 100; bit 1: a 30-bit integer)
//   00BD  MULRK        col = first column, then (XF, RK) pairs of 6 bytes from 4
//   00BE  MULBLANK     XF values of 2 bytes from 4
//   0204/00D6 LABEL, RSTRING  6: character count; BIFF8: 8: option byte (bit 0 UTF-16),
//                  9: characters; before: 8: 8-bit characters
//   00FD  LABELSST     6: 32-bit index into the shared strings
//   0207  STRING       0: character count; BIFF8: 2: option byte, 3: characters; before: 2:
//                  8-bit characters. BIFF2 0007: 0: length byte, 1: characters
//   041E  FORMAT       0: index; BIFF8: 2: count, 4: option, 5: characters; before: 2: count
//                  byte, 3: 8-bit characters
//   0043/0243/0443/00E0 XF  number format: byte 2 & 3F / none / byte 1 / 16-bit at 2
//   0024  COLWIDTH     0: first column byte, 1: last column byte, 2: width
//   007D  COLINFO      0: first column, 2: last column, 4: width
//   0208  ROW          0: row, 6: height
//   0200  DIMENSIONS   BIFF8: 0: first row (32), 4: rows (32), 8: first col, 10: cols;
//                  before: 2: last row, 6: last column (16-bit each)
//   0085  BOUNDSHEET   0: BOF offset (32), 6: name length; BIFF8: 7: option, 8: characters;
//                  before: 7: 8-bit characters
//   0022  DATEMODE     0: 1 when dates count from 1 January 1904
//   0042  CODEPAGE     0: code page of 8-bit texts (BIFF2-7)
//   002F  FILEPASS     the workbook is encrypted
//   01C0  (Excel 9 marker)
#include <algorithm>
#include <array>
#include <string>

#include "import/ExtentStream.h"
#include "import/XlsInterpreter.h"
#include "import/XlsSst.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"

namespace vz {

namespace {

// Days from 30 December 1899 to 1 January 1904, the zero of the 1904 date system.
constexpr double k1904Offset = 1462;

bool ContainsDatePart(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return lower.find(u"dd") != std::u16string::npos || lower.find(u"mm") != std::u16string::npos ||
         lower.find(u"yy") != std::u16string::npos;
}

// Code pages as a CODEPAGE record names them, mapped to the ones the converter knows.
int NormalizeCodePage(int codePage) {
  switch (codePage) {
    case 32768:
      return 10000;  // Apple Roman
    case 32769:      // Windows ANSI Latin I
    case 367:        // ASCII
    case 1200:       // UTF-16: only BIFF8 says so, and its texts carry their own form
      return 1252;
    default:
      break;
  }
  try {
    CodePageToWide("A", codePage);
    return codePage;
  } catch (const EConvertError&) {
    return 1252;
  }
}

}  // namespace

// ---- Shared helpers ---------------------------------------------------------------------

void XlsInterpreter::Deliver(TMSExcel& excel, int row, int column, TImpCell&& cell) {
  // The format's largest sheet: cells outside are refused rather than allocated.
  if (row >= kMaxXlsRows || column >= kMaxXlsColumns) return;
  excel.highestRow_ = std::max(excel.highestRow_, row);
  excel.highestColumn_ = std::max(excel.highestColumn_, column);
  excel.DeliverCell(excel.sheetIndex_, row, column, std::move(cell));
}

bool XlsInterpreter::IsDateFormat(TMSExcel& excel, int formatIndex) {
  if (formatIndex < 0) return false;
  const std::size_t xf = static_cast<std::size_t>(formatIndex);
  std::int8_t* cached = nullptr;
  if (xf < excel.cellFormats_.size()) {
    if (excel.dateFormatCache_.size() != excel.cellFormats_.size()) {
      excel.dateFormatCache_.assign(excel.cellFormats_.size(), -1);
    }
    cached = &excel.dateFormatCache_[xf];
    if (*cached >= 0) return *cached != 0;
    const int numberFormat = excel.cellFormats_[xf].NumberFormat;
    formatIndex = numberFormat;
  }
  const bool date = formatIndex > 0 &&
                    static_cast<std::size_t>(formatIndex) < excel.numberFormats_.size() &&
                    ContainsDatePart(excel.numberFormats_[static_cast<std::size_t>(formatIndex)]);
  if (cached != nullptr) *cached = date ? 1 : 0;
  return date;
}

TImpCell XlsInterpreter::NumberCell(TMSExcel& excel, double value, int formatIndex,
                                    TAlignment alignment) {
  if (IsDateFormat(excel, formatIndex)) {
    return TImpCell::DateTime(excel.date1904_ ? value + k1904Offset : value, formatIndex,
                              alignment);
  }
  return TImpCell::Number(value, formatIndex, alignment);
}

CellText XlsInterpreter::Text8(const TMSExcel& excel, std::string_view bytes) {
  if (excel.codePage_ == 1252) return CellText::FromUnicode(AnsiToWide(bytes));
  return CellText::FromUnicode(CodePageToWide(bytes, excel.codePage_));
}

// BIFF8 characters behind their option byte; a count beyond the record is cut to what is there.
CellText XlsInterpreter::ReadChars(Record& r, std::size_t count) {
  const bool wide = (r.body.U8() & 0x01) != 0;
  count = std::min(count, r.body.Remaining() / (wide ? 2 : 1));
  std::u16string text;
  text.reserve(count);
  for (std::size_t i = 0; i < count; ++i) text.push_back(wide ? r.body.U16() : r.body.U8());
  return CellText::FromUnicode(text);
}

// ---- Dispatch ---------------------------------------------------------------------------

bool XlsInterpreter::Interpret(TMSExcel& excel, ExtentStream& stream) {
  struct Entry {
    std::uint16_t code;
    Handler handler;
  };
  static constexpr Entry kHandlers[] = {
      {0x0001, Blank2},     {0x0002, Integer2}, {0x0003, Number2},  {0x0004, Label2},
      {0x0005, BoolErr},    {0x0006, Formula},  {0x0018, Ignored},  {0x001E, Ignored},
      {0x0022, DateMode},   {0x0024, ColWidth}, {0x002F, FilePass}, {0x0031, Ignored},
      {0x0042, CodePage},   {0x0043, Xf2},      {0x007D, ColInfo},  {0x007E, Rk},
      {0x0085, BoundSheet}, {0x00BD, MulRk},    {0x00BE, MulBlank}, {0x00D6, Label},
      {0x00E0, Xf},         {0x00FC, Sst},      {0x00FD, LabelSst}, {0x01C0, Excel9},
      {0x0200, Dimensions}, {0x0203, Number},   {0x0204, Label},    {0x0205, BoolErr},
      {0x0206, Formula},    {0x0208, Row},      {0x0218, Ignored},  {0x0231, Ignored},
      {0x0243, Xf3},        {0x027E, Rk},       {0x0406, Formula},  {0x041E, Format},
      {0x0443, Xf4},
  };
  // Every code's entry by a direct look-up: the codes' high bytes stay below kHighBytes, and
  // a code listed twice would hide its first entry.
  constexpr std::size_t kHighBytes = 5;
  static constexpr auto kSlots = [] {
    std::array<std::uint8_t, kHighBytes * 256> slots{};
    for (std::size_t i = 0; i < std::size(kHandlers); ++i)
      slots[kHandlers[i].code] = static_cast<std::uint8_t>(i + 1);
    return slots;
  }();
  static_assert(std::size(kHandlers) < 255);
  static_assert(std::all_of(std::begin(kHandlers), std::end(kHandlers), [](const Entry& entry) {
    return entry.code < kHighBytes * 256 && &kHandlers[kSlots[entry.code] - 1] == &entry;
  }));
  const TBIFFRecordHeader header = excel.header_;
  const std::size_t length = header.Code == 0x00FC ? 0 : header.Length;
  const std::span<const std::uint8_t> body(excel.buffer_.data(), length);
  if (excel.OnRecord) excel.OnRecord(excel, header, body);
  const std::uint8_t slot = header.Code < kSlots.size() ? kSlots[header.Code] : 0;
  if (slot == 0) return false;
  const Entry* it = &kHandlers[slot - 1];
  Record record{excel, stream, header.Code, ByteReader(body)};
  it->handler(record);
  return true;
}

// ---- Workbook-level records -------------------------------------------------------------

void XlsInterpreter::Sst(Record& r) {
  ReadSharedStrings(r.stream, r.excel.header_.Length, r.excel.sharedStrings_);
}

void XlsInterpreter::Ignored(Record&) {}

void XlsInterpreter::Format(Record& r) {
  TMSExcel& x = r.excel;
  const std::uint16_t index = r.body.U16();
  CellText text;
  if (x.IsBiff8()) {
    text = ReadChars(r, r.body.U16());
  } else {
    const std::uint8_t count = r.body.U8();
    text = Text8(x, r.body.Bytes(std::min<std::size_t>(count, r.body.Remaining())));
  }
  if (x.numberFormats_.size() <= index) x.numberFormats_.resize(std::size_t(index) + 1);
  x.numberFormats_[index] = std::u16string(text.Unicode());
  x.dateFormatCache_.clear();
}

void XlsInterpreter::Xf2(Record& r) {
  const std::uint8_t font = r.body.U8();
  r.body.Skip(1);
  r.excel.cellFormats_.push_back({r.body.U8() & 0x3F, font});
}

void XlsInterpreter::Xf3(Record& r) {
  r.excel.cellFormats_.push_back({-1, r.body.U8()});
}

void XlsInterpreter::Xf4(Record& r) {
  const std::uint8_t font = r.body.U8();
  r.excel.cellFormats_.push_back({r.body.U8(), font});
}

void XlsInterpreter::Xf(Record& r) {
  const std::uint16_t font = r.body.U16();
  r.excel.cellFormats_.push_back({r.body.U16(), font});
}

void XlsInterpreter::BoundSheet(Record& r) {
  TMSExcel& x = r.excel;
  TMSExcel::SheetEntry entry;
  entry.offset = r.body.U32();
  r.body.Skip(2);
  const std::uint8_t length = r.body.U8();
  if (x.IsBiff8()) {
    entry.name = std::u16string(ReadChars(r, length).Unicode());
  } else {
    entry.name = std::u16string(
        Text8(x, r.body.Bytes(std::min<std::size_t>(length, r.body.Remaining()))).Unicode());
  }
  x.sheetList_.push_back(std::move(entry));
}

void XlsInterpreter::FilePass(Record&) {
  throw Exception("Could not read the password protected file");
}

void XlsInterpreter::Excel9(Record& r) {
  r.excel.version_ = evExcel9;
}

void XlsInterpreter::DateMode(Record& r) {
  r.excel.date1904_ = r.body.U16() == 1;
}

void XlsInterpreter::CodePage(Record& r) {
  r.excel.codePage_ = NormalizeCodePage(r.body.U16());
}

}  // namespace vz
