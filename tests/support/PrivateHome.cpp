#include "PrivateHome.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace vz::test {
namespace {

// Set to the home while a test process runs in one; processes a test starts inherit it.
constexpr char kMarker[] = "VZ_TEST_HOME";

void Set(const char* name, const std::filesystem::path& value) {
  setenv(name, value.c_str(), 1);
}

// Makes the folder `path` private to this user, as the runtime folder must be.
std::filesystem::path Made(const std::filesystem::path& path) {
  std::filesystem::create_directories(path);
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

}  // namespace

PrivateHome::PrivateHome() {
  if (std::getenv(kMarker) != nullptr) return;
  const std::filesystem::path homes(VZ_TEST_HOMES);
  std::filesystem::create_directories(homes);
  std::string pattern = (homes / "XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot make a home in " + pattern);
  }
  path_ = pattern;

  Set(kMarker, path_);
  Set("HOME", path_);
  Set("XDG_CONFIG_HOME", Made(path_ / ".config"));
  Set("XDG_CACHE_HOME", Made(path_ / ".cache"));
  Set("XDG_DATA_HOME", Made(path_ / ".local/share"));
  Set("XDG_STATE_HOME", Made(path_ / ".local/state"));
  Set("XDG_RUNTIME_DIR", Made(path_ / "runtime"));
  Set("TMPDIR", Made(path_ / "tmp"));
  // libcups reads the machine's client settings and default printer from its server root and
  // the user's from ~/.cups: an empty folder and the home above. Its server is a file that is
  // never a socket, named short, as a socket's name must be, so no printer of the machine is seen.
  Set("CUPS_SERVERROOT", Made(path_ / "cups"));
  Set("CUPS_SERVER", "/dev/null");
  unsetenv("PRINTER");
  unsetenv("LPDEST");
}

PrivateHome::~PrivateHome() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace vz::test

// fontconfig 2.14 loses two small blocks while it reads its configuration when the
// configuration folder's path is longer than about 90 characters, as the home above is in a deep
// checkout. The leak is the library's, not ours; the leak checker reads this list in every test
// program, since each one makes a private home.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
