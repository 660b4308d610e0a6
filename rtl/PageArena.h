#pragma once
// Memory handed out front to back for many small pieces that all go back at once (the cells
// and rows of a sheet). A fresh page costs a fault of its own, on the machines we run on as
// much for 4 KiB as for 2 MiB, so the pieces are cut from mapped blocks whose pages are put in
// place a run at a time as the pieces reach them: huge pages as far as the owner expects to
// fill them, ordinary pages in runs of 64 KiB beyond. What stays unused is at most one run,
// or one huge page when the expectation was too high.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vz {

class PageArena {
 public:
  PageArena() = default;
  PageArena(const PageArena&) = delete;
  PageArena& operator=(const PageArena&) = delete;
  ~PageArena() { Reset(); }

  // The pieces are expected to take about `bytes` in all, counted from the first piece: the
  // blocks made from now on use huge pages up to that size where the system gives them.
  void Expect(std::size_t bytes) { expected_ = bytes; }
  // `size` zero bytes, aligned for any fundamental type. Valid until Reset or destruction.
  // Raises std::bad_alloc when the memory is not there.
  void* Allocate(std::size_t size);
  // Gives every block back and forgets the expectation.
  void Reset();

 private:
  struct Block {
    std::uint8_t* bytes;
    std::size_t size;
  };
  void AddBlock(std::size_t atLeast);
  void Populate(std::uint8_t* upTo);

  std::vector<Block> blocks_;
  std::size_t expected_ = 0;
  std::size_t handedOut_ = 0;          // the bytes of the pieces so far, blocks' tails included
  std::uint8_t* next_ = nullptr;       // the first free byte of the last block
  std::uint8_t* populated_ = nullptr;  // the end of its pages in place
  std::uint8_t* hugeEnd_ = nullptr;    // the end of its part on huge pages
  std::uint8_t* end_ = nullptr;
};

}  // namespace vz
