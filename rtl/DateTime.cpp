/*
 * Converts between calendar dates, day numbers, milliseconds of the day and the TDateTime double.
 * Dates go through DayNumber and SplitDayNumber, offset by DateDelta, and times are millisecond
 * counts divided by MSecsPerDay. The decoders go through TryDateTimeToTimeStamp, which rounds to
 * the millisecond, so they agree on values near the end of a day.
 */
#include "rtl/DateTime.h"

#include <cmath>
#include <cstdio>

#include "rtl/Exception.h"

namespace vz {
namespace {

// Days before each month in a common year; the leap day is added in DayNumber.
constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

int32_t DayNumber(int year, int month, int day) {
  const int y = year - 1;
  // Days of the whole years before `year`, then of the months before `month`, then `day`: year 1,
  // month 1, day 1 gives 0 + 0 + 1 = 1.
  int32_t days = y * 365 + y / 4 - y / 100 + y / 400 + kDaysBeforeMonth[month - 1] + day;
  if (month > 2 && IsLeapYear(year)) ++days;
  return days;
}

// Splits a day number of 1..MaxDayNumber into year, month and day by whole 400-, 100-, 4- and
// 1-year cycles; the last year of the 100- and 1-year cycles is one day longer, hence the caps.
void SplitDayNumber(int32_t dayNumber, int& year, int& month, int& day) {
  int32_t t = dayNumber - 1;
  year = 1 + 400 * (t / 146097);
  t %= 146097;
  int32_t centuries = t / 36524;
  // Day 146097 leaves t = 146096: 4 centuries are capped to 3 (year 301, t 36524), 24 four-year
  // cycles give year 397 and t 1460, 4 years are capped to 3 (year 400, t 365), and the month loop
  // ends on day 31 of December.
  if (centuries == 4) centuries = 3;
  year += 100 * centuries;
  t -= centuries * 36524;
  year += 4 * (t / 1461);
  t %= 1461;
  int32_t years = t / 365;
  if (years == 4) years = 3;
  year += years;
  t -= years * 365;
  month = 1;
  while (month < 12 && t >= DaysInMonth(year, month)) t -= DaysInMonth(year, month++);
  day = t + 1;
}

}  // namespace

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
  if (day < 1 || day > DaysInMonth(year, month)) return false;
  // Year 1, month 1, day 1 gives 1 - 693594 = -693593, MinDateTime.
  result = DayNumber(year, month, day) - DateDelta;
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime result;
  if (!TryEncodeDate(year, month, day, result))
    throw EConvertError("Invalid argument to date encode");
  return result;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  TTimeStamp stamp;
  if (!TryDateTimeToTimeStamp(value, stamp) || stamp.Date < 1 || stamp.Date > MaxDayNumber) {
    year = month = day = 0;
    return;
  }
  SplitDayNumber(stamp.Date, year, month, day);
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result) {
  if (hour < 0 || hour >= 24 || min < 0 || min >= 60 || sec < 0 || sec >= 60 || msec < 0 ||
      msec >= 1000)
    return false;
  // The count is at most 86,399,999, inside int; noon gives 43,200,000 / 86,400,000 = 0.5.
  result = static_cast<double>(((hour * 60 + min) * 60 + sec) * 1000 + msec) / MSecsPerDay;
  return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  TDateTime result;
  if (!TryEncodeTime(hour, min, sec, msec, result))
    throw EConvertError("Invalid argument to time encode");
  return result;
}

void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec) {
  TTimeStamp stamp;
  // A value that cannot be stamped decodes as midnight.
  int32_t t = TryDateTimeToTimeStamp(value, stamp) ? stamp.Time : 0;
  msec = t % 1000;
  t /= 1000;
  sec = t % 60;
  t /= 60;
  min = t % 60;
  hour = t / 60;
}

int DayOfWeek(TDateTime value) {
  TTimeStamp stamp;
  if (!TryDateTimeToTimeStamp(value, stamp) || stamp.Date < 1 || stamp.Date > MaxDayNumber)
    return 0;
  // Day 7 gives 0 + 1 = 1, Sunday, and day 1 gives 2, Monday.
  return stamp.Date % 7 + 1;  // day 1 was a Monday
}

bool TryDateTimeToTimeStamp(TDateTime value, TTimeStamp& result) {
  // The bound keeps the millisecond count inside int64 and the day number inside int32.
  if (!std::isfinite(value) || std::fabs(value) > 2.0e9) return false;
  // Rounding can carry into the next day: 0.9999999999 becomes 86,400,000 ms, which is day
  // DateDelta + 1 at midnight.
  const int64_t ms = std::llround(value * MSecsPerDay);
  // Division truncates toward zero, so -1.25 (ms -108,000,000) gets day DateDelta - 1 and, from
  // the absolute value below, time 21,600,000.
  const int64_t date = DateDelta + ms / MSecsPerDay;
  if (date < INT32_MIN || date > INT32_MAX) return false;
  result.Date = static_cast<int32_t>(date);
  result.Time = static_cast<int32_t>((ms < 0 ? -ms : ms) % MSecsPerDay);
  return true;
}

TTimeStamp DateTimeToTimeStamp(TDateTime value) {
  TTimeStamp stamp;
  if (!TryDateTimeToTimeStamp(value, stamp)) throw EConvertError("Invalid date/time value");
  return stamp;
}

TDateTime TimeStampToDateTime(const TTimeStamp& stamp) {
  if (stamp.Date < 1 || stamp.Time < 0 || stamp.Time >= MSecsPerDay) {
    char message[64];
    std::snprintf(message, sizeof message, "'%d.%d' is not a valid timestamp", stamp.Date,
                  stamp.Time);
    throw EConvertError(message);
  }
  const double days = static_cast<double>(stamp.Date) - DateDelta;
  const double time = static_cast<double>(stamp.Time) / MSecsPerDay;
  // For days before the zero the time is subtracted, matching the sign rule TryDateTimeToTimeStamp
  // undoes.
  return days < 0 ? days - time : days + time;
}

}  // namespace vz
