/*
 * Converts TDateTime values to and from the engine's native date, time and date-time bytes, and
 * builds the date and time field classes on that conversion. A read goes from GetData to
 * NativeValue, which renames a conversion error after the field, and then to a variant, a number
 * or text. A write goes through DateTimeToNative and then SetData. Text is read and formatted
 * under the Italian settings, and DisplayFormat applies only to display text.
 */
#include "db/DateTimeFields.h"

#include <cmath>
#include <cstring>

#include "rtl/Exception.h"

namespace vz {

namespace {

constexpr double kMsPerDay = 86400000.0;
constexpr const char* kInvalidValue = "Invalid date/time value";

}  // namespace

// The value is split into a day number and milliseconds once; ftDate and ftTime keep one half, and
// every other type stores both halves as one double.
void DateTimeToNative(TFieldType type, TDateTime value, void* data) {
  const TTimeStamp stamp = DateTimeToTimeStamp(value);
  if (type == ftDate) {
    std::memcpy(data, &stamp.Date, 4);
  } else if (type == ftTime) {
    std::memcpy(data, &stamp.Time, 4);
  } else {
    const double ms = static_cast<double>(stamp.Date) * kMsPerDay + stamp.Time;
    std::memcpy(data, &ms, 8);
  }
}

TDateTime NativeToDateTime(TFieldType type, const void* data) {
  // Whichever member the field type does not read keeps its value from this initializer.
  TTimeStamp stamp{0, DateDelta};
  if (type == ftDate) {
    std::memcpy(&stamp.Date, data, 4);
  } else if (type == ftTime) {
    std::memcpy(&stamp.Time, data, 4);
  } else {
    double ms = 0;
    std::memcpy(&ms, data, 8);
    // Example: ms = 129,600,000 gives days = 1 and Time = 129,600,000 - 86,400,000 = 43,200,000,
    // which is noon of day 1.
    const double days = std::floor(ms / kMsPerDay);
    // Native bytes may come from outside (a table or a data stream): NaN and day counts beyond
    // the calendar are no time stamp, and converting them to int would be undefined.
    if (!(days >= 1 && days <= MaxDayNumber)) throw EConvertError(kInvalidValue);
    stamp.Date = static_cast<int32_t>(days);
    stamp.Time = static_cast<int32_t>(ms - days * kMsPerDay);
  }
  // A day past 9999 would make a value the calendar routines cannot split or show.
  if (stamp.Date < 1 || stamp.Date > MaxDayNumber || stamp.Time < 0 || stamp.Time >= MSecsPerDay)
    throw EConvertError(kInvalidValue);
  return TimeStampToDateTime(stamp);
}

TDateTimeField::TDateTimeField(TComponent* owner, TFieldType dataType) : TField(owner, dataType) {}

TDateTime TDateTimeField::NativeValue(const void* data) const {
  try {
    return NativeToDateTime(DataType(), data);
  } catch (const EConvertError&) {
    throw EConvertError(std::string(kInvalidValue) + " for field '" + FieldName() + "'");
  }
}

TDateTime TDateTimeField::AsDateTime() const {
  unsigned char data[8] = {};
  // A field with no value reads as 0.0 instead of raising.
  return GetData(data) ? NativeValue(data) : 0.0;
}

void TDateTimeField::SetAsDateTime(TDateTime value) {
  unsigned char data[8] = {};
  DateTimeToNative(DataType(), value, data);
  SetData(data);
}

Variant TDateTimeField::AsVariant() const {
  unsigned char data[8] = {};
  if (!GetData(data)) return Variant::Null();
  return Variant::FromDate(NativeValue(data));
}

void TDateTimeField::SetVarValue(const Variant& value) {
  // Null and Empty never reach this method because SetAsVariant clears the field first, so any
  // conversion error here comes from ToDate.
  SetAsDateTime(value.ToDate());
}

void TDateTimeField::SetAsString(const std::string& value) {
  if (value.empty()) {
    Clear();
  } else if (DataType() == ftDate) {
    SetAsDateTime(StrToDate(value));
  } else if (DataType() == ftTime) {
    SetAsDateTime(StrToTime(value));
  } else {
    SetAsDateTime(StrToDateTime(value));
  }
}

std::string TDateTimeField::GetText(bool displayText) const {
  unsigned char data[8] = {};
  if (!GetData(data)) return {};
  const TDateTime value = NativeValue(data);
  const TFormatSettings& fs = TFormatSettings::Italian();
  // Display text uses DisplayFormat when one is set; edit text, and display text with an empty
  // format, fall back to the default pattern for the type.
  if (displayText && !displayFormat_.empty()) return FormatDateTime(displayFormat_, value, fs);
  if (DataType() == ftDate) return FormatDateTime(fs.ShortDateFormat, value, fs);
  if (DataType() == ftTime) return FormatDateTime(fs.LongTimeFormat, value, fs);
  return DateTimeToStr(value, fs);
}

}  // namespace vz
