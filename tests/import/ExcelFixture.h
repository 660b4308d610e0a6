#pragma once
// Loading workbooks built by the test writer, and reading back what they gave.
#include <string>

#include "CompoundWriter.h"
#include "XlsWriter.h"
#include "import/ImpXLS.h"
#include "rtl/Stream.h"

namespace vz::test {

inline void LoadBytes(TMSExcel& reader, const Bytes& bytes) {
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), bytes.size());
  stream.SetPosition(0);
  reader.LoadFromStream(stream);
}

// A BIFF8 workbook of one worksheet holding `records`, in a compound file.
inline Bytes Biff8Book(const Bytes& globals, const Bytes& records, int sectorShift = 9) {
  return CompoundFile({{u"Workbook", Workbook(8, globals, {{u"Foglio1", records}})}}, sectorShift);
}

// The message of the Exception `load` raises, or "" when it raises none.
template <typename Load>
std::string LoadError(Load load) {
  try {
    load();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

inline Variant CellOf(const TMSExcel& reader, int sheet, int row, int column) {
  return reader.Sheets().Items(sheet).Cells().GetCellValue(row, column);
}

}  // namespace vz::test
