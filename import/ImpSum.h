#pragma once
// The summary properties of a workbook (title, author, dates, counts), read from the
// "\005SummaryInformation" stream of its compound file.
#include <cstdint>
#include <span>
#include <string>

#include "rtl/DateTime.h"

namespace vz {

// Texts are the file's 8-bit bytes as stored, without a code-page conversion.
struct TImpSummaryInformation {
  std::string Author;
  std::string Comments;
  std::string Keywords;
  std::string LastAuthor;
  std::string RevNumber;
  std::string Subject;
  std::string Template;
  std::string Title;
  int CharCount = 0;
  int EditTime = 0;  // the minute (0 to 59) of the stored editing time
  int PageCount = 0;
  int WordCount = 0;
  TDateTime Created = 0;
  TDateTime LastPrinted = 0;
  TDateTime LastSaved = 0;

  // Copies all fifteen values.
  void Assign(const TImpSummaryInformation& source) { *this = source; }
};

// Fills `info` from the bytes of a summary property set stream. Properties of unknown
// identifiers or types are passed over. Damaged offsets or counts end the reading: the values
// read before stay, and nothing is raised.
void ReadSummaryInformation(std::span<const std::uint8_t> stream, TImpSummaryInformation& info);

// The local date-time of a file time (100-ns ticks since 1 January 1601, UTC), truncated to
// two seconds; 0 when the local date falls outside 1980-2107.
TDateTime FileTimeToDateTime(std::uint64_t fileTime);

}  // namespace vz
