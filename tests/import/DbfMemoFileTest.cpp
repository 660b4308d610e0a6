/*
 * Checks DbfMemoFile, which reads memo blocks in the dBase III, dBase IV or FoxPro layout, here
 * from bytes produced by MemoFileWriter and held in a memory stream. Reads of sound memos must
 * give back what was written, while damaged lengths and block numbers are cut at the end of the
 * file or give nullopt. Reads stop with an error starting "File memo danneggiato" once the running
 * total would pass the file size, or when a memo reaches past the bytes present. Each layout takes
 * its block size from its own header field.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DbfWriter.h"
#include "ErrorOf.h"
#include "import/DbfMemoFile.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

using dbftest::Be32;
using dbftest::Le16;
using dbftest::Le32;
using dbftest::MemoFileWriter;
using Layout = DbfMemoFile::Layout;
using ::testing::StartsWith;

// bytesPresent is passed through to the reader; the sparse-file test sets it below the stream's
// size.
DbfMemoFile Open(const std::string& bytes, Layout layout,
                 std::optional<uint64_t> bytesPresent = std::nullopt) {
  auto stream = std::make_unique<TMemoryStream>();
  stream->WriteBytes(bytes);
  return DbfMemoFile(std::move(stream), layout, bytesPresent);
}

struct Case {
  const char* what;
  MemoFileWriter::Layout writerLayout;
  Layout layout;
  uint16_t blockSize;
  std::string text;
};

TEST(DbfMemoFileTest, ReadsWhatEachLayoutStored) {
  const std::string longText(1300, 'x');
  const std::string straddling = std::string(511, 'y');  // its 0x1A 0x1A spans two blocks
  const Case kCases[] = {
      {"dBase III", MemoFileWriter::Layout::DbaseIII, Layout::DbaseIII, 512, "abc"},
      {"dBase III over blocks", MemoFileWriter::Layout::DbaseIII, Layout::DbaseIII, 512, longText},
      {"dBase III terminator across blocks", MemoFileWriter::Layout::DbaseIII, Layout::DbaseIII,
       512, straddling},
      {"dBase IV", MemoFileWriter::Layout::DbaseIV, Layout::DbaseIV, 512, "quattro"},
      {"dBase IV small blocks", MemoFileWriter::Layout::DbaseIV, Layout::DbaseIV, 64, longText},
      {"FoxPro", MemoFileWriter::Layout::FoxPro, Layout::FoxPro, 64, "volpe"},
      {"FoxPro binary", MemoFileWriter::Layout::FoxPro, Layout::FoxPro, 32,
       std::string("\x1A\x1A\0\xFF", 4)},
      {"FoxPro empty", MemoFileWriter::Layout::FoxPro, Layout::FoxPro, 64, ""},
  };
  for (const Case& c : kCases) {
    MemoFileWriter writer(c.writerLayout, c.blockSize);
    writer.Add("first");
    // Neighbouring memos are written before and after the one tested. A read that ignored the
    // memo's own end would pick up "last", and a wrong block number would return "first".
    const uint32_t block = writer.Add(c.text);
    writer.Add("last");
    DbfMemoFile memo = Open(writer.Bytes(), c.layout);
    // value_or tells a missing memo apart from an empty one, so the FoxPro empty row must return
    // "" and not nullopt.
    EXPECT_EQ(c.text, memo.Read(block).value_or("<none>")) << c.what;
  }
}

TEST(DbfMemoFileTest, FoxProLengthIsExact) {
  MemoFileWriter writer(MemoFileWriter::Layout::FoxPro, 64);
  // The block header gives a length of 5 although eight bytes follow, so exactly "12345" is
  // returned.
  const uint32_t block = writer.AddRaw(Be32(1) + Be32(5) + "12345678");
  EXPECT_EQ("12345", Open(writer.Bytes(), Layout::FoxPro).Read(block));
}

TEST(DbfMemoFileTest, DamagedReferencesStayInsideTheFile) {
  MemoFileWriter fox(MemoFileWriter::Layout::FoxPro, 64);
  const uint32_t huge = fox.AddRaw(Be32(1) + Be32(0xFFFFFFF0) + "tail");
  DbfMemoFile foxMemo = Open(fox.Bytes(), Layout::FoxPro);
  // The 64-byte block minus its 8-byte header leaves 56 bytes: "tail" plus the 52 zero bytes that
  // pad the block to the end of the file. The oversized length is clipped there.
  EXPECT_EQ("tail" + std::string(52, '\0'), foxMemo.Read(huge))
      << "a length past the end is cut at the end";
  EXPECT_EQ(std::nullopt, foxMemo.Read(huge + 1)) << "a block past the end";
  // 0xFFFFFFFF * 64 does not fit in 32 bits, and the read is expected to give nullopt.
  EXPECT_EQ(std::nullopt, foxMemo.Read(0xFFFFFFFF)) << "block x size overflows 32 bits";

  MemoFileWriter dbase3(MemoFileWriter::Layout::DbaseIII, 512);
  const uint32_t unterminated = dbase3.AddRaw("no end");
  // With no terminator, the dBase III read runs to the end of the file: "no end" plus 506 padding
  // zeros fill the 512-byte block.
  EXPECT_EQ("no end" + std::string(506, '\0'),
            Open(dbase3.Bytes(), Layout::DbaseIII).Read(unterminated));

  MemoFileWriter dbase4(MemoFileWriter::Layout::DbaseIV, 512);
  const uint32_t unmarked = dbase4.AddRaw("plain\x1A\x1A");
  const uint32_t shortLength = dbase4.AddRaw(std::string("\xFF\xFF\x08\x00", 4) + Le32(3) + "zz");
  DbfMemoFile dbase4Memo = Open(dbase4.Bytes(), Layout::DbaseIV);
  EXPECT_EQ("plain", dbase4Memo.Read(unmarked)) << "a block without the mark ends at 0x1A 0x1A";
  // The length field here is 3, less than the 8 bytes the dBase IV block header takes, so the memo
  // reads as empty.
  EXPECT_EQ("", dbase4Memo.Read(shortLength)) << "a length below the block header";
}

TEST(DbfMemoFileTest, ManyReferencesToOneLargeMemoStopAtABoundedTotal) {
  for (auto [writerLayout, layout] : {std::pair{MemoFileWriter::Layout::DbaseIII, Layout::DbaseIII},
                                      std::pair{MemoFileWriter::Layout::FoxPro, Layout::FoxPro}}) {
    MemoFileWriter writer(writerLayout, 512);
    const std::string text(100000, 'm');
    const uint32_t block = writer.Add(text);
    DbfMemoFile memo = Open(writer.Bytes(), layout);
    // BytesRead accumulates across reads on the same DbfMemoFile, which is why reading the
    // 100000-byte memo a second time fails.
    EXPECT_EQ(text, memo.Read(block)) << "every memo of a sound file is read once";
    EXPECT_THAT(ErrorOf([&] { memo.Read(block); }), StartsWith("File memo danneggiato"))
        << "a second time the memos read would pass the file's size";
    EXPECT_LE(memo.BytesRead(), writer.Bytes().size());
  }
}

TEST(DbfMemoFileTest, AMemoPastTheBytesPresentFailsBeforeItIsRead) {
  const Case kCases[] = {
      {"dBase III", MemoFileWriter::Layout::DbaseIII, Layout::DbaseIII, 512,
       std::string(5000, 't')},
      {"dBase IV", MemoFileWriter::Layout::DbaseIV, Layout::DbaseIV, 512, std::string(5000, 'q')},
      {"FoxPro", MemoFileWriter::Layout::FoxPro, Layout::FoxPro, 64, std::string(5000, 'v')},
  };
  constexpr uint64_t kPresent = 2048;  // the header and a few blocks; the rest a hole
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    MemoFileWriter writer(c.writerLayout, c.blockSize);
    const uint32_t block = writer.Add(c.text);
    // The same bytes read fine when no limit is given, so the later failure comes only from
    // kPresent.
    EXPECT_EQ(c.text, Open(writer.Bytes(), c.layout).Read(block)) << "the whole file present";
    DbfMemoFile sparse = Open(writer.Bytes(), c.layout, kPresent);
    // A 5000-byte memo ends well past 2048 bytes. BytesRead staying at or below kPresent shows
    // that the read failed before it fetched the missing part.
    EXPECT_THAT(ErrorOf([&] { sparse.Read(block); }), StartsWith("File memo danneggiato"));
    EXPECT_LE(sparse.BytesRead(), kPresent);
  }
}

TEST(DbfMemoFileTest, BlockSizeComesFromTheHeader) {
  struct SizeCase {
    Layout layout;
    std::string header;
    uint32_t blockSize;
  };
  std::string fox(512, '\0'), foxZero(512, '\0'), dbase4(512, '\0'), dbase3(512, '\0');
  // FoxPro stores the block size big-endian at offset 6, here 0x0200 = 512, and a zero there falls
  // back to 64. dBase IV reads a little-endian size at offset 20. dBase III ignores the 64 written
  // there and keeps 512, as dBase IV does when the header is too short to hold the field.
  fox.replace(6, 2, "\x02\x00", 2);
  dbase4.replace(20, 2, Le16(1024));
  dbase3.replace(20, 2, Le16(64));
  const SizeCase kCases[] = {
      {Layout::FoxPro, fox, 512},      {Layout::FoxPro, foxZero, 64},
      {Layout::DbaseIV, dbase4, 1024}, {Layout::DbaseIII, dbase3, 512},
      {Layout::DbaseIV, "short", 512},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.blockSize, Open(c.header, c.layout).BlockSize());
}

}  // namespace
}  // namespace vz
