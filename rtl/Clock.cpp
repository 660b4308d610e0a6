/*
 * Keeps one replaceable time source in a function-local static. Now() calls it, Date() and Time()
 * split its answer, and ScopedClock swaps in a new source while storing the old one to restore.
 */
#include "rtl/Clock.h"

#include <cmath>
#include <ctime>
#include <utility>

namespace vz {
namespace {

TDateTime SystemNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // A leap second (tm_sec 60) is clamped to 59, and milliseconds come from the nanoseconds.
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, local.tm_sec < 60 ? local.tm_sec : 59,
                    static_cast<int>(now.tv_nsec / 1000000));
}

std::function<TDateTime()>& CurrentSource() {
  static std::function<TDateTime()> source = SystemNow;
  return source;
}

}  // namespace

TDateTime Now() {
  return CurrentSource()();
}

TDateTime Date() {
  return std::trunc(Now());
}

TDateTime Time() {
  const TDateTime now = Now();
  // std::trunc rounds toward zero, so a negative date leaves a negative fraction: -1.25 gives
  // -0.25, and fabs turns it into 0.25.
  return std::fabs(now - std::trunc(now));
}

ScopedClock::ScopedClock(TDateTime fixed) : ScopedClock([fixed] { return fixed; }) {}

// std::exchange installs the new source and hands back the old one, which is kept in previous_.
ScopedClock::ScopedClock(std::function<TDateTime()> source)
    : previous_(std::exchange(CurrentSource(), std::move(source))) {}

ScopedClock::~ScopedClock() {
  CurrentSource() = std::move(previous_);
}

}  // namespace vz
