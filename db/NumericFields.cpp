/*
 * Builds the number fields on TField's raw GetData/SetData. Integer fields widen whatever width is
 * stored to int64 when reading, and narrow it after a range check when writing. Float fields store
 * a double. Each class sends its other setters through SetAsLargeInt or SetAsFloat, so the range
 * and finiteness checks sit in one place per class. Integer and float values cross over through
 * RoundsToInt64 and half-away rounding. Text comes from PatternFor's pattern when one is set;
 * otherwise it comes from IntToStr/FloatToStr or, for currency, from the Italian format settings.
 */
#include "db/NumericFields.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "rtl/Numbers.h"

namespace vz {

namespace {

struct IntRange {
  int64_t min;
  int64_t max;
};

// These are the limits SetAsLargeInt checks before narrowing. ftInteger, ftAutoInc and every other
// type fall to the 32-bit default. ftWord allows 0..65535, so -1 is refused instead of being
// stored as 65535.
IntRange RangeOf(TFieldType type) {
  switch (type) {
    case ftSmallint:
      return {std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()};
    case ftWord:
      return {0, std::numeric_limits<uint16_t>::max()};
    case ftLargeint:
      return {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
    default:
      return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  }
}

// Whether `value` has an int64_t near it. NaN compares false with everything, so a plain size
// check would let it through to llround, whose answer for it is a meaningless number.
bool RoundsToInt64(double value) {
  // 9.2e18 lies just below 2^63 (about 9.223e18), so each accepted value fits llround's long long
  // result. Infinities fail isfinite.
  return std::isfinite(value) && std::fabs(value) <= 9.2e18;
}

int64_t RoundHalfAway(double value) {
  // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  return static_cast<int64_t>(std::llround(value));
}

}  // namespace

TNumericField::TNumericField(TComponent* owner, TFieldType dataType) : TField(owner, dataType) {
  SetAlignment(taRightJustify);
}

const std::string& TNumericField::PatternFor(bool displayText) const {
  // Display text always uses DisplayFormat. Edit text uses EditFormat unless it is empty: with
  // display "#,##0.00" and edit "", both texts use "#,##0.00".
  return displayText || editFormat_.empty() ? displayFormat_ : editFormat_;
}

TIntegerField::TIntegerField(TComponent* owner, TFieldType dataType)
    : TNumericField(owner, dataType) {}

// The byte width of the native value for each type, matching the widths ReadValue reads and
// SetAsLargeInt writes.
int TIntegerField::DataSize() const {
  switch (DataType()) {
    case ftSmallint:
    case ftWord:
      return 2;
    case ftLargeint:
      return 8;
    default:
      return 4;
  }
}

// Reads into a variable of the stored width and widens it, so callers get one int64 whatever the
// type. Returns false when GetData finds no value.
bool TIntegerField::ReadValue(int64_t& value) const {
  switch (DataType()) {
    case ftSmallint: {
      int16_t v = 0;
      if (!GetData(&v)) return false;
      value = v;
      return true;
    }
    case ftWord: {
      uint16_t v = 0;
      if (!GetData(&v)) return false;
      value = v;
      return true;
    }
    case ftLargeint:
      return GetData(&value);
    default: {
      int32_t v = 0;
      if (!GetData(&v)) return false;
      value = v;
      return true;
    }
  }
}

int64_t TIntegerField::AsLargeInt() const {
  int64_t value = 0;
  // A field with no value reads as 0.
  return ReadValue(value) ? value : 0;
}

int32_t TIntegerField::AsInteger() const {
  return static_cast<int32_t>(AsLargeInt());
}

void TIntegerField::SetAsLargeInt(int64_t value) {
  const IntRange range = RangeOf(DataType());
  // The check comes before the switch so that the narrowing casts below never wrap: 40000 on
  // ftSmallint is refused instead of being stored as -25536.
  CheckRange(value, range.min, range.max);
  switch (DataType()) {
    case ftSmallint: {
      const auto v = static_cast<int16_t>(value);
      SetData(&v);
      break;
    }
    case ftWord: {
      const auto v = static_cast<uint16_t>(value);
      SetData(&v);
      break;
    }
    case ftLargeint:
      SetData(&value);
      break;
    default: {
      const auto v = static_cast<int32_t>(value);
      SetData(&v);
      break;
    }
  }
}

void TIntegerField::SetAsFloat(double value) {
  // NaN, infinities and magnitudes past 9.2e18 are refused before rounding. After that, 2.5
  // becomes 3 and is checked against the type's range.
  if (!RoundsToInt64(value)) InvalidValue(FloatToStr(value), "integer");
  SetAsLargeInt(RoundHalfAway(value));
}

Variant TIntegerField::AsVariant() const {
  int64_t value = 0;
  // Returns Null when there is no value. ftSmallint gives a 16-bit variant, ftLargeint a 64-bit
  // one, and every other type (ftWord included) a 32-bit one, which holds any uint16.
  if (!ReadValue(value)) return Variant::Null();
  switch (DataType()) {
    case ftSmallint:
      return Variant(static_cast<int16_t>(value));
    case ftLargeint:
      return Variant(value);
    default:
      return Variant(static_cast<int32_t>(value));
  }
}

void TIntegerField::SetVarValue(const Variant& value) {
  SetAsLargeInt(value.ToInt64());
}

std::string TIntegerField::AsString() const {
  int64_t value = 0;
  return ReadValue(value) ? IntToStr(value) : std::string();
}

void TIntegerField::SetAsString(const std::string& value) {
  // An empty text clears the field instead of failing to parse.
  if (value.empty()) {
    Clear();
    return;
  }
  int64_t v = 0;
  if (!TryStrToInt64(value, v)) InvalidValue(value, "integer");
  SetAsLargeInt(v);
}

std::string TIntegerField::GetText(bool displayText) const {
  int64_t value = 0;
  if (!ReadValue(value)) return {};
  const std::string& pattern = PatternFor(displayText);
  // Without a pattern the text is the plain digits. With one, the value goes through FormatFloat
  // as a double.
  return pattern.empty() ? IntToStr(value) : FormatFloat(pattern, static_cast<double>(value));
}

TAutoIncField::TAutoIncField(TComponent* owner) : TIntegerField(owner, ftAutoInc) {}

TFloatField::TFloatField(TComponent* owner, TFieldType dataType) : TNumericField(owner, dataType) {
  // The flag starts from the data type, but SetCurrency can change it later. GetText follows the
  // flag, while AsVariant follows the data type.
  currency_ = dataType == ftCurrency;
}

double TFloatField::AsFloat() const {
  double value = 0;
  return GetData(&value) ? value : 0.0;
}

void TFloatField::SetAsFloat(double value) {
  // NaN and infinities are refused before anything is stored.
  if (!std::isfinite(value)) InvalidValue(FloatToStr(value), "floating point");
  SetData(&value);
}

int32_t TFloatField::AsInteger() const {
  const int64_t value = AsLargeInt();
  // Reuses AsLargeInt's rounding, then refuses results outside int32, such as 3e9.
  CheckRange(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(value);
}

int64_t TFloatField::AsLargeInt() const {
  const double value = AsFloat();
  // A stored double too large for int64 is refused instead of being rounded.
  if (!RoundsToInt64(value)) InvalidValue(FloatToStr(value), "integer");
  return RoundHalfAway(value);
}

Variant TFloatField::AsVariant() const {
  double value = 0;
  if (!GetData(&value)) return Variant::Null();
  if (DataType() != ftCurrency) return Variant(value);
  // A currency variant counts ten-thousandths in 64 bits.
  const double tenThousandths = value * 10000.0;
  // 12.345 becomes 123450 ten-thousandths. Amounts past about 9.2e14 would overflow that count, so
  // they are refused.
  if (!RoundsToInt64(tenThousandths)) InvalidValue(FloatToStr(value), "currency");
  return Variant::FromCurrency(RoundHalfAway(tenThousandths));
}

void TFloatField::SetVarValue(const Variant& value) {
  SetAsFloat(value.ToDouble());
}

std::string TFloatField::AsString() const {
  double value = 0;
  // AsString ignores both patterns; only GetText applies them.
  return GetData(&value) ? FloatToStr(value) : std::string();
}

void TFloatField::SetAsString(const std::string& value) {
  if (value.empty()) {
    Clear();
    return;
  }
  double v = 0;
  if (!TryStrToFloat(value, v)) InvalidValue(value, "floating point");
  SetAsFloat(v);
}

std::string TFloatField::GetText(bool displayText) const {
  double value = 0;
  if (!GetData(&value)) return {};
  const std::string& pattern = PatternFor(displayText);
  if (!pattern.empty()) return FormatFloat(pattern, value);
  if (!currency_) return FloatToStr(value);
  const TFormatSettings& fs = TFormatSettings::Italian();
  // Gives CurrencyDecimals zeros, with a negative count treated as zero. With 2, edit text uses
  // "0.00", and display text uses "#,##0.00" followed by a space and the currency sign.
  const std::string decimals(static_cast<std::size_t>(std::max(fs.CurrencyDecimals, 0)), '0');
  const std::string fraction = decimals.empty() ? "" : "." + decimals;
  if (!displayText) return FormatFloat("0" + fraction, value, fs);
  return FormatFloat("#,##0" + fraction, value, fs) + " " + fs.CurrencyString;
}

TCurrencyField::TCurrencyField(TComponent* owner) : TFloatField(owner, ftCurrency) {}

}  // namespace vz
