/*
 * Little-endian encoders that append to a byte vector and return the buffer so calls chain, each
 * wider writer built from the narrower ones, plus helpers that overwrite bytes already written.
 */
#include "ByteBuffer.h"

#include <bit>

namespace vz::test {

ByteBuffer& ByteBuffer::U8(unsigned value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  return *this;
}
ByteBuffer& ByteBuffer::U16(unsigned value) {
  // Low byte first: 0x1234 appends 0x34 then 0x12, and bits above 16 are dropped.
  return U8(value & 0xFF).U8((value >> 8) & 0xFF);
}
ByteBuffer& ByteBuffer::U32(std::uint32_t value) {
  return U16(value & 0xFFFF).U16(value >> 16);
}
ByteBuffer& ByteBuffer::F64(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  // The double's bit pattern, low 32 bits first, so all eight bytes come out little-endian.
  return U32(static_cast<std::uint32_t>(bits)).U32(static_cast<std::uint32_t>(bits >> 32));
}
ByteBuffer& ByteBuffer::Ansi(std::string_view text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
  return *this;
}
ByteBuffer& ByteBuffer::Wide(std::u16string_view text) {
  // Each code unit as two bytes, with no terminator added.
  for (char16_t c : text) U16(c);
  return *this;
}
ByteBuffer& ByteBuffer::Raw(const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  return *this;
}

void Append(Bytes& to, const Bytes& more) {
  to.insert(to.end(), more.begin(), more.end());
}

void PutU32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
  // at() throws std::out_of_range for an offset past the end instead of growing the buffer.
  for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutU16(Bytes& bytes, std::size_t offset, unsigned value) {
  bytes.at(offset) = static_cast<std::uint8_t>(value);
  bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace vz::test
