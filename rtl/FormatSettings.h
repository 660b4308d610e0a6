#pragma once
// The number, date and time conventions every text conversion of the program follows. They are
// always handed over explicitly: nothing reads or changes the process locale, so a conversion gives
// the same text on every machine.
#include <array>
#include <string>

namespace vz {

// Texts are Windows-1252 bytes. Member initialisers hold the Italian conventions, so a
// default-constructed value equals TFormatSettings::Italian().
struct TFormatSettings {
  char DecimalSeparator = ',';
  char ThousandSeparator = '.';
  char DateSeparator = '/';
  char TimeSeparator = ':';
  // Format patterns in FormatDateTime's language ("/" and ":" stand for the separators above).
  std::string ShortDateFormat = "dd/mm/yyyy";
  std::string LongDateFormat = "dddd d mmmm yyyy";
  std::string ShortTimeFormat = "hh:nn";
  std::string LongTimeFormat = "hh:nn:ss";
  // Morning and afternoon designators of the 12-hour clock; Italian uses the 24-hour clock and has
  // none.
  std::string TimeAMString;
  std::string TimePMString;
  std::string CurrencyString = "\x80";  // the euro sign in Windows-1252
  int CurrencyDecimals = 2;
  // Index 0 is January.
  std::array<std::string, 12> ShortMonthNames = {"gen", "feb", "mar", "apr", "mag", "giu",
                                                 "lug", "ago", "set", "ott", "nov", "dic"};
  std::array<std::string, 12> LongMonthNames = {"gennaio",   "febbraio", "marzo",    "aprile",
                                                "maggio",    "giugno",   "luglio",   "agosto",
                                                "settembre", "ottobre",  "novembre", "dicembre"};
  // Index 0 is Sunday. "\xEC" is "ì" in Windows-1252.
  std::array<std::string, 7> ShortDayNames = {"dom", "lun", "mar", "mer", "gio", "ven", "sab"};
  std::array<std::string, 7> LongDayNames = {
      "domenica", "luned\xEC", "marted\xEC", "mercoled\xEC", "gioved\xEC", "venerd\xEC", "sabato"};
  // A two-digit year is placed in the hundred years that start this many years before the current
  // year (window 50 in 2026: 76..99 are 1976..1999, 00..75 are 2000..2075); 0 means the current
  // century.
  int TwoDigitYearCenturyWindow = 50;

  // Returns the Italian conventions; the object lives for the whole program. Inline: every
  // conversion without settings of its own asks for them.
  static const TFormatSettings& Italian() {
    static const TFormatSettings settings;
    return settings;
  }
};

}  // namespace vz
