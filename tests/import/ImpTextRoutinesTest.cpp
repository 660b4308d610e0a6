// ReplaceText and DateTimeFromText on their own, as the value conversion of an import calls them.
#include <gtest/gtest.h>

#include "ExpFixture.h"
#include "import/ImpTextRoutines.h"
#include "rtl/Clock.h"

namespace vz::test {
namespace {

// Fields are text, pattern, replacement, ignoreCase and replaceAll. An empty pattern leaves the
// text unchanged, matches do not overlap (aaa with aa gives ba), and replaceAll false stops after
// the first match.
TEST(ImpTextRoutinesTest, ReplaceText) {
  struct ReplaceCase {
    const char* text;
    const char* pattern;
    const char* replacement;
    bool ignoreCase, replaceAll;
    const char* expected;
  };
  const ReplaceCase kCases[] = {
      {"aXbx", "x", "y", true, true, "ayby"},
      {"aXbx", "x", "y", true, false, "aybx"},
      {"aXbx", "x", "y", false, true, "aXby"},
      {"abc", "", "y", true, true, "abc"},
      {"aaa", "aa", "b", false, true, "ba"},
      {"Citt\xC0 citt\xE0", "CITT\xC0", "X", true, true, "X X"},
      {"abc", "abc", "", false, false, ""},
      {"xyz", "q", "r", false, true, "xyz"},
  };
  for (const ReplaceCase& c : kCases) {
    EXPECT_EQ(ReplaceText(c.text, c.pattern, c.replacement, c.ignoreCase, c.replaceAll), c.expected)
        << c.text << " / " << c.pattern;
  }
}

TEST(ImpTextRoutinesTest, DateTimeFromText) {
  // The fixed clock makes two-digit years resolve the same on every run: 04 gives 2004 and 80
  // gives 1980.
  ScopedClock clock(EncodeDate(2026, 12, 12));
  struct DateCase {
    const char* value;
    const char* mask;
    char separator1, separator2;
    const char* expected;  // described, or "error: " and the message
  };
  // Mask letters match in any case, and a single D or M accepts a single digit. Both the Italian
  // and the English month name resolve. A time alone keeps the day of the 1899 base. A month of
  // 13, an unknown month name or empty text also give that base without error. February 31, 24:00
  // and a non-numeric day throw.
  const DateCase kCases[] = {
      {"5/3/2004", "DD/MM/YYYY", ' ', ' ', "Date:2004-03-05 00:00:00"},
      {"05/03/2004", "dd/mm/yyyy", ' ', ' ', "Date:2004-03-05 00:00:00"},
      {"05-MAR-04", "DD-MMM-YY", '-', ':', "Date:2004-03-05 00:00:00"},
      {"05-mar-80", "DD-MMM-YY", '-', ':', "Date:1980-03-05 00:00:00"},
      {"5 marzo 2004", "D MMMMM YYYY", ' ', ' ', "Date:2004-03-05 00:00:00"},
      {"5 December 2004", "D MMMMMMMM YYYY", ' ', ' ', "Date:2004-12-05 00:00:00"},
      {"2004-03-05 10:30:15", "YYYY-MM-DD HH:NN:SS", '-', ' ', "Date:2004-03-05 10:30:15"},
      {"10:30 PM", "HH:NN", ' ', ' ', "Date:1899-12-30 22:30:00"},
      {"10:30", "HH:NN", ' ', ' ', "Date:1899-12-30 10:30:00"},
      {"5/13/2004", "DD/MM/YYYY", ' ', ' ', "Date:1899-12-30 00:00:00"},
      {"5/xyz/2004", "DD/MMM/YYYY", ' ', ' ', "Date:1899-12-30 00:00:00"},
      {"", "DD/MM/YYYY", ' ', ' ', "Date:1899-12-30 00:00:00"},
      {"31/02/2004", "DD/MM/YYYY", ' ', ' ', "error: Invalid argument to date encode"},
      {"24:00", "HH:NN", ' ', ' ', "error: Invalid argument to time encode"},
      {"xx/03/2004", "DD/MM/YYYY", ' ', ' ', "error: 'xx' is not a valid integer value"},
  };
  for (const DateCase& c : kCases) {
    std::string got;
    try {
      got = Describe(Variant::FromDate(DateTimeFromText(c.value, c.mask, c.separator1, c.separator2,
                                                        TFormatSettings::Italian())));
    } catch (const Exception& e) {
      got = std::string("error: ") + e.what();
    }
    EXPECT_EQ(got, c.expected) << c.value << " / " << c.mask;
  }
}

// The afternoon marker comes from TimePMString and is compared with case: pm adds 12 hours, while
// PM is not recognised and leaves 10:30.
TEST(ImpTextRoutinesTest, AfternoonDesignatorOfTheSettings) {
  TFormatSettings fs = TFormatSettings::Italian();
  fs.TimePMString = "pm";
  EXPECT_DOUBLE_EQ(DateTimeFromText("10:30 pm", "HH:NN", ' ', ' ', fs), EncodeTime(22, 30, 0, 0));
  EXPECT_DOUBLE_EQ(DateTimeFromText("10:30 PM", "HH:NN", ' ', ' ', fs), EncodeTime(10, 30, 0, 0));
}

}  // namespace
}  // namespace vz::test
