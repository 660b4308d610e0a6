// Casing and case-blind equality of rtl/Text.h.
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "rtl/ByteMap.h"
#include "rtl/Text.h"

namespace vz {
namespace {

// The Windows-1252 case pairs, derived once from the Unicode simple case mapping of each
// byte's character; a partner outside the code page leaves the byte unchanged.
struct AnsiCaseTables {
  ByteTable upper{};
  ByteTable lower{};

  AnsiCaseTables() {
    for (int b = 0; b < 256; ++b) {
      const std::string byte(1, char(b));
      upper[b] = Map(byte, u_toupper);
      lower[b] = Map(byte, u_tolower);
    }
  }

  static char Map(const std::string& byte, UChar32 (*mapping)(UChar32)) {
    const std::u16string mapped(1, char16_t(mapping(AnsiToWide(byte)[0])));
    bool lossless = false;
    std::string back = WideToAnsi(mapped, &lossless);
    return lossless && back.size() == 1 ? back[0] : byte[0];
  }
};

const AnsiCaseTables& AnsiCase() {
  static const AnsiCaseTables tables;
  return tables;
}

std::u16string MapWide(std::u16string_view text, UChar32 (*mapping)(UChar32)) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    UChar32 c;
    U16_NEXT(text.data(), i, text.size(), c);
    // Lone surrogates are kept as they are; everything else takes its simple mapping.
    UChar32 m = U_IS_SURROGATE(c) ? c : mapping(c);
    if (U_IS_BMP(m)) {
      out.push_back(char16_t(m));
    } else {
      out.push_back(char16_t(U16_LEAD(m)));
      out.push_back(char16_t(U16_TRAIL(m)));
    }
  }
  return out;
}

}  // namespace

char AnsiUpperChar(char c) {
  return AnsiCase().upper[static_cast<unsigned char>(c)];
}

char AnsiLowerChar(char c) {
  return AnsiCase().lower[static_cast<unsigned char>(c)];
}

std::string AnsiUpperCase(std::string_view ansi) {
  return MapBytes(ansi, AnsiCase().upper);
}

std::string AnsiLowerCase(std::string_view ansi) {
  return MapBytes(ansi, AnsiCase().lower);
}

std::u16string WideUpperCase(std::u16string_view wide) {
  return MapWide(wide, u_toupper);
}

std::u16string WideLowerCase(std::u16string_view wide) {
  return MapWide(wide, u_tolower);
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AnsiUpperChar(a[i]) != AnsiUpperChar(b[i])) return false;
  }
  return true;
}

bool SameText(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && WideUpperCase(a) == WideUpperCase(b);
}

}  // namespace vz
