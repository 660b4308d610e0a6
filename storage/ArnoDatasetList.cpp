// The visible list of TArnoDataset: key buffers, the rebuild (status, range, filter, sort)
// and the properties that trigger it.
#include <cstring>
#include <optional>

#include "db/DataSetGuards.h"
#include "db/Field.h"
#include "storage/ArnoCompare.h"
#include "storage/ArnoDataset.h"
#include "storage/ArnoFilter.h"
#include "storage/ArnoUtils.h"

namespace vz {

namespace {

// Makes an entry the one field reads see in the filter state, until the scope ends.
class FilterEntryScope {
 public:
  // Points the given slot at the entry; the destructor then sets it to nullptr even when the
  // filter callback throws, so field reads in the filter state never reach an entry after its
  // check.
  FilterEntryScope(TArnoEntry*& slot, TArnoEntry* entry) : slot_(slot) { slot_ = entry; }
  ~FilterEntryScope() { slot_ = nullptr; }
  FilterEntryScope(const FilterEntryScope&) = delete;
  FilterEntryScope& operator=(const FilterEntryScope&) = delete;

 private:
  TArnoEntry*& slot_;
};

}  // namespace

// Clears the key first: values held by the old key record are freed and its bytes zeroed, then
// fields, descriptors and count are emptied. With empty names or no store, the key keeps count 0,
// which IsInRange and BuildVisibleList treat as no key.
ArnoKeyBuffer& TArnoDataset::ResolveKeyBuffer(TArnoKeyKind kind, const std::string& names) {
  ArnoKeyBuffer& key = keys_[kind];
  key.kind = kind;
  if (store_ && key.record) {
    FreeRecordValues(layout_, key.record.get());
    std::memset(key.record.get(), 0, static_cast<size_t>(recordSize_));
  }
  key.fields.clear();
  key.descriptors.clear();
  key.count = 0;
  key.matchesNothing = false;
  if (names.empty() || !store_) return key;
  std::vector<TField*> fields = GetFieldList(names);
  TArnoFieldList descriptors;
  ParseFieldList(Cursor(), names, descriptors);
  // Calculated and blob fields get no descriptor, so a length mismatch means such a field is in
  // the list.
  if (fields.size() != descriptors.size())
    DatabaseError("There are calc or BLOB fields in list of key fields");
  for (size_t i = 0; i < fields.size(); ++i) {
    descriptors[i]->RightAligned = fields[i]->Alignment() == taRightJustify;
  }
  key.fields = std::move(fields);
  key.descriptors = std::move(descriptors);
  key.count = static_cast<int>(key.fields.size());
  return key;
}

// Both bounds are inclusive: a start key of 5 and an end key of 5 keep only entries whose key
// compares equal to 5. A bound with count 0 leaves that side open, and matchesNothing on either
// bound drops every entry.
bool TArnoDataset::IsInRange(const TArnoEntry& entry) const {
  const ArnoKeyBuffer& start = keys_[kkRangeStart];
  const ArnoKeyBuffer& end = keys_[kkRangeEnd];
  if (!entry.Data() || start.matchesNothing || end.matchesNothing) return false;
  if (start.count > 0 &&
      CompareKeys(entry.Data(), start.record.get(), start.descriptors, start.count) < 0) {
    return false;
  }
  return end.count <= 0 ||
         CompareKeys(entry.Data(), end.record.get(), end.descriptors, end.count) <= 0;
}

void TArnoDataset::SetRangeActive(bool active) {
  // Any pending edit or insert is settled before the list is rebuilt under the new range.
  if (Active()) CheckBrowseMode();
  ranged_ = active;
  if (Active()) RebuildRecordList(true);
}

std::unique_ptr<ArnoFilterConditions> TArnoDataset::ParseFilterText(const std::string& text) {
  return ArnoFilter::Parse(text);
}

void TArnoDataset::PrepareFilter() {
  if (filter_ && store_) InStore("", [&] { filter_->Prepare(Cursor()); });
}

// The parsed filter text decides first, so the event runs only for entries it accepts; with no
// event, such entries pass.
bool TArnoDataset::PassesFilter(TArnoEntry& entry, bool caseInsensitive) {
  if (!Filter().empty() && filter_ &&
      !InStore("", [&] { return filter_->Accepts(entry.Data(), caseInsensitive); })) {
    return false;
  }
  if (!OnFilterRecord()) return true;
  // During the event, field reads go to this entry through filterEntry_.
  FilterEntryScope scope(filterEntry_, &entry);
  bool accept = true;
  OnFilterRecord()(*this, accept);
  return accept;
}

ArnoIdList TArnoDataset::BuildVisibleList() {
  TArnoCursor& store = Cursor();
  const ArnoKeyBuffer& index = keys_[kkIndex];
  const bool sorting = index.count > 0;
  // Unsorted, the ids are taken straight: no list of entries is built aside.
  std::vector<TArnoEntry*> entries;
  ArnoIdList ids;
  if (sorting) {
    entries.reserve(static_cast<size_t>(store.EntryCount()));
  } else {
    ids.reserve(static_cast<size_t>(store.EntryCount()));
  }
  {
    // The filter state makes field reads inside the filter event resolve to the entry under test.
    DataSetStateGuard filterState(*this, dsFilter);
    const bool caseInsensitive = FilterOptions().Contains(foCaseInsensitive);
    for (int i = 0; i < store.EntryCount(); ++i) {
      TArnoEntry* entry = store.EntryAt(i);
      // Deleted and dead entries are never shown, whatever the range or filter.
      if (entry->Status() == esDeleted || entry->Status() == esDead) continue;
      if (ranged_ && !IsInRange(*entry)) continue;
      if (Filtered() && !PassesFilter(*entry, caseInsensitive)) continue;
      if (sorting) {
        entries.push_back(entry);
      } else {
        ids.push_back(entry->Id());
      }
    }
  }
  if (!sorting) return ids;
  ArnoSortSpec spec;
  spec.fields = index.descriptors;
  spec.caseInsensitive = sortOptions_.Contains(vsoCaseInsensitive);
  spec.descending = sortOptions_.Contains(vsoDescendSort);
  SortEntryList(entries, spec);
  ids.reserve(entries.size());
  for (const TArnoEntry* entry : entries) ids.push_back(entry->Id());
  return ids;
}

void TArnoDataset::RebuildRecordList(bool keepPosition) {
  if (!store_) return;
  if (Filtered() && !Filter().empty()) PrepareFilter();
  std::optional<ControlsDisabler> disabler;
  TArnoEntryId current = kNoEntry;
  // ready_ is false during open and refresh, which do their own scroll events; the list is then
  // built without touching the current record.
  if (ready_) {
    CheckBrowseMode();
    if (!IsEmpty()) current = ReadTrailer(ActiveBuffer()).entry;
    disabler.emplace(*this);
    DoBeforeScroll();
  }
  // Built aside: a failing filter or sort leaves the shown list as it was.
  ArnoIdList built = BuildVisibleList();
  list_.swap(built);
  sorted_ = keys_[kkIndex].count > 0;
  position_ = -1;
  if (!ready_) return;
  CursorPosChanged();
  // The previous current entry is looked up again by id, because the rebuild may have moved it.
  if (keepPosition && !list_.empty() && current != kNoEntry) position_ = PositionOf(current);
  Resync({});
  DoAfterScroll();
}

void TArnoDataset::SetIndexFieldNames(const std::string& names) {
  if (names == indexFieldNames_) return;
  const std::string previous = indexFieldNames_;
  indexFieldNames_ = names;
  if (!Active()) return;
  // If the new names cannot be resolved, the old names and key buffer come back before the error
  // goes on, so the index stays usable.
  try {
    ResolveKeyBuffer(kkIndex, names);
  } catch (...) {
    indexFieldNames_ = previous;
    ResolveKeyBuffer(kkIndex, previous);
    throw;
  }
  RebuildRecordList(true);
}

void TArnoDataset::SetSortOptions(TArnoSortOptions options) {
  sortOptions_ = options;
  if (Active()) RebuildRecordList(true);
}

void TArnoDataset::SetRangeFieldNames(const std::string& names) {
  rangeFieldNames_ = names;
  if (!Active()) return;
  // Both bounds are reset to the new fields; the master range then fills them again when the
  // dataset is master-keyed.
  ResolveKeyBuffer(kkRangeStart, names);
  ResolveKeyBuffer(kkRangeEnd, names);
  ApplyMasterRange();
}

void TArnoDataset::SetFilterText(const std::string& text) {
  // The text is parsed before anything is assigned, so a parse error leaves the old filter and its
  // text in place.
  std::unique_ptr<ArnoFilterConditions> parsed = text.empty() ? nullptr : ParseFilterText(text);
  filter_ = std::move(parsed);
  TDataSet::SetFilterText(text);
  if (!Active()) return;
  CheckBrowseMode();
  RebuildRecordList(true);
}

void TArnoDataset::SetFiltered(bool value) {
  if (!Active()) {
    TDataSet::SetFiltered(value);
    return;
  }
  CheckBrowseMode();
  const bool previous = Filtered();
  TDataSet::SetFiltered(value);
  // A failed rebuild restores the previous Filtered flag, so the flag keeps matching the list
  // shown.
  try {
    RebuildRecordList(true);
  } catch (...) {
    TDataSet::SetFiltered(previous);
    throw;
  }
  First();
}

}  // namespace vz
