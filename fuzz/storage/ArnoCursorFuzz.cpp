// Feeds arbitrary bytes to the table file reader, with and without partial open, and with a
// password so protected images get as far as the password test. A usable load is written
// back and read again, which must succeed.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "rtl/Stream.h"
#include "storage/ArnoCursor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (bool partial : {false, true}) {
    std::vector<uint8_t> image(data, data + size);
    vz::TArnoCursor cursor;
    cursor.SetPartialOpen(partial);
    cursor.SetPassword("fuzz");
    std::string message;
    if (!cursor.LoadTableStream(image, message)) continue;
    vz::TMemoryStream written;
    cursor.WriteTableStream(written);
    std::vector<uint8_t> again(written.View().begin(), written.View().end());
    vz::TArnoCursor reread;
    reread.SetPassword("fuzz");
    if (!reread.LoadTableStream(again, message) || reread.EntryCount() != cursor.EntryCount()) {
      __builtin_trap();
    }
  }
  return 0;
}
