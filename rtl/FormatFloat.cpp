// Formatting a double by a picture pattern ("#,##0.00", "0.######", "0.00E+00", sections with ';').
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "rtl/DecimalDigits.h"
#include "rtl/Numbers.h"

namespace vz {
namespace {

bool IsQuote(char c) {
  return c == '\'' || c == '"';
}

// The index just past the quoted literal that starts at `pos` (to the end when it is not closed).
size_t SkipQuoted(std::string_view text, size_t pos) {
  // text[pos] is the opening quote; the literal ends at the next copy of that same character.
  const size_t end = text.find(text[pos], pos + 1);
  return end == std::string_view::npos ? text.size() : end + 1;
}

// E or e starts an exponent only when a sign follows; a bare E is literal text.
bool IsExponentAt(std::string_view section, size_t pos) {
  return (section[pos] == 'E' || section[pos] == 'e') && pos + 1 < section.size() &&
         (section[pos + 1] == '+' || section[pos + 1] == '-');
}

// Splits the pattern at the ';' outside quotes; sections after the third are ignored.
std::vector<std::string_view> SplitSections(std::string_view format) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  for (size_t i = 0; i < format.size();) {
    if (IsQuote(format[i])) {
      i = SkipQuoted(format, i);
    } else if (format[i] == ';') {
      sections.push_back(format.substr(start, i - start));
      start = ++i;
    } else {
      ++i;
    }
  }
  // The text after the last ';' always forms a section, so "0;" gives two sections with an empty
  // second one.
  sections.push_back(format.substr(start));
  if (sections.size() > 3) sections.resize(3);
  return sections;
}

struct Layout {
  int intPlaceholders = 0;  // '0' and '#' before the decimal point
  int forcedInt = 0;        // integer digits always written: from the first '0' on
  int decimals = 0;         // placeholders after the decimal point
  int forcedDecimals = 0;   // decimals always written: up to the last '0'
  bool thousands = false;
  bool scientific = false;
};

// Stops counting at the exponent, so placeholders after "E+" are not counted. Example "#,#00.0#":
// 4 integer placeholders, the first '0' at index 2 gives forcedInt 2, 2 decimals, forcedDecimals
// 1.
Layout Analyse(std::string_view section) {
  Layout layout;
  bool afterPoint = false;
  int firstZero = -1;
  for (size_t i = 0; i < section.size();) {
    const char c = section[i];
    if (IsQuote(c)) {
      i = SkipQuoted(section, i);
      continue;
    }
    if (IsExponentAt(section, i)) {
      layout.scientific = true;
      break;
    }
    if (c == '.') afterPoint = true;
    // A ',' anywhere in the section, even after the point, turns on grouping.
    if (c == ',') layout.thousands = true;
    if ((c == '0' || c == '#') && !afterPoint) {
      if (c == '0' && firstZero < 0) firstZero = layout.intPlaceholders;
      ++layout.intPlaceholders;
    } else if (c == '0' || c == '#') {
      ++layout.decimals;
      if (c == '0') layout.forcedDecimals = layout.decimals;
    }
    ++i;
  }
  if (firstZero >= 0) layout.forcedInt = layout.intPlaceholders - firstZero;
  return layout;
}

struct Rendered {
  std::string intDigits;  // without leading zeros beyond those the pattern forces
  std::string decimals;   // without trailing zeros beyond those the pattern forces
  int exponent = 0;
  bool zero = true;
};

// The digit at `index` of the rounded number, '0' outside its digits.
char DigitAt(const DecimalDigits& number, int index) {
  return index >= 0 && index < static_cast<int>(number.Digits.size()) ? number.Digits[index] : '0';
}

// The fixed form keeps layout.decimals places after the point; the scientific form keeps intCount
// + decimals significant digits. 1234.5 under "0.00E+00": digits "123", Exponent 4, intCount 1,
// exponent 3, written 1.23E+03.
Rendered Render(double value, const Layout& layout) {
  DecimalDigits number = ToDecimalDigits(value, 15);
  int intCount;
  if (layout.scientific) {
    intCount = std::max(1, layout.intPlaceholders);
    RoundDigits(number, intCount + layout.decimals);
  } else {
    RoundDigits(number, number.Exponent + layout.decimals);
    // Example 0.005 with 2 decimals: rounding carries to digits "1", Exponent -1, so intCount is
    // 0, first is -1 and the decimals read "01" from DigitAt.
    intCount = std::max(0, number.Exponent);
  }
  Rendered result;
  result.zero = number.IsZero();
  const int first = layout.scientific ? 0 : number.Exponent - intCount;
  // A value that rounds to zero gets no integer digits; the forcedInt padding below supplies the
  // "0".
  if (!result.zero) {
    result.exponent = number.Exponent - intCount;
    for (int i = 0; i < intCount; ++i) result.intDigits += DigitAt(number, first + i);
  }
  for (int i = 0; i < layout.decimals; ++i)
    result.decimals += DigitAt(number, first + intCount + i);
  while (static_cast<int>(result.decimals.size()) > layout.forcedDecimals &&
         result.decimals.back() == '0')
    result.decimals.pop_back();
  if (static_cast<int>(result.intDigits.size()) < layout.forcedInt)
    result.intDigits.insert(0, layout.forcedInt - result.intDigits.size(), '0');
  return result;
}

// Walks the section a second time, copying literals and filling placeholders from the rendered
// digits, in pattern order.
class Writer {
 public:
  Writer(const Layout& layout, const Rendered& number, const TFormatSettings& fs)
      : layout_(layout), number_(number), fs_(fs) {}

  std::string Write(std::string_view section, bool minus) {
    out_ = minus ? "-" : "";
    for (size_t i = 0; i < section.size();) i = WriteAt(section, i);
    return std::move(out_);
  }

 private:
  size_t WriteAt(std::string_view section, size_t i) {
    const char c = section[i];
    if (IsQuote(c)) {
      const size_t close = section.find(c, i + 1);
      out_ += section.substr(i + 1, close == std::string_view::npos ? close : close - i - 1);
      return close == std::string_view::npos ? section.size() : close + 1;
    }
    if (layout_.scientific && IsExponentAt(section, i)) return WriteExponent(section, i);
    if (c == '.') {
      if (!afterPoint_) {
        // A pattern with no integer placeholders, such as ".00", has the point write the integer
        // digits; the separator is left out when no decimals remain, so "0.##" for 3 gives "3".
        if (layout_.intPlaceholders == 0) WriteIntDigits(0, number_.intDigits.size());
        if (!number_.decimals.empty()) out_ += fs_.DecimalSeparator;
      }
      afterPoint_ = true;
    } else if ((c == '0' || c == '#') && !afterPoint_) {
      WriteIntPlaceholder(intSeen_++);
    } else if (c == '0' || c == '#') {
      // Placeholders beyond the kept decimals write nothing.
      if (decSeen_ < number_.decimals.size()) out_ += number_.decimals[decSeen_];
      ++decSeen_;
    } else if (c != ',') {
      out_ += c;
    }
    return i + 1;
  }

  // The first placeholder also writes the digits the pattern has no placeholders for.
  void WriteIntPlaceholder(int index) {
    const int extra = static_cast<int>(number_.intDigits.size()) - layout_.intPlaceholders;
    const int end = extra + index + 1;
    WriteIntDigits(std::max(0, index == 0 ? 0 : end - 1), std::max(0, end));
  }

  void WriteIntDigits(size_t from, size_t to) {
    const size_t count = number_.intDigits.size();
    for (size_t k = from; k < to && k < count; ++k) {
      out_ += number_.intDigits[k];
      const size_t left = count - 1 - k;
      // A separator follows a digit when the digits left after it are a multiple of three: "12345"
      // gives "12.345" under the Italian settings.
      if (layout_.thousands && left > 0 && left % 3 == 0) out_ += fs_.ThousandSeparator;
    }
  }

  // A negative exponent always gets '-', a positive one gets '+' only under "E+"; the zeros after
  // the sign set the minimum width, so "E+00" with 3 gives "E+03".
  size_t WriteExponent(std::string_view section, size_t i) {
    out_ += section[i];
    const int exponent = number_.exponent;
    if (exponent < 0)
      out_ += '-';
    else if (section[i + 1] == '+')
      out_ += '+';
    size_t end = i + 2;
    while (end < section.size() && section[end] == '0') ++end;
    const std::string digits = std::to_string(std::abs(exponent));
    if (digits.size() < end - i - 2) out_.append(end - i - 2 - digits.size(), '0');
    out_ += digits;
    return end;
  }

  const Layout& layout_;
  const Rendered& number_;
  const TFormatSettings& fs_;
  std::string out_;
  bool afterPoint_ = false;
  int intSeen_ = 0;
  size_t decSeen_ = 0;
};

}  // namespace

std::string FormatFloat(const std::string& format, double value, const TFormatSettings& fs) {
  // Empty patterns, NaN, infinities and magnitudes of 1e18 and above take the general form.
  if (format.empty() || !std::isfinite(value) || std::fabs(value) >= 1e18)
    return FloatToStr(value, fs);
  const std::vector<std::string_view> sections = SplitSections(format);
  const bool negative = value < 0;
  // The negative section is used only when it exists and is not empty; it then carries its own
  // sign text, so no minus is added.
  const bool ownNegative = negative && sections.size() > 1 && !sections[1].empty();
  std::string_view section = sections[ownNegative ? 1 : 0];
  Layout layout = Analyse(section);
  Rendered number = Render(value, layout);
  // The zero section is chosen by the rounded value, so 0.004 under "0.00;;'zero'" gives "zero".
  if (number.zero && sections.size() > 2 && !sections[2].empty()) {
    section = sections[2];
    layout = Analyse(section);
    number = Render(0.0, layout);
  }
  // The minus is dropped when the value rounds to zero: -0.001 under "0.00" gives "0,00".
  return Writer(layout, number, fs).Write(section, negative && !ownNegative && !number.zero);
}

}  // namespace vz
