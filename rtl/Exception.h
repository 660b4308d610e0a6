#pragma once
// The exception classes every layer raises. A failure carries the message text the user
// (or the calling engine) sees; the class only says which family it belongs to.
#include <stdexcept>
#include <string>

namespace vz {

// Base of every error the program raises on purpose. The message is UTF-8 text.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

#define VZ_EXCEPTION_CLASS(Name, Base)                           \
  class Name : public Base {                                     \
   public:                                                       \
    explicit Name(const std::string& message) : Base(message) {} \
  }

VZ_EXCEPTION_CLASS(EDatabaseError, Exception);
VZ_EXCEPTION_CLASS(EConvertError, Exception);
VZ_EXCEPTION_CLASS(EVariantError, Exception);
VZ_EXCEPTION_CLASS(EListError, Exception);
VZ_EXCEPTION_CLASS(EStreamError, Exception);
VZ_EXCEPTION_CLASS(EReadError, EStreamError);
VZ_EXCEPTION_CLASS(EWriteError, EStreamError);
VZ_EXCEPTION_CLASS(EFOpenError, EStreamError);
VZ_EXCEPTION_CLASS(EFCreateError, EStreamError);
VZ_EXCEPTION_CLASS(EMemDataError, EDatabaseError);
VZ_EXCEPTION_CLASS(EOverflow, Exception);
VZ_EXCEPTION_CLASS(EZeroDivide, Exception);
VZ_EXCEPTION_CLASS(EInvalidOperation, Exception);

#undef VZ_EXCEPTION_CLASS

// A silent abort: stops the current command without an error box.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};

// Raises EAbort.
[[noreturn]] inline void Abort() {
  throw EAbort();
}

}  // namespace vz
