/*
 * Maps field types to the stream's type numbers and back through one table, where a type's
 * position plus one is its number, so both directions agree.
 */
#include "memdata/StreamFieldTypes.h"

#include <array>

namespace vz {

namespace {

// Index = stream number - 1.
constexpr std::array<TFieldType, 24> kTypes = {
    ftString,      ftSmallint,   ftInteger,  ftWord,    ftBoolean,    ftFloat,
    ftCurrency,    ftBCD,        ftDate,     ftTime,    ftDateTime,   ftAutoInc,
    ftBlob,        ftMemo,       ftGraphic,  ftFmtMemo, ftParadoxOle, ftDBaseOle,
    ftTypedBinary, ftWideString, ftLargeint, ftGuid,    ftTimeStamp,  ftFMTBcd,
};

}  // namespace

// Linear search over the 24 entries: ftString gives 1, ftFMTBcd gives 24, and a type not in the
// table gives 0.
int FieldTypeToStreamNo(TFieldType type) {
  for (std::size_t i = 0; i < kTypes.size(); ++i) {
    if (kTypes[i] == type) return static_cast<int>(i + 1);
  }
  return 0;
}

TFieldType StreamNoToFieldType(int number) {
  if (number < 1 || number > static_cast<int>(kTypes.size())) return ftUnknown;
  return kTypes[static_cast<std::size_t>(number - 1)];
}

}  // namespace vz
