/*
 * Implements the base field: its link to a dataset and to a lookup dataset, its typed accessors,
 * and the validation hook. Every value read and write goes through the dataset's GetFieldData and
 * SetFieldData, except while Validate runs, when reads see the buffer being written. Here the
 * typed accessors only raise an access error, and each field class overrides the ones its type
 * supports. Setters that change the layout call CheckInactive first, so they raise while the
 * dataset is open.
 */
#include "db/Field.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "db/DataSet.h"
#include "db/DatabaseError.h"

namespace vz {

TField::TField(TComponent* owner, TFieldType dataType) : TComponent(owner), dataType_(dataType) {}

TField::~TField() {
  Destroying();
  // Both unlinks run here, so neither the dataset nor the lookup dataset keeps a pointer to the
  // destroyed field.
  if (dataSet_) dataSet_->DetachField(this);
  if (lookupDataSet_) lookupDataSet_->RemoveFreeNotification(this);
}

void TField::SetDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_) return;
  // Both datasets are checked before anything changes, and the field joins the new list before it
  // leaves the old one, so a raise from CheckInactive or AttachField leaves dataSet_ unchanged and
  // the field still in its old dataset.
  if (dataSet_) dataSet_->CheckInactive();
  if (dataSet) dataSet->CheckInactive();
  if (dataSet) dataSet->AttachField(this);
  if (dataSet_) dataSet_->DetachField(this);
  dataSet_ = dataSet;
}

void TField::SetFieldName(const std::string& name) {
  if (dataSet_) dataSet_->CheckInactive();
  fieldName_ = name;
}

int TField::Index() const {
  if (!dataSet_) return -1;
  // fields_ is read directly through the friend declaration; this is a linear search by address.
  const auto& fields = dataSet_->fields_;
  const auto it = std::find(fields.begin(), fields.end(), this);
  return it == fields.end() ? -1 : static_cast<int>(it - fields.begin());
}

void TField::SetFieldKind(TFieldKind kind) {
  if (dataSet_) dataSet_->CheckInactive();
  fieldKind_ = kind;
}

void TField::SetSize(int size) {
  if (dataSet_) dataSet_->CheckInactive();
  size_ = size;
}

bool TField::CanModify() const {
  // A field number of 0 or below refuses the edit in any state; in dsSetKey a bound field may be
  // written even when the dataset itself cannot be modified.
  if (readOnly_ || !dataSet_ || fieldNo_ <= 0) return false;
  return dataSet_->State() == dsSetKey || dataSet_->CanModify();
}

void TField::SetLookupDataSet(TDataSet* dataSet) {
  if (dataSet == lookupDataSet_) return;
  if (dataSet_) dataSet_->CheckInactive();
  // The free notification lets Notification clear lookupDataSet_ when that dataset goes away; the
  // old dataset is released first, so it keeps no link to this field.
  if (lookupDataSet_) lookupDataSet_->RemoveFreeNotification(this);
  lookupDataSet_ = dataSet;
  if (lookupDataSet_) lookupDataSet_->FreeNotification(this);
}

bool TField::IsNull() const {
  // A null buffer only asks whether a value is present; nothing is copied.
  return !GetData(nullptr);
}

Variant TField::AsVariant() const {
  // AccessError never returns, so these defaults need no return statement.
  AccessError("Variant");
}
void TField::SetAsVariant(const Variant& value) {
  if (value.IsNullOrEmpty()) {
    Clear();
  } else {
    SetVarValue(value);
  }
}

void TField::SetVarValue(const Variant&) {
  AccessError("Variant");
}
std::string TField::AsString() const {
  AccessError("String");
}
void TField::SetAsString(const std::string&) {
  AccessError("String");
}
int32_t TField::AsInteger() const {
  AccessError("Integer");
}
void TField::SetAsInteger(int32_t) {
  AccessError("Integer");
}
int64_t TField::AsLargeInt() const {
  AccessError("Largeint");
}
void TField::SetAsLargeInt(int64_t) {
  AccessError("Largeint");
}
double TField::AsFloat() const {
  AccessError("Float");
}
void TField::SetAsFloat(double) {
  AccessError("Float");
}
bool TField::AsBoolean() const {
  AccessError("Boolean");
}
void TField::SetAsBoolean(bool) {
  AccessError("Boolean");
}
TDateTime TField::AsDateTime() const {
  AccessError("DateTime");
}
void TField::SetAsDateTime(TDateTime) {
  AccessError("DateTime");
}

void TField::SetText(const std::string& text) {
  if (OnSetText) {
    OnSetText(*this, text);
  } else {
    SetAsString(text);
  }
}

std::string TField::TextFor(bool displayText) const {
  if (!OnGetText) return GetText(displayText);
  std::string text;
  // The handler takes a non-const field, hence the const_cast; text starts empty, so a handler
  // that writes nothing gives "".
  OnGetText(const_cast<TField&>(*this), text, displayText);
  return text;
}

Variant TField::OldValue() const {
  return CheckedDataSet()->GetStateFieldValue(dsOldValue, const_cast<TField*>(this));
}

Variant TField::NewValue() const {
  return CheckedDataSet()->GetStateFieldValue(dsNewValue, const_cast<TField*>(this));
}

bool TField::GetValidatingData(void* buffer) const {
  if (!validating_) return false;
  if (buffer) {
    // A wide value is a std::u16string object, so it is copied by assignment and not byte by byte.
    if (dataType_ == ftWideString) {
      *static_cast<std::u16string*>(buffer) = *static_cast<const std::u16string*>(validating_);
    } else {
      std::memcpy(buffer, validating_, static_cast<std::size_t>(DataSize()));
    }
  }
  return true;
}

std::string TField::GetValidatingText() const {
  if (!validating_) return {};
  const auto* chars = static_cast<const char*>(validating_);
  // strnlen stops after DataSize bytes when no zero byte is found, and std::max keeps a negative
  // size from becoming a huge length.
  return std::string(chars, strnlen(chars, static_cast<std::size_t>(std::max(DataSize(), 0))));
}

void TField::SetData(const void* buffer) {
  CheckedDataSet()->SetFieldData(this, buffer);
}

void TField::Validate(const void* buffer) {
  if (!OnValidate) return;
  // The previous buffer and flag are saved and put back, both on success and on a raise, so a
  // Validate nested inside a handler gives the outer handler its own buffer back.
  const void* saved = validating_;
  const bool savedIn = inValidate_;
  validating_ = buffer;
  inValidate_ = true;
  try {
    OnValidate(*this);
  } catch (...) {
    validating_ = saved;
    inValidate_ = savedIn;
    throw;
  }
  validating_ = saved;
  inValidate_ = savedIn;
}

void TField::FocusControl() {
  if (dataSet_ && dataSet_->Active()) {
    // The field's address travels as the integer argument of the event.
    dataSet_->DataEvent(deFocusControl, reinterpret_cast<std::intptr_t>(this));
  }
}

void TField::Notification(TComponent* component, TOperation operation) {
  // Only the lookup dataset is forgotten here, because it is the dataset this field registered
  // with through FreeNotification.
  if (operation == TOperation::opRemove && component == lookupDataSet_) lookupDataSet_ = nullptr;
  TComponent::Notification(component, operation);
}

void TField::AccessError(const char* typeName) const {
  DatabaseError(FormatMessage("Cannot access field '%s' as type %s", {DisplayName(), typeName}));
}

void TField::InvalidValue(const std::string& text, const char* kind) const {
  DatabaseError(
      FormatMessage("'%s' is not a valid %s value for field '%s'", {text, kind, DisplayName()}));
}

void TField::CheckRange(int64_t value, int64_t min, int64_t max) const {
  // Example: value 40000 with the range -32768 to 32767 gives "40000 is not a valid value for
  // field 'X'. The allowed range is -32768 to 32767", where X is the display name.
  if (value >= min && value <= max) return;
  DatabaseError(FormatMessage(
      "%s is not a valid value for field '%s'. The allowed range is %s to %s",
      {std::to_string(value), DisplayName(), std::to_string(min), std::to_string(max)}));
}

void TField::NoDataSetError() const {
  DatabaseError(FormatMessage("Field '%s' has no dataset", {DisplayName()}));
}

}  // namespace vz
