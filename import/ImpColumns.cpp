/*
 * Keeps the component's import columns, each on the heap so a reference returned by Add or Items
 * survives later appends, and tells which field types hold plain numbers.
 */
#include "import/ImpColumns.h"

#include "rtl/Exception.h"

namespace vz {

TImpColumn& TImpColumns::Add() {
  columns_.push_back(std::make_unique<TImpColumn>());
  return *columns_.back();
}

TImpColumn& TImpColumns::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return *columns_[static_cast<size_t>(index)];
}

bool IsNumericFieldType(TFieldType type) {
  switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
      return true;
    default:
      return false;
  }
}

}  // namespace vz
