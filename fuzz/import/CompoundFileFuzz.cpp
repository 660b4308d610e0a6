// Feeds arbitrary bytes to the compound file reader and reads every stream it lists: any
// input must end in EReadError or the streams' bytes, never a crash, a hang or an
// out-of-bounds access.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "import/CompoundFile.h"
#include "rtl/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vz::MemoryByteSource source(std::span<const std::uint8_t>(data, size));
  try {
    vz::CompoundFile compound(source);
    for (const vz::CompoundEntry& entry : compound.Entries()) {
      vz::ExtentStream stream = compound.OpenStream(entry);
      std::vector<std::uint8_t> chunk(4096);
      while (stream.Read(chunk) == chunk.size()) {
      }
    }
  } catch (const vz::EReadError&) {
  }
  return 0;
}
