/*
 * Decodes one field of a dBase or FoxPro record into a Variant, choosing a binary or a text
 * reading from the field's type letter, length and the table version. Decode cuts the field's
 * bytes out of the record, reads the binary types straight away, and sends the rest through Trim
 * to number, date, time, logical or text parsers. Memo fields go through BlockNumber and the
 * MemoReader callback, and text is converted from the table's code page by Text. The decoder keeps
 * no state across calls besides the version, the code page and the reader fixed at construction.
 */
#include "import/DbfFieldValue.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"

namespace vz {

namespace {

// Julian day number of 30 December 1899, the zero of TDateTime.
constexpr int64_t kJulianDayOfDateZero = 2415019;

// Callers check beforehand that raw holds at least `size` bytes; bytes 01 02 give 0x0201.
uint64_t LittleEndian(std::span<const uint8_t> raw, size_t size) {
  uint64_t value = 0;
  for (size_t i = 0; i < size; ++i) value |= uint64_t(raw[i]) << (8 * i);
  return value;
}

// Bytes 01 02 give 0x0102; the most significant byte comes first.
uint64_t BigEndian(std::span<const uint8_t> raw, size_t size) {
  uint64_t value = 0;
  for (size_t i = 0; i < size; ++i) value = (value << 8) | raw[i];
  return value;
}

std::string_view AsChars(std::span<const uint8_t> raw) {
  return {reinterpret_cast<const char*>(raw.data()), raw.size()};
}

Variant Finite(double value) {
  return std::isfinite(value) ? Variant(value) : Variant::Null();
}

Variant DateTimeValue(double value) {
  return std::isfinite(value) && value >= MinDateTime && value < MaxDateTime
             ? Variant::FromDate(value)
             : Variant::Null();
}

// The order-preserving big-endian form: a positive value has its sign bit flipped, so that
// byte order sorts like the numbers; a negative value has every bit inverted.
double OrderedDouble(std::span<const uint8_t> raw) {
  uint64_t bits = BigEndian(raw, 8);
  // A stored positive has its top bit set, and clearing it restores the double: 1.0 is stored as
  // 0xBFF0000000000000 and read back as 0x3FF0000000000000. A stored negative has its top bit
  // clear, and inverting every bit restores it.
  bits = (bits >> 63) ? bits & ~(uint64_t{1} << 63) : ~bits;
  return std::bit_cast<double>(bits);
}

// A decimal number with '.' as the point whatever the process locale; a text that holds
// more than a number is read as far as it is one. Whole numbers stay integers (64-bit when
// they leave the 32-bit range) unless the field declares decimals.
Variant NumberValue(std::string_view text, uint8_t decimals) {
  // std::from_chars accepts no leading '+', so it is dropped here; a '-' is left for the parsers.
  std::string_view digits = !text.empty() && text[0] == '+' ? text.substr(1) : text;
  // The whole-number path is tried only when the field declares no decimals, and only a text that
  // parses whole as an integer takes it: "42" gives int32 42, "3000000000" gives int64. "12.5" or
  // "12abc" stops early and falls through to the double parse.
  if (decimals == 0) {
    int64_t whole = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
    if (error == std::errc() && end == digits.data() + digits.size()) {
      if (whole >= std::numeric_limits<int32_t>::min() &&
          whole <= std::numeric_limits<int32_t>::max())
        return Variant(static_cast<int32_t>(whole));
      return Variant(whole);
    }
  }
  double value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A text with no leading number gives Null, and so does a value out of double range. A partly
  // numeric text such as "12abc" keeps its leading number, 12.0.
  if (error != std::errc() || end == digits.data()) return Variant::Null();
  return Finite(value);
}

// The number written by `count` decimal digits at `at`, or -1.
int DigitsAt(std::string_view text, size_t at, size_t count) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    // A non-digit, or a position past the end of the text, gives -1 and is handed to TryEncodeDate
    // or TryEncodeTime as it stands.
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

Variant DateValue(std::string_view text) {
  TDateTime date = 0;
  if (text.size() != 8 ||
      !TryEncodeDate(DigitsAt(text, 0, 4), DigitsAt(text, 4, 2), DigitsAt(text, 6, 2), date))
    return Variant::Null();
  return Variant::FromDate(date);
}

Variant TimeValue(std::string_view text) {
  TDateTime time = 0;
  if (text.size() != 6 ||
      !TryEncodeTime(DigitsAt(text, 0, 2), DigitsAt(text, 2, 2), DigitsAt(text, 4, 2), 0, time))
    return Variant::Null();
  return Variant::FromDate(time);
}

Variant LogicalValue(std::string_view text) {
  if (text.empty() || text == "?") return Variant::Null();
  // Only T, t, Y and y are true; F, N and any other non-blank text read as false.
  return Variant(text == "T" || text == "t" || text == "Y" || text == "y");
}

Variant JulianDateTime(std::span<const uint8_t> raw) {
  const int32_t day = static_cast<int32_t>(LittleEndian(raw, 4));
  const int32_t msecs = static_cast<int32_t>(LittleEndian(raw.subspan(4), 4));
  // A day of 0 marks an empty timestamp. Milliseconds outside one day are rejected rather than
  // carried into the next day.
  if (day == 0 || msecs < 0 || msecs >= MSecsPerDay) return Variant::Null();
  // Julian day 2415020 with 43200000 ms gives 1 + 0.5 = 1.5, noon of day 1 in TDateTime terms.
  return DateTimeValue(double(day - kJulianDayOfDateZero) + double(msecs) / MSecsPerDay);
}

Variant Timestamp(std::span<const uint8_t> raw) {
  const double msecs = OrderedDouble(raw);
  // Milliseconds over MSecsPerDay give Julian days; subtracting the Julian day of date zero turns
  // them into TDateTime days.
  return DateTimeValue(msecs / MSecsPerDay - double(kJulianDayOfDateZero));
}

bool IsFoxProFamily(TDBFVersion version) {
  return version == TDBFVersion::FoxPro || version == TDBFVersion::FoxProMemo ||
         version == TDBFVersion::VFP3;
}

Variant Integer32(std::span<const uint8_t> raw, TDBFVersion version) {
  if (IsFoxProFamily(version)) return Variant(static_cast<int32_t>(LittleEndian(raw, 4)));
  uint32_t bits = static_cast<uint32_t>(BigEndian(raw, 4));
  // The sign-bit flip decodes bytes 80 00 00 05 as 5 and 7F FF FF FF as -1. All-zero bytes are
  // left as 0 instead of becoming the int32 minimum.
  if (bits != 0) bits ^= 0x80000000u;
  return Variant(static_cast<int32_t>(bits));
}

Variant SmallInteger(std::span<const uint8_t> raw) {
  // Any length other than 2 of at least 4 reads only its first 4 bytes; a length of 0, 1 or 3
  // gives Null.
  if (raw.size() == 2) return Variant(static_cast<int32_t>(LittleEndian(raw, 2)));
  if (raw.size() >= 4) return Variant(static_cast<int32_t>(LittleEndian(raw, 4)));
  return Variant::Null();
}

// The bytes a binary type needs; 0 for the text types.
size_t BinaryWidth(const DbfField& field, TDBFVersion version) {
  switch (field.Type) {
    case 'I':
    case '+':
      return 4;
    case '8':
    case 'Y':
    case 'O':
    case '@':
      return 8;
    case 'T':
      // A T field of length 6 is the HHMMSS text time; any other length needs the 8-byte Julian
      // form, and one shorter than 8 is Null in Decode.
      return field.Length == 6 ? 0 : 8;
    case 'B':
      return version == TDBFVersion::VFP3 ? 8 : 0;
    case 'G':
    case 'M':
    case 'P':
      return version == TDBFVersion::VFP3 ? 4 : 0;
    default:
      return 0;
  }
}

bool IsMemoReference(char type, TDBFVersion version) {
  // Visual FoxPro's B is the double of BinaryWidth and is no memo reference there.
  return type == 'G' || type == 'M' || type == 'P' || (type == 'B' && version != TDBFVersion::VFP3);
}

}  // namespace

DbfValueDecoder::DbfValueDecoder(TDBFVersion version, int codePage, MemoReader memo)
    : version_(version), codePage_(codePage == 1252 ? 0 : codePage), memo_(std::move(memo)) {}

Variant DbfValueDecoder::Text(std::string bytes) const {
  if (bytes.empty()) return Variant::Null();
  // The conversion goes to UTF-16 first. The result is then narrowed back to ANSI only when
  // WideToAnsi reports that nothing was lost, so plain texts stay ANSI and the rest become
  // Unicode.
  if (codePage_ == 0) return Variant::FromAnsi(std::move(bytes));
  std::u16string wide;
  try {
    wide = CodePageToWide(bytes, codePage_);
  } catch (const EConvertError&) {
    return Variant::FromAnsi(std::move(bytes));  // a code page this machine cannot convert
  }
  bool lossless = false;
  std::string ansi = WideToAnsi(wide, &lossless);
  return lossless ? Variant::FromAnsi(std::move(ansi)) : Variant::FromUnicode(std::move(wide));
}

// 0 when the reference names no block.
uint32_t DbfValueDecoder::BlockNumber(std::span<const uint8_t> raw) const {
  if (version_ == TDBFVersion::VFP3) return static_cast<uint32_t>(LittleEndian(raw, 4));
  // Outside Visual FoxPro the reference is digits padded with blanks. A blank or non-numeric field
  // fails from_chars and gives 0, the "no block" value.
  const std::string text = Trim(AsChars(raw));
  uint32_t block = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), block);
  return error == std::errc() && end == text.data() + text.size() ? block : 0;
}

std::optional<uint32_t> DbfValueDecoder::MemoBlock(const DbfField& field,
                                                   std::span<const uint8_t> record) const {
  if (!IsMemoReference(field.Type, version_)) return std::nullopt;
  const std::span<const uint8_t> raw = record.subspan(field.Offset, field.Length);
  // The same width check as Decode, so a field too short for its 4-byte reference never reaches
  // LittleEndian.
  if (BinaryWidth(field, version_) > raw.size()) return std::nullopt;
  const uint32_t block = BlockNumber(raw);
  return block >= 1 ? std::optional<uint32_t>(block) : std::nullopt;
}

Variant DbfValueDecoder::Memo(const DbfField& field, std::span<const uint8_t> raw) const {
  const uint32_t block = BlockNumber(raw);
  // Without a block, a Visual FoxPro reference is binary and gives Null. Elsewhere the field's own
  // text is taken as the value, so a memo column that holds plain text still reads.
  if (block < 1) return version_ == TDBFVersion::VFP3 ? Variant::Null() : Text(Trim(AsChars(raw)));
  // An empty MemoReader and a reader that finds nothing at the block both give Null.
  std::optional<std::string> bytes = memo_ ? memo_(block) : std::nullopt;
  if (!bytes) return Variant::Null();
  // Only M memos are text: G, P and B blocks are handed out as raw bytes with no code page
  // conversion. An empty M memo also skips Text, which would turn it into Null, and stays an empty
  // string.
  if (field.Type != 'M' || bytes->empty()) return Variant::FromAnsi(std::move(*bytes));
  return Text(std::move(*bytes));
}

Variant DbfValueDecoder::Decode(const DbfField& field, std::span<const uint8_t> record) const {
  const std::span<const uint8_t> raw = record.subspan(field.Offset, field.Length);
  const size_t width = BinaryWidth(field, version_);
  // The precondition is that the record holds the field whole; this check only guards a declared
  // length shorter than its binary type.
  if (width > raw.size()) return Variant::Null();
  switch (field.Type) {
    case 'I':
      return Integer32(raw, version_);
    case '+':
      return Variant(static_cast<uint32_t>(LittleEndian(raw, 4)));
    case '2':
    case '4':
      return SmallInteger(raw);
    case '8':
      return Finite(std::bit_cast<double>(LittleEndian(raw, 8)));
    case 'Y':
      return Variant::FromCurrency(static_cast<int64_t>(LittleEndian(raw, 8)));
    case 'O':
      return Finite(OrderedDouble(raw));
    case '@':
      return Timestamp(raw);
    case 'B':
      if (version_ == TDBFVersion::VFP3) return Finite(std::bit_cast<double>(LittleEndian(raw, 8)));
      return Memo(field, raw);
    case 'G':
    case 'M':
    case 'P':
      return Memo(field, raw);
    case 'T':
      if (width == 8) return JulianDateTime(raw);
      break;
    default:
      break;
  }
  // Binary types have returned by now. A 'T' reaches this point only when its width is 0, that is,
  // at length 6.
  const std::string text = Trim(AsChars(raw));
  switch (field.Type) {
    case 'N':
    case 'F':
      // A blank number is Null here, before NumberValue would parse it.
      return text.empty() ? Variant::Null() : NumberValue(text, field.Decimals);
    case 'D':
      return DateValue(text);
    case 'L':
      return LogicalValue(text);
    case 'T':
      return TimeValue(text);
    default:
      return Text(text);
  }
}

TAlignment DbfFieldAlignment(char type) {
  return type == 'Y' || type == '@' || type == 'O' ? taRightJustify : taLeftJustify;
}

}  // namespace vz
