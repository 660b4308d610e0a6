#pragma once
// The memo file of a dBase/FoxPro table, read block by block without trusting any block
// number, size or length in it: every read is bounded by the file's size, and all of them
// together by the bytes the file really holds.
//
// ".dbt", dBase III (blocks of 512 bytes; block 0 is the header):
//   header 0  4  next free block, little-endian (not used)
//   block  0  .. text, ended by the first 0x1A 0x1A or the end of the file
// ".dbt", dBase IV:
//   header 20 2  block size, little-endian (0 is taken as 512)
//   block  0  4  FF FF 08 00
//          4  4  length, little-endian, counting these 8 bytes
//          8  .. text; a block without the FF FF 08 00 mark is read as in dBase III
// ".fpt", FoxPro and Visual FoxPro:
//   header 0  4  next free block, big-endian (not used)
//          6  2  block size, big-endian (0 is taken as 64)
//   block  0  4  block type, big-endian (0 picture, 1 text, 2 object; not used)
//          4  4  text length, big-endian
//          8  .. text
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "rtl/Stream.h"

namespace vz {

class DbfMemoFile {
 public:
  enum class Layout { DbaseIII, DbaseIV, FoxPro };

  // Takes ownership of `stream` and reads its header; a file shorter than the 512-byte
  // header is read as far as it goes. `bytesPresent` is what the file really holds (its size
  // less the holes of a sparse file, FileBytesPresent); nullopt: the whole stream.
  DbfMemoFile(std::unique_ptr<TStream> stream, Layout layout,
              std::optional<uint64_t> bytesPresent = std::nullopt);

  // The bytes of the memo stored at `block`, as stored (a text cut short where the file
  // ends); nullopt when the block lies at or past the end of the file. Each memo of a sound
  // file has blocks of its own, so all its memos read once fit in the bytes it holds. A memo
  // that would take the bytes read past them raises Exception ("File memo danneggiato")
  // before it is read: a table pointing at one memo again and again, a length beyond the
  // data, the zeros of a sparse file's holes.
  std::optional<std::string> Read(uint32_t block);

  // The memo bytes read so far, which is what the memos handed out hold.
  uint64_t BytesRead() const { return read_; }
  uint32_t BlockSize() const { return blockSize_; }

 private:
  std::string ReadUntilTerminator(uint64_t offset);
  std::string ReadCounted(uint64_t offset, uint64_t length);
  void Claim(uint64_t bytes);

  std::unique_ptr<TStream> stream_;
  Layout layout_;
  uint32_t blockSize_ = 512;
  uint64_t size_ = 0;
  uint64_t present_ = 0;
  uint64_t read_ = 0;
};

}  // namespace vz
