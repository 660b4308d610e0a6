/*
 * Exercises TMemoryStream for little-endian value encoding, seeking, writing past the end and
 * exact reads, and TFileStream for file round trips and for the exception type and message of a
 * failed open. Each case writes through the stream, checks the raw bytes with View or the
 * position, then reads back, so both directions are tested together. Files live in a TempFolder
 * that disappears when the test ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "TempFolder.h"
#include "rtl/Exception.h"
#include "rtl/Stream.h"

namespace vz {
namespace {

TEST(StreamTest, LittleEndianValuesHaveTheirExactBytes) {
  struct Case {
    const char* name;
    // Each case pairs a writer with the exact bytes it must produce and a reader that returns true
    // only if the value comes back unchanged.
    std::function<void(TStream&)> write;
    std::string bytes;
    std::function<bool(TStream&)> readBack;
  };
  // Strings with an explicit length are needed where the bytes include zeros, which would end a
  // plain literal early.
  const Case kCases[] = {
      {"int16 -2", [](TStream& s) { s.WriteInt16(-2); }, "\xFE\xFF",
       [](TStream& s) { return s.ReadInt16() == -2; }},
      {"int32", [](TStream& s) { s.WriteInt32(0x12345678); }, "\x78\x56\x34\x12",
       [](TStream& s) { return s.ReadInt32() == 0x12345678; }},
      {"int32 min", [](TStream& s) { s.WriteInt32(INT32_MIN); }, std::string("\0\0\0\x80", 4),
       [](TStream& s) { return s.ReadInt32() == INT32_MIN; }},
      {"double 1.5", [](TStream& s) { s.WriteDouble(1.5); }, std::string("\0\0\0\0\0\0\xF8\x3F", 8),
       [](TStream& s) { return s.ReadDouble() == 1.5; }},
      {"byte", [](TStream& s) { s.WriteByte(0xAB); }, "\xAB",
       [](TStream& s) { return s.ReadByte() == 0xAB; }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TMemoryStream stream;
    c.write(stream);
    EXPECT_EQ(stream.View(), c.bytes);
    EXPECT_EQ(stream.Position(), stream.Size());
    // Writing leaves the position at the end, so it has to go back to 0 before reading.
    stream.SetPosition(0);
    EXPECT_TRUE(c.readBack(stream));
    // One byte fewer than the value needs is a read error, not a partial value.
    stream.SetSize(stream.Size() - 1);
    stream.SetPosition(0);
    EXPECT_THROW(c.readBack(stream), EReadError);
  }
}

TEST(StreamTest, SeekFromEachOriginAndRefuseNegativePositions) {
  TMemoryStream stream;
  stream.WriteBytes("0123456789");
  struct Case {
    int64_t offset;
    TSeekOrigin origin;
    int64_t expected;  // -1: refused
  };
  // The cases share one stream and run in order: 3 from the start, then +2 gives 5, then
  // end-relative on the 10-byte size gives 9, 10 and 15, since past the end is allowed; each
  // refused case would land below zero, for example 15 - 16 = -1.
  const Case kCases[] = {
      {3, soBeginning, 3}, {2, soCurrent, 5},    {-1, soEnd, 9},        {0, soEnd, 10},
      {5, soEnd, 15},      {-16, soCurrent, -1}, {-1, soBeginning, -1}, {-11, soEnd, -1},
  };
  for (const Case& c : kCases) {
    const int64_t before = stream.Position();
    if (c.expected < 0) {
      EXPECT_THROW(stream.Seek(c.offset, c.origin), EStreamError) << c.offset;
      // A refused seek must leave the position where it was.
      EXPECT_EQ(stream.Position(), before);
    } else {
      EXPECT_EQ(stream.Seek(c.offset, c.origin), c.expected) << c.offset;
    }
  }
}

TEST(StreamTest, WritingPastTheEndFillsTheGapWithZeros) {
  TMemoryStream stream;
  stream.WriteBytes("ab");
  stream.SetPosition(5);
  char buffer[4];
  // Reading at position 5 of a 2-byte stream returns 0 bytes rather than throwing.
  EXPECT_EQ(stream.Read(buffer, sizeof buffer), 0u);
  stream.WriteBytes("z");
  EXPECT_EQ(stream.View(), std::string("ab\0\0\0z", 6));
  // Shrinking below the position pulls the position back to the new size, here from 6 to 1.
  stream.SetSize(1);
  EXPECT_EQ(stream.Position(), 1);
  EXPECT_EQ(stream.View(), "a");
}

TEST(StreamTest, ExactReadsRefuseShortDataBeforeAllocating) {
  TMemoryStream stream;
  stream.WriteBytes("abc");
  stream.SetPosition(1);
  EXPECT_THROW(stream.ReadBytes(3), EReadError);
  // The largest size_t count must fail as a read error too, so the length check has to come before
  // any buffer is made for it.
  EXPECT_THROW(stream.ReadBytes(std::numeric_limits<size_t>::max()), EReadError);
  EXPECT_EQ(stream.ReadBytes(2), "bc");
  // Asking for zero bytes at the end succeeds with an empty string.
  EXPECT_EQ(stream.ReadBytes(0), "");
  char buffer[2];
  EXPECT_THROW(stream.ReadBuffer(buffer, 1), EReadError);
}

TEST(StreamTest, WritesAndReadsBackAFile) {
  TempFolder folder;
  const std::string path = folder.File("t.d");
  {
    TFileStream out(path, fmCreate);
    out.WriteInt32(7);
    out.WriteBytes("xyz");
    // The size 7 is the 4-byte int32 plus the 3 bytes of text.
    EXPECT_EQ(out.Size(), 7);
  }
  // The writer's scope has ended, so the file is closed and complete before it is opened again.
  TFileStream in(path, fmOpenRead | fmShareDenyWrite);
  EXPECT_EQ(in.ReadInt32(), 7);
  EXPECT_EQ(in.ReadBytes(3), "xyz");
  EXPECT_THROW(in.ReadBytes(1), EReadError);
  EXPECT_THROW(in.WriteBytes("no"), EWriteError);  // opened for reading only

  TMemoryStream copy;
  // A count of 0 copies the whole source from its start, even though reading had left the position
  // at the end.
  copy.CopyFrom(in, 0);
  EXPECT_EQ(copy.View(), std::string("\x07\0\0\0xyz", 7));
}

TEST(StreamTest, FailuresNameTheFile) {
  TempFolder folder;
  struct Case {
    std::string path;
    unsigned mode;
    bool create;
  };
  const Case kCases[] = {
      {folder.File("missing.d"), fmOpenRead, false},
      {folder.File("missing.d"), fmOpenReadWrite, false},
      {folder.File("no-folder/new.d"), fmCreate, true},
      {folder.File(""), fmOpenRead, false},  // the folder itself is not a file
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    try {
      TFileStream stream(c.path, c.mode);
      ADD_FAILURE() << "opened";
    } catch (const EStreamError& e) {
      // A create failure must be EFCreateError and an open failure EFOpenError, never both; this
      // catch receives both kinds, so they must be EStreamError too.
      EXPECT_EQ(dynamic_cast<const EFCreateError*>(&e) != nullptr, c.create);
      EXPECT_EQ(dynamic_cast<const EFOpenError*>(&e) != nullptr, !c.create);
      const std::string prefix = c.create ? "Cannot create file \"" : "Cannot open file \"";
      // rfind from position 0 matches only at the start, so this checks that the message begins
      // with the prefix, the quoted path, a period and a space, and leaves the rest unchecked.
      EXPECT_EQ(e.Message().rfind(prefix + c.path + "\". ", 0), 0u) << e.Message();
    }
  }
}

TEST(StreamTest, LoadsAndSavesFiles) {
  TempFolder folder;
  TMemoryStream stream;
  stream.WriteBytes(std::string("a\0b", 3));
  stream.SaveToFile(folder.File("m.bin"));
  TMemoryStream loaded;
  loaded.WriteBytes("old content");
  loaded.LoadFromFile(folder.File("m.bin"));
  EXPECT_EQ(loaded.View(), std::string("a\0b", 3));
  EXPECT_EQ(loaded.Position(), 0);
  // A failed load must leave the previous content in place.
  EXPECT_THROW(loaded.LoadFromFile(folder.File("none")), EFOpenError);
  EXPECT_EQ(loaded.View(), std::string("a\0b", 3));
}

}  // namespace
}  // namespace vz
