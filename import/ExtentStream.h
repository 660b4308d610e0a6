#pragma once
// Random-access bytes of a source (a memory block or a stream) and a sequential reader over a
// list of extents of it. A stream inside a compound file is such a list (its sector chain,
// runs of neighbouring sectors merged); a plain file is one extent. Reading goes through a
// window buffer, so a large workbook is never held in memory whole.
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace vz {

class TStream;

// Random-access bytes.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Fills `out` with the bytes at `offset`; raises EReadError when they run past Size().
  virtual void ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const = 0;
};

// Bytes held elsewhere, which must outlive the source.
class MemoryByteSource : public ByteSource {
 public:
  explicit MemoryByteSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  void ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const override;

 private:
  std::span<const std::uint8_t> bytes_;
};

// The bytes of `stream` from its position at creation to its end. The stream must outlive the
// source; the source moves the stream's position as it reads.
class StreamByteSource : public ByteSource {
 public:
  explicit StreamByteSource(TStream& stream);
  std::uint64_t Size() const override { return size_; }
  void ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const override;

 private:
  TStream& stream_;
  std::int64_t base_;
  std::uint64_t size_;
};

// A run of `length` bytes of the source at `sourceOffset`.
struct Extent {
  std::uint64_t sourceOffset = 0;
  std::uint64_t length = 0;
};

// Sequential reading, with seeks, of the concatenation of extents of a source. The source must
// outlive the stream.
class ExtentStream {
 public:
  ExtentStream(const ByteSource& source, std::vector<Extent> extents);
  // The whole source as one stream.
  explicit ExtentStream(const ByteSource& source);

  std::uint64_t Size() const { return size_; }
  std::uint64_t Position() const { return position_; }
  // Moves to `position`, clamped to Size().
  void Seek(std::uint64_t position);
  // Reads up to out.size() bytes at the position and advances past them; returns how many were
  // read (fewer only at the end of the stream). Inline while the bytes are in the window, as
  // nearly all of a workbook's small records are.
  std::size_t Read(std::span<std::uint8_t> out) {
    // A position before the window wraps round to a large offset.
    const std::uint64_t offset = position_ - windowStart_;
    if (out.empty() || offset >= window_.size() || out.size() > window_.size() - offset)
      return ReadThroughWindows(out);
    std::memcpy(out.data(), window_.data() + offset, out.size());
    position_ += out.size();
    return out.size();
  }
  // Reads exactly out.size() bytes; raises EReadError naming the position when fewer remain.
  void ReadExact(std::span<std::uint8_t> out);

 private:
  void Fill();
  std::size_t ReadThroughWindows(std::span<std::uint8_t> out);

  const ByteSource& source_;
  std::vector<Extent> extents_;
  std::vector<std::uint64_t> starts_;  // stream offset of each extent
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
  std::vector<std::uint8_t> window_;
  std::uint64_t windowStart_ = 0;  // stream offset of window_[0]
};

}  // namespace vz
