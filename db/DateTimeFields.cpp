#include "db/DateTimeFields.h"

#include <cmath>
#include <cstring>

#include "rtl/Exception.h"

namespace vz {

namespace {

constexpr double kMsPerDay = 86400000.0;

}  // namespace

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

bool TryNativeToDateTime(TFieldType type, const void* data, TDateTime& value) {
  // Day numbers the calendar functions handle: 1 January of year 1 to 31 December 9999.
  constexpr double kLastDay = DateDelta + MaxDateTime - 1;
  TTimeStamp stamp{0, DateDelta};
  if (type == ftDate) {
    std::memcpy(&stamp.Date, data, 4);
  } else if (type == ftTime) {
    std::memcpy(&stamp.Time, data, 4);
  } else {
    double ms = 0;
    std::memcpy(&ms, data, 8);
    const double days = std::floor(ms / kMsPerDay);
    // Checked before the conversions: NaN, infinities and huge values fit no integer.
    if (!(days >= 1 && days <= kLastDay)) return false;
    stamp.Date = static_cast<int32_t>(days);
    stamp.Time = static_cast<int32_t>(ms - days * kMsPerDay);
  }
  if (stamp.Date < 1 || stamp.Date > kLastDay || stamp.Time < 0 || stamp.Time >= MSecsPerDay)
    return false;
  value = TimeStampToDateTime(stamp);
  return true;
}

TDateTimeField::TDateTimeField(TComponent* owner, TFieldType dataType) : TField(owner, dataType) {}

TDateTime TDateTimeField::AsDateTime() const {
  unsigned char data[8] = {};
  TDateTime value = 0;
  return GetData(data) && TryNativeToDateTime(DataType(), data, value) ? value : 0.0;
}

void TDateTimeField::SetAsDateTime(TDateTime value) {
  unsigned char data[8] = {};
  DateTimeToNative(DataType(), value, data);
  SetData(data);
}

Variant TDateTimeField::AsVariant() const {
  unsigned char data[8] = {};
  TDateTime value = 0;
  if (!GetData(data) || !TryNativeToDateTime(DataType(), data, value)) return Variant::Null();
  return Variant::FromDate(value);
}

void TDateTimeField::SetVarValue(const Variant& value) {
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
  TDateTime value = 0;
  if (!GetData(data) || !TryNativeToDateTime(DataType(), data, value)) return {};
  const TFormatSettings& fs = TFormatSettings::Italian();
  if (displayText && !displayFormat_.empty()) return FormatDateTime(displayFormat_, value, fs);
  if (DataType() == ftDate) return FormatDateTime(fs.ShortDateFormat, value, fs);
  if (DataType() == ftTime) return FormatDateTime(fs.LongTimeFormat, value, fs);
  return DateTimeToStr(value, fs);
}

}  // namespace vz
