#include "widgets/DBMemo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include "db/Field.h"
#include "widgets/ErrorGuard.h"
#include "widgets/FieldDataLink.h"
#include "widgets/FieldEditing.h"
#include "widgets/TextConversion.h"

namespace vz {
namespace {

// The stored value: Windows-1252 text whose lines end in CR LF (a lone LF is read as a break
// as well).
QString StoredToShown(const std::string& stored) {
  QString text = ToQString(stored);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

std::string ShownToStored(QString text) {
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return ToAnsi(text);
}

bool StartsNewLine(const QKeyEvent& event) {
  return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

}  // namespace

DBMemo::DBMemo(QWidget* parent)
    : QPlainTextEdit(parent), link_(std::make_unique<TFieldDataLink>()) {
  setTabChangesFocus(true);
  link_->OnDataChange = [this] { showField(); };
  link_->OnWriteData = [this] { writeField(); };
  link_->OnFocusRequest = [this] { setFocus(Qt::OtherFocusReason); };
  connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::onTextChanged);
}

DBMemo::~DBMemo() = default;

void DBMemo::setDataSource(TDataSource* source) {
  link_->SetDataSource(source);
}

TDataSource* DBMemo::dataSource() const {
  return link_->DataSource();
}

void DBMemo::setDataField(const std::string& fieldName) {
  link_->SetFieldName(fieldName);
}

std::string DBMemo::dataField() const {
  return link_->FieldName();
}

TField* DBMemo::field() const {
  return link_->Field();
}

void DBMemo::writePending() {
  link_->WritePending();
}

void DBMemo::keyPressEvent(QKeyEvent* event) {
  const bool changes = KeyChangesText(*event) || StartsNewLine(*event);
  if (changes && (isReadOnly() || !StartFieldEdit(this, *link_))) {
    QApplication::beep();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  if (LeavesControl(*event)) WritePendingOrStay(this, *link_);
}

void DBMemo::showField() {
  // A memo field's text is read through its blob stream, which the dataset may refuse: the
  // control then shows nothing and the error box tells why.
  QString value;
  if (const TField* shown = link_->Field()) {
    RunGuarded(this, [&] { value = StoredToShown(shown->Text()); });
  }
  if (value == toPlainText()) return;
  showing_ = true;
  setPlainText(value);
  showing_ = false;
}

void DBMemo::writeField() {
  // A memo field's text is its value, written whole through a new blob stream.
  link_->Field()->SetText(ShownToStored(toPlainText()));
}

void DBMemo::onTextChanged() {
  if (showing_ || !link_->DataSource()) return;
  // A paste or drop by mouse reaches here without a keystroke: it must start editing too.
  if (!link_->Editing() && !StartFieldEdit(this, *link_)) {
    showField();
    return;
  }
  link_->Modified(true);
}

}  // namespace vz
