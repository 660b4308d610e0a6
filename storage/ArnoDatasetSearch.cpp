// Searching TArnoDataset: Locate and Lookup with their halving and linear searches, the Find
// family, record numbers, and the two whole-table operations DuplicateRecord and
// ClearAllRecords.
#include <algorithm>
#include <cstring>

#include "db/DataSetGuards.h"
#include "db/Field.h"
#include "rtl/Text.h"
#include "storage/ArnoCompare.h"
#include "storage/ArnoDataset.h"
#include "storage/ArnoValueText.h"

namespace vz {

namespace {

// `value` converted to the kind of `like` (the key value a field's value is compared with).
Variant ConvertLike(const Variant& value, const Variant& like) {
  // Only the key's type chooses the conversion, so a field value is judged in the key's terms. A
  // Double field holding 3.0, compared with an Int32 key, becomes an Int64 first. Types not listed
  // are compared unchanged.
  switch (like.Type()) {
    case VarType::AnsiString:
    case VarType::UnicodeString:
      return Variant::FromAnsi(value.ToAnsi());
    case VarType::Int8:
    case VarType::Int16:
    case VarType::Int32:
    case VarType::Int64:
    case VarType::UInt32:
      return Variant(value.ToInt64());
    case VarType::Double:
      return Variant(value.ToDouble());
    case VarType::Currency:
      return Variant::FromCurrency(value.ToCurrency());
    case VarType::Date:
      return Variant::FromDate(value.ToDate());
    case VarType::Boolean:
      return Variant(value.ToBool());
    default:
      return value;
  }
}

// Null or empty on either side never matches. Only ftString fields honour the options; every other
// type is tested for equality after ConvertLike, whatever the options ask. With loPartialKey the
// key must be a prefix: "Smith" matches key "Sm" but not "mi".
bool FieldMatches(const TField& field, const Variant& key, TLocateOptions options) {
  const Variant value = field.Value();
  if (value.IsNullOrEmpty() || key.IsNullOrEmpty()) return false;
  if (field.DataType() != ftString) return ConvertLike(value, key) == key;
  std::string text = value.ToAnsi();
  std::string wanted = key.ToAnsi();
  if (options.Contains(loCaseInsensitive)) {
    text = AnsiUpperCase(text);
    wanted = AnsiUpperCase(wanted);
  }
  if (options.Contains(loPartialKey)) return text.starts_with(wanted);
  return text == wanted;
}

std::string UpperNames(const std::string& names) {
  return AnsiUpperCase(names);
}

// The names of a ';'-separated list, trimmed of blanks; empty names dropped.
std::vector<std::string> SplitNames(const std::string& names) {
  std::vector<std::string> result;
  size_t start = 0;
  // The `<=` lets the last name be read, whether it follows the final ';' or stands alone in a
  // list with none. For "A; ;B" the blank middle name is dropped and the result is {"A","B"}.
  while (start <= names.size()) {
    const size_t end = std::min(names.find(';', start), names.size());
    std::string name = Trim(std::string_view(names).substr(start, end - start));
    if (!name.empty()) result.push_back(std::move(name));
    start = end + 1;
  }
  return result;
}

}  // namespace

// Halving is used only when the records are sorted case-sensitively and the key fields are the
// leading names of the index, ending on a name boundary. With index "NAME;CITY", key "name"
// qualifies; "NAM" does not, because index[3] is 'E'; "CITY" does not, because it is not leading.
bool TArnoDataset::HalvingApplies(const std::string& keyFields) const {
  if (!sorted_ || sortOptions_.Contains(vsoCaseInsensitive)) return false;
  const std::string key = UpperNames(keyFields);
  const std::string index = UpperNames(indexFieldNames_);
  if (!index.starts_with(key)) return false;
  return index.size() == key.size() || index[key.size()] == ';';
}

int TArnoDataset::SearchKey(int start, bool halving) {
  const ArnoKeyBuffer& key = keys_[kkLocate];
  const uint8_t* wanted = key.record.get();
  const int count = static_cast<int>(list_.size());
  // A position with no entry compares as less than the key.
  auto compareAt = [&](int position) {
    const TArnoEntry* entry = EntryAtPosition(position);
    return entry ? CompareKeys(entry->Data(), wanted, key.descriptors, key.count) : -1;
  };
  if (!halving) {
    for (int i = std::max(start, 0); i < count; ++i) {
      if (EntryAtPosition(i) && compareAt(i) == 0) return i;
    }
    return -1;
  }
  // In a descending sort larger keys come first, so the direction taken on a non-equal result is
  // reversed.
  const bool descending = sortOptions_.Contains(vsoDescendSort);
  int low = start;
  int high = count - 1;
  int result = -1;
  // Halving finds the leftmost match: an equal result records the position and the search goes on
  // to the left. For keys 1,3,3,5 and wanted 3, middle 1 is equal (result 1, high 0), middle 0 is
  // less (low 1), and 1 is returned.
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const int rc = compareAt(middle);
    if ((rc < 0 && !descending) || (rc > 0 && descending)) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (rc == 0) result = middle;
    }
  }
  return result;
}

void TArnoDataset::FillLocateKey(const Variant& keyValues) {
  ArnoKeyBuffer& key = keys_[kkLocate];
  // Each value is written as text into its descriptor's slot of the locate key record; a null or
  // empty value leaves that slot as it was.
  auto store = [&](size_t index, const Variant& value) {
    if (value.IsNullOrEmpty()) return;
    const TArnoField& field = *key.descriptors[index];
    TextToFieldValue(key.record.get() + field.Offset, value.ToAnsi(), field);
  };
  // A single non-array value fills only the first key field.
  if (!keyValues.IsArray()) {
    if (!key.descriptors.empty()) store(0, keyValues);
    return;
  }
  for (size_t i = 0; i < key.descriptors.size(); ++i) {
    store(i, keyValues.At(keyValues.ArrayLow() + static_cast<int>(i)));
  }
}

bool TArnoDataset::ScanWithOptions(const Variant& keyValues, TLocateOptions options) {
  const std::vector<TField*> fields = keys_[kkLocate].fields;
  DataSetStateGuard filterState(*this, dsFilter);
  // The scan always runs from position 0 and ignores any sort order; the first matching record
  // wins.
  for (int i = 0; i < static_cast<int>(list_.size()); ++i) {
    TArnoEntry* entry = EntryAtPosition(i);
    if (!entry) continue;
    // Each entry is set as filterEntry_ while its fields are read in dsFilter state, and it is
    // cleared again afterwards, also when a comparison throws.
    filterEntry_ = entry;
    bool matches = true;
    for (size_t k = 0; k < fields.size() && matches; ++k) {
      const Variant& key = keyValues.IsArray()
                               ? keyValues.At(keyValues.ArrayLow() + static_cast<int>(k))
                               : keyValues;
      try {
        matches = FieldMatches(*fields[k], key, options);
      } catch (...) {
        filterEntry_ = nullptr;
        throw;
      }
    }
    filterEntry_ = nullptr;
    if (matches) {
      position_ = i;
      return true;
    }
  }
  return false;
}

bool TArnoDataset::LocateRecord(const std::string& keyFields, const Variant& keyValues,
                                TLocateOptions options) {
  CheckBrowseMode();
  CursorPosChanged();
  // An empty list, an empty field list or null values give false without an error.
  if (list_.empty() || keyFields.empty() || keyValues.IsNullOrEmpty()) return false;
  ArnoKeyBuffer& key = ResolveKeyBuffer(kkLocate, keyFields);
  currentKey_ = &key;
  // Each key field needs its value: a short array would leave fields compared with nothing.
  if (keyValues.IsArray() && keyValues.ArrayHigh() - keyValues.ArrayLow() + 1 < key.count) {
    DatabaseError("Fewer key values than key fields");
  }
  // Any option switches to the field-by-field scan; only an exact, case-sensitive search compares
  // stored key bytes and may use halving.
  if (!options.Empty()) return ScanWithOptions(keyValues, options);
  FillLocateKey(keyValues);
  const int found = SearchKey(0, HalvingApplies(keyFields));
  if (found < 0) return false;
  position_ = found;
  return true;
}

bool TArnoDataset::Locate(const std::string& keyFields, const Variant& keyValues,
                          TLocateOptions options) {
  CheckActive();
  // DoBeforeScroll runs even when nothing is found, but Resync and DoAfterScroll run only on
  // success, so a miss leaves the cursor where it was.
  DoBeforeScroll();
  const bool found = LocateRecord(keyFields, keyValues, options);
  if (found) {
    Resync({rmExact, rmCenter});
    DoAfterScroll();
  }
  return found;
}

// Returns Null when no record matches. position_ is restored on every path and no Resync happens,
// so the visible record does not change.
Variant TArnoDataset::Lookup(const std::string& keyFields, const Variant& keyValues,
                             const std::string& resultFields) {
  CheckActive();
  Variant result = Variant::Null();
  const int saved = position_;
  if (LocateRecord(keyFields, keyValues, {})) {
    TRecordBuffer buffer = TempBuffer();
    const TArnoEntry* entry = EntryAtPosition(position_);
    // The found record is copied into a temporary buffer whose trailer holds its 1-based position,
    // so calculated fields see it as a current record. lookupBuffer_ points at that buffer only
    // while the values are calculated.
    CopyRecordValues(layout_, entry->Data(), buffer);
    WriteTrailer(buffer, Trailer{entry->Id(), bfCurrent, position_ + 1});
    lookupBuffer_ = buffer;
    try {
      GetCalcFields(buffer);
      DataSetStateGuard calcState(*this, dsCalcFields);
      result = FieldValues(resultFields);
    } catch (...) {
      lookupBuffer_ = nullptr;
      position_ = saved;
      throw;
    }
    lookupBuffer_ = nullptr;
  }
  position_ = saved;
  return result;
}

bool TArnoDataset::FindRecord(bool restart, bool goForward) {
  CheckBrowseMode();
  DoBeforeScroll();
  UpdateCursorPos();
  CursorPosChanged();
  if (Filtered()) {
    // The visible list already holds only the accepted records.
    if (restart) {
      goForward ? First() : Last();
      return !list_.empty();
    }
    goForward ? Next() : Prior();
    // Moving past the last or the first record reports false through Eof or Bof.
    return !list_.empty() && !(goForward ? Eof() : Bof());
  }
  if (!Filter().empty()) PrepareFilter();
  const int count = static_cast<int>(list_.size());
  // Without restart the search starts next to the current record; from position_ -1, going
  // forward, that is position 0.
  int position = restart ? (goForward ? 0 : count - 1) : position_ + (goForward ? 1 : -1);
  const int step = goForward ? 1 : -1;
  const bool caseInsensitive = FilterOptions().Contains(foCaseInsensitive);
  bool found = false;
  {
    DataSetStateGuard filterState(*this, dsFilter);
    for (; position >= 0 && position < count; position += step) {
      TArnoEntry* entry = EntryAtPosition(position);
      if (entry && PassesFilter(*entry, caseInsensitive)) {
        found = true;
        break;
      }
    }
  }
  // A miss leaves position_ unchanged and fires no DoAfterScroll, although DoBeforeScroll has
  // already run.
  if (!found) return false;
  position_ = position;
  Resync({rmExact, rmCenter});
  DoAfterScroll();
  return true;
}

int TArnoDataset::GetRecNo() {
  CheckActive();
  if (State() == dsInternalCalc) return -1;
  // In dsCalcFields state the number comes from the calc buffer, which is how the trailer position
  // written by Lookup is read. The result is -1 when there is no buffer or the browsed set is
  // empty.
  const TRecordBuffer buffer = State() == dsCalcFields ? CalcBuffer() : ActiveBuffer();
  if (!buffer || (State() == dsBrowse && IsEmpty())) return -1;
  return ReadTrailer(buffer).recNo;
}

void TArnoDataset::SetRecNo(int value) {
  CheckBrowseMode();
  if (value == RecNo() || list_.empty()) return;
  const int count = static_cast<int>(list_.size());
  // Out-of-range numbers are clamped: with 10 records, 25 goes to record 10 and 0 to record 1. The
  // equality test runs before clamping, so 25 while on record 10 still resyncs.
  value = std::clamp(value, 1, count);
  DoBeforeScroll();
  position_ = value - 1;
  Resync({rmCenter});
  DoAfterScroll();
}

void TArnoDataset::DuplicateRecord() {
  CheckStoreOpen();
  CheckBrowseMode();
  // The source is the current record, found through RecNo.
  const TArnoEntry* source = list_.empty() ? nullptr : EntryAtPosition(RecNo() - 1);
  if (!source) DatabaseError("Cannot duplicate: the table has no records");
  // A copy: the new record's events may change the store before the values are taken.
  ArnoRecordBytes copy = Cursor().NewRecord();
  CopyRecordValues(layout_, source->Data(), copy.get());
  // Disposer returns the copy to the store when the method ends, also when Append or a field event
  // throws.
  struct Disposer {
    const TArnoCursor& store;
    ArnoRecordBytes& record;
    ~Disposer() { store.DisposeRecord(record); }
  } disposer{Cursor(), copy};
  const std::vector<std::string> unique = SplitNames(uniqueFieldNames_);
  Append();
  for (const TArnoField& field : layout_) {
    const bool isUnique = std::any_of(unique.begin(), unique.end(), [&](const std::string& name) {
      return SameText(name, field.Name);
    });
    // Fields named in uniqueFieldNames_ (compared without regard to case) keep their new-record
    // values. So do fields without a TField and fields with FieldNo 0 or less.
    TField* target = isUnique ? nullptr : FindField(field.Name);
    if (!target || target->FieldNo() <= 0) continue;
    // Each slot is copied on its own and announced with deFieldChange. No Post is made here, so
    // the new record stays in the append state.
    CopyRecordValues(std::span<const TArnoField>(&field, 1), copy.get(), ActiveBuffer());
    DataEvent(deFieldChange, reinterpret_cast<std::intptr_t>(target));
  }
}

void TArnoDataset::ClearAllRecords() {
  CheckActive();
  // Nothing may keep showing or posting a record of the entries about to be freed.
  if (InEditingState()) Cancel();
  // Controls stay disabled until the method returns, so they see only the final empty state.
  ControlsDisabler disabler(*this);
  Cursor().ClearStore(false);
  store_->keyIndex.Reset();
  // position_ -1 and an empty list match the cleared store before the buffers are dropped and
  // First refreshes the view.
  position_ = -1;
  list_.clear();
  ClearBuffers();
  First();
}

}  // namespace vz
