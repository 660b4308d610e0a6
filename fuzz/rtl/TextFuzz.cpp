// Feeds outside bytes to the text readers of the run-time layer: line splitting and the
// comma form of string lists (batch files, parameter lists) and the code-page decoders
// (dBase and workbook texts). Besides not crashing, what a list reads must survive being
// written and read again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "rtl/StringList.h"
#include "rtl/Text.h"

namespace {

constexpr int kCodePages[] = {1252, 1250, 1251, 437, 850, 10000, 932, 65001};

void RequireSameLines(const vz::TStrings& a, const vz::TStrings& b) {
  if (a.Count() != b.Count()) std::abort();
  for (int i = 0; i < a.Count(); ++i) {
    if (a[i] != b[i]) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  vz::TStringList lines, linesAgain;
  lines.SetText(bytes);
  linesAgain.SetText(lines.Text());
  RequireSameLines(lines, linesAgain);

  vz::TStringList items, itemsAgain;
  items.SetCommaText(bytes);
  itemsAgain.SetCommaText(items.CommaText());
  RequireSameLines(items, itemsAgain);

  const int codePage = kCodePages[data[0] % std::size(kCodePages)];
  const std::u16string wide = vz::CodePageToWide(bytes, codePage);
  // Decoders emit no surrogates for these pages but Shift-JIS's user area, and only lone
  // surrogates may change on the way through UTF-8.
  bool hasSurrogate = false;
  for (char16_t c : wide) hasSurrogate |= (c >= 0xD800 && c <= 0xDFFF);
  if (!hasSurrogate && vz::Utf8ToWide(vz::WideToUtf8(wide)) != wide) std::abort();
  vz::WideToAnsi(wide);
  return 0;
}
