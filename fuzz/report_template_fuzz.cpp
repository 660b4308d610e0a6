// Feeds arbitrary bytes to the report template reader: it must either give a template or
// raise its read error, never crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QString>

#include "report/TemplateReader.h"
#include "rtl/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  try {
    vz::ParseReportTemplate(bytes, QStringLiteral("fuzz.fr3"));
  } catch (const vz::EReadError&) {
  }
  return 0;
}
