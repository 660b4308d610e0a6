// Feeds the dBase reader a table and a memo file made from the input: the first two bytes
// give the table's length (little-endian), the table follows, and the rest is the memo
// file, written both as ".dbt" and ".fpt" so every memo layout is reached. Bit 0 of the
// table's third byte (the month of its date) chooses the FoxPro memo setting: even lets the
// version choose, so the seeds reach the dBase III and IV ".dbt" layouts too.
#include <algorithm>
#include <cstdint>
#include <string>

#include "TempFolder.h"
#include "import/ImpDBF.h"
#include "rtl/Exception.h"

namespace {

void Write(const std::string& path, const uint8_t* data, size_t size) {
  vz::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
}

// One folder for the whole run, removed at exit.
const vz::TempFolder& Folder() {
  static const vz::TempFolder folder;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t tableSize = std::min<size_t>(data[0] | size_t(data[1]) << 8, size - 2);
  const uint8_t* table = data + 2;
  const uint8_t* memo = table + tableSize;
  const size_t memoSize = size - 2 - tableSize;
  const std::string base = Folder().File("t");
  Write(base + ".dbf", table, tableSize);
  Write(base + ".dbt", memo, memoSize);
  Write(base + ".fpt", memo, memoSize);
  vz::TDBF dbf;
  if (tableSize > 2 && (table[2] & 1)) dbf.SetDBFMemoType(vz::TDBFMemoType::dmFPT);
  try {
    dbf.LoadFromFile(base + ".dbf");
  } catch (const vz::Exception&) {
  }
  return 0;
}
