#pragma once
// An allocator for the long lists of a large table (entries in store order, the visible
// list): a list of half a megabyte or more lives in huge pages (PageMapping.h) whose pages
// come as the list fills them, instead of a heap block faulted in 4 KiB at a time. Smaller
// lists come from the heap as usual.
#include <cstddef>
#include <new>

#include "rtl/PageMapping.h"

namespace vz {

template <typename T>
struct PagedAllocator {
  // A heap block is aligned for any fundamental type, a mapped one to its page.
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  using value_type = T;

  PagedAllocator() = default;
  template <typename U>
  PagedAllocator(const PagedAllocator<U>&) {}

  T* allocate(size_t count) {
    const size_t bytes = count * sizeof(T);
    if (bytes < kPagedBlockThreshold) return static_cast<T*>(::operator new(bytes));
    return reinterpret_cast<T*>(MapPages(bytes, false));
  }
  void deallocate(T* items, size_t count) {
    const size_t bytes = count * sizeof(T);
    if (bytes < kPagedBlockThreshold) {
      ::operator delete(items);
    } else {
      UnmapPages(reinterpret_cast<uint8_t*>(items), bytes);
    }
  }

  template <typename U>
  bool operator==(const PagedAllocator<U>&) const {
    return true;
  }
};

}  // namespace vz
