#pragma once
// EArnoStoreError: a failure of the record store or of the table file reader, carrying the bare
// message ("Record is not found", "Buffer structure corruption!"). Inside the table engine it is
// the one way a failure travels; the dataset raises it again as its own database error, with the
// operation's prefix ("Error opening table: ", "Error saving record: ", ...) and its name.
#include <string>

#include "rtl/Exception.h"

namespace vz {

class EArnoStoreError : public EDatabaseError {
 public:
  explicit EArnoStoreError(const std::string& message) : EDatabaseError(message) {}
};

}  // namespace vz
