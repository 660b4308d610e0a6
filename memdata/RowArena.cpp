/*
 * Cuts equal-sized rows from large blocks and reuses released places before it takes new ones.
 */
#include "memdata/RowArena.h"

#include <algorithm>

namespace vz {

void RowArena::Reset(std::size_t rowSize) {
  blocks_.clear();
  free_.clear();
  // A zero size still gives every row a distinct address.
  rowSize_ = std::max<std::size_t>(rowSize, 1);
  // Row size 100 gives 2621 rows per block; a row larger than a block gets a block of its own.
  rowsPerBlock_ = std::max<std::size_t>(kBlockBytes / rowSize_, 1);
  // Marks the last block as full, so the next new row opens a block.
  usedInLast_ = rowsPerBlock_;
}

std::uint8_t* RowArena::Allocate() {
  if (!free_.empty()) {
    std::uint8_t* row = free_.back();
    free_.pop_back();
    return row;
  }
  if (blocks_.empty() || usedInLast_ == rowsPerBlock_) {
    blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(rowsPerBlock_ * rowSize_));
    usedInLast_ = 0;
  }
  return blocks_.back().get() + rowSize_ * usedInLast_++;
}

}  // namespace vz
