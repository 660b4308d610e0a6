#pragma once
// Internal to the text conversions: a byte-for-byte translation through a 256-entry table.
#include <array>
#include <string>
#include <string_view>

namespace vz {

using ByteTable = std::array<char, 256>;

inline std::string MapBytes(std::string_view text, const ByteTable& table) {
  std::string out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) out[i] = table[static_cast<unsigned char>(text[i])];
  return out;
}

}  // namespace vz
