#pragma once
#include <cstdint>

namespace vz {

class TArnoCursor;

// The parsed conditions of a Filter text (made by the filter language through
// TArnoDataset::ParseFilterText).
class ArnoFilterConditions {
 public:
  virtual ~ArnoFilterConditions() = default;
  // Binds the conditions to the store's fields; raises "Field %s is not found".
  virtual void Prepare(TArnoCursor& store) = 0;
  // Whether a record (the store's layout) satisfies the conditions.
  virtual bool Accepts(const uint8_t* record, bool caseInsensitive) = 0;
};

}  // namespace vz
