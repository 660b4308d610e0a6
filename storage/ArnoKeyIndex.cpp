/*
 * Answers key-violation checks with a hash index. HasDuplicate rebinds the index when the store or
 * field-list text changes, CatchUp hashes the entries appended since the last check into buckets_,
 * and only the candidates in the record's bucket are confirmed with CompareKeys. Reset clears the
 * shared state together.
 */
#include "storage/ArnoKeyIndex.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "storage/ArnoCompare.h"
#include "storage/ArnoUtils.h"

namespace vz {

namespace {

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// Runs one FNV-1a step per byte: the byte is xored in, then the hash is multiplied modulo 2^64.
void Mix(uint64_t& hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kFnvPrime;
}

// Values that CompareFieldValues calls equal must feed the hash the same bytes.
void MixSlot(uint64_t& hash, const uint8_t* slot, const TArnoField& field) {
  switch (field.TypeCode) {
    case TArnoFieldType::SmallStr: {
      // Only the bytes before the first zero are hashed, so whatever follows the terminator cannot
      // split equal texts; with no zero, the whole width counts.
      const void* end = std::memchr(slot, 0, field.Width);
      const size_t length =
          end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - slot) : field.Width;
      Mix(hash, slot, length);
      break;
    }
    case TArnoFieldType::String: {
      // The text is hashed, not the heap pointer; a null pointer reads as an empty text.
      const std::string_view text = StrSlotText(slot);
      Mix(hash, text.data(), text.size());
      break;
    }
    case TArnoFieldType::Boolean: {
      // Any non-zero 16-bit value folds to byte 1, so 0xFFFF and 1 hash alike.
      const uint8_t value = LoadSlot<uint16_t>(slot) != 0 ? 1 : 0;
      Mix(hash, &value, 1);
      break;
    }
    case TArnoFieldType::Double:
    case TArnoFieldType::Currency:
    case TArnoFieldType::DateTime: {
      double value = LoadSlot<double>(slot);
      // Every NaN payload becomes the one quiet NaN. Because -0.0 == 0.0 is true, the assignment
      // turns -0.0 into +0.0, so equal values share one bit pattern.
      if (std::isnan(value)) value = std::numeric_limits<double>::quiet_NaN();
      if (value == 0.0) value = 0.0;
      Mix(hash, &value, sizeof value);
      break;
    }
    default:
      if (IsFixedType(field.TypeCode)) Mix(hash, slot, field.Width);
      break;
  }
  // A separator keeps ("ab","c") and ("a","bc") apart.
  hash = (hash ^ 0xFF) * kFnvPrime;
}

}  // namespace

void ArnoKeyIndex::Reset() {
  store_ = nullptr;
  names_.clear();
  fields_.clear();
  indexedCount_ = 0;
  buckets_.clear();
}

uint64_t ArnoKeyIndex::Hash(const uint8_t* record) const {
  uint64_t hash = kFnvOffset;
  for (const TArnoField* field : fields_) MixSlot(hash, record + field->Offset, *field);
  return hash;
}

void ArnoKeyIndex::CatchUp(TArnoCursor& store) {
  // Fewer entries than indexed means the store was cleared or reloaded behind the index.
  if (store.EntryCount() < indexedCount_) {
    buckets_.clear();
    indexedCount_ = 0;
  }
  // Entries are taken by position in store order. An entry without data is counted but not
  // bucketed, so it is never revisited.
  for (; indexedCount_ < store.EntryCount(); ++indexedCount_) {
    const TArnoEntry* entry = store.EntryAt(indexedCount_);
    if (entry->Data() != nullptr) buckets_.emplace(Hash(entry->Data()), entry->Id());
  }
}

bool ArnoKeyIndex::HasDuplicate(TArnoCursor& store, const uint8_t* record, std::string_view names) {
  // The text is compared exactly, so "A;B" after "a;b" also rebuilds.
  if (store_ != &store || names_ != names) {
    Reset();
    store_ = &store;
    names_ = names;
    if (names.empty()) {
      for (int i = 0; i < store.FieldDescCount(); ++i) fields_.push_back(store.FieldDescAt(i));
    } else {
      ParseFieldList(store, names, fields_);
    }
  }
  // Without a usable field every live entry counts as equal: no bucket can answer that.
  if (fields_.empty()) return store.HasKeyDuplicate(record, kNoEntry, names);
  CatchUp(store);
  // Equal keys always share a bucket, but colliding hashes can put unequal keys there too, so each
  // candidate is compared.
  const auto [first, last] = buckets_.equal_range(Hash(record));
  for (auto it = first; it != last; ++it) {
    const TArnoEntry* entry = store.FindEntry(it->second);
    // Buckets keep ids of entries that have since gone, been deleted or died; they are skipped
    // here instead of removed.
    if (entry == nullptr || entry->Status() == esDeleted || entry->Status() == esDead) continue;
    if (CompareKeys(record, entry->Data(), fields_) == 0) return true;
  }
  return false;
}

}  // namespace vz
