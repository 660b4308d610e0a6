/*
 * Checks how field values turn into record slots and back: FieldValueToText reads a slot as text,
 * plain or in fixed formats, and a RecordBuffer's Set writes text into a slot. One table holds one
 * field of each type, and kCases lists for each text what reads back, including how numbers are
 * parsed, wrap or fail, which words count as true, how dates outside the calendar and too-long
 * strings end up, and which types have no text. Further tests check the stored numbers for dates
 * and times, damaged slots, old values read from a backup, the eight-character codes of
 * MakeUniqueCode and the small text helpers for tabs, field lists, blanks and OEM text.
 */
#include <gtest/gtest.h>

#include <set>

#include "ArnoCursorFixture.h"
#include "rtl/DateTime.h"
#include "storage/ArnoUtils.h"

namespace vz {
namespace {

std::unique_ptr<TArnoCursor> Table() {
  return testing::NewTable({{"Sm", ftSmallint},
                            {"I", ftInteger},
                            {"B", ftBoolean},
                            {"F", ftFloat},
                            {"C", ftCurrency},
                            {"D", ftDate},
                            {"T", ftTime},
                            {"DT", ftDateTime},
                            {"S", ftString, 5},
                            {"L", ftString, 40},
                            {"M", ftMemo},
                            {"O", ftBlob},
                            {"G", ftGraphic}});
}

struct Case {
  const char* field;
  std::string text;
  std::string readBack;
  std::string fixed;  // with fixed formats; empty: same as readBack
};

// "12abc" and 2147483648, which is above the int32 range, read back as 0; a smallint keeps the low
// 16 bits, so 70000 - 65536 = 4464.
const Case kCases[] = {
    {"I", " 42", "42", ""},
    {"I", "$1F", "31", ""},
    {"I", "0x10", "16", ""},
    {"I", "12abc", "0", ""},
    {"I", "2147483648", "0", ""},
    {"Sm", "70000", "4464", ""},
    {"Sm", "-7", "-7", ""},
    {"B", "yes", "Yes", ""},
    {"B", "T", "Yes", ""},
    {"B", "1", "Yes", ""},
    {"B", "tRuE", "Yes", ""},
    {"B", "\xE4\xE0", "Yes", ""},  // upper-cases to C4 C0
    {"B", "SI", "No", ""},
    {"B", "Y", "No", ""},
    {"F", "3,25", "3,25", ""},
    {"F", "1,23456789", "1,234568", ""},
    {"F", "abc", "0", ""},
    {"C", "-1234,5", "-1234,5", ""},
    {"D", "25/12/2026", "25/12/2026", "2026/12/25"},
    {"D", "", "", ""},
    {"D", "31/02/2026", "", ""},
    {"T", "10:30:15", "10:30:15", ""},
    {"T", "00:00:00", "", ""},
    {"DT", "02/01/2026 08:05:09", "02/01/2026 08:05:09", "2026/01/02 08:05:09"},
    {"DT", "", "", ""},
    {"S", "abcdefgh", "abcde", ""},
    {"L", std::string(50, 'z'), std::string(40, 'z'), ""},
    {"M", "line 1\r\nline 2", "line 1\r\nline 2", ""},
    {"O", "bytes", "Not Found", ""},
    {"G", "", "Not Found", ""},
};

TEST(ArnoValueTextTest, TextsIntoSlotsAndBack) {
  auto table = Table();
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.field) + " '" + c.text + "'");
    testing::RecordBuffer buffer(*table);
    // Writing "1" first makes each case overwrite an existing value.
    buffer.Set(c.field, "1");  // a previous value must be replaced (and freed)
    buffer.Set(c.field, c.text);
    const TArnoField& field = *table->FindFieldDesc(c.field);
    // In fixed formats dates are written year first; other types read the same in both.
    EXPECT_EQ(FieldValueToText(buffer.Data(), field, false), c.readBack);
    EXPECT_EQ(FieldValueToText(buffer.Data(), field, true), c.fixed.empty() ? c.readBack : c.fixed);
  }
}

TEST(ArnoValueTextTest, StoredFormsOfDatesAndTimes) {
  auto table = Table();
  testing::RecordBuffer buffer(*table);
  // The first day of the calendar and half a second are stored in the slots checked below.
  buffer.Set("D", "30/12/1899").Set("T", "00:00:01").Set("DT", "01/01/0001 00:00:00,5");
  // Dates are stored as a day number, here 693594 for 30/12/1899.
  EXPECT_EQ(LoadSlot<int32_t>(buffer.Data() + table->FindFieldDesc("D")->Offset), 693594);
  EXPECT_EQ(LoadSlot<int32_t>(buffer.Data() + table->FindFieldDesc("T")->Offset), 1000);
  // A date-time is stored as milliseconds: day 1 gives 86400000, and 0,5 s adds 500.
  EXPECT_EQ(LoadSlot<double>(buffer.Data() + table->FindFieldDesc("DT")->Offset), 86400000.0 + 500);
}

struct StoredCase {
  const char* field;
  double stored;  // the day number, milliseconds or date-time milliseconds in the slot
  const char* text;
};

// Damaged slots outside the calendar or the day have no text, as an empty value.
const StoredCase kStoredCases[] = {
    {"D", 3652059, "31/12/9999"},
    {"D", 3652060, ""},
    {"D", 2147483647, ""},
    {"T", 86399999, "23:59:59"},
    {"T", 86400000, ""},
    {"DT", 3652059.0 * 86400000, "31/12/9999"},
    {"DT", 3652060.0 * 86400000, ""},
    {"DT", 2147483647.0 * 86400000, ""},
};

TEST(ArnoValueTextTest, StoredDatesOutsideTheCalendarHaveNoText) {
  auto table = Table();
  for (const StoredCase& c : kStoredCases) {
    SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.stored));
    testing::RecordBuffer buffer(*table);
    const TArnoField& field = *table->FindFieldDesc(c.field);
    uint8_t* slot = buffer.Data() + field.Offset;
    // DateTime slots hold a double; dates and times hold an int32, so the stored value is cast.
    if (field.TypeCode == TArnoFieldType::DateTime) {
      StoreSlot<double>(slot, c.stored);
    } else {
      StoreSlot<int32_t>(slot, static_cast<int32_t>(c.stored));
    }
    EXPECT_EQ(FieldValueToText(buffer.Data(), field, false), c.text);
  }
}

TEST(ArnoValueTextTest, OldValuesReadTheBackup) {
  auto table = Table();
  TArnoEntry* entry = testing::Insert(*table, {{"S", "old"}});
  // MakeBackup keeps the row's current data before the slot is changed directly.
  table->MakeBackup(entry->Id());
  TextToFieldValue(entry->MutableData() + table->FindFieldDesc("S")->Offset, "new",
                   *table->FindFieldDesc("S"));
  EXPECT_EQ(testing::Text(*table, *entry, "S", false), "new");
  // The last argument picks the old value, which comes from the backup.
  EXPECT_EQ(testing::Text(*table, *entry, "S", true), "old");
}

TEST(ArnoValueTextTest, UniqueCodes) {
  struct CodeCase {
    TDateTime when;
    std::string code;
  };
  const CodeCase kCodes[] = {
      {EncodeDate(2000, 11, 1), "00000000"},
      // 1 day + 1 h = 25 h; 1 min 2 s = 62 s; 0,01 s -> 1922 = 31*62 + 0.
      {EncodeDate(2000, 11, 2) + EncodeTime(1, 1, 2, 10), "00P100V0"},
  };
  for (const CodeCase& c : kCodes) EXPECT_EQ(MakeUniqueCode(c.when), c.code);
  // Codes use these 62 characters; the cases below include a negative value, 1e300 and two times
  // 10 ms apart, all of which must give eight valid and distinct codes.
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::set<std::string> codes;
  for (TDateTime when :
       {EncodeDate(1950, 3, 4) + 0.999, -700000.5, 1e300, EncodeDate(9999, 12, 31) + 0.5,
        EncodeDate(2026, 5, 5) + EncodeTime(10, 0, 0, 10),
        EncodeDate(2026, 5, 5) + EncodeTime(10, 0, 0, 20)}) {
    std::string code = MakeUniqueCode(when);
    EXPECT_EQ(code.size(), 8u);
    EXPECT_EQ(code.find_first_not_of(alphabet), std::string::npos) << code;
    codes.insert(code);
  }
  EXPECT_EQ(codes.size(), 6u);
}

TEST(ArnoValueTextTest, TabTokensFieldListsAndBlanks) {
  const std::string text = "uno\t\tdue";
  // Position starts at 1, and the first token is "uno"; two tabs in a row give an empty token, and
  // a call past the end gives an empty one.
  size_t position = 1;
  std::vector<std::string> tokens;
  for (int i = 0; i < 4; ++i) tokens.push_back(NextTabToken(text, position));
  EXPECT_EQ(tokens, (std::vector<std::string>{"uno", "", "due", ""}));

  auto table = Table();
  TArnoFieldList list;
  // Names are trimmed and matched without regard to case; the memo, blob, graphic, unknown and
  // empty names are dropped, leaving only L and I.
  ParseFieldList(*table, " l ;M;nothing;; i;O;G", list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->Name, "L");
  EXPECT_EQ(list[1]->Name, "I");
  // Each blank is replaced on its own, so two blanks give two underscores.
  EXPECT_EQ(ReplaceBlanks("Nome Via  1", '_'), "Nome_Via__1");
  EXPECT_EQ(ConvertToOem("\xE0\xE9x"), "\x85\x82x");
}

}  // namespace
}  // namespace vz
