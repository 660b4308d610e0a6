#pragma once
// Memory for the row images of one open dataset. Rows all have the same size while they exist,
// so they are cut from large blocks and a deleted row's place is reused by the next new row;
// everything goes back at once when the arena is reset (at close). A batch of a hundred
// thousand rows thus costs a few hundred allocations instead of one per row.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vz {

class RowArena {
 public:
  RowArena() = default;
  RowArena(RowArena&&) noexcept = default;
  RowArena& operator=(RowArena&&) noexcept = default;

  // Forgets every row and sets the size of the rows to come.
  void Reset(std::size_t rowSize);
  // A place for one row of the current size, with undefined contents. Valid until it is
  // released or the arena is reset or destroyed.
  std::uint8_t* Allocate();
  // Gives a row's place back for reuse.
  void Release(std::uint8_t* row) { free_.push_back(row); }

 private:
  static constexpr std::size_t kBlockBytes = 256 * 1024;

  std::size_t rowSize_ = 1;
  std::size_t rowsPerBlock_ = 1;
  std::size_t usedInLast_ = 0;
  std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
  std::vector<std::uint8_t*> free_;
};

}  // namespace vz
