#pragma once
// How the import component reads text as dates, numbers and Booleans: the date order and
// separators, the number separators and currency symbol, and the words for true and false.
#include <cstdint>
#include <string>

#include "rtl/FormatSettings.h"

namespace vz {

// The letters give the order of month, day and year.
enum TImpDateOrder : std::uint8_t { doMDY, doDMY, doYMD, doYDM, doDYM, doMYD };

class TImpDataFormats {
 public:
  // The regional values of `regional` (LoadRegionalSettings); BooleanTrue "True" and
  // BooleanFalse "False".
  explicit TImpDataFormats(const TFormatSettings& regional = TFormatSettings::Italian());

  TImpDateOrder DateOrder = doMDY;
  char DateSeparator = '/';  // '\0' means none
  char TimeSeparator = ':';  // '\0' means none
  bool FourDigitYear = true;
  bool LeadingZerosInDate = true;  // kept for the stored settings; no conversion reads it
  std::string CustomDateTimeFormat;
  char ThousandSeparator = '.';
  char DecimalSeparator = ',';
  std::string CurrencyString;
  std::string BooleanTrue = "True";
  std::string BooleanFalse = "False";
  // Reload the regional values at the start of each run of the base component.
  bool UseRegionalSettings = false;

  // DateOrder doMDY (the regional order is not consulted), the separators and the currency
  // symbol from `regional`, FourDigitYear and LeadingZerosInDate from whether its short date
  // format contains "yyyy" and "dd" (with case), CustomDateTimeFormat empty. The Boolean words
  // are left alone.
  void LoadRegionalSettings(const TFormatSettings& regional = TFormatSettings::Italian());
  void Assign(const TImpDataFormats& source) { *this = source; }
};

}  // namespace vz
