#pragma once
// A fresh folder for one test's files, removed with everything in it afterwards, and the
// whole-file reads and writes the tests do in it.
#include <filesystem>
#include <string>
#include <vector>

namespace vz {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string Path() const { return path_.string(); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // Writes `bytes` to `name` inside the folder; returns the file's path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  // Names of everything in the folder, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::filesystem::path path_;
};

// The whole content of a file ("" when it cannot be read).
std::string ReadFile(const std::string& path);
// Replaces a file's content with `bytes`; throws when the file cannot be written.
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace vz
