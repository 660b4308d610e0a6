#pragma once
// Conversions between texts and stored values of the table engine: locate keys, filters,
// ranges and refreshes store texts into slots; LIKE filters and server scripts read values
// as text. Neither direction fails: a text that does not convert stores the zero value, a
// value without text reads "Not Found".
#include <string>
#include <string_view>

#include "rtl/FormatSettings.h"
#include "storage/ArnoRecord.h"

namespace vz {

class TArnoEntry;

// The text of types that have none (Unknown, BLOB, Graphic).
constexpr const char* kNotFoundText = "Not Found";

// Writes the stored form of `text` into `slot` (Windows-1252 text; numbers, dates and times
// read under `fs`). The slot's old heap value is freed first; an empty text leaves the zero
// value. Booleans are true for "TRUE", "YES", "T", "1" (any case) and C4 C0 hex; SmallStr and
// String keep the first Size characters; BLOB, Graphic and Unknown store nothing.
void TextToFieldValue(uint8_t* slot, std::string_view text, const TArnoField& field,
                      const TFormatSettings& fs = TFormatSettings::Italian());

// The text of the value in `record`: numbers in decimal, Booleans "Yes"/"No", floats with
// "0.######", dates and times by `fs` (or "yyyy/mm/dd" and "yyyy/mm/dd hh:nn:ss" with
// `fixedFormats`; no date, midnight and date-time 0 give an empty text), texts as stored.
std::string FieldValueToText(const uint8_t* record, const TArnoField& field, bool fixedFormats,
                             const TFormatSettings& fs = TFormatSettings::Italian());

// The same for an entry: its backup when `oldValues` is set and it has one, else its record.
// A dead entry reads an empty text.
std::string FieldValueToText(const TArnoField& field, const TArnoEntry& entry, bool fixedFormats,
                             bool oldValues,
                             const TFormatSettings& fs = TFormatSettings::Italian());

}  // namespace vz
