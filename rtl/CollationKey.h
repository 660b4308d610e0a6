#pragma once
// Sort keys of the Italian collation of rtl/Text.h: comparing two keys byte by byte (memcmp,
// shorter first on a common prefix) gives the same order as WideCompareStr/WideCompareText of
// their texts. A sort computes each key once instead of collating on every comparison.
#include <string>
#include <string_view>

namespace vz {

// The key of `text` under the case-sensitive (WideCompareStr) or case-insensitive
// (WideCompareText) collation.
std::string WideCollationKey(std::u16string_view text, bool caseInsensitive);
// The same for Windows-1252 text (AnsiCompareStr/AnsiCompareText).
std::string AnsiCollationKey(std::string_view text, bool caseInsensitive);

}  // namespace vz
