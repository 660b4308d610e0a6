/*
 * Converts and compares Variant values, each of which holds a VarType tag beside a std::variant
 * payload. Whole-number kinds and Currency are held as int64_t, Double and Date as double, texts
 * as std::string or std::u16string, and arrays as a vector of Variants with a separate low bound.
 * Every To... conversion switches on the tag and reads the payload type that tag implies. Texts
 * are parsed with the given format settings, Null and Array raise EVariantError through CastError,
 * and results that do not fit raise "Variant overflow". Compare chooses a common kind from both
 * tags and relies on those conversions.
 */
#include "rtl/Variant.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "rtl/Exception.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

namespace vz {
namespace {

bool IsIntegerKind(VarType type) {
  // The whole-number kinds must stay contiguous in VarType, from Int8 to UInt32.
  return type >= VarType::Int8 && type <= VarType::UInt32;
}

[[noreturn]] void Overflow() {
  throw EVariantError("Variant overflow");
}

// Rounds half to even, as the conversions of floating values to whole numbers do.
int64_t RoundToInt64(double value) {
  // nearbyint rounds in the current floating-point mode, which under the default mode is half to
  // even: 2.5 becomes 2 and 3.5 becomes 4.
  const double rounded = std::nearbyint(value);
  // 2^63 is exact as a double; anything at or beyond it (and NaN) does not fit.
  if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0)) Overflow();
  // The lower bound is inclusive because -2^63 is itself the smallest int64_t.
  return static_cast<int64_t>(rounded);
}

// Ten-thousandths to whole units, half to even.
int64_t CurrencyToInt64(int64_t value) {
  // Division truncates toward zero. For 35000 the units are 3 with a rest of 5000, and 3 is odd,
  // so the result is 4. For 25000 it stays 2, and for -35000 the result is -4.
  int64_t units = value / 10000;
  const int64_t rest = value % 10000;
  const int64_t half = rest < 0 ? -rest : rest;
  if (half > 5000 || (half == 5000 && units % 2 != 0)) units += value < 0 ? -1 : 1;
  return units;
}

// Texts are read as numbers the way StrToInt64 reads them (hexadecimal included), else as
// decimal numbers with the settings' separator.
bool ReadNumber(const std::string& text, double& result, const TFormatSettings& fs) {
  int64_t integer;
  // Once converted to a double, a whole number beyond 2^53 can lose its lowest digits.
  if (!TryStrToInt64(text, integer)) return TryStrToFloat(text, result, fs);
  result = static_cast<double>(integer);
  return true;
}

bool ReadBool(const std::string& text, bool& result, const TFormatSettings& fs) {
  double number;
  // True and False are matched in any case; any other text must read as a number, and a nonzero
  // number is true.
  if (SameText(text, "True")) {
    result = true;
  } else if (SameText(text, "False")) {
    result = false;
  } else if (ReadNumber(text, number, fs)) {
    result = number != 0;
  } else {
    return false;
  }
  return true;
}

// Windows-1252 texts order by their bytes as unsigned values (memcmp's order), a prefix first.
int CompareBytes(const std::string& a, const std::string& b) {
  // memcmp compares bytes as unsigned values, so "ab" sorts before "abc" and byte 0xE0 sorts after
  // 'z'.
  const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  if (c != 0) return c < 0 ? -1 : 1;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

template <typename T>
int Order(const T& a, const T& b) {
  // Only operator< is needed, and a NaN compares as equal to everything.
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

const char* VarTypeName(VarType type) {
  static const char* const kNames[] = {
      "Empty",  "Null",     "ShortInt", "SmallInt", "Integer", "Int64",         "LongWord",
      "Double", "Currency", "Date",     "Boolean",  "String",  "UnicodeString", "Array"};
  // The table is indexed by the VarType value, so its order must follow the enum's.
  return kNames[static_cast<int>(type)];
}

Variant::Variant(bool value) : type_(VarType::Boolean), value_(value) {}
// Smaller whole numbers are widened to the int64_t payload while the tag keeps their own kind;
// UInt32 fits in that payload without loss.
Variant::Variant(int8_t value) : type_(VarType::Int8), value_(int64_t{value}) {}
Variant::Variant(int16_t value) : type_(VarType::Int16), value_(int64_t{value}) {}
Variant::Variant(int32_t value) : type_(VarType::Int32), value_(int64_t{value}) {}
Variant::Variant(int64_t value) : type_(VarType::Int64), value_(value) {}
Variant::Variant(uint32_t value) : type_(VarType::UInt32), value_(int64_t{value}) {}
Variant::Variant(double value) : type_(VarType::Double), value_(value) {}
// A narrow C string becomes AnsiString.
Variant::Variant(const char* text) : Variant(std::string(text)) {}
Variant::Variant(std::string text) : type_(VarType::AnsiString), value_(std::move(text)) {}
Variant::Variant(const char16_t* text) : Variant(std::u16string(text)) {}
Variant::Variant(std::u16string text) : type_(VarType::UnicodeString), value_(std::move(text)) {}

Variant Variant::Null() {
  return Variant(VarType::Null, std::monostate());
}
// The payload is in ten-thousandths, so 1.5 is passed as 15000.
Variant Variant::FromCurrency(int64_t tenThousandths) {
  return Variant(VarType::Currency, tenThousandths);
}
Variant Variant::FromDate(TDateTime value) {
  return Variant(VarType::Date, value);
}
Variant Variant::FromAnsi(std::string text) {
  return Variant(std::move(text));
}
Variant Variant::FromUnicode(std::u16string text) {
  return Variant(std::move(text));
}

Variant Variant::Array(int low, int high) {
  // The count is computed in 64 bits so that high - low + 1 cannot overflow int. Array(1, 0) is
  // empty, and Array(0, -2) raises.
  const int64_t count = int64_t{high} - low + 1;
  if (count < 0) throw EVariantError("Variant array bounds are invalid");
  Variant result(VarType::Array, std::vector<Variant>(static_cast<size_t>(count)));
  result.arrayLow_ = low;
  return result;
}

Variant Variant::ArrayOf(std::vector<Variant> items) {
  return Variant(VarType::Array, std::move(items));
}

bool Variant::IsNumeric() const {
  return IsIntegerKind(type_) || type_ == VarType::Double || type_ == VarType::Currency;
}

void Variant::CastError(VarType to) const {
  throw EVariantError(std::string("Could not convert variant of type (") + VarTypeName(type_) +
                      ") into type (" + VarTypeName(to) + ")");
}

std::string Variant::ToAnsi(const TFormatSettings& fs) const {
  switch (type_) {
    case VarType::Empty:
      return {};
    case VarType::Double:
      return FloatToStr(std::get<double>(value_), fs);
    case VarType::Currency:
      return CurrToStr(std::get<int64_t>(value_), fs);
    case VarType::Date:
      return DateTimeToStr(std::get<double>(value_), fs);
    case VarType::Boolean:
      return std::get<bool>(value_) ? "True" : "False";
    case VarType::AnsiString:
      return std::get<std::string>(value_);
    case VarType::UnicodeString:
      // Characters missing from Windows-1252 become '?' here.
      return WideToAnsi(std::get<std::u16string>(value_));
    case VarType::Null:
    case VarType::Array:
      // CastError always throws, so these cases never fall into default.
      CastError(VarType::AnsiString);
    default:
      // The default case covers the whole-number kinds, whose payload is int64_t.
      return IntToStr(std::get<int64_t>(value_));
  }
}

std::u16string Variant::ToUnicode(const TFormatSettings& fs) const {
  if (type_ == VarType::UnicodeString) return std::get<std::u16string>(value_);
  if (type_ == VarType::Null || type_ == VarType::Array) CastError(VarType::UnicodeString);
  // Every other kind goes through its ANSI text; widening that text loses nothing.
  return AnsiToWide(ToAnsi(fs));
}

int64_t Variant::ToInt64(const TFormatSettings& fs) const {
  switch (type_) {
    case VarType::Empty:
      return 0;
    case VarType::Double:
    case VarType::Date:
      return RoundToInt64(std::get<double>(value_));
    case VarType::Currency:
      return CurrencyToInt64(std::get<int64_t>(value_));
    case VarType::Boolean:
      return std::get<bool>(value_) ? -1 : 0;
    case VarType::AnsiString:
    case VarType::UnicodeString: {
      // A text is tried as a whole number first and then as a decimal, rounded half to even; with
      // '.' as the separator, "2.5" gives 2.
      const std::string text = ToAnsi(fs);
      int64_t integer;
      double number;
      if (TryStrToInt64(text, integer)) return integer;
      if (TryStrToFloat(text, number, fs)) return RoundToInt64(number);
      CastError(VarType::Int64);
    }
    case VarType::Null:
    case VarType::Array:
      CastError(VarType::Int64);
    default:
      return std::get<int64_t>(value_);
  }
}

int32_t Variant::ToInt32(const TFormatSettings& fs) const {
  // A text is tried as a 32-bit number first. A text that fails that goes on to ToInt64, which
  // parses it again, and its result is range-checked.
  if (type_ == VarType::Null || type_ == VarType::Array) CastError(VarType::Int32);
  if (IsText()) {
    int32_t integer;
    if (TryStrToInt(ToAnsi(fs), integer)) return integer;
  }
  const int64_t value = ToInt64(fs);
  if (value < INT32_MIN || value > INT32_MAX) Overflow();
  return static_cast<int32_t>(value);
}

double Variant::ToDouble(const TFormatSettings& fs) const {
  switch (type_) {
    case VarType::Empty:
      return 0;
    case VarType::Double:
    case VarType::Date:
      return std::get<double>(value_);
    case VarType::Currency:
      // Ten-thousandths are scaled back, so 15000 becomes 1.5.
      return static_cast<double>(std::get<int64_t>(value_)) / 10000;
    case VarType::Boolean:
      return std::get<bool>(value_) ? -1 : 0;
    case VarType::AnsiString:
    case VarType::UnicodeString: {
      double number;
      if (ReadNumber(ToAnsi(fs), number, fs)) return number;
      CastError(VarType::Double);
    }
    case VarType::Null:
    case VarType::Array:
      CastError(VarType::Double);
    default:
      return static_cast<double>(std::get<int64_t>(value_));
  }
}

// Whole numbers and Currency fall into default, so a Currency of 1 (0.0001) is true.
bool Variant::ToBool(const TFormatSettings& fs) const {
  switch (type_) {
    case VarType::Empty:
      return false;
    case VarType::Boolean:
      return std::get<bool>(value_);
    case VarType::Double:
    case VarType::Date:
      return std::get<double>(value_) != 0;
    case VarType::AnsiString:
    case VarType::UnicodeString: {
      bool result;
      if (ReadBool(ToAnsi(fs), result, fs)) return result;
      CastError(VarType::Boolean);
    }
    case VarType::Null:
    case VarType::Array:
      CastError(VarType::Boolean);
    default:
      return std::get<int64_t>(value_) != 0;
  }
}

TDateTime Variant::ToDate(const TFormatSettings& fs) const {
  if (IsText()) {
    TDateTime result;
    if (TryStrToDateTime(ToAnsi(fs), result, fs)) return result;
  }
  if (IsText() || type_ == VarType::Null || type_ == VarType::Array) CastError(VarType::Date);
  // Every other kind becomes its number: a Date is its own value, true is -1, and a Currency is
  // scaled by 10000.
  return ToDouble(fs);
}

int64_t Variant::ToCurrency(const TFormatSettings& fs) const {
  switch (type_) {
    case VarType::Currency:
      return std::get<int64_t>(value_);
    case VarType::Null:
    case VarType::Array:
      CastError(VarType::Currency);
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Double:
    case VarType::Date:
    case VarType::AnsiString:
    case VarType::UnicodeString: {
      double number;
      if (IsText() && !ReadNumber(ToAnsi(fs), number, fs)) CastError(VarType::Currency);
      // Rounding to the nearest ten-thousandth, 1.23456 becomes 12346. Empty gives 0 and true
      // gives -10000.
      return RoundToInt64(ToDouble(fs) * 10000);
    }
    default: {
      const int64_t value = std::get<int64_t>(value_);
      // The range is checked before multiplying, since the product could overflow int64_t.
      if (value > INT64_MAX / 10000 || value < INT64_MIN / 10000) Overflow();
      return value * 10000;
    }
  }
}

const std::vector<Variant>& Variant::Items() const {
  if (type_ != VarType::Array) throw EVariantError("Variant is not an array");
  return std::get<std::vector<Variant>>(value_);
}

int Variant::ArrayLow() const {
  // Called only for its check that this is an array.
  Items();
  return arrayLow_;
}

int Variant::ArrayHigh() const {
  // For an empty array, the high bound is one below the low bound.
  return arrayLow_ + static_cast<int>(Items().size()) - 1;
}

const Variant& Variant::At(int index) const {
  const std::vector<Variant>& items = Items();
  // Bounds are relative to arrayLow_: for Array(1, 3), At(0) raises and At(3) is the item at
  // offset 2.
  const int64_t offset = int64_t{index} - arrayLow_;
  if (offset < 0 || offset >= static_cast<int64_t>(items.size()))
    throw EVariantError("Variant or safe array index out of bounds");
  return items[static_cast<size_t>(offset)];
}

Variant& Variant::At(int index) {
  // The const_cast only removes the const that std::as_const added, since *this is non-const here.
  return const_cast<Variant&>(std::as_const(*this).At(index));
}

int Variant::Compare(const Variant& other, const TFormatSettings& fs) const {
  // Null sorts before every other value and equals only Null: Order(false, true) is -1.
  if (IsNull() || other.IsNull()) return Order(!IsNull(), !other.IsNull());
  if (IsArray()) CastError(other.type_);
  if (other.IsArray()) other.CastError(type_);
  if (IsEmpty() && other.IsEmpty()) return 0;
  // Empty stands for the zero value of the other side's kind.
  const VarType left = IsEmpty() ? other.type_ : type_;
  const VarType right = other.IsEmpty() ? type_ : other.type_;
  const bool leftText = left == VarType::AnsiString || left == VarType::UnicodeString;
  const bool rightText = right == VarType::AnsiString || right == VarType::UnicodeString;
  if (leftText && rightText) {
    // Texts compare ordinally, not by collation: as UTF-16 code units when either side is Unicode,
    // and otherwise as bytes.
    if (type_ == VarType::UnicodeString || other.type_ == VarType::UnicodeString)
      return Order(ToUnicode(fs), other.ToUnicode(fs));
    return CompareBytes(ToAnsi(fs), other.ToAnsi(fs));
  }
  // A text compared with a Boolean is read as one, and a text that does not read as a Boolean
  // raises EVariantError.
  if (left == VarType::Boolean && (right == VarType::Boolean || rightText))
    return Order(ToBool(fs), other.ToBool(fs));
  if (right == VarType::Boolean && leftText) return Order(ToBool(fs), other.ToBool(fs));
  if ((left == VarType::Date && rightText) || (right == VarType::Date && leftText))
    return Order(ToDate(fs), other.ToDate(fs));
  // Whole numbers compare exactly in 64 bits, without going through a double.
  if (IsIntegerKind(left) && IsIntegerKind(right)) return Order(ToInt64(fs), other.ToInt64(fs));
  if (left == VarType::Currency && right == VarType::Currency)
    return Order(ToCurrency(fs), other.ToCurrency(fs));
  // Every other pair compares as doubles; this includes a text against a number, where the text is
  // parsed by ReadNumber.
  return Order(ToDouble(fs), other.ToDouble(fs));
}

bool operator==(const Variant& a, const Variant& b) {
  // Equality means Compare returns 0, so Int32 5 equals the text "5". Values that fail to convert
  // raise here rather than comparing unequal.
  return a.Compare(b) == 0;
}

}  // namespace vz
