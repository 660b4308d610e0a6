/*
 * Tests the binary image of an Arno table. It checks round trips of every field type, per-field
 * length bytes where absent or zero values take no data, messages and PartialOpen results for
 * damaged images, notes, load and save progress, AutoInc order after loading, and a byte-exact
 * write. ImageBuilder assembles images piece by piece, and LoadImage and SaveImage move between a
 * cursor and an image.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ArnoCursorFixture.h"
#include "storage/ArnoCompare.h"
#include "storage/ArnoTableFormat.h"

namespace vz {
namespace {

using testing::ImageBuilder;
using testing::LoadImage;

// One field of each type; only the string fields declare a size.
const std::vector<testing::FieldSpec> kEveryType = {
    {"Sm", ftSmallint}, {"In", ftInteger},      {"Bo", ftBoolean},      {"Fl", ftFloat},
    {"Cu", ftCurrency}, {"Da", ftDate},         {"Ti", ftTime},         {"DT", ftDateTime},
    {"AI", ftAutoInc},  {"Short", ftString, 5}, {"Long", ftString, 40}, {"Bl", ftBlob},
    {"Me", ftMemo},     {"Fm", ftFmtMemo},      {"Gr", ftGraphic},
};

// The first record has every value absent and the second every value set. After a save and reload,
// blobs are compared as bytes and the other fields with CompareFieldValues.
TEST(ArnoTableFileTest, EveryTypeRoundTripsAndZeroValuesTakeNoBytes) {
  auto table = testing::NewTable(kEveryType);
  testing::Insert(*table, {});  // every value absent
  // A zero byte and an 0xFF byte check that blob contents keep every byte rather than stopping at
  // the first zero.
  const std::string binary("\x00\x01\xFF\x00", 4);
  testing::RecordBuffer full(*table);
  full.Set("Sm", "-12").Set("In", "123456").Set("Bo", "T").Set("Fl", "-2,5").Set("Cu", "1234,56");
  full.Set("Da", "29/02/2024").Set("Ti", "23:59:59").Set("DT", "31/12/1899 06:00:00");
  full.Set("Short", "abcde").Set("Me", "memo text").Set("Fm", "{\\rtf1}");
  const TArnoField& longField = *table->FindFieldDesc("Long");
  // A stored text may exceed the declared size; the file keeps it whole.
  SetStrSlotText(full.Data() + longField.Offset, std::string(8191, 'x'));
  for (const char* name : {"Bl", "Gr"}) {
    const TArnoField& f = *table->FindFieldDesc(name);
    SetBlobSlotBytes(full.Data() + f.Offset,
                     {reinterpret_cast<const uint8_t*>(binary.data()), binary.size()});
  }
  table->StoreRecord(full.Data(), kNoEntry);

  std::string image = testing::SaveImage(*table);
  TArnoCursor loaded;
  auto [ok, loadMessage] = LoadImage(loaded, image);
  ASSERT_TRUE(ok) << loadMessage;
  ASSERT_EQ(loaded.EntryCount(), 2);
  for (int i = 0; i < 2; ++i) {
    for (const TArnoField& f : table->Fields()) {
      SCOPED_TRACE(f.Name);
      const uint8_t* before = table->EntryAt(i)->Data() + f.Offset;
      const uint8_t* after = loaded.EntryAt(i)->Data() + f.Offset;
      if (IsBlobType(f.TypeCode)) {
        auto a = BlobSlotBytes(before), b = BlobSlotBytes(after);
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
      } else {
        EXPECT_EQ(CompareFieldValues(before, after, f, false), 0);
      }
    }
  }
  // The date-time is read back as text to check the time part survives.
  EXPECT_EQ(testing::Text(loaded, *loaded.EntryAt(1), "DT"), "31/12/1899 06:00:00");
  EXPECT_EQ(StrSlotText(loaded.EntryAt(1)->Data() + longField.Offset).size(), 8191u);
  // The first record has only its AutoInc value (1): 15 length bytes, then 4 bytes.
  const size_t headerSize = 17 + table->DescriptorText().size();
  EXPECT_EQ(image.substr(headerSize, 15), std::string("\0\0\0\0\0\0\0\0\x04\0\0\0\0\0\0", 15));
}

// Time 00:00:00, false, 0, an unset string, -0.0 and NaN all count as absent. Each record
// therefore writes just its five length bytes: header plus descriptors plus 2 × 5.
TEST(ArnoTableFileTest, AbsentValuesAreWrittenWithLengthZero) {
  auto table = testing::NewTable(
      {{"Ti", ftTime}, {"Bo", ftBoolean}, {"In", ftInteger}, {"S", ftString, 3}, {"Fl", ftFloat}});
  testing::RecordBuffer buffer(*table);
  buffer.Set("Ti", "00:00:00").Set("Bo", "No").Set("In", "0");
  StoreSlot<double>(buffer.Data() + table->FindFieldDesc("Fl")->Offset, -0.0);
  table->StoreRecord(buffer.Data(), kNoEntry);
  StoreSlot<double>(buffer.Data() + table->FindFieldDesc("Fl")->Offset, std::nan(""));
  table->StoreRecord(buffer.Data(), kNoEntry);
  std::string image = testing::SaveImage(*table);
  EXPECT_EQ(image.size(), 17 + table->DescriptorText().size() + 2 * 5);
}

// A valid image with an Integer, a SmallStr of 3, a String and a Memo field and two records,
// which the cases below damage one way each.
constexpr char kDescriptors[] = "XXX.I i\x12XXX.S 3\x12XXX.L s40\x12XXX.M m\x12\x14";

// Length bytes for I (4), S (its text length), L and M (both absent), then the integer and the
// text.
std::string Record(int32_t i, const std::string& s) {
  return ImageBuilder().U8(4).U8(static_cast<uint8_t>(s.size())).U8(0).U8(0).I32(i).Str(s).Bytes();
}

struct DamageCase {
  const char* name;
  std::string image;
  std::string message;
  int partialRecords;  // records kept with PartialOpen; -1: the load fails anyway
};

// head declares a record count and 4 fields. good is the undamaged two-record image that several
// cases cut short.
std::vector<DamageCase> DamageCases() {
  auto head = [](int32_t records) {
    return ImageBuilder().Header(records, 4, kDescriptors).Bytes();
  };
  std::string good = head(2) + Record(1, "ab") + Record(2, "cd");
  // Record numbers in messages start at 1. PartialOpen keeps the records read before the damage:
  // one when record 2 is bad, and both read records when fewer than declared are present.
  return {
      {"error kind", ImageBuilder().I32(0).U8('E').Str("Table is broken").U8(0).Str("junk").Bytes(),
       "Table is broken", -1},
      {"cut in header", good.substr(0, 10), kMsgCorruption, -1},
      {"cut in descriptors", good.substr(0, 30), kMsgCorruption, -1},
      {"negative record count", head(-1), kMsgCorruption, -1},
      {"descriptor length beyond data",
       ImageBuilder().I32(0).U8('S').I32(0).I32(4).I32(0x7FFFFFF0).Str(kDescriptors).Bytes(),
       kMsgCorruption, -1},
      {"too many fields", ImageBuilder().Header(0, 5, kDescriptors).Bytes(), kMsgFieldSection, -1},
      {"bad length byte in record 2",
       head(2) + Record(1, "ab") + ImageBuilder().U8(5).U8(0).U8(0).U8(0).Str("12345").Bytes(),
       "Field 'I' has wrong length 5 in record 2", 1},
      {"SmallStr longer than its size",
       head(1) + ImageBuilder().U8(0).U8(4).U8(0).U8(0).Str("abcd").Bytes(),
       "Field 'S' has wrong length 4 in record 1", 0},
      {"String length 8192", head(1) + ImageBuilder().U8(0).U8(0).U8(4).U8(0).I32(8192).Bytes(),
       "String field 'L' has wrong length 8192 in record 1", 0},
      {"String length byte 3", head(1) + ImageBuilder().U8(0).U8(0).U8(3).U8(0).I32(1).Bytes(),
       "Field 'L' has wrong length 3 in record 1", 0},
      {"negative memo length", head(1) + ImageBuilder().U8(0).U8(0).U8(0).U8(4).I32(-1).Bytes(),
       "BLOB field 'M' has wrong length -1 in record 1", 0},
      {"memo beyond data",
       head(1) + ImageBuilder().U8(0).U8(0).U8(0).U8(4).I32(1000).Str("x").Bytes(),
       kMsgUnexpectedEnd, 0},
      {"cut inside record 2", good.substr(0, good.size() - 3), kMsgUnexpectedEnd, 1},
      {"fewer records than declared", head(5) + Record(1, "ab") + Record(2, "cd"),
       "Number of records read (2) does not match declared record count (5)", 2},
      {"note longer than data", head(0) + ImageBuilder().U8('*').I16(100).Str("abc").Bytes(),
       kMsgCorruption, -1},
      {"negative note length", head(0) + ImageBuilder().U8('*').I16(-2).Bytes(), kMsgCorruption,
       -1},
      {"records without fields", ImageBuilder().Header(3, 0, "\x14").Bytes(), kMsgCorruption, -1},
  };
}

// Every case runs strictly and with PartialOpen; a load succeeds only with PartialOpen and a
// non-negative partialRecords. A failed load must leave no field descriptors or descriptor text
// behind.
TEST(ArnoTableFileTest, DamagedImagesGiveTheirMessages) {
  for (const DamageCase& c : DamageCases()) {
    for (bool partial : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (partial ? " (partial open)" : ""));
      TArnoCursor cursor;
      cursor.SetPartialOpen(partial);
      auto [ok, message] = LoadImage(cursor, c.image);
      EXPECT_EQ(message, c.message);
      bool kept = partial && c.partialRecords >= 0;
      EXPECT_EQ(ok, kept);
      EXPECT_EQ(cursor.EntryCount(), kept ? c.partialRecords : 0);
      if (!ok) {
        EXPECT_EQ(cursor.FieldDescCount(), 0);
        EXPECT_TRUE(cursor.DescriptorText().empty());
      }
    }
  }
}

// The second record sets L to "xyz" and M to "mm", each with a 4-byte length. Every strict prefix
// of the image, including the empty one, must fail with a message, and only the full image loads.
TEST(ArnoTableFileTest, EveryPrefixOfAnImageIsRefusedCleanly) {
  std::string image =
      ImageBuilder().Header(2, 4, kDescriptors).Bytes() + Record(7, "ab") +
      ImageBuilder().U8(0).U8(0).U8(4).U8(4).I32(3).Str("xyz").I32(2).Str("mm").Bytes();
  for (size_t length = 0; length < image.size(); ++length) {
    TArnoCursor cursor;
    auto [ok, message] = LoadImage(cursor, image.substr(0, length));
    EXPECT_FALSE(ok) << length;
    EXPECT_FALSE(message.empty()) << length;
  }
  TArnoCursor cursor;
  EXPECT_TRUE(LoadImage(cursor, image).first);
  EXPECT_EQ(cursor.EntryCount(), 2);
}

TEST(ArnoTableFileTest, ExtraBytesAfterTheDeclaredRecordsAreIgnored) {
  std::string image =
      ImageBuilder().Header(1, 4, kDescriptors).Bytes() + Record(1, "ab") + "trailing";
  TArnoCursor cursor;
  auto [ok, message] = LoadImage(cursor, image);
  EXPECT_TRUE(ok) << message;
  EXPECT_EQ(cursor.EntryCount(), 1);
}

struct NoteCase {
  const char* name;
  std::vector<testing::FieldSpec> fields;
  size_t noteLength;
};

// A note takes a marker byte, a 2-byte length and its text, hence 3 + length; an empty note adds
// nothing. Saving the loaded cursor must reproduce the image exactly.
TEST(ArnoTableFileTest, NotesAreKeptAndWrittenBack) {
  std::vector<testing::FieldSpec> many;
  for (int i = 0; i < 20; ++i) many.push_back({"F" + std::to_string(i), ftInteger});
  const NoteCase kCases[] = {
      {"longest note", {{"A", ftInteger}}, 32767},
      // Fewer bytes follow than there are fields: the note must still be found.
      {"many fields, short note, no records", many, 2},
      {"empty note is not written", {{"A", ftInteger}}, 0},
  };
  for (const NoteCase& c : kCases) {
    SCOPED_TRACE(c.name);
    auto table = testing::NewTable(c.fields);
    table->SetNote(std::string(c.noteLength, 'n'));
    std::string image = testing::SaveImage(*table);
    EXPECT_EQ(image.size(),
              17 + table->DescriptorText().size() + (c.noteLength ? 3 + c.noteLength : 0));
    TArnoCursor loaded;
    ASSERT_TRUE(LoadImage(loaded, image).first);
    EXPECT_EQ(loaded.Note(), table->Note());
    EXPECT_EQ(testing::SaveImage(loaded), image);
  }
  TArnoCursor cursor;
  // 32768 exceeds the longest note, 32767, so SetNote throws.
  EXPECT_ANY_THROW(cursor.SetNote(std::string(32768, 'n')));
}

// Three records report 33, 67 and 100 percent. The loaded Ids come out sorted, and the counter
// stands at the highest, 7. An insert overrides the given Id 100 with 8, and ClearStore(false)
// restarts the counter so the next insert gets 1.
TEST(ArnoTableFileTest, LoadProgressAndAutoIncOrder) {
  auto table = testing::NewTable({{"Id", ftAutoInc}, {"N", ftString, 5}});
  std::string image = ImageBuilder().Header(3, 2, table->DescriptorText()).Bytes();
  for (int32_t id : {3, 7, 5}) image += ImageBuilder().U8(4).U8(0).I32(id).Bytes();
  TArnoCursor cursor;
  std::vector<int> percents;
  cursor.SetProgressHandler([&](int percent) { percents.push_back(percent); });
  ASSERT_TRUE(LoadImage(cursor, image).first);
  EXPECT_EQ(percents, (std::vector<int>{33, 67, 100}));
  std::vector<std::string> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(testing::Text(cursor, *cursor.EntryAt(i), "Id"));
  EXPECT_EQ(ids, (std::vector<std::string>{"3", "5", "7"}));
  EXPECT_EQ(cursor.AutoIncCounter(), 7);
  TArnoEntry* added = testing::Insert(cursor, {{"Id", "100"}});
  EXPECT_EQ(testing::Text(cursor, *added, "Id"), "8");
  cursor.ClearStore(false);
  EXPECT_EQ(testing::Text(cursor, *testing::Insert(cursor, {}), "Id"), "1");
}

// A load leaves the records in counter order and the counter at the highest value (never
// below 0), whether the file held them in that order already or not.
TEST(ArnoTableFileTest, ALoadOrdersByTheCounterAndContinuesAfterTheHighest) {
  struct Case {
    std::vector<int32_t> stored;
    std::vector<std::string> loaded;
    int32_t counter;
  };
  // Negative Ids leave the counter at 0, and duplicate Ids are all kept.
  const Case kCases[] = {
      {{}, {}, 0},
      {{3, 5, 7}, {"3", "5", "7"}, 7},
      {{9, 2}, {"2", "9"}, 9},
      {{-4, -2}, {"-4", "-2"}, 0},
      {{5, 5}, {"5", "5"}, 5},
      {{1, 4, 4, 6}, {"1", "4", "4", "6"}, 6},
      {{1, 8, 3, 9}, {"1", "3", "8", "9"}, 9},
  };
  auto table = testing::NewTable({{"Id", ftAutoInc}, {"N", ftString, 5}});
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.stored));
    const auto count = static_cast<int32_t>(c.stored.size());
    std::string image = ImageBuilder().Header(count, 2, table->DescriptorText()).Bytes();
    for (int32_t id : c.stored) image += ImageBuilder().U8(4).U8(0).I32(id).Bytes();
    TArnoCursor cursor;
    ASSERT_TRUE(LoadImage(cursor, image).first);
    std::vector<std::string> ids;
    for (int i = 0; i < cursor.EntryCount(); ++i) {
      ids.push_back(testing::Text(cursor, *cursor.EntryAt(i), "Id"));
    }
    EXPECT_EQ(ids, c.loaded);
    EXPECT_EQ(cursor.AutoIncCounter(), c.counter);
    // The next insert always gets counter + 1, whatever the stored order was.
    EXPECT_EQ(testing::Text(cursor, *testing::Insert(cursor, {}), "Id"),
              std::to_string(c.counter + 1));
  }
}

}  // namespace
}  // namespace vz

namespace vz {
namespace {

// The deleted second entry counts toward the four entries but reports no step, so progress reads
// 25, 75, 100. It is not written, so 3 records load.
TEST(ArnoTableFileTest, WriteProgressCountsEveryEntry) {
  auto table = testing::NewTable({{"N", ftInteger}});
  for (int i = 0; i < 4; ++i) testing::Insert(*table, {{"N", std::to_string(i + 1)}});
  table->AcceptAll();
  table->DeleteEntry(table->EntryAt(1)->Id());
  std::vector<int> percents;
  table->SetProgressHandler([&](int percent) { percents.push_back(percent); });
  std::string image = testing::SaveImage(*table);
  EXPECT_EQ(percents, (std::vector<int>{25, 75, 100}));
  TArnoCursor loaded;
  ASSERT_TRUE(testing::LoadImage(loaded, image).first);
  EXPECT_EQ(loaded.EntryCount(), 3);
}

}  // namespace
}  // namespace vz

namespace vz {
namespace {

// Loading the empty image gives the cursor its fields. The expected image is the header, the note,
// then record 1 (lengths 4, 2, 4, 0 for I, S, L, M) and record 2 with only M.
TEST(ArnoTableFileTest, WrittenImageIsByteExact) {
  TArnoCursor table;
  std::string empty = ImageBuilder().Header(0, 4, kDescriptors).Bytes();
  ASSERT_TRUE(LoadImage(table, empty).first);
  table.SetNote("n");
  testing::Insert(table, {{"I", "1"}, {"S", "ab"}, {"L", "xyz"}});
  testing::Insert(table, {{"M", "mm"}});
  std::string expected = ImageBuilder()
                             .Header(2, 4, kDescriptors)
                             .U8('*')
                             .I16(1)
                             .Str("n")
                             .U8(4)
                             .U8(2)
                             .U8(4)
                             .U8(0)
                             .I32(1)
                             .Str("ab")
                             .I32(3)
                             .Str("xyz")
                             .U8(0)
                             .U8(0)
                             .U8(0)
                             .U8(4)
                             .I32(2)
                             .Str("mm")
                             .Bytes();
  int32_t total = static_cast<int32_t>(expected.size());
  // The image's first four bytes are set to the full image size before comparing.
  std::memcpy(expected.data(), &total, 4);
  EXPECT_EQ(testing::SaveImage(table), expected);
}

}  // namespace
}  // namespace vz
