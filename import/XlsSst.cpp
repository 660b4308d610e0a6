// SST record (code 00FC) and CONTINUE records (003C):
//   offset size  meaning
//   0      4     total number of strings in the workbook
//   4      4     number of unique strings N (a claim: the records' bytes decide what is read)
//   8      ...   N strings, each:
//                  2  character count
//                  1  option byte: bit 0 UTF-16 characters (else 8-bit, high bytes zero),
//                     bit 2 phonetic data follows, bit 3 rich-text runs follow
//                  2  rich-text run count (bit 3 only)
//                  4  phonetic data size (bit 2 only)
//                  .. characters
//                  .. 4 bytes per rich-text run, then the phonetic data
// A string may run into the next CONTINUE record; its characters then resume behind a new
// option byte, which may switch between 8-bit and UTF-16. The string's header never splits.
#include "import/XlsSst.h"

#include <cstdio>
#include <string>

#include "import/ExtentStream.h"
#include "rtl/ByteReader.h"
#include "rtl/Exception.h"

namespace vz {

namespace {

constexpr std::uint16_t kContinue = 0x003C;

// The body of the record being read, and the way into the next CONTINUE record.
class RecordCursor {
 public:
  RecordCursor(ExtentStream& stream, std::uint16_t length) : stream_(stream) { Load(length); }

  std::size_t Left() const { return body_.size() - position_; }

  // Enters the next record, which must be a CONTINUE record.
  void NextContinue() {
    std::uint8_t header[4];
    const std::uint64_t start = stream_.Position();
    if (stream_.Read(header) != sizeof header || (header[0] | header[1] << 8) != kContinue) {
      stream_.Seek(start);  // the record is left for the record loop
      throw Exception("CONTINUE record is not found in the stream");
    }
    Load(static_cast<std::uint16_t>(header[2] | header[3] << 8));
  }

  // A reader of the next `count` bytes of the record; raises EReadError naming the offset when
  // the record holds fewer.
  ByteReader Take(std::size_t count) {
    const std::uint8_t* at = body_.data() + position_;
    if (count > Left())
      ByteReader(std::span<const std::uint8_t>(at, Left()), origin_ + position_).Skip(count);
    position_ += count;
    return ByteReader(std::span<const std::uint8_t>(at, count), origin_ + position_ - count);
  }

  // Passes over `count` bytes, entering CONTINUE records as needed.
  void SkipAcross(std::uint64_t count) {
    while (count > Left()) {
      count -= Left();
      position_ = body_.size();
      NextContinue();
    }
    position_ += static_cast<std::size_t>(count);
  }

 private:
  void Load(std::uint16_t length) {
    origin_ = stream_.Position();
    body_.resize(length);
    stream_.ReadExact(body_);
    position_ = 0;
  }

  ExtentStream& stream_;
  std::vector<std::uint8_t> body_;
  std::size_t position_ = 0;
  std::uint64_t origin_ = 0;
};

// Appends `bytes` decoded as UTF-16 or as 8-bit characters (the high bytes left out, so each
// byte is its own code point).
void AppendPiece(std::u16string& text, ByteReader piece, bool wide) {
  if (wide) {
    while (piece.Remaining() >= 2) text.push_back(static_cast<char16_t>(piece.U16()));
  } else {
    for (char c : piece.Bytes(piece.Remaining())) text.push_back(static_cast<std::uint8_t>(c));
  }
}

[[noreturn]] void RaiseOptions(std::uint8_t options) {
  char hex[3];
  std::snprintf(hex, sizeof hex, "%.2x", options);
  throw Exception(std::string("String in SST (Options byte is 0x") + hex +
                  ") can not be processed.");
}

CellText ReadString(RecordCursor& cursor) {
  while (cursor.Left() < 3) cursor.NextContinue();
  ByteReader head = cursor.Take(3);
  const std::uint16_t count = head.U16();
  std::uint8_t options = head.U8();
  if (options > 1 && (options & 0x0C) == 0) RaiseOptions(options);
  std::uint16_t runs = 0;
  std::uint32_t phonetic = 0;
  if (options & 0x08) runs = cursor.Take(2).U16();
  if (options & 0x04) phonetic = cursor.Take(4).U32();
  bool wide = (options & 0x01) != 0;
  std::size_t remaining = std::size_t(count) * (wide ? 2 : 1);
  std::u16string text;
  // Every pass enters a new record, so the stream's end bounds the loop.
  while (remaining > cursor.Left()) {
    const std::size_t piece = cursor.Left();
    AppendPiece(text, cursor.Take(piece), wide);
    remaining -= piece;
    cursor.NextContinue();
    while (cursor.Left() == 0) cursor.NextContinue();
    const bool nextWide = (cursor.Take(1).U8() & 0x01) != 0;
    if (wide && !nextWide) remaining /= 2;
    if (!wide && nextWide) remaining *= 2;
    wide = nextWide;
  }
  AppendPiece(text, cursor.Take(remaining), wide);
  cursor.SkipAcross(std::uint64_t(runs) * 4);
  cursor.SkipAcross(phonetic);
  return CellText::FromUnicode(text);
}

}  // namespace

void ReadSharedStrings(ExtentStream& stream, std::uint16_t length, std::vector<CellText>& strings) {
  RecordCursor cursor(stream, length);
  ByteReader counts = cursor.Take(8);
  counts.Skip(4);
  const std::uint32_t unique = counts.U32();
  // No reservation for `unique`: it is only a claim, and each string read consumes bytes.
  for (std::uint32_t i = 0; i < unique; ++i) strings.push_back(ReadString(cursor));
}

}  // namespace vz
