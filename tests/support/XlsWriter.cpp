/*
 * Builds BIFF record byte streams for tests. Each helper lays out a record body field by field in
 * a ByteBuffer and passes it to Record, which puts the 16-bit code and the 16-bit body length in
 * front. Text is written either as 8-bit characters or, for BIFF8, behind an option byte that
 * FitsAnsi chooses. Sst splits strings over an SST record and CONTINUE records at a byte limit.
 * Workbook computes each sheet's stream offset before writing, so BOUNDSHEET records point at the
 * sheet BOFs that follow them.
 */
#include "XlsWriter.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace vz::test {

// Every record is 4 header bytes plus the body, so an EOF with an empty body is 4 bytes and a
// BIFF8 BOF with its 16-byte body is 20.
Bytes Record(unsigned code, const Bytes& body) {
  ByteBuffer out;
  out.U16(code).U16(static_cast<unsigned>(body.size())).Raw(body);
  return out.bytes;
}
Bytes Record(unsigned code, const ByteBuffer& body) {
  return Record(code, body.bytes);
}

namespace {

// Empty text also counts as fitting, and a single character at 0x100 or above forces the whole
// string to UTF-16.
bool FitsAnsi(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x100; });
}

// Characters as BIFF8 writes them: option byte, then 8-bit or UTF-16 characters.
void PutChars(ByteBuffer& body, std::u16string_view text) {
  if (FitsAnsi(text)) {
    body.U8(0);
    for (char16_t c : text) body.U8(c);
  } else {
    body.U8(1).Wide(text);
  }
}

// Writes no option byte and no length; the callers write the character count before calling.
void PutAnsi(ByteBuffer& body, std::u16string_view text) {
  for (char16_t c : text) body.U8(c);
}

}  // namespace

Bytes Bof(int biff, unsigned sheetType) {
  ByteBuffer body;
  // Each version has its own BOF code and body; any value other than 2 to 5, including 8, takes
  // the BIFF8 form.
  switch (biff) {
    case 2:
      return Record(0x0009, body.U16(0x0002).U16(sheetType));
    case 3:
      return Record(0x0209, body.U16(0x0300).U16(sheetType).U16(0));
    case 4:
      return Record(0x0409, body.U16(0x0400).U16(sheetType).U16(0));
    case 5:
      return Record(0x0809, body.U16(0x0500).U16(sheetType).U16(0x0DBB).U16(0x07CC));
    default:
      return Record(
          0x0809, body.U16(0x0600).U16(sheetType).U16(0x0DBB).U16(0x07CC).U32(0x80C9).U32(0x0206));
  }
}

Bytes Eof() {
  return Record(0x000A, Bytes{});
}

Bytes Number(unsigned row, unsigned col, unsigned xf, double value) {
  return Record(0x0203, ByteBuffer().U16(row).U16(col).U16(xf).F64(value));
}

Bytes Rk(unsigned row, unsigned col, unsigned xf, std::uint32_t rk) {
  return Record(0x027E, ByteBuffer().U16(row).U16(col).U16(xf).U32(rk));
}

Bytes LabelSst(unsigned row, unsigned col, unsigned xf, std::uint32_t index) {
  return Record(0x00FD, ByteBuffer().U16(row).U16(col).U16(xf).U32(index));
}

Bytes Label(unsigned row, unsigned col, unsigned xf, std::u16string_view text, bool biff8) {
  ByteBuffer body;
  // The count is text.size(), so it counts UTF-16 units whichever encoding follows.
  body.U16(row).U16(col).U16(xf).U16(static_cast<unsigned>(text.size()));
  if (biff8) {
    PutChars(body, text);
  } else {
    PutAnsi(body, text);
  }
  return Record(0x0204, body);
}

Bytes Format(unsigned index, std::string_view text, bool biff8) {
  ByteBuffer body;
  body.U16(index);
  if (biff8) {
    // BIFF8 takes a 16-bit length and an option byte of 0, so the format text is always written as
    // 8-bit characters.
    body.U16(static_cast<unsigned>(text.size())).U8(0).Ansi(text);
  } else {
    body.U8(static_cast<unsigned>(text.size())).Ansi(text);
  }
  return Record(0x041E, body);
}

Bytes Xf(unsigned numberFormat) {
  ByteBuffer body;
  body.U16(0).U16(numberFormat);
  while (body.Size() < 20) body.U8(0);
  return Record(0x00E0, body);
}

Bytes BoundSheet(std::uint32_t offset, std::u16string_view name, bool biff8, unsigned type) {
  ByteBuffer body;
  body.U32(offset).U8(0).U8(type).U8(static_cast<unsigned>(name.size()));
  if (biff8) {
    PutChars(body, name);
  } else {
    PutAnsi(body, name);
  }
  return Record(0x0085, body);
}

Bytes Dimensions(std::uint32_t rows, unsigned cols, bool biff8) {
  ByteBuffer body;
  if (biff8) {
    body.U32(0).U32(rows).U16(0).U16(cols).U16(0);
  } else {
    body.U16(0).U16(rows).U16(0).U16(cols).U16(0);
  }
  return Record(0x0200, body);
}

Bytes Formula(unsigned row, unsigned col, unsigned xf, const Bytes& result) {
  ByteBuffer body;
  body.U16(row).U16(col).U16(xf).Raw(result).U16(0).U32(0).U16(0);
  return Record(0x0006, body);
}

Bytes FormulaNumber(unsigned row, unsigned col, unsigned xf, double value) {
  return Formula(row, col, xf, ByteBuffer().F64(value).bytes);
}

Bytes FormulaSpecial(unsigned row, unsigned col, unsigned xf, unsigned type, unsigned value) {
  // The special type is byte 0 and its value is byte 2; the last two of the 8 result bytes are
  // 0xFFFF.
  return Formula(row, col, xf,
                 ByteBuffer().U8(type).U8(0).U8(value).U8(0).U16(0).U16(0xFFFF).bytes);
}

Bytes StringRecord(std::u16string_view text, bool biff8) {
  ByteBuffer body;
  body.U16(static_cast<unsigned>(text.size()));
  if (biff8) {
    PutChars(body, text);
  } else {
    PutAnsi(body, text);
  }
  return Record(0x0207, body);
}

Bytes Sst(const std::vector<SstString>& strings, std::size_t maxBody) {
  Bytes out;
  ByteBuffer body;
  unsigned code = 0x00FC;
  body.U32(static_cast<std::uint32_t>(strings.size()))
      .U32(static_cast<std::uint32_t>(strings.size()));
  // Writes the body so far and starts an empty one; the code then turns to CONTINUE, so only the
  // first record is an SST.
  auto flush = [&] {
    Append(out, Record(code, body));
    body = ByteBuffer();
    code = 0x003C;
  };
  for (const SstString& s : strings) {
    // A string's 3-byte count and option header is never split: if it does not fit, the string
    // starts a new record.
    if (body.Size() + 3 > maxBody) flush();
    body.U16(static_cast<unsigned>(s.text.size())).U8(s.wide ? 1 : 0);
    std::size_t width = s.wide ? 2 : 1;
    for (char16_t c : s.text) {
      // A split inside the characters opens the next record with a fresh option byte;
      // narrowAfterSplit is checked last, so it wins when both flags are set. With maxBody 12, one
      // narrow string of 6 characters fills the SST body to 12 bytes (8 + 3 + 1 character), and
      // the CONTINUE body holds the option byte and 5 characters.
      if (body.Size() + width > maxBody) {
        flush();
        if (s.wideAfterSplit) width = 2;
        if (s.narrowAfterSplit) width = 1;
        body.U8(width == 2 ? 1 : 0);
      }
      if (width == 2) {
        body.U16(c);
      } else {
        body.U8(c);
      }
    }
  }
  // Always writes the last record, so an empty list still yields an SST with its 8-byte header.
  flush();
  return out;
}

Bytes Workbook(int biff, const Bytes& globals, const std::vector<Sheet>& sheets) {
  const bool biff8 = biff == 8;
  // The globals' BOF, body and EOF and every BOUNDSHEET come before the first sheet; a
  // BOUNDSHEET's size does not depend on its offset, so it is measured with 0. In BIFF8, empty
  // globals and one sheet "A" give 20 + 0 + 4 + 13 = 37.
  std::size_t offset = Bof(biff, 0x0005).size() + globals.size() + Eof().size();
  for (const Sheet& sheet : sheets) offset += BoundSheet(0, sheet.name, biff8).size();
  Bytes bounds, bodies;
  for (const Sheet& sheet : sheets) {
    // Each offset is where that sheet's BOF lands, after the sheets already appended; type 0x0010
    // maps to 0 and any other type maps to 2.
    Append(bounds, BoundSheet(static_cast<std::uint32_t>(offset + bodies.size()), sheet.name, biff8,
                              sheet.type == 0x0010 ? 0 : 2));
    Append(bodies, Bof(biff, sheet.type));
    Append(bodies, sheet.records);
    Append(bodies, Eof());
  }
  Bytes out = Bof(biff, 0x0005);
  Append(out, globals);
  Append(out, bounds);
  Append(out, Eof());
  Append(out, bodies);
  return out;
}

}  // namespace vz::test
