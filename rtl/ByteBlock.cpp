#include "rtl/ByteBlock.h"

#include <cstring>

#include "rtl/PageMapping.h"

namespace vz {
namespace {

// Below this a heap block is as cheap; above it, one call that maps every page beats one
// fault per page. Higher than the threshold of lazily filled mappings (kPagedBlockThreshold):
// a block here has all its pages put in place, its last huge page included.
constexpr size_t kMapThreshold = size_t(1) << 20;

}  // namespace

ByteBlock::ByteBlock(size_t size) : ByteBlock(size, Pages::kUndefined) {}

ByteBlock ByteBlock::Zeroed(size_t size) {
  return ByteBlock(size, Pages::kZeroed);
}

ByteBlock ByteBlock::Lazy(size_t size) {
  return ByteBlock(size, Pages::kLazy);
}

ByteBlock::ByteBlock(size_t size, Pages pages) : size_(size) {
  if (size == 0) return;
  if (size < kMapThreshold) {
    bytes_.reset(pages == Pages::kUndefined ? new uint8_t[size] : new uint8_t[size]());
    return;
  }
  bytes_ =
      std::unique_ptr<uint8_t[], Release>(MapPages(size, pages != Pages::kLazy), Release{size});
}

ByteBlock ByteBlock::CopyOf(std::span<const uint8_t> source) {
  ByteBlock block(source.size());
  if (!source.empty()) std::memcpy(block.Data(), source.data(), source.size());
  return block;
}

void ByteBlock::Release::operator()(uint8_t* bytes) const {
  if (mapped != 0) {
    UnmapPages(bytes, mapped);
  } else {
    delete[] bytes;
  }
}

}  // namespace vz
