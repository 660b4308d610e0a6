/*
 * Tests the comparison functions of ArnoCompare on raw values in record buffers.
 * CompareFieldValues is checked per field type and in both argument orders. SortEntryList must
 * agree with the field comparison on posted and on reloaded entries, and a case-insensitive sort
 * must keep later key fields in order. Doubles, including NaN, and case-insensitive texts are
 * checked to form total orders. CompareKeys is checked for the number of fields it compares and
 * for comparing case-sensitively.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ArnoCursorFixture.h"
#include "storage/ArnoCompare.h"

namespace vz {
namespace {

// One field of each compared type; S and L are strings of sizes 10 and 50.
std::unique_ptr<TArnoCursor> Table() {
  return testing::NewTable({{"S", ftString, 10},
                            {"L", ftString, 50},
                            {"B", ftBoolean},
                            {"I", ftInteger},
                            {"Sm", ftSmallint},
                            {"F", ftFloat},
                            {"M", ftMemo},
                            {"O", ftBlob}});
}

// Only the sign of a comparison matters, so results are folded to -1, 0 or 1; for example Sign(-7)
// gives 0 - 1 = -1.
int Sign(int value) {
  return (value > 0) - (value < 0);
}

// Two field texts, parsed into the field's slot, and the expected sign of comparing a with b under
// the given flags.
struct Case {
  const char* field;
  const char* a;
  const char* b;
  bool caseInsensitive;
  bool rightAligned;
  int expected;  // sign
};

// Every case is also checked with its arguments swapped, so a 0 here asserts equality both ways.
// The float texts use a comma as the decimal separator.
const Case kCases[] = {
    {"S", "B", "b", false, false, -1},  // byte order puts upper case first
    {"S", "b", "B", true, false, 0},
    {"S", "", "a", false, false, -1},  // empty first in both modes
    {"S", "", "a", true, false, -1},
    {"S", "", "", true, false, 0},
    {"S", "ab", "abc", false, false, -1},
    {"S", "ab", "abc", true, false, -1},
    {"S", "\xE0", "b", true, false, -1},  // à sorts with a under the collation
    {"S", "\xE0", "b", false, false, 1},
    {"S", "10", "9", false, false, -1},
    {"S", "10", "9", false, true, 1},  // right-aligned: shorter first
    {"S", "10", "9", true, true, 1},
    {"S", "B", "a", true, false, 1},
    {"L", "", "a", false, false, -1},  // no text sorts before a text
    {"L", "Abc", "abc", true, false, 0},
    {"M", "x", "", false, false, 1},
    {"M", "abc", "abd", false, false, -1},
    {"B", "T", "F", false, false, -1},  // true first
    {"B", "F", "F", false, false, 0},
    {"I", "-5", "3", false, false, -1},
    {"I", "2147483647", "-2147483648", false, false, 1},
    {"Sm", "-32768", "32767", false, false, -1},
    {"F", "-0,5", "0,25", false, false, -1},
    {"O", "", "", false, false, 0},
};

TEST(ArnoCompareTest, FieldValuesByType) {
  auto table = Table();
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.field) + " '" + c.a + "' '" + c.b + "'");
    // Both buffers are fresh, so apart from c.field they hold the same default values.
    testing::RecordBuffer a(*table), b(*table);
    a.Set(c.field, c.a);
    b.Set(c.field, c.b);
    // A copy of the descriptor, so setting RightAligned here leaves the table's own field as it
    // was.
    TArnoField field = *table->FindFieldDesc(c.field);
    // With right alignment, the shorter text sorts first: "9" comes before "10".
    field.RightAligned = c.rightAligned;
    // A field value lives at the record start plus the field's Offset.
    EXPECT_EQ(Sign(CompareFieldValues(a.Data() + field.Offset, b.Data() + field.Offset, field,
                                      c.caseInsensitive)),
              c.expected);
    // Swapping the arguments must negate the sign.
    EXPECT_EQ(Sign(CompareFieldValues(b.Data() + field.Offset, a.Data() + field.Offset, field,
                                      c.caseInsensitive)),
              -c.expected);
  }
}

// A sort ignoring case collates each text once into a key: its order must be the one the
// field comparison gives, on records just loaded (not decoded yet) as on posted ones.
TEST(ArnoCompareTest, SortEntryListOrdersAsTheFieldComparison) {
  for (const Case& c : kCases) {
    for (bool descending : {false, true}) {
      SCOPED_TRACE(std::string(c.field) + " '" + c.a + "' '" + c.b + "'" +
                   (descending ? " descending" : ""));
      // The posted store gets the two values by insertion; the loaded store gets the same records
      // through a saved image.
      auto posted = Table();
      testing::Insert(*posted, {{c.field, c.a}});
      testing::Insert(*posted, {{c.field, c.b}});
      auto loaded = Table();
      testing::LoadImage(*loaded, testing::SaveImage(*posted));
      // Here the store's own descriptor is changed in place, because the sort reads the fields of
      // the spec.
      for (TArnoCursor* store : {posted.get(), loaded.get()}) {
        ArnoSortSpec spec;
        TArnoField* field = store->FindFieldDesc(c.field);
        field->RightAligned = c.rightAligned;
        spec.fields = {field};
        spec.caseInsensitive = c.caseInsensitive;
        spec.descending = descending;
        TArnoEntry* const a = store->EntryAt(0);
        TArnoEntry* const b = store->EntryAt(1);
        std::vector<TArnoEntry*> entries = {a, b};
        SortEntryList(entries, spec);
        // A descending sort reverses the expected order.
        const int expected = descending ? -c.expected : c.expected;
        // Equal values have no required order, so only unequal cases check which entry comes
        // first.
        if (expected == 0) continue;
        // A negative expected sign means entry a must sort first.
        EXPECT_EQ(entries[0], expected < 0 ? a : b);
      }
    }
  }
}

TEST(ArnoCompareTest, SortEntryListIgnoringCaseKeepsTheOtherKeyFieldsInOrder) {
  auto table = Table();
  const char* const kRows[][2] = {{"b", "2"}, {"B", "1"}, {"", "5"}, {"a", "9"}, {"\xE0", "3"}};
  for (const auto& row : kRows) testing::Insert(*table, {{"L", row[0]}, {"I", row[1]}});
  ArnoSortSpec spec;
  spec.fields = {table->FindFieldDesc("L"), table->FindFieldDesc("I")};
  spec.caseInsensitive = true;
  std::vector<TArnoEntry*> entries;
  for (int i = 0; i < table->EntryCount(); ++i) entries.push_back(table->EntryAt(i));
  SortEntryList(entries, spec);
  std::string order;
  for (const TArnoEntry* entry : entries) order += testing::Text(*table, *entry, "I");
  EXPECT_EQ(order, "59312");
}

// Every pair and triple of these doubles, including three NaNs, both zeros and a repeated 3, must
// compare reflexively, antisymmetrically and transitively.
TEST(ArnoCompareTest, FloatsIncludingNaNFormATotalOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {3, nan, -inf, 0.0, -0.0, nan, 1e300, -2, inf, nan, 3};
  auto table = Table();
  std::vector<std::unique_ptr<testing::RecordBuffer>> owned;
  const TArnoField& field = *table->FindFieldDesc("F");
  for (double v : values) {
    owned.push_back(std::make_unique<testing::RecordBuffer>(*table));
    // The double is written straight into the F slot, without text parsing, so NaN and the
    // infinities can be stored.
    StoreSlot<double>(owned.back()->Data() + field.Offset, v);
  }
  auto cmp = [&](size_t i, size_t j) {
    return CompareFieldValues(owned[i]->Data() + field.Offset, owned[j]->Data() + field.Offset,
                              field, false);
  };
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(cmp(i, i), 0);
    for (size_t j = 0; j < values.size(); ++j) {
      EXPECT_EQ(Sign(cmp(i, j)), -Sign(cmp(j, i)));
      for (size_t k = 0; k < values.size(); ++k) {
        // Transitivity written as an implication: if i is not above j and j is not above k, then i
        // must not be above k.
        bool ordered = cmp(i, j) > 0 || cmp(j, k) > 0 || cmp(i, k) <= 0;
        EXPECT_TRUE(ordered) << i << " " << j << " " << k;
      }
    }
  }
  // Index 1 holds NaN and index 2 holds minus infinity, so NaN sorts below every other value.
  EXPECT_LT(cmp(1, 2), 0);  // NaN before minus infinity
}

TEST(ArnoCompareTest, CaseInsensitiveTextsFormATotalOrder) {
  // Comparing only the common prefix by collation, then the lengths, would make these three
  // a cycle ("c\xF4te" > "cotes" > "c\xF4tea" > "c\xF4te"); whole texts do not.
  const std::string texts[] = {"c\xF4te",
                               "cotes",
                               "c\xF4tea",
                               "COTE",
                               "cote",
                               "",
                               "a",
                               "\xC0"
                               "b",
                               "ab"};
  // The same antisymmetry and transitivity checks as for doubles, over every pair and triple of
  // texts, ignoring case.
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      EXPECT_EQ(Sign(CompareStrValues(a, b, true)), -Sign(CompareStrValues(b, a, true)))
          << a << " " << b;
      for (const std::string& c : texts) {
        bool ordered = CompareStrValues(a, b, true) > 0 || CompareStrValues(b, c, true) > 0 ||
                       CompareStrValues(a, c, true) <= 0;
        EXPECT_TRUE(ordered) << a << " " << b << " " << c;
      }
    }
  }
}

TEST(ArnoCompareTest, KeysCompareTheGivenFieldCountCaseSensitively) {
  auto table = Table();
  testing::RecordBuffer a(*table), b(*table);
  a.Set("S", "x").Set("I", "1");
  b.Set("S", "X").Set("I", "2");
  TArnoFieldList fields = {table->FindFieldDesc("I"), table->FindFieldDesc("S")};
  EXPECT_LT(CompareKeys(a.Data(), b.Data(), fields, 1), 0);
  EXPECT_EQ(CompareKeys(a.Data(), b.Data(), fields, 0), 0);
  b.Set("I", "1");
  EXPECT_GT(CompareKeys(a.Data(), b.Data(), fields), 0);
  EXPECT_EQ(CompareKeys(a.Data(), b.Data(), {}), 0);
}

}  // namespace
}  // namespace vz
