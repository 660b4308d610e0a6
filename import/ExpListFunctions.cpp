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
// next value.
template <TExpCompare Replaces>
Variant Extreme(TExpCall& call) {
  Variant running = call.Arg(0);
  for (size_t i = 1; i < call.Count(); ++i) {
    Variant value = call.Arg(i);
    if (running.IsNull() || ExpCompare(value, running, Replaces, call.Format()).ToBool())
      running = std::move(value);
  }
  return running;
}

Variant Sum(TExpCall& call) {
  Variant sum(int32_t{0});
  for (size_t i = 0; i < call.Count(); ++i) sum = ExpAdd(sum, call.Arg(i), call.Format());
  return sum;
}

Variant Avg(TExpCall& call) {
  if (call.Count() == 0) return Variant(int32_t{0});
  const Variant count(static_cast<int32_t>(call.Count()));
  return ExpDivide(Sum(call), count, call.Format());
}

Variant Count(TExpCall& call) {
  return Variant(static_cast<int32_t>(call.Count()));
}

Variant Iif(TExpCall& call) {
  return call.Bool(0) ? call.Arg(1) : call.Arg(2);
}

Variant IsNull(TExpCall& call) {
  return Variant(call.Arg(0).IsNullOrEmpty());
}

Variant DateToStrFn(TExpCall& call) {
  return Variant::FromAnsi(DateToStr(call.Number(0), call.Format()));
}

Variant GetDate(TExpCall&) {
  return Variant::FromDate(Now());
}

Variant DatePartFn(TExpCall& call) {
  return Variant(std::trunc(call.Number(0)));
}

Variant TimePartFn(TExpCall& call) {
  const double x = call.Number(0);
  return Variant(x - std::trunc(x));
}

// The part as the date-time's own formatting writes it, read back as a whole number.
template <const char* Pattern>
Variant DateTimeField(TExpCall& call) {
  return Variant(StrToInt(FormatDateTime(Pattern, call.Number(0), call.Format())));
}

constexpr char kYear[] = "yyyy";
constexpr char kMonth[] = "m";
constexpr char kDay[] = "d";
constexpr char kHour[] = "h";
constexpr char kMinute[] = "n";
constexpr char kSecond[] = "s";

constexpr TExpFunction kDateAndListFunctions[] = {
    {"MAX", false, Extreme<TExpCompare::Greater>},
    {"MIN", false, Extreme<TExpCompare::Less>},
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

std::span<const TExpFunction> ExpDateAndListFunctions() {
  return kDateAndListFunctions;
}

}  // namespace vz
