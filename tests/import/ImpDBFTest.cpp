/*
 * Tests the DBF table importer TDBF. Each test builds table and memo bytes with DbfWriter and
 * MemoFileWriter, then writes them to a TempFolder or a TMemoryStream. It loads them and checks
 * the cells of sheet 0, the events, the field metadata and the memo reads. The memo file is found
 * beside the table by name, so a test that loads from memory first loads the same table from disk.
 * Some tests reuse one reader across loads to show that nothing from an earlier table survives.
 * Others damage headers, truncate or flip bytes, or make memo files sparse, and require a bounded,
 * orderly failure.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "DbfWriter.h"
#include "ErrorOf.h"
#include "SparseFileFixture.h"
#include "TempFolder.h"
#include "import/ImpDBF.h"
#include "rtl/DateTime.h"
#include "rtl/Stream.h"

namespace vz {
namespace {

using dbftest::Be32;
using dbftest::DbfFieldSpec;
using dbftest::DbfWriter;
using dbftest::Le32;
using dbftest::Le64;
using dbftest::LeDouble;
using dbftest::MemoFileWriter;
using dbftest::RightJustified;
using ::testing::StartsWith;

// Enough records for a memo shared by all of them to pass its file's size many times over.
constexpr int kRecords = 421;

// Tests read every result from sheet 0; Text below reaches the same sheet through Items(0) so it
// can take a const reader.
const TSpreadSheetCells& Cells(TDBF& dbf) {
  return dbf.Sheets().GetSheet(0).Cells();
}

std::string Text(const TDBF& dbf, int row, int column) {
  const TImpCell* cell = dbf.Sheets().Items(0).Cells().Cell(row, column);
  return cell == nullptr ? "<none>" : cell->Value().ToAnsi();
}

// Five people, records 1 and 3 deleted.
std::string FivePeople(uint8_t version = 0x03) {
  // Record i gets its name, the age 20+i right-justified to the 3-digit field and the date text
  // 1990010 followed by i+1, so Elena (i = 4) is stored as " 24" and "19900105". The second Record
  // argument is true for i = 0 and 2, Anna and Carla.
  DbfWriter writer(version, {{"NOME", 'C', 10}, {"ETA", 'N', 3}, {"NATO", 'D', 8}});
  const char* names[] = {"Anna", "Bruno", "Carla", "Dario", "Elena"};
  for (int i = 0; i < 5; ++i)
    writer.Record(
        {names[i], RightJustified(std::to_string(20 + i), 3), "1990010" + std::to_string(i + 1)},
        i == 0 || i == 2);
  return writer.Bytes();
}

// Kept records are packed into rows 0 to 2 with no gaps, while RowCount still reports all five
// records of the header; Count() is 3, one per delivered row.
TEST(ImpDBFTest, DeletedRecordsAreSkipped) {
  TempFolder folder;
  TDBF dbf;
  dbf.LoadFromFile(folder.Write("people.dbf", FivePeople()));
  const TSpreadSheetCells& cells = Cells(dbf);
  EXPECT_EQ(5, cells.RowCount) << "the records of the file, deleted ones included";
  EXPECT_EQ(3, cells.ColCount);
  ASSERT_EQ(3, cells.Count());
  EXPECT_EQ("Bruno", Text(dbf, 0, 0));
  EXPECT_EQ("Dario", Text(dbf, 1, 0));
  EXPECT_EQ("Elena", Text(dbf, 2, 0));
  EXPECT_EQ(24, cells.GetCellValue(2, 1).ToInt32());
  // Elena's date text 19900105 comes back as a date value, not as text.
  EXPECT_EQ(EncodeDate(1990, 1, 5), cells.GetCellValue(2, 2).ToDate());
  EXPECT_EQ(u"people.dbf", dbf.Sheets().GetSheet(0).Name());
  // Column widths follow the field lengths 10, 3 and 8.
  EXPECT_EQ((std::vector<int>{10, 3, 8}), dbf.Sheets().GetSheet(0).ColumnWidths());
  EXPECT_EQ(TDBFVersion::dBase3, dbf.DBFVersion());
  ASSERT_EQ(3, dbf.FieldCount());
  EXPECT_EQ("ETA", dbf.Field(1).Name);
  EXPECT_EQ('N', dbf.Field(1).Type);
  EXPECT_EQ(3, dbf.Field(1).Length);
  // Index 3 is one past the three fields.
  EXPECT_THROW(dbf.Field(3), EListError);
  EXPECT_EQ(nkFieldName, dbf.NameKind());
}

// Checks the order of events during a stream load. OnDimensions fires first and once, with sheet 0
// and end bounds 5 and 3, the record and field counts with deleted records included. Each kept
// record is then preceded by a progress event whose position is the number of rows already
// delivered, out of the 5 records.
TEST(ImpDBFTest, EventsCarryTheTable) {
  TMemoryStream stream;
  stream.WriteBytes(FivePeople());
  TDBF dbf;
  std::vector<std::string> seen;
  dbf.OnDimensions = [&](TCustomSpreadSheetFile&, int sheet, int firstRow, int lastRow,
                         int firstCol, int lastCol) {
    seen.push_back("dim " + std::to_string(sheet) + " " + std::to_string(firstRow) + " " +
                   std::to_string(lastRow) + " " + std::to_string(firstCol) + " " +
                   std::to_string(lastCol));
  };
  dbf.OnLoadProgress = [&](TCustomSpreadSheetFile&, int64_t position, int64_t total) {
    seen.push_back("progress " + std::to_string(position) + "/" + std::to_string(total));
  };
  int blanks = 0;
  dbf.OnCellValue = [&](TCustomSpreadSheetFile&, int, int row, int column, int formatIndex,
                        const Variant& value, TAlignment alignment) {
    // Every cell of this table, the numeric and date columns too, arrives with format 0 and left
    // alignment.
    EXPECT_EQ(0, formatIndex);
    EXPECT_EQ(taLeftJustify, alignment);
    if (value.IsNull()) ++blanks;
    if (column == 0) seen.push_back("row " + std::to_string(row) + " " + value.ToAnsi());
  };
  dbf.LoadFromStream(stream);
  // Row indexes are the packed ones 0 to 2, and no progress event follows the last row.
  const std::vector<std::string> expected = {"dim 0 0 5 0 3", "progress 0/5", "row 0 Bruno",
                                             "progress 1/5",  "row 1 Dario",  "progress 2/5",
                                             "row 2 Elena"};
  EXPECT_EQ(expected, seen);
  // No value is null, since each kept record fills all three fields.
  EXPECT_EQ(0, blanks);
}

// One memo format: the table version byte and memo layout the writers use, the block size, the
// memo file name beside t.dbf and the memo type set on the reader before the load.
struct MemoCase {
  const char* what;
  uint8_t version;
  MemoFileWriter::Layout layout;
  uint16_t blockSize;
  const char* memoName;
  TDBFMemoType memoType;
};

TEST(ImpDBFTest, MemoFilesOfEachFormat) {
  // Every case but the last leaves the reader on dmDBT, yet the FoxPro cases, the upper-case .FPT
  // name included, still read their memos. The last case sets dmFPT for a table with the same
  // version byte as the first case.
  const MemoCase kCases[] = {
      {"dBase III", 0x83, MemoFileWriter::Layout::DbaseIII, 512, "t.dbt", TDBFMemoType::dmDBT},
      {"dBase IV", 0x8B, MemoFileWriter::Layout::DbaseIV, 512, "t.dbt", TDBFMemoType::dmDBT},
      {"dBase IV small blocks", 0x8B, MemoFileWriter::Layout::DbaseIV, 64, "t.dbt",
       TDBFMemoType::dmDBT},
      {"FoxPro", 0xF5, MemoFileWriter::Layout::FoxPro, 64, "t.fpt", TDBFMemoType::dmDBT},
      {"FoxPro upper-case memo", 0xF5, MemoFileWriter::Layout::FoxPro, 64, "t.FPT",
       TDBFMemoType::dmDBT},
      {"dBase III forced to FoxPro", 0x83, MemoFileWriter::Layout::FoxPro, 32, "t.fpt",
       TDBFMemoType::dmFPT},
  };
  for (const MemoCase& c : kCases) {
    TempFolder folder;
    MemoFileWriter memo(c.layout, c.blockSize);
    // Add returns the block number of the stored text; the table holds it right-justified to the
    // 10-character memo field, and record 2's empty field yields no cell.
    const uint32_t first = memo.Add("primo\r\nappunto");
    // 700 bytes run past one block for every block size here (512, 64 and 32), so multi-block
    // reads are covered.
    const uint32_t second = memo.Add(std::string(700, 'z'));
    folder.Write(c.memoName, memo.Bytes());
    DbfWriter table(c.version, {{"ID", 'N', 2}, {"NOTE", 'M', 10}});
    table.Record({" 1", RightJustified(std::to_string(first), 10)})
        .Record({" 2", ""})
        .Record({" 3", RightJustified(std::to_string(second), 10)});
    TDBF dbf;
    dbf.SetDBFMemoType(c.memoType);
    dbf.LoadFromFile(folder.Write("t.dbf", table.Bytes()));
    EXPECT_EQ("primo\r\nappunto", Text(dbf, 0, 1)) << c.what;
    EXPECT_EQ("<none>", Text(dbf, 1, 1)) << c.what;
    EXPECT_EQ(std::string(700, 'z'), Text(dbf, 2, 1)) << c.what;
  }
}

// A Visual FoxPro table with its 263-byte area, binary fields and a memo. The doubles of the
// first and last record differ but share their low four bytes, which a double read as a memo
// reference would take for one block.
std::string VisualFoxProTable(uint32_t memoBlock) {
  // Fields in order: a 4-byte integer, an 8-byte pair of day number and milliseconds, an 8-byte
  // currency, a double, a 4-byte memo block number and 6 text characters, binary values
  // little-endian. ExtraHeaderBytes puts the 263-byte area after the field descriptors. Records 2
  // and 3 leave the date time all zero and the memo at block 0; record 2 stores -7 as its unsigned
  // 32-bit pattern.
  return DbfWriter(0x30, {{"CODICE", 'I', 4},
                          {"QUANDO", 'T', 8},
                          {"SALDO", 'Y', 8},
                          {"PESO", 'B', 8},
                          {"NOTE", 'M', 4},
                          {"NOME", 'C', 6}})
      .ExtraHeaderBytes(263)
      .LanguageDriver(0x03)
      .Record({Le32(0), Le32(2451545) + Le32(43200000), Le64(125000), LeDouble(1.1),
               Le32(memoBlock), "Ugo"})
      .Record({Le32(uint32_t(-7)), std::string(8, '\0'), Le64(0), LeDouble(0), Le32(0), ""})
      .Record({Le32(3), std::string(8, '\0'), Le64(0), LeDouble(-4.4), Le32(0), "Ida"})
      .Bytes();
}

// The reader keeps its default dmDBT memo type, yet v.fpt beside v.dbf supplies the memo of record
// 1.
TEST(ImpDBFTest, VisualFoxProReadsItsBinaryFieldsAndFptWhateverTheMemoSetting) {
  TempFolder folder;
  MemoFileWriter memo(MemoFileWriter::Layout::FoxPro, 64);
  const uint32_t block = memo.Add("nota VFP");
  folder.Write("v.fpt", memo.Bytes());
  TDBF dbf;
  ASSERT_EQ(TDBFMemoType::dmDBT, dbf.DBFMemoType());
  dbf.LoadFromFile(folder.Write("v.dbf", VisualFoxProTable(block)));
  EXPECT_EQ(TDBFVersion::VFP3, dbf.DBFVersion());
  ASSERT_EQ(6, dbf.FieldCount()) << "the 263-byte area holds no fields";
  const TSpreadSheetCells& cells = Cells(dbf);
  EXPECT_EQ(VarType::Int32, cells.GetCellValue(0, 0).Type())
      << "an integer 0 is a value, not a blank";
  EXPECT_EQ(0, cells.GetCellValue(0, 0).ToInt32());
  // Day 2451545 plus 43,200,000 milliseconds, which is 12 hours, reads back as the encoded day
  // plus 0.5.
  EXPECT_EQ(EncodeDate(2000, 1, 1) + 0.5, cells.GetCellValue(0, 1).ToDate());
  EXPECT_EQ(125000, cells.GetCellValue(0, 2).ToCurrency());
  // The currency cell is right-justified, unlike the left-justified cells of the dBase table in
  // EventsCarryTheTable.
  EXPECT_EQ(taRightJustify, cells.Cell(0, 2)->Alignment());
  EXPECT_EQ(1.1, cells.GetCellValue(0, 3).ToDouble());
  EXPECT_EQ("nota VFP", Text(dbf, 0, 4));
  EXPECT_EQ("Ugo", Text(dbf, 0, 5));
  EXPECT_EQ(-7, cells.GetCellValue(1, 0).ToInt32());
  // Zero values split by type: an all-zero date time and memo block 0 give null, while zero
  // currency and zero double stay typed values.
  EXPECT_TRUE(cells.GetCellValue(1, 1).IsNull()) << "day 0";
  EXPECT_EQ(VarType::Currency, cells.GetCellValue(1, 2).Type());
  EXPECT_EQ(VarType::Double, cells.GetCellValue(1, 3).Type());
  EXPECT_TRUE(cells.GetCellValue(1, 4).IsNull()) << "no memo block";
  EXPECT_EQ(-4.4, cells.GetCellValue(2, 3).ToDouble()) << "its own double, not the first one's";
}

// t.dbt is never written. Record 1's memo field is blank, so that record needs no memo. Record 2
// names block 1, and the load throws EFOpenError only after record 2's NOME cell is stored.
TEST(ImpDBFTest, MissingMemoFileFailsTheLoadAndKeepsEarlierRows) {
  TempFolder folder;
  DbfWriter table(0x83, {{"NOME", 'C', 5}, {"NOTE", 'M', 10}});
  table.Record({"uno", ""}).Record({"due", "         1"});
  TDBF dbf;
  EXPECT_THROW(dbf.LoadFromFile(folder.Write("t.dbf", table.Bytes())), EFOpenError);
  EXPECT_EQ("uno", Text(dbf, 0, 0));
  EXPECT_EQ("due", Text(dbf, 1, 0)) << "cells before the memo field are delivered";
}

// Loads one file twice through one reader. Count() of 1 shows that the second load replaced the
// first one's row instead of adding to it, and the memo text is read again.
TEST(ImpDBFTest, ANewLoadReplacesTheOldTableAndReopensTheMemo) {
  TempFolder folder;
  MemoFileWriter memo(MemoFileWriter::Layout::DbaseIII, 512);
  const uint32_t block = memo.Add("abc");
  folder.Write("t.dbt", memo.Bytes());
  DbfWriter table(0x83, {{"NOTE", 'M', 10}});
  table.Record({RightJustified(std::to_string(block), 10)});
  const std::string path = folder.Write("t.dbf", table.Bytes());
  TDBF dbf;
  dbf.LoadFromFile(path);
  dbf.LoadFromFile(path);
  EXPECT_EQ(1, Cells(dbf).Count());
  EXPECT_EQ("abc", Text(dbf, 0, 0));
}

// While a table is read the reader keeps its memo file open and the memo cells it delivered, by
// block. The second table's memos sit in blocks of the same numbers as the first one's, so
// anything kept from the first load would show the first table's texts.
TEST(ImpDBFTest, ASecondTableReadByTheSameReaderGetsItsOwnMemos) {
  struct Case {
    const char* what;
    bool firstOnDemand;  // the first table's rows are read while its load asks, never finished
  };
  const Case kCases[] = {
      {"first table loaded whole", false},
      {"first table read on demand and left unfinished", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    auto write = [&folder](const std::string& name, const std::vector<std::string>& memos) {
      MemoFileWriter memo(MemoFileWriter::Layout::DbaseIII, 512);
      DbfWriter table(0x83, {{"NOTE", 'M', 10}});
      for (const std::string& text : memos)
        table.Record({RightJustified(std::to_string(memo.Add(text)), 10)});
      folder.Write(name + ".dbt", memo.Bytes());
      return folder.Write(name + ".dbf", table.Bytes());
    };
    const std::string first = write("primo", {"alfa", "beta"});
    const std::string second = write("secondo", {"uno", "due"});
    TDBF dbf;
    if (c.firstOnDemand) {
      // With rows on demand, the handler reads each row with ReadRow while the load runs, lastRow
      // being the record count; FinishRows is never called, so the first table stays unfinished.
      dbf.SetRowsOnDemand(true);
      dbf.OnDimensions = [&dbf](TCustomSpreadSheetFile&, int, int, int lastRow, int, int) {
        for (int row = 0; row < lastRow; ++row) dbf.ReadRow(row);
      };
    }
    dbf.LoadFromFile(first);
    ASSERT_EQ("alfa", Text(dbf, 0, 0));
    ASSERT_EQ("beta", Text(dbf, 1, 0));
    // Back to whole loads with no handler, so the second table is read the ordinary way; any memo
    // file or memo cell kept from the first would surface in the checks below.
    dbf.SetRowsOnDemand(false);
    dbf.OnDimensions = nullptr;
    dbf.LoadFromFile(second);
    EXPECT_EQ("uno", Text(dbf, 0, 0));
    EXPECT_EQ("due", Text(dbf, 1, 0));
    EXPECT_EQ(2, Cells(dbf).Count());
  }
}

// 421 records each point both a text memo (M) and a binary one (G) at a single block of the FoxPro
// file.
TEST(ImpDBFTest, RecordsPointingAtOneMemoShareOneRead) {
  TempFolder folder;
  MemoFileWriter memo(MemoFileWriter::Layout::FoxPro, 64);
  const std::string stored = "citt\x85";
  const std::string block = RightJustified(std::to_string(memo.Add(stored)), 10);
  folder.Write("t.fpt", memo.Bytes());
  DbfWriter table(0xF5, {{"NOTE", 'M', 10}, {"FOTO", 'G', 10}});
  table.LanguageDriver(0x02);
  for (int i = 0; i < kRecords; ++i) table.Record({block, block});
  TDBF dbf;
  dbf.LoadFromFile(folder.Write("t.dbf", table.Bytes()));
  ASSERT_EQ(kRecords, Cells(dbf).Count());
  for (int row : {0, kRecords - 1}) {
    EXPECT_EQ("citt\xE0", Text(dbf, row, 0)) << "a text memo is converted";
    EXPECT_EQ(stored, Text(dbf, row, 1)) << "a binary memo of the same block is not";
  }
  // The stored text is 5 bytes, so a total of 10 shows that the 842 memo cells cost two reads, one
  // per field kind, rather than one read per record.
  EXPECT_EQ(2 * stored.size(), dbf.MemoBytesRead()) << "once as text, once as bytes";
}

// A memo format plus the raw bytes stored at the memo's block.
struct SparseCase {
  MemoCase memo;
  std::string block;
};

// The records all point at one memo whose declared length, or missing end, reaches into a
// hole of the memo file: the file claims 64 MB and holds a few kilobytes.
TEST(ImpDBFTest, ASparseMemoFileCostsOnlyTheBytesItHolds) {
  // 64 << 20 is 67,108,864 bytes; the declared lengths below stop 1024 bytes short of it.
  constexpr uint64_t kApparent = uint64_t{64} << 20;
  const TDBFMemoType kDbt = TDBFMemoType::dmDBT;
  // FoxPro case: two big-endian words, the second a length. dBase IV case: the four bytes shown,
  // then a little-endian length. dBase III case: text with no end marker, so the memo would run on
  // through the hole.
  const SparseCase kCases[] = {
      {{"FoxPro length", 0xF5, MemoFileWriter::Layout::FoxPro, 64, "t.fpt", kDbt},
       Be32(1) + Be32(kApparent - 1024)},
      {{"dBase IV length", 0x8B, MemoFileWriter::Layout::DbaseIV, 512, "t.dbt", kDbt},
       std::string("\xFF\xFF\x08\x00", 4) + Le32(kApparent - 1024)},
      {{"dBase III memo without its end", 0x83, MemoFileWriter::Layout::DbaseIII, 512, "t.dbt",
        kDbt},
       "no end"},
  };
  for (const auto& [c, blockBytes] : kCases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    MemoFileWriter memo(c.layout, c.blockSize);
    const std::string block = RightJustified(std::to_string(memo.AddRaw(blockBytes)), 10);
    const std::string memoPath = folder.Write(c.memoName, memo.Bytes());
    // ExtendSparse grows the file to the apparent size without writing data; where it fails, the
    // test is skipped.
    if (!test::ExtendSparse(memoPath, kApparent)) GTEST_SKIP() << "no sparse files here";
    DbfWriter table(c.version, {{"NOTE", 'M', 10}});
    for (int i = 0; i < kRecords; ++i) table.Record({block});
    TDBF dbf;
    dbf.SetDBFMemoType(c.memoType);
    const std::string path = folder.Write("t.dbf", table.Bytes());
    // ErrorOf returns the message the load throws; only its start is checked.
    EXPECT_THAT(ErrorOf([&] { dbf.LoadFromFile(path); }), StartsWith("File memo danneggiato"));
    // Bytes read over all 421 records may not exceed what the file holds on disk, so neither the
    // declared length nor one read per record may be paid.
    EXPECT_LE(dbf.MemoBytesRead(), test::DiskBytes(memoPath));
  }
}

TEST(ImpDBFTest, DamagedHeadersNeverReachPastTheFile) {
  const std::vector<DbfFieldSpec> fields = {{"A", 'C', 3}, {"B", 'N', 4}};
  auto twoRecords = [&] {
    return DbfWriter(0x03, fields).Record({"x", "   1"}).Record({"y", "   2"});
  };
  // rowCount is the expected RowCount and rows the expected Count().
  struct Case {
    const char* what;
    std::string bytes;
    int rowCount;
    int rows;
  };
  // A clean table is a 32-byte header, two 32-byte field descriptors and a terminator, 97 bytes,
  // then 8-byte records: the delete flag plus 3 and 4. A claimed count above the records present
  // is cut to the 2 present, while a smaller claim is obeyed. Bad record lengths still yield both
  // records, and a header length past the file yields none. The cut case keeps 97 + 8 + 5 bytes,
  // one whole record and part of the second.
  const Case kCases[] = {
      {"claims a billion records", twoRecords().RecordCountOverride(1000000000).Bytes(), 2, 2},
      {"claims fewer than it holds", twoRecords().RecordCountOverride(1).Bytes(), 1, 1},
      {"record length 0", twoRecords().RecordLengthOverride(0).Bytes(), 2, 2},
      {"record length shorter than the fields", twoRecords().RecordLengthOverride(3).Bytes(), 2, 2},
      {"header length past the file", twoRecords().HeaderLengthOverride(65535).Bytes(), 0, 0},
      {"no end marker", twoRecords().WithoutEndMarker().Bytes(), 2, 2},
      {"last record cut short",
       twoRecords().WithoutEndMarker().Bytes().substr(0, 32 + 64 + 1 + 8 + 5), 1, 1},
  };
  for (const Case& c : kCases) {
    TMemoryStream stream;
    stream.WriteBytes(c.bytes);
    TDBF dbf;
    dbf.LoadFromStream(stream);
    EXPECT_EQ(c.rowCount, Cells(dbf).RowCount) << c.what;
    EXPECT_EQ(c.rows, Cells(dbf).Count()) << c.what;
  }
}

// Every prefix under 32 bytes, too short for the fixed header, must throw. Every longer prefix
// must load with no more rows delivered than RowCount. The flipped-byte pass ignores the result
// and only requires that nothing but an Exception escapes.
TEST(ImpDBFTest, EveryPrefixAndEveryFlippedByteLoadsOrFailsCleanly) {
  TempFolder folder;
  MemoFileWriter memo(MemoFileWriter::Layout::FoxPro, 64);
  const std::string valid = VisualFoxProTable(memo.Add("x"));
  folder.Write("v.fpt", memo.Bytes());
  TDBF dbf;
  dbf.LoadFromFile(
      folder.Write("v.dbf", valid));  // later loads from memory find the memo by this name
  auto load = [&](const std::string& bytes) {
    TMemoryStream stream;
    stream.WriteBytes(bytes);
    try {
      dbf.LoadFromStream(stream);
    } catch (const Exception&) {
      return false;
    }
    // A successful load must not deliver more rows than the header allows.
    return Cells(dbf).Count() <= Cells(dbf).RowCount;
  };
  for (size_t size = 0; size < valid.size(); ++size)
    EXPECT_EQ(size >= 32, load(valid.substr(0, size))) << size;
  for (size_t at = 0; at < valid.size(); ++at) {
    std::string damaged = valid;
    // XOR with 0xFF inverts every bit of one byte at a time.
    damaged[at] = static_cast<char>(damaged[at] ^ 0xFF);
    load(damaged);
  }
}

// After the load has finished, RewindRows sets CurrentRow to -1, and ReadRow(4) only moves it to
// 4. No cell is added, so Count() stays at the 3 rows of the load.
TEST(ImpDBFTest, ReadRowOutsideALoadDeliversNothing) {
  TMemoryStream stream;
  stream.WriteBytes(FivePeople());
  TDBF dbf;
  dbf.LoadFromStream(stream);
  dbf.RewindRows();
  EXPECT_EQ(-1, dbf.CurrentRow());
  dbf.ReadRow(4);
  EXPECT_EQ(4, dbf.CurrentRow());
  EXPECT_EQ(3, Cells(dbf).Count());
  dbf.FinishRows();
}

}  // namespace
}  // namespace vz
