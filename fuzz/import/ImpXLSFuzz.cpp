// Feeds arbitrary bytes to the Excel workbook reader: any input must end in the cells read so
// far or an Exception, never a crash, a hang or an out-of-bounds access. Handlers are installed
// as the importer installs them: every second worksheet is skipped, row heights are taken, and
// an input whose size is a multiple of three goes on past the records that fail.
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
  reader.PrepareLoad();  // installs the default handlers, which the ones below wrap
  const vz::TOnSheet sheetDefault = reader.OnSheet;
  reader.OnSheet = [sheetDefault](vz::TCustomSpreadSheetFile& sender, const std::u16string& caption,
                                  int index, bool& skip) {
    sheetDefault(sender, caption, index, skip);
    skip = index % 2 == 1;
  };
  int heights = 0;
  reader.OnRowHeight = [&heights](vz::TCustomSpreadSheetFile&, int, int, int height) {
    heights += height;
  };
  reader.OnErrorProcess = [size](vz::TCustomSpreadSheetFile&, const vz::Exception&, bool& abort) {
    abort = size % 3 != 0;
  };
  try {
    reader.LoadFromStream(stream);
  } catch (const vz::Exception&) {
  }
  return 0;
}
