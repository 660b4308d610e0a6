#pragma once
// A test-only writer of OLE2 compound files and of the SummaryInformation stream they carry,
// so every compound-file case (and every damaged one) is built by code.
#include <cstdint>
#include <string>
#include <vector>

#include "ByteBuffer.h"

namespace vz::test {

// An OLE2 compound file holding `streams` in the root storage (in the given order), with
// 512-byte sectors (shift 9, version 3) or 4096-byte sectors (shift 12, version 4). Streams
// under 4096 bytes go to the mini stream.
struct NamedStream {
  std::u16string name;
  Bytes data;
};
struct CompoundLayout {
  Bytes file;
  std::uint32_t sectorSize = 0;
  std::uint32_t firstDirectorySector = 0;
  std::vector<std::uint32_t> streamStart;  // first (mini) sector of each stream
  std::uint64_t SectorOffset(std::uint32_t sector) const {
    return (std::uint64_t(sector) + 1) * sectorSize;
  }
};
CompoundLayout BuildCompoundFile(const std::vector<NamedStream>& streams, int sectorShift = 9);
Bytes CompoundFile(const std::vector<NamedStream>& streams, int sectorShift = 9);

// A SummaryInformation property set stream holding the given properties.
struct SummaryProperty {
  std::uint32_t id;
  std::uint32_t type;  // 3 int32, 30 8-bit text, 64 file time
  std::string text;
  std::uint64_t number = 0;
};
Bytes SummaryStream(const std::vector<SummaryProperty>& properties);

}  // namespace vz::test
