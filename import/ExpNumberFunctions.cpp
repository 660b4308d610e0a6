// Built-in functions on numbers. Whole-number arguments and results are 32-bit; a result that
// would not fit raises EOverflow instead of wrapping.
#include <cmath>
#include <cstdint>
#include <limits>

#include "import/ExpFunctions.h"
#include "import/ExpValues.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

Variant Number(double value) {
  if (!std::isfinite(value)) throw EOverflow("Floating point overflow");
  return Variant(value);
}

// Logarithms and roots outside their domain fail as the floating-point unit reports them.
double InDomain(double value, bool zeroAllowed) {
  if (value == 0 && !zeroAllowed) throw EZeroDivide("Floating point division by zero");
  if (value < 0) throw EInvalidOperation("Invalid floating point operation");
  return value;
}

Variant Frac(ExpCall& call) {
  const double x = call.Number(0);
  return Number(x - std::trunc(x));
}

Variant Int(ExpCall& call) {
  return Number(std::trunc(call.Number(0)));
}

Variant Round(ExpCall& call) {
  const double rounded = RoundHalfEven(call.Number(0));
  if (!(rounded >= std::numeric_limits<int32_t>::min() &&
        rounded <= std::numeric_limits<int32_t>::max()))
    throw EOverflow("Integer overflow");
  return Variant(static_cast<int32_t>(rounded));
}

// Reads both operands, then refuses the two cases the processor traps on.
void CheckedDivisionOperands(ExpCall& call, int32_t& a, int32_t& b) {
  a = call.Whole(0);
  b = call.Whole(1);
  if (b == 0) throw EZeroDivide("Division by zero");
}

Variant Div(ExpCall& call) {
  int32_t a = 0, b = 0;
  CheckedDivisionOperands(call, a, b);
  if (a == std::numeric_limits<int32_t>::min() && b == -1) throw EOverflow("Integer overflow");
  return Variant(static_cast<int32_t>(a / b));
}

Variant Mod(ExpCall& call) {
  int32_t a = 0, b = 0;
  CheckedDivisionOperands(call, a, b);
  if (b == -1) return Variant(int32_t{0});
  return Variant(static_cast<int32_t>(a % b));
}

// Without arguments a number in [0, 1); with n a whole number from 0 to n-1 (0 when n is not
// positive, since there is no such number).
Variant Random(ExpCall& call) {
  if (call.Count() == 0) return Variant(call.Environment().NextRandom());
  const int32_t n = call.Whole(0);
  if (n <= 0) return Variant(int32_t{0});
  const double r = call.Environment().NextRandom();
  const int32_t pick = static_cast<int32_t>(std::floor(r * n));
  return Variant(pick < 0 ? 0 : (pick >= n ? n - 1 : pick));
}

Variant Abs(ExpCall& call) {
  return Number(std::fabs(call.Number(0)));
}

Variant Power(ExpCall& call) {
  const double base = call.Number(0);
  const double exponent = call.Number(1);
  return Number(ExpPowerOf(base, exponent));
}

Variant Exp(ExpCall& call) {
  return Number(std::exp(call.Number(0)));
}

Variant Ln(ExpCall& call) {
  return Number(std::log(InDomain(call.Number(0), false)));
}

Variant Log(ExpCall& call) {
  return Number(std::log(InDomain(call.Number(0), false)) / std::log(10.0));
}

Variant Sqr(ExpCall& call) {
  const double x = call.Number(0);
  return Number(x * x);
}

Variant Sqrt(ExpCall& call) {
  return Number(std::sqrt(InDomain(call.Number(0), true)));
}

constexpr ExpFunction kNumberFunctions[] = {
    {"FRAC", false, Frac}, {"INT", false, Int},     {"ROUND", false, Round},
    {"DIV", false, Div},   {"MOD", false, Mod},     {"RANDOM", false, Random},
    {"ABS", false, Abs},   {"POWER", false, Power}, {"EXP", false, Exp},
    {"LN", false, Ln},     {"LOG", false, Log},     {"SQR", false, Sqr},
    {"SQRT", false, Sqrt},
};

}  // namespace

std::span<const ExpFunction> ExpNumberFunctions() {
  return kNumberFunctions;
}

}  // namespace vz
