#pragma once
// An append-only list whose elements never move, reached by index in constant time. Elements
// are built in large blocks (ByteBlock: a big block has its pages in place from the start)
// instead of a small heap node every few elements, so appending a hundred thousand costs a
// handful of allocations and no page fault per 4 KiB. The first block holds what Reserve
// asked for before the first append (at least kSmallest), and only the pages used of it are
// ever touched; later blocks double, so the list grows without a limit known in advance.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "rtl/ByteBlock.h"

namespace vz {

template <typename T>
class StableList {
  // A small block comes from the heap, aligned for any fundamental type.
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

 public:
  StableList() = default;
  StableList(const StableList&) = delete;
  StableList& operator=(const StableList&) = delete;
  ~StableList() { Clear(); }

  // Sizes the first block for `count` elements; ignored once the list holds one.
  void Reserve(size_t count) {
    if (size_ == 0) firstCount_ = count < kSmallest ? kSmallest : count;
  }

  // Appends a value-initialised element and returns it.
  T& EmplaceBack() {
    const Place place = Locate(size_);
    if (place.block == blocks_.size()) {
      // The first block's size may come from a count read from a file: its pages come as
      // the elements fill it. Later blocks fill completely but for the last.
      const size_t bytes = BlockCount(place.block) * sizeof(T);
      blocks_.push_back(place.block == 0 ? ByteBlock::Lazy(bytes) : ByteBlock(bytes));
    }
    T* element = new (Slot(place)) T();
    ++size_;
    return *element;
  }

  T& operator[](size_t index) { return *Slot(Locate(index)); }
  const T& operator[](size_t index) const { return *Slot(Locate(index)); }
  size_t Size() const { return size_; }

  // Destroys every element in append order and gives the blocks back; a later Reserve sizes
  // the first block again.
  void Clear() {
    for (size_t i = 0; i < size_; ++i) (*this)[i].~T();
    size_ = 0;
    blocks_.clear();
    firstCount_ = kSmallest;
  }

 private:
  static constexpr size_t kSmallest = 64;

  struct Place {
    size_t block;
    size_t offset;
  };

  // Block 0 holds firstCount_ elements; block k >= 1 holds kSmallest << (k - 1).
  Place Locate(size_t index) const {
    if (index < firstCount_) return {0, index};
    const size_t later = index - firstCount_;
    const size_t block = std::bit_width(later / kSmallest + 1);
    return {block, later - kSmallest * ((size_t(1) << (block - 1)) - 1)};
  }
  size_t BlockCount(size_t block) const {
    return block == 0 ? firstCount_ : kSmallest << (block - 1);
  }
  // The blocks' bytes are the elements' storage, whatever the constness of the list.
  T* Slot(Place place) const {
    uint8_t* bytes = const_cast<ByteBlock&>(blocks_[place.block]).Data();
    return std::launder(reinterpret_cast<T*>(bytes + place.offset * sizeof(T)));
  }

  std::vector<ByteBlock> blocks_;
  size_t firstCount_ = kSmallest;
  size_t size_ = 0;
};

}  // namespace vz
