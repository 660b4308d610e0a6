#pragma once
// An owned block of bytes of a size fixed at creation. Unlike a string or vector it is not
// zero-filled first, and a large block has all its pages in place from the start (huge pages
// where the system gives them), so a file read straight into it costs one pass over the bytes
// instead of a page fault every 4 KiB.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace vz {

class ByteBlock {
 public:
  ByteBlock() = default;
  // `size` bytes of undefined contents, to be written before they are read. Raises
  // std::bad_alloc when the memory is not there.
  explicit ByteBlock(size_t size);
  // `size` zero bytes.
  static ByteBlock Zeroed(size_t size);
  // `size` zero bytes whose pages come only as they are first written (huge pages where the
  // system gives them), for a reservation that may stay partly unused: its size is worked out
  // from a count read from a file.
  static ByteBlock Lazy(size_t size);
  static ByteBlock CopyOf(std::span<const uint8_t> source);

  uint8_t* Data() { return bytes_.get(); }
  size_t Size() const { return size_; }
  std::span<uint8_t> Bytes() { return {bytes_.get(), size_}; }

 private:
  enum class Pages { kUndefined, kZeroed, kLazy };
  ByteBlock(size_t size, Pages pages);

  struct Release {
    size_t mapped;  // the size of a mapped block; 0 for a heap block (value-initialised)
    void operator()(uint8_t* bytes) const;
  };
  std::unique_ptr<uint8_t[], Release> bytes_;
  size_t size_ = 0;
};

}  // namespace vz
