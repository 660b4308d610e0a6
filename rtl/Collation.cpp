// Locale comparison of rtl/Text.h: one Italian ICU collator per strength, opened on first
// use and shared (ucol_strcoll does not change the collator, so sharing across threads is
// safe). Tertiary strength tells case apart, lower case first; secondary ignores case and
// keeps accents, like the Windows comparison with its ignore-case option.
#include <unicode/ucol.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "rtl/CollationKey.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"

namespace vz {
namespace {

struct CloseCollator {
  void operator()(UCollator* c) const { ucol_close(c); }
};
using CollatorPtr = std::unique_ptr<UCollator, CloseCollator>;

CollatorPtr OpenItalian(UCollationStrength strength) {
  UErrorCode status = U_ZERO_ERROR;
  CollatorPtr collator(ucol_open("it", &status));
  if (U_FAILURE(status) || !collator) {
    throw Exception(std::string("Cannot open the Italian collator: ") + u_errorName(status));
  }
  ucol_setStrength(collator.get(), strength);
  return collator;
}

const UCollator* CaseSensitive() {
  static const CollatorPtr collator = OpenItalian(UCOL_TERTIARY);
  return collator.get();
}

const UCollator* CaseInsensitive() {
  static const CollatorPtr collator = OpenItalian(UCOL_SECONDARY);
  return collator.get();
}

int Collate(const UCollator* collator, std::u16string_view a, std::u16string_view b) {
  switch (ucol_strcoll(collator, a.data(), int32_t(a.size()), b.data(), int32_t(b.size()))) {
    case UCOL_LESS:
      return -1;
    case UCOL_GREATER:
      return 1;
    default:
      return 0;
  }
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// ASCII text is its own UTF-8, so the collator reads it in place; other ANSI text is
// converted to UTF-16 first (a conversion and two allocations on every comparison).
int CollateAnsi(const UCollator* collator, std::string_view a, std::string_view b) {
  if (!IsAscii(a) || !IsAscii(b)) return Collate(collator, AnsiToWide(a), AnsiToWide(b));
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result =
      ucol_strcollUTF8(collator, a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), &status);
  if (U_FAILURE(status)) return Collate(collator, AnsiToWide(a), AnsiToWide(b));
  return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

}  // namespace

int WideCompareStr(std::u16string_view a, std::u16string_view b) {
  return Collate(CaseSensitive(), a, b);
}

int WideCompareText(std::u16string_view a, std::u16string_view b) {
  return Collate(CaseInsensitive(), a, b);
}

int AnsiCompareStr(std::string_view a, std::string_view b) {
  return CollateAnsi(CaseSensitive(), a, b);
}

int AnsiCompareText(std::string_view a, std::string_view b) {
  return CollateAnsi(CaseInsensitive(), a, b);
}

std::size_t AppendCollationKey(std::u16string_view text, bool caseInsensitive, std::string& keys) {
  const UCollator* collator = caseInsensitive ? CaseInsensitive() : CaseSensitive();
  const std::size_t start = keys.size();
  std::size_t room = text.size() * 4 + 16;
  for (;;) {
    keys.resize(start + room);
    // The size of a key is known only once it is made: too little room gives the size needed.
    const int32_t needed =
        ucol_getSortKey(collator, text.data(), static_cast<int32_t>(text.size()),
                        reinterpret_cast<uint8_t*>(&keys[start]),
                        static_cast<int32_t>(std::min<std::size_t>(room, INT32_MAX)));
    if (needed > 0 && static_cast<std::size_t>(needed) <= room) {
      // The key ends with a zero byte, which byte order does not need.
      keys.resize(start + static_cast<std::size_t>(needed) - 1);
      return static_cast<std::size_t>(needed) - 1;
    }
    if (needed <= 0) {
      keys.resize(start);
      return 0;
    }
    room = static_cast<std::size_t>(needed);
  }
}

}  // namespace vz
