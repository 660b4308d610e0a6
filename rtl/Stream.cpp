// TStream's exact and little-endian helpers and TMemoryStream.
#include "rtl/Stream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "rtl/AtomicFile.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

template <typename T>
T ReadLittleEndian(TStream& stream) {
  std::array<uint8_t, sizeof(T)> bytes;
  stream.ReadBuffer(bytes.data(), bytes.size());
  std::make_unsigned_t<T> value = 0;
  // Bytes are joined lowest first in the unsigned type, so the result does not depend on the
  // host's byte order and no signed value is shifted.
  for (size_t i = 0; i < sizeof(T); ++i) value |= std::make_unsigned_t<T>(bytes[i]) << (8 * i);
  return T(value);
}

template <typename T>
void WriteLittleEndian(TStream& stream, T value) {
  std::array<uint8_t, sizeof(T)> bytes;
  // The unsigned conversion keeps a negative value's two's complement bits.
  const auto bits = std::make_unsigned_t<T>(value);
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = uint8_t(bits >> (8 * i));
  stream.WriteBuffer(bytes.data(), bytes.size());
}

}  // namespace

void TStream::ReadBuffer(void* buffer, size_t count) {
  // A zero count never calls Read.
  if (count != 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, size_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

std::string TStream::ReadBytes(size_t count) {
  // The count of bytes left is clamped at zero because the position may lie past the end. With
  // size 10, position 4 and count 7, only 6 bytes are left, so it raises before allocating.
  const int64_t left = std::max<int64_t>(0, Size() - Position());
  if (uint64_t(count) > uint64_t(left)) throw EReadError("Stream read error");
  std::string bytes(count, '\0');
  ReadBuffer(bytes.data(), count);
  return bytes;
}

uint8_t TStream::ReadByte() {
  return ReadLittleEndian<uint8_t>(*this);
}
int16_t TStream::ReadInt16() {
  return ReadLittleEndian<int16_t>(*this);
}
int32_t TStream::ReadInt32() {
  return ReadLittleEndian<int32_t>(*this);
}
double TStream::ReadDouble() {
  // The eight bytes are the double's bit pattern.
  return std::bit_cast<double>(ReadLittleEndian<uint64_t>(*this));
}
void TStream::WriteByte(uint8_t value) {
  WriteLittleEndian(*this, value);
}
void TStream::WriteInt16(int16_t value) {
  WriteLittleEndian(*this, value);
}
void TStream::WriteInt32(int32_t value) {
  WriteLittleEndian(*this, value);
}
void TStream::WriteDouble(double value) {
  WriteLittleEndian(*this, std::bit_cast<uint64_t>(value));
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  // An explicit zero copies the whole source, never nothing.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  std::array<char, 64 * 1024> chunk;
  for (int64_t left = count; left > 0;) {
    // A count of 100000 goes as 65536 bytes, then 34464.
    const size_t n = size_t(std::min<int64_t>(left, int64_t(chunk.size())));
    source.ReadBuffer(chunk.data(), n);
    WriteBuffer(chunk.data(), n);
    left -= int64_t(n);
  }
  return count;
}

size_t TMemoryStream::Read(void* buffer, size_t count) {
  // A position past the end reads nothing rather than underflowing the subtraction.
  if (position_ >= data_.size()) return 0;
  const size_t n = std::min(count, data_.size() - position_);
  std::memcpy(buffer, data_.data() + position_, n);
  position_ += n;
  return n;
}

size_t TMemoryStream::Write(const void* buffer, size_t count) {
  if (count == 0) return 0;
  // This is checked before position_ + count is computed, since that sum could otherwise wrap
  // around.
  if (count > data_.max_size() - position_) throw EWriteError("Stream write error");
  // The resize zero-fills any gap between the old end and a position beyond it.
  if (position_ + count > data_.size()) data_.resize(position_ + count, '\0');
  std::memcpy(data_.data() + position_, buffer, count);
  position_ += count;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t base = origin == soBeginning ? 0
                       : origin == soCurrent ? int64_t(position_)
                                             : Size();
  // This is checked before assignment, so a rejected seek leaves the position unchanged.
  if (offset < -base) throw EStreamError("Invalid stream position " + std::to_string(offset));
  position_ = size_t(base + offset);
  return int64_t(position_);
}

void TMemoryStream::SetSize(int64_t size) {
  if (size < 0) throw EStreamError("Invalid stream size " + std::to_string(size));
  data_.resize(size_t(size), '\0');
  // A position beyond the cut moves to the new end.
  position_ = std::min(position_, data_.size());
}

void TMemoryStream::Clear() {
  data_.clear();
  position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
  // One block of the source's size and one read: copying in chunks into a growing block
  // zero-filled and moved the bytes several times over.
  source.SetPosition(0);
  const int64_t size = source.Size();
  // This is checked before the whole size is allocated.
  if (size < 0 || uint64_t(size) > data_.max_size()) throw EReadError("Stream read error");
  std::string loaded(size_t(size), '\0');
  source.ReadBuffer(loaded.data(), loaded.size());
  // The loaded bytes are swapped in only after the full read, so a failing source leaves the old
  // content and position as they were.
  data_.swap(loaded);
  position_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& path) {
  // The file closes when the local stream leaves scope, also when the load raises.
  TFileStream file(path, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TMemoryStream::SaveToFile(const std::string& path) const {
  ReplaceFileAtomically(path, data_);
}

}  // namespace vz
