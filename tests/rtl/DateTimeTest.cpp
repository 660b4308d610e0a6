/*
 * Checks the calendar arithmetic behind TDateTime, a double whose whole part counts days from
 * 30/12/1899 and whose fraction is the time of day. It covers encoding and decoding dates and
 * times, TTimeStamp (a day number plus milliseconds of the day), and the ScopedClock override of
 * Now, Date and Time. kDayCases supplies known day numbers; other tests walk every day of four
 * centuries, refuse invalid inputs and check rounding to the millisecond.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rtl/Clock.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

// Day numbers checked against an independent proleptic Gregorian ordinal; weekday 1 is Sunday.
struct DayCase {
  int year, month, day;
  // Day 1 is 01/01/0001, so 30/12/1899 is day 693594, the value DateDelta gives TDateTime 0.
  int32_t dayNumber;
  int weekday;
};
const DayCase kDayCases[] = {
    {1, 1, 1, 1, 2},
    {1, 12, 31, 365, 2},
    {4, 2, 29, 1155, 1},
    {100, 3, 1, 36219, 2},
    {400, 12, 31, 146097, 1},
    {1600, 2, 29, 584082, 3},
    {1899, 12, 30, 693594, 7},
    {1900, 1, 1, 693596, 2},
    {1900, 3, 1, 693655, 5},
    {2000, 2, 29, 730179, 3},
    {2000, 3, 1, 730180, 4},
    {2024, 12, 31, 739251, 3},
    {9999, 12, 31, 3652059, 6},
};

TEST(DateTimeTest, DayNumbersRoundTrip) {
  for (const DayCase& c : kDayCases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    const TDateTime date = EncodeDate(c.year, c.month, c.day);
    // A date value is its day number shifted down by DateDelta.
    EXPECT_EQ(date, c.dayNumber - DateDelta);
    EXPECT_EQ(DateTimeToTimeStamp(date).Date, c.dayNumber);
    // The stamp is written here as {time, date}, milliseconds first.
    EXPECT_EQ(TimeStampToDateTime({0, c.dayNumber}), date);
    int y, m, d;
    DecodeDate(date, y, m, d);
    // Packs the date as yyyymmdd so one comparison shows the whole date on mismatch.
    EXPECT_EQ(y * 10000 + m * 100 + d, c.year * 10000 + c.month * 100 + c.day);
    EXPECT_EQ(DayOfWeek(date), c.weekday);
  }
}

TEST(DateTimeTest, EveryDayOfFourHundredYearsDecodesToItself) {
  TDateTime expected = EncodeDate(1800, 1, 1);
  for (int year = 1800; year < 2200; ++year) {
    for (int month = 1; month <= 12; ++month) {
      // The walk crosses 1800, 1900 and 2100, which are not leap years, and 2000, which is.
      for (int day = 1; day <= DaysInMonth(year, month); ++day) {
        int y, m, d;
        DecodeDate(expected, y, m, d);
        ASSERT_EQ(y * 10000 + m * 100 + d, year * 10000 + month * 100 + day);
        // Consecutive calendar days are consecutive whole numbers.
        expected += 1;
      }
    }
  }
}

TEST(DateTimeTest, InvalidDatesAndTimesAreRefused) {
  const int kBadDates[][3] = {{0, 1, 1},     {10000, 1, 1}, {2023, 2, 29}, {1900, 2, 29},
                              {2024, 13, 1}, {2024, 4, 31}, {2024, 1, 0}};
  for (const auto& d : kBadDates) {
    TDateTime result = 7;
    EXPECT_FALSE(TryEncodeDate(d[0], d[1], d[2], result));
    // A refused date leaves result unchanged.
    EXPECT_EQ(result, 7);
    EXPECT_THROW(EncodeDate(d[0], d[1], d[2]), EConvertError);
  }
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
}

// Milliseconds of the day survive the double: every value rounds back to the same stamp.
TEST(DateTimeTest, TimeStampsKeepMilliseconds) {
  struct Case {
    TDateTime value;
    int32_t date, time;
  };
  const Case kCases[] = {
      {0, DateDelta, 0},
      {0.5, DateDelta, MSecsPerDay / 2},
      {EncodeDate(2024, 5, 17) + EncodeTime(23, 59, 59, 999), 739023, MSecsPerDay - 1},
      // Before 30/12/1899 the fraction still counts forwards from midnight.
      {-1.25, DateDelta - 1, MSecsPerDay / 4},
      {-693593.0, 1, 0},
  };
  for (const Case& c : kCases) {
    const TTimeStamp stamp = DateTimeToTimeStamp(c.value);
    EXPECT_EQ(stamp.Date, c.date) << c.value;
    EXPECT_EQ(stamp.Time, c.time) << c.value;
    EXPECT_DOUBLE_EQ(TimeStampToDateTime(stamp), c.value);
  }
  TTimeStamp stamp;
  EXPECT_FALSE(TryDateTimeToTimeStamp(std::numeric_limits<double>::quiet_NaN(), stamp));
  // NaN and values far beyond year 9999 have no time stamp.
  EXPECT_FALSE(TryDateTimeToTimeStamp(1e300, stamp));
  // Day 0 and a time of MSecsPerDay lie outside the ranges, which start at day 1 and end at
  // MSecsPerDay - 1.
  EXPECT_THROW(TimeStampToDateTime({0, 0}), EConvertError);
  EXPECT_THROW(TimeStampToDateTime({MSecsPerDay, 5}), EConvertError);
}

TEST(DateTimeTest, DecodeTimeRoundsToTheMillisecond) {
  int h, n, s, ms;
  DecodeTime(EncodeDate(2020, 1, 1) + EncodeTime(13, 45, 30, 250), h, n, s, ms);
  EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + ms, 134530250);
  // One third of a day is 8 hours plus binary error, which rounding to the millisecond removes.
  DecodeTime(1.0 / 3, h, n, s, ms);  // 08:00:00.000 after rounding
  EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + ms, 80000000);
}

TEST(DateTimeTest, ScopedClocksNestAndRestore) {
  const TDateTime fixed = EncodeDate(2026, 6, 15) + EncodeTime(10, 30, 0, 0);
  {
    ScopedClock clock(fixed);
    EXPECT_EQ(Now(), fixed);
    EXPECT_EQ(Date(), EncodeDate(2026, 6, 15));
    EXPECT_DOUBLE_EQ(Time(), EncodeTime(10, 30, 0, 0));
    {
      // A ScopedClock also takes a function; the inner one overrides the outer until it goes out
      // of scope.
      ScopedClock inner([] { return 1.5; });
      EXPECT_EQ(Now(), 1.5);
    }
    EXPECT_EQ(Now(), fixed);
  }
  // With every scope closed, Now reads the real clock again.
  EXPECT_GT(Now(), EncodeDate(2020, 1, 1));
}

}  // namespace
}  // namespace vz
