#pragma once
// A little-endian byte buffer for the test writers of outside file formats, and byte helpers
// for damaging what they write.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vz::test {

using Bytes = std::vector<std::uint8_t>;

// A little-endian byte buffer built by chained appends.
struct ByteBuffer {
  Bytes bytes;
  ByteBuffer& U8(unsigned value);
  ByteBuffer& U16(unsigned value);
  ByteBuffer& U32(std::uint32_t value);
  ByteBuffer& F64(double value);
  ByteBuffer& Ansi(std::string_view text);     // raw 8-bit characters
  ByteBuffer& Wide(std::u16string_view text);  // raw UTF-16LE characters
  ByteBuffer& Raw(const Bytes& more);
  std::size_t Size() const { return bytes.size(); }
};

// Appends `more` to `to`.
void Append(Bytes& to, const Bytes& more);

// Byte helpers for damaging files.
void PutU32(Bytes& bytes, std::size_t offset, std::uint32_t value);
void PutU16(Bytes& bytes, std::size_t offset, unsigned value);

}  // namespace vz::test
