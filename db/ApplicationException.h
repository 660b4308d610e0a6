#pragma once
// The program-wide place where an exception goes when it must be shown rather than raised
// (a dataset's InternalHandleException, a blob stream failing in its destructor). The user
// interface installs its error box here at start-up.
#include <exception>
#include <functional>

namespace vz {

using ExceptionHandler = std::function<void(std::exception_ptr error)>;

// Installs `handler` (empty: none) and returns the one installed before.
ExceptionHandler SetApplicationExceptionHandler(ExceptionHandler handler);

// Hands `error` to the installed handler; without one, writes its message to standard error.
// Never raises: a handler that raises has its exception dropped.
void HandleApplicationException(std::exception_ptr error) noexcept;

}  // namespace vz
