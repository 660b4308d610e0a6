#pragma once
// A read-only reader of OLE2 compound files (the Compound File Binary format): a little file
// system of named streams in fixed-size sectors, which holds an Excel 5-2003 workbook and its
// summary properties. Only what the Excel reader needs: the entries of the root storage and
// the bytes of a stream.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "import/ExtentStream.h"

namespace vz {

// One entry of the root storage.
struct CompoundEntry {
  std::u16string Name;
  std::uint8_t Type = 0;  // 1 storage, 2 stream
  std::uint64_t Size = 0;
  std::uint32_t StartSector = 0;
};

class CompoundFile {
 public:
  // True when `firstBytes` (the file's first eight bytes or more) hold the compound signature.
  static bool HasSignature(std::span<const std::uint8_t> firstBytes);

  // Reads the header, the sector tables and the directory of the compound file in `source`,
  // which must outlive this object. Raises EReadError with a message naming the fault when the
  // file is malformed (bad signature or sector size, a chain that loops or leaves the file).
  explicit CompoundFile(const ByteSource& source);

  // The entries of the root storage, in directory order (the tree walked in order).
  const std::vector<CompoundEntry>& Entries() const { return entries_; }

  // A reader of the stream `entry` names (from the mini stream when it is below 4096 bytes).
  // A chain shorter than the entry's size gives the bytes the chain holds. Raises EReadError
  // for a chain that loops or names a sector beyond the file.
  ExtentStream OpenStream(const CompoundEntry& entry) const;

 private:
  void ReadHeader();
  std::vector<std::uint32_t> ReadDifat();
  std::vector<std::uint32_t> Chain(const std::vector<std::uint32_t>& table, std::uint32_t start,
                                   std::uint64_t maxLength, const char* what) const;
  std::vector<std::uint32_t> ReadEntries(const std::vector<std::uint32_t>& sectors) const;
  void ReadDirectory();
  std::vector<std::uint32_t> ReadTable(std::uint32_t start, std::uint64_t maxSectors,
                                       const char* what) const;
  std::uint64_t SectorOffset(std::uint32_t sector) const;

  const ByteSource& source_;
  std::uint32_t sectorSize_ = 512;
  std::uint64_t fileSectors_ = 0;  // sectors that begin inside the file
  std::uint16_t majorVersion_ = 3;
  std::uint32_t fatSectorCount_ = 0;
  std::uint32_t firstDirectorySector_ = 0;
  std::uint32_t firstMiniFatSector_ = 0;
  std::uint32_t miniFatSectorCount_ = 0;
  std::uint32_t firstDifatSector_ = 0;
  std::uint32_t difatSectorCount_ = 0;
  std::vector<std::uint32_t> headerDifat_;
  std::vector<std::uint32_t> fat_;
  std::vector<std::uint32_t> miniFat_;
  std::vector<Extent> miniStream_;  // the root entry's stream, where small streams live
  std::vector<CompoundEntry> entries_;
};

}  // namespace vz
