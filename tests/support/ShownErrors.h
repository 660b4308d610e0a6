#pragma once
// Collects the messages of the exceptions handed to the application's exception handler (shown
// instead of raised) while it lives, and puts the previous handler back when it dies.
#include <exception>
#include <string>
#include <vector>

#include "db/ApplicationException.h"
#include "rtl/Exception.h"

namespace vz {

class ShownErrors {
 public:
  ShownErrors()
      : previous_(SetApplicationExceptionHandler([this](std::exception_ptr error) {
          try {
            std::rethrow_exception(error);
          } catch (const Exception& e) {
            messages.push_back(e.what());
          }
        })) {}
  ~ShownErrors() { SetApplicationExceptionHandler(previous_); }
  ShownErrors(const ShownErrors&) = delete;
  ShownErrors& operator=(const ShownErrors&) = delete;

  std::vector<std::string> messages;

 private:
  ExceptionHandler previous_;
};

}  // namespace vz
