#pragma once
// TArnoMask: the LIKE mask of the filter language. '%' and '*' stand for any run of characters,
// '?' and '_' for one character; everything else is a literal compared without regard to case
// (Windows-1252 upper-casing). A '?' right after a run ("*?") adds nothing, so it equals "*".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

class TArnoMask {
 public:
  // Most items that may follow a run: the limit keeps any mask's matching cost bounded.
  static constexpr int kMaxSkips = 30;

  // Builds the items; raises Exception "'<mask>' is an invalid mask at (<n>)" when a 31st run
  // would be added, n being the 1-based position of the character that adds it (the length + 1
  // for the end of the mask).
  explicit TArnoMask(std::string_view mask);

  // Whether the whole text is consumed by the items. Costs at most items x text length steps:
  // a failed item only restarts the latest run one character further on.
  bool Matches(std::string_view text) const;

 private:
  struct Item {
    bool skip;     // any run of characters may come before it
    bool any;      // any one character, else the literal
    char literal;  // upper-cased; 0 for the end of the text
  };

  std::vector<Item> items_;
};

}  // namespace vz
