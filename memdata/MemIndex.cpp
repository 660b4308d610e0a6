/*
 * Keeps sort indexes of the in-memory dataset: each TMemIndex names one field with sort options
 * and caches the sorted row list together with each row's place in it. Any change of field or
 * options goes through MarkDirty, which drops the cache, and View rebuilds it from the RowOrder on
 * its next call. While the dataset loads, a field name is held as pending and resolved afterwards
 * by ApplyPendingName.
 */
#include "memdata/MemIndex.h"

#include "db/DataSet.h"
#include "db/Field.h"
#include "rtl/Text.h"

namespace vz {

void TMemIndex::SetFieldName(const std::string& name) {
  if (dataSet_.IsLoading()) {
    pendingName_ = name;
    hasPendingName_ = true;
    return;
  }
  if (name.empty()) {
    fieldName_.clear();
    field_ = nullptr;
    MarkDirty();
    return;
  }
  // The same name, case aside, with a resolved field changes nothing, so the cached order is kept.
  if (SameText(name, fieldName_) && field_) return;
  TField* field = dataSet_.FieldByName(name);
  // Stores the field's own spelling of the name, not the spelling that was passed in.
  fieldName_ = field->FieldName();
  field_ = field;
  MarkDirty();
}

void TMemIndex::SetSortOptions(TSortOptions options) {
  if (options == sortOptions_) return;
  sortOptions_ = options;
  MarkDirty();
}

void TMemIndex::Assign(const TMemIndex& other) {
  SetFieldName(other.FieldName());
  SetSortOptions(other.SortOptions());
}

void TMemIndex::MarkDirty() {
  dirty_ = true;
  rows_.clear();
  place_.clear();
}

void TMemIndex::ResolveField() {
  field_ = dataSet_.FindField(fieldName_);
  MarkDirty();
}

void TMemIndex::ApplyPendingName() {
  if (!hasPendingName_) return;
  hasPendingName_ = false;
  SetFieldName(pendingName_);
}

void TMemIndex::ForgetField(const TComponent* component) {
  if (static_cast<const TComponent*>(field_) != component) return;
  field_ = nullptr;
  MarkDirty();
}

const std::vector<std::size_t>& TMemIndex::View(const RowOrder& order) {
  if (!dirty_) return rows_;
  rows_ = order.SortedRows();
  place_.assign(rows_.size(), 0);
  // place_ is the inverse of rows_: for example, rows_ {2, 0, 1} gives place_ {1, 2, 0}.
  for (std::size_t i = 0; i < rows_.size(); ++i) place_[rows_[i]] = i;
  dirty_ = false;
  return rows_;
}

void TMemIndex::CheckEditedRow(std::size_t row, const RowOrder& order) {
  // A row outside the cached order, such as a row added after the last View, is not checked here.
  if (dirty_ || row >= place_.size()) return;
  const std::size_t p = place_[row];
  // Only the two neighbours are compared; a row that is equal to a neighbour also counts as out of
  // place and forces a rebuild.
  const bool afterPrevious = p == 0 || order.Compare(rows_[p - 1], row) < 0;
  const bool beforeNext = p + 1 == rows_.size() || order.Compare(row, rows_[p + 1]) < 0;
  if (!afterPrevious || !beforeNext) MarkDirty();
}

TMemIndex& TMemIndexes::Add() {
  items_.push_back(std::make_unique<TMemIndex>(dataSet_));
  return *items_.back();
}

void TMemIndexes::Delete(std::size_t index) {
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TMemIndexes::Assign(const TMemIndexes& other) {
  // Without this check, clearing items_ would destroy the source before it is copied.
  if (&other == this) return;
  items_.clear();
  for (const auto& item : other.items_) Add().Assign(*item);
}

void TMemIndexes::MarkAllDirty() {
  for (const auto& item : items_) item->MarkDirty();
}

// The first index whose field and case sensitivity both match is returned.
TMemIndex* TMemIndexes::IndexOn(const TField* field, bool caseInsensitive) const {
  for (const auto& item : items_) {
    if (item->Field() == field &&
        item->SortOptions().Contains(soCaseInsensitive) == caseInsensitive) {
      return item.get();
    }
  }
  return nullptr;
}

}  // namespace vz
