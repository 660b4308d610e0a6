#pragma once
// Large blocks of memory straight from the system, on huge pages. Every fresh page costs a
// fault and a zero-fill by the system, and on the machines we run on a 4 KiB page costs about
// as much as a 2 MiB one; so a large block starts on a 2 MiB boundary, covers whole huge
// pages and asks for them. ByteBlock and PagedAllocator hand such blocks out.
#include <cstddef>
#include <cstdint>

namespace vz {

// Below this, a heap block is as cheap as a mapped one; from it on, blocks are mapped.
constexpr size_t kPagedBlockThreshold = size_t(512) << 10;
constexpr size_t kHugePage = size_t(2) << 20;

// `size` (not 0) zero bytes. With `populate` every page is put in place at once, in one call;
// otherwise pages come as they are first written, so a block used in part holds only what is
// used. Raises std::bad_alloc when the memory is not there.
uint8_t* MapPages(size_t size, bool populate);
// Gives back a block of MapPages of the same `size`.
void UnmapPages(uint8_t* bytes, size_t size);

// `size` (a multiple of kHugePage) zero bytes starting on a huge-page boundary, its first
// `huge` bytes on huge pages where the system gives them; pages come as they are first
// written. Given back with munmap.
uint8_t* MapAlignedPages(size_t size, size_t huge);
// Puts the pages of `size` bytes from `bytes` in place in one call; a system too old to do it
// on request faults them in as they are touched. Raises std::bad_alloc when the memory is not
// there.
void PopulatePages(uint8_t* bytes, size_t size);

}  // namespace vz
