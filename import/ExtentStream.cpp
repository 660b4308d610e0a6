/*
 * Implements the byte sources and the extent reader. ExtentStream maps its own positions onto
 * source offsets through the start of each extent. It copies bytes from a window of at most 64 KiB
 * that never crosses an extent boundary. Read serves bytes already in the window, and
 * ReadThroughWindows refills it through Fill whenever the position leaves it.
 */
#include "import/ExtentStream.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "rtl/Exception.h"
#include "rtl/Stream.h"

namespace vz {

namespace {

// Large enough that a contiguous workbook stream is read in a few hundred calls, small enough
// to keep memory flat.
constexpr std::size_t kWindowSize = 64 * 1024;

[[noreturn]] void RaiseShortRead(std::uint64_t offset, std::size_t count, std::uint64_t size) {
  throw EReadError("Read of " + std::to_string(count) + " bytes at offset " +
                   std::to_string(offset) + " runs past the end of the data (" +
                   std::to_string(size) + ")");
}

}  // namespace

void MemoryByteSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
  // Testing the offset first keeps size - offset from wrapping; an empty read at the very end is
  // allowed.
  if (offset > bytes_.size() || out.size() > bytes_.size() - offset)
    RaiseShortRead(offset, out.size(), Size());
  if (!out.empty()) std::memcpy(out.data(), bytes_.data() + offset, out.size());
}

StreamByteSource::StreamByteSource(TStream& stream)
    : stream_(stream),
      base_(stream.Position()),
      size_(static_cast<std::uint64_t>(std::max<std::int64_t>(0, stream.Size() - base_))) {}

void StreamByteSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
  if (offset > size_ || out.size() > size_ - offset) RaiseShortRead(offset, out.size(), size_);
  // Seeks before every read, since the stream's position may have moved since the last one.
  stream_.Seek(base_ + static_cast<std::int64_t>(offset), soBeginning);
  stream_.ReadBuffer(out.data(), out.size());
}

ExtentStream::ExtentStream(const ByteSource& source, std::vector<Extent> extents)
    : source_(source), extents_(std::move(extents)) {
  // Zero-length extents are dropped, so every remaining extent holds at least a byte and the
  // starts strictly increase.
  std::erase_if(extents_, [](const Extent& extent) { return extent.length == 0; });
  starts_.reserve(extents_.size());
  for (const Extent& extent : extents_) {
    starts_.push_back(size_);
    size_ += extent.length;
  }
}

ExtentStream::ExtentStream(const ByteSource& source) : ExtentStream(source, {{0, source.Size()}}) {}

void ExtentStream::Seek(std::uint64_t position) {
  position_ = std::min(position, size_);
}

void ExtentStream::Fill() {
  // The extent holding the position: the last one starting at or before it.
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), position_);
  // Only called while the position is below the size, so some start lies at or before it and the
  // index is valid. For extents of 100 and 200 bytes the starts are 0 and 100. Position 150 picks
  // the second extent, 50 bytes in, and fills 150 bytes.
  const std::size_t index = static_cast<std::size_t>(it - starts_.begin()) - 1;
  const Extent& extent = extents_[index];
  const std::uint64_t within = position_ - starts_[index];
  const std::size_t count =
      static_cast<std::size_t>(std::min<std::uint64_t>(kWindowSize, extent.length - within));
  window_.resize(count);
  source_.ReadAt(extent.sourceOffset + within, window_);
  windowStart_ = position_;
}

std::size_t ExtentStream::ReadThroughWindows(std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size() && position_ < size_) {
    if (position_ < windowStart_ || position_ >= windowStart_ + window_.size()) Fill();
    const std::size_t offset = static_cast<std::size_t>(position_ - windowStart_);
    const std::size_t count = std::min(out.size() - done, window_.size() - offset);
    std::memcpy(out.data() + done, window_.data() + offset, count);
    done += count;
    position_ += count;
  }
  return done;
}

void ExtentStream::ReadExact(std::span<std::uint8_t> out) {
  const std::uint64_t start = position_;
  if (Read(out) != out.size()) {
    // A short read leaves the position where it was before the call.
    position_ = start;
    RaiseShortRead(start, out.size(), size_);
  }
}

}  // namespace vz
