/*
 * Checks that FileBytesPresent counts only the bytes a file actually stores, so holes made by
 * test::ExtendSparse are left out, and that a file it cannot open gives no value. Each case builds
 * its file in a fresh temporary folder and accepts a range rather than one number, since the file
 * system may allocate more than the data written.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "SparseFileFixture.h"
#include "TempFolder.h"
#include "import/FileBytesPresent.h"

namespace vz {
namespace {

constexpr uint64_t kBlock = 4096;
// The apparent size of 64 MiB is far above the 16-block ceiling, so counting the hole would break
// the upper bound.
constexpr uint64_t kApparent = uint64_t{64} << 20;

void Append(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

TEST(FileBytesPresentTest, HolesAreNotCounted) {
  struct Case {
    const char* what;
    std::function<bool(const std::string& path)> make;  // false: no hole could be made
    uint64_t atLeast, atMost;
  };
  const Case kCases[] = {
      {"dense",
       [](const std::string& path) {
         Append(path, std::string(10000, 'd'));
         return true;
       },
       10000, 10000},
      {"empty",
       [](const std::string& path) {
         Append(path, "");
         return true;
       },
       0, 0},
      {"a hole at the end",
       [](const std::string& path) {
         Append(path, std::string(kBlock, 'a'));
         return test::ExtendSparse(path, kApparent);
       },
       kBlock, 16 * kBlock},
      {"a hole between data",
       [](const std::string& path) {
         Append(path, std::string(kBlock, 'a'));
         const bool sparse = test::ExtendSparse(path, kApparent);
         Append(path, std::string(kBlock, 'b'));
         return sparse;
       },
       2 * kBlock, 16 * kBlock},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string path = folder.File("f");
    // GTEST_SKIP returns from the whole test, so the cases after one whose hole could not be made
    // are skipped too.
    if (!c.make(path)) GTEST_SKIP() << "this file system keeps no holes";
    const std::optional<uint64_t> present = FileBytesPresent(path);
    ASSERT_TRUE(present.has_value());
    EXPECT_GE(*present, c.atLeast);
    EXPECT_LE(*present, c.atMost);
  }
}

TEST(FileBytesPresentTest, AFileThatCannotBeOpenedHasNoAnswer) {
  TempFolder folder;
  EXPECT_EQ(FileBytesPresent(folder.File("missing")), std::nullopt);
}

}  // namespace
}  // namespace vz
