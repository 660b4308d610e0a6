/*
 * Converts between texts and slot values by field type. TextToFieldValue clears the slot, parses
 * the text with the type's parser and stores a result only when parsing succeeds. FieldValueToText
 * reads the slot and formats it, giving an empty text for dates and times outside the calendar.
 * Date, Time and DateTime pass through a day number and milliseconds in both directions, so a
 * DateTime slot holds day*MSecsPerDay plus the milliseconds.
 */
#include "storage/ArnoValueText.h"

#include <cmath>
#include <cstring>

#include "rtl/DateTime.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "storage/ArnoCursor.h"

namespace vz {
namespace {

bool IsTrueText(std::string_view text) {
  // A text is true only when its upper-case form equals one of these exactly; blanks are not
  // trimmed.
  static constexpr std::string_view kTrue[] = {"TRUE", "\xC4\xC0", "YES", "T", "1"};
  std::string upper = AnsiUpperCase(text);
  for (std::string_view word : kTrue) {
    if (upper == word) return true;
  }
  return false;
}

// Day number and milliseconds of a date-time text, a date or a time; false when it does not
// convert.
bool TextToStamp(const std::string& text, TArnoFieldType code, const TFormatSettings& fs,
                 TTimeStamp& stamp) {
  TDateTime value = 0;
  // The parser is chosen by type, and its result must also convert to a day and milliseconds.
  bool converted = code == TArnoFieldType::Date   ? TryStrToDate(text, value, fs)
                   : code == TArnoFieldType::Time ? TryStrToTime(text, value, fs)
                                                  : TryStrToDateTime(text, value, fs);
  return converted && TryDateTimeToTimeStamp(value, stamp);
}

void StoreStamp(uint8_t* slot, TArnoFieldType code, const TTimeStamp& stamp) {
  if (code == TArnoFieldType::Date) {
    StoreSlot<int32_t>(slot, stamp.Date);
  } else if (code == TArnoFieldType::Time) {
    StoreSlot<int32_t>(slot, stamp.Time);
  } else {
    // Day 2 at 01:00 stores 2*86400000+3600000 = 176400000.
    StoreSlot<double>(slot, static_cast<double>(stamp.Date) * MSecsPerDay + stamp.Time);
  }
}

TDateTime StampToDateTime(int32_t day, int32_t milliseconds) {
  return TimeStampToDateTime(TTimeStamp{milliseconds, day});
}

std::string DateTimeText(double stored, bool fixedFormats, const TFormatSettings& fs) {
  double rounded = std::round(stored);
  // Rounding comes first so that the split is exact; 176400000 splits into day 2 and 3600000
  // milliseconds.
  double day = std::floor(rounded / MSecsPerDay);
  // A value that cannot be split counts as 0, which has no text.
  if (!std::isfinite(day) || day < 1 || day > MaxDayNumber) return {};
  auto milliseconds = static_cast<int32_t>(rounded - day * MSecsPerDay);
  TDateTime value = StampToDateTime(static_cast<int32_t>(day), milliseconds);
  return fixedFormats ? FormatDateTime("yyyy/mm/dd hh:nn:ss", value, fs) : DateTimeToStr(value, fs);
}

}  // namespace

void TextToFieldValue(uint8_t* slot, std::string_view text, const TArnoField& field,
                      const TFormatSettings& fs) {
  // The old heap value is freed before the memset overwrites its reference, so a text that fails
  // to convert or stores nothing leaves a zero slot.
  FreeHeapValue(slot, field.TypeCode);
  std::memset(slot, 0, field.Width);
  if (text.empty()) return;
  std::string owned(text);
  int32_t whole = 0;
  double real = 0;
  TTimeStamp stamp{};
  switch (field.TypeCode) {
    case TArnoFieldType::SmallInt:
      if (TryStrToInt(owned, whole)) StoreSlot<int16_t>(slot, static_cast<int16_t>(whole));
      break;
    case TArnoFieldType::Integer:
    case TArnoFieldType::AutoInc:
      if (TryStrToInt(owned, whole)) StoreSlot<int32_t>(slot, whole);
      break;
    case TArnoFieldType::Boolean:
      // Any text that is not one of the true words stores false, 0.
      StoreSlot<uint16_t>(slot, IsTrueText(text) ? 0xFFFF : 0);
      break;
    case TArnoFieldType::Double:
    case TArnoFieldType::Currency:
      if (TryStrToFloat(owned, real, fs)) StoreSlot<double>(slot, real);
      break;
    case TArnoFieldType::Date:
    case TArnoFieldType::Time:
    case TArnoFieldType::DateTime:
      if (TextToStamp(owned, field.TypeCode, fs, stamp)) StoreStamp(slot, field.TypeCode, stamp);
      break;
    case TArnoFieldType::SmallStr:
      // A shorter text leaves the rest of the slot zero from the memset; a text of Size or more
      // characters fills the slot with no NUL.
      std::memcpy(slot, text.data(), std::min<size_t>(text.size(), field.Size));
      break;
    case TArnoFieldType::String:
      SetStrSlotText(slot, text.substr(0, field.Size));
      break;
    case TArnoFieldType::Memo:
    case TArnoFieldType::FmtMemo:
      SetBlobSlotBytes(slot, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
      break;
    default:
      break;
  }
}

std::string FieldValueToText(const uint8_t* record, const TArnoField& field, bool fixedFormats,
                             const TFormatSettings& fs) {
  const uint8_t* slot = record + field.Offset;
  switch (field.TypeCode) {
    case TArnoFieldType::SmallInt:
      return IntToStr(LoadSlot<int16_t>(slot));
    case TArnoFieldType::Integer:
    case TArnoFieldType::AutoInc:
      return IntToStr(LoadSlot<int32_t>(slot));
    case TArnoFieldType::Boolean:
      return LoadSlot<uint16_t>(slot) != 0 ? "Yes" : "No";
    case TArnoFieldType::Double:
    case TArnoFieldType::Currency:
      return FormatFloat("0.######", LoadSlot<double>(slot), fs);
    case TArnoFieldType::Date: {
      int32_t day = LoadSlot<int32_t>(slot);
      // Days past the calendar (damaged bytes) have no text, as the empty day 0.
      if (day <= 0 || day > MaxDayNumber) return {};
      TDateTime value = StampToDateTime(day, 0);
      return fixedFormats ? FormatDateTime("yyyy/mm/dd", value, fs) : DateToStr(value, fs);
    }
    case TArnoFieldType::Time: {
      int32_t milliseconds = LoadSlot<int32_t>(slot);
      // 0 milliseconds, which is midnight, has no text, the same as the empty value.
      if (milliseconds <= 0 || milliseconds >= MSecsPerDay) return {};
      return TimeToStr(static_cast<double>(milliseconds) / MSecsPerDay, fs);
    }
    case TArnoFieldType::DateTime:
      return DateTimeText(LoadSlot<double>(slot), fixedFormats, fs);
    case TArnoFieldType::SmallStr: {
      std::string_view text(reinterpret_cast<const char*>(slot), field.Size);
      // The text ends at the first NUL, or after Size bytes when there is none.
      return std::string(text.substr(0, std::min(text.size(), text.find('\0'))));
    }
    case TArnoFieldType::String:
      return std::string(StrSlotText(slot));
    case TArnoFieldType::Memo:
    case TArnoFieldType::FmtMemo: {
      std::span<const uint8_t> bytes = BlobSlotBytes(slot);
      return std::string(bytes.begin(), bytes.end());
    }
    default:
      // Types with no text form read kNotFoundText.
      return kNotFoundText;
  }
}

std::string FieldValueToText(const TArnoField& field, const TArnoEntry& entry, bool fixedFormats,
                             bool oldValues, const TFormatSettings& fs) {
  // The backup is used only when it is asked for and present; an entry with no record reads an
  // empty text.
  const uint8_t* record = oldValues && entry.Backup() != nullptr ? entry.Backup() : entry.Data();
  if (record == nullptr) return {};
  return FieldValueToText(record, field, fixedFormats, fs);
}

}  // namespace vz
