#pragma once
// What an expression may read of the world around it besides its operands: the number and
// date conventions and a random source. The clock is the run-time layer's (rtl/Clock.h), which
// tests replace with a ScopedClock.
#include <functional>

#include "rtl/FormatSettings.h"

namespace vz {

struct ExpEnvironment {
  // Decimal separator, short date format, month names, afternoon designator, two-digit-year window.
  TFormatSettings Format;
  // Returns a number from 0 up to but excluding 1. When empty, NextRandom uses a generator of
  // its own, seeded once per process from the system's random device.
  std::function<double()> Random;

  // A number from 0 up to but excluding 1 from Random or the built-in generator.
  double NextRandom() const;
};

}  // namespace vz
