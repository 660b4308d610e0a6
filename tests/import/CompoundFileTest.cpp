/*
 * Builds compound files in memory with the test writer, parses them with CompoundFile over a
 * MemoryByteSource, and reads streams back through ExtentStream. Sound files must round-trip every
 * byte under both sector sizes and past the header's list of FAT sectors. Damaged headers, DIFAT,
 * directory and tree structures must raise EReadError while CompoundFile is constructed. Damage to
 * a single stream's chain must raise it when OpenStream is called. BuildCompoundFile returns a
 * layout with sector offsets, so a test can patch one field of a valid file.
 */
#include <gtest/gtest.h>

#include "CompoundWriter.h"
#include "import/CompoundFile.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

using test::Bytes;

// Fills a buffer whose bytes depend on both position and seed, so a sector read from the wrong
// place shows up as a mismatch. The i >> 8 term changes the pattern every 256 bytes; without it (i
// * 31) mod 256 would repeat every 256 bytes. For seed 2, byte 0 is 2, and at i = 256 the value
// (7936 + 2) ^ 1 = 7939 has low byte 3.
Bytes Pattern(std::size_t size, unsigned seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<std::uint8_t>((i * 31 + seed) ^ (i >> 8));
  return bytes;
}

// Reads exactly Size() bytes with ReadExact, which throws EReadError if fewer arrive, so a stream
// either comes back whole or fails.
Bytes ReadAll(ExtentStream stream) {
  Bytes out(static_cast<std::size_t>(stream.Size()));
  stream.ReadExact(out);
  return out;
}

// shift is the sector size as a power of two passed to the writer: 9 gives 512-byte sectors and 12
// gives 4096. small and large are the byte counts of the two streams written.
struct SizeCase {
  const char* name;
  int shift;
  std::size_t small, large;
};

// In the last row each 512-byte FAT sector holds 512 / 4 = 128 four-byte entries, so the 200 * 128
// sectors of the large stream alone need 200 FAT sectors.
const SizeCase kSizeCases[] = {
    {"512-byte sectors", 9, 100, 70000},
    {"4096-byte sectors", 12, 4095, 5000},
    {"exact sector multiples", 9, 64, 4096},
    // 200 FAT sectors: past the 109 the header holds, so DIFAT sectors are needed.
    {"DIFAT sectors", 9, 1, 200 * 128 * 512},
};

TEST(CompoundFileTest, ReadsSmallAndLargeStreamsBack) {
  for (const SizeCase& c : kSizeCases) {
    SCOPED_TRACE(c.name);
    const Bytes small = Pattern(c.small, 1), large = Pattern(c.large, 2);
    // Streams are written in the listed order. The checks below rely on Entries() giving them back
    // in that order and without the root entry, hence a size of exactly 2.
    const Bytes file = test::CompoundFile({{u"Small", small}, {u"Large", large}}, c.shift);
    MemoryByteSource source(file);
    CompoundFile compound(source);
    ASSERT_EQ(compound.Entries().size(), 2u);
    EXPECT_EQ(compound.Entries()[0].Name, u"Small");
    EXPECT_EQ(compound.Entries()[1].Name, u"Large");
    EXPECT_EQ(ReadAll(compound.OpenStream(compound.Entries()[0])), small);
    EXPECT_EQ(ReadAll(compound.OpenStream(compound.Entries()[1])), large);
  }
}

TEST(CompoundFileTest, SeeksAndReadsAcrossExtents) {
  const Bytes large = Pattern(10000, 3);
  const Bytes file = test::CompoundFile({{u"Big", large}});
  MemoryByteSource source(file);
  CompoundFile compound(source);
  // A 10000-byte stream spans many sectors, so the seeks below land in different extents,
  // including a backward seek from near the end to offset 500.
  ExtentStream stream = compound.OpenStream(compound.Entries()[0]);
  stream.Seek(9990);
  std::uint8_t buffer[20];
  // Read may return short: from 9990 only 10000 - 9990 = 10 of the 20 bytes asked for remain.
  EXPECT_EQ(stream.Read(buffer), 10u);
  EXPECT_EQ(buffer[0], large[9990]);
  stream.Seek(500);
  stream.ReadExact(std::span<std::uint8_t>(buffer, 20));
  EXPECT_TRUE(std::equal(buffer, buffer + 20, large.begin() + 500));
  stream.Seek(9995);
  // ReadExact needs 20 bytes but only 5 remain after 9995, so it throws; the next check shows that
  // a failed exact read leaves Position where it was.
  EXPECT_THROW(stream.ReadExact(buffer), EReadError);
  EXPECT_EQ(stream.Position(), 9995u);
}

TEST(CompoundFileTest, SignatureTest) {
  // An empty compound file built by the writer already carries the signature, while a zip header
  // and a buffer of only two bytes are both rejected.
  EXPECT_TRUE(CompoundFile::HasSignature(test::CompoundFile({})));
  const Bytes zip = {'P', 'K', 3, 4, 0, 0, 0, 0};
  EXPECT_FALSE(CompoundFile::HasSignature(zip));
  EXPECT_FALSE(CompoundFile::HasSignature(Bytes{0xD0, 0xCF}));
}

// Damage applied to a valid two-stream file; each must give EReadError, never a hang or a
// read outside the file.
struct DamageCase {
  const char* name;
  void (*damage)(test::CompoundLayout& layout);
};

// Byte offset of the FAT entry for a sector, at four bytes per entry counted from sector 0. This
// assumes the builder places the FAT in consecutive sectors starting at sector 0. Writing a sector
// number there redirects that sector's chain link.
std::size_t FatEntry(const test::CompoundLayout& l, std::uint32_t sector) {
  return l.SectorOffset(0) + 4 * sector;
}

const DamageCase kDamageCases[] = {
    {"bad signature", [](test::CompoundLayout& l) { l.file[0] = 0; }},
    {"bad byte order", [](test::CompoundLayout& l) { test::PutU16(l.file, 28, 0xFEFF); }},
    {"sector shift 10", [](test::CompoundLayout& l) { test::PutU16(l.file, 30, 10); }},
    {"mini sector shift 7", [](test::CompoundLayout& l) { test::PutU16(l.file, 32, 7); }},
    {"truncated header", [](test::CompoundLayout& l) { l.file.resize(300); }},
    {"huge FAT sector count",
     [](test::CompoundLayout& l) { test::PutU32(l.file, 44, 0x7FFFFFFF); }},
    {"FAT sector beyond the file",
     [](test::CompoundLayout& l) { test::PutU32(l.file, 76, 0x00FFFFFF); }},
    {"DIFAT chain loops",
     [](test::CompoundLayout& l) {
       // For 512-byte sectors, 240 - 109 = 131 FAT sector numbers must come from DIFAT sectors.
       // One DIFAT sector holds (512 - 4) / 4 = 127 of them beside its link to the next, so the
       // walk has to follow that link, which is then made to point back at sector 0.
       test::PutU32(l.file, 44, 240);  // needs two DIFAT sectors past the header
       test::PutU32(l.file, 68, 0);    // DIFAT starts at sector 0 ...
       test::PutU32(l.file, 72, 1);
       test::PutU32(l.file, l.SectorOffset(0) + l.sectorSize - 4, 0);  // ... and points back to it
     }},
    {"directory chain loops",
     [](test::CompoundLayout& l) {
       // The FAT entry of the first directory sector is set to that same sector, so the directory
       // chain never reaches an end marker and the reader must detect the repeat to finish.
       test::PutU32(l.file, FatEntry(l, l.firstDirectorySector), l.firstDirectorySector);
     }},
    {"directory sector beyond the file",
     [](test::CompoundLayout& l) { test::PutU32(l.file, 48, 0x00100000); }},
    {"root entry missing",
     [](test::CompoundLayout& l) { l.file[l.SectorOffset(l.firstDirectorySector) + 66] = 2; }},
    {"directory tree loops",
     [](test::CompoundLayout& l) {
       // The second stream's right sibling points back at the first.
       test::PutU32(l.file, l.SectorOffset(l.firstDirectorySector) + 2 * 128 + 72, 1);
     }},
    {"sibling index out of range",
     [](test::CompoundLayout& l) {
       // Directory entries are 128 bytes, so +128 is the first stream's entry; 5000 names an entry
       // far past those this small directory holds.
       test::PutU32(l.file, l.SectorOffset(l.firstDirectorySector) + 128 + 72, 5000);
     }},
};

TEST(CompoundFileTest, DamagedStructuresRaiseReadError) {
  for (const DamageCase& c : kDamageCases) {
    SCOPED_TRACE(c.name);
    // B spans more sectors than the header's 109 FAT sector numbers, so a DIFAT walk can be forced.
    test::CompoundLayout layout =
        test::BuildCompoundFile({{u"A", Pattern(100, 1)}, {u"B", Pattern(130000, 2)}});
    // The layout is rebuilt for each case because every damage function patches layout.file in
    // place.
    c.damage(layout);
    MemoryByteSource source(layout.file);
    EXPECT_THROW(CompoundFile compound(source), EReadError);
  }
}

TEST(CompoundFileTest, DamagedStreamChainsRaiseReadErrorWhenOpened) {
  const struct {
    const char* name;
    void (*damage)(test::CompoundLayout& l);
    std::size_t stream;
  } kCases[] = {
      {"FAT chain loops",
       [](test::CompoundLayout& l) {
         // The FAT entry of stream B's fourth sector points back to its first, making a cycle of
         // four sectors inside a 9000-byte stream that is long enough to reach it.
         test::PutU32(l.file, FatEntry(l, l.streamStart[1] + 3), l.streamStart[1]);
       },
       1},
      {"FAT chain leaves the table",
       [](test::CompoundLayout& l) {
         // The first link of stream B is replaced by a sector number larger than any entry the FAT
         // of this small file holds.
         test::PutU32(l.file, FatEntry(l, l.streamStart[1]), 0x00FFFFF0);
       },
       1},
      {"mini sector beyond the mini stream",
       [](test::CompoundLayout& l) {
         // +128 skips the root entry to reach stream A's directory entry. Because the root is not
         // among Entries(), this entry is Entries()[0], hence stream index 0 below.
         const std::size_t entry = l.SectorOffset(l.firstDirectorySector) + 128;
         test::PutU32(l.file, entry + 116, 100);  // inside the mini FAT, past the mini stream
         test::PutU32(l.file, entry + 120, 60);
       },
       0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    test::CompoundLayout layout =
        test::BuildCompoundFile({{u"A", Pattern(100, 1)}, {u"B", Pattern(9000, 2)}});
    c.damage(layout);
    MemoryByteSource source(layout.file);
    // Construction must not throw for these cases; the damage surfaces when OpenStream follows the
    // stream's chain.
    CompoundFile compound(source);
    EXPECT_THROW(compound.OpenStream(compound.Entries()[c.stream]), EReadError);
  }
}

TEST(CompoundFileTest, ShortChainGivesTheBytesItHolds) {
  test::CompoundLayout layout = test::BuildCompoundFile({{u"B", Pattern(9000, 2)}});
  // End the chain after its second sector.
  test::PutU32(layout.file, FatEntry(layout, layout.streamStart[0] + 1), 0xFFFFFFFE);
  MemoryByteSource source(layout.file);
  CompoundFile compound(source);
  // The directory still claims 9000 bytes, but the chain now holds two sectors, so Size is 2 * 512
  // = 1024 rather than the claimed length.
  EXPECT_EQ(compound.OpenStream(compound.Entries()[0]).Size(), 1024u);
}

TEST(CompoundFileTest, EveryTruncationFailsCleanly) {
  const Bytes file = test::CompoundFile({{u"A", Pattern(100, 1)}, {u"B", Pattern(5000, 2)}});
  // Tries prefixes of 0, 7, 14 and so on bytes of a valid file. Any outcome passes except an
  // exception other than EReadError, a crash or a hang; a prefix that is long enough may parse and
  // read without error.
  for (std::size_t size = 0; size < file.size(); size += 7) {
    const Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
    MemoryByteSource source(prefix);
    try {
      CompoundFile compound(source);
      // Reading every stream, not just opening the file, checks that chain walks over a cut file
      // also stop with EReadError.
      for (const CompoundEntry& entry : compound.Entries()) ReadAll(compound.OpenStream(entry));
    } catch (const EReadError&) {
    }
  }
}

}  // namespace
}  // namespace vz
