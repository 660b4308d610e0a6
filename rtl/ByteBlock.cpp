#include "rtl/ByteBlock.h"

#include <sys/mman.h>

#include <cstring>
#include <new>

namespace vz {
namespace {

// Below this a heap block is as cheap; above it, one call that maps every page beats one
// fault per page.
constexpr size_t kMapThreshold = size_t(1) << 20;

}  // namespace

ByteBlock::ByteBlock(size_t size) : ByteBlock(size, false) {}

ByteBlock ByteBlock::Zeroed(size_t size) {
  return ByteBlock(size, true);
}

ByteBlock::ByteBlock(size_t size, bool zeroed) : size_(size) {
  if (size == 0) return;
  if (size < kMapThreshold) {
    bytes_.reset(zeroed ? new uint8_t[size]() : new uint8_t[size]);
    return;
  }
  // Fresh anonymous pages are zero-filled by the system.
  void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  bytes_ = std::unique_ptr<uint8_t[], Release>(static_cast<uint8_t*>(mapped), Release{size});
}

ByteBlock ByteBlock::CopyOf(std::span<const uint8_t> source) {
  ByteBlock block(source.size());
  if (!source.empty()) std::memcpy(block.Data(), source.data(), source.size());
  return block;
}

void ByteBlock::Release::operator()(uint8_t* bytes) const {
  if (mapped != 0) {
    munmap(bytes, mapped);
  } else {
    delete[] bytes;
  }
}

}  // namespace vz
