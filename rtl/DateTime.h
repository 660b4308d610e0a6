#pragma once
// Dates and times as one double: the whole part counts days from 30 December 1899, the fraction is
// the time of day. A negative value keeps its fraction as a positive time (-1.25 is 29 December
// 1899, 06:00). Day numbers count from 1 January of year 1 (day 1) in the proleptic Gregorian
// calendar; they and the milliseconds of the day are what table and batch files store.
#include <cstdint>
#include <string>

#include "rtl/FormatSettings.h"

namespace vz {

using TDateTime = double;

// Day number of 30 December 1899, the zero of TDateTime.
constexpr int32_t DateDelta = 693594;
constexpr int32_t MSecsPerDay = 86400000;
// TDateTime of 1 January 0001 and of 31 December 9999, the range the encoders accept.
constexpr double MinDateTime = -693593.0;
constexpr double MaxDateTime = 2958466.0;
// Day number of 31 December 9999, the last day the calendar routines split.
constexpr int32_t MaxDayNumber = 3652059;

struct TTimeStamp {
  int32_t Time;  // milliseconds since midnight, 0..MSecsPerDay-1
  int32_t Date;  // day number, 1 January 0001 = 1
};

// True for the leap years of the Gregorian calendar.
bool IsLeapYear(int year);
// Days of `month` (1..12) in `year`; 0 for a month out of range.
int DaysInMonth(int year, int month);

// Sets `result` to the date and returns true when year 1..9999, month 1..12 and day exist;
// otherwise returns false and leaves `result` alone.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
// As TryEncodeDate; raises EConvertError "Invalid argument to date encode" for a date that does not
// exist.
TDateTime EncodeDate(int year, int month, int day);
// Splits the date part. A value outside the encoders' range gives 0 for all three.
void DecodeDate(TDateTime value, int& year, int& month, int& day);

// Sets `result` to the fraction of the day and returns true when hour < 24, min < 60, sec < 60 and
// msec < 1000 (all non-negative); otherwise returns false and leaves `result` alone.
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result);
// As TryEncodeTime; raises EConvertError "Invalid argument to time encode" otherwise.
TDateTime EncodeTime(int hour, int min, int sec, int msec);
// Splits the time of day (rounded to the millisecond). Non-finite values give 0 for all four.
void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec);
// 1 for Sunday .. 7 for Saturday; 0 for a value outside the encoders' range.
int DayOfWeek(TDateTime value);

// Rounds `value` to the millisecond and splits it into day number and milliseconds of the day.
// Returns false (and leaves `result` alone) for NaN, infinities and values whose day number does
// not fit in 32 bits.
bool TryDateTimeToTimeStamp(TDateTime value, TTimeStamp& result);
// As TryDateTimeToTimeStamp; raises EConvertError "Invalid date/time value" when it fails.
TTimeStamp DateTimeToTimeStamp(TDateTime value);
// The reverse of DateTimeToTimeStamp. Raises EConvertError "'%d.%d' is not a valid timestamp"
// (Date, Time) when the day number is below 1 or the milliseconds are outside the day.
TDateTime TimeStampToDateTime(const TTimeStamp& stamp);

// Places a year of 0..99 in the hundred years that start `window` years before the clock's current
// year (rtl/Clock.h); window 0 means the current century. Used for years written with two digits.
int ApplyCenturyWindow(int year, int window);

// Reads a date written in the order of fs.ShortDateFormat's first day, month or year letter, with
// fs.DateSeparator between the parts; blanks around the text are allowed. Two parts are the day and
// month (month and day in m/d/y order) of the current year; a year of one or two digits goes
// through fs.TwoDigitYearCenturyWindow, relative to the current year of the clock (rtl/Clock.h).
// Returns false when the text is no existing date.
bool TryStrToDate(const std::string& text, TDateTime& result,
                  const TFormatSettings& fs = TFormatSettings::Italian());
// Reads hours, minutes, optional seconds and optional milliseconds after fs.DecimalSeparator,
// parted by fs.TimeSeparator, then optionally "AM"/"PM" (or fs.TimeAMString/fs.TimePMString, or
// "A"/"P").
bool TryStrToTime(const std::string& text, TDateTime& result,
                  const TFormatSettings& fs = TFormatSettings::Italian());
// A date optionally followed by blanks and a time, or a time alone.
bool TryStrToDateTime(const std::string& text, TDateTime& result,
                      const TFormatSettings& fs = TFormatSettings::Italian());
// As the Try forms; raise EConvertError "'%s' is not a valid date", "'%s' is not a valid time" and
// "'%s' is not a valid date and time".
TDateTime StrToDate(const std::string& text,
                    const TFormatSettings& fs = TFormatSettings::Italian());
TDateTime StrToTime(const std::string& text,
                    const TFormatSettings& fs = TFormatSettings::Italian());
TDateTime StrToDateTime(const std::string& text,
                        const TFormatSettings& fs = TFormatSettings::Italian());

// Formats `value` by the pattern `format` (Windows-1252 in and out). Case-insensitive tokens:
//   c          ShortDateFormat, then LongTimeFormat unless the time is midnight
//   d dd       day without / with leading zero;  ddd dddd short / long day name
//   ddddd      ShortDateFormat;  dddddd LongDateFormat
//   m mm       month (minutes right after h or hh);  mmm mmmm short / long month name
//   yy yyyy    two / four-digit year (y counts as yy, yyy as yyyy)
//   h hh       hour (12-hour clock when an am/pm token follows);  n nn minutes;  s ss seconds
//   z zzz      milliseconds;  t tt ShortTimeFormat / LongTimeFormat
//   am/pm a/p  "am"/"pm" or "a"/"p" in the pattern's own case;  ampm the designators of fs
//   /  :       fs.DateSeparator, fs.TimeSeparator
//   '..' ".."  literal text;  any other character is copied.
std::string FormatDateTime(const std::string& format, TDateTime value,
                           const TFormatSettings& fs = TFormatSettings::Italian());
// FormatDateTime with fs.ShortDateFormat, fs.LongTimeFormat and "c".
std::string DateToStr(TDateTime value, const TFormatSettings& fs = TFormatSettings::Italian());
std::string TimeToStr(TDateTime value, const TFormatSettings& fs = TFormatSettings::Italian());
std::string DateTimeToStr(TDateTime value, const TFormatSettings& fs = TFormatSettings::Italian());

}  // namespace vz
