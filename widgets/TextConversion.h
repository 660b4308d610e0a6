#pragma once
// The boundary between the engines' texts and Qt's: Windows-1252 bytes (std::string) and UTF-16
// (std::u16string) on one side, QString on the other. Never Latin-1: 0x80 is the euro sign.
#include <QString>
#include <string>
#include <string_view>

namespace vz {

inline std::u16string ToU16(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<size_t>(text.size()));
}

inline QString ToQString16(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// Windows-1252 bytes as a QString.
QString ToQString(std::string_view ansi);
// A QString as Windows-1252 bytes; characters the code page lacks become '?'.
std::string ToAnsi(const QString& text);

}  // namespace vz
