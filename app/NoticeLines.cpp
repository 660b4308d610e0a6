/*
 * Builds notice text from capped lines, each preceded by a line break.
 */
#include "app/NoticeLines.h"

namespace vz {

QString NoticeLines(const QStringList& lines) {
  QString text;
  for (const QString& line : lines.mid(0, kNoticeLines)) text += QLatin1Char('\n') + line;
  // For 25 lines, 20 are listed and a last line counts the other 5.
  if (lines.size() > kNoticeLines)
    text += QStringLiteral("\n\u2026 e altri %1").arg(lines.size() - kNoticeLines);
  return text;
}

}  // namespace vz
