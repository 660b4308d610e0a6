/*
 * Reads memos from a dBase III, dBase IV or FoxPro memo file by block number. The constructor
 * takes the block size from the header and records the file size and the bytes it really holds.
 * Read turns a block number into an offset, then reads either a counted length from the block
 * header or text up to 0x1A 0x1A. Both paths go through Claim, which charges every read to one
 * running total (read_) so that all memos together never exceed the bytes present.
 */
#include "import/DbfMemoFile.h"

#include <algorithm>

#include "rtl/ByteReader.h"
#include "rtl/Exception.h"

namespace vz {

namespace {

constexpr size_t kMemoHeaderSize = 512;
constexpr uint32_t kDbaseBlockSize = 512;
constexpr uint32_t kFoxProDefaultBlockSize = 64;
constexpr size_t kBlockHeaderSize = 8;
constexpr std::string_view kDbaseIVMark("\xFF\xFF\x08\x00", 4);

uint32_t BigEndian(std::string_view bytes) {
  uint32_t value = 0;
  for (char c : bytes) value = (value << 8) | static_cast<uint8_t>(c);
  return value;
}

}  // namespace

DbfMemoFile::DbfMemoFile(std::unique_ptr<TStream> stream, Layout layout,
                         std::optional<uint64_t> bytesPresent)
    : stream_(std::move(stream)), layout_(layout) {
  // A negative stream size is taken as 0, which makes every Read return nullopt.
  size_ = static_cast<uint64_t>(std::max<int64_t>(stream_->Size(), 0));
  present_ = std::min(size_, bytesPresent.value_or(size_));
  std::string header(kMemoHeaderSize, '\0');
  stream_->SetPosition(0);
  // The header buffer starts zeroed, so a file shorter than 512 bytes leaves zeros in the fields
  // read below, which select the default block size.
  stream_->Read(header.data(), header.size());
  ByteReader in(header);
  if (layout_ == Layout::FoxPro) {
    in.Seek(6);
    const uint32_t size = BigEndian(in.Bytes(2));
    // dBase III keeps the initial 512. A zero size would make every block number point at offset
    // 0, so it falls back to the layout's default.
    blockSize_ = size != 0 ? size : kFoxProDefaultBlockSize;
  } else if (layout_ == Layout::DbaseIV) {
    in.Seek(20);
    const uint16_t size = in.U16();
    blockSize_ = size != 0 ? size : kDbaseBlockSize;
  }
}

// The memos of a sound file never overlap, so all of them fit in what the file holds; the
// check comes before the read, so a false length costs nothing.
void DbfMemoFile::Claim(uint64_t bytes) {
  // present_ - read_ never wraps, because read_ only grows by amounts this check has allowed.
  if (bytes > present_ - read_)
    throw Exception("File memo danneggiato: i memo superano i dati che contiene");
  read_ += bytes;
}

std::optional<std::string> DbfMemoFile::Read(uint32_t block) {
  const uint64_t offset = uint64_t(block) * blockSize_;
  // The 64-bit product cannot overflow: block is 32-bit and blockSize_ at most 32-bit.
  if (offset >= size_) return std::nullopt;
  if (layout_ == Layout::DbaseIII) return ReadUntilTerminator(offset);
  // Too few bytes remain for an 8-byte block header, so the tail is read as terminated text.
  if (size_ - offset < kBlockHeaderSize) return ReadUntilTerminator(offset);
  stream_->SetPosition(static_cast<int64_t>(offset));
  const std::string head = stream_->ReadBytes(kBlockHeaderSize);
  ByteReader in(head);
  if (layout_ == Layout::FoxPro) {
    in.Skip(4);
    return ReadCounted(offset + kBlockHeaderSize, BigEndian(in.Bytes(4)));
  }
  if (in.Bytes(4) != kDbaseIVMark) return ReadUntilTerminator(offset);
  const uint32_t length = in.U32();
  // The dBase IV length counts the 8 header bytes; a length of 8 or less gives an empty memo.
  return ReadCounted(offset + kBlockHeaderSize,
                     length > kBlockHeaderSize ? length - kBlockHeaderSize : 0);
}

std::string DbfMemoFile::ReadCounted(uint64_t offset, uint64_t length) {
  // The length is cut to the bytes from offset to the end of the file, so a false length costs at
  // most the file's tail, and Claim checks it before any read.
  const uint64_t available = std::min<uint64_t>(length, size_ - std::min(offset, size_));
  Claim(available);
  stream_->SetPosition(static_cast<int64_t>(offset));
  return stream_->ReadBytes(static_cast<size_t>(available));
}

// Reads a block at a time, so a memo costs its own length, not the file's; the pair may
// straddle two blocks.
std::string DbfMemoFile::ReadUntilTerminator(uint64_t offset) {
  std::string text;
  stream_->SetPosition(static_cast<int64_t>(offset));
  while (offset < size_) {
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(kDbaseBlockSize, size_ - offset));
    // Searching from the last byte already read finds a 0x1A 0x1A pair split across two chunks,
    // such as one 0x1A ending a chunk and the next chunk starting with another.
    const size_t searchFrom = text.empty() ? 0 : text.size() - 1;
    Claim(chunk);
    text += stream_->ReadBytes(chunk);
    offset += chunk;
    const size_t end = text.find("\x1A\x1A", searchFrom);
    if (end != std::string::npos) {
      text.resize(end);
      break;
    }
  }
  return text;
}

}  // namespace vz
