// The detail side of TArnoDataset's master-detail link: the master source and fields, the range
// that follows the master record, and the master values a new detail record takes.
//
// The master key travels as a list of values, one per master field, never as joined text: a
// value may hold any character, and each value is converted by the detail field it lands in.
#include <algorithm>

#include "db/DataSetGuards.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "storage/ArnoDataset.h"

namespace vz {

namespace {

// Texts are taken as typed into the field (a date text into a date field is parsed as one);
// other values go through the field's own conversion.
void AssignValue(TField& field, const Variant& value) {
  if (value.IsText()) {
    field.SetAsString(value.ToAnsi());
  } else {
    field.SetAsVariant(value);
  }
}

}  // namespace

void TArnoDataset::SetMasterSource(TDataSource* source) {
  if (IsLinkedTo(source)) DatabaseError("Circular data link");
  if (source && source->DataSet() && !dynamic_cast<TArnoDataset*>(source->DataSet()))
    DatabaseError("Use only TArnoDataset descendants for master-detail relationship");
  masterLink_.SetDataSource(source);
}

bool TArnoDataset::MasterKeyed() const {
  return masterLink_.Active() && !masterLink_.Fields().empty();
}

// Called only while the link is active, that is while the master is open.
std::vector<Variant> TArnoDataset::MasterValues() const {
  std::vector<Variant> values;
  for (const TField* field : masterLink_.Fields()) values.push_back(field->AsVariant());
  return values;
}

// The key's own record is written through the detail fields in the set-key state, so each value
// is converted exactly as a typed key would be.
void TArnoDataset::FillKeyFromValues(TArnoKeyKind kind, const std::vector<Variant>& values) {
  ArnoKeyBuffer& key = ResolveKeyBuffer(kind, rangeFieldNames_);
  DataSetStateGuard setKey(*this, dsSetKey);
  currentKey_ = &key;
  const size_t count = std::min(values.size(), key.fields.size());
  for (size_t i = 0; i < count; ++i) {
    try {
      AssignValue(*key.fields[i], values[i]);
    } catch (const EConvertError&) {
      key.matchesNothing = true;
    } catch (const EVariantError&) {
      key.matchesNothing = true;
    } catch (const EDatabaseError&) {
      key.matchesNothing = true;
    }
  }
  key.count = static_cast<int>(count);
}

void TArnoDataset::SetRangeFromValues(const std::vector<Variant>& start,
                                      const std::vector<Variant>& end) {
  if (!store_) return;
  FillKeyFromValues(kkRangeStart, start);
  FillKeyFromValues(kkRangeEnd, end);
  ApplyRange();
}

void TArnoDataset::ApplyRange() {
  CheckStoreOpen();
  SetRangeActive(true);
  if (Active()) First();
}

void TArnoDataset::CancelRange() {
  CheckStoreOpen();
  SetRangeActive(false);
}

void TArnoDataset::MasterChanged() {
  if (!Active()) return;
  CheckBrowseMode();
  const std::vector<Variant> values = MasterValues();
  SetRangeFromValues(values, values);
}

void TArnoDataset::MasterDisabled() {
  if (Active()) CancelRange();
}

// Open and refresh rebuild the list themselves once the range is set.
void TArnoDataset::ApplyMasterRange() {
  if (!MasterKeyed() || !store_) return;
  const std::vector<Variant> values = MasterValues();
  if (ready_) {
    SetRangeFromValues(values, values);
    return;
  }
  FillKeyFromValues(kkRangeStart, values);
  FillKeyFromValues(kkRangeEnd, values);
  ranged_ = true;
}

void TArnoDataset::AssignMasterValues() {
  if (!MasterKeyed()) return;
  const std::vector<TField*> targets = GetFieldList(rangeFieldNames_);
  const std::vector<TField*>& sources = masterLink_.Fields();
  const size_t count = std::min(targets.size(), sources.size());
  for (size_t i = 0; i < count; ++i) AssignValue(*targets[i], sources[i]->AsVariant());
}

}  // namespace vz
