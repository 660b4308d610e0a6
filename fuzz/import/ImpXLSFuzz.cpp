// Feeds arbitrary bytes to the Excel workbook reader: any input must end in the cells read so
// far or an Exception, never a crash, a hang or an out-of-bounds access.
#include <cstddef>
#include <cstdint>

#include "import/ImpXLS.h"
#include "rtl/Exception.h"
#include "rtl/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vz::TMemoryStream stream;
  stream.WriteBuffer(data, size);
  stream.SetPosition(0);
  vz::TMSExcel reader;
  reader.SetLoadNULLs(size % 2 == 0);
  try {
    reader.LoadFromStream(stream);
  } catch (const vz::Exception&) {
  }
  return 0;
}
