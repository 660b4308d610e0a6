#pragma once
// The tagged value that carries key values, cell values and expression operands between the
// engines: empty, null, integers, floating numbers, currency, dates, Booleans, 8-bit and UTF-16
// texts and one-dimensional arrays of such values.
#include <concepts>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"

namespace vz {

enum class VarType {
  Empty,
  Null,
  Int8,
  Int16,
  Int32,
  Int64,
  UInt32,
  Double,
  Currency,  // 64-bit count of ten-thousandths
  Date,      // TDateTime
  Boolean,
  AnsiString,     // Windows-1252 bytes
  UnicodeString,  // UTF-16
  Array,
};

// The name of a kind as conversion messages show it ("Integer", "String", ...).
const char* VarTypeName(VarType type);

class Variant {
 public:
  // Empty.
  Variant() = default;
  Variant(bool value);
  Variant(int8_t value);
  Variant(int16_t value);
  Variant(int32_t value);
  Variant(int64_t value);
  Variant(uint32_t value);
  Variant(double value);
  // long long is a type of its own where int64_t is long.
  template <std::same_as<long long> T>
  requires(!std::same_as<long long, int64_t>) Variant(T value)
      : Variant(static_cast<int64_t>(value)) {}
  // Windows-1252 text.
  Variant(const char* text);
  Variant(std::string text);
  // UTF-16 text.
  Variant(const char16_t* text);
  Variant(std::u16string text);
  // A char is too easily meant as a one-character text or as a number to guess.
  Variant(char) = delete;

  static Variant Null();
  static Variant FromCurrency(int64_t tenThousandths);
  static Variant FromDate(TDateTime value);
  static Variant FromAnsi(std::string text);
  static Variant FromUnicode(std::u16string text);
  // An array with indexes low..high, every item Empty. Raises EVariantError when high < low - 1.
  static Variant Array(int low, int high);
  // An array indexed from 0 holding `items`.
  static Variant ArrayOf(std::vector<Variant> items);

  VarType Type() const { return type_; }
  bool IsEmpty() const { return type_ == VarType::Empty; }
  bool IsNull() const { return type_ == VarType::Null; }
  bool IsNullOrEmpty() const { return IsNull() || IsEmpty(); }
  // Integers, Double and Currency (not Date, not Boolean).
  bool IsNumeric() const;
  bool IsText() const { return type_ == VarType::AnsiString || type_ == VarType::UnicodeString; }
  bool IsArray() const { return type_ == VarType::Array; }

  // Conversions. Empty gives 0, False, the empty text or day 0; Null and arrays raise
  // EVariantError "Could not convert variant of type (Null) into type (Integer)" (with the kinds
  // involved), as does a text that does not read as the wanted kind. Texts are read with `fs`
  // (StrToInt64, StrToFloat, StrToDateTime, "True"/"False"). Floating values become integers by
  // rounding half to even; a value outside the wanted range raises EVariantError "Variant
  // overflow". True counts as -1 and False as 0 in numbers.
  std::string ToAnsi(const TFormatSettings& fs = TFormatSettings::Italian()) const;
  std::u16string ToUnicode(const TFormatSettings& fs = TFormatSettings::Italian()) const;
  int32_t ToInt32(const TFormatSettings& fs = TFormatSettings::Italian()) const;
  int64_t ToInt64(const TFormatSettings& fs = TFormatSettings::Italian()) const;
  double ToDouble(const TFormatSettings& fs = TFormatSettings::Italian()) const;
  bool ToBool(const TFormatSettings& fs = TFormatSettings::Italian()) const;
  TDateTime ToDate(const TFormatSettings& fs = TFormatSettings::Italian()) const;
  // Ten-thousandths.
  int64_t ToCurrency(const TFormatSettings& fs = TFormatSettings::Italian()) const;

  // Array bounds and items. Raise EVariantError "Variant is not an array" on other kinds and
  // "Variant or safe array index out of bounds" for an index outside low..high.
  int ArrayLow() const;
  int ArrayHigh() const;
  const Variant& At(int index) const;
  Variant& At(int index);

  // Orders two values: -1, 0 or 1. Null equals Null and sorts below everything else; Empty counts
  // as 0, False or the empty text against the other value (two Empty are equal). Two texts compare
  // by their character codes, with case (8-bit texts as their UTF-16 form); two numbers (integers,
  // Double, Currency, Date, Boolean) compare by value, exactly between integers; a text is read as
  // a number against a number, as a date and time (StrToDateTime) against a date, as a Boolean
  // against a Boolean. Raises EVariantError for arrays and for a text that cannot be read as the
  // other kind.
  int Compare(const Variant& other, const TFormatSettings& fs = TFormatSettings::Italian()) const;

 private:
  using Storage = std::variant<std::monostate, int64_t, double, bool, std::string, std::u16string,
                               std::vector<Variant>>;
  Variant(VarType type, Storage value) : type_(type), value_(std::move(value)) {}

  [[noreturn]] void CastError(VarType to) const;
  const std::vector<Variant>& Items() const;

  VarType type_ = VarType::Empty;
  int arrayLow_ = 0;
  Storage value_;
};

// Compare() == 0 (so it raises as Compare does).
bool operator==(const Variant& a, const Variant& b);

}  // namespace vz
