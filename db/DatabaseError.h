#pragma once
// Raising database errors the way every dataset component does: the component's name and
// ": " go before the message when the component has a name.
#include <initializer_list>
#include <string>
#include <string_view>

namespace vz {

// Throws EDatabaseError with message (UTF-8), prefixed by "<componentName>: " when
// componentName is not empty.
[[noreturn]] void DatabaseError(const std::string& message, std::string_view componentName = {});

// Replaces each "%s" of format, in order, with the next argument ("%%" gives "%").
// Missing arguments leave the "%s" as it is.
std::string FormatMessage(std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace vz
