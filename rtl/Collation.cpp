// Locale comparison of rtl/Text.h: one Italian ICU collator per strength, opened on first
// use and shared (ucol_strcoll does not change the collator, so sharing across threads is
// safe). Tertiary strength tells case apart, lower case first; secondary ignores case and
// keeps accents, like the Windows comparison with its ignore-case option.
#include <unicode/ucol.h>

#include <algorithm>
#include <memory>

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

}  // namespace vz
