#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "ArnoCursorFixture.h"
#include "storage/ArnoCompare.h"

namespace vz {
namespace {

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

int Sign(int value) {
  return (value > 0) - (value < 0);
}

struct Case {
  const char* field;
  const char* a;
  const char* b;
  bool caseInsensitive;
  bool rightAligned;
  int expected;  // sign
};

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
    testing::RecordBuffer a(*table), b(*table);
    a.Set(c.field, c.a);
    b.Set(c.field, c.b);
    TArnoField field = *table->FindFieldDesc(c.field);
    field.RightAligned = c.rightAligned;
    EXPECT_EQ(Sign(CompareFieldValues(a.Data() + field.Offset, b.Data() + field.Offset, field,
                                      c.caseInsensitive)),
              c.expected);
    EXPECT_EQ(Sign(CompareFieldValues(b.Data() + field.Offset, a.Data() + field.Offset, field,
                                      c.caseInsensitive)),
              -c.expected);
  }
}

TEST(ArnoCompareTest, FloatsIncludingNaNFormATotalOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {3, nan, -inf, 0.0, -0.0, nan, 1e300, -2, inf, nan, 3};
  auto table = Table();
  std::vector<std::unique_ptr<testing::RecordBuffer>> owned;
  const TArnoField& field = *table->FindFieldDesc("F");
  for (double v : values) {
    owned.push_back(std::make_unique<testing::RecordBuffer>(*table));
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
        bool ordered = cmp(i, j) > 0 || cmp(j, k) > 0 || cmp(i, k) <= 0;
        EXPECT_TRUE(ordered) << i << " " << j << " " << k;
      }
    }
  }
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
