/*
 * Compares, converts and reads native cell values. CompareValues puts nulls first, then asks
 * CompareTyped for a typed order; when that gives 2, the bytes and then the sizes decide.
 * SearchKey builds a key in a cell's native layout, so CompareValues and PartialCompare can take
 * it wherever a cell goes.
 */
#include "memdata/MemValues.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "db/DateTimeFields.h"
#include "memdata/MemField.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"

namespace vz {

namespace {

// Maps any int to -1, 0 or 1, which keeps 2 free as CompareTyped's no-order result.
int Sign(int value) {
  return (value > 0) - (value < 0);
}

template <typename T>
T Read(ValueArea value) {
  T result{};
  // Copies at most the area's size: a 2-byte area read as a 4-byte integer leaves the other two
  // bytes of the zero-initialised result at zero.
  std::memcpy(&result, value.data, std::min(sizeof result, value.size));
  return result;
}

template <typename T>
int CompareNumbers(ValueArea a, ValueArea b) {
  const T x = Read<T>(a);
  const T y = Read<T>(b);
  if (x < y) return -1;
  if (y < x) return 1;
  // Equal, or a NaN that orders with nothing: the bytes decide.
  return x == y ? 0 : 2;
}

std::size_t Characters(ValueArea value, TFieldType type, std::ptrdiff_t length) {
  // The area holds size / CharSize characters at most: a 10-byte wide area holds no more than 5.
  const std::size_t n = TextLength(value.data, value.size / CharSize(type), type);
  // A negative length means no limit; length 3 cuts a 5-character text to 3.
  return length < 0 ? n : std::min(n, static_cast<std::size_t>(length));
}

std::u16string WideText(ValueArea value, std::size_t characters) {
  std::u16string text(characters, u'\0');
  // Two bytes per character; with zero characters the area is never read.
  if (characters > 0) std::memcpy(text.data(), value.data, 2 * characters);
  return text;
}

int CompareTexts(ValueArea a, ValueArea b, std::ptrdiff_t length, bool caseInsensitive,
                 TFieldType type) {
  const std::size_t na = Characters(a, type, length);
  const std::size_t nb = Characters(b, type, length);
  if (type == ftWideString) {
    const std::u16string x = WideText(a, na);
    const std::u16string y = WideText(b, nb);
    return caseInsensitive ? WideCompareText(x, y) : WideCompareStr(x, y);
  }
  const std::string_view x(reinterpret_cast<const char*>(a.data), na);
  const std::string_view y(reinterpret_cast<const char*>(b.data), nb);
  return caseInsensitive ? AnsiCompareText(x, y) : AnsiCompareStr(x, y);
}

// -1, 0, 1, or 2 when the type gives the two values no order.
int CompareTyped(ValueArea a, ValueArea b, std::ptrdiff_t length, bool caseInsensitive,
                 TFieldType type) {
  switch (type) {
    case ftString:
    case ftGuid:
    case ftWideString:
      // The collation functions may return any magnitude; Sign folds it to -1, 0 or 1, so it can
      // never read as 2.
      return Sign(CompareTexts(a, b, length, caseInsensitive, type));
    case ftSmallint:
      return CompareNumbers<std::int16_t>(a, b);
    case ftWord:
      return CompareNumbers<std::uint16_t>(a, b);
    case ftInteger:
    case ftAutoInc:
    case ftDate:
    case ftTime:
      return CompareNumbers<std::int32_t>(a, b);
    case ftLargeint:
      return CompareNumbers<std::int64_t>(a, b);
    case ftBoolean: {
      // Any value other than 0 is true.
      const bool x = Read<std::uint16_t>(a) != 0;
      const bool y = Read<std::uint16_t>(b) != 0;
      // true - false = 1, so false sorts before true.
      return (x > y) - (x < y);
    }
    case ftFloat:
    case ftCurrency:
    case ftDateTime:
      return CompareNumbers<double>(a, b);
    default:
      return 2;
  }
}

void CheckRange(std::int32_t value, std::int32_t low, std::int32_t high) {
  // The bounds are inclusive: ftWord with 70000 or ftSmallint with -40000 raises here.
  if (value < low || value > high) throw EVariantError("Variant overflow");
}

template <typename T>
void Append(std::vector<std::uint8_t>& bytes, T value) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
  bytes.insert(bytes.end(), p, p + sizeof value);
}

}  // namespace

int CompareValues(ValueArea a, ValueArea b, std::ptrdiff_t length, bool caseInsensitive,
                  TFieldType type) {
  // Null against a value gives -1, a value against null gives 1, and two nulls give 0.
  if (!a.data || !b.data) return a.data ? 1 : (b.data ? -1 : 0);
  const int result = CompareTyped(a, b, length, caseInsensitive, type);
  if (result != 2) return result;
  // Untyped order: the common prefix of the bytes first, then the size, so equal 4-byte prefixes
  // of a 4- and an 8-byte area give -1 for the shorter one.
  const int bytes = std::memcmp(a.data, b.data, std::min(a.size, b.size));
  if (bytes != 0) return Sign(bytes);
  return (a.size > b.size) - (a.size < b.size);
}

bool IsSearchableType(TFieldType type) {
  switch (type) {
    case ftString:
    case ftGuid:
    case ftWideString:
    case ftSmallint:
    case ftWord:
    case ftInteger:
    case ftAutoInc:
    case ftLargeint:
    case ftBoolean:
    case ftFloat:
    case ftCurrency:
    case ftDate:
    case ftTime:
    case ftDateTime:
      return true;
    default:
      return false;
  }
}

SearchKey::SearchKey(const Variant& value, TFieldType type) {
  // null_ stays true, so Area gives a nullptr that CompareValues sorts first.
  if (value.IsNullOrEmpty()) return;
  switch (type) {
    case ftString:
    case ftGuid: {
      const std::string text = value.ToAnsi();
      bytes_.assign(text.begin(), text.end());
      // The terminator bounds the key's characters: "abc" takes 4 bytes.
      bytes_.push_back(0);
      break;
    }
    case ftWideString:
      for (char16_t c : value.ToUnicode()) Append(bytes_, c);
      // Two bytes per character plus a two-byte terminator: "ab" takes 6 bytes.
      Append(bytes_, u'\0');
      break;
    case ftSmallint: {
      const std::int32_t n = value.ToInt32();
      // The range is checked before narrowing, so an out-of-range value raises instead of
      // wrapping.
      CheckRange(n, std::numeric_limits<std::int16_t>::min(),
                 std::numeric_limits<std::int16_t>::max());
      Append(bytes_, static_cast<std::int16_t>(n));
      break;
    }
    case ftWord: {
      const std::int32_t n = value.ToInt32();
      CheckRange(n, 0, std::numeric_limits<std::uint16_t>::max());
      Append(bytes_, static_cast<std::uint16_t>(n));
      break;
    }
    case ftInteger:
    case ftAutoInc:
      Append(bytes_, value.ToInt32());
      break;
    case ftLargeint:
      Append(bytes_, value.ToInt64());
      break;
    case ftBoolean:
      // Stored as a 16-bit 0 or 1, matching the 16-bit read of a Boolean cell.
      Append(bytes_, static_cast<std::uint16_t>(value.ToBool() ? 1 : 0));
      break;
    case ftFloat:
    case ftCurrency:
      Append(bytes_, value.ToDouble());
      break;
    case ftDate:
    case ftTime:
    case ftDateTime:
      // 4 native bytes for a date or time, 8 for a date-time, filled by DateTimeToNative.
      bytes_.resize(type == ftDateTime ? 8 : 4);
      DateTimeToNative(type, value.ToDate(), bytes_.data());
      break;
    default:
      throw EVariantError("Variant key of an unsupported type");
  }
  null_ = false;
}

ValueArea SearchKey::Area() const {
  return null_ ? ValueArea{} : ValueArea{bytes_.data(), bytes_.size()};
}

int PartialCompare(ValueArea key, ValueArea cell, TFieldType type, TLocateOptions options) {
  const bool caseInsensitive = options.Contains(loCaseInsensitive);
  // A null key or cell counts as zero characters.
  const std::size_t k = key.data ? Characters(key, type, -1) : 0;
  const std::size_t c = cell.data ? Characters(cell, type, -1) : 0;
  // Equal lengths compare whole: "abc" against "ABC" gives 0 only with loCaseInsensitive.
  if (k == c) return CompareValues(key, cell, -1, caseInsensitive, type);
  // Key "ab" against cell "abc" gets past here only with loPartialKey; "abcd" against "abc"
  // returns 1 here.
  if (!options.Contains(loPartialKey) || k >= c || k < 1) return 1;
  // Compares only the key's k characters: "ab" against "abc" with length 2 gives 0.
  return CompareValues(key, cell, static_cast<std::ptrdiff_t>(k), caseInsensitive, type);
}

Variant ValueToVariant(ValueArea value, TFieldType type) {
  if (!value.data) return Variant::Null();
  switch (type) {
    case ftString:
    case ftGuid:
      return Variant::FromAnsi(
          std::string(reinterpret_cast<const char*>(value.data), Characters(value, type, -1)));
    case ftWideString:
      return Variant::FromUnicode(WideText(value, Characters(value, type, -1)));
    case ftSmallint:
      return Variant(static_cast<std::int32_t>(Read<std::int16_t>(value)));
    case ftWord:
      return Variant(static_cast<std::int32_t>(Read<std::uint16_t>(value)));
    case ftInteger:
    case ftAutoInc:
      return Variant(Read<std::int32_t>(value));
    case ftLargeint:
      return Variant(Read<std::int64_t>(value));
    case ftBoolean:
      return Variant(Read<std::uint16_t>(value) != 0);
    case ftFloat:
    case ftCurrency:
      return Variant(Read<double>(value));
    case ftDate:
    case ftTime:
    case ftDateTime: {
      std::uint8_t native[8] = {};
      // Copies up to 8 bytes into a zeroed buffer, so a 4-byte date leaves the rest at zero.
      std::memcpy(native, value.data, std::min(sizeof native, value.size));
      return Variant::FromDate(NativeToDateTime(type, native));
    }
    default:
      return Variant::Null();
  }
}

}  // namespace vz
