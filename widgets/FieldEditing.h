#pragma once
// What every text control bound to a field does alike: deciding whether a key changes its
// text, putting the dataset into editing before the first change, and writing the pending
// change when the focus leaves.
class QFocusEvent;
class QKeyEvent;
class QWidget;

namespace vz {

class TFieldDataLink;

// True when `event` would change the text of an edit control: a printable character,
// Backspace, Delete, cut, paste, undo or redo.
bool KeyChangesText(const QKeyEvent& event);

// Readies `link`'s dataset for a change that `control` is about to make: a browsing record goes
// into edit, an empty dataset gets a new record in insert. A link without data source always
// answers true. False when the field cannot be changed or the dataset raised (the error box
// over `control` was shown then).
bool StartFieldEdit(QWidget* control, TFieldDataLink& link);

// True when the focus change of `event` leaves the control for another one; a switch to another
// window or a menu opening does not.
bool LeavesControl(const QFocusEvent& event);

// Writes the pending change of `link` as `control` is left. False when the write failed: the
// error box over `control` was shown and the focus is back in `control`.
bool WritePendingOrStay(QWidget* control, TFieldDataLink& link);

}  // namespace vz
