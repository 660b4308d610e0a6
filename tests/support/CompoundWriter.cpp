// Writes compound files the simple way: sectors laid out as FAT, DIFAT, directory, mini FAT,
// mini stream, then each large stream, every chain contiguous.
#include "CompoundWriter.h"

#include <algorithm>

namespace vz::test {

namespace {

// Special FAT values: chain end, free sector, and the markers for sectors that hold the FAT itself
// and the DIFAT.
constexpr std::uint32_t kEnd = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
constexpr std::uint32_t kDifSect = 0xFFFFFFFC;

// Rounds up: CeilDiv(100, 64) is 2 and CeilDiv(0, 64) is 0.
std::uint32_t CeilDiv(std::size_t a, std::size_t b) {
  return static_cast<std::uint32_t>((a + b - 1) / b);
}

// Appends one 128-byte directory entry: the UTF-16 name padded to 64 bytes, its length, type,
// sibling and child links, start sector and 64-bit size.
void DirectoryEntry(ByteBuffer& dir, std::u16string_view name, unsigned type, std::uint32_t right,
                    std::uint32_t child, std::uint32_t start, std::uint64_t size) {
  ByteBuffer entry;
  entry.Wide(name);
  while (entry.Size() < 64) entry.U8(0);
  // Name length in bytes including the terminator: "Root Entry" gives (10 + 1) * 2 = 22, and an
  // empty name gives 0.
  entry.U16(name.empty() ? 0 : static_cast<unsigned>(name.size() + 1) * 2).U8(type).U8(1);
  // The left link is always none, so the entries form a chain through their right links.
  entry.U32(0xFFFFFFFF).U32(right).U32(child);
  while (entry.Size() < 116) entry.U8(0);
  entry.U32(start)
      .U32(static_cast<std::uint32_t>(size))
      .U32(static_cast<std::uint32_t>(size >> 32));
  dir.Raw(entry.bytes);
}

}  // namespace

CompoundLayout BuildCompoundFile(const std::vector<NamedStream>& streams, int sectorShift) {
  const std::uint32_t S = 1u << sectorShift;
  const std::uint32_t perSector = S / 4;
  CompoundLayout layout;
  layout.sectorSize = S;

  // Mini stream and mini FAT for the small streams.
  Bytes mini;
  std::vector<std::uint32_t> miniFat;
  // Empty streams keep kEnd as their start, since they get no sector at all.
  std::vector<std::uint32_t> start(streams.size(), kEnd);
  for (std::size_t i = 0; i < streams.size(); ++i) {
    const Bytes& data = streams[i].data;
    // Streams of 4096 bytes or more get regular sectors further down, matching the cutoff written
    // into the header.
    if (data.size() >= 4096 || data.empty()) continue;
    const std::uint32_t first = static_cast<std::uint32_t>(mini.size() / 64);
    const std::uint32_t count = CeilDiv(data.size(), 64);
    for (std::uint32_t k = 0; k < count; ++k)
      miniFat.push_back(k + 1 < count ? first + k + 1 : kEnd);
    Append(mini, data);
    // Pads to a 64-byte boundary so the next stream's first mini sector is mini.size() / 64; a
    // 100-byte stream takes two mini sectors, chained as first + 1 then kEnd.
    mini.resize(std::size_t(first + count) * 64, 0);
    start[i] = first;
  }
  // One 128-byte entry per stream plus the root: three streams need 512 bytes, one 512-byte
  // sector.
  const std::uint32_t dirSectors = CeilDiv((streams.size() + 1) * 128, S);
  const std::uint32_t miniFatSectors = CeilDiv(miniFat.size() * 4, S);
  const std::uint32_t miniSectors = CeilDiv(mini.size(), S);
  std::uint32_t dataSectors = dirSectors + miniFatSectors + miniSectors;
  for (const auto& s : streams) {
    if (s.data.size() >= 4096) dataSectors += CeilDiv(s.data.size(), S);
  }
  // FAT and DIFAT sectors must describe themselves too.
  std::uint32_t fatSectors = 1, difatSectors = 0;
  // Grows the FAT until it has an entry for every data sector and for its own and the DIFAT's
  // sectors; the header lists 109 FAT sectors and each DIFAT sector perSector - 1 more. With 10
  // data sectors of 512 bytes, one FAT sector of 128 entries is enough.
  for (;;) {
    difatSectors = fatSectors > 109 ? CeilDiv(fatSectors - 109, perSector - 1) : 0;
    if (fatSectors * perSector >= dataSectors + fatSectors + difatSectors) break;
    ++fatSectors;
  }
  const std::uint32_t total = fatSectors + difatSectors + dataSectors;
  std::vector<std::uint32_t> fat(std::size_t(fatSectors) * perSector, kFree);
  std::uint32_t next = 0;
  // Claims the next `count` sectors in order: with a marker each is tagged with it, otherwise they
  // are linked into a chain ending in kEnd. Returns the first sector, or kEnd when none is
  // claimed.
  auto chain = [&](std::uint32_t count, std::uint32_t marker) {
    const std::uint32_t first = next;
    for (std::uint32_t k = 0; k < count; ++k, ++next)
      fat[next] = marker != 0 ? marker : (k + 1 < count ? next + 1 : kEnd);
    return count == 0 ? kEnd : first;
  };
  // FAT first, so its sectors are 0 to fatSectors - 1, the numbers the header and the DIFAT list.
  chain(fatSectors, kFatSect);
  const std::uint32_t firstDifat = chain(difatSectors, kDifSect);
  const std::uint32_t firstDir = chain(dirSectors, 0);
  const std::uint32_t firstMiniFat = chain(miniFatSectors, 0);
  const std::uint32_t firstMini = chain(miniSectors, 0);
  for (std::size_t i = 0; i < streams.size(); ++i) {
    if (streams[i].data.size() >= 4096) start[i] = chain(CeilDiv(streams[i].data.size(), S), 0);
  }
  layout.firstDirectorySector = firstDir;
  layout.streamStart = start;

  // Header.
  ByteBuffer header;
  header.Raw({0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1});
  for (int i = 0; i < 16; ++i) header.U8(0);
  header.U16(0x003E).U16(sectorShift == 12 ? 4 : 3).U16(0xFFFE).U16(sectorShift).U16(6);
  for (int i = 0; i < 6; ++i) header.U8(0);
  // The directory sector count is written only for 4096-byte sectors; the 4096 is the mini stream
  // cutoff used when placing streams.
  header.U32(sectorShift == 12 ? dirSectors : 0).U32(fatSectors).U32(firstDir).U32(0).U32(4096);
  header.U32(firstMiniFat).U32(miniFatSectors).U32(firstDifat).U32(difatSectors);
  for (std::uint32_t i = 0; i < 109; ++i) header.U32(i < fatSectors ? i : kFree);

  // One extra sector-sized block in front holds the header, which is why SectorOffset adds one.
  Bytes file(std::size_t(total + 1) * S, 0);
  std::copy(header.bytes.begin(), header.bytes.end(), file.begin());
  auto put = [&](std::uint32_t sector, const Bytes& data) {
    std::copy(data.begin(), data.end(), file.begin() + layout.SectorOffset(sector));
  };
  ByteBuffer fatBytes;
  for (std::uint32_t v : fat) fatBytes.U32(v);
  // The FAT sectors are contiguous from sector 0, so the whole table is written in one copy.
  put(0, fatBytes.bytes);
  for (std::uint32_t d = 0; d < difatSectors; ++d) {
    ByteBuffer difat;
    for (std::uint32_t k = 0; k + 1 < perSector; ++k) {
      // Entries continue where the header's 109 stop; the last slot of each DIFAT sector links to
      // the next one or holds kEnd.
      const std::uint32_t index = 109 + d * (perSector - 1) + k;
      difat.U32(index < fatSectors ? index : kFree);
    }
    difat.U32(d + 1 < difatSectors ? firstDifat + d + 1 : kEnd);
    put(firstDifat + d, difat.bytes);
  }
  ByteBuffer dir;
  // The root's child is entry 1 when there are streams, and its start and size describe the mini
  // stream.
  DirectoryEntry(dir, u"Root Entry", 5, 0xFFFFFFFF, streams.empty() ? 0xFFFFFFFF : 1, firstMini,
                 mini.size());
  for (std::size_t i = 0; i < streams.size(); ++i) {
    // Stream i is entry i + 1, so its right sibling is entry i + 2; the last stream has none.
    const std::uint32_t right =
        i + 1 < streams.size() ? static_cast<std::uint32_t>(i + 2) : 0xFFFFFFFF;
    DirectoryEntry(dir, streams[i].name, 2, right, 0xFFFFFFFF, start[i], streams[i].data.size());
  }
  put(firstDir, dir.bytes);
  if (miniFatSectors != 0) {
    ByteBuffer mf;
    for (std::uint32_t v : miniFat) mf.U32(v);
    put(firstMiniFat, mf.bytes);
  }
  if (miniSectors != 0) put(firstMini, mini);
  for (std::size_t i = 0; i < streams.size(); ++i) {
    // Large streams were given contiguous chains, so each is copied whole from its start sector.
    if (streams[i].data.size() >= 4096) put(start[i], streams[i].data);
  }
  layout.file = std::move(file);
  return layout;
}

Bytes CompoundFile(const std::vector<NamedStream>& streams, int sectorShift) {
  return BuildCompoundFile(streams, sectorShift).file;
}

// Builds a property set with one section: each value is its type followed by its data, and the
// section header pairs each property's id with its value's offset from the section start.
Bytes SummaryStream(const std::vector<SummaryProperty>& properties) {
  ByteBuffer values;
  std::vector<std::uint32_t> offsets;
  // A size word and a count word, then an id and an offset per property: two properties make 24,
  // so the first value sits at offset 24.
  const std::uint32_t headerSize = 8 + 8 * static_cast<std::uint32_t>(properties.size());
  for (const SummaryProperty& p : properties) {
    offsets.push_back(headerSize + static_cast<std::uint32_t>(values.Size()));
    values.U32(p.type);
    if (p.type == 30) {
      // The text length counts its terminating zero, and the value is padded to a multiple of 4
      // bytes.
      values.U32(static_cast<std::uint32_t>(p.text.size() + 1)).Ansi(p.text).U8(0);
      while (values.Size() % 4 != 0) values.U8(0);
    } else if (p.type == 64) {
      // 64-bit values are written low word first.
      values.U32(static_cast<std::uint32_t>(p.number))
          .U32(static_cast<std::uint32_t>(p.number >> 32));
    } else {
      values.U32(static_cast<std::uint32_t>(p.number));
    }
  }
  ByteBuffer out;
  out.U16(0xFFFE).U16(0).U32(0x00020005);
  for (int i = 0; i < 16; ++i) out.U8(0);
  out.U32(1);
  for (int i = 0; i < 16; ++i) out.U8(0xE0 + i % 4);  // format identifier
  // The section starts at 48, right after the 28 bytes before the identifier, the 16-byte
  // identifier and this offset.
  out.U32(48);
  // The section size covers its own header and all values.
  out.U32(headerSize + static_cast<std::uint32_t>(values.Size()))
      .U32(static_cast<std::uint32_t>(properties.size()));
  for (std::size_t i = 0; i < properties.size(); ++i) out.U32(properties[i].id).U32(offsets[i]);
  out.Raw(values.bytes);
  return out.bytes;
}

}  // namespace vz::test
