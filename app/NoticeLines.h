#pragma once
// Lists of names or rows inside a notice the operator reads: a message box must stay on the
// screen however long the list is.
#include <QStringList>

namespace vz {

// The most lines a notice lists before it only counts the rest.
inline constexpr int kNoticeLines = 20;

// `lines`, each on a line of its own after a line break, at most kNoticeLines of them; the rest
// counted as "… e altri N". Empty for no lines.
QString NoticeLines(const QStringList& lines);

}  // namespace vz
