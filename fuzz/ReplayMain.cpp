// Replays every file of the corpus folders given on the command line through the fuzz
// entry point, so the committed corpus is checked on every test run without libFuzzer.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "PrivateHome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  // Static, so that it outlives the application object a target keeps for the whole run.
  static const vz::test::PrivateHome home;
  size_t replayed = 0;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path folder(argv[i]);
    if (!std::filesystem::is_directory(folder)) {
      std::fprintf(stderr, "corpus folder missing: %s\n", argv[i]);
      return 1;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      ++replayed;
    }
  }
  std::printf("replayed %zu inputs\n", replayed);
  return 0;
}
