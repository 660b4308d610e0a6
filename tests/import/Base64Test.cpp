/*
 * Tests DecodeBase64 on groups of four characters. Padding ends a group, and a group that opens
 * with "=" yields nothing. A tail shorter than four is dropped. Characters outside the alphabet,
 * blanks included, still take their place in a group and change its bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "import/Base64.h"

namespace vz {
namespace {

using namespace std::string_literals;

TEST(Base64Test, DecodesWholeGroupsOfFour) {
  struct Case {
    const char* what;
    std::string text;
    std::string bytes;
  };
  const Case kCases[] = {
      {"three bytes", "TWFu", "Man"},
      {"two bytes", "TWE=", "Ma"},
      {"one byte", "TQ==", "M"},
      {"third '=' ends the group whatever follows", "TQ=A", "M"},
      {"a group opening with '=' gives nothing", "=AAATWFu", "Man"},
      {"a tail shorter than four is ignored", "TWFuTW", "Man"},
      {"empty", "", ""},
      {"every character of the alphabet",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/",
       "\x00\x10\x83\x10\x51\x87\x20\x92\x8B\x30\xD3\x8F\x41\x14\x93\x51\x55\x97\x61\x96\x9B\x71"
       "\xD7\x9F\x82\x18\xA3\x92\x59\xA7\xA2\x9A\xAB\xB2\xDB\xAF\xC3\x1C\xB3\xD3\x5D\xB7\xE3\x9E"
       "\xBB\xF3\xDF\xBF"s},
      {"bytes with the high bit", "AP+A", "\x00\xFF\x80"s},
      // An outside character is 99 (binary 1100011): neither skipped nor cut to six bits.
      {"outside character first", "*AAA", "\x8C\x00\x00"s},
      {"outside character second", "A*AA", "\x06\x30\x00"s},
      {"outside character last", "AAA*", "\x00\x00\x63"s},
      {"a blank is outside too", "TW u", "Mx\xEE"},
  };
  // The case description goes with each failure, since a byte string alone is hard to tell apart.
  for (const Case& c : kCases) EXPECT_EQ(DecodeBase64(c.text), c.bytes) << c.what;
}

}  // namespace
}  // namespace vz
