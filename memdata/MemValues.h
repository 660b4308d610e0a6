#pragma once
// The values of row-store cells (memdata/MemField.h) as the searches and sorts of the in-memory
// dataset see them: one comparison for every type, the conversion of a search key into a
// column's native form, and the conversion of a stored value into a variant.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "db/DataSetTypes.h"
#include "db/FieldType.h"
#include "rtl/Variant.h"

namespace vz {

// One value in its column's native form (the value area of a cell, or a converted key), or
// a null: `data` is nullptr for a null. `size` bounds every read: a text ends at its first zero
// character or at the end of the area, whichever comes first.
struct ValueArea {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

// Orders two values of type `type`: -1, 0 or 1. Nulls come first (two nulls are equal). Texts
// compare by Italian collation (AnsiCompareStr/Text, WideCompareStr/Text), without regard to case
// when `caseInsensitive`; `length` >= 0 limits both texts to that many characters, -1 compares
// them whole. Numbers, dates and times compare by value, false before true. Values that have no
// order of their own (types without a comparison rule, or a NaN) compare by their bytes, so the
// result is always a total order.
int CompareValues(ValueArea a, ValueArea b, std::ptrdiff_t length, bool caseInsensitive,
                  TFieldType type);

// True for the types a search key can be given for: the text, integer, Boolean, floating-point,
// currency, date and time types.
bool IsSearchableType(TFieldType type);

// A search key (one item of the key values of Locate, Lookup and FindRecNoByValue) in the native
// form of a column of type `type`. A text key takes as many bytes as it has characters (plus the
// terminator), not the field's size, so a key longer than the field fits and simply never matches.
class SearchKey {
 public:
  // Null and Empty give a null key. Raises the variant's conversion errors (EVariantError,
  // EConvertError) for a value that the type cannot take, "Variant overflow" for an integer
  // outside the type's range. `type` must be searchable.
  SearchKey(const Variant& value, TFieldType type);

  bool IsNull() const { return null_; }
  ValueArea Area() const;

 private:
  std::vector<std::uint8_t> bytes_;
  bool null_ = true;
};

// The text comparison of a search: 0 when the cell matches the key. A key as long as the
// cell's text compares whole (case per loCaseInsensitive); a shorter, non-empty key with
// loPartialKey compares with the start of the cell; anything else is a mismatch. So an empty key
// matches only an empty text, and a key longer than the text never matches. `type` is a text
// type.
int PartialCompare(ValueArea key, ValueArea cell, TFieldType type, TLocateOptions options);

// The stored value `value` of a column of type `type` as a variant: texts as 8-bit or wide
// strings, the integer types up to 32 bits as Int32, ftLargeint as Int64, Booleans, ftFloat and
// ftCurrency as Double, dates and times as Date; Null for a null and for the other types.
Variant ValueToVariant(ValueArea value, TFieldType type);

}  // namespace vz
