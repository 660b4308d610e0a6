// Reading dates and times from text under explicit format settings.
#include <cctype>

#include "rtl/Clock.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"

namespace vz {
namespace {

enum class DateOrder { DMY, MDY, YMD };

// The order of the parts is that of the first day, month or year letter of the short date format
// (quoted literals skipped); a format without any reads day first.
DateOrder OrderOf(const std::string& format) {
  // Holds the open quote character while inside a quoted literal, 0 outside.
  char quote = 0;
  for (char c : format) {
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    // "dd/mm/yyyy" gives DMY and "m/d/yy" gives MDY, while "'Year' yyyy-mm-dd" gives YMD because
    // the quoted Y is skipped.
    switch (std::toupper(static_cast<unsigned char>(c))) {
      case '\'':
      case '"':
        quote = c;
        break;
      case 'D':
        return DateOrder::DMY;
      case 'M':
        return DateOrder::MDY;
      case 'Y':
        return DateOrder::YMD;
    }
  }
  return DateOrder::DMY;
}

class Scanner {
 public:
  // Keeps a reference, so the text must outlive the scanner; Take and TakeWord advance only on a
  // match.
  explicit Scanner(const std::string& text) : text_(text) {}

  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  bool AtEnd() const { return pos_ == text_.size(); }
  bool Take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Reads 1..9 decimal digits; `digits` receives how many there were.
  bool Number(int& value, int& digits) {
    value = 0;
    digits = 0;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      // Nine digits keep the value below 1,000,000,000, inside int; a tenth digit fails the read
      // with the cursor left mid-number.
      if (++digits > 9) return false;
      value = value * 10 + (text_[pos_++] - '0');
    }
    return digits > 0;
  }
  bool Number(int& value) {
    int digits;
    return Number(value, digits);
  }
  // Consumes `word` when the text continues with it, without regard to ASCII case.
  bool TakeWord(const std::string& word) {
    // An empty word never matches, so an empty AM or PM string in the settings is passed over.
    if (word.empty() || text_.size() - pos_ < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
      if (std::toupper(static_cast<unsigned char>(text_[pos_ + i])) !=
          std::toupper(static_cast<unsigned char>(word[i])))
        return false;
    }
    pos_ += word.size();
    return true;
  }
  size_t Position() const { return pos_; }
  void Rewind(size_t pos) { pos_ = pos; }

 private:
  const std::string& text_;
  size_t pos_ = 0;
};

bool ScanDate(Scanner& sc, const TFormatSettings& fs, TDateTime& result) {
  int n1, n2, n3 = 0, digits1, digits3 = 0;
  sc.SkipBlanks();
  // The text must be n1, separator, n2, then optionally a separator and n3; the separator is the
  // single character fs.DateSeparator.
  if (!sc.Number(n1, digits1) || !sc.Take(fs.DateSeparator) || !sc.Number(n2)) return false;
  const bool hasYear = sc.Take(fs.DateSeparator);
  if (hasYear && !sc.Number(n3, digits3)) return false;
  int year, month, day, yearDigits;
  const DateOrder order = OrderOf(fs.ShortDateFormat);
  // With two parts the year is the clock's current one, and yearDigits of 4 keeps it out of the
  // century window; a y/m/d format reads its two parts as month and day.
  if (!hasYear) {
    int currentMonth, currentDay;
    DecodeDate(Date(), year, currentMonth, currentDay);
    yearDigits = 4;
    if (order == DateOrder::DMY) {
      day = n1, month = n2;
    } else {
      month = n1, day = n2;
    }
  } else if (order == DateOrder::DMY) {
    day = n1, month = n2, year = n3, yearDigits = digits3;
  } else if (order == DateOrder::MDY) {
    month = n1, day = n2, year = n3, yearDigits = digits3;
  } else {
    // In y/m/d order the year comes first, so its digit count is digits1.
    year = n1, month = n2, day = n3, yearDigits = digits1;
  }
  // Digits are counted as written, leading zeros included: "05" goes through the window, while
  // "0005" stays year 5.
  if (yearDigits <= 2) year = ApplyCenturyWindow(year, fs.TwoDigitYearCenturyWindow);
  // Days that do not exist fail here, e.g. 31/4 in d/m order.
  return TryEncodeDate(year, month, day, result);
}

// Reads an optional morning or afternoon marker; `pm` tells which one it was.
bool ScanDesignator(Scanner& sc, const TFormatSettings& fs, bool& pm) {
  // Matching is by prefix with no word boundary, and "AM"/"PM" come before "A"/"P"; any text left
  // over makes the caller's Finished check fail.
  const std::string kMarkers[] = {fs.TimeAMString, fs.TimePMString, "AM", "PM", "A", "P"};
  for (int i = 0; i < 6; ++i) {
    if (sc.TakeWord(kMarkers[i])) {
      // Even entries are morning markers and odd ones afternoon markers.
      pm = i % 2 == 1;
      return true;
    }
  }
  return false;
}

bool ScanTime(Scanner& sc, const TFormatSettings& fs, TDateTime& result) {
  int hour, min, sec = 0, msec = 0, digits;
  sc.SkipBlanks();
  if (!sc.Number(hour) || !sc.Take(fs.TimeSeparator) || !sc.Number(min)) return false;
  if (sc.Take(fs.TimeSeparator)) {
    if (!sc.Number(sec)) return false;
    // A fraction of the second, read as such: ",5" is 500 milliseconds.
    if (sc.Take(fs.DecimalSeparator)) {
      if (!sc.Number(msec, digits) || digits > 3) return false;
      // ",05" gives 50 and ",123" stays 123; more than three digits fail above.
      for (; digits < 3; ++digits) msec *= 10;
    }
  }
  // Blanks before the marker are optional, so "10:30PM" and "10:30 PM" both read.
  sc.SkipBlanks();
  bool pm = false;
  if (ScanDesignator(sc, fs, pm)) {
    if (hour < 1 || hour > 12) return false;
    // 12 AM becomes 0, 12 PM stays 12, and 1 PM becomes 13; with a marker, hours 0 and 13 are
    // refused above.
    hour = hour % 12 + (pm ? 12 : 0);
  }
  return TryEncodeTime(hour, min, sec, msec, result);
}

bool Finished(Scanner& sc) {
  sc.SkipBlanks();
  return sc.AtEnd();
}

using TryRead = bool (*)(const std::string&, TDateTime&, const TFormatSettings&);

TDateTime ReadOrRaise(TryRead read, const char* what, const std::string& text,
                      const TFormatSettings& fs) {
  TDateTime result;
  if (!read(text, result, fs))
    throw EConvertError("'" + AnsiToUtf8(text) + "' is not a valid " + what);
  return result;
}

}  // namespace

int ApplyCenturyWindow(int year, int window) {
  int currentYear, month, day;
  DecodeDate(Date(), currentYear, month, day);
  // With the clock in year 2040 and window 50, base is 1990: 95 becomes 1995, and 30 becomes 1930,
  // then 2030 because it falls before 1990; with window 0 no year moves up.
  const int base = currentYear - window;
  year += base / 100 * 100;
  if (window > 0 && year < base) year += 100;
  return year;
}

bool TryStrToDate(const std::string& text, TDateTime& result, const TFormatSettings& fs) {
  Scanner sc(text);
  TDateTime value;
  if (!ScanDate(sc, fs, value) || !Finished(sc)) return false;
  // Written only on success, so a failed read leaves `result` as it was.
  result = value;
  return true;
}

bool TryStrToTime(const std::string& text, TDateTime& result, const TFormatSettings& fs) {
  Scanner sc(text);
  TDateTime value;
  if (!ScanTime(sc, fs, value) || !Finished(sc)) return false;
  result = value;
  return true;
}

bool TryStrToDateTime(const std::string& text, TDateTime& result, const TFormatSettings& fs) {
  Scanner sc(text);
  TDateTime date, time = 0;
  // When no date starts the text, the whole text is read again from its start as a time alone.
  if (!ScanDate(sc, fs, date)) return TryStrToTime(text, result, fs);
  // After a date, the rest must be blank or one time followed only by blanks.
  if (!Finished(sc) && !(ScanTime(sc, fs, time) && Finished(sc))) return false;
  // A negative date keeps its time as a positive fraction, so the time is subtracted: -1 and 0.25
  // give -1.25.
  result = date < 0 ? date - time : date + time;
  return true;
}

TDateTime StrToDate(const std::string& text, const TFormatSettings& fs) {
  return ReadOrRaise(TryStrToDate, "date", text, fs);
}

TDateTime StrToTime(const std::string& text, const TFormatSettings& fs) {
  return ReadOrRaise(TryStrToTime, "time", text, fs);
}

TDateTime StrToDateTime(const std::string& text, const TFormatSettings& fs) {
  return ReadOrRaise(TryStrToDateTime, "date and time", text, fs);
}

}  // namespace vz
