#pragma once
// What a line edit shows the operator of a text wider than itself, for window tests.
#include <QLineEdit>
#include <QPoint>

namespace vz::test {

// The position in `edit`'s text of the character the operator sees at the edit's left edge
// (0: the text is shown from its start). The edit is painted first, as the screen would, since
// painting is when a line edit scrolls its text to the cursor.
inline int FirstShownCharacter(QLineEdit& edit) {
  edit.grab();
  const QRect room = edit.contentsRect();
  return edit.cursorPositionAt(QPoint(room.left() + 3, room.center().y()));
}

}  // namespace vz::test
