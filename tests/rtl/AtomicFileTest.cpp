/*
 * Tests ReplaceFileAtomically, which replaces a file's content so that a failure leaves the old
 * file untouched and no temporary file behind. The checks cover permissions kept, symbolic links
 * followed as far as opening follows them, link loops refused, stale temporaries of the same file
 * removed, concurrent savers, and names at the length limit. FileSizeLimit fakes a full disk, and
 * StartSaver forks a second saver. Every failure must be an EFCreateError whose message starts
 * with "Cannot create file" and the path.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>

#include "ErrorOf.h"
#include "TempFolder.h"
#include "rtl/AtomicFile.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

// While alive, no file of this process may grow past `bytes`: a write crossing the limit
// stops short and the next one fails with EFBIG, as on a full disk.
class FileSizeLimit {
 public:
  // SIGXFSZ is ignored first, because by default exceeding the size limit kills the process
  // instead of making the write fail. Only the soft limit is lowered, and the old one is kept so
  // it can be restored.
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Restores the limit before the signal handler, the reverse of the setup order.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  sighandler_t previousHandler_;
};

TEST(AtomicFileTest, CreatesAndReplacesWithoutLeftovers) {
  TempFolder folder;
  const std::string path = folder.File("Clienti.d");
  ReplaceFileAtomically(path, "first");
  EXPECT_EQ(ReadFile(path), "first");
  ::chmod(path.c_str(), 0640);
  // The seven bytes end in a NUL, which checks that the content is written by length and not as a
  // C string.
  ReplaceFileAtomically(path, std::string("second\0", 7));
  EXPECT_EQ(ReadFile(path), std::string("second\0", 7));
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            std::filesystem::perms(0640));  // a replaced file keeps its permissions
  ReplaceFileAtomically(path, "");
  EXPECT_EQ(ReadFile(path), "");
  // After three saves the folder holds only the target, so no temporary file was left behind.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Clienti.d"});
}

TEST(AtomicFileTest, AFailureLeavesTheOldFileIntactAndNoTemporaryFile) {
  // 64 KiB is far past the 1000-byte limit, so the temporary file's write stops midway.
  const std::string big(64 * 1024, 'n');
  struct Case {
    const char* name;
    std::string target;  // relative to the folder
    std::function<void(TempFolder&)> arrange;
  };
  const Case kCases[] = {
      {"write fails midway", "Clienti.d",
       [&](TempFolder& f) {
         // The limit lasts only inside this lambda, so the checks after it can read and list files
         // normally.
         FileSizeLimit limit(1000);
         ReplaceFileAtomically(f.File("Clienti.d"), big);
       }},
      {"rename over a folder fails", "sub",
       [](TempFolder& f) {
         std::filesystem::create_directory(f.File("sub"));
         WriteFile(f.File("sub/x"), "old");
         // The target is a non-empty folder, so the final rename over it fails after the temporary
         // file has been written.
         ReplaceFileAtomically(f.File("sub"), "new");
       }},
      {"file may not be written", "Clienti.d",
       [](TempFolder& f) {
         ::chmod(f.File("Clienti.d").c_str(), 0444);
         ReplaceFileAtomically(f.File("Clienti.d"), "new");
       }},
      {"folder missing", "none/Clienti.d",
       [](TempFolder& f) { ReplaceFileAtomically(f.File("none/Clienti.d"), "new"); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WriteFile(folder.File("Clienti.d"), "old content");
    const std::vector<std::string> before = folder.Entries();
    try {
      c.arrange(folder);
      ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
      // rfind with position 0 only checks that the message starts with the prefix. The reason that
      // follows differs from case to case.
      EXPECT_EQ(e.Message().rfind("Cannot create file \"" + folder.File(c.target) + "\". ", 0), 0u)
          << e.Message();
    }
    EXPECT_EQ(ReadFile(folder.File("Clienti.d")), "old content");
    std::vector<std::string> after = folder.Entries();
    // The folder case creates "sub" itself, so it is removed from the listing before comparing
    // with the state before.
    after.erase(std::remove(after.begin(), after.end(), "sub"), after.end());
    EXPECT_EQ(after, before);
  }
}

TEST(AtomicFileTest, ALinkKeepsPointingAtItsReplacedTarget) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("dati"));
  WriteFile(folder.File("dati/Clienti.d"), "old");
  std::filesystem::create_symlink("dati/Clienti.d", folder.File("Clienti.d"));
  ReplaceFileAtomically(folder.File("Clienti.d"), "new");
  // The save goes through the link: the link stays a link and its target receives the new content.
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("Clienti.d")));
  EXPECT_EQ(ReadFile(folder.File("dati/Clienti.d")), "new");
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"Clienti.d", "dati"}));
}

TEST(AtomicFileTest, ASaveRemovesTheStaleTemporaryFilesOfItsFileOnly) {
  TempFolder folder;
  // Only names of the form ".Clienti.d.<8 hex digits>.tmp" count as stale temporaries of this
  // file. The kept names differ by file, suffix, a non-hex digit or the digit count.
  const std::vector<std::string> kept = {".Altro.d.0badf00d.tmp", ".Clienti.d.0badf00d",
                                         ".Clienti.d.0badf00x.tmp", ".Clienti.d.12.tmp"};
  for (const std::string& name : kept) WriteFile(folder.File(name), "x");
  // The two matching files are removed whatever their size.
  WriteFile(folder.File(".Clienti.d.0badf00d.tmp"), std::string(1000, 'x'));
  WriteFile(folder.File(".Clienti.d.12345678.tmp"), "x");
  ReplaceFileAtomically(folder.File("Clienti.d"), "new");
  std::vector<std::string> expected = kept;
  expected.push_back("Clienti.d");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Entries(), expected);
}

TEST(AtomicFileTest, ALinkLoopIsRefusedAndLeftAsItWas) {
  const struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> links;  // link, what it points at
  } kCases[] = {
      {"two links", {{"loopA.bck", "loopB.bck"}, {"loopB.bck", "loopA.bck"}}},
      {"itself", {{"loopA.bck", "loopA.bck"}}},
      {"through a folder",
       {{"dati", "."}, {"loopB.bck", "dati/loopA.bck"}, {"loopA.bck", "loopB.bck"}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    for (const auto& [link, to] : c.links) std::filesystem::create_symlink(to, folder.File(link));
    const std::vector<std::string> before = folder.Entries();
    try {
      ReplaceFileAtomically(folder.File("loopA.bck"), "new");
      ADD_FAILURE() << "saved";
    } catch (const EFCreateError& e) {
      // The reason is the system text for ELOOP, the error opening a looping path gives.
      EXPECT_EQ(e.Message(), "Cannot create file \"" + folder.File("loopA.bck") +
                                 "\". Too many levels of symbolic links");
    }
    EXPECT_EQ(folder.Entries(), before);
    // Passing an error_code keeps read_symlink from throwing if a link was replaced by a plain
    // file. It then returns an empty path, and the comparison fails.
    std::error_code notALink;
    for (const auto& [link, to] : c.links)
      EXPECT_EQ(std::filesystem::read_symlink(folder.File(link), notALink), to) << link;
  }
}

// The kernel follows at most 40 symbolic links in a row. A save goes through the longest chain
// that opening the path goes through, and refuses one link more as it refuses a loop.
TEST(AtomicFileTest, ALinkChainIsFollowedAsFarAsOpeningFollowsIt) {
  const struct Case {
    int links;
    bool refused;
  } kCases[] = {{40, false}, {41, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.links) + " links");
    TempFolder folder;
    WriteFile(folder.File("Clienti.d"), "old");
    // link1 -> link2 -> ... -> linkN -> Clienti.d
    auto link = [](int i) { return "link" + std::to_string(i); };
    auto to = [&](int i) { return i == c.links ? std::string("Clienti.d") : link(i + 1); };
    for (int i = 1; i <= c.links; ++i) std::filesystem::create_symlink(to(i), folder.File(link(i)));
    const std::string path = folder.File(link(1));
    // Probes the kernel with a plain open first, so that a kernel with another link limit is
    // reported as such rather than as a save failure.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const int openError = fd < 0 ? errno : 0;
    if (fd >= 0) ::close(fd);
    ASSERT_EQ(openError, c.refused ? ELOOP : 0) << "the kernel follows another number of links";
    const std::vector<std::string> before = folder.Entries();
    EXPECT_EQ(
        ErrorOf<EFCreateError>([&] { ReplaceFileAtomically(path, "new"); }),
        c.refused ? "Cannot create file \"" + path + "\". Too many levels of symbolic links" : "");
    EXPECT_EQ(ReadFile(folder.File("Clienti.d")), c.refused ? "old" : "new");
    // Even a save through 40 links adds no entry and replaces no link with a file.
    EXPECT_EQ(folder.Entries(), before);
    std::error_code notALink;
    for (int i = 1; i <= c.links; ++i)
      EXPECT_EQ(std::filesystem::read_symlink(folder.File(link(i)), notALink), to(i)) << link(i);
  }
}

// A second process saves the same file over and over until `stop` becomes readable; it ends
// with 0 when every save succeeded.
pid_t StartSaver(const std::string& path, const std::string& bytes, int stop) {
  // The parent gets the child's pid, or -1, which the caller checks. The child never returns from
  // here.
  const pid_t child = ::fork();
  if (child != 0) return child;
  ::fcntl(stop, F_SETFL, O_NONBLOCK);
  char byte;
  // The stop end is non-blocking, so read returns -1 until the parent writes a byte. The round cap
  // ends the child even if no byte ever arrives.
  for (int round = 0; round < 100000 && ::read(stop, &byte, 1) < 0; ++round) {
    try {
      ReplaceFileAtomically(path, bytes);
    } catch (const EFCreateError&) {
      ::_exit(1);
    }
  }
  ::_exit(0);
}

bool HasTemporaryFile(const TempFolder& folder) {
  for (const std::string& name : folder.Entries())
    if (name.ends_with(".tmp")) return true;
  return false;
}

TEST(AtomicFileTest, TwoProcessesSavingOneFileBothSucceed) {
  TempFolder folder;
  const std::string path = folder.File("Clienti.d");
  // 1 MiB makes each save long enough to be caught while its temporary file exists.
  const std::string theirs(1 << 20, 't');
  int stop[2];
  ASSERT_EQ(::pipe(stop), 0);
  const pid_t saver = StartSaver(path, theirs, stop[0]);
  ASSERT_GT(saver, 0);
  // Catch the other process in the middle of a save: stopped while its temporary file exists.
  int status = 0;
  bool caught = false;
  // The saver may finish its save between the check and the stop, so the temporary file is looked
  // for again once the child has stopped. If it is gone, the child is resumed and polling goes on.
  while (!caught && ::waitpid(saver, &status, WNOHANG) == 0) {
    if (!HasTemporaryFile(folder)) continue;
    ::kill(saver, SIGSTOP);
    ::waitpid(saver, &status, WUNTRACED);
    caught = HasTemporaryFile(folder);
    if (!caught) ::kill(saver, SIGCONT);
  }
  ASSERT_TRUE(caught) << "the other saver ended early, status " << status;
  // Our save runs while the other process holds a half-written temporary file and must still
  // succeed.
  EXPECT_NO_THROW(ReplaceFileAtomically(path, "ours"));
  ::kill(saver, SIGCONT);
  ASSERT_EQ(::write(stop[1], "x", 1), 1);
  ASSERT_EQ(::waitpid(saver, &status, 0), saver);
  ::close(stop[0]);
  ::close(stop[1]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other save failed";
  const std::string content = ReadFile(path);
  // The file holds one whole content or the other, never a mix of the two.
  EXPECT_TRUE(content == theirs || content == "ours") << content.size() << " bytes";
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Clienti.d"});
}

TEST(AtomicFileTest, NamesUpToTheFileSystemLimitCanBeSaved) {
  // The temporary name pattern adds 14 characters to the name. So 241 is the longest name whose
  // temporary name still fits a 255-byte name limit, and 242 and 255 must be saved anyway.
  for (size_t length : {241u, 242u, 255u}) {
    SCOPED_TRACE(length);
    TempFolder folder;
    const std::string name = std::string(length - 2, 'c') + ".d";
    ReplaceFileAtomically(folder.File(name), "first");
    ReplaceFileAtomically(folder.File(name), "second");
    EXPECT_EQ(ReadFile(folder.File(name)), "second");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{name});
  }
}

}  // namespace
}  // namespace vz
