/*
 * Tests ByteReader, a little-endian reader over a byte buffer with an optional offset for the
 * buffer within its file. Each typed read advances the position by its width. A read past the end
 * throws EReadError, names the absolute file offset, and leaves the position unchanged. Seek may
 * land exactly on the end but not beyond it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "rtl/ByteReader.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

// 1-byte, 2-byte, 4-byte, 8-byte integer and a double, little-endian.
const std::string kSample = std::string("\xFE") + "\x34\x12" + "\x78\x56\x34\x12" +
                            "\xF0\xFF\xFF\xFF\xFF\xFF\xFF\xFF" +
                            std::string("\x00\x00\x00\x00\x00\x00\xF8\x3F", 8);

// The reads run in the sample's layout order, because each one starts where the previous one
// stopped.
void ReadSample(ByteReader& r) {
  const uint8_t u8 = r.U8();
  const uint16_t u16 = r.U16();
  const int32_t i32 = r.I32();
  const int64_t i64 = r.I64();
  const double f64 = r.F64();
  EXPECT_EQ(u8, 0xFE);
  EXPECT_EQ(u16, 0x1234);
  EXPECT_EQ(i32, 0x12345678);
  EXPECT_EQ(i64, -16);
  EXPECT_EQ(f64, 1.5);
}

TEST(ByteReaderTest, ReadsLittleEndianValues) {
  ByteReader r(kSample);
  ReadSample(r);
  // Five reads of 1, 2, 4, 8 and 8 bytes consume the whole sample.
  EXPECT_TRUE(r.AtEnd());
  ByteReader signedView(kSample);
  // The same bytes read with the opposite signedness: 0xFE signed is -2, and the -16 read earlier
  // is 0xFFFFFFFFFFFFFFF0 unsigned.
  EXPECT_EQ(signedView.I8(), -2);
  EXPECT_EQ(signedView.I16(), 0x1234);
  EXPECT_EQ(signedView.U32(), 0x12345678u);
  EXPECT_EQ(signedView.U64(), 0xFFFFFFFFFFFFFFF0ull);
}

TEST(ByteReaderTest, EveryTruncationOfValidDataFailsCleanly) {
  // Every prefix shorter than the sample, the empty one included, must fail at some read with
  // EReadError.
  for (size_t length = 0; length < kSample.size(); ++length) {
    ByteReader r(std::string_view(kSample).substr(0, length));
    EXPECT_THROW(ReadSample(r), EReadError) << length;
  }
}

TEST(ByteReaderTest, ReadPastTheEndNamesTheOffsetAndKeepsThePosition) {
  struct Case {
    const char* name;
    std::function<void(ByteReader&)> read;
  };
  const Case kCases[] = {
      {"U32", [](ByteReader& r) { r.U32(); }},
      {"F64", [](ByteReader& r) { r.F64(); }},
      {"Bytes", [](ByteReader& r) { r.Bytes(4); }},
      {"Skip", [](ByteReader& r) { r.Skip(4); }},
      {"huge Bytes", [](ByteReader& r) { r.Bytes(std::numeric_limits<size_t>::max()); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // After Skip(2) only 3 bytes remain. Each case asks for more, and the error names offset 102,
    // the base 100 plus position 2.
    ByteReader r("abcde", 100);  // a record that starts at offset 100 of its file
    r.Skip(2);
    try {
      c.read(r);
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_NE(e.Message().find("offset 102"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(r.Position(), 2u);
    // The failed read consumed nothing, so the same 3 bytes are still readable.
    EXPECT_EQ(r.Bytes(3), "cde");  // exactly the remaining bytes still read
    EXPECT_TRUE(r.AtEnd());
    // Reading zero bytes at the end is allowed, while one more byte is not.
    EXPECT_EQ(r.Bytes(0), "");
    EXPECT_THROW(r.U8(), EReadError);
  }
}

TEST(ByteReaderTest, SeekAllowsTheEndButNotBeyond) {
  const uint8_t bytes[] = {1, 2, 3};
  ByteReader r(bytes);
  // Seeking to the size, 3, is allowed. Seeking to 4 throws and keeps the position at 3.
  r.Seek(3);
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_THROW(r.Seek(4), EReadError);
  EXPECT_EQ(r.Position(), 3u);
  r.Seek(1);
  EXPECT_EQ(r.Remaining(), 2u);
  // From position 1 the bytes 2 and 3 read little-endian as 0x0302.
  EXPECT_EQ(r.U16(), 0x0302);
  EXPECT_EQ(r.Size(), 3u);
}

TEST(ByteReaderTest, EmptyDataReadsNothing) {
  // An empty span gives a reader that is at its end from the start.
  ByteReader r(std::span<const uint8_t>{});
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.Bytes(0), "");
  EXPECT_THROW(r.U8(), EReadError);
}

}  // namespace
}  // namespace vz
