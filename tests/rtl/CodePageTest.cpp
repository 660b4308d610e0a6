/*
 * Checks the text conversions between the single-byte ANSI page, UTF-16 wide strings, UTF-8 and
 * the OEM page, and conversion from a numbered code page. The round-trip and mapping tests pass
 * every byte through AnsiToWide, WideToAnsi, AnsiToUtf8, Utf8ToWide and Utf8ToAnsi. WideToAnsi and
 * Utf8ToAnsi report through their bool out-parameter whether any character had to become a
 * question mark. One test uses ICU's windows-1252 converter as an independent reference; the
 * others compare against literal expected strings.
 */
#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <unicode/utypes.h>

#include <cstring>
#include <memory>

#include "rtl/Exception.h"
#include "rtl/Text.h"

namespace vz {
namespace {

// Builds a one-byte string; char(b) keeps the byte pattern for 128-255 whether char is signed or
// not.
std::string Byte(int b) {
  return std::string(1, char(b));
}

TEST(CodePageTest, EveryAnsiByteRoundTripsThroughWideAndUtf8) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::u16string wide = AnsiToWide(Byte(b));
    // Every byte, the C1 range included, must give exactly one UTF-16 unit; ASSERT ends the test
    // at the first byte that does not.
    ASSERT_EQ(wide.size(), 1u);
    // Reset to false before each call so the EXPECT_TRUE below proves the call set it, rather than
    // an earlier value surviving.
    bool lossless = false;
    EXPECT_EQ(WideToAnsi(wide, &lossless), Byte(b));
    EXPECT_TRUE(lossless);
    const std::string utf8 = AnsiToUtf8(Byte(b));
    EXPECT_EQ(Utf8ToWide(utf8), wide);
    lossless = false;
    EXPECT_EQ(Utf8ToAnsi(utf8, &lossless), Byte(b));
    EXPECT_TRUE(lossless);
  }
}

TEST(CodePageTest, AnsiBytesMapToTheirWindowsCharacters) {
  struct Case {
    int byte;
    char16_t wide;
    const char* utf8;
  };
  const Case kCases[] = {
      {0x00, u'\0', "\0"},        {0x41, u'A', "A"}, {0x7F, 0x007F, "\x7F"},     {0x80, u'€', "€"},
      {0x81, 0x0081, "\xC2\x81"}, {0x8A, u'Š', "Š"}, {0x8D, 0x008D, "\xC2\x8D"}, {0x92, u'’', "’"},
      {0x9D, 0x009D, "\xC2\x9D"}, {0x9F, u'Ÿ', "Ÿ"}, {0xA0, 0x00A0, "\xC2\xA0"}, {0xE0, u'à', "à"},
      {0xFF, u'ÿ', "ÿ"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(AnsiToWide(Byte(c.byte)), std::u16string(1, c.wide));
    // strlen of the "\0" literal is 0, so byte 0 gets an explicit length of 1 to compare against a
    // one-byte string holding NUL.
    EXPECT_EQ(AnsiToUtf8(Byte(c.byte)), std::string(c.utf8, c.byte == 0 ? 1 : strlen(c.utf8)));
  }
}

// Every byte of 0x80-0x9F that Windows-1252 defines (27 of them), against ICU's own table of
// the page; a byte ICU leaves unmapped must stay its C1 control.
TEST(CodePageTest, Windows1252HighControlsRangeMatchesIcu) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, void (*)(UConverter*)> icu(ucnv_open("windows-1252", &status),
                                                         ucnv_close);
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  // The stop callback makes ICU report an error for an unmapped byte instead of substituting a
  // character, which is how the failure branch below finds the bytes the page leaves undefined.
  ucnv_setToUCallBack(icu.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  int defined = 0;
  for (int b = 0x80; b <= 0x9F; ++b) {
    SCOPED_TRACE(b);
    const char byte = char(b);
    UChar wide[4] = {};
    // Reset for each byte, because an ICU call made with a failure status already set returns at
    // once without converting.
    status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(icu.get(), wide, 4, &byte, 1, &status);
    // A byte ICU cannot map is expected to pass through as the same code point, e.g. byte 0x81
    // becomes U+0081.
    if (U_FAILURE(status) || length != 1) {
      EXPECT_EQ(AnsiToWide(Byte(b)), std::u16string(1, char16_t(b)));
      continue;
    }
    ++defined;
    EXPECT_EQ(AnsiToWide(Byte(b)), std::u16string(1, char16_t(wide[0])));
  }
  EXPECT_GE(defined, 27);
}

TEST(CodePageTest, CharactersOutsideWindows1252BecomeQuestionMarks) {
  struct Case {
    std::u16string wide;
    std::string ansi;
  };
  const Case kCases[] = {
      {u"Ā", "?"},                                         // Latin Extended-A, not in the code page
      {u"a\U0001F600b", "a?b"},                            // a surrogate pair is one character
      {std::u16string(1, char16_t(0xD800)) + u"x", "?x"},  // lone surrogate
      {u"€uro", "\x80uro"},
  };
  for (const Case& c : kCases) {
    // Starts true so that a false result shows the call cleared it.
    bool lossless = true;
    EXPECT_EQ(WideToAnsi(c.wide, &lossless), c.ansi);
    // No input holds a literal '?', so a question mark in the output means a substitution happened
    // and lossless must then be false.
    EXPECT_EQ(lossless, c.ansi.find('?') == std::string::npos);
  }
}

TEST(CodePageTest, InvalidUtf8IsReplacedNotDropped) {
  EXPECT_EQ(Utf8ToWide("a\xFF"
                       "b"),
            u"a\uFFFDb");
  // A lead byte with no continuation at the end of input still yields one U+FFFD.
  EXPECT_EQ(Utf8ToWide("\xC3"), u"\uFFFD");  // truncated sequence at the end
  bool lossless = true;
  EXPECT_EQ(Utf8ToAnsi("a\xFF", &lossless), "a?");
  EXPECT_FALSE(lossless);
  // A lone low surrogate becomes U+FFFD, whose UTF-8 form is the three bytes shown.
  EXPECT_EQ(WideToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

TEST(CodePageTest, OemAndAnsiConvertByteForByte) {
  struct Case {
    int oem;
    int ansi;
  };
  // 850 -> 1252: accented letters move; box drawing and the dotless i have no 1252 form.
  const Case kOemToAnsi[] = {
      {0x41, 0x41}, {0x1A, 0x1A}, {0x7F, 0x7F}, {0x85, 0xE0}, {0x8A, 0xE8},
      {0x80, 0xC7}, {0xB3, '?'},  {0xD5, '?'},  {0xF8, 0xB0}, {0xE1, 0xDF},
  };
  for (const Case& c : kOemToAnsi) {
    SCOPED_TRACE(c.oem);
    EXPECT_EQ(OemToAnsi(Byte(c.oem)), Byte(c.ansi));
  }
  EXPECT_EQ(AnsiToOem("\xE0\xE8\xC7"), "\x85\x8A\x80");
  EXPECT_EQ(AnsiToOem("\x80"), "?");  // the euro sign is not in code page 850

  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  // All 256 OEM bytes are converted in one call; the output must stay one byte per input byte.
  const std::string ansi = OemToAnsi(all);
  ASSERT_EQ(ansi.size(), all.size());
  for (int b = 0; b < 256; ++b) {
    // Bytes whose conversion gave '?' cannot round-trip, so only the others are converted back and
    // compared.
    if (ansi[b] != '?') {
      EXPECT_EQ(AnsiToOem(ansi.substr(b, 1)), Byte(b)) << b;
    }
  }
}

TEST(CodePageTest, CodePageToWideUsesTheNamedWindowsPage) {
  struct Case {
    int codePage;
    std::string bytes;
    std::u16string wide;
  };
  const Case kCases[] = {
      {1250, "\x8A\xE8", u"Šč"},      {1251, "\xC0\xFF", u"Ая"},
      {1252, "\x80\x81", u"€\u0081"}, {1253, "\xC1", u"Α"},
      {437, "\x82\xB3", u"é│"},       {850, "\x85", u"à"},
      {10000, "\x80\x8E", u"Äé"},     {65001, "\xC3\xA0", u"à"},
      {932, "\x82\xA0", u"あ"},       {1257, "", u""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.codePage);
    EXPECT_EQ(CodePageToWide(c.bytes, c.codePage), c.wide);
  }
  // A page number the library does not know raises EConvertError rather than returning empty text.
  EXPECT_THROW(CodePageToWide("x", 4242), EConvertError);
}

}  // namespace
}  // namespace vz
