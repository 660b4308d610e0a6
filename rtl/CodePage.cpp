// Code-page conversions of rtl/Text.h.
//
// Windows-1252 is converted by a fixed table rather than through ICU: ICU's windows-1252
// leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D unmapped, while the program needs every byte of a
// table or batch file to survive a trip through the UI unchanged.
#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <array>
#include <map>
#include <memory>
#include <string>

#include "rtl/ByteMap.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"

namespace vz {
namespace {

// Bytes 0x80-0x9F of Windows-1252; every other byte is the code point of the same value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t AnsiCharToWide(unsigned char b) {
  return (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : char16_t(b);
}

// Returns the Windows-1252 byte of a code point, or -1 when the code page lacks it.
int WideCharToAnsi(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == c) return 0x80 + i;
  }
  return -1;
}

// ICU counts in int32_t; a text beyond that is refused rather than silently cut.
int32_t IcuLength(size_t size) {
  if (size >= size_t(INT32_MAX) / 3) throw EConvertError("Text too long to convert");
  return int32_t(size);
}

struct CloseConverter {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, CloseConverter>;

// Opens the ICU converter of a Windows code page: Windows' own tables are named
// "windows-N" in ICU, the OEM pages "ibm-N". Returns null when neither exists.
ConverterPtr OpenCodePage(int codePage) {
  for (const char* prefix : {"windows-", "ibm-"}) {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open((prefix + std::to_string(codePage)).c_str(), &status));
    if (U_SUCCESS(status) && converter) return converter;
  }
  return nullptr;
}

std::u16string DecodeWith(UConverter* converter, std::string_view bytes) {
  // Most pages yield at most one code unit per byte; the rare longer result is measured
  // by the first call and converted again.
  std::u16string out(bytes.size() + 1, u'\0');
  int32_t length = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    ucnv_reset(converter);
    UErrorCode status = U_ZERO_ERROR;
    length = ucnv_toUChars(converter, out.data(), IcuLength(out.size()), bytes.data(),
                           IcuLength(bytes.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && attempt == 0) {
      out.resize(size_t(length) + 1);
      continue;
    }
    if (U_FAILURE(status))
      throw EConvertError("Cannot decode text: " + std::string(u_errorName(status)));
    break;
  }
  out.resize(size_t(length));
  return out;
}

// The OEM 850 <-> Windows-1252 tables, built once from ICU's code page 850. ICU follows
// IBM in swapping 0x1A, 0x1C and 0x7F; Windows leaves the ASCII half alone, so do we.
struct OemTables {
  ByteTable toAnsi{};
  ByteTable toOem{};

  OemTables() {
    ConverterPtr converter = OpenCodePage(850);
    if (!converter) throw Exception("ICU has no converter for code page 850");
    std::array<char16_t, 256> oemWide{};
    for (int b = 0; b < 256; ++b) {
      char byte = char(b);
      oemWide[b] = b < 0x80 ? char16_t(b) : DecodeWith(converter.get(), {&byte, 1}).at(0);
      int ansi = WideCharToAnsi(oemWide[b]);
      toAnsi[b] = char(ansi < 0 ? '?' : ansi);
    }
    for (int a = 0; a < 256; ++a) {
      toOem[a] = '?';
      for (int b = 0; b < 256; ++b) {
        if (oemWide[b] == AnsiCharToWide(static_cast<unsigned char>(a))) {
          toOem[a] = char(b);
          break;
        }
      }
    }
  }
};

const OemTables& Oem() {
  static const OemTables tables;
  return tables;
}

}  // namespace

std::u16string AnsiToWide(std::string_view ansi) {
  std::u16string out(ansi.size(), u'\0');
  for (size_t i = 0; i < ansi.size(); ++i)
    out[i] = AnsiCharToWide(static_cast<unsigned char>(ansi[i]));
  return out;
}

std::string WideToAnsi(std::u16string_view wide, bool* lossless) {
  std::string out;
  out.reserve(wide.size());
  bool exact = true;
  size_t i = 0;
  while (i < wide.size()) {
    UChar32 c;
    U16_NEXT(wide.data(), i, wide.size(), c);
    int ansi = U_IS_SURROGATE(c) ? -1 : WideCharToAnsi(char32_t(c));
    if (ansi < 0) exact = false;
    out.push_back(char(ansi < 0 ? '?' : ansi));
  }
  if (lossless) *lossless = exact;
  return out;
}

std::string WideToUtf8(std::u16string_view wide) {
  std::string out(wide.size() * 3, '\0');  // each UTF-16 unit takes at most 3 UTF-8 bytes
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), IcuLength(out.size()), &length, wide.data(),
                     IcuLength(wide.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) throw EConvertError("Cannot convert text to UTF-8");
  out.resize(size_t(length));
  return out;
}

std::u16string Utf8ToWide(std::string_view utf8) {
  std::u16string out(utf8.size(), u'\0');  // never more UTF-16 units than UTF-8 bytes
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), IcuLength(out.size()), &length, utf8.data(),
                       IcuLength(utf8.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) throw EConvertError("Cannot convert text from UTF-8");
  out.resize(size_t(length));
  return out;
}

std::string AnsiToUtf8(std::string_view ansi) {
  return WideToUtf8(AnsiToWide(ansi));
}

std::string Utf8ToAnsi(std::string_view utf8, bool* lossless) {
  // Invalid UTF-8 decodes to U+FFFD, which Windows-1252 lacks, so it counts as a loss.
  return WideToAnsi(Utf8ToWide(utf8), lossless);
}

std::string OemToAnsi(std::string_view oem) {
  return MapBytes(oem, Oem().toAnsi);
}

std::string AnsiToOem(std::string_view ansi) {
  return MapBytes(ansi, Oem().toOem);
}

std::u16string CodePageToWide(std::string_view bytes, int codePage) {
  if (codePage == 1252) return AnsiToWide(bytes);
  if (codePage == 65001) return Utf8ToWide(bytes);
  // Converters are cheap to keep and not safe to share between threads.
  thread_local std::map<int, ConverterPtr> converters;
  auto it = converters.find(codePage);
  if (it == converters.end()) {
    ConverterPtr converter = OpenCodePage(codePage);
    if (!converter)
      throw EConvertError("Code page " + std::to_string(codePage) + " is not supported");
    it = converters.emplace(codePage, std::move(converter)).first;
  }
  return DecodeWith(it->second.get(), bytes);
}

}  // namespace vz
