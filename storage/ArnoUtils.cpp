/*
 * Stand-alone helpers that share no state: ParseFieldList splits a ';' list into field
 * descriptors, NextTabToken walks tab-separated text by a 1-based position, and MakeUniqueCode
 * builds a base-62 code from a clock value.
 */
#include "storage/ArnoUtils.h"

#include <cmath>

#include "rtl/Clock.h"
#include "rtl/Text.h"
#include "storage/ArnoCursor.h"

namespace vz {
namespace {

constexpr std::string_view kBase62 =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int64_t kThreeDigits = 62 * 62 * 62;  // 238 328

// Emits `digits` base-62 digits, most significant first, using weights from 62^(digits-1) down to
// 1; any higher digits are dropped. For example, 63 with 2 digits gives "11".
void AppendDigits(std::string& out, int64_t value, int digits) {
  int64_t weight = 1;
  for (int i = 1; i < digits; ++i) weight *= 62;
  for (; weight > 0; weight /= 62) out += kBase62[static_cast<size_t>((value / weight) % 62)];
}

}  // namespace

void ParseFieldList(TArnoCursor& cursor, std::string_view names, TArnoFieldList& list) {
  size_t pos = 0;
  // The <= lets an empty or trailing segment be read; after it, the last find gives npos and pos
  // becomes size+1, which ends the loop.
  while (pos <= names.size()) {
    size_t end = std::min(names.find(';', pos), names.size());
    std::string name = Trim(names.substr(pos, end - pos));
    TArnoField* field = name.empty() ? nullptr : cursor.FindFieldDesc(name);
    if (field != nullptr && !IsBlobType(field->TypeCode)) list.push_back(field);
    pos = end + 1;
  }
}

std::string NextTabToken(std::string_view text, size_t& position) {
  size_t start = position < 1 ? 0 : position - 1;
  if (start >= text.size()) {
    position = text.size() + 1;
    return {};
  }
  size_t tab = text.find('\t', start);
  if (tab == std::string_view::npos) tab = text.size();
  // position stays 1-based: "ab\tcd" from 1 gives "ab" and 4, then "cd" and 7, then an empty
  // token.
  position = tab + 2;
  return std::string(text.substr(start, tab - start));
}

std::string ReplaceBlanks(std::string_view text, char replacement) {
  std::string result(text);
  for (char& c : result) {
    if (c == ' ') c = replacement;
  }
  return result;
}

std::string MakeUniqueCode(TDateTime now) {
  if (!std::isfinite(now)) now = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  DecodeTime(now, hour, minute, second, millisecond);
  // Whole days first reduced modulo the 62^3 range, so huge or negative clock values (also
  // dates before November 2000) still give digits of the alphabet.
  double days =
      std::fmod(std::trunc(now) - EncodeDate(2000, 11, 1), static_cast<double>(kThreeDigits));
  int64_t hours = (static_cast<int64_t>(days) * 24 + hour) % kThreeDigits;
  // fmod keeps the sign of a negative difference, so a negative remainder is moved into 0..62^3-1.
  if (hours < 0) hours += kThreeDigits;
  std::string code;
  AppendDigits(code, hours, 3);
  AppendDigits(code, minute * 60 + second, 2);
  // Hundredths 0..99 times 1922 reach at most 190278, which fits three digits; minute*60+second is
  // at most 3599, below 3844, which fits two.
  AppendDigits(code, (millisecond / 10) * 3844 / 2, 3);
  return code;
}

std::string MakeUniqueCode() {
  return MakeUniqueCode(Now());
}

std::string ConvertToOem(std::string_view text) {
  return AnsiToOem(text);
}

}  // namespace vz
