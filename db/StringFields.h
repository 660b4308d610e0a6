#pragma once
// Text fields: 8-bit Windows-1252 text (TStringField, TGuidField) and UTF-16 text
// (TWideStringField).
#include <string>

#include "db/Field.h"

namespace vz {

// ftString: Size() characters at most; native value Size() + 1 bytes ending
// with a zero byte. Writing a longer text keeps its first Size() characters.
class TStringField : public TField {
 public:
  explicit TStringField(TComponent* owner = nullptr, TFieldType dataType = ftString);

  int DataSize() const override { return Size() + 1; }
  Variant AsVariant() const override;
  std::string AsString() const override;
  void SetAsString(const std::string& value) override;
  int32_t AsInteger() const override;
  void SetAsInteger(int32_t value) override { SetAsString(std::to_string(value)); }
  int64_t AsLargeInt() const override;
  void SetAsLargeInt(int64_t value) override { SetAsString(std::to_string(value)); }
  double AsFloat() const override;
  void SetAsFloat(double value) override;
  bool AsBoolean() const override;
  void SetAsBoolean(bool value) override { SetAsString(value ? "T" : "F"); }
  TDateTime AsDateTime() const override;
  void SetAsDateTime(TDateTime value) override;

 protected:
  void SetVarValue(const Variant& value) override;
};

// ftGuid: the 38-character text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
class TGuidField : public TStringField {
 public:
  explicit TGuidField(TComponent* owner = nullptr);
};

// ftWideString: Size() characters of UTF-16 text; the native value is a std::u16string.
class TWideStringField : public TField {
 public:
  explicit TWideStringField(TComponent* owner = nullptr);

  // The engine's cell size: 2 * (Size() + 1) bytes.
  int DataSize() const override { return 2 * (Size() + 1); }
  Variant AsVariant() const override;
  // 8-bit conversions go through Windows-1252.
  std::string AsString() const override;
  void SetAsString(const std::string& value) override;
  std::u16string AsWideString() const;
  void SetAsWideString(const std::u16string& value);

 protected:
  void SetVarValue(const Variant& value) override;
};

}  // namespace vz
