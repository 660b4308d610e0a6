/*
 * Builds and runs the per-descriptor readers of the binary data stream. MakeFieldReader sorts the
 * descriptor's type into ordinal, blob or text, checks it against the matched dataset field, and
 * picks a reader by kind and stream version. The three text readers differ in their value layout
 * and in how the descriptor size becomes a character limit. Each ReadValue consumes one record's
 * value and keeps its bytes in value_ only when a field is matched. WriteCell then copies the kept
 * value into the row's cell.
 */
#include "memdata/FieldReader.h"

#include <algorithm>
#include <cstring>

#include "db/Field.h"
#include "memdata/MemField.h"
#include "memdata/StreamFieldTypes.h"
#include "rtl/ByteReader.h"
#include "rtl/Exception.h"

namespace vz {

namespace {

// These are the stream versions from which the flagged text layout and the character-count
// descriptor size apply.
constexpr double kVer190 = 1.85;
constexpr double kVer191 = 1.905;

enum class Kind { Ordinal, Blob, Text };

// The blob test comes before the character size. Any type without a character size, ftUnknown
// included, is ordinal.
Kind KindOf(TFieldType type) {
  if (IsBlobFieldType(type)) return Kind::Blob;
  return CharSize(type) > 0 ? Kind::Text : Kind::Ordinal;
}

[[noreturn]] void Incorrect() {
  throw EMemDataError("The data is incorrect");
}

class TOrdinalFieldReader : public TFieldReader {
 public:
  using TFieldReader::TFieldReader;

  void ReadValue(ByteReader& stream, double version) override {
    // A version-0 stream has no flag, so its value counts as present. The value bytes are consumed
    // whatever the flag, since the layout keeps them for a null value too.
    flag_ = version > 0 ? stream.U8() : 1;
    const std::string_view bytes = stream.Bytes(static_cast<std::size_t>(size_));
    if (field_) value_.assign(bytes);
  }
};

class TBlobFieldReader : public TFieldReader {
 public:
  using TFieldReader::TFieldReader;

  void ReadValue(ByteReader& stream, double /*version*/) override {
    value_.clear();
    const std::int32_t count = stream.I32();
    // A zero or negative count is no value and has no bytes to skip.
    flag_ = count > 0 ? 1 : 0;
    if (count <= 0) return;
    const std::string_view bytes = stream.Bytes(static_cast<std::size_t>(count));
    if (field_) value_.assign(bytes);
  }
};

// Texts of streams below 1.85: a count, and no flag.
class TStringFieldReader : public TFieldReader {
 public:
  // `limit`: the characters the descriptor allows.
  TStringFieldReader(std::string name, TFieldType type, std::int32_t size, TField* field,
                     std::int32_t limit)
      : TFieldReader(std::move(name), type, size, field),
        charSize_(static_cast<std::size_t>(CharSize(type))),
        limit_(static_cast<std::size_t>(std::max(limit, 0))) {
    // The limit is also cut to the dataset field's Size, so the surplus is skipped rather than
    // kept. For example, a limit of 40 and a Size of 30 keep 30 characters.
    if (field_) limit_ = std::min(limit_, static_cast<std::size_t>(std::max(field_->Size(), 0)));
  }

  void ReadValue(ByteReader& stream, double /*version*/) override {
    value_.clear();
    const std::int32_t count = stream.I32();
    // A count of 1 is no value. A one-byte text still has that character consumed below, but the
    // cell stays null.
    flag_ = count > 1 ? 1 : 0;
    if (charSize_ == 2) {
      // In this layout a wide text without a value has no character bytes, and one with a value
      // has one extra byte before its characters.
      if (flag_ != 1) return;
      stream.Skip(1);
    }
    ReadCharacters(stream, count);
  }

  void WriteCell(const TMemField& column, std::uint8_t* row) const override {
    if (!HasValue()) return column.WriteCell(row, nullptr);
    if (charSize_ == 1) return column.WriteCell(row, value_.c_str());
    // Each pair of value bytes is one little-endian UTF-16 unit. For example, bytes 41 00 42 00
    // become two characters.
    std::u16string text(value_.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
      text[i] = static_cast<char16_t>(static_cast<std::uint8_t>(value_[2 * i]) |
                                      static_cast<std::uint8_t>(value_[2 * i + 1]) << 8);
    }
    column.WriteCell(row, &text);
  }

 protected:
  // Reads `count` characters, keeping the first ones up to the limit and the first zero.
  void ReadCharacters(ByteReader& stream, std::int32_t count) {
    if (count <= 0) return;
    const auto total = static_cast<std::size_t>(count);
    // For example, a count of 50 and a limit of 30 read 30 characters and skip 20. TextLength then
    // ends the kept part at its first zero character.
    const std::size_t kept = std::min(total, limit_);
    const std::string_view bytes = stream.Bytes(kept * charSize_);
    stream.Skip((total - kept) * charSize_);
    if (!field_) return;
    const std::size_t length = TextLength(bytes.data(), kept, fieldType_);
    value_.assign(bytes.substr(0, length * charSize_));
  }

 private:
  std::size_t charSize_;
  std::size_t limit_;
};

// Texts of streams from 1.85: a flag byte, and a count only when the flag says present.
class TStringFieldReaderVer190 : public TStringFieldReader {
 public:
  using TStringFieldReader::TStringFieldReader;

  void ReadValue(ByteReader& stream, double /*version*/) override {
    value_.clear();
    flag_ = stream.U8();
    if (flag_ != 1) return;
    const std::int32_t count = stream.I32();
    // A negative count after a present flag turns into no value. A count of 0 stays present, with
    // an empty text.
    if (count < 0) {
      flag_ = 0;
      return;
    }
    ReadCharacters(stream, count);
  }
};

// From 1.905 the descriptor size counts the characters of every text type.
class TStringFieldReaderVer191 : public TStringFieldReaderVer190 {
 public:
  TStringFieldReaderVer191(std::string name, TFieldType type, std::int32_t size, TField* field)
      : TStringFieldReaderVer190(std::move(name), type, size, field, size) {}
};

void CheckMatch(Kind kind, TFieldType type, std::int32_t size, const TField& field) {
  const TFieldType fieldType = field.DataType();
  // A blob field is judged by IsBlob rather than by its data type.
  const Kind fieldKind = field.IsBlob() ? Kind::Blob : KindOf(fieldType);
  if (fieldKind != kind) Incorrect();
  if (kind == Kind::Text && CharSize(fieldType) != CharSize(type)) Incorrect();
  // Ordinal bytes are copied raw, so the value sizes must be equal. A text's size may differ
  // because the readers cut it.
  if (kind == Kind::Ordinal && FieldDataSize(field) != static_cast<std::size_t>(size)) Incorrect();
}

}  // namespace

void TFieldReader::WriteCell(const TMemField& column, std::uint8_t* row) const {
  // A value whose length differs from the cell's data size is written as null, never copied in
  // part.
  const bool fits = value_.size() == column.DataSize();
  column.WriteCell(row, HasValue() && fits ? value_.data() : nullptr);
}

std::unique_ptr<TFieldReader> MakeFieldReader(std::string name, int typeNo, std::int32_t size,
                                              double version, TField* field) {
  const TFieldType type = StreamNoToFieldType(typeNo);
  const Kind kind = KindOf(type);
  if (field) CheckMatch(kind, type, size, *field);
  switch (kind) {
    case Kind::Ordinal:
      return std::make_unique<TOrdinalFieldReader>(std::move(name), type, size, field);
    case Kind::Blob:
      return std::make_unique<TBlobFieldReader>(std::move(name), type, size, field);
    case Kind::Text:
      break;
  }
  if (version >= kVer191) {
    return std::make_unique<TStringFieldReaderVer191>(std::move(name), type, size, field);
  }
  // Below 1.905 an ftString size counts one place past the characters, so a size of 31 allows 30.
  // ftWideString and ftGuid sizes already count characters.
  const std::int32_t limit = type == ftString ? size - 1 : size;
  if (version >= kVer190) {
    return std::make_unique<TStringFieldReaderVer190>(std::move(name), type, size, field, limit);
  }
  return std::make_unique<TStringFieldReader>(std::move(name), type, size, field, limit);
}

}  // namespace vz
