#pragma once
// TFieldDataLink: the data link of a control that shows one field of its data source's dataset.
// The control hands it a few callbacks instead of deriving from it, so each control stays a plain
// Qt widget that owns one link.
#include <functional>
#include <string>

#include "db/DataLink.h"

namespace vz {

class TField;

class TFieldDataLink : public TDataLink {
 public:
  // Name of the shown field; the field is looked up again whenever the dataset opens or its
  // field list changes. Setting it refreshes the control.
  const std::string& FieldName() const { return fieldName_; }
  void SetFieldName(const std::string& name);
  // The shown field, or null while inactive or when the dataset has no such field.
  TField* Field() const { return field_; }
  // True when the control holds a change it has not written into the field yet.
  bool Modified() const { return modified_; }
  // Notes a pending change. Call after Edit() succeeded.
  void Modified(bool value) { modified_ = value; }
  // True when the control may change the field: a field is bound, the link and the field are
  // not read-only, and the dataset can be modified.
  bool CanModify() const;
  // Writes the pending change (through WriteData) when there is one; the dataset calls it
  // before a post, the control before it loses the focus. Errors of the write go on.
  void WritePending();

  // Show the field's current value (also with no field: show nothing). A pending change is
  // dropped.
  std::function<void()> OnDataChange;
  // Write the control's value into Field(), which is not null when this runs.
  std::function<void()> OnWriteData;
  // The link started or stopped editing.
  std::function<void()> OnEditingChange;
  // The dataset asked the control of this field to take the focus.
  std::function<void()> OnFocusRequest;

 protected:
  void ActiveChanged() override;
  void LayoutChanged() override;
  void EditingChanged() override;
  void RecordChanged(TField* field) override;
  void FocusControl(TField* field) override;
  void UpdateData() override;

 private:
  void BindField();
  void ShowData();

  std::string fieldName_;
  TField* field_ = nullptr;
  bool modified_ = false;
};

}  // namespace vz
