#include "import/Base64.h"

#include <cstdint>

namespace vz {

namespace {

// An outside character keeps its place, so the groups after it stay aligned; it stands for
// this fixed number, wider than six bits, as encoded values have always been read.
constexpr uint32_t kOutsideAlphabet = 99;

uint32_t SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return uint32_t(c - 'A');
  if (c >= 'a' && c <= 'z') return uint32_t(c - 'a') + 26;
  if (c >= '0' && c <= '9') return uint32_t(c - '0') + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  if (c == '=') return 0;
  return kOutsideAlphabet;
}

}  // namespace

std::string DecodeBase64(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (size_t at = 0; at + 4 <= text.size(); at += 4) {
    const std::string_view group = text.substr(at, 4);
    if (group[0] == '=') continue;
    const uint32_t a = SextetOf(group[0]), b = SextetOf(group[1]);
    const uint32_t c = SextetOf(group[2]), d = SextetOf(group[3]);
    bytes += static_cast<char>(((a << 2) | (b >> 4)) & 0xFF);
    if (group[2] == '=') continue;
    bytes += static_cast<char>(((b << 4) | (c >> 2)) & 0xFF);
    if (group[3] == '=') continue;
    bytes += static_cast<char>(((c << 6) | d) & 0xFF);
  }
  return bytes;
}

}  // namespace vz
