#pragma once
// A bounds-checked reader of little-endian values over bytes held elsewhere. Every reader
// of outside files (tables, batch streams, workbooks, dBase files) decodes through it, so
// a size, count or offset taken from a file can never lead a read past the data: any read
// or move beyond the end raises EReadError naming the offset, and the position is then
// left where it was.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vz {

class ByteReader {
 public:
  // Reads `data`, which must outlive the reader and every view Bytes() returned. `origin`
  // is the offset of data[0] in the enclosing file, used only in error messages, so a
  // reader over one record of a file still names file offsets.
  explicit ByteReader(std::string_view data, uint64_t origin = 0) : data_(data), origin_(origin) {}
  explicit ByteReader(std::span<const uint8_t> data, uint64_t origin = 0)
      : ByteReader(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                   origin) {}

  // Each reads its value at the position and advances past it.
  uint8_t U8() { return uint8_t(Fixed<1>()); }
  uint16_t U16() { return uint16_t(Fixed<2>()); }
  uint32_t U32() { return uint32_t(Fixed<4>()); }
  uint64_t U64() { return Fixed<8>(); }
  int8_t I8() { return int8_t(U8()); }
  int16_t I16() { return int16_t(U16()); }
  int32_t I32() { return int32_t(U32()); }
  int64_t I64() { return int64_t(U64()); }
  double F64();

  // Returns a view of the next `n` bytes (pointing into the reader's data) and advances.
  std::string_view Bytes(size_t n) {
    Require(n);
    std::string_view out = data_.substr(pos_, n);
    pos_ += n;
    return out;
  }

  // Advances by `n` bytes.
  void Skip(size_t n) {
    Require(n);
    pos_ += n;
  }

  // Moves to `pos`; the end itself (Size()) is a valid position.
  void Seek(size_t pos);

  size_t Position() const { return pos_; }
  size_t Size() const { return data_.size(); }
  // Bytes left after the position; check a count read from the data against it before
  // allocating for that count.
  size_t Remaining() const { return data_.size() - pos_; }
  bool AtEnd() const { return pos_ == data_.size(); }

 private:
  void Require(size_t n) const {
    if (n > Remaining()) Fail(n);
  }
  [[noreturn]] void Fail(size_t n) const;

  template <size_t N>
  uint64_t Fixed() {
    Require(N);
    uint64_t value = 0;
    for (size_t i = 0; i < N; ++i) value |= uint64_t(uint8_t(data_[pos_ + i])) << (8 * i);
    pos_ += N;
    return value;
  }

  std::string_view data_;
  uint64_t origin_;
  size_t pos_ = 0;
};

}  // namespace vz
