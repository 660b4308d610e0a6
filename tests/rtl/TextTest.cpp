/*
 * Checks the text helpers: single-byte and UTF-16 case mapping, dictionary-order comparison with
 * and without case, case-blind equality, and trimming. Most cases run the same input through both
 * the byte-string and the wide functions, converting with AnsiToWide, WideToAnsi or WideToUtf8, so
 * the two families must agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace std::string_literals;

#include "rtl/Text.h"

namespace vz {
namespace {

TEST(TextTest, AnsiCaseFollowsWindows1252Pairs) {
  struct Case {
    std::string lower;
    std::string upper;
  };
  const Case kCases[] = {
      {"abc xyz 123", "ABC XYZ 123"},
      {"\xE0\xE8\xE9\xEC\xF2\xF9", "\xC0\xC8\xC9\xCC\xD2\xD9"},  // àèéìòù
      {"\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F"},                  // šœžÿ
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(AnsiUpperCase(c.lower), c.upper);
    EXPECT_EQ(AnsiLowerCase(c.upper), c.lower);
  }
  // Letters whose partner is missing from the code page keep their byte.
  for (const char* same : {"\xDF", "\xB5", "\x83", "\x80", "\xD7\xF7"}) {
    EXPECT_EQ(AnsiUpperCase(same), same);
    EXPECT_EQ(AnsiLowerCase(same), same);
  }
  // The single-character form maps the same way as the string form.
  EXPECT_EQ(AnsiUpperChar('\xE0'), '\xC0');
}

TEST(TextTest, WideCaseKeepsLengthAndHandlesSurrogates) {
  // ß stays as it is, since the functions keep the length of the text.
  EXPECT_EQ(WideUpperCase(u"àbaco ß ÿ"), u"ÀBACO ß Ÿ");
  EXPECT_EQ(WideLowerCase(u"ÀBACO Σ"), u"àbaco σ");
  EXPECT_EQ(WideUpperCase(u"\U00010428"), u"\U00010400");  // Deseret, outside the BMP
  const std::u16string lone(1, char16_t(0xD800));
  // A lone surrogate passes through unchanged rather than being rejected.
  EXPECT_EQ(WideUpperCase(lone), lone);
}

TEST(TextTest, ItalianOrderWithAndWithoutCase) {
  // Expected order; `sameWithoutCase` marks an entry equal to its predecessor when case
  // is ignored.
  struct Case {
    const char16_t* word;
    bool sameWithoutCase;
  };
  const Case kOrder[] = {{u"àbaco", false}, {u"abete", false}, {u"Abete", true}, {u"Zeta", false}};
  for (size_t i = 1; i < std::size(kOrder); ++i) {
    const std::u16string a = kOrder[i - 1].word, b = kOrder[i].word;
    SCOPED_TRACE(WideToUtf8(a) + " / " + WideToUtf8(b));
    // With case, each pair must be strictly ordered in both directions, abete before Abete
    // included.
    EXPECT_LT(WideCompareStr(a, b), 0);
    EXPECT_GT(WideCompareStr(b, a), 0);
    EXPECT_LT(AnsiCompareStr(WideToAnsi(a), WideToAnsi(b)), 0);
    // Without case only abete and Abete compare equal, and the other pairs must give exactly -1,
    // not just any negative number.
    const int expected = kOrder[i].sameWithoutCase ? 0 : -1;
    EXPECT_EQ(WideCompareText(a, b), expected);
    EXPECT_EQ(AnsiCompareText(WideToAnsi(a), WideToAnsi(b)), expected);
  }
}

TEST(TextTest, SortingByTheComparatorGivesDictionaryOrder) {
  std::vector<std::string> words = {"Zeta",
                                    "\xE9"
                                    "clair",
                                    "Abete",
                                    "zebra",
                                    "abete",
                                    "\xE0"
                                    "baco",
                                    "Eclair",
                                    "b"};
  // The with-case comparator keeps words with the same base letters together in dictionary order
  // rather than byte order, and puts the lowercase form first when two words differ only in case.
  std::sort(words.begin(), words.end(),
            [](const std::string& a, const std::string& b) { return AnsiCompareStr(a, b) < 0; });
  const std::vector<std::string> expected = {
      "\xE0"
      "baco",
      "abete",
      "Abete",
      "b",
      "Eclair",
      "\xE9"
      "clair",
      "zebra",
      "Zeta"};
  EXPECT_EQ(words, expected);
  // Empty strings compare equal and sort before any text.
  EXPECT_EQ(AnsiCompareStr("", ""), 0);
  EXPECT_LT(AnsiCompareStr("", "a"), 0);
  EXPECT_EQ(AnsiCompareText("CAFF\xC8", "caff\xE8"), 0);
  // Folding case does not remove accents, so plain and accented forms stay different.
  EXPECT_NE(AnsiCompareText("caffe", "caff\xE8"), 0);  // accents still count
}

TEST(TextTest, IgnoresCaseOnly) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case kCases[] = {
      {"RecId", "RECID", true},
      {"citt\xE0", "CITT\xC0", true},
      {"citta", "citt\xE0", false},
      {"abc", "abcd", false},
      {"", "", true},
      {"\xFF", "\x9F", true},
  };
  for (const Case& c : kCases) {
    // SameText must give the same answer for the bytes and for their wide conversion.
    EXPECT_EQ(SameText(std::string_view(c.a), std::string_view(c.b)), c.same) << c.a;
    EXPECT_EQ(SameText(AnsiToWide(c.a), AnsiToWide(c.b)), c.same) << c.a;
  }
}

TEST(TextTest, RemovesControlCharactersAndBlanksAtTheEnds) {
  struct Case {
    std::string text, both, left, right;
  };
  const Case kCases[] = {
      {"  a b  ", "a b", "a b  ", "  a b"},
      {"\t\r\na\0"s, "a", "a\0"s, "\t\r\na"},
      {"   ", "", "", ""},
      {"", "", "", ""},
      {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},  // no-break space is not a blank
  };
  for (const Case& c : kCases) {
    // Control characters and blanks, a zero byte included, are removed from the trimmed ends only,
    // so TrimLeft keeps the trailing zero byte.
    EXPECT_EQ(Trim(c.text), c.both);
    EXPECT_EQ(TrimLeft(c.text), c.left);
    EXPECT_EQ(TrimRight(c.text), c.right);
    EXPECT_EQ(Trim(AnsiToWide(c.text)), AnsiToWide(c.both));
    EXPECT_EQ(TrimLeft(AnsiToWide(c.text)), AnsiToWide(c.left));
    EXPECT_EQ(TrimRight(AnsiToWide(c.text)), AnsiToWide(c.right));
  }
}

}  // namespace
}  // namespace vz
