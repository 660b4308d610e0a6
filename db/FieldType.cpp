/*
 * Maps field types to their names through a table indexed by the enumeration's ordinal, and picks
 * out the blob types with a switch.
 */
#include "db/FieldType.h"

#include <array>

namespace vz {

namespace {

// One name for each member, in declaration order, so the ordinal indexes straight into the table.
constexpr std::array<std::string_view, kFieldTypeCount> kNames = {
    "Unknown",    "String",   "Smallint", "Integer",   "Word",       "Boolean",  "Float",
    "Currency",   "BCD",      "Date",     "Time",      "DateTime",   "Bytes",    "AutoInc",
    "Blob",       "Memo",     "Graphic",  "FmtMemo",   "ParadoxOle", "DBaseOle", "TypedBinary",
    "WideString", "Largeint", "Guid",     "TimeStamp", "FMTBcd",
};

}  // namespace

std::string_view FieldTypeName(TFieldType type) {
  const auto index = static_cast<std::size_t>(type);
  // An out-of-range ordinal, such as 200 cast from a damaged byte, falls back to kNames[0], which
  // is "Unknown".
  return index < kNames.size() ? kNames[index] : kNames[0];
}

bool IsBlobFieldType(TFieldType type) {
  switch (type) {
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
      return true;
    default:
      return false;
  }
}

}  // namespace vz
