/*
 * Binds a data link to one named field and turns the dataset's notifications into the control's
 * callbacks. Activation and layout changes look the field up again, record changes refresh the
 * display, and UpdateData writes a pending change through OnWriteData. The modified flag is
 * cleared by every refresh and every completed write.
 */
#include "widgets/FieldDataLink.h"

#include "db/DataSet.h"
#include "db/Field.h"

namespace vz {

void TFieldDataLink::SetFieldName(const std::string& name) {
  fieldName_ = name;
  BindField();
}

bool TFieldDataLink::CanModify() const {
  return field_ && !ReadOnly() && field_->CanModify();
}

void TFieldDataLink::WritePending() {
  if (modified_) UpdateRecord();
}

void TFieldDataLink::ActiveChanged() {
  BindField();
}

void TFieldDataLink::LayoutChanged() {
  BindField();
}

void TFieldDataLink::EditingChanged() {
  if (OnEditingChange) OnEditingChange();
}

void TFieldDataLink::RecordChanged(TField* field) {
  // A change of another field leaves a pending edit of this one alone.
  if (field == nullptr || field == field_) ShowData();
}

void TFieldDataLink::FocusControl(TField* field) {
  if (field && field == field_ && OnFocusRequest) OnFocusRequest();
}

void TFieldDataLink::UpdateData() {
  // With nothing pending or no field bound the write is skipped, so OnWriteData only ever runs
  // with a field.
  if (!modified_ || !field_) return;
  if (OnWriteData) OnWriteData();
  // The flag is cleared only after OnWriteData returns, so if the write raises, the change stays
  // pending.
  modified_ = false;
}

void TFieldDataLink::BindField() {
  TDataSet* dataSet = Active() ? DataSet() : nullptr;
  // An inactive link or an empty name leaves field_ null, and the refresh that follows shows
  // nothing.
  field_ = dataSet && !fieldName_.empty() ? dataSet->FindField(fieldName_) : nullptr;
  ShowData();
}

void TFieldDataLink::ShowData() {
  modified_ = false;
  if (OnDataChange) OnDataChange();
}

}  // namespace vz
