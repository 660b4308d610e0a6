#pragma once
// Replacing a file so that a failure never leaves it truncated or half written.
#include <string>
#include <string_view>

namespace vz {

// Makes the file at `path` (UTF-8) hold exactly `bytes`: they are written to a new
// temporary file in the same folder, flushed to the disk (fsync), and the temporary file is
// renamed over `path`, which a crash or failure therefore finds either old or new, never
// partial. A new file gets the default permissions; a replaced one keeps its own.
// A symbolic link loop is refused as opening refuses it ("Too many levels of symbolic links").
// Another process saving the same file at the same time is no failure: its temporary file is
// left alone, and the file ends up holding one of the two contents whole.
// On failure raises EFCreateError 'Cannot create file "<path>". <reason>'. Up to the rename
// the old file is then untouched and the temporary file removed; a failure after it (the
// file could not be closed or the folder synced) leaves the new bytes in place without a
// durability promise.
void ReplaceFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace vz
