// The language driver byte of a dBase/FoxPro header names the code page of its texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "import/DbfCodePage.h"

namespace vz {
namespace {

// One row of the expected mapping: the language driver byte from the header, and the code page
// number that DbfCodePageFromLanguageDriver must return for it.
struct DriverCase {
  uint8_t id;
  // Zero never appears here, because the second test uses 0 as the answer for every unlisted id.
  int codePage;
  const char* language;  // as the published list of code page marks names it
};

// Transcribed from the published list of dBase and FoxPro code page marks, one entry per line
// so that two entries traded between lines stand out.
const DriverCase kDrivers[] = {
    {0x01, 437, "U.S. MS-DOS"},
    {0x02, 850, "International MS-DOS"},
    {0x03, 1252, "Windows ANSI"},
    {0x04, 10000, "Standard Macintosh"},
    {0x08, 865, "Danish OEM"},
    {0x09, 437, "Dutch OEM"},
    {0x0A, 850, "Dutch OEM (secondary)"},
    {0x0B, 437, "Finnish OEM"},
    {0x0D, 437, "French OEM"},
    {0x0E, 850, "French OEM (secondary)"},
    {0x0F, 437, "German OEM"},
    {0x10, 850, "German OEM (secondary)"},
    {0x11, 437, "Italian OEM"},
    {0x12, 850, "Italian OEM (secondary)"},
    {0x13, 932, "Japanese Shift-JIS"},
    {0x14, 850, "Spanish OEM (secondary)"},
    {0x15, 437, "Swedish OEM"},
    {0x16, 850, "Swedish OEM (secondary)"},
    {0x17, 865, "Norwegian OEM"},
    {0x18, 437, "Spanish OEM"},
    {0x19, 437, "English OEM (Britain)"},
    {0x1A, 850, "English OEM (Britain, secondary)"},
    {0x1B, 437, "English OEM (U.S.)"},
    {0x1C, 863, "French OEM (Canada)"},
    {0x1D, 850, "French OEM (secondary)"},
    {0x1F, 852, "Czech OEM"},
    {0x22, 852, "Hungarian OEM"},
    {0x23, 852, "Polish OEM"},
    {0x24, 860, "Portuguese OEM"},
    {0x25, 850, "Portuguese OEM (secondary)"},
    {0x26, 866, "Russian OEM"},
    {0x37, 850, "English OEM (U.S., secondary)"},
    {0x40, 852, "Romanian OEM"},
    {0x4D, 936, "Chinese GBK (PRC)"},
    {0x4E, 949, "Korean (ANSI/OEM)"},
    {0x4F, 950, "Chinese Big5 (Taiwan)"},
    {0x50, 874, "Thai (ANSI/OEM)"},
    {0x57, 1252, "Current ANSI code page"},
    {0x58, 1252, "Western European ANSI"},
    {0x59, 1252, "Spanish ANSI"},
    {0x64, 852, "Eastern European MS-DOS"},
    {0x65, 866, "Russian MS-DOS"},
    {0x66, 865, "Nordic MS-DOS"},
    {0x67, 861, "Icelandic MS-DOS"},
    {0x6A, 737, "Greek MS-DOS (437G)"},
    {0x6B, 857, "Turkish MS-DOS"},
    {0x6C, 863, "French-Canadian MS-DOS"},
    {0x78, 950, "Taiwan Big 5"},
    {0x79, 949, "Hangul (Wansung)"},
    {0x7A, 936, "PRC GBK"},
    {0x7B, 932, "Japanese Shift-JIS"},
    {0x7C, 874, "Thai Windows/MS-DOS"},
    {0x7D, 1255, "Hebrew Windows"},
    {0x7E, 1256, "Arabic Windows"},
    {0x86, 737, "Greek OEM"},
    {0x87, 852, "Slovenian OEM"},
    {0x88, 857, "Turkish OEM"},
    {0xC8, 1250, "Eastern European Windows"},
    {0xC9, 1251, "Russian Windows"},
    {0xCA, 1254, "Turkish Windows"},
    {0xCB, 1253, "Greek Windows"},
    {0xCC, 1257, "Baltic Windows"},
};

// Several ids share one code page; 0x13 and 0x7B both give 932, for example. For that reason each
// id is checked on its own.
TEST(DbfCodePageTest, EveryPublishedDriverNamesItsCodePage) {
  for (const DriverCase& c : kDrivers) {
    // The language text labels a failure, since the id alone would not show which row was wrong.
    SCOPED_TRACE(c.language);
    EXPECT_EQ(DbfCodePageFromLanguageDriver(c.id), c.codePage);
  }
}

// Walks all 256 byte values and requires 0 for each id absent from kDrivers, so no code page is
// named outside the listed ids. Among those that must give 0 are 0x00, 0x05 and 0x20.
TEST(DbfCodePageTest, OtherIdsNameNoCodePage) {
  // The counter is an int so that it can pass 0xFF and stop; a uint8_t counter would wrap to 0 and
  // never end.
  for (int id = 0; id <= 0xFF; ++id) {
    const bool listed = std::any_of(std::begin(kDrivers), std::end(kDrivers),
                                    [id](const DriverCase& c) { return c.id == id; });
    if (!listed) {
      EXPECT_EQ(DbfCodePageFromLanguageDriver(static_cast<uint8_t>(id)), 0) << "id " << id;
    }
  }
}

}  // namespace
}  // namespace vz
