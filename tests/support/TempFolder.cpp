/*
 * Creates a uniquely named folder under the system temporary folder with mkdtemp, and deletes it
 * recursively on destruction, ignoring errors. Files are read and written whole in binary mode
 * through the free functions, and Write uses them too.
 */
#include "TempFolder.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vz {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vz-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so afterwards pattern holds the created folder's path.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const {
  const std::string path = File(name);
  WriteFile(path, bytes);
  return path;
}

std::vector<std::string> TempFolder::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives no set order, so sorting makes the list comparable in tests.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // When the file cannot be opened, the stream is failed and the iterator range is empty, so "" is
  // returned.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The check comes after the write, so a failed open and a short write both throw.
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace vz
