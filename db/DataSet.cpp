// Construction, the field list and its binding, field lookups and the errors of a dataset.
#include "db/DataSet.h"

#include <algorithm>
#include <cstring>

#include "db/DataSetGuards.h"
#include "db/DataSource.h"
#include "db/DatabaseError.h"
#include "db/Field.h"
#include "db/FieldFactory.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"

namespace vz {

// Keeps a dataset's field list and its tie to the field definitions. The constructor routes every
// definition change to DefChanged. CreateFields makes one owned field per definition, BindFields
// gives each field its number or offset, and DestroyFields undoes both. Lookups match names
// without regard to case, and every error goes through DatabaseError with the dataset's name in
// front. Data sources register here, and while the buffers exist each change of the list resizes
// the buffer ring.
TDataSet::TDataSet(TComponent* owner) : TComponent(owner), fieldDefs_(this) {
  fieldDefs_.OnChange = [this] { DefChanged(); };
}

// Destroying comes first so that RemoveDataSource skips UpdateBufferCount while sources detach.
// Clearing OnChange keeps teardown from reaching DefChanged. The loop ends only once detaching a
// source takes it out of dataSources_.
TDataSet::~TDataSet() {
  Destroying();
  fieldDefs_.OnChange = nullptr;
  while (!dataSources_.empty()) dataSources_.back()->SetDataSet(nullptr);
  // Owned fields are destroyed by the component base afterwards; they must not call back.
  for (TField* field : fields_) field->dataSet_ = nullptr;
  fields_.clear();
}

void TDataSet::DatabaseError(const std::string& message) const {
  vz::DatabaseError(message, Name());
}

void TDataSet::CheckActive() const {
  if (!Active()) DatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckInactive() const {
  if (Active()) DatabaseError("Cannot perform this operation on an open dataset");
}

void TDataSet::FieldIndexError(int index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// Unbound fields have number 0 and calculated or lookup fields have -1, so a number of 0 or less
// never matches and answers nullptr.
TField* TDataSet::FieldByNumber(int fieldNo) const {
  for (TField* field : fields_) {
    if (field->FieldNo() == fieldNo && fieldNo > 0) return field;
  }
  return nullptr;
}

TField* TDataSet::FindField(const std::string& name) const {
  for (TField* field : fields_) {
    if (SameText(field->FieldName(), name)) return field;
  }
  return nullptr;
}

TField* TDataSet::FieldByName(const std::string& name) const {
  TField* field = FindField(name);
  if (!field) DatabaseError(FormatMessage("Field '%s' not found", {name}));
  return field;
}

// Using <= keeps the last segment after a trailing ';'. For example, "A; ;B;" yields the segments
// "A", " ", "B" and "", so the result is fields A and B. An empty string gives an empty list.
std::vector<TField*> TDataSet::GetFieldList(const std::string& names) const {
  std::vector<TField*> list;
  std::size_t start = 0;
  while (start <= names.size()) {
    std::size_t end = names.find(';', start);
    if (end == std::string::npos) end = names.size();
    const std::string name = Trim(std::string_view(names).substr(start, end - start));
    if (!name.empty()) list.push_back(FieldByName(name));
    start = end + 1;
  }
  return list;
}

// A single name gives the bare value. Zero or several names give a variant array, which is empty
// for "".
Variant TDataSet::FieldValues(const std::string& names) const {
  const std::vector<TField*> fields = GetFieldList(names);
  if (fields.size() == 1) return fields[0]->AsVariant();
  std::vector<Variant> values;
  values.reserve(fields.size());
  for (TField* field : fields) values.push_back(field->AsVariant());
  return Variant::ArrayOf(std::move(values));
}

// Only named fields are checked, so any number of unnamed fields may be attached.
void TDataSet::AttachField(TField* field) {
  if (!field->FieldName().empty() && FindField(field->FieldName())) {
    DatabaseError(FormatMessage("Duplicate field name '%s'", {field->FieldName()}));
  }
  fields_.push_back(field);
}

void TDataSet::DetachField(TField* field) {
  fields_.erase(std::remove(fields_.begin(), fields_.end(), field), fields_.end());
}

void TDataSet::UpdateFieldDefs() {
  if (fieldDefs_.Updated()) return;
  InternalInitFieldDefs();
  fieldDefs_.SetUpdated(true);
}

// The unique_ptr frees the new field if naming or setup raises before InsertComponent makes the
// dataset its owner.
void TDataSet::CreateFields() {
  for (int i = 0; i < fieldDefs_.Count(); ++i) {
    const TFieldDef* def = fieldDefs_[i];
    if (def->DataType() == ftUnknown) continue;
    std::unique_ptr<TField> field(CreateFieldOfType(def->DataType(), nullptr));
    field->SetFieldName(def->Name());
    field->SetSize(def->Size());
    field->SetRequired(def->Required());
    field->SetDataSet(this);
    InsertComponent(field.release());
  }
}

// Fields are taken from the back and unhooked before any delete. Fields owned elsewhere are only
// dropped from the list.
void TDataSet::DestroyFields() {
  while (!fields_.empty()) {
    TField* field = fields_.back();
    fields_.pop_back();
    field->dataSet_ = nullptr;
    if (field->Owner() == this) delete field;
  }
}

// Unbinding resets every field's number and offset to 0. When binding, two calculated fields of
// DataSize 4 and 8 get offsets 0 and 5, and CalcFieldsSize becomes 14. Blobs are numbered 0, 1, …
// in field order.
void TDataSet::BindFields(bool binding) {
  calcFieldsSize_ = 0;
  blobFieldCount_ = 0;
  for (TField* field : fields_) {
    field->offset_ = 0;
    field->fieldNo_ = 0;
    if (!binding) continue;
    if (field->FieldKind() == fkCalculated || field->FieldKind() == fkLookup) {
      field->fieldNo_ = -1;
      field->offset_ = calcFieldsSize_;
      calcFieldsSize_ += field->DataSize() + 1;
      continue;
    }
    const TFieldDef* def = fieldDefs_.Find(field->FieldName());
    if (def->DataType() != field->DataType()) {
      DatabaseError(FormatMessage("Type mismatch for field '%s', expecting: %s actual: %s",
                                  {field->DisplayName(), FieldTypeName(field->DataType()),
                                   FieldTypeName(def->DataType())}));
    }
    field->fieldNo_ = def->FieldNo();
    if (field->IsBlob()) field->offset_ = blobFieldCount_++;
  }
}

std::unique_ptr<TStream> TDataSet::CreateBlobStream(TField*, TBlobStreamMode) {
  DatabaseError("Capability not supported");
}

std::string TDataSet::GetFieldText(TField* field) {
  // The value is read straight into the text (its own terminator follows the data), then cut at
  // the value's end.
  std::string text(static_cast<std::size_t>(std::max(field->DataSize(), 0)), '\0');
  if (!GetFieldData(field, text.data())) return {};
  text.resize(std::strlen(text.c_str()));
  return text;
}

// Fields of any other kind answer Null. The guard restores the previous state when the read ends,
// including when it raises.
Variant TDataSet::GetStateFieldValue(TDataSetState state, TField* field) {
  if (field->FieldKind() != fkData && field->FieldKind() != fkInternalCalc) return Variant::Null();
  DataSetStateGuard guard(*this, state);
  return field->AsVariant();
}

void TDataSet::AddDataSource(TDataSource* source) {
  dataSources_.push_back(source);
  if (active_) UpdateBufferCount();
}

// While destroying, the ring is left alone because the buffers are about to go.
void TDataSet::RemoveDataSource(TDataSource* source) {
  dataSources_.erase(std::remove(dataSources_.begin(), dataSources_.end(), source),
                     dataSources_.end());
  if (active_ && !IsDestroying()) UpdateBufferCount();
}

// Follows the masters from the source's dataset upward. Suppose the source shows X and X's master
// shows Y: the answer is true when this dataset is X or Y. Sixty-four steps bound the walk even if
// the chain itself loops.
bool TDataSet::IsLinkedTo(TDataSource* source) const {
  const TDataSet* dataSet = source ? source->DataSet() : nullptr;
  for (int depth = 0; dataSet && depth < 64; ++depth) {
    if (dataSet == this) return true;
    const TDataSource* master = dataSet->GetDataSource();
    dataSet = master ? master->DataSet() : nullptr;
  }
  return false;
}

}  // namespace vz
