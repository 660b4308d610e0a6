#pragma once
// The key-violation check of new records without a pass over the whole store: the live
// entries are bucketed by a hash of their unique-field values, and a new record is compared
// (CompareKeys, case-sensitive) only with the entries of its bucket. Equal values always hash
// alike (zeros of either sign, every NaN, any non-zero Boolean), so the buckets never hide a
// duplicate; the comparison decides.
//
// The index follows the store by its entry count: entries the store gained since the index
// last looked are added before a check. Whoever changes stored values otherwise (an edited
// record, undoing or accepting changes, reloading) calls Reset, and the next check rebuilds.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "storage/ArnoCursor.h"

namespace vz {

class ArnoKeyIndex {
 public:
  // Forgets everything; the next check rebuilds from the store.
  void Reset();
  // True when a live entry of `store` equals `record` on the fields of `names` (';'-separated;
  // the store's HasKeyDuplicate rules for unknown and blob names). `record` is a new record,
  // not yet stored.
  bool HasDuplicate(TArnoCursor& store, const uint8_t* record, std::string_view names);

 private:
  void CatchUp(TArnoCursor& store);
  uint64_t Hash(const uint8_t* record) const;

  const TArnoCursor* store_ = nullptr;
  std::string names_;
  TArnoFieldList fields_;
  int indexedCount_ = 0;  // store entries (store order) taken in so far
  std::unordered_multimap<uint64_t, TArnoEntryId> buckets_;
};

}  // namespace vz
