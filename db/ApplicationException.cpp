#include "db/ApplicationException.h"

#include <iostream>
#include <utility>

namespace vz {

namespace {

TExceptionHandler& Installed() {
  static TExceptionHandler handler;
  return handler;
}

}  // namespace

TExceptionHandler SetApplicationExceptionHandler(TExceptionHandler handler) {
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
