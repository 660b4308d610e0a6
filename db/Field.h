#pragma once
// TField: one column of a dataset as the program sees it. A field reads and writes its value
// through its dataset's GetFieldData/SetFieldData in the native format of its type, and converts
// between that format and variants, numbers, dates and text (Italian settings).
//
// Native formats (the bytes a field hands to and takes from the engine; DataSize() bytes):
//   ftString, ftGuid                Size() + 1 bytes: Windows-1252 text ending with a zero byte
//   ftWideString                    a std::u16string object (the engine copies the string)
//   ftSmallint                      int16          ftWord      uint16
//   ftInteger, ftAutoInc            int32          ftLargeint  int64
//   ftBoolean                       uint16 (0 false, anything else true)
//   ftFloat, ftCurrency             double
//   ftDate                          int32 day number (1 January of year 1 is day 1)
//   ftTime                          int32 milliseconds since midnight
//   ftDateTime                      double: day number * 86,400,000 + milliseconds of the day
//   blob types                      no buffer data: values go through the dataset's blob streams
#include <cstdint>
#include <functional>
#include <string>

#include "db/DataSet.h"
#include "db/DataSetTypes.h"
#include "db/FieldType.h"
#include "rtl/Component.h"
#include "rtl/DateTime.h"
#include "rtl/Variant.h"

namespace vz {

class TField : public TComponent {
 public:
  // A field of `dataType`, owned by `owner` (which may be its dataset). A field of a type without a
  // class of its own (ftBCD, ftBytes, ...) is a plain TField: it can be declared, and refused by
  // an engine, but its value cannot be read or written.
  TField(TComponent* owner, TFieldType dataType);
  // Leaves its dataset's field list.
  ~TField() override;

  // The dataset whose field list holds this field. Joining or leaving raises "Cannot perform this
  // operation on an open dataset" while that dataset is open.
  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet);
  const std::string& FieldName() const { return fieldName_; }
  void SetFieldName(const std::string& name);
  // 1-based number of the field's definition once bound; 0 unbound, -1 for calculated fields.
  int FieldNo() const { return fieldNo_; }
  // Position in the dataset's field list, -1 without a dataset.
  int Index() const;
  TFieldKind FieldKind() const { return fieldKind_; }
  void SetFieldKind(TFieldKind kind);
  bool Calculated() const { return fieldKind_ == fkCalculated; }
  void SetCalculated(bool value) { SetFieldKind(value ? fkCalculated : fkData); }
  bool Lookup() const { return fieldKind_ == fkLookup; }
  void SetLookup(bool value) { SetFieldKind(value ? fkLookup : fkData); }
  TFieldType DataType() const { return dataType_; }
  // Characters for text fields, 0 for fixed-width types.
  int Size() const { return size_; }
  virtual void SetSize(int size);
  // Bytes of the native value (see the table above).
  virtual int DataSize() const { return 0; }
  // Byte offset in the calculated-field area (calculated and lookup fields) or blob index (blob
  // fields), set by the dataset's BindFields.
  int Offset() const { return offset_; }
  virtual bool IsBlob() const { return false; }

  bool Required() const { return required_; }
  void SetRequired(bool value) { required_ = value; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }
  // The caption of the field; the field name when none was set.
  std::string DisplayLabel() const { return displayLabel_.empty() ? fieldName_ : displayLabel_; }
  void SetDisplayLabel(const std::string& label) { displayLabel_ = label; }
  std::string DisplayName() const { return DisplayLabel(); }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value) { alignment_ = value; }
  const std::string& DefaultExpression() const { return defaultExpression_; }
  void SetDefaultExpression(const std::string& value) { defaultExpression_ = value; }
  const std::string& Origin() const { return origin_; }
  void SetOrigin(const std::string& value) { origin_ = value; }
  // Set when the value was written since the record was fetched, posted or cancelled.
  bool Modified() const { return modified_; }
  void SetModified(bool value) { modified_ = value; }
  // Not read-only, a data field (or any field in dsSetKey/dsCalcFields/dsFilter) of a dataset
  // that can be modified.
  bool CanModify() const;

  // Lookup fields: the value of LookupResultField in the record of LookupDataSet whose
  // LookupKeyFields equal this dataset's KeyFields (names separated by ';').
  TDataSet* LookupDataSet() const { return lookupDataSet_; }
  void SetLookupDataSet(TDataSet* dataSet);
  std::string KeyFields, LookupKeyFields, LookupResultField;

  // ---- Value access. A field without value reads as Null, "", 0, False or date 0. ----
  bool IsNull() const;
  // Writes null (blob fields: an empty value through a blob stream).
  virtual void Clear() { SetData(nullptr); }
  Variant Value() const { return AsVariant(); }
  void SetValue(const Variant& value) { SetAsVariant(value); }
  virtual Variant AsVariant() const;
  // Null and Empty write null; other values are converted by the field's type (SetVarValue).
  void SetAsVariant(const Variant& value);
  // Reading gives the plain text of the value; writing converts as if the text had been typed
  // (empty text clears the field, except for text fields).
  virtual std::string AsString() const;
  virtual void SetAsString(const std::string& value);
  virtual int32_t AsInteger() const;
  virtual void SetAsInteger(int32_t value);
  virtual int64_t AsLargeInt() const;
  virtual void SetAsLargeInt(int64_t value);
  virtual double AsFloat() const;
  virtual void SetAsFloat(double value);
  virtual double AsCurrency() const { return AsFloat(); }
  virtual void SetAsCurrency(double value) { SetAsFloat(value); }
  virtual bool AsBoolean() const;
  virtual void SetAsBoolean(bool value);
  virtual TDateTime AsDateTime() const;
  virtual void SetAsDateTime(TDateTime value);
  // Text to show (DisplayFormat) and text to edit (EditFormat); OnGetText may replace both.
  std::string DisplayText() const { return TextFor(true); }
  std::string Text() const { return TextFor(false); }
  // Writes typed text: OnSetText when assigned, else SetAsString.
  void SetText(const std::string& text);
  // The value before the current edit, and the pending value.
  Variant OldValue() const;
  Variant NewValue() const;

  // ---- Native access ----
  // True when the field has a value; copies it into buffer (DataSize() bytes) when given.
  // Inline, as every read of a value starts here.
  bool GetData(void* buffer) const {
    if (inValidate_) return GetValidatingData(buffer);
    return CheckedDataSet()->GetFieldData(const_cast<TField*>(this), buffer);
  }
  // Text fields: the native value's characters up to its zero byte ("" without a value).
  std::string GetDataText() const {
    if (inValidate_) return GetValidatingText();
    return CheckedDataSet()->GetFieldText(const_cast<TField*>(this));
  }
  // Writes buffer (nullptr = null) through the dataset.
  void SetData(const void* buffer);
  // Runs OnValidate with `buffer` as the field's value seen by the handler (engines call it
  // from SetFieldData before storing).
  void Validate(const void* buffer);
  // Asks the data-aware control showing this field to take the focus.
  void FocusControl();

  TFieldNotifyEvent OnValidate;
  TFieldNotifyEvent OnChange;
  std::function<void(TField& sender, std::string& text, bool displayText)> OnGetText;
  std::function<void(TField& sender, const std::string& text)> OnSetText;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  // Writes a value that is neither Null nor Empty; raises the access error by default.
  virtual void SetVarValue(const Variant& value);
  // Text of the value for display or editing; the default is AsString.
  virtual std::string GetText(bool /*displayText*/) const { return AsString(); }
  // Raises EDatabaseError "Cannot access field '<name>' as type <type>".
  [[noreturn]] void AccessError(const char* typeName) const;
  // Raises EDatabaseError "'<text>' is not a valid <kind> value for field '<display name>'".
  [[noreturn]] void InvalidValue(const std::string& text, const char* kind) const;
  // Raises EDatabaseError "<value> is not a valid value for field '<name>'. The allowed range is
  // <min> to <max>" unless min <= value <= max.
  void CheckRange(int64_t value, int64_t min, int64_t max) const;
  TDataSet* CheckedDataSet() const {
    if (!dataSet_) NoDataSetError();
    return dataSet_;
  }

 private:
  friend class TDataSet;

  std::string TextFor(bool displayText) const;
  // GetData and GetDataText while OnValidate runs: the value being written.
  bool GetValidatingData(void* buffer) const;
  std::string GetValidatingText() const;
  // Raises EDatabaseError "Field '<name>' has no dataset".
  [[noreturn]] void NoDataSetError() const;

  TDataSet* dataSet_ = nullptr;
  TDataSet* lookupDataSet_ = nullptr;
  TFieldType dataType_;
  TFieldKind fieldKind_ = fkData;
  std::string fieldName_;
  std::string displayLabel_;
  std::string defaultExpression_;
  std::string origin_;
  int size_ = 0;
  int fieldNo_ = 0;
  int offset_ = 0;
  TAlignment alignment_ = taLeftJustify;
  bool required_ = false;
  bool readOnly_ = false;
  bool visible_ = true;
  bool modified_ = false;
  // While OnValidate runs, reads of the field see `validating_` instead of the record.
  const void* validating_ = nullptr;
  bool inValidate_ = false;
};

}  // namespace vz
