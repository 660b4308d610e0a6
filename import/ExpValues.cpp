/*
 * Implements the expression value rules. Each binary operator classifies both operands with
 * KindOf, settles a common kind with CommonKind, then converts each operand into that kind through
 * WholeOf, NumberOf, CurrencyOf or BoolOf and computes with overflow checks. Arithmetic serves
 * add, subtract and multiply, Logic serves AND and OR, and CompareValues serves every comparison;
 * divide and power always compute in floating point. The argument readers at the end reuse the
 * same converters. No state is shared between calls, and number and Boolean texts are parsed with
 * the caller's format settings.
 */
#include "import/ExpValues.h"

#include <cmath>
#include <limits>

#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

namespace vz {
namespace {

// Coarse classes of variant types; the common-kind rules and every converter switch on these
// rather than on VarType.
enum class Kind { Null, Empty, Text, Bool, Int, Int64, Double, Currency, Date };
enum class Arith { Add, Subtract, Multiply };

// Currency values are whole numbers of ten-thousandths: 1.5 is held as 15000.
constexpr int64_t kCurrencyScale = 10000;

// Int8 to Int32 fall in Int, and UInt32 joins Int64 because it need not fit 32 signed bits. An
// array, or any type the switch does not list, raises EVariantError.
Kind KindOf(const Variant& v) {
  switch (v.Type()) {
    case VarType::Empty:
      return Kind::Empty;
    case VarType::Null:
      return Kind::Null;
    case VarType::Int8:
    case VarType::Int16:
    case VarType::Int32:
      return Kind::Int;
    case VarType::UInt32:
    case VarType::Int64:
      return Kind::Int64;
    case VarType::Double:
      return Kind::Double;
    case VarType::Currency:
      return Kind::Currency;
    case VarType::Date:
      return Kind::Date;
    case VarType::Boolean:
      return Kind::Bool;
    case VarType::AnsiString:
    case VarType::UnicodeString:
      return Kind::Text;
    case VarType::Array:
      break;
  }
  throw EVariantError("Invalid variant operation");
}

// The tests run in ranking order: Null, then Empty, Date and Currency come first. Examples: Text
// with Int gives Double, Text with Bool gives Bool, Bool with Int gives Int, Currency with Text
// gives Currency, and Empty with Empty stays Empty.
Kind CommonKind(Kind a, Kind b) {
  if (a == Kind::Null || b == Kind::Null) return Kind::Null;
  if (a == Kind::Empty) return b;
  if (b == Kind::Empty) return a;
  if (a == Kind::Date || b == Kind::Date) return Kind::Date;
  if (a == Kind::Currency || b == Kind::Currency) return Kind::Currency;
  if (a == b) return a;
  auto has = [&](Kind k) { return a == k || b == k; };
  if (has(Kind::Double)) return Kind::Double;
  if (has(Kind::Text)) return has(Kind::Bool) ? Kind::Bool : Kind::Double;
  if (has(Kind::Int64)) return Kind::Int64;
  return Kind::Int;
}

// Never returns, so the switches below can list Null just above another case without a return.
[[noreturn]] void NullCast(const char* type) {
  throw EConvertError(std::string("Could not convert variant of type (Null) into type (") + type +
                      ")");
}

// Infinities and NaN from any floating step become EOverflow here.
double Finite(double value) {
  if (!std::isfinite(value)) throw EOverflow("Floating point overflow");
  return value;
}

// Rounds half to even before the range test, so 2.5 gives 2 and 3.5 gives 4. The negated test also
// sends NaN to EOverflow, because every comparison with NaN is false.
int64_t ToInt64Checked(double value) {
  const double rounded = RoundHalfEven(value);
  // 2^63 is exact in a double; anything at or beyond it does not fit.
  if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
    throw EOverflow("Integer overflow");
  return static_cast<int64_t>(rounded);
}

// Unicode texts are narrowed, so every parser below reads one byte-string form.
std::string AnsiOf(const Variant& v) {
  return v.Type() == VarType::UnicodeString ? WideToAnsi(v.ToUnicode()) : v.ToAnsi();
}

double ParseNumber(const std::string& text, const TFormatSettings& fs) {
  double value = 0;
  if (!TryStrToFloat(text, value, fs))
    throw EConvertError("'" + AnsiToUtf8(text) + "' is not a valid floating point value");
  return value;
}

// True and False match without regard to case and around blanks. Any other text is read as a
// number, nonzero being true, so "0" is false and "2.5" is true. Anything else raises
// EConvertError.
bool ParseBool(const std::string& text, const TFormatSettings& fs) {
  if (SameText(Trim(text), "True")) return true;
  if (SameText(Trim(text), "False")) return false;
  double number = 0;
  if (TryStrToFloat(text, number, fs)) return number != 0;
  throw EConvertError("'" + AnsiToUtf8(text) + "' is not a valid boolean value");
}

// A value of a kind below Int64 in the kind order (whole, Boolean, Empty, or a text in a
// Boolean context), as a whole number.
int64_t WholeOf(const Variant& v, const TFormatSettings& fs) {
  // Any other kind, Empty included, reads as 0. Callers settle Null before calling.
  switch (KindOf(v)) {
    case Kind::Int:
    case Kind::Int64:
      return v.ToInt64();
    case Kind::Bool:
      // True counts as -1, so True + True is -2 in whole arithmetic and NOT True is 0.
      return v.ToBool() ? -1 : 0;
    case Kind::Text:
      return ParseBool(AnsiOf(v), fs) ? -1 : 0;
    default:
      return 0;
  }
}

// Reads any non-Null kind as a double. Empty is 0, texts are parsed with fs, True is -1, and
// currency is divided back by 10000, so 15000 becomes 1.5. Null raises EConvertError.
double NumberOf(const Variant& v, const TFormatSettings& fs) {
  switch (KindOf(v)) {
    case Kind::Null:
      NullCast("Double");
    case Kind::Empty:
      return 0;
    case Kind::Text:
      return ParseNumber(AnsiOf(v), fs);
    case Kind::Bool:
      return v.ToBool() ? -1 : 0;
    case Kind::Int:
    case Kind::Int64:
      return static_cast<double>(v.ToInt64());
    case Kind::Currency:
      return static_cast<double>(v.ToCurrency()) / kCurrencyScale;
    case Kind::Double:
    case Kind::Date:
      return v.ToDouble();
  }
  return 0;
}

// A number in the common kind: a text meets a Boolean as a Boolean.
double KindNumber(const Variant& v, Kind common, const TFormatSettings& fs) {
  // In a Bool context, "True" reads as -1 where NumberOf would reject it as a number. Divide and
  // power use this, so True / True is 1.
  return common == Kind::Bool ? static_cast<double>(WholeOf(v, fs)) : NumberOf(v, fs);
}

int64_t CurrencyOf(const Variant& v, const TFormatSettings& fs) {
  if (KindOf(v) == Kind::Currency) return v.ToCurrency();
  // Other kinds are scaled and rounded half to even: 1.23456 becomes 12345.6 and then 12346.
  // Infinities and results beyond 64 bits raise EOverflow.
  return ToInt64Checked(Finite(NumberOf(v, fs) * kCurrencyScale));
}

// Numbers, currency and dates are true when nonzero; texts go through ParseBool.
bool BoolOf(const Variant& v, const TFormatSettings& fs) {
  switch (KindOf(v)) {
    case Kind::Null:
      NullCast("Boolean");
    case Kind::Empty:
      return false;
    case Kind::Bool:
      return v.ToBool();
    case Kind::Text:
      return ParseBool(AnsiOf(v), fs);
    default:
      return NumberOf(v, fs) != 0;
  }
}

// The result is Unicode when either side is, with the Ansi side widened; two Ansi texts stay Ansi.
Variant JoinTexts(const Variant& a, const Variant& b) {
  if (a.Type() == VarType::UnicodeString || b.Type() == VarType::UnicodeString) {
    auto wide = [](const Variant& v) {
      return v.Type() == VarType::UnicodeString ? v.ToUnicode() : AnsiToWide(v.ToAnsi());
    };
    return Variant::FromUnicode(wide(a) + wide(b));
  }
  return Variant::FromAnsi(a.ToAnsi() + b.ToAnsi());
}

// Two Ansi texts compare byte by byte. A mix is widened first, so the order is by character codes,
// with case.
int CompareTexts(const Variant& a, const Variant& b) {
  if (a.Type() == VarType::AnsiString && b.Type() == VarType::AnsiString)
    return a.ToAnsi().compare(b.ToAnsi());
  auto wide = [](const Variant& v) {
    return v.Type() == VarType::UnicodeString ? v.ToUnicode() : AnsiToWide(v.ToAnsi());
  };
  return wide(a).compare(wide(b));
}

// Uses the compiler's checked add, subtract and multiply, so any result outside 64 bits raises
// EOverflow instead of wrapping.
int64_t WholeArith(int64_t a, int64_t b, Arith op) {
  int64_t result = 0;
  bool overflow = false;
  switch (op) {
    case Arith::Add:
      overflow = __builtin_add_overflow(a, b, &result);
      break;
    case Arith::Subtract:
      overflow = __builtin_sub_overflow(a, b, &result);
      break;
    case Arith::Multiply:
      overflow = __builtin_mul_overflow(a, b, &result);
      break;
  }
  if (overflow) throw EOverflow("Integer overflow");
  return result;
}

double DoubleArith(double a, double b, Arith op) {
  switch (op) {
    case Arith::Add:
      return Finite(a + b);
    case Arith::Subtract:
      return Finite(a - b);
    case Arith::Multiply:
      return Finite(a * b);
  }
  return 0;
}

// Add and subtract work directly on the scaled values, which share one scale.
Variant CurrencyArith(int64_t a, int64_t b, Arith op) {
  if (op != Arith::Multiply) return Variant::FromCurrency(WholeArith(a, b, op));
  // Both operands carry four decimals, so the product carries eight: drop four, rounding.
  __int128 product = static_cast<__int128>(a) * b;
  // Adding half the scale with the product's sign, then truncating toward zero, rounds half away
  // from zero. For 1.5 * 2.25: 15000 * 22500 = 337500000, plus 5000, divided by 10000 gives 33750,
  // that is 3.375. The 128-bit product cannot overflow before the range test.
  __int128 half = product < 0 ? -kCurrencyScale / 2 : kCurrencyScale / 2;
  __int128 scaled = (product + half) / kCurrencyScale;
  if (scaled > std::numeric_limits<int64_t>::max() || scaled < std::numeric_limits<int64_t>::min())
    throw EOverflow("Integer overflow");
  return Variant::FromCurrency(static_cast<int64_t>(scaled));
}

// Two texts join on Add but are parsed as numbers for Subtract and Multiply. Bool and Int results
// shrink to 32 bits through ExpWhole when they fit, while Int64 stays 64-bit. A date result stays
// a date, so a date plus 1 adds 1 to its number.
Variant Arithmetic(const Variant& a, const Variant& b, Arith op, const TFormatSettings& fs) {
  const Kind kind = CommonKind(KindOf(a), KindOf(b));
  switch (kind) {
    case Kind::Null:
      return Variant::Null();
    case Kind::Empty:
      return Variant();
    case Kind::Text:
      if (op == Arith::Add) return JoinTexts(a, b);
      return Variant(DoubleArith(NumberOf(a, fs), NumberOf(b, fs), op));
    case Kind::Bool:
    case Kind::Int:
      return ExpWhole(WholeArith(WholeOf(a, fs), WholeOf(b, fs), op));
    case Kind::Int64:
      return Variant(WholeArith(WholeOf(a, fs), WholeOf(b, fs), op));
    case Kind::Double:
      return Variant(DoubleArith(NumberOf(a, fs), NumberOf(b, fs), op));
    case Kind::Date:
      return Variant::FromDate(DoubleArith(NumberOf(a, fs), NumberOf(b, fs), op));
    case Kind::Currency:
      return CurrencyArith(CurrencyOf(a, fs), CurrencyOf(b, fs), op);
  }
  return Variant::Null();
}

// Three-way comparison in the common kind; Null sorts below everything.
int CompareValues(const Variant& a, const Variant& b, const TFormatSettings& fs) {
  // Null against Null gives 0, Null against a value gives -1, and the reverse gives 1, all before
  // any conversion could raise on Null.
  const Kind ka = KindOf(a), kb = KindOf(b);
  if (ka == Kind::Null || kb == Kind::Null)
    return (ka == Kind::Null ? 0 : 1) - (kb == Kind::Null ? 0 : 1);
  auto threeWay = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  switch (CommonKind(ka, kb)) {
    case Kind::Text:
      return CompareTexts(a, b);
    case Kind::Bool:
      // Booleans order False before True here, although True reads as -1 in whole contexts. Bool
      // with Int compares as Int, where True is -1.
      return threeWay(BoolOf(a, fs), BoolOf(b, fs));
    case Kind::Int:
    case Kind::Int64:
      return threeWay(WholeOf(a, fs), WholeOf(b, fs));
    case Kind::Currency:
      return threeWay(CurrencyOf(a, fs), CurrencyOf(b, fs));
    case Kind::Double:
    case Kind::Date:
      return threeWay(NumberOf(a, fs), NumberOf(b, fs));
    default:
      return 0;
  }
}

// Booleans, and texts read as Booleans, give a Boolean. Int results come back as 32 bits when they
// fit. Double, currency and date operands are first rounded half to even to 64-bit wholes. Bool
// with Int is Int, so True AND 6 is -1 & 6, which is 6.
template <typename BoolOp, typename BitOp>
Variant Logic(const Variant& a, const Variant& b, const TFormatSettings& fs, BoolOp logical,
              BitOp bitwise) {
  switch (CommonKind(KindOf(a), KindOf(b))) {
    case Kind::Null:
      return Variant::Null();
    case Kind::Empty:
      return Variant();
    case Kind::Bool:
    case Kind::Text:
      return Variant(static_cast<bool>(logical(BoolOf(a, fs), BoolOf(b, fs))));
    case Kind::Int:
      return ExpWhole(bitwise(WholeOf(a, fs), WholeOf(b, fs)));
    case Kind::Int64:
      return Variant(static_cast<int64_t>(bitwise(WholeOf(a, fs), WholeOf(b, fs))));
    default:
      return ExpWhole(bitwise(ToInt64Checked(NumberOf(a, fs)), ToInt64Checked(NumberOf(b, fs))));
  }
}

}  // namespace

double RoundHalfEven(double value) {
  const double rounded = std::round(value);
  // Only an exact half takes the even branch: 2.5 gives 2 * round(1.25) = 2, and -3.5 gives 2 *
  // round(-1.75) = -4. std::round alone would round halves away from zero.
  if (std::fabs(value - std::trunc(value)) == 0.5) return 2.0 * std::round(value / 2.0);
  return rounded;
}

// Keeps whole results in the narrowest type the kind rules allow: 2147483647 becomes Int32, while
// 2147483648 stays 64-bit.
Variant ExpWhole(int64_t value) {
  if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
    return Variant(static_cast<int32_t>(value));
  return Variant(value);
}

Variant ExpAdd(const Variant& a, const Variant& b, const TFormatSettings& fs) {
  return Arithmetic(a, b, Arith::Add, fs);
}

Variant ExpSubtract(const Variant& a, const Variant& b, const TFormatSettings& fs) {
  return Arithmetic(a, b, Arith::Subtract, fs);
}

Variant ExpMultiply(const Variant& a, const Variant& b, const TFormatSettings& fs) {
  return Arithmetic(a, b, Arith::Multiply, fs);
}

Variant ExpDivide(const Variant& a, const Variant& b, const TFormatSettings& fs) {
  // The common kind only settles Null, Empty and how a text is read; the quotient is always a
  // double.
  const Kind kind = CommonKind(KindOf(a), KindOf(b));
  if (kind == Kind::Null) return Variant::Null();
  if (kind == Kind::Empty) return Variant();
  const double divisor = KindNumber(b, kind, fs);
  // The divisor is read and tested before the dividend, so a zero divisor raises EZeroDivide
  // without the dividend being converted.
  if (divisor == 0) throw EZeroDivide("Division by zero");
  return Variant(Finite(KindNumber(a, kind, fs) / divisor));
}

Variant ExpPower(const Variant& a, const Variant& b, const TFormatSettings& fs) {
  const Kind kind = CommonKind(KindOf(a), KindOf(b));
  if (kind == Kind::Null) return Variant::Null();
  if (kind == Kind::Empty) return Variant();
  return Variant(ExpPowerOf(KindNumber(a, kind, fs), KindNumber(b, kind, fs)));
}

double ExpPowerOf(double base, double exponent) {
  // A zero exponent gives 1 before the base is looked at, so 0 to the 0 is 1.
  if (exponent == 0) return 1;
  if (base == 0) {
    if (exponent > 0) return 0;
    throw EZeroDivide("Division by zero");
  }
  // Whole exponents up to 2^31 - 1 in size use binary powering. For 3^5, n is 101 in binary: the
  // result takes 3 and then 81, giving 243. The last squaring is skipped because no bit remains to
  // use it.
  if (exponent == std::trunc(exponent) && std::fabs(exponent) <= 2147483647.0) {
    // Squaring the reciprocal (rather than taking the reciprocal of the power) keeps a
    // result that is merely tiny from turning into a division by zero.
    double factor = exponent < 0 ? 1.0 / base : base;
    uint32_t n = static_cast<uint32_t>(std::fabs(exponent));
    double result = 1;
    while (n != 0) {
      if (n & 1) result *= factor;
      n >>= 1;
      if (n != 0) factor *= factor;
    }
    return Finite(result);
  }
  // A negative base with a fractional exponent has no real result; a positive base goes through
  // exp and log.
  if (base < 0) throw EInvalidOperation("Invalid floating point operation");
  return Finite(std::exp(exponent * std::log(base)));
}

Variant ExpCompare(const Variant& a, const Variant& b, ExpComparison how,
                   const TFormatSettings& fs) {
  // Every comparison derives from the one three-way result, so Equal and NotEqual agree with the
  // ordering.
  const int c = CompareValues(a, b, fs);
  switch (how) {
    case ExpComparison::Equal:
      return Variant(c == 0);
    case ExpComparison::Less:
      return Variant(c < 0);
    case ExpComparison::Greater:
      return Variant(c > 0);
    case ExpComparison::LessEqual:
      return Variant(c <= 0);
    case ExpComparison::GreaterEqual:
      return Variant(c >= 0);
    case ExpComparison::NotEqual:
      return Variant(c != 0);
  }
  return Variant(false);
}

Variant ExpAnd(const Variant& a, const Variant& b, const TFormatSettings& fs) {
  return Logic(
      a, b, fs, [](bool x, bool y) { return x && y; }, [](int64_t x, int64_t y) { return x & y; });
}

Variant ExpOr(const Variant& a, const Variant& b, const TFormatSettings& fs) {
  return Logic(
      a, b, fs, [](bool x, bool y) { return x || y; }, [](int64_t x, int64_t y) { return x | y; });
}

Variant ExpNot(const Variant& a, const TFormatSettings& fs) {
  // Unary, so the operand's own kind decides. Booleans and texts negate logically, and whole
  // numbers bitwise.
  switch (KindOf(a)) {
    case Kind::Null:
      return Variant::Null();
    case Kind::Empty:
      return Variant();
    case Kind::Bool:
    case Kind::Text:
      return Variant(!BoolOf(a, fs));
    case Kind::Int:
      // Bitwise complement: NOT 5 is -6 and NOT -1 is 0, matching True as -1 and False as 0.
      return ExpWhole(~a.ToInt64());
    case Kind::Int64:
      return Variant(static_cast<int64_t>(~a.ToInt64()));
    default:
      // Double, currency and date are rounded half to even first, so NOT 2.5 is NOT 2, that is -3.
      return ExpWhole(~ToInt64Checked(NumberOf(a, fs)));
  }
}

Variant ExpNegate(const Variant& a, const TFormatSettings& fs) {
  switch (KindOf(a)) {
    case Kind::Null:
      return Variant::Null();
    case Kind::Empty:
      return Variant();
    case Kind::Bool:
    case Kind::Int:
      // Negating the smallest Int32 gives 2147483648, which ExpWhole returns as 64-bit; True
      // negates to 1.
      return ExpWhole(-WholeOf(a, fs));
    case Kind::Int64:
      // Subtracting from zero through WholeArith catches the one value whose negation overflows 64
      // bits.
      return Variant(WholeArith(0, a.ToInt64(), Arith::Subtract));
    case Kind::Currency:
      return Variant::FromCurrency(WholeArith(0, a.ToCurrency(), Arith::Subtract));
    case Kind::Date:
      // A negated date stays a date.
      return Variant::FromDate(-a.ToDouble());
    default:
      // Doubles negate directly; a text is parsed and returned as a double.
      return Variant(-NumberOf(a, fs));
  }
}

Variant ExpFactorial(const Variant& a, const TFormatSettings& fs) {
  if (KindOf(a) == Kind::Null) return Variant::Null();
  // Any non-Null operand is read as a number and rounded half to even. Empty and 0.4 both give 0!
  // = 1, and 4.5 gives 4! = 24.
  const int64_t n = ToInt64Checked(NumberOf(a, fs));
  if (n < 0) throw EConvertError("Factorial of a negative number");
  if (n > 20) throw EOverflow("Integer overflow");  // 21! exceeds 64 bits
  int64_t result = 1;
  for (int64_t i = 2; i <= n; ++i) result *= i;
  return ExpWhole(result);
}

std::string ExpReadText(const Variant& value, const TFormatSettings& fs, bool nullAsEmpty) {
  // Null raises unless nullAsEmpty is set, and Empty gives empty text. Booleans give True or
  // False, and numbers, currency and dates are formatted with fs.
  switch (KindOf(value)) {
    case Kind::Null:
      if (nullAsEmpty) return std::string();
      NullCast("String");
    case Kind::Empty:
      return std::string();
    case Kind::Text:
      return AnsiOf(value);
    case Kind::Bool:
      return value.ToBool() ? "True" : "False";
    case Kind::Int:
    case Kind::Int64:
      return std::to_string(value.ToInt64());
    case Kind::Double:
      return FloatToStr(value.ToDouble(), fs);
    case Kind::Currency:
      return CurrToStr(value.ToCurrency(), fs);
    case Kind::Date:
      return DateTimeToStr(value.ToDouble(), fs);
  }
  return std::string();
}

double ExpReadNumber(const Variant& value, const TFormatSettings& fs) {
  return NumberOf(value, fs);
}

int32_t ExpReadWhole(const Variant& value, const TFormatSettings& fs) {
  // Checked here so the error names Integer rather than the Double that NumberOf would name.
  if (KindOf(value) == Kind::Null) NullCast("Integer");
  int64_t whole = 0;
  switch (KindOf(value)) {
    case Kind::Int:
    case Kind::Int64:
    case Kind::Bool:
    case Kind::Empty:
      whole = WholeOf(value, fs);
      break;
    case Kind::Text: {
      int32_t parsed = 0;
      // A text that parses as a 32-bit whole is taken as is. Any other text is parsed as a
      // floating number and rounded half to even, so "2.5" gives 2 and "3.5" gives 4.
      whole = TryStrToInt(AnsiOf(value), parsed) ? parsed : ToInt64Checked(NumberOf(value, fs));
      break;
    }
    default:
      whole = ToInt64Checked(NumberOf(value, fs));
      break;
  }
  // Every path, including 64-bit values and rounded numbers, ends in the 32-bit range check.
  if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max())
    throw EOverflow("Integer overflow");
  return static_cast<int32_t>(whole);
}

bool ExpReadBool(const Variant& value, const TFormatSettings& fs) {
  return BoolOf(value, fs);
}

}  // namespace vz
