#pragma once
// The shared-string table (SST record and its CONTINUE records) of a BIFF8 workbook.
#include <cstdint>
#include <vector>

#include "import/ImpCells.h"

namespace vz {

class ExtentStream;

// Reads the SST record whose header (body length `length`) has just been read from `stream`,
// with the CONTINUE records its strings run into, appending each string to `strings`. Leaves
// the stream after the last record entered. Raises Exception "CONTINUE record is not found in
// the stream" when a string runs past its record with no CONTINUE after it, "String in SST
// (Options byte is 0x%.2x) can not be processed." for an option byte it cannot read, and
// EReadError for a record cut short. Strings read before a failure stay in `strings`.
void ReadSharedStrings(ExtentStream& stream, std::uint16_t length, std::vector<CellText>& strings);

}  // namespace vz
