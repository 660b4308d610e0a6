/*
 * Keeps one program-wide handler in a function-local static; SetApplicationExceptionHandler swaps
 * it, and HandleApplicationException passes errors to it or, with none, rethrows to print the
 * message.
 */
#include "db/ApplicationException.h"

#include <iostream>
#include <utility>

namespace vz {

namespace {

ExceptionHandler& Installed() {
  static ExceptionHandler handler;
  return handler;
}

}  // namespace

ExceptionHandler SetApplicationExceptionHandler(ExceptionHandler handler) {
  return std::exchange(Installed(), std::move(handler));
}

void HandleApplicationException(std::exception_ptr error) noexcept {
  try {
    if (Installed()) {
      Installed()(error);
      return;
    }
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
  } catch (...) {
  }
}

}  // namespace vz
