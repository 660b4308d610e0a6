// Built-in functions over lists of values, the conditional, and dates.
#include <cmath>

#include "import/ExpFunctions.h"
#include "import/ExpValues.h"
#include "rtl/Clock.h"
#include "rtl/DateTime.h"
#include "rtl/Numbers.h"

namespace vz {
namespace {

// The running value starts as the first argument; each later one that compares `replaces`
// against it takes its place. A running Null (which orders below everything) gives way to the
// next value. Written alone, the running value keeps its start, the whole number 0.
template <ExpComparison Replaces>
Variant Extreme(ExpCall& call) {
  if (call.Count() == 0) return Variant(int32_t{0});
  Variant running = call.Arg(0);
  for (size_t i = 1; i < call.Count(); ++i) {
    Variant value = call.Arg(i);
    if (running.IsNull() || ExpCompare(value, running, Replaces, call.Format()).ToBool())
      running = std::move(value);
  }
  return running;
}

Variant Sum(ExpCall& call) {
  Variant sum(int32_t{0});
  for (size_t i = 0; i < call.Count(); ++i) sum = ExpAdd(sum, call.Arg(i), call.Format());
  return sum;
}

Variant Avg(ExpCall& call) {
  if (call.Count() == 0) return Variant(int32_t{0});
  const Variant count(static_cast<int32_t>(call.Count()));
  return ExpDivide(Sum(call), count, call.Format());
}

Variant Count(ExpCall& call) {
  return Variant(static_cast<int32_t>(call.Count()));
}

Variant Iif(ExpCall& call) {
  return call.Bool(0) ? call.Arg(1) : call.Arg(2);
}

Variant IsNull(ExpCall& call) {
  return Variant(call.Arg(0).IsNullOrEmpty());
}

Variant DateToStrFn(ExpCall& call) {
  return Variant::FromAnsi(DateToStr(call.Number(0), call.Format()));
}

Variant GetDate(ExpCall&) {
  return Variant::FromDate(Now());
}

Variant DatePartFn(ExpCall& call) {
  return Variant(std::trunc(call.Number(0)));
}

Variant TimePartFn(ExpCall& call) {
  const double x = call.Number(0);
  return Variant(x - std::trunc(x));
}

// The part as the date-time's own formatting writes it, read back as a whole number.
template <const char* Pattern>
Variant DateTimeField(ExpCall& call) {
  return Variant(StrToInt(FormatDateTime(Pattern, call.Number(0), call.Format())));
}

constexpr char kYear[] = "yyyy";
constexpr char kMonth[] = "m";
constexpr char kDay[] = "d";
constexpr char kHour[] = "h";
constexpr char kMinute[] = "n";
constexpr char kSecond[] = "s";

constexpr ExpFunction kDateAndListFunctions[] = {
    {"MAX", false, Extreme<ExpComparison::Greater>},
    {"MIN", false, Extreme<ExpComparison::Less>},
    {"SUM", false, Sum},
    {"AVG", false, Avg},
    {"COUNT", false, Count},
    {"IIF", false, Iif},
    {"ISNULL", false, IsNull},
    {"DATETOSTR", false, DateToStrFn},
    {"GETDATE", false, GetDate},
    {"DATEPART", false, DatePartFn},
    {"TIMEPART", false, TimePartFn},
    {"YEAR", true, DateTimeField<kYear>},
    {"MONTH", true, DateTimeField<kMonth>},
    {"DAY", true, DateTimeField<kDay>},
    {"HOUR", true, DateTimeField<kHour>},
    {"MINUTE", true, DateTimeField<kMinute>},
    {"SECOND", true, DateTimeField<kSecond>},
};

}  // namespace

std::span<const ExpFunction> ExpDateAndListFunctions() {
  return kDateAndListFunctions;
}

}  // namespace vz
