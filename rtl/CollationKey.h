#pragma once
// Sort keys of the Italian collation of rtl/Text.h: comparing two keys byte by byte (as unsigned
// bytes, a key that is a prefix of the other first) gives the same order as
// WideCompareStr/WideCompareText of their texts. A sort computes each key once instead of
// collating on every comparison.
#include <cstddef>
#include <string>
#include <string_view>

namespace vz {

// Appends the key of `text` under the case-sensitive (WideCompareStr) or case-insensitive
// (WideCompareText) collation to `keys`; returns the number of bytes appended. Many keys share
// one block this way.
std::size_t AppendCollationKey(std::u16string_view text, bool caseInsensitive, std::string& keys);

}  // namespace vz
