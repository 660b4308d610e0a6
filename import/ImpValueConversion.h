#pragma once
// How the import component reads a resolved text for its target field: encoded values are
// decoded first, whole numbers are left for the field to read, decimal numbers lose thousand
// separators and the currency symbol and are read with the data formats' decimal separator,
// dates and times are read through a mask built from the date order and separators, and
// Boolean words are matched with case.
#include <string>

#include "import/ImpDataFormats.h"
#include "rtl/Variant.h"

namespace vz {

class TField;

// "HH", the time separator, "NN", the time separator, "SS" (a null separator adds nothing).
std::string ImpTimeMask(const TImpDataFormats& formats);
// CustomDateTimeFormat upper-cased when set; otherwise the date parts in DateOrder with the date
// separator between them, a blank and ImpTimeMask ("DD/MM/YYYY HH:NN:SS").
std::string ImpDateTimeMask(const TImpDataFormats& formats);

// What an encoded source's `value` stands for in `field`: a text "[CDATA[...]" decoded from
// base64 without its first 7 characters and its last one; otherwise, for a blob field, the
// whole text decoded; otherwise `value` itself.
Variant DecodeEncodedImpValue(const Variant& value, const TField& field);

// The value `value` (its text not empty) becomes for `field`. A text equal to the field's name
// (a header row read as data) or blank becomes 0 for number and date fields. Raises
// EConvertError for a decimal number, date or time that cannot be read, so the row fails.
Variant ConvertImpValue(const Variant& value, const TField& field, const TImpDataFormats& formats);

}  // namespace vz
