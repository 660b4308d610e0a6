#pragma once
// The one place the program reads the local clock. Tests put a ScopedClock in place so that
// anything depending on today's date (two-digit years, card numbering, unique codes) is repeatable.
#include <functional>

#include "rtl/DateTime.h"

namespace vz {

// The current local date and time, from the innermost ScopedClock when one is alive.
TDateTime Now();
// The date part of Now() (midnight).
TDateTime Date();
// The time part of Now() (a fraction of a day).
TDateTime Time();

// While alive, Now() answers from this clock; the previous clock comes back when it is destroyed.
// Clocks nest and must be destroyed in reverse order of creation (as scoped objects are).
// Used from one thread only, like the rest of the program's state.
class ScopedClock {
 public:
  // A clock that stands still at `fixed`.
  explicit ScopedClock(TDateTime fixed);
  // A clock that asks `source` each time.
  explicit ScopedClock(std::function<TDateTime()> source);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  std::function<TDateTime()> previous_;
};

}  // namespace vz
