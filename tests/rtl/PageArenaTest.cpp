#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "rtl/PageArena.h"

namespace vz {
namespace {

constexpr std::size_t kMiB = std::size_t(1) << 20;

struct Case {
  const char* what;
  std::size_t expected;   // what the owner announces before the first piece
  std::size_t pieceSize;  // every piece but the one large piece in the middle
  std::size_t count;
  std::size_t largeSize;  // 0: none
};

// Pieces on ordinary pages only, on huge pages up to an expectation met or missed by far, in
// sizes that leave blocks' tails unused, and one piece larger than a whole block.
const Case kCases[] = {
    {"no expectation, small pieces", 0, 160, 60000, 0},
    {"expectation met", 7 * kMiB, 24 * 1024, 300, 0},
    {"expectation far too high", 300 * kMiB, 1000, 3000, 0},
    {"expectation below the use", 3 * kMiB, 333, 40000, 0},
    {"one piece larger than a block", 5 * kMiB, 4096, 1000, 9 * kMiB + 5},
};

TEST(PageArenaTest, PiecesAreZeroedAlignedAndDistinctAcrossBlocks) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    PageArena arena;
    for (int round = 0; round < 2; ++round) {  // a reset arena serves as a fresh one
      arena.Expect(c.expected);
      std::vector<std::pair<std::uint8_t*, std::size_t>> pieces;
      bool zeroed = true, aligned = true;
      for (std::size_t i = 0; i < c.count; ++i) {
        const std::size_t size = c.largeSize != 0 && i == c.count / 2 ? c.largeSize : c.pieceSize;
        auto* piece = static_cast<std::uint8_t*>(arena.Allocate(size));
        zeroed = zeroed && piece[0] == 0 && piece[size / 2] == 0 && piece[size - 1] == 0;
        aligned = aligned &&
                  reinterpret_cast<std::uintptr_t>(piece) % __STDCPP_DEFAULT_NEW_ALIGNMENT__ == 0;
        std::memset(piece, static_cast<int>(i % 251) + 1, size);
        pieces.emplace_back(piece, size);
      }
      EXPECT_TRUE(zeroed);
      EXPECT_TRUE(aligned);
      // A piece overlapping another would have lost some of its bytes to the later one.
      bool kept = true;
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto [piece, size] = pieces[i];
        const auto mark = static_cast<std::uint8_t>(i % 251 + 1);
        kept = kept && piece[0] == mark && piece[size / 2] == mark && piece[size - 1] == mark;
      }
      EXPECT_TRUE(kept);
      arena.Reset();
    }
  }
}

}  // namespace
}  // namespace vz
