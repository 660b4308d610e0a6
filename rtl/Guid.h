#pragma once
#include <string>

namespace vz {

// Returns a new random GUID (version 4) as 38 characters "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
// with upper-case hex digits. The bits come from the system's secure random source
// (getrandom), since the text keys the cipher of protected tables. Raises Exception when
// that source fails.
std::string CreateGuidString();

}  // namespace vz
