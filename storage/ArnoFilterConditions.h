#pragma once
#include <cstdint>

namespace vz {

class TArnoCursor;

// The parsed conditions of a Filter text, as the dataset uses them (made by ArnoFilter through
// TArnoDataset::ParseFilterText).
class ArnoFilterConditions {
 public:
  virtual ~ArnoFilterConditions() = default;
  // Binds the conditions to the store's fields; raises EArnoStoreError ("Field %s is not
  // found"), which the dataset raises again as its own error.
  virtual void Prepare(TArnoCursor& store) = 0;
  // Whether a record (the store's layout) satisfies the conditions; valid after Prepare on the
  // record's store. Raises EArnoStoreError as Prepare does.
  virtual bool Accepts(const uint8_t* record, bool caseInsensitive) = 0;
};

}  // namespace vz
