#include "widgets/DBLineEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <utility>

#include "db/Field.h"
#include "rtl/Text.h"
#include "widgets/ErrorGuard.h"
#include "widgets/FieldDataLink.h"
#include "widgets/FieldEditing.h"
#include "widgets/TextConversion.h"

namespace vz {
namespace {

// QLineEdit's own limit, used when nothing smaller applies.
constexpr int kUnlimited = 32767;

QString UpperCased(const QString& text) {
  return ToQString16(WideUpperCase(ToU16(text)));
}

}  // namespace

DBLineEdit::DBLineEdit(QWidget* parent)
    : QLineEdit(parent), link_(std::make_unique<TFieldDataLink>()) {
  link_->OnDataChange = [this] { showField(); };
  link_->OnWriteData = [this] { link_->Field()->SetText(ToAnsi(text())); };
  link_->OnFocusRequest = [this] { setFocus(Qt::OtherFocusReason); };
  connect(this, &QLineEdit::textEdited, this, &DBLineEdit::onTextEdited);
}

DBLineEdit::~DBLineEdit() = default;

void DBLineEdit::setDataSource(TDataSource* source) {
  link_->SetDataSource(source);
}

TDataSource* DBLineEdit::dataSource() const {
  return link_->DataSource();
}

void DBLineEdit::setDataField(const std::string& fieldName) {
  link_->SetFieldName(fieldName);
}

std::string DBLineEdit::dataField() const {
  return link_->FieldName();
}

TField* DBLineEdit::field() const {
  return link_->Field();
}

void DBLineEdit::setMaxChars(int count) {
  maxChars_ = count;
  applyMaxLength();
}

void DBLineEdit::setUpperCase(bool value) {
  upperCase_ = value;
  if (upperCase_) setText(UpperCased(text()));
}

void DBLineEdit::writePending() {
  link_->WritePending();
}

void DBLineEdit::keyPressEvent(QKeyEvent* event) {
  if (enterMovesFocus_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    focusNextChild();
    return;
  }
  if (KeyChangesText(*event) && !startEditing()) {
    QApplication::beep();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void DBLineEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  const std::optional<int> resume = std::exchange(resumeAt_, std::nullopt);
  if (hasSelectedText() && selectedText() == text()) {
    // Entering by Tab or Enter selects the whole text with the cursor at its end, which shows a
    // long value by its tail; the same selection held from the end keeps its start in sight.
    setSelection(static_cast<int>(text().size()), -static_cast<int>(text().size()));
  } else if (resume) {
    // Back in the edit (the focus given back, a click moves it on), typing goes on where the
    // operator left it, not at the start shown meanwhile.
    setCursorPosition(*resume);
  }
  emit entered();
}

void DBLineEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (!LeavesControl(*event)) return;
  if (!WritePendingOrStay(this, *link_)) {
    selectAll();
    return;
  }
  resumeAt_ = cursorPosition();
  showStart();
  emit exited();
}

bool DBLineEdit::typeText(const QString& value) {
  if (!startEditing()) return false;
  setText(value);
  if (link_->Editing()) link_->Modified(true);
  return RunGuarded(this, [this] { link_->WritePending(); });
}

bool DBLineEdit::startEditing() {
  return !isReadOnly() && StartFieldEdit(this, *link_);
}

void DBLineEdit::showField() {
  applyMaxLength();
  const TField* shown = link_->Field();
  const QString value = shown ? ToQString(shown->Text()) : QString();
  // Rewriting an unchanged text would move the cursor under the operator's hands.
  if (value == text()) return;
  setText(value);
  // setText leaves the cursor at the end.
  if (hasFocus()) return;
  resumeAt_.reset();
  showStart();
}

// A value wider than the edit is shown around the cursor; outside the operator's typing it is
// read from its start.
void DBLineEdit::showStart() {
  home(false);
}

void DBLineEdit::applyMaxLength() {
  int limit = maxChars_;
  if (limit <= 0) {
    const TField* bound = link_->Field();
    const bool sized = bound && bound->Size() > 0 &&
                       (bound->DataType() == ftString || bound->DataType() == ftWideString);
    limit = sized ? bound->Size() : kUnlimited;
  }
  // Qt sets the text again on every call, which would move the cursor.
  if (limit != maxLength()) setMaxLength(limit);
}

void DBLineEdit::onTextEdited(const QString& typed) {
  const QString value = upperCase_ ? UpperCased(typed) : typed;
  // A paste or drop by mouse reaches here without a keystroke: it must start editing too.
  if (link_->DataSource() && !link_->Editing() && !startEditing()) {
    showField();
    return;
  }
  if (value != text()) {
    const int cursor = cursorPosition();
    setText(value);
    setCursorPosition(cursor);
  }
  if (link_->Editing()) link_->Modified(true);
}

}  // namespace vz
