#pragma once
// The message of the exception an action raises, for tests that pin error texts.
#include <functional>
#include <string>

#include "rtl/Exception.h"

namespace vz {

// The message of the `E` that `action` raises, or "" when it raises none. Any other exception
// passes through, so a test expecting one kind of error fails on another.
template <class E = Exception>
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const E& error) {
    return error.what();
  }
  return "";
}

}  // namespace vz
