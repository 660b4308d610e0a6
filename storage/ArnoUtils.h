#pragma once
// Small helpers of the table engine: field lists, tab-joined key texts, descriptor names,
// the time-based unique code of new records and the OEM conversion of server scripts.
#include <string>
#include <string_view>

#include "rtl/DateTime.h"
#include "storage/ArnoRecord.h"

namespace vz {

class TArnoCursor;

// Appends to `list`, in the order given, the descriptor of each name of the ';'-separated
// `names` (trimmed of blanks, found ignoring case). Unknown names and BLOB, Memo, FmtMemo
// and Graphic fields are skipped.
void ParseFieldList(TArnoCursor& cursor, std::string_view names, TArnoFieldList& list);

// The characters of `text` from the 1-based `position` up to the next TAB or the end, and
// moves `position` past that TAB.
std::string NextTabToken(std::string_view text, size_t& position);

// `text` with every blank replaced by `replacement`.
std::string ReplaceBlanks(std::string_view text, char replacement);

// An 8-character code in the alphabet 0-9A-Za-z made from `now`: 3 digits of hours since
// 1 November 2000 (modulo 62^3), 2 of seconds within the hour, 3 of hundredths of a second
// times 1922. Codes made within the same hundredth are equal. Any clock value, also before
// 2000, gives characters of the alphabet.
std::string MakeUniqueCode(TDateTime now);
// The same with the current time of the injectable clock.
std::string MakeUniqueCode();

// The Windows-1252 `text` in code page 850, same length.
std::string ConvertToOem(std::string_view text);

}  // namespace vz
