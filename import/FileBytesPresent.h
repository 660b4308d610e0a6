#pragma once
// The bytes a file really holds. A sparse file reads as zeros where it has holes, yet those
// zeros take no room on disk: a file of a few kilobytes can claim a gigabyte. Readers that
// size their work by a file measure it with this, not with its apparent size.
#include <cstdint>
#include <optional>
#include <string>

namespace vz {

// The size of the file at `path` less its holes, as the file system reports them; a file
// system that reports none gives the whole size. nullopt when the file cannot be opened.
std::optional<uint64_t> FileBytesPresent(const std::string& path);

}  // namespace vz
