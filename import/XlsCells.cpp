// Cell, column and row records of a BIFF sheet; their layouts open XlsRecords.cpp.
#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "import/ExtentStream.h"
#include "import/XlsInterpreter.h"

namespace vz {

namespace {

// Records that may stand between a FORMULA and its STRING record; ReadFormulaText skips one of
// them.
constexpr std::uint16_t kShrFmla = 0x00BC;
constexpr std::uint16_t kShrFmlaOld = 0x04BC;
constexpr std::uint16_t kArray = 0x0221;

// Reads the attribute byte at offset 6 through a copy, leaving the body's position alone: low bits
// 0x03 give right, 0x02 alone gives center, anything else left, so 0x01 is left.
TAlignment Biff2Alignment(const ByteReader& body) {
  ByteReader at = body;
  at.Seek(6);
  const std::uint8_t attribute = at.U8();
  if ((attribute & 0x03) == 0x03) return taRightJustify;
  if (attribute & 0x02) return taCenter;
  return taLeftJustify;
}

// Any code not listed gives its number as text, e.g. 5 gives Unknown error code 5.
CellText ErrorText(std::uint8_t code) {
  switch (code) {
    case 0x00:
      return CellText::FromUnicode(u"#NULL!");
    case 0x07:
      return CellText::FromUnicode(u"#DIV/0!");
    case 0x0F:
      return CellText::FromUnicode(u"#VALUE!");
    case 0x17:
      return CellText::FromUnicode(u"#REF!");
    case 0x1D:
      return CellText::FromUnicode(u"#NAME?");
    case 0x24:
      return CellText::FromUnicode(u"#NUM!");
    case 0x2A:
      return CellText::FromUnicode(u"#N/A");
    default: {
      const std::string text = "Unknown error code " + std::to_string(code);
      return CellText::FromUnicode(std::u16string(text.begin(), text.end()));
    }
  }
}

// Bit 1 set: the upper 30 bits are a signed integer; clear: they are the top of a double whose low
// 32 bits are zero. Bit 0 then divides by 100, e.g. 0x192 gives 100 and 0x193 gives 1.
double DecodeRk(std::uint32_t rk) {
  double value = 0;
  if (rk & 0x02) {
    value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
  } else {
    value = std::bit_cast<double>(static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32);
  }
  return (rk & 0x01) ? value / 100 : value;
}

// A value above limit becomes limit.
int Clamp(std::uint32_t value, int limit) {
  return static_cast<int>(std::min<std::uint32_t>(value, limit));
}

}  // namespace

void XlsInterpreter::Blank2(Record& r) {
  // Blank cells are reported only with LoadNULLs; the cell carries no value, so DeliverCell passes
  // it through OnCellValue.
  if (!r.excel.LoadNULLs()) return;
  const int row = r.body.U16(), column = r.body.U16();
  TImpCell blank;
  blank.SetFormatIndex(r.body.U16());
  blank.SetAlignment(Biff2Alignment(r.body));
  Deliver(r.excel, row, column, std::move(blank));
}

void XlsInterpreter::Integer2(Record& r) {
  const int row = r.body.U16(), column = r.body.U16();
  const TAlignment alignment = Biff2Alignment(r.body);
  // Jumps past the attribute bytes to the value at offset 7; these cells get format -1.
  r.body.Seek(7);
  Deliver(r.excel, row, column, TImpCell::Integer(r.body.U16(), VarType::Int32, -1, alignment));
}

void XlsInterpreter::Number2(Record& r) {
  const int row = r.body.U16(), column = r.body.U16();
  const TAlignment alignment = Biff2Alignment(r.body);
  r.body.Seek(7);
  Deliver(r.excel, row, column, NumberCell(r.excel, r.body.F64(), -1, alignment));
}

void XlsInterpreter::Label2(Record& r) {
  const int row = r.body.U16(), column = r.body.U16();
  const TAlignment alignment = Biff2Alignment(r.body);
  r.body.Seek(7);
  const std::uint8_t length = r.body.U8();
  // The one-byte length is capped by the bytes left, so a short record gives shorter text.
  const CellText text =
      Text8(r.excel, r.body.Bytes(std::min<std::size_t>(length, r.body.Remaining())));
  Deliver(r.excel, row, column, TImpCell::Text(text, -1, alignment));
}

void XlsInterpreter::BoolErr(Record& r) {
  // Only the evExcel2 form of record 0x0005 carries attribute bytes, which move the value from
  // offset 6 to 7.
  const bool biff2 = r.code == 0x0005 && r.excel.version_ == evExcel2;
  const int row = r.body.U16(), column = r.body.U16();
  const int format = r.body.U16();
  const TAlignment alignment = biff2 ? Biff2Alignment(r.body) : taLeftJustify;
  r.body.Seek(biff2 ? 7 : 6);
  const std::uint8_t value = r.body.U8();
  // With isError 0 the value byte is a boolean; otherwise it is an error code.
  const std::uint8_t isError = r.body.U8();
  Deliver(r.excel, row, column,
          isError == 0 ? TImpCell::Boolean(value != 0, format, alignment)
                       : TImpCell::Text(ErrorText(value), format, alignment));
}

void XlsInterpreter::Formula(Record& r) {
  TMSExcel& x = r.excel;
  // An unknown version is read with the BIFF2 layout.
  const bool biff2 = x.version_ == evUnknown || x.version_ == evExcel2;
  const int row = r.body.U16(), column = r.body.U16();
  int format = -1;
  TAlignment alignment = taLeftJustify;
  if (biff2) {
    alignment = Biff2Alignment(r.body);
    r.body.Seek(7);
  } else {
    format = r.body.U16();
  }
  const std::string_view result = r.body.Bytes(8);
  const auto byte = [&](int i) {
    return static_cast<std::uint8_t>(result[static_cast<std::size_t>(i)]);
  };
  // Bytes 6 and 7 both 0xFF mark a result typed by byte 0; anything else is a little-endian
  // double, assembled byte by byte so the host's byte order does not matter.
  if (byte(6) != 0xFF || byte(7) != 0xFF) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | byte(i);
    Deliver(x, row, column, NumberCell(x, std::bit_cast<double>(bits), format, alignment));
    return;
  }
  CellText text;
  switch (byte(0)) {
    case 0:
      if (ReadFormulaText(r, biff2, text))
        Deliver(x, row, column, TImpCell::Text(text, format, alignment));
      break;
    case 1:
      Deliver(x, row, column, TImpCell::Boolean(byte(2) == 1, format, alignment));
      break;
    case 2:
      Deliver(x, row, column, TImpCell::Text(ErrorText(byte(2)), format, alignment));
      break;
    default:
      break;  // an empty text result: no cell
  }
}

// The text result of a formula: a STRING record after the FORMULA, perhaps behind the shared or
// array formula record the FORMULA belongs to. Any other record is left for the record loop.
bool XlsInterpreter::ReadFormulaText(Record& r, bool biff2, CellText& text) {
  TMSExcel& x = r.excel;
  ExtentStream& stream = r.stream;
  // start holds the header position of the last record read, so an unwanted record can be put
  // back.
  std::uint64_t start = stream.Position();
  std::uint8_t head[4];
  auto readHeader = [&](std::uint16_t& code, std::uint16_t& length) {
    start = stream.Position();
    if (stream.Read(head) != sizeof head) return false;
    code = static_cast<std::uint16_t>(head[0] | head[1] << 8);
    length = static_cast<std::uint16_t>(head[2] | head[3] << 8);
    return true;
  };
  std::uint16_t code = 0, length = 0;
  bool found = readHeader(code, length);
  // Only one shared or array record is skipped; the STRING record must follow it.
  if (found && (code == kShrFmla || code == kShrFmlaOld || code == kArray)) {
    stream.Seek(stream.Position() + length);
    found = readHeader(code, length);
  }
  // Any other record, or the end of the stream, rewinds to that record's header so the record loop
  // reads it next.
  if (!found || code != (biff2 ? 0x0007 : 0x0207)) {
    stream.Seek(start);
    return false;
  }
  // An oversized STRING record is consumed and its text dropped, so the formula gets no cell.
  if (length > x.RecordLimit()) {
    stream.Seek(stream.Position() + length);
    return false;
  }
  std::vector<std::uint8_t> body(length);
  // A short read gives no text and leaves the stream past the bytes read.
  if (stream.Read(body) != length) return false;
  // The STRING body is wrapped as a Record so ReadChars and Text8 read it as they read a cell's.
  Record string{x, stream, code, ByteReader(std::span<const std::uint8_t>(body))};
  if (x.IsBiff8()) {
    text = ReadChars(string, string.body.U16());
  } else {
    // BIFF2 counts its characters in one byte, later layouts in two; the count is capped by the
    // body.
    const std::size_t count = biff2 ? string.body.U8() : string.body.U16();
    text = Text8(x, string.body.Bytes(std::min(count, string.body.Remaining())));
  }
  return true;
}

void XlsInterpreter::Number(Record& r) {
  const int row = r.body.U16(), column = r.body.U16(), format = r.body.U16();
  Deliver(r.excel, row, column, NumberCell(r.excel, r.body.F64(), format, taLeftJustify));
}

void XlsInterpreter::Rk(Record& r) {
  const int row = r.body.U16(), column = r.body.U16(), format = r.body.U16();
  Deliver(r.excel, row, column, NumberCell(r.excel, DecodeRk(r.body.U32()), format, taLeftJustify));
}

void XlsInterpreter::MulRk(Record& r) {
  const int row = r.body.U16(), column = r.body.U16();
  // After row and first column come 6-byte format and RK pairs and two trailing bytes: a 24-byte
  // body gives 3 cells at column, column+1 and column+2.
  const std::size_t count = r.body.Size() >= 6 ? (r.body.Size() - 6) / 6 : 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int format = r.body.U16();
    const double value = DecodeRk(r.body.U32());
    Deliver(r.excel, row, column + static_cast<int>(i),
            NumberCell(r.excel, value, format, taLeftJustify));
  }
}

void XlsInterpreter::MulBlank(Record& r) {
  if (!r.excel.LoadNULLs()) return;
  const int row = r.body.U16(), column = r.body.U16();
  // Here each blank takes 2 bytes: a 12-byte body gives 3 blanks.
  const std::size_t count = r.body.Size() >= 6 ? (r.body.Size() - 6) / 2 : 0;
  for (std::size_t i = 0; i < count; ++i) {
    TImpCell blank;
    blank.SetFormatIndex(r.body.U16());
    Deliver(r.excel, row, column + static_cast<int>(i), std::move(blank));
  }
}

void XlsInterpreter::Label(Record& r) {
  const int row = r.body.U16(), column = r.body.U16(), format = r.body.U16();
  const std::uint16_t count = r.body.U16();
  const CellText text =
      r.excel.IsBiff8()
          ? ReadChars(r, count)
          : Text8(r.excel, r.body.Bytes(std::min<std::size_t>(count, r.body.Remaining())));
  Deliver(r.excel, row, column, TImpCell::Text(text, format, taLeftJustify));
}

void XlsInterpreter::LabelSst(Record& r) {
  const int row = r.body.U16(), column = r.body.U16(), format = r.body.U16();
  const std::uint32_t index = r.body.U32();
  const std::vector<CellText>& strings = r.excel.sharedStrings_;
  // An index past the shared strings gives an empty text cell rather than none.
  CellText text = index < strings.size() ? strings[index] : CellText::FromUnicode(u"");
  Deliver(r.excel, row, column, TImpCell::Text(std::move(text), format, taLeftJustify));
}

void XlsInterpreter::ColWidth(Record& r) {
  TMSExcel& x = r.excel;
  if (!x.OnColumnWidth) return;
  // One-byte column bounds, both inclusive; each column between them gets the same width.
  const int first = r.body.U8(), last = r.body.U8(), width = r.body.U16();
  for (int column = first; column <= last; ++column)
    x.OnColumnWidth(x, x.sheetIndex_, column, width);
}

void XlsInterpreter::ColInfo(Record& r) {
  TMSExcel& x = r.excel;
  if (!x.OnColumnWidth) return;
  const int first = r.body.U16();
  // Only last is capped; a first beyond it makes the loop run zero times.
  const int last = std::min<int>(r.body.U16(), kMaxXlsColumns - 1);
  const int width = r.body.U16();
  for (int column = first; column <= last; ++column)
    x.OnColumnWidth(x, x.sheetIndex_, column, width);
}

void XlsInterpreter::Row(Record& r) {
  TMSExcel& x = r.excel;
  if (!x.OnRowHeight) return;
  const int row = r.body.U16();
  // The height sits at offset 6.
  r.body.Seek(6);
  x.OnRowHeight(x, x.sheetIndex_, row, r.body.U16());
}

void XlsInterpreter::Dimensions(Record& r) {
  TMSExcel& x = r.excel;
  int firstRow = 0, rows = 0, firstColumn = 0, columns = 0;
  // BIFF8 passes the four bounds as read, capped; older layouts read only the end row and column,
  // add 1 and cap, e.g. a stored 99 gives 100.
  if (x.IsBiff8()) {
    firstRow = Clamp(r.body.U32(), kMaxXlsRows);
    rows = Clamp(r.body.U32(), kMaxXlsRows);
    firstColumn = Clamp(r.body.U16(), kMaxXlsColumns);
    columns = Clamp(r.body.U16(), kMaxXlsColumns);
  } else {
    r.body.Seek(2);
    // The unsigned 1u keeps 0xFFFF + 1 at 65536 before the cap.
    rows = Clamp(r.body.U16() + 1u, kMaxXlsRows);
    r.body.Seek(6);
    columns = Clamp(r.body.U16() + 1u, kMaxXlsColumns);
  }
  // Recorded even when no OnDimensions handler is set.
  x.dimensionsSeen_ = true;
  x.declaredRows_ = rows;
  x.declaredColumns_ = columns;
  if (x.OnDimensions) x.OnDimensions(x, x.sheetIndex_, firstRow, rows, firstColumn, columns);
}

}  // namespace vz
