#pragma once
// Replacing a file so that a failure never leaves it truncated or half written.
#include <string>
#include <string_view>

namespace vz {

// Makes the file at `path` (UTF-8) hold exactly `bytes`: they are written to a new
// temporary file in the same folder, flushed to the disk (fsync), and the temporary file is
// renamed over `path`, which a crash or failure therefore finds either old or new, never
// partial. A new file gets the default permissions; a replaced one keeps its own.
// On failure raises EFCreateError 'Cannot create file "<path>". <reason>'. Up to the rename
// the old file is then untouched and the temporary file removed; a failure after it (the
// folder could not be synced) leaves the new bytes in place without a durability promise.
void ReplaceFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace vz
