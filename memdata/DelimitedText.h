#pragma once
// The text of a batch file: lines of values separated by one delimiter character, no quoting.
//
// File layout:
//   bytes 0-2    optional UTF-8 byte-order mark EF BB BF: the rest is UTF-8 (an editor saved
//                the file); without it the whole file is Windows-1252
//   line 1       the column names, joined by the delimiter
//   lines 2..    one row each: the values of the columns in the same order
//   line ends    CR LF when written; read as CR LF, a CR alone or an LF alone; a final line
//                break adds no empty line
// Text files hold no zero byte; one is taken as a damaged or foreign file.
#include <string>
#include <string_view>
#include <vector>

#include "rtl/ByteBlock.h"

namespace vz {

// The decoded lines of a batch file. The views point into the text the object owns.
class DelimitedText {
 public:
  // Decodes `bytes` (see the layout above) and splits them into lines. Raises EDatabaseError
  // 'File "<sourceName>" is not a text file (zero byte at offset <n>)' when a zero byte occurs.
  // Characters of a UTF-8 file that Windows-1252 lacks, and invalid UTF-8, become '?'.
  DelimitedText(std::string_view bytes, const std::string& sourceName);
  // The same, taking over `bytes` (no copy of a text without byte-order mark).
  DelimitedText(ByteBlock&& bytes, const std::string& sourceName);
  DelimitedText(const DelimitedText&) = delete;
  DelimitedText& operator=(const DelimitedText&) = delete;

  // The lines in file order, without their line breaks; empty for an empty file.
  const std::vector<std::string_view>& Lines() const { return lines_; }

 private:
  bool DecodeUtf8(std::string_view bytes, const std::string& sourceName);
  void SplitLines(std::string_view text);

  ByteBlock bytes_;    // the text when it is the bytes taken over
  std::string owned_;  // else the text: a copy, or the conversion of a UTF-8 file
  std::vector<std::string_view> lines_;
};

// Splits one line into its tokens at `delimiter`, into `tokens` (cleared first; the views point
// into `line`). A delimiter at the very end adds no empty token, two adjacent delimiters give an
// empty one, and an empty line has no tokens.
void SplitDelimitedLine(std::string_view line, char delimiter,
                        std::vector<std::string_view>& tokens);

// The number of tokens SplitDelimitedLine gives for `line`, without making them.
std::size_t DelimitedTokenCount(std::string_view line, char delimiter);

// Appends `value` to `out` with every TAB, CR and LF replaced by a blank, so that a value can
// neither split its line's columns nor its row.
void AppendDelimitedValue(std::string& out, std::string_view value);

}  // namespace vz
