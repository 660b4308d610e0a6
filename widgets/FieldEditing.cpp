/*
 * Helpers shared by the field-bound text controls. KeyChangesText filters keys, StartFieldEdit
 * runs before the first change, and WritePendingOrStay runs once LeavesControl confirms the focus
 * went elsewhere. Dataset failures go through RunGuarded to the error box.
 */
#include "widgets/FieldEditing.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

#include "widgets/ErrorGuard.h"
#include "widgets/FieldDataLink.h"

namespace vz {

bool KeyChangesText(const QKeyEvent& event) {
  if (event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut) ||
      event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo) ||
      event.matches(QKeySequence::Delete) || event.matches(QKeySequence::DeleteStartOfWord) ||
      event.matches(QKeySequence::DeleteEndOfWord) || event.key() == Qt::Key_Backspace) {
    return true;
  }
  const QString typed = event.text();
  // Keys such as Enter or Tab produce non-printable text, so they do not count as changes.
  return !typed.isEmpty() && typed.front().isPrint();
}

bool StartFieldEdit(QWidget* control, TFieldDataLink& link) {
  if (!link.DataSource()) return true;
  bool editing = false;
  // If CanModify is false, Edit is never called; if either call raises, the assignment never runs
  // and editing stays false.
  RunGuarded(control, [&] { editing = link.CanModify() && link.Edit(); });
  return editing;
}

bool LeavesControl(const QFocusEvent& event) {
  return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

bool WritePendingOrStay(QWidget* control, TFieldDataLink& link) {
  if (RunGuarded(control, [&] { link.WritePending(); })) return true;
  // The focus returns to the control so the operator can correct the value that failed to write.
  control->setFocus(Qt::OtherFocusReason);
  return false;
}

}  // namespace vz
