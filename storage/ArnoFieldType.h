#pragma once
// The type codes of the table engine, their descriptor letters and the width of their slots
// in an in-memory record.
#include <cstdint>
#include <string_view>

#include "db/FieldType.h"

namespace vz {

enum class TArnoFieldType : uint8_t {
  Unknown = 0,
  SmallInt = 1,
  Integer = 2,
  Boolean = 3,
  Double = 4,
  Currency = 5,
  Date = 6,
  Time = 7,
  DateTime = 8,
  AutoInc = 9,
  SmallStr = 10,
  String = 11,
  BLOB = 12,
  Memo = 13,
  FmtMemo = 14,
  Graphic = 15,
};

constexpr int kArnoFieldTypeCount = 16;
// Largest declared size of a SmallStr; longer texts are String fields.
constexpr int kMaxSmallStrSize = 35;
// Declared size of a String whose descriptor item has no digits after 's'.
constexpr int kDefaultStringSize = 100;
// Longest String value a file may hold, and the largest declared String size we accept.
constexpr int32_t kMaxStringLength = 8191;
// Longest BLOB, Memo, FmtMemo or Graphic value a file may hold.
constexpr int32_t kMaxBlobLength = 0x3FFFFFFF;

// The engine's name of a code ("SmallStr", "BLOB", ...); "Unknown" for values outside 0-15.
std::string_view ArnoTypeName(TArnoFieldType code);

// The descriptor letter of a code: 'l','i','b','f','c','d','v','t','a','o','m','r','g'; for
// SmallStr the size digit ('0'-'9', 'A'-'Z' for sizes up to 35); 's' for String and Unknown.
char CodeToLetter(TArnoFieldType code, int size);

// True for the types whose slot holds a heap block (BLOB, Memo, FmtMemo, Graphic).
constexpr bool IsBlobType(TArnoFieldType code) {
  return code >= TArnoFieldType::BLOB && code <= TArnoFieldType::Graphic;
}

// True for codes 1 to 9, whose values are stored inline with a fixed width.
constexpr bool IsFixedType(TArnoFieldType code) {
  return code >= TArnoFieldType::SmallInt && code <= TArnoFieldType::AutoInc;
}

// Bytes of the value on disk for codes 1 to 9 (the largest allowed length byte); 0 otherwise.
int FixedValueWidth(TArnoFieldType code);

// Bytes of the field's slot in an in-memory record. A String slot holds one heap pointer; a
// blob slot a heap pointer followed by an int32 length.
int SlotWidth(TArnoFieldType code, int size);

// The creation map: the code of a new table's field made from a field definition.
// ftString gives SmallStr up to size 35 and String above; unsupported types give Unknown.
TArnoFieldType FieldTypeToCode(TFieldType type, int size);

// The open map: the dataset field type of a code (SmallStr and String are ftString).
TFieldType CodeToFieldType(TArnoFieldType code);

}  // namespace vz
