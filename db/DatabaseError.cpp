/*
 * Builds and throws the EDatabaseError messages used by dataset code: DatabaseError puts the
 * component name in front of the message, and FormatMessage fills the %s slots in order from an
 * argument list.
 */
#include "db/DatabaseError.h"

#include "rtl/Exception.h"

namespace vz {

void DatabaseError(const std::string& message, std::string_view componentName) {
  if (componentName.empty()) throw EDatabaseError(message);
  throw EDatabaseError(std::string(componentName) + ": " + message);
}

std::string FormatMessage(std::string_view format, std::initializer_list<std::string_view> args) {
  std::string out;
  auto next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    // A '%' at the very end has no directive letter after it and is copied as is; for example, "%s
    // of %s%%" with {"a"} gives "a of %s%", because the second %s finds no argument left.
    const bool directive = format[i] == '%' && i + 1 < format.size();
    if (directive && format[i + 1] == '%') {
      out += '%';
      ++i;
    } else if (directive && format[i + 1] == 's' && next != args.end()) {
      out += *next++;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

}  // namespace vz
