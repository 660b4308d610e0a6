#pragma once
// The two text routines behind REPLACESTR and DATETIMEFROMSTRING; the import's value conversion
// reads date and time fields with DateTimeFromText as well.
#include <string>

#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"

namespace vz {

// Returns `text` with the first (or, with `replaceAll`, every) occurrence of `pattern` replaced
// by `replacement`. With `ignoreCase` the search compares Windows-1252 upper case while the
// pieces copied keep their case. An empty pattern is never found.
std::string ReplaceText(const std::string& text, const std::string& pattern,
                        const std::string& replacement, bool ignoreCase, bool replaceAll);

// Reads a date and/or time from `value` laid out by `mask`, whose letters D, M, Y, H, N and S
// mark the day, month, year, hour, minute and second; blanks, "/", ":" and the two separators
// part the fields, and a field written shorter than its mask letters still lines up (5/3/2004
// reads with DD/MM/YYYY). A month of three or more letters is matched against the English and
// `fs` month names; two-digit years go through fs.TwoDigitYearCenturyWindow and the clock.
// Returns the date plus the time of day, or 0 when the value holds neither. Raises
// EConvertError for a day, year, hour, minute or second that is no whole number, for a date
// that does not exist and for an hour of 24.
TDateTime DateTimeFromText(const std::string& value, const std::string& mask, char separator1,
                           char separator2, const TFormatSettings& fs);

}  // namespace vz
