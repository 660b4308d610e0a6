/*
 * Binds a QCheckBox to a field through a TFieldDataLink. The link's callbacks redraw the box when
 * the data changes, write the check state into the field as a Boolean and take the focus on
 * request. Clicks reach nextCheckState, which puts the dataset into editing and writes at once.
 * showField maps the field back onto one of the three check states.
 */
#include "widgets/DBCheckBox.h"

#include <QApplication>

#include "db/Field.h"
#include "widgets/ErrorGuard.h"
#include "widgets/FieldDataLink.h"

namespace vz {

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent), link_(std::make_unique<TFieldDataLink>()) {
  link_->OnDataChange = [this] { showField(); };
  // Only Checked is written as true, so a partly-ticked box would be written as false.
  link_->OnWriteData = [this] { link_->Field()->SetAsBoolean(checkState() == Qt::Checked); };
  link_->OnFocusRequest = [this] { setFocus(Qt::OtherFocusReason); };
}

DBCheckBox::~DBCheckBox() = default;

void DBCheckBox::setDataSource(TDataSource* source) {
  link_->SetDataSource(source);
}

TDataSource* DBCheckBox::dataSource() const {
  return link_->DataSource();
}

void DBCheckBox::setDataField(const std::string& fieldName) {
  link_->SetFieldName(fieldName);
}

std::string DBCheckBox::dataField() const {
  return link_->FieldName();
}

TField* DBCheckBox::field() const {
  return link_->Field();
}

void DBCheckBox::nextCheckState() {
  const Qt::CheckState next = checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
  if (!link_->DataSource()) {
    setCheckState(next);
    return;
  }
  // When the guarded steps do not complete, the box is redrawn from the field, so it never shows a
  // value that was not written.
  const bool written = RunGuarded(this, [&] {
    if (!link_->CanModify() || !link_->Edit()) return QApplication::beep();
    // Leaves the partly-ticked mode that a null field had switched on, so later clicks toggle
    // between the two states only.
    setTristate(false);
    setCheckState(next);
    link_->Modified(true);
    link_->WritePending();
  });
  if (!written) showField();
}

void DBCheckBox::focusInEvent(QFocusEvent* event) {
  QCheckBox::focusInEvent(event);
  emit entered();
}

void DBCheckBox::showField() {
  const TField* shown = link_->Field();
  // Setting PartiallyChecked turns a QCheckBox's tristate mode on by itself, which is why the path
  // below switches it off again.
  if (shown && shown->IsNull()) {
    setCheckState(Qt::PartiallyChecked);
    return;
  }
  setTristate(false);
  setCheckState(shown && shown->AsBoolean() ? Qt::Checked : Qt::Unchecked);
}

}  // namespace vz
