/*
 * Checks TArnoMask, the LIKE pattern matcher: whether each mask matches a whole text, and how
 * masks with more than thirty runs are refused, including the error position.
 */
#include <gtest/gtest.h>

#include <string>

#include "ErrorOf.h"
#include "storage/ArnoMask.h"

namespace vz {
namespace {

TEST(ArnoMaskTest, Matches) {
  struct Case {
    std::string mask;
    std::string text;
    bool matches;
  };
  // Twenty-nine %a runs plus %b make thirty runs, the most allowed.
  const std::string kMany(28, 'a');
  // % and * match any run, including an empty one, and _ matches exactly one character; a ?
  // straight after * still matches empty text. The mask must cover the whole text, and letters
  // compare without case.
  const Case kCases[] = {
      {"ros%", "Rossi", true},
      {"ros%", "ROSSINI", true},
      {"ros%", "Del Rossi", false},
      {"ros", "Rossi", false},
      {"R_ssi", "Russi", true},
      {"R?ssi", "Rssi", false},
      {"%", "", true},
      {"*", "anything", true},
      {"", "", true},
      {"", "a", false},
      {"_", "", false},
      {"*?", "", true},
      {"a*?c", "ac", true},
      {"%%b", "aab", true},
      {"%ab%ab", "aababab", true},
      {"%ab%ab", "aababa", false},
      {"a%b%c", "abcabcab", false},
      {"a%b%c", "aXbYbZc", true},
      {"%ss%", "ROSSI", true},
      {"per\xF9", "PER\xD9", true},  // Windows-1252 upper-casing: ù is Ù
      {"__%", "ab", true},
      {"__%", "a", false},
      // Would take exponential time to reject by trying every choice of runs.
      {"%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%b", kMany + kMany, false},
      {"%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%b", kMany + kMany + "b", true},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(TArnoMask(c.mask).Matches(c.text), c.matches) << c.mask << " / " << c.text;
  }
}

// Thirty %x runs are accepted. A thirty-first run is refused even when it is a bare % or a group
// of *, ? and _.
TEST(ArnoMaskTest, ThirtyRunsAtMost) {
  std::string mask;
  for (int i = 0; i < 30; ++i) mask += "%x";
  EXPECT_TRUE(TArnoMask(mask).Matches(std::string(30, 'x')));
  EXPECT_EQ(ErrorOf([&] { TArnoMask{mask + "%y"}; }),
            "'" + mask + "%y' is an invalid mask at (62)");
  EXPECT_EQ(ErrorOf([&] { TArnoMask{mask + "%"}; }), "'" + mask + "%' is an invalid mask at (62)");
  EXPECT_EQ(ErrorOf([&] { TArnoMask{mask + "**?_"}; }),
            "'" + mask + "**?_' is an invalid mask at (65)");
}

}  // namespace
}  // namespace vz
