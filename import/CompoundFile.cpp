// Compound file layout (all values little-endian). Sector n of the file starts at byte
// (n + 1) * sector size; the header fills sector "-1" (512 bytes, padded to 4096 in version 4).
//
// Header
//   offset size  meaning
//   0      8     signature D0 CF 11 E0 A1 B1 1A E1
//   24     2     minor version
//   26     2     major version: 3 (512-byte sectors) or 4 (4096-byte sectors)
//   28     2     byte order mark FFFE
//   30     2     sector shift: 9 or 12
//   32     2     mini sector shift: 6 (64-byte mini sectors)
//   44     4     number of FAT sectors
//   48     4     first directory sector
//   56     4     mini stream cutoff: 4096 (smaller streams live in the mini stream)
//   60     4     first mini FAT sector
//   64     4     number of mini FAT sectors
//   68     4     first DIFAT sector
//   72     4     number of DIFAT sectors
//   76     436   the first 109 FAT sector numbers (the head of the DIFAT)
// DIFAT sector: (sector size / 4 - 1) FAT sector numbers, then the next DIFAT sector.
// FAT / mini FAT sector: sector size / 4 entries, each the next sector of its chain or a
// marker (FFFFFFFE end of chain, FFFFFFFF free, FFFFFFFD FAT, FFFFFFFC DIFAT).
// Directory entry (128 bytes)
//   0      64    name, UTF-16, NUL-terminated
//   64     2     name length in bytes, terminator included
//   66     1     type: 0 unused, 1 storage, 2 stream, 5 root
//   68     4     left sibling (FFFFFFFF none)
//   72     4     right sibling
//   76     4     child (root of the storage's own tree)
//   116    4     first sector (the root's: first sector of the mini stream)
//   120    8     size in bytes (version 3: only the low 32 bits count)
#include "import/CompoundFile.h"

#include <algorithm>
#include <array>
#include <string>

#include "rtl/ByteReader.h"
#include "rtl/Exception.h"

namespace vz {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kHeaderDifatCount = 109;
constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
constexpr std::uint32_t kMiniSectorSize = 64;
constexpr std::uint64_t kMiniStreamCutoff = 4096;
constexpr std::size_t kEntrySize = 128;
constexpr std::uint8_t kTypeStorage = 1;
constexpr std::uint8_t kTypeStream = 2;
constexpr std::uint8_t kTypeRoot = 5;

[[noreturn]] void Fail(const std::string& what) {
  throw EReadError("Invalid compound file: " + what);
}

std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b) {
  return a / b + (a % b != 0 ? 1 : 0);
}

// Appends a run of `length` bytes at `offset`, merged with the previous run when adjacent.
void AddExtent(std::vector<Extent>& extents, std::uint64_t offset, std::uint64_t length) {
  if (length == 0) return;
  if (!extents.empty() && extents.back().sourceOffset + extents.back().length == offset) {
    extents.back().length += length;
  } else {
    extents.push_back({offset, length});
  }
}

// Cuts the extents down to `size` bytes in all.
void TrimExtents(std::vector<Extent>& extents, std::uint64_t size) {
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < extents.size(); ++i) {
    if (total + extents[i].length >= size) {
      extents[i].length = size - total;
      extents.resize(extents[i].length == 0 ? i : i + 1);
      return;
    }
    total += extents[i].length;
  }
}

}  // namespace

bool CompoundFile::HasSignature(std::span<const std::uint8_t> firstBytes) {
  return firstBytes.size() >= kSignature.size() &&
         std::equal(kSignature.begin(), kSignature.end(), firstBytes.begin());
}

CompoundFile::CompoundFile(const ByteSource& source) : source_(source) {
  ReadHeader();
  fat_ = ReadEntries(ReadDifat());
  miniFat_ = ReadTable(firstMiniFatSector_, miniFatSectorCount_, "mini FAT");
  ReadDirectory();
}

void CompoundFile::ReadHeader() {
  if (source_.Size() < kHeaderSize) Fail("shorter than its header");
  std::array<std::uint8_t, kHeaderSize> header;
  source_.ReadAt(0, header);
  if (!HasSignature(header)) Fail("bad signature");
  ByteReader reader{std::span<const std::uint8_t>(header)};
  reader.Seek(26);
  majorVersion_ = reader.U16();
  const std::uint16_t byteOrder = reader.U16();
  const std::uint16_t sectorShift = reader.U16();
  const std::uint16_t miniSectorShift = reader.U16();
  if (byteOrder != 0xFFFE) Fail("bad byte order mark");
  // Only the two sector sizes the format defines; anything else would make sector arithmetic
  // meaningless.
  if (sectorShift != 9 && sectorShift != 12) Fail("unsupported sector size");
  if (miniSectorShift != 6) Fail("unsupported mini sector size");
  sectorSize_ = 1u << sectorShift;
  fileSectors_ = CeilDiv(source_.Size(), sectorSize_) - 1;
  reader.Seek(44);
  fatSectorCount_ = reader.U32();
  firstDirectorySector_ = reader.U32();
  reader.Skip(8);  // transaction signature, mini stream cutoff (fixed at 4096 by the format)
  firstMiniFatSector_ = reader.U32();
  miniFatSectorCount_ = reader.U32();
  firstDifatSector_ = reader.U32();
  difatSectorCount_ = reader.U32();
  headerDifat_.resize(kHeaderDifatCount);
  for (std::uint32_t& sector : headerDifat_) sector = reader.U32();
}

std::uint64_t CompoundFile::SectorOffset(std::uint32_t sector) const {
  const std::uint64_t offset = (static_cast<std::uint64_t>(sector) + 1) * sectorSize_;
  if (sector > kMaxRegularSector || offset >= source_.Size()) {
    Fail("sector " + std::to_string(sector) + " lies beyond the end of the file");
  }
  return offset;
}

std::vector<std::uint32_t> CompoundFile::ReadDifat() {
  // Each FAT sector is a distinct sector of the file, so the file's size bounds their number.
  if (fatSectorCount_ > fileSectors_) Fail("more FAT sectors than the file holds");
  std::vector<std::uint32_t> fatSectors;
  fatSectors.reserve(fatSectorCount_);
  for (std::size_t i = 0; i < kHeaderDifatCount && fatSectors.size() < fatSectorCount_; ++i) {
    fatSectors.push_back(headerDifat_[i]);
  }
  std::vector<std::uint8_t> buffer(sectorSize_);
  std::vector<bool> visited(static_cast<std::size_t>(fileSectors_), false);
  std::uint32_t sector = firstDifatSector_;
  // Walks at most one DIFAT sector per file sector; the visited set stops a loop sooner.
  while (fatSectors.size() < fatSectorCount_ && sector <= kMaxRegularSector) {
    const std::uint64_t offset = SectorOffset(sector);  // also keeps `sector` below fileSectors_
    if (visited[sector]) Fail("DIFAT chain loops");
    visited[sector] = true;
    source_.ReadAt(offset, buffer);
    ByteReader reader{std::span<const std::uint8_t>(buffer)};
    for (std::uint32_t i = 0; i + 1 < sectorSize_ / 4 && fatSectors.size() < fatSectorCount_; ++i) {
      fatSectors.push_back(reader.U32());
    }
    reader.Seek(sectorSize_ - 4);
    sector = reader.U32();
  }
  if (fatSectors.size() < fatSectorCount_) Fail("DIFAT ends before its FAT sectors");
  return fatSectors;
}

// The 32-bit entries of the given sectors, in order.
std::vector<std::uint32_t> CompoundFile::ReadEntries(
    const std::vector<std::uint32_t>& sectors) const {
  std::vector<std::uint32_t> entries;
  entries.reserve(sectors.size() * (sectorSize_ / 4));
  std::vector<std::uint8_t> buffer(sectorSize_);
  for (std::uint32_t sector : sectors) {
    const std::uint64_t offset = SectorOffset(sector);
    buffer.assign(sectorSize_, 0);
    // The last sector of a file that was not padded may be short; its missing bytes read as 0.
    const std::size_t available =
        static_cast<std::size_t>(std::min<std::uint64_t>(sectorSize_, source_.Size() - offset));
    source_.ReadAt(offset, std::span<std::uint8_t>(buffer.data(), available));
    ByteReader reader{std::span<const std::uint8_t>(buffer)};
    for (std::uint32_t i = 0; i < sectorSize_ / 4; ++i) entries.push_back(reader.U32());
  }
  return entries;
}

std::vector<std::uint32_t> CompoundFile::Chain(const std::vector<std::uint32_t>& table,
                                               std::uint32_t start, std::uint64_t maxLength,
                                               const char* what) const {
  // A chain of the FAT holds distinct sectors of the file, so the file's size bounds its
  // length (and what a caller allocates for it), whatever the table claims.
  if (&table == &fat_) maxLength = std::min(maxLength, fileSectors_);
  std::vector<std::uint32_t> chain;
  std::vector<bool> visited(table.size(), false);
  std::uint32_t sector = start;
  // Each step marks a new table index, so the walk ends after at most table.size() steps.
  while (sector != kEndOfChain && chain.size() < maxLength) {
    if (sector >= table.size()) Fail(std::string(what) + " chain leaves its table");
    if (visited[sector]) Fail(std::string(what) + " chain loops");
    visited[sector] = true;
    chain.push_back(sector);
    sector = table[sector];
  }
  return chain;
}

std::vector<std::uint32_t> CompoundFile::ReadTable(std::uint32_t start, std::uint64_t maxSectors,
                                                   const char* what) const {
  if (maxSectors == 0 || start == kEndOfChain || start == kNoEntry) return {};
  return ReadEntries(Chain(fat_, start, maxSectors, what));
}

void CompoundFile::ReadDirectory() {
  const std::vector<std::uint32_t> sectors =
      Chain(fat_, firstDirectorySector_, fat_.size(), "directory");
  std::vector<std::uint8_t> bytes(sectors.size() * sectorSize_);
  for (std::size_t i = 0; i < sectors.size(); ++i) {
    const std::uint64_t offset = SectorOffset(sectors[i]);
    const std::size_t available =
        static_cast<std::size_t>(std::min<std::uint64_t>(sectorSize_, source_.Size() - offset));
    source_.ReadAt(offset, std::span<std::uint8_t>(bytes.data() + i * sectorSize_, available));
  }
  const std::size_t count = bytes.size() / kEntrySize;
  if (count == 0) Fail("no directory");
  auto entryAt = [&](std::size_t index, std::uint32_t* left, std::uint32_t* right,
                     std::uint32_t* child) {
    ByteReader reader(std::span<const std::uint8_t>(bytes.data() + index * kEntrySize, kEntrySize));
    CompoundEntry entry;
    const std::string_view name = reader.Bytes(64);
    const std::size_t nameBytes = std::min<std::size_t>(reader.U16(), 64);
    for (std::size_t i = 0; i + 1 < nameBytes; i += 2) {
      const char16_t c = static_cast<char16_t>(static_cast<std::uint8_t>(name[i]) |
                                               (static_cast<std::uint8_t>(name[i + 1]) << 8));
      if (c == 0) break;
      entry.Name.push_back(c);
    }
    entry.Type = reader.U8();
    reader.Skip(1);
    *left = reader.U32();
    *right = reader.U32();
    *child = reader.U32();
    reader.Seek(116);
    entry.StartSector = reader.U32();
    entry.Size = reader.U64();
    if (majorVersion_ == 3) entry.Size &= 0xFFFFFFFFu;
    return entry;
  };
  std::uint32_t left = 0, right = 0, child = 0;
  const CompoundEntry root = entryAt(0, &left, &right, &child);
  if (root.Type != kTypeRoot) Fail("the first directory entry is not the root");

  // The mini stream: the root's chain, as the file offset of each of its sectors.
  const auto miniSectors =
      Chain(fat_, root.StartSector, CeilDiv(root.Size, sectorSize_), "mini stream");
  for (std::uint32_t sector : miniSectors) {
    const std::uint64_t offset = SectorOffset(sector);
    AddExtent(miniStream_, offset, std::min<std::uint64_t>(sectorSize_, source_.Size() - offset));
  }
  TrimExtents(miniStream_, root.Size);

  // In-order walk of the root's tree of children; the visited set makes a looping tree an error
  // instead of a hang.
  std::vector<bool> visited(count, false);
  std::vector<std::uint32_t> stack;
  std::uint32_t node = child;
  while (node != kNoEntry || !stack.empty()) {
    while (node != kNoEntry) {
      if (node >= count) Fail("directory entry " + std::to_string(node) + " does not exist");
      if (visited[node]) Fail("directory tree loops");
      visited[node] = true;
      stack.push_back(node);
      entryAt(node, &left, &right, &child);
      node = left;
    }
    const std::uint32_t current = stack.back();
    stack.pop_back();
    CompoundEntry entry = entryAt(current, &left, &right, &child);
    if (entry.Type == kTypeStream || entry.Type == kTypeStorage)
      entries_.push_back(std::move(entry));
    node = right;
  }
}

ExtentStream CompoundFile::OpenStream(const CompoundEntry& entry) const {
  std::vector<Extent> extents;
  if (entry.Size < kMiniStreamCutoff) {
    const auto chain =
        Chain(miniFat_, entry.StartSector, CeilDiv(entry.Size, kMiniSectorSize), "mini FAT");
    std::uint64_t miniStreamSize = 0;
    for (const Extent& extent : miniStream_) miniStreamSize += extent.length;
    for (std::uint32_t mini : chain) {
      // A mini sector never straddles two sectors (64 divides the sector size), so it lies
      // within one extent of the mini stream.
      std::uint64_t offset = static_cast<std::uint64_t>(mini) * kMiniSectorSize;
      if (offset + kMiniSectorSize > miniStreamSize) Fail("mini sector beyond the mini stream");
      for (const Extent& extent : miniStream_) {
        if (offset < extent.length) {
          AddExtent(extents, extent.sourceOffset + offset, kMiniSectorSize);
          break;
        }
        offset -= extent.length;
      }
    }
  } else {
    const auto chain = Chain(fat_, entry.StartSector, CeilDiv(entry.Size, sectorSize_), "FAT");
    for (std::uint32_t sector : chain) {
      const std::uint64_t offset = SectorOffset(sector);
      AddExtent(extents, offset, std::min<std::uint64_t>(sectorSize_, source_.Size() - offset));
    }
  }
  TrimExtents(extents, entry.Size);
  return ExtentStream(source_, std::move(extents));
}

}  // namespace vz
