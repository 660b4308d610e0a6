// Trimming of rtl/Text.h: blanks are every code from 0 to 32, as in the engines' file
// formats, so tabs, line ends and stray zero bytes go too.
#include <type_traits>

#include "rtl/Text.h"

namespace vz {
namespace {

template <typename Char>
bool IsBlank(Char c) {
  return static_cast<std::make_unsigned_t<Char>>(c) <= 32;
}

template <typename Char>
std::basic_string_view<Char> TrimView(std::basic_string_view<Char> text, bool left, bool right) {
  size_t begin = 0;
  size_t end = text.size();
  while (left && begin < end && IsBlank(text[begin])) ++begin;
  while (right && end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

std::string Trim(std::string_view text) {
  return std::string(TrimView(text, true, true));
}
std::string TrimLeft(std::string_view text) {
  return std::string(TrimView(text, true, false));
}
std::string TrimRight(std::string_view text) {
  return std::string(TrimView(text, false, true));
}

std::u16string Trim(std::u16string_view text) {
  return std::u16string(TrimView(text, true, true));
}
std::u16string TrimLeft(std::u16string_view text) {
  return std::u16string(TrimView(text, true, false));
}
std::u16string TrimRight(std::u16string_view text) {
  return std::u16string(TrimView(text, false, true));
}

}  // namespace vz
