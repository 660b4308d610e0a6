/*
 * Maps the engine's type codes to names, descriptor letters and widths through one table indexed
 * by code, and maps codes to and from the dataset's field types. Codes outside the table fall back
 * to the Unknown entry or to ftUnknown, so no lookup reads past the end of a table. The
 * ArnoDescriptors code uses these letters and slot widths to parse and build descriptor text.
 */
#include "storage/ArnoFieldType.h"

namespace vz {
namespace {

struct TypeInfo {
  std::string_view name;
  char letter;
  int valueWidth;
};

// Indexed by code; SmallStr's letter depends on its size and is computed instead.
constexpr TypeInfo kTypes[kArnoFieldTypeCount] = {
    {"Unknown", 's', 0},  {"SmallInt", 'l', 2}, {"Integer", 'i', 4},  {"Boolean", 'b', 2},
    {"Double", 'f', 8},   {"Currency", 'c', 8}, {"Date", 'd', 4},     {"Time", 'v', 4},
    {"DateTime", 't', 8}, {"AutoInc", 'a', 4},  {"SmallStr", '0', 0}, {"String", 's', 0},
    {"BLOB", 'o', 0},     {"Memo", 'm', 0},     {"FmtMemo", 'r', 0},  {"Graphic", 'g', 0},
};

const TypeInfo& Info(TArnoFieldType code) {
  auto index = static_cast<unsigned>(code);
  return kTypes[index < kArnoFieldTypeCount ? index : 0];
}

}  // namespace

std::string_view ArnoTypeName(TArnoFieldType code) {
  return Info(code).name;
}

char CodeToLetter(TArnoFieldType code, int size) {
  if (code != TArnoFieldType::SmallStr) return Info(code).letter;
  // This is the inverse of the size letters read by ParseTypeAndSize: size 7 gives '7', 12 gives
  // 'C' and 35 gives 'Z'.
  return static_cast<char>(size < 10 ? '0' + size : 'A' + size - 10);
}

int FixedValueWidth(TArnoFieldType code) {
  return IsFixedType(code) ? Info(code).valueWidth : 0;
}

// A SmallStr slot is its size plus one byte, so size 20 takes 21. String and blob slots hold
// pointers, so their width follows the build: 8 and 12 bytes on a 64-bit one. Unknown takes 0.
int SlotWidth(TArnoFieldType code, int size) {
  if (IsFixedType(code)) return Info(code).valueWidth;
  switch (code) {
    case TArnoFieldType::SmallStr:
      return size + 1;
    case TArnoFieldType::String:
      return static_cast<int>(sizeof(void*));
    case TArnoFieldType::BLOB:
    case TArnoFieldType::Memo:
    case TArnoFieldType::FmtMemo:
    case TArnoFieldType::Graphic:
      return static_cast<int>(sizeof(void*) + sizeof(int32_t));
    default:
      return 0;
  }
}

TArnoFieldType FieldTypeToCode(TFieldType type, int size) {
  switch (type) {
    case ftString:
      // The boundary is inclusive: size 35 is a SmallStr, 36 a String.
      return size <= kMaxSmallStrSize ? TArnoFieldType::SmallStr : TArnoFieldType::String;
    case ftSmallint:
    case ftWord:
      return TArnoFieldType::SmallInt;
    case ftInteger:
      return TArnoFieldType::Integer;
    case ftBoolean:
      return TArnoFieldType::Boolean;
    case ftFloat:
      return TArnoFieldType::Double;
    case ftCurrency:
      return TArnoFieldType::Currency;
    case ftDate:
      return TArnoFieldType::Date;
    case ftTime:
      return TArnoFieldType::Time;
    case ftDateTime:
      return TArnoFieldType::DateTime;
    case ftAutoInc:
      return TArnoFieldType::AutoInc;
    case ftBlob:
      return TArnoFieldType::BLOB;
    case ftMemo:
      return TArnoFieldType::Memo;
    case ftGraphic:
      return TArnoFieldType::Graphic;
    case ftFmtMemo:
      return TArnoFieldType::FmtMemo;
    default:
      return TArnoFieldType::Unknown;
  }
}

TFieldType CodeToFieldType(TArnoFieldType code) {
  // This table is indexed by code, like kTypes; SmallStr and String both open as ftString.
  static constexpr TFieldType kOpenMap[kArnoFieldTypeCount] = {
      ftUnknown,  ftSmallint, ftInteger, ftBoolean, ftFloat, ftCurrency, ftDate,    ftTime,
      ftDateTime, ftAutoInc,  ftString,  ftString,  ftBlob,  ftMemo,     ftFmtMemo, ftGraphic,
  };
  auto index = static_cast<unsigned>(code);
  return index < kArnoFieldTypeCount ? kOpenMap[index] : ftUnknown;
}

}  // namespace vz
