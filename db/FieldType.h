#pragma once
// The field types a dataset knows. The order is the platform's and is relied on: stored
// type numbers (the in-memory dataset's data stream) and the table engine's type maps name
// these members, and an engine refuses the types it does not support by name.
#include <cstdint>
#include <string_view>

namespace vz {

enum TFieldType : std::uint8_t {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftVarBytes,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftParadoxOle,
  ftDBaseOle,
  ftTypedBinary,
  ftCursor,
  ftFixedChar,
  ftWideString,
  ftLargeint,
  ftADT,
  ftArray,
  ftReference,
  ftDataSet,
  ftOraBlob,
  ftOraClob,
  ftVariant,
  ftInterface,
  ftIDispatch,
  ftGuid,
  ftTimeStamp,
  ftFMTBcd,
};

// Number of members of TFieldType (ftFMTBcd is the last one).
inline constexpr int kFieldTypeCount = ftFMTBcd + 1;

// Returns the type's name without the "ft" prefix ("String", "Smallint", "FMTBcd");
// "Unknown" for ftUnknown and for any value outside the enumeration. The text is static.
std::string_view FieldTypeName(TFieldType type);

// True for the types held outside the record buffer as a blob: ftBlob, ftMemo, ftGraphic,
// ftFmtMemo, ftParadoxOle, ftDBaseOle, ftTypedBinary, ftOraBlob and ftOraClob.
bool IsBlobFieldType(TFieldType type);

}  // namespace vz
