/*
 * Converts between the descriptor text of a table file and the field descriptors used for
 * in-memory records. Parsing splits the text at item separators and reads each item's optional
 * table prefix, name, type letter and size. It then lays the slots out one after another, so each
 * field's offset is the sum of the earlier widths. Building works the other way, from field
 * definitions, and ends the text with a terminator; EmptyTableImage puts a little-endian header in
 * front of that text. Type letters and slot widths come from the ArnoFieldType functions.
 */
#include "storage/ArnoDescriptors.h"

#include "db/FieldDefs.h"
#include "rtl/Exception.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "storage/ArnoStoreError.h"
#include "storage/ArnoTableFormat.h"
#include "storage/ArnoUtils.h"

namespace vz {
namespace {

// Parsed fields of these numeric types get RightAligned set.
bool IsRightAlignedType(TArnoFieldType code) {
  return code == TArnoFieldType::SmallInt || code == TArnoFieldType::Integer ||
         code == TArnoFieldType::Double || code == TArnoFieldType::Currency ||
         code == TArnoFieldType::AutoInc;
}

// Any letter not listed is a SmallStr whose size is encoded in the letter itself, and
// ParseTypeAndSize checks that size.
TArnoFieldType LetterCode(char letter) {
  switch (letter) {
    case 'l':
      return TArnoFieldType::SmallInt;
    case 'i':
      return TArnoFieldType::Integer;
    case 'b':
      return TArnoFieldType::Boolean;
    case 'f':
      return TArnoFieldType::Double;
    case 'c':
      return TArnoFieldType::Currency;
    case 'd':
      return TArnoFieldType::Date;
    case 'v':
      return TArnoFieldType::Time;
    case 't':
      return TArnoFieldType::DateTime;
    case 'a':
      return TArnoFieldType::AutoInc;
    case 's':
      return TArnoFieldType::String;
    case 'o':
      return TArnoFieldType::BLOB;
    case 'm':
      return TArnoFieldType::Memo;
    case 'r':
      return TArnoFieldType::FmtMemo;
    case 'g':
      return TArnoFieldType::Graphic;
    default:
      return TArnoFieldType::SmallStr;
  }
}

// Fills type and size from the text after the blank.
void ParseTypeAndSize(std::string_view typeText, TArnoField& field) {
  if (typeText.empty()) throw EArnoStoreError(kMsgFieldSection);
  char letter = typeText[0];
  field.TypeCode = LetterCode(letter);
  int size = 0;
  if (field.TypeCode == TArnoFieldType::SmallStr) {
    auto code = static_cast<uint8_t>(letter);
    // Digits give sizes 0 to 9, and capitals run from 'A' = 65 - 55 = 10 to 'Z' = 35. A lowercase
    // size letter such as 'e' gives 46 and is rejected.
    size = code <= '9' ? code - '0' : code - 55;
    // Any other letter is a size digit; one outside 0..35 would make a slot of no sense.
    if (size < 0 || size > kMaxSmallStrSize) throw EArnoStoreError(kMsgCorruption);
  } else if (field.TypeCode == TArnoFieldType::String) {
    std::string digits(typeText.substr(1));
    // An 's' with no digits, as in "Name s", gets the default size 100.
    int32_t value = kDefaultStringSize;
    if (!digits.empty() && !TryStrToInt(digits, value)) throw EArnoStoreError(kMsgCorruption);
    // Values of a String are at most 8191 characters; a larger declared size is damage.
    if (value < 0 || value > kMaxStringLength) throw EArnoStoreError(kMsgCorruption);
    size = value;
  }
  // Types other than SmallStr and String keep size 0, and any text after their letter is ignored.
  field.Size = static_cast<uint16_t>(size);
}

// Parses "prefix.name letter[size]".
void ParseItem(std::string_view item, TArnoField& field) {
  // Only the first blank and the first dot split the item: "ord.Qty i" gives prefix "ord", name
  // "Qty" and Integer. With no dot the own table prefix is used.
  size_t blank = item.find(' ');
  if (blank == std::string_view::npos) throw EArnoStoreError(kMsgFieldSection);
  std::string_view namePart = item.substr(0, blank);
  size_t dot = namePart.find('.');
  if (dot == std::string_view::npos) {
    field.TablePrefix = kOwnTablePrefix;
    field.Name = std::string(namePart);
  } else {
    field.TablePrefix = std::string(namePart.substr(0, dot));
    field.Name = std::string(namePart.substr(dot + 1));
  }
  ParseTypeAndSize(item.substr(blank + 1), field);
}

}  // namespace

std::vector<TArnoField> ParseDescriptorText(std::string_view text, int32_t fieldCount) {
  // Every item takes at least three bytes, so this bounds the count before any allocation.
  if (fieldCount < 0) throw EArnoStoreError(kMsgCorruption);
  if (fieldCount > static_cast<int64_t>(text.size()) / kMinItemSize) {
    throw EArnoStoreError(kMsgFieldSection);
  }
  std::vector<TArnoField> fields;
  fields.reserve(static_cast<size_t>(fieldCount));
  size_t pos = 0;
  int32_t offset = 0;
  // The widths add up into offsets. An Integer (4 bytes), a SmallStr of size 5 (6 bytes) and a
  // String (8 bytes on a 64-bit build) get offsets 0, 4 and 10, for an 18-byte record.
  for (int32_t i = 0; i < fieldCount; ++i) {
    size_t separator = text.find(static_cast<char>(kItemSeparator), pos);
    // A missing separator means fewer items than fieldCount, and a separator right at pos means an
    // empty item; both are rejected.
    if (separator == std::string_view::npos || separator == pos) {
      throw EArnoStoreError(kMsgFieldSection);
    }
    TArnoField field;
    ParseItem(text.substr(pos, separator - pos), field);
    field.Width = static_cast<uint16_t>(SlotWidth(field.TypeCode, field.Size));
    field.Offset = offset;
    field.RightAligned = IsRightAlignedType(field.TypeCode);
    offset += field.Width;
    fields.push_back(std::move(field));
    pos = separator + 1;
  }
  return fields;
}

std::string BuildDescriptorText(const TFieldDefs& defs) {
  std::string text;
  for (int i = 0; i < defs.Count(); ++i) {
    const TFieldDef& def = *defs.Items(i);
    // This check stops the builder from writing a text that ParseDescriptorText would reject as
    // corrupt.
    if (def.DataType() == ftString && (def.Size() < 0 || def.Size() > kMaxStringLength)) {
      throw EDatabaseError("Field '" + AnsiToUtf8(def.Name()) + "' has an invalid size " +
                           std::to_string(def.Size()));
    }
    TArnoFieldType code = FieldTypeToCode(def.DataType(), def.Size());
    text += std::string(kOwnTablePrefix) + "." + ReplaceBlanks(def.Name(), '_') + " ";
    text += CodeToLetter(code, def.Size());
    // Only String items carry their size in digits; a SmallStr's size is already in its letter.
    if (code == TArnoFieldType::String) text += std::to_string(def.Size());
    text += static_cast<char>(kItemSeparator);
  }
  text += static_cast<char>(kDescriptorTerminator);
  return text;
}

std::string EmptyTableImage(const TFieldDefs& defs) {
  std::string text = BuildDescriptorText(defs);
  // Values are written least significant byte first, whatever the host's byte order.
  auto appendInt32 = [](std::string& out, int32_t value) {
    for (int i = 0; i < 4; ++i)
      out += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
  };
  std::string image;
  // The first value is the whole image's length: the 17 header bytes (four int32 values and one
  // kind byte) plus the text. A 40-byte text gives 57.
  appendInt32(image, static_cast<int32_t>(text.size()) + 17);
  image += static_cast<char>(kKindPlain);
  appendInt32(image, 0);
  // After a zero come the field count and the text length, and then the text itself.
  appendInt32(image, defs.Count());
  appendInt32(image, static_cast<int32_t>(text.size()));
  return image + text;
}

}  // namespace vz
