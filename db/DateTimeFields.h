#pragma once
// Date and time fields and the conversion between their native values and TDateTime.
#include <string>

#include "db/Field.h"

namespace vz {

// Native value of a date, time or date-time field (ftDate: int32 day number, 1 January of year
// 1 = day 1; ftTime: int32 milliseconds of the day; ftDateTime: double day number * 86,400,000 +
// milliseconds) from a TDateTime. Writes 4 bytes for ftDate/ftTime and 8 for ftDateTime into
// `data`. Raises EConvertError for a date before 1 January of year 1.
void DateTimeToNative(TFieldType type, TDateTime value, void* data);
// TDateTime of a native value (the reverse; a time gets date 0, a date the time 0). Raises
// EConvertError "Invalid date/time value" for native bytes that hold no time stamp: a NaN, a day
// outside 1 January 0001 to 31 December 9999, a time outside the day.
TDateTime NativeToDateTime(TFieldType type, const void* data);

// ftDateTime, and the base of TDateField (ftDate) and TTimeField (ftTime).
class TDateTimeField : public TField {
 public:
  explicit TDateTimeField(TComponent* owner = nullptr, TFieldType dataType = ftDateTime);

  int DataSize() const override { return DataType() == ftDateTime ? 8 : 4; }
  // FormatDateTime pattern for display; empty: the short date (dates), the long time (times),
  // or the short date with the long time when there is one (date-times).
  const std::string& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const std::string& format) { displayFormat_ = format; }

  Variant AsVariant() const override;
  TDateTime AsDateTime() const override;
  void SetAsDateTime(TDateTime value) override;
  double AsFloat() const override { return AsDateTime(); }
  void SetAsFloat(double value) override { SetAsDateTime(value); }
  // The text without DisplayFormat; "" for no value.
  std::string AsString() const override { return GetText(false); }
  // Empty text clears; otherwise read as a date, a time or a date and time under the Italian
  // settings (StrToDate/StrToTime/StrToDateTime, which raise EConvertError).
  void SetAsString(const std::string& value) override;

 protected:
  void SetVarValue(const Variant& value) override;
  std::string GetText(bool displayText) const override;

 private:
  // NativeToDateTime, whose error names this field.
  TDateTime NativeValue(const void* data) const;

  std::string displayFormat_;
};

class TDateField : public TDateTimeField {
 public:
  explicit TDateField(TComponent* owner = nullptr) : TDateTimeField(owner, ftDate) {}
};

class TTimeField : public TDateTimeField {
 public:
  explicit TTimeField(TComponent* owner = nullptr) : TDateTimeField(owner, ftTime) {}
};

}  // namespace vz
