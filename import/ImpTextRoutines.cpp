/*
 * Holds the text replacement behind REPLACESTR and the masked date-time reader. DateTimeFromText
 * upper-cases the mask and has AlignMaskAndValue shift mask and value until their separators stand
 * at the same positions. SplitParts then gathers the value's characters under the mask letters
 * into day, month, year, hour, minute and second texts. The result is the date DatePart builds
 * plus the time TimePart builds, each 0 when its fields are missing or out of range.
 */
#include "import/ImpTextRoutines.h"

#include <array>

#include "rtl/Clock.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

namespace vz {

std::string ReplaceText(const std::string& text, const std::string& pattern,
                        const std::string& replacement, bool ignoreCase, bool replaceAll) {
  // With an empty pattern, find would return `from` itself and `from` would never advance, so the
  // text comes back unchanged.
  if (pattern.empty()) return text;
  // Upper-casing keeps the length, so positions found in the search copies hold in `text`.
  const std::string searchText = ignoreCase ? AnsiUpperCase(text) : text;
  const std::string searchPattern = ignoreCase ? AnsiUpperCase(pattern) : pattern;
  std::string result;
  size_t from = 0;
  for (;;) {
    const size_t found = searchText.find(searchPattern, from);
    if (found == std::string::npos) break;
    result.append(text, from, found - from);
    result += replacement;
    // The search resumes behind the match, so matches never overlap and inserted replacements are
    // never searched: "aaa" with pattern "aa" and replaceAll gives one replacement followed by
    // "a".
    from = found + pattern.size();
    if (!replaceAll) break;
  }
  result.append(text, from, std::string::npos);
  return result;
}

namespace {

struct DateTimeParts {
  std::string Day, Month, Year, Hour, Minute, Second;
};

class SeparatorSet {
 public:
  SeparatorSet(char a, char b) : chars_{' ', '/', ':', a, b} {}
  bool Has(char c) const {
    for (char s : chars_) {
      if (s == c) return true;
    }
    return false;
  }

 private:
  std::array<char, 5> chars_;
};

// Lines up fields written shorter or longer than the mask: first the mask loses the letters
// that stand where the value has a separator, then the value loses the characters that stand
// where the mask has one.
void AlignMaskAndValue(std::string& mask, std::string& value, const SeparatorSet& separators) {
  // Only the mask shrinks in this loop. For mask DD/MM/YYYY and value 5/3/2004, the '/' at 1
  // erases the mask's 'D' at 1 and the '/' at 3 erases 'M' at 3, leaving D/M/YYYY, as long as the
  // value.
  const size_t valueLength = value.size();
  for (size_t i = 0; i < valueLength; ++i) {
    if (separators.Has(value[i]) && i < mask.size() && !separators.Has(mask[i])) mask.erase(i, 1);
  }
  for (size_t i = 0; i < mask.size(); ++i) {
    if (separators.Has(mask[i]) && i < value.size() && !separators.Has(value[i])) value.erase(i, 1);
  }
}

DateTimeParts SplitParts(const std::string& mask, const std::string& value,
                         const SeparatorSet& separators) {
  DateTimeParts parts;
  // Stops at the shorter string, so a value longer than its mask loses its tail; characters under
  // letters other than D, M, Y, H, N or S (such as AM/PM) are dropped.
  for (size_t i = 0; i < mask.size() && i < value.size(); ++i) {
    if (separators.Has(value[i])) continue;
    std::string* part = nullptr;
    switch (mask[i]) {
      case 'D':
        part = &parts.Day;
        break;
      case 'M':
        part = &parts.Month;
        break;
      case 'Y':
        part = &parts.Year;
        break;
      case 'H':
        part = &parts.Hour;
        break;
      case 'N':
        part = &parts.Minute;
        break;
      case 'S':
        part = &parts.Second;
        break;
      default:
        break;
    }
    if (part) *part += value[i];
  }
  return parts;
}

// 1..12, or 0 when the text names no month.
int MonthFromText(const std::string& text, const TFormatSettings& fs) {
  // Up to two characters are read as a number, unchecked here; DatePart rejects anything outside
  // 1..12.
  if (text.size() <= 2) return StrToInt(text);
  static const char* const kEnglish[12][2] = {
      {"JAN", "JANUARY"},   {"FEB", "FEBRUARY"}, {"MAR", "MARCH"},    {"APR", "APRIL"},
      {"MAY", "MAY"},       {"JUN", "JUNE"},     {"JUL", "JULY"},     {"AUG", "AUGUST"},
      {"SEP", "SEPTEMBER"}, {"OCT", "OCTOBER"},  {"NOV", "NOVEMBER"}, {"DEC", "DECEMBER"}};
  const std::string upper = AnsiUpperCase(text);
  for (int m = 0; m < 12; ++m) {
    if (upper == kEnglish[m][0] || upper == kEnglish[m][1] ||
        upper == AnsiUpperCase(fs.ShortMonthNames[m]) ||
        upper == AnsiUpperCase(fs.LongMonthNames[m]))
      return m + 1;
  }
  return 0;
}

// A year below 100 lands in the hundred years that the window places around today.
int PlaceTwoDigitYear(int year, const TFormatSettings& fs) {
  if (year >= 100) return year;
  int currentYear = 0, month = 0, day = 0;
  DecodeDate(Now(), currentYear, month, day);
  const int window = fs.TwoDigitYearCenturyWindow;
  // With the current year 1990 and a window of 50, the base is 1900: 45 becomes 1945, while 30
  // becomes 1930, falls below 1940 and moves on to 2030. A window of 0 keeps the current century.
  year += (currentYear - window) / 100 * 100;
  if (window > 0 && year < currentYear - window) year += 100;
  return year;
}

TDateTime DatePart(const DateTimeParts& parts, const TFormatSettings& fs) {
  // A value without a full date gives date 0, so a pure time still reads.
  if (parts.Day.empty() || parts.Month.empty() || parts.Year.empty()) return 0;
  const int day = StrToInt(parts.Day);
  const int year = StrToInt(parts.Year);
  const int month = MonthFromText(parts.Month, fs);
  if (day < 1 || day > 31 || month < 1 || month > 12) return 0;
  return EncodeDate(PlaceTwoDigitYear(year, fs), month, day);
}

TDateTime TimePart(const DateTimeParts& parts, const std::string& value,
                   const TFormatSettings& fs) {
  if (parts.Hour.empty() || parts.Minute.empty()) return 0;
  int hour = StrToInt(parts.Hour);
  const int minute = StrToInt(parts.Minute);
  const int second = parts.Second.empty() ? 0 : StrToInt(parts.Second);
  const std::string& pm = fs.TimePMString;
  // The aligned value is searched because SplitParts dropped the marker's letters; without a PM
  // string in `fs`, a literal "PM" counts only for hours below 12.
  const bool afternoon = pm.empty() ? hour < 12 && value.find("PM") != std::string::npos
                                    : value.find(pm) != std::string::npos;
  if (afternoon && hour <= 24) hour += 12;
  if (hour < 0 || hour > 24 || minute < 0 || minute > 59 || second < 0 || second > 59) return 0;
  return EncodeTime(hour, minute, second, 0);
}

}  // namespace

TDateTime DateTimeFromText(const std::string& value, const std::string& mask, char separator1,
                           char separator2, const TFormatSettings& fs) {
  const SeparatorSet separators(separator1, separator2);
  // Upper-casing lets dd/mm/yyyy select fields; the value keeps its case for the PM search.
  std::string alignedMask = AnsiUpperCase(mask);
  std::string alignedValue = value;
  AlignMaskAndValue(alignedMask, alignedValue, separators);
  const DateTimeParts parts = SplitParts(alignedMask, alignedValue, separators);
  return DatePart(parts, fs) + TimePart(parts, alignedValue, fs);
}

}  // namespace vz
