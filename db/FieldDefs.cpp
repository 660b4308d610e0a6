/*
 * Keeps the ordered, owning list of column definitions and reports every change through a single
 * OnChange callback. Each definition setter and each list edit calls Changed. Outside an update,
 * Changed clears Updated and fires OnChange. Between BeginUpdate and EndUpdate it only records
 * that a change happened, so the outermost EndUpdate sends a single notice.
 */
#include "db/FieldDefs.h"

#include <algorithm>

#include "db/DataSet.h"
#include "db/DatabaseError.h"
#include "rtl/Exception.h"

namespace vz {

namespace {

// Field names are compared as the platform does: without regard to letter case.
bool SameName(const std::string& a, const std::string& b) {
  // The four-iterator std::equal returns false when the lengths differ; only ASCII a-z is folded,
  // so every other byte must match exactly.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    return upper(x) == upper(y);
  });
}

}  // namespace

TFieldDef::TFieldDef(TFieldDefs* collection, std::string name, TFieldType dataType, int size,
                     bool required)
    : collection_(collection),
      name_(std::move(name)),
      dataType_(dataType),
      size_(size),
      required_(required) {}

void TFieldDef::SetName(std::string name) {
  name_ = std::move(name);
  Changed();
}

void TFieldDef::SetDataType(TFieldType dataType) {
  dataType_ = dataType;
  Changed();
}

void TFieldDef::SetSize(int size) {
  size_ = size;
  Changed();
}

void TFieldDef::SetRequired(bool required) {
  required_ = required;
  Changed();
}

int TFieldDef::FieldNo() const {
  // This is a linear search by address; it returns 0 for a definition with no collection or one
  // that is not in its list.
  if (!collection_) return 0;
  const auto& items = collection_->items_;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].get() == this) return static_cast<int>(i) + 1;
  }
  return 0;
}

void TFieldDef::Changed() {
  if (collection_) collection_->Changed();
}

TFieldDefs::TFieldDefs(TDataSet* dataSet) : dataSet_(dataSet) {}

TFieldDef* TFieldDefs::Items(int index) const {
  if (index < 0 || index >= Count()) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  }
  return items_[static_cast<std::size_t>(index)].get();
}

TFieldDef* TFieldDefs::Add(const std::string& name, TFieldType dataType, int size, bool required) {
  // Changed runs after the definition is in the list, so OnChange already sees the new entry.
  items_.push_back(std::make_unique<TFieldDef>(this, name, dataType, size, required));
  Changed();
  return items_.back().get();
}

void TFieldDefs::Clear() {
  // Clearing an empty list sends no notice.
  if (items_.empty()) return;
  items_.clear();
  Changed();
}

void TFieldDefs::Delete(int index) {
  // The call is made only for its range check, so a bad index raises before anything is erased.
  Items(index);
  items_.erase(items_.begin() + index);
  Changed();
}

void TFieldDefs::Assign(const TFieldDefs& source) {
  if (&source == this) return;
  // The update bracket turns Clear plus one Add per source definition into a single notice, and
  // EndUpdate also runs on a raise so the update count stays balanced.
  BeginUpdate();
  try {
    Clear();
    for (const auto& def : source.items_) {
      Add(def->Name(), def->DataType(), def->Size(), def->Required());
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

int TFieldDefs::IndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (SameName(items_[i]->Name(), name)) return static_cast<int>(i);
  }
  return -1;
}

TFieldDef* TFieldDefs::Find(const std::string& name) const {
  const int index = IndexOf(name);
  if (index < 0) {
    // The error message gets the dataset's name as its prefix, or no prefix for a free-standing
    // list.
    DatabaseError(FormatMessage("Field '%s' not found", {name}), dataSet_ ? dataSet_->Name() : "");
  }
  return items_[static_cast<std::size_t>(index)].get();
}

void TFieldDefs::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate does nothing, and only the outermost EndUpdate
  // sends the notice that was held back.
  if (updateCount_ > 0 && --updateCount_ == 0 && changedWhileUpdating_) {
    changedWhileUpdating_ = false;
    Changed();
  }
}

void TFieldDefs::Changed() {
  if (updateCount_ > 0) {
    changedWhileUpdating_ = true;
    return;
  }
  // Every change that is delivered, including the one held back until EndUpdate, sets Updated back
  // to false.
  updated_ = false;
  if (OnChange) OnChange();
}

}  // namespace vz
