/*
 * Builds paths inside the folder with File, lists its contents with Entries, and reads or writes
 * whole files as raw bytes with Read and Write.
 */
#pragma once
// A fresh folder for one test's files, removed with everything in it afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace vz {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vz-rtl-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable buffer,
    // and only then is it stored in path_.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps remove_all from throwing inside a destructor.
    std::filesystem::remove_all(path_, ignored);
  }

  std::string File(const std::string& name) const { return (path_ / name).string(); }

  // Names of everything in the folder, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty string rather than an error.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace vz
