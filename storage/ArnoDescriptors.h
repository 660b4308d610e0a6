#pragma once
// The descriptor text of a table file (layout in ArnoTableFormat.h): parsing it into field
// descriptors with their slot layout, and building it, with the image of an empty table,
// from field definitions.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/ArnoRecord.h"

namespace vz {

class TFieldDefs;

// Parses the first `fieldCount` items of `text` into field descriptors with widths and running
// offsets. Raises EArnoStoreError:
//   kMsgFieldSection - fewer items than fieldCount, an empty item, no blank or no letter;
//   kMsgCorruption   - a negative fieldCount, a letter whose size falls outside 0..35, an 's'
//                      size that is not a number or lies outside 0..8191.
// Text after the fieldCount-th separator is ignored.
std::vector<TArnoField> ParseDescriptorText(std::string_view text, int32_t fieldCount);

// One item per definition, "XXX." + name (blanks as '_') + " " + letter [+ size for String]
// + 12 hex, then 14 hex. Raises EDatabaseError for a string field whose size is negative
// or above 8191, which no reader could open.
std::string BuildDescriptorText(const TFieldDefs& defs);

// The image of a table with the given fields and no records, ready for LoadTableStream.
std::string EmptyTableImage(const TFieldDefs& defs);

}  // namespace vz
