#pragma once
// DBNumericEdit: a line edit for numbers in the Italian form: digits, an optional leading minus
// and, unless it takes whole numbers only, one decimal comma (the keypad's point types a comma).
// Right-aligned. Bound to a field it behaves as DBLineEdit; the read-only variant is the same
// control with setReadOnly(true).
#include "widgets/DBLineEdit.h"

namespace vz {

class DBNumericEdit : public DBLineEdit {
  Q_OBJECT

 public:
  explicit DBNumericEdit(QWidget* parent = nullptr);

  // Whole numbers only: no decimal comma (off by default).
  void setWholeNumbers(bool value);
  bool wholeNumbers() const { return wholeNumbers_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool wholeNumbers_ = false;
};

}  // namespace vz
