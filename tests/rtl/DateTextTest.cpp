/*
 * Checks parsing and formatting of dates and times as text under TFormatSettings: TryStrToDate,
 * TryStrToTime, StrToDateTime, FormatDateTime and the short DateToStr, TimeToStr and DateTimeToStr
 * forms. Default settings read day first with '/' and, as the expected strings show, Italian day
 * and month names; helper functions build variants that change the date order, separator or
 * two-digit-year window. The fixture installs a ScopedClock for each test, so a date without a
 * year or with two digits resolves against a fixed today rather than the real clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "rtl/Clock.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

// Two-digit years and dates without a year depend on today; the tests fix it at 15/06/2026.
class DateTextTest : public testing::Test {
 protected:
  // Fixed at 10:00 on 15/06/2026; the clock returns to the previous one when the fixture is
  // destroyed.
  ScopedClock clock_{EncodeDate(2026, 6, 15) + EncodeTime(10, 0, 0, 0)};
};

TFormatSettings MonthFirst() {
  TFormatSettings fs;
  fs.ShortDateFormat = "mm/dd/yyyy";
  return fs;
}

TFormatSettings YearFirstWithDashes() {
  TFormatSettings fs;
  fs.ShortDateFormat = "yyyy-mm-dd";
  fs.DateSeparator = '-';
  return fs;
}

TFormatSettings CurrentCentury() {
  TFormatSettings fs;
  // A window of 0 puts every two-digit year in the current century, so 99 reads as 2099.
  fs.TwoDigitYearCenturyWindow = 0;
  return fs;
}

// One text with the settings to parse it under and the date it must give.
struct DateCase {
  const char* text;
  TFormatSettings settings;
  int year, month, day;  // year 0: not a date
};

TEST_F(DateTextTest, StrToDateReadsTheSettingsOrderAndWindow) {
  const TFormatSettings it;
  // With today in 2026 and a window starting 50 years back, two-digit years run from 1976 to 2075:
  // 76 gives 1976, 75 gives 2075 and 5 gives 2005. A trailing time, a stray character, a wrong
  // separator or an empty field makes the whole text fail.
  const DateCase kCases[] = {
      {"17/05/2024", it, 2024, 5, 17},
      {"  1/2/2024 ", it, 2024, 2, 1},
      {"17/05/24", it, 2024, 5, 17},
      {"17/05/76", it, 1976, 5, 17},  // the window starts 50 years back
      {"17/05/75", it, 2075, 5, 17},
      {"1/1/5", it, 2005, 1, 1},
      {"17/05/0999", it, 999, 5, 17},
      {"17/05", it, 2026, 5, 17},  // no year: the current one
      {"29/02/2024", it, 2024, 2, 29},
      {"05/17/2024", MonthFirst(), 2024, 5, 17},
      {"05/17", MonthFirst(), 2026, 5, 17},
      {"2024-05-17", YearFirstWithDashes(), 2024, 5, 17},
      {"17/05/99", CurrentCentury(), 2099, 5, 17},
      {"29/02/2023", it, 0, 0, 0},
      {"32/01/2024", it, 0, 0, 0},
      {"17/13/2024", it, 0, 0, 0},
      {"17-05-2024", it, 0, 0, 0},
      {"17/05/2024x", it, 0, 0, 0},
      {"17//2024", it, 0, 0, 0},
      {"17/05/", it, 0, 0, 0},
      {"", it, 0, 0, 0},
      {"17/05/2024 10:00", it, 0, 0, 0},
      {"17/05/2024", MonthFirst(), 0, 0, 0},
      {"0000000017/05/2024", it, 0, 0, 0},
  };
  for (const DateCase& c : kCases) {
    SCOPED_TRACE(c.text);
    // Seeded with -1 so the check below also proves a failed parse leaves result untouched.
    TDateTime result = -1;
    const bool ok = TryStrToDate(c.text, result, c.settings);
    ASSERT_EQ(ok, c.year != 0);
    EXPECT_EQ(result, ok ? EncodeDate(c.year, c.month, c.day) : -1);
  }
}

TEST_F(DateTextTest, StrToTimeReadsSeparatorsFractionsAndMarkers) {
  struct Case {
    const char* text;
    int hour, min, sec, msec;  // hour -1: not a time
  };
  const Case kCases[] = {
      {"13:45", 13, 45, 0, 0},        {"13:45:30", 13, 45, 30, 0}, {"13:45:30,25", 13, 45, 30, 250},
      {" 9:05 ", 9, 5, 0, 0},         {"12:00 AM", 0, 0, 0, 0},    {"12:00 pm", 12, 0, 0, 0},
      {"1:00PM", 13, 0, 0, 0},        {"7:15 a", 7, 15, 0, 0},     {"24:00", -1, 0, 0, 0},
      {"13:60", -1, 0, 0, 0},         {"13", -1, 0, 0, 0},         {"13:45 PM", -1, 0, 0, 0},
      {"13:45:30,2500", -1, 0, 0, 0}, {"13.45", -1, 0, 0, 0},      {"13:45x", -1, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    TDateTime result;
    // The fraction after ',' holds at most three digits of milliseconds, so ",25" is 250 ms and
    // ",2500" fails; with an AM or PM marker an hour above 12 is refused.
    ASSERT_EQ(TryStrToTime(c.text, result), c.hour >= 0);
    if (c.hour >= 0) {
      EXPECT_DOUBLE_EQ(result, EncodeTime(c.hour, c.min, c.sec, c.msec));
    }
  }
}

TEST_F(DateTextTest, StrToDateTimeTakesDateTimeOrEither) {
  EXPECT_DOUBLE_EQ(StrToDateTime("17/05/2024 13:45:30"),
                   EncodeDate(2024, 5, 17) + EncodeTime(13, 45, 30, 0));
  EXPECT_EQ(StrToDateTime("17/05/2024"), EncodeDate(2024, 5, 17));
  EXPECT_DOUBLE_EQ(StrToDateTime("13:45"), EncodeTime(13, 45, 0, 0));
  // Before 30/12/1899 the time is subtracted, so that its fraction still reads forwards.
  const TDateTime old = StrToDateTime("01/01/1800 06:00");
  // The hour must still decode as 6 for this negative value, and the date must still print as the
  // day parsed.
  int h, n, s, ms;
  DecodeTime(old, h, n, s, ms);
  EXPECT_EQ(h, 6);
  EXPECT_EQ(DateToStr(old), "01/01/1800");
}

TEST_F(DateTextTest, ConversionErrorsQuoteTheText) {
  const struct {
    TDateTime (*convert)(const std::string&, const TFormatSettings&);
    const char* message;
  } kCases[] = {
      {StrToDate, "'31/02/2024 \xC3\xA8' is not a valid date"},
      {StrToTime, "'31/02/2024 \xC3\xA8' is not a valid time"},
      {StrToDateTime, "'31/02/2024 \xC3\xA8' is not a valid date and time"},
  };
  for (const auto& c : kCases) {
    try {
      c.convert("31/02/2024 \xE8", TFormatSettings::Italian());  // 0xE8 is "è" in Windows-1252
      // Reached only if no exception was thrown; the expected message names the failing case.
      ADD_FAILURE() << c.message;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

struct FormatCase {
  const char* format;
  const char* expected;
};

TEST_F(DateTextTest, FormatDateTimeTokens) {
  const TDateTime value = EncodeDate(2024, 5, 17) + EncodeTime(9, 5, 3, 7);  // a Friday
  // Tokens ignore case, quoted text is copied literally and an unclosed quote runs to the end;
  // ddddd and dddddd give the short and long date, t and tt the short and long time, and c the
  // short date with the long time.
  const FormatCase kCases[] = {
      {"dd/mm/yyyy", "17/05/2024"},
      {"d/m/yy", "17/5/24"},
      {"DD/MM/YYYY", "17/05/2024"},
      {"ddd dddd", "ven venerd\xEC"},
      {"mmm mmmm", "mag maggio"},
      {"hh:nn:ss.zzz", "09:05:03.007"},
      {"h:n:s z", "9:5:3 7"},
      {"h:mm", "9:05"},  // m right after an hour is the minute
      {"hh:nn am/pm", "09:05 am"},
      {"h AM/PM", "9 AM"},
      {"h a/p", "9 a"},
      {"'dd' \"mm\" yyyy", "dd mm 2024"},
      {"c", "17/05/2024 09:05:03"},
      {"ddddd", "17/05/2024"},
      {"dddddd", "venerd\xEC 17 maggio 2024"},
      {"t|tt", "09:05|09:05:03"},
      {"yyyy 'is' yy", "2024 is 24"},
      {"'unclosed", "unclosed"},
  };
  for (const FormatCase& c : kCases)
    EXPECT_EQ(FormatDateTime(c.format, value), c.expected) << c.format;
}

TEST_F(DateTextTest, FormatDateTimeTwelveHourClockAndSettings) {
  const FormatCase kAfternoon[] = {
      {"h:nn am/pm", "9:05 pm"}, {"hh:nn", "21:05"}, {"h:nn a/p", "9:05 p"}};
  const TDateTime evening = EncodeTime(21, 5, 0, 0);
  // 21:05 shows as 9 with an am/pm or a/p marker but stays 21 in plain hh.
  for (const FormatCase& c : kAfternoon) EXPECT_EQ(FormatDateTime(c.format, evening), c.expected);
  // The 12-hour clock shows 12 for both midnight and noon, never 0.
  EXPECT_EQ(FormatDateTime("h:nn am/pm", EncodeTime(0, 30, 0, 0)), "12:30 am");
  EXPECT_EQ(FormatDateTime("h:nn am/pm", EncodeTime(12, 30, 0, 0)), "12:30 pm");

  TFormatSettings fs;
  fs.DateSeparator = '-';
  fs.TimeSeparator = '.';
  fs.TimeAMString = "mattina";
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn ampm", EncodeDate(2024, 5, 17) + 0.25, fs),
            "17-05-2024 06.00 mattina");
}

TEST_F(DateTextTest, ShortFormsAndRoundTrips) {
  const TDateTime midnight = EncodeDate(2024, 5, 17);
  EXPECT_EQ(DateToStr(midnight), "17/05/2024");
  EXPECT_EQ(DateTimeToStr(midnight), "17/05/2024");  // midnight leaves the time out
  // 0.75 of a day is 18 hours.
  EXPECT_EQ(TimeToStr(0.75), "18:00:00");
  // Values no calendar holds (NaN, beyond year 9999) format as zeros instead of failing.
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy ddd hh:nn", std::nan("")), "00/00/0000  00:00");
  // 1e12 days lies far past year 9999.
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", 1e12), "00/00/0000");
  const TDateTime kValues[] = {midnight + EncodeTime(23, 59, 59, 0), EncodeDate(1, 1, 1),
                               EncodeDate(9999, 12, 31) + 0.5, EncodeDate(1899, 12, 30) + 0.125};
  for (TDateTime value : kValues) {
    // Each value must survive formatting and reparsing under the default day-first settings, then
    // under month-first ones; the streamed text labels a failure.
    EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(value)), value) << DateTimeToStr(value);
    const TFormatSettings us = MonthFirst();
    EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(value, us), us), value);
  }
}

}  // namespace
}  // namespace vz
