#pragma once
// Runs this test process in a home of its own, a fresh folder under the build folder that is
// removed with everything in it when the object goes: its configuration, caches, temporary
// folder and print settings. So nothing a person has set in their home or in the machine's print
// settings changes a result (a default printer of their own, a file dialog's history, a font),
// and nothing the tests write lands among their files or in the shared temporary folder. The
// machine's printers are out of sight too; a test that wants printers gets them from
// PrintServer. Made first thing in every test program's main.
#include <filesystem>

namespace vz::test {

class PrivateHome {
 public:
  PrivateHome();
  ~PrivateHome();
  PrivateHome(const PrivateHome&) = delete;
  PrivateHome& operator=(const PrivateHome&) = delete;

 private:
  // Empty when the process was started inside a test's home already (a test running a second
  // process with a home it chose): that home is kept.
  std::filesystem::path path_;
};

}  // namespace vz::test
