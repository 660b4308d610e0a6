/*
 * Both conversions go through std::u16string, using the Ansi and wide routines of rtl/Text.
 */
#include "widgets/TextConversion.h"

#include "rtl/Text.h"

namespace vz {

QString ToQString(std::string_view ansi) {
  return ToQString16(AnsiToWide(ansi));
}

std::string ToAnsi(const QString& text) {
  return WideToAnsi(ToU16(text));
}

}  // namespace vz
