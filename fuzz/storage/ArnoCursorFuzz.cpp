// Feeds arbitrary bytes to the table file reader, with and without partial open, and with a
// password so protected images get as far as the password test. A usable load is written
// back and read again, which must succeed.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "rtl/Stream.h"
#include "storage/ArnoCursor.h"
#include "storage/ArnoStoreError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (bool partial : {false, true}) {
    std::vector<uint8_t> image(data, data + size);
    vz::TArnoCursor cursor;
    cursor.SetPartialOpen(partial);
    cursor.SetPassword("fuzz");
    try {
      cursor.LoadTableStream(image);
    } catch (const vz::EArnoStoreError&) {
      continue;
    }
    vz::TMemoryStream written;
    cursor.WriteTableStream(written);
    std::vector<uint8_t> again(written.View().begin(), written.View().end());
    vz::TArnoCursor reread;
    reread.SetPassword("fuzz");
    // What the writer wrote must read back whole; a failure escapes and stops the run.
    reread.LoadTableStream(again);
    if (reread.EntryCount() != cursor.EntryCount()) __builtin_trap();
  }
  return 0;
}
