/*
 * Fills the import's reading formats from a regional settings record; the constructor and later
 * reloads both go through LoadRegionalSettings.
 */
#include "import/ImpDataFormats.h"

namespace vz {

TImpDataFormats::TImpDataFormats(const TFormatSettings& regional) {
  LoadRegionalSettings(regional);
}

void TImpDataFormats::LoadRegionalSettings(const TFormatSettings& regional) {
  DateOrder = doMDY;
  DateSeparator = regional.DateSeparator;
  TimeSeparator = regional.TimeSeparator;
  DecimalSeparator = regional.DecimalSeparator;
  ThousandSeparator = regional.ThousandSeparator;
  CurrencyString = regional.CurrencyString;
  // For example, "dd/MM/yyyy" sets both flags, and "d/M/yy" clears both.
  FourDigitYear = regional.ShortDateFormat.find("yyyy") != std::string::npos;
  LeadingZerosInDate = regional.ShortDateFormat.find("dd") != std::string::npos;
  CustomDateTimeFormat.clear();
}

}  // namespace vz
