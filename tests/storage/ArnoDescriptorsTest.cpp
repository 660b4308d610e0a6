/*
 * Checks the Arno field-descriptor text in both directions. EmptyTableImage must turn field
 * definitions into a byte-exact image, and a cursor must read that image back with the expected
 * names, types, sizes and offsets. ParseDescriptorText must accept or refuse single items, each
 * with a fixed message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ArnoCursorFixture.h"
#include "rtl/Exception.h"
#include "storage/ArnoTableFormat.h"

namespace vz {
namespace {

using testing::FieldSpec;

struct CreateCase {
  FieldSpec def;
  std::string item;     // descriptor item written, without the separator
  TArnoFieldType code;  // type code it opens as
  // Size seen on reopening: 0 for fixed-size types, the declared length for strings.
  int openedSize;
  std::string openedName;
};

// String sizes 0 to 9 are written as that digit and 10 to 35 as a letter counted from A, so S10
// gives A and S35 gives Z; from 36 on the item is 's' followed by the decimal length. A blank in a
// name becomes an underscore. ftWord is written with the same letter as ftSmallint, and BCD is
// written as a bare 's', which opens as String of size 100.
const CreateCase kCreateCases[] = {
    {{"Sm", ftSmallint}, "XXX.Sm l", TArnoFieldType::SmallInt, 0, "Sm"},
    {{"Wd", ftWord}, "XXX.Wd l", TArnoFieldType::SmallInt, 0, "Wd"},
    {{"In", ftInteger}, "XXX.In i", TArnoFieldType::Integer, 0, "In"},
    {{"Bo", ftBoolean}, "XXX.Bo b", TArnoFieldType::Boolean, 0, "Bo"},
    {{"Fl", ftFloat}, "XXX.Fl f", TArnoFieldType::Double, 0, "Fl"},
    {{"Cu", ftCurrency}, "XXX.Cu c", TArnoFieldType::Currency, 0, "Cu"},
    {{"Da", ftDate}, "XXX.Da d", TArnoFieldType::Date, 0, "Da"},
    {{"Ti", ftTime}, "XXX.Ti v", TArnoFieldType::Time, 0, "Ti"},
    {{"DT", ftDateTime}, "XXX.DT t", TArnoFieldType::DateTime, 0, "DT"},
    {{"AI", ftAutoInc}, "XXX.AI a", TArnoFieldType::AutoInc, 0, "AI"},
    {{"S0", ftString, 0}, "XXX.S0 0", TArnoFieldType::SmallStr, 0, "S0"},
    {{"S9", ftString, 9}, "XXX.S9 9", TArnoFieldType::SmallStr, 9, "S9"},
    {{"S10", ftString, 10}, "XXX.S10 A", TArnoFieldType::SmallStr, 10, "S10"},
    {{"S35", ftString, 35}, "XXX.S35 Z", TArnoFieldType::SmallStr, 35, "S35"},
    {{"S36", ftString, 36}, "XXX.S36 s36", TArnoFieldType::String, 36, "S36"},
    {{"S8191", ftString, 8191}, "XXX.S8191 s8191", TArnoFieldType::String, 8191, "S8191"},
    {{"Bl", ftBlob}, "XXX.Bl o", TArnoFieldType::BLOB, 0, "Bl"},
    {{"Me", ftMemo}, "XXX.Me m", TArnoFieldType::Memo, 0, "Me"},
    {{"Fm", ftFmtMemo}, "XXX.Fm r", TArnoFieldType::FmtMemo, 0, "Fm"},
    {{"Gr", ftGraphic}, "XXX.Gr g", TArnoFieldType::Graphic, 0, "Gr"},
    {{"Nome Via", ftString, 5}, "XXX.Nome_Via 5", TArnoFieldType::SmallStr, 5, "Nome_Via"},
    {{"Bcd", ftBCD, 4}, "XXX.Bcd s", TArnoFieldType::String, 100, "Bcd"},
};

TEST(ArnoDescriptorsTest, EmptyTableImageFromDefinitions) {
  TFieldDefs defs;
  std::string descriptors;
  for (const CreateCase& c : kCreateCases) {
    defs.Add(c.def.name, c.def.type, c.def.size);
    // Each item ends with the \x12 separator, and the \x14 after the last item closes the section.
    descriptors += c.item + "\x12";
  }
  descriptors += "\x14";
  // The 17 covers the header itself: this value's four bytes, one byte and three more 32-bit
  // values. The first value therefore equals the whole image length, and the descriptor length is
  // repeated just before the text.
  std::string expected = testing::ImageBuilder()
                             .I32(static_cast<int32_t>(descriptors.size()) + 17)
                             .U8('S')
                             .I32(0)
                             .I32(defs.Count())
                             .I32(static_cast<int32_t>(descriptors.size()))
                             .Str(descriptors)
                             .Bytes();
  ASSERT_EQ(EmptyTableImage(defs), expected);

  TArnoCursor cursor;
  auto [ok, message] = testing::LoadImage(cursor, expected);
  ASSERT_TRUE(ok) << message;
  ASSERT_EQ(cursor.FieldDescCount(), static_cast<int>(std::size(kCreateCases)));
  // Fields lie back to back in descriptor order: each Offset is the sum of the Widths before it,
  // and the final sum must equal RecordSize.
  int offset = 0;
  for (int i = 0; i < cursor.FieldDescCount(); ++i) {
    const CreateCase& c = kCreateCases[i];
    const TArnoField& f = *cursor.FieldDescAt(i);
    SCOPED_TRACE(c.item);
    EXPECT_EQ(f.Name, c.openedName);
    EXPECT_EQ(f.TablePrefix, "XXX");
    EXPECT_EQ(f.TypeCode, c.code);
    EXPECT_EQ(f.Size, c.openedSize);
    EXPECT_EQ(f.Offset, offset);
    offset += f.Width;
  }
  EXPECT_EQ(cursor.RecordSize(), offset);
  EXPECT_EQ(cursor.AutoIncFieldName(), "AI");
  EXPECT_EQ(cursor.EntryCount(), 0);
  // The text read is kept byte for byte, to be written back unchanged.
  EXPECT_EQ(cursor.DescriptorText(), descriptors);
}

// 8191 is the largest string length accepted, so 8192 makes EmptyTableImage throw.
TEST(ArnoDescriptorsTest, OversizedStringDefinitionIsRefused) {
  TFieldDefs defs;
  defs.Add("Long", ftString, 8192);
  EXPECT_THROW(EmptyTableImage(defs), EDatabaseError);
}

struct ParseCase {
  std::string text;
  int32_t count;
  const char* message;  // null: parses
};

// Only count items are read, each up to its \x12. After the blank comes a type letter or, for
// short strings, a single size character: '0' to '9' count from 0 and letters from 'A' as 10. So
// 'e' gives 46 and '#' gives -13, both outside 0 to 35. A negative count is corruption, while a
// count larger than the items present runs out of text and is a field-section error.
const ParseCase kParseCases[] = {
    {"ABC.Name l\x12\x14", 1, nullptr},      // a foreign prefix is kept
    {"Plain i\x12", 1, nullptr},             // no prefix, no terminator
    {"XXX.A i\x12XXX.B q\x12", 1, nullptr},  // text after the last counted item ignored
    {"XXX.S s\x12", 1, nullptr},             // 's' without digits: String 100
    {"XXX.S s8191\x12", 1, nullptr},
    {"XXX.A i", 1, kMsgFieldSection},          // no separator
    {"XXX.A i\x12", 2, kMsgFieldSection},      // fewer items than counted
    {"\x12XXX.A i\x12", 1, kMsgFieldSection},  // empty item
    {"XXX.Ai\x12", 1, kMsgFieldSection},       // no blank
    {"XXX.A \x12", 1, kMsgFieldSection},       // no letter
    {"XXX.A e\x12", 1, kMsgCorruption},        // size digit 46
    {"XXX.A #\x12", 1, kMsgCorruption},        // size digit -13
    {"XXX.A s12x\x12", 1, kMsgCorruption},
    {"XXX.A s8192\x12", 1, kMsgCorruption},
    {"XXX.A s-1\x12", 1, kMsgCorruption},
    {"XXX.A i\x12", -1, kMsgCorruption},
    {"XXX.A i\x12", 0x7FFFFFFF, kMsgFieldSection},
};

TEST(ArnoDescriptorsTest, ParseAcceptsAndRefusesItems) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    auto parse = [&] { ParseDescriptorText(c.text, c.count); };
    if (c.message == nullptr) {
      EXPECT_NO_THROW(parse());
    } else {
      EXPECT_THAT(parse, ::testing::ThrowsMessage<EArnoStoreError>(::testing::StrEq(c.message)));
    }
  }
  // A two-item text checks the parsed values: the foreign prefix ABC is kept, the 'l' type is
  // flagged right-aligned, and a bare 's' opens as String of size 100.
  const std::vector<TArnoField> fields = ParseDescriptorText("ABC.Name l\x12XXX.S s\x12", 2);
  EXPECT_EQ(fields[0].TablePrefix, "ABC");
  EXPECT_EQ(fields[0].Name, "Name");
  EXPECT_TRUE(fields[0].RightAligned);
  EXPECT_EQ(fields[1].TypeCode, TArnoFieldType::String);
  EXPECT_EQ(fields[1].Size, 100);
}

}  // namespace
}  // namespace vz
