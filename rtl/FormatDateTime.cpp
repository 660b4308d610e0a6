// Writing dates and times by a format pattern under explicit format settings.
#include <charconv>
#include <cmath>
#include <string_view>

#include "rtl/DateTime.h"

namespace vz {
namespace {

// Tokens and markers are ASCII letters, whose case alone matters here: no call to the locale's
// toupper per character (every date a table shows is formatted here).
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Callers pass pos inside text; the size test then keeps the comparison from reading past the end.
bool StartsWithNoCase(std::string_view text, size_t pos, std::string_view word) {
  if (text.size() - pos < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (Upper(text[pos + i]) != Upper(word[i])) return false;
  }
  return true;
}

// True when an am/pm token follows `pos` outside quotes: the hours are then on the 12-hour clock.
bool TwelveHourClockAfter(std::string_view format, size_t pos) {
  // Quoted literals are skipped, so an 'am/pm' written inside quotes does not switch to the
  // 12-hour clock.
  char quote = 0;
  for (; pos < format.size(); ++pos) {
    const char c = format[pos];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (StartsWithNoCase(format, pos, "am/pm") || StartsWithNoCase(format, pos, "a/p") ||
               StartsWithNoCase(format, pos, "ampm")) {
      return true;
    }
  }
  return false;
}

// Pads with zeros up to width but never cuts: 7 at width 2 gives "07", while 2026 at width 2 stays
// "2026".
void AppendNumber(std::string& out, int value, int width) {
  char digits[16];
  const auto count =
      static_cast<int>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
  if (count < width) out.append(static_cast<size_t>(width - count), '0');
  out.append(digits, static_cast<size_t>(count));
}

// Decodes the value once into its fields; Append then walks a pattern token by token into out_,
// recursing for tokens that stand for whole setting patterns.
class DateFormatter {
 public:
  DateFormatter(TDateTime value, const TFormatSettings& fs) : fs_(fs) {
    DecodeDate(value, year_, month_, day_);
    DecodeTime(value, hour_, min_, sec_, msec_);
    dayOfWeek_ = DayOfWeek(value);
  }

  // Settings' patterns may name other patterns ("c" inside a short date format); the depth limit
  // keeps such a loop from recursing for ever.
  void Append(std::string_view format, int depth = 0) {
    // Past the depth limit the nested pattern is dropped and writes nothing.
    if (depth > 2) return;
    size_t i = 0;
    while (i < format.size()) i = AppendToken(format, i, depth);
  }

  // Moves the text out and leaves out_ empty, so call it once, after all Append calls.
  std::string Result() { return std::move(out_); }

 private:
  // Counts repeats of the letter at pos regardless of case: "dDd" is a run of 3.
  size_t RunLength(std::string_view format, size_t pos) const {
    size_t end = pos;
    while (end < format.size() && Upper(format[end]) == Upper(format[pos])) ++end;
    return end - pos;
  }

  size_t AppendToken(std::string_view format, size_t pos, int depth);
  size_t AppendMarker(std::string_view format, size_t pos);

  // Index is 1-based; an index outside 1..count writes nothing.
  void AppendName(const std::string* names, int index, int count) {
    if (index >= 1 && index <= count) out_ += names[index - 1];
  }

  const TFormatSettings& fs_;
  int year_, month_, day_, hour_, min_, sec_, msec_, dayOfWeek_;
  bool afterHour_ = false;  // an m or mm right after an hour token means minutes
  std::string out_;
};

size_t DateFormatter::AppendMarker(std::string_view format, size_t pos) {
  const bool pm = hour_ >= 12;
  if (StartsWithNoCase(format, pos, "am/pm")) {
    // Takes "am" or "pm" in the case the pattern wrote it: "AM/PM" at 15:00 gives "PM".
    out_ += format.substr(pm ? pos + 3 : pos, 2);
    return pos + 5;
  }
  if (StartsWithNoCase(format, pos, "a/p")) {
    out_ += format[pm ? pos + 2 : pos];
    return pos + 3;
  }
  if (StartsWithNoCase(format, pos, "ampm")) {
    out_ += pm ? fs_.TimePMString : fs_.TimeAMString;
    return pos + 4;
  }
  // An 'a' that starts no marker is copied as it stands.
  out_ += format[pos];
  return pos + 1;
}

size_t DateFormatter::AppendToken(std::string_view format, size_t pos, int depth) {
  const char c = format[pos];
  const size_t run = RunLength(format, pos);
  const char token = Upper(c);
  // In "hh:mm" the hour sets afterHour_ and ':' leaves it set, so "mm" writes minutes; "mmm" or
  // longer stays a month name.
  if (token == 'M' && afterHour_ && run <= 2) {
    AppendNumber(out_, min_, static_cast<int>(run));
    afterHour_ = false;
    return pos + run;
  }
  // Any other token letter clears the flag, so in "h d m" the m is the month again; separators and
  // literals do not clear it.
  if (std::string_view("CDMYHNSZTA").find(token) != std::string_view::npos) afterHour_ = false;
  switch (token) {
    case '\'':
    case '"': {
      const size_t end = format.find(c, pos + 1);
      // An unclosed quote copies the rest of the pattern and ends the walk.
      out_ += format.substr(pos + 1, end == std::string_view::npos ? end : end - pos - 1);
      return end == std::string_view::npos ? format.size() : end + 1;
    }
    case 'C':
      Append(fs_.ShortDateFormat, depth + 1);
      // The long time follows only when the time of day is not exactly midnight.
      if (hour_ != 0 || min_ != 0 || sec_ != 0 || msec_ != 0) {
        out_ += ' ';
        Append(fs_.LongTimeFormat, depth + 1);
      }
      return pos + 1;
    case 'D':
      // "d" and "dd" write the day number, "ddd" and "dddd" the day names, "ddddd" the short date
      // and six or more the long date.
      if (run <= 2)
        AppendNumber(out_, day_, static_cast<int>(run));
      else if (run == 3)
        AppendName(fs_.ShortDayNames.data(), dayOfWeek_, 7);
      else if (run == 4)
        AppendName(fs_.LongDayNames.data(), dayOfWeek_, 7);
      else
        Append(run == 5 ? fs_.ShortDateFormat : fs_.LongDateFormat, depth + 1);
      return pos + run;
    case 'M':
      if (run <= 2)
        AppendNumber(out_, month_, static_cast<int>(run));
      else
        AppendName(run == 3 ? fs_.ShortMonthNames.data() : fs_.LongMonthNames.data(), month_, 12);
      return pos + run;
    case 'Y':
      // "y" and "yy" write the year modulo 100 in two digits; three or more write it padded to
      // four.
      if (run <= 2)
        AppendNumber(out_, year_ % 100, 2);
      else
        AppendNumber(out_, year_, 4);
      return pos + run;
    case 'H': {
      int hour = hour_;
      // Only a marker after the hour counts; 0 becomes 12, 13 becomes 1 and 12 stays 12.
      if (TwelveHourClockAfter(format, pos + run)) hour = hour % 12 == 0 ? 12 : hour % 12;
      AppendNumber(out_, hour, run >= 2 ? 2 : 1);
      afterHour_ = true;
      return pos + run;
    }
    case 'N':
      AppendNumber(out_, min_, run >= 2 ? 2 : 1);
      return pos + run;
    case 'S':
      AppendNumber(out_, sec_, run >= 2 ? 2 : 1);
      return pos + run;
    case 'Z':
      // "z" writes the milliseconds unpadded, "zz" or longer in three digits.
      AppendNumber(out_, msec_, run >= 2 ? 3 : 1);
      return pos + run;
    case 'T':
      Append(run >= 2 ? fs_.LongTimeFormat : fs_.ShortTimeFormat, depth + 1);
      return pos + run;
    case 'A':
      return AppendMarker(format, pos);
    case '/':
      // The pattern's '/' and ':' stand for the settings' separators, not literal characters.
      out_ += fs_.DateSeparator;
      return pos + 1;
    case ':':
      out_ += fs_.TimeSeparator;
      return pos + 1;
    default:
      out_ += c;
      return pos + 1;
  }
}

}  // namespace

std::string FormatDateTime(const std::string& format, TDateTime value, const TFormatSettings& fs) {
  DateFormatter formatter(value, fs);
  formatter.Append(format);
  return formatter.Result();
}

std::string DateToStr(TDateTime value, const TFormatSettings& fs) {
  return FormatDateTime(fs.ShortDateFormat, value, fs);
}

std::string TimeToStr(TDateTime value, const TFormatSettings& fs) {
  return FormatDateTime(fs.LongTimeFormat, value, fs);
}

std::string DateTimeToStr(TDateTime value, const TFormatSettings& fs) {
  // The single token "c" gives the short date, plus the long time when the time is not midnight.
  return FormatDateTime("c", value, fs);
}

}  // namespace vz
