/*
 * Builds the text fields on TField's raw buffers. TStringField stores a zero-padded 8-bit buffer
 * of DataSize() bytes, and every other type it offers is converted from or to that text.
 * TWideStringField hands a std::u16string to SetData/GetData and converts 8-bit text through
 * AnsiToWide and WideToAnsi. Both cut the text to Size() characters before storing it.
 */
#include "db/StringFields.h"

#include <algorithm>
#include <vector>

#include "rtl/DateTime.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

namespace vz {

TStringField::TStringField(TComponent* owner, TFieldType dataType) : TField(owner, dataType) {
  // The length is 20 characters until SetSize changes it.
  SetSize(20);
}

std::string TStringField::AsString() const {
  return GetDataText();
}

void TStringField::SetAsString(const std::string& value) {
  // The buffer holds Size() + 1 zero bytes, and at most Size() characters are copied into it, so a
  // zero byte always follows the text. With Size 20, a 25-character text keeps its first 20
  // characters and then the terminator.
  std::vector<char> buffer(static_cast<std::size_t>(DataSize()), '\0');
  const std::size_t length = std::min(value.size(), static_cast<std::size_t>(Size()));
  std::copy_n(value.begin(), length, buffer.begin());
  SetData(buffer.data());
}

Variant TStringField::AsVariant() const {
  if (IsNull()) return Variant::Null();
  return Variant::FromAnsi(AsString());
}

void TStringField::SetVarValue(const Variant& value) {
  SetAsString(value.ToAnsi());
}

int32_t TStringField::AsInteger() const {
  return StrToInt(AsString());
}

int64_t TStringField::AsLargeInt() const {
  return StrToInt64(AsString());
}

double TStringField::AsFloat() const {
  return StrToFloat(AsString());
}

void TStringField::SetAsFloat(double value) {
  SetAsString(FloatToStr(value));
}

bool TStringField::AsBoolean() const {
  const std::string text = AsString();
  // True only when the first character is T, t, Y or y. "Yes" and "true" give true; "1" and an
  // empty field give false.
  return !text.empty() && std::string_view("TtYy").find(text[0]) != std::string_view::npos;
}

TDateTime TStringField::AsDateTime() const {
  return StrToDateTime(AsString());
}

void TStringField::SetAsDateTime(TDateTime value) {
  SetAsString(DateTimeToStr(value));
}

TGuidField::TGuidField(TComponent* owner) : TStringField(owner, ftGuid) {
  // 38 characters hold the braced GUID text.
  SetSize(38);
}

TWideStringField::TWideStringField(TComponent* owner) : TField(owner, ftWideString) {
  SetSize(20);
}

std::u16string TWideStringField::AsWideString() const {
  std::u16string value;
  return GetData(&value) ? value : std::u16string();
}

void TWideStringField::SetAsWideString(const std::u16string& value) {
  // The text is cut to Size() UTF-16 code units before storing; with Size 4, "abcdef" is stored as
  // "abcd".
  const std::u16string cut = value.substr(0, static_cast<std::size_t>(Size()));
  SetData(&cut);
}

std::string TWideStringField::AsString() const {
  return WideToAnsi(AsWideString());
}

void TWideStringField::SetAsString(const std::string& value) {
  SetAsWideString(AnsiToWide(value));
}

Variant TWideStringField::AsVariant() const {
  std::u16string value;
  // Returns Null when GetData finds no value; otherwise the UTF-16 text goes into the variant as
  // it is, without passing through Windows-1252.
  if (!GetData(&value)) return Variant::Null();
  return Variant::FromUnicode(value);
}

void TWideStringField::SetVarValue(const Variant& value) {
  SetAsWideString(value.ToUnicode());
}

}  // namespace vz
