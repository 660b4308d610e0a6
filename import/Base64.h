#pragma once
// Base64 decoding of encoded source values, lenient the way the import has always read them:
// nothing in a text is refused, so an encoded value never fails its row.
#include <string>
#include <string_view>

namespace vz {

// Decodes `text` in whole groups of four characters; a shorter tail is ignored. A group that
// begins with "=" gives no byte, one whose third character is "=" gives one, one whose fourth
// is "=" gives two, any other three. A character outside the alphabet (A-Z a-z 0-9 + /) is
// not skipped: it stands for the number 99, whose bits then spill into the bytes around it;
// "=" inside a group stands for 0. Returns the bytes as 8-bit characters.
std::string DecodeBase64(std::string_view text);

}  // namespace vz
