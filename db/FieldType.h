#pragma once
// The field types a dataset knows: those the table engine opens and creates, those the in-memory
// dataset accepts (every type its data stream has a number for) and ftBytes, the type with no
// field class of its own that both engines refuse. Nothing stores these ordinals: the table
// engine and the data stream map types to their own numbers by name.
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
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftParadoxOle,
  ftDBaseOle,
  ftTypedBinary,
  ftWideString,
  ftLargeint,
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
// ftFmtMemo, ftParadoxOle, ftDBaseOle and ftTypedBinary.
bool IsBlobFieldType(TFieldType type);

}  // namespace vz
