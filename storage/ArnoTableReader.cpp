#include "storage/ArnoTableReader.h"

#include <algorithm>
#include <cstring>

#include "rtl/Exception.h"
#include "rtl/Text.h"
#include "storage/ArnoCursor.h"
#include "storage/ArnoPassword.h"
#include "storage/ArnoStoreError.h"
#include "storage/ArnoTableFormat.h"

namespace vz {
namespace {

std::string RecordMessage(const char* what, const TArnoField& field, int64_t value,
                          int32_t record) {
  return std::string(what) + " '" + AnsiToUtf8(field.Name) + "' has wrong length " +
         std::to_string(value) + " in record " + std::to_string(record);
}

ArnoTableReader::RecordLimits LimitsOf(std::span<const TArnoField> fields) {
  ArnoTableReader::RecordLimits limits;
  for (size_t i = 0; i < fields.size(); ++i) {
    const TArnoFieldType code = fields[i].TypeCode;
    const bool sized = code == TArnoFieldType::SmallStr;
    const bool fourOrNone = !IsFixedType(code) && !sized;
    const int largest = fourOrNone ? 4
                        : sized    ? std::min<int>(fields[i].Size, 255)
                                   : FixedValueWidth(code);
    limits.largest.push_back(static_cast<uint8_t>(largest));
    limits.lowBits.push_back(fourOrNone ? 3 : 0);
    // The types after SmallStr store an int32 count and that many bytes.
    if (code <= TArnoFieldType::SmallStr) continue;
    const bool isString = code == TArnoFieldType::String;
    limits.counted.push_back({i, isString ? kMaxStringLength : kMaxBlobLength});
  }
  return limits;
}

size_t SumOfLengths(const uint8_t* lengths, size_t from, size_t to) {
  size_t sum = 0;
  for (size_t i = from; i < to; ++i) sum += lengths[i];
  return sum;
}

// The length of the stored record at `record` when it is sound: every length byte keeps its
// limit, every count is in range and the record ends within the `available` bytes. Otherwise
// 0 (a record has one length byte at least), and the field-by-field walk of StoredValues finds
// the first fault and its message. The length bytes are checked without a branch per field,
// which lets the compiler check many at once.
size_t SoundRecordLength(const ArnoTableReader::RecordLimits& limits, const uint8_t* record,
                         size_t available) {
  const size_t fieldCount = limits.largest.size();
  if (fieldCount == 0 || available < fieldCount) return 0;
  const uint8_t* largest = limits.largest.data();
  const uint8_t* lowBits = limits.lowBits.data();
  unsigned faults = 0;
  for (size_t i = 0; i < fieldCount; ++i) {
    faults |= unsigned(record[i] > largest[i]) | unsigned(record[i] & lowBits[i]);
  }
  if (faults != 0) return 0;
  size_t position = fieldCount;
  size_t next = 0;
  for (const ArnoTableReader::CountedField& field : limits.counted) {
    position += SumOfLengths(record, next, field.index);
    next = field.index + 1;
    if (record[field.index] == 0) continue;
    if (position > available || available - position < sizeof(int32_t)) return 0;
    const int32_t count = LoadSlot<int32_t>(record + position);
    if (count < 0 || count > field.largest) return 0;
    position += sizeof(int32_t) + static_cast<size_t>(count);
  }
  position += SumOfLengths(record, next, fieldCount);
  return position <= available ? position : 0;
}

// Running out of image inside the header means the header itself is damaged.
template <typename Read>
auto ReadHeaderPart(Read read) {
  try {
    return read();
  } catch (const EReadError&) {
    throw EArnoStoreError(kMsgCorruption);
  }
}

// Walks the values of one stored record at the reader's position. With limits (a load) every
// length byte is checked; values go into `record` (zero-filled, RecordSize bytes) when there
// is one, so a load only checks and leaves the decoding to the first use of the record.
// `recordNumber` is for messages.
class StoredValues {
 public:
  StoredValues(ByteReader& in, std::span<const TArnoField> fields, size_t lengthCount,
               int32_t recordNumber, const ArnoTableReader::RecordLimits* limits = nullptr)
      : in_(in),
        fields_(fields),
        limits_(limits),
        lengthCount_(lengthCount),
        recordNumber_(recordNumber) {}

  // `wanted` (one flag per field; empty for all) limits the values that go into `record`.
  void Read(uint8_t* record, std::span<const uint8_t> wanted = {}) {
    std::string_view lengths = in_.Bytes(lengthCount_);
    for (size_t i = 0; i < fields_.size(); ++i) {
      auto length = static_cast<uint8_t>(lengths[i]);
      if (limits_ && !limits_->Fits(i, length)) {
        throw EArnoStoreError(RecordMessage("Field", fields_[i], length, recordNumber_));
      }
      if (length == 0) continue;
      const bool keep = record != nullptr && (wanted.empty() || wanted[i] != 0);
      Value(length, fields_[i], keep ? record + fields_[i].Offset : nullptr);
    }
  }

  // Only the value of field `index` (of a fixed type or SmallStr), into `slot`.
  void ReadField(size_t index, uint8_t* slot) {
    std::string_view lengths = in_.Bytes(lengthCount_);
    for (size_t i = 0; i <= index; ++i) {
      auto length = static_cast<uint8_t>(lengths[i]);
      if (length != 0) Value(length, fields_[i], i == index ? slot : nullptr);
    }
  }

 private:
  void Value(uint8_t length, const TArnoField& field, uint8_t* slot) {
    if (field.TypeCode <= TArnoFieldType::SmallStr) {
      std::string_view bytes = in_.Bytes(length);
      if (slot) std::memcpy(slot, bytes.data(), bytes.size());
      return;
    }
    int32_t n = in_.I32();
    const bool isString = field.TypeCode == TArnoFieldType::String;
    if (n < 0 || n > (isString ? kMaxStringLength : kMaxBlobLength)) {
      throw EArnoStoreError(
          RecordMessage(isString ? "String field" : "BLOB field", field, n, recordNumber_));
    }
    std::string_view bytes = in_.Bytes(static_cast<size_t>(n));
    if (!slot) return;
    if (isString) {
      SetStrSlotText(slot, bytes);
    } else {
      SetBlobSlotBytes(slot, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    }
  }

  ByteReader& in_;
  std::span<const TArnoField> fields_;
  const ArnoTableReader::RecordLimits* limits_;
  size_t lengthCount_;
  int32_t recordNumber_;
};

}  // namespace

ArnoTableReader::ArnoTableReader(TArnoCursor& cursor, std::span<uint8_t> image)
    : cursor_(cursor), image_(image), in_(std::span<const uint8_t>(image.data(), image.size())) {}

void ArnoTableReader::ReadPasswordBlock() {
  TPasswordBlock stored;
  ReadHeaderPart([&] {
    std::string_view bytes = in_.Bytes(kPasswordBlockSize);
    std::memcpy(stored.data(), bytes.data(), stored.size());
  });
  if (!cursor_.UnlockPasswordBlock(stored)) throw EArnoStoreError(kMsgInvalidPassword);
}

int32_t ArnoTableReader::ReadTableHeader() {
  // TotalLength is never trusted: the image's own size bounds every read.
  const uint8_t kind = ReadHeaderPart([&] {
    in_.I32();
    return in_.U8();
  });
  if (kind == kKindError) {
    std::string_view rest = in_.Bytes(in_.Remaining());
    throw EArnoStoreError(AnsiToUtf8(rest.substr(0, std::min(rest.size(), rest.find('\0')))));
  }
  if (kind == kKindProtected) ReadPasswordBlock();
  struct Counts {
    int32_t records, fields, descriptorLength;
  };
  // Braced initialisation reads the three in file order.
  const Counts counts = ReadHeaderPart([&] { return Counts{in_.I32(), in_.I32(), in_.I32()}; });
  // Negative counts are damage; a length beyond the image would make Bytes() throw.
  // Records without length bytes would occupy no bytes: only an empty table may have no
  // fields.
  if (counts.records < 0 || counts.fields < 0 || counts.descriptorLength < 0 ||
      (counts.records > 0 && counts.fields == 0)) {
    throw EArnoStoreError(kMsgCorruption);
  }
  cursor_.SetDescriptors(std::string(ReadHeaderPart([&] {
                           return in_.Bytes(static_cast<size_t>(counts.descriptorLength));
                         })),
                         counts.fields);
  return counts.records;
}

void ArnoTableReader::DecipherBody() {
  size_t start = in_.Position();
  std::string_view key(reinterpret_cast<const char*>(cursor_.PasswordBlock().data()),
                       kGuidTextLength);
  TSapphire cipher;
  cipher.SetCipherKey(key);
  cipher.DecryptBuffer(image_.data() + start, image_.size() - start);
}

void ArnoTableReader::ReadNote() {
  // A record never starts with '*' (no first length byte can be 42), so the marker is
  // unambiguous; three bytes are enough for an empty note.
  if (in_.Remaining() < kNoteHeaderSize || image_[in_.Position()] != kNoteMarker) return;
  in_.Skip(1);
  int16_t length = in_.I16();
  if (length < 0 || static_cast<size_t>(length) > in_.Remaining()) {
    throw EArnoStoreError(kMsgCorruption);
  }
  cursor_.SetNote(std::string(in_.Bytes(static_cast<size_t>(length))));
}

void ArnoTableReader::ReadStoredRecord() {
  const size_t start = in_.Position();
  const size_t length = SoundRecordLength(limits_, image_.data() + start, in_.Remaining());
  if (length != 0) {
    in_.Skip(length);
  } else {
    try {
      StoredValues(in_, cursor_.Fields(), static_cast<size_t>(cursor_.FieldCount()),
                   recordsRead_ + 1, &limits_)
          .Read(nullptr);
    } catch (const EReadError&) {
      throw EArnoStoreError(kMsgUnexpectedEnd);
    }
  }
  cursor_.AppendStoredRecord(image_.subspan(start, in_.Position() - start));
  ++recordsRead_;
}

std::string ArnoTableReader::ReadRecords(int32_t recordCount) {
  size_t fieldCount = static_cast<size_t>(cursor_.FieldCount());
  size_t fitting = fieldCount == 0 ? 0 : in_.Remaining() / fieldCount;
  cursor_.ReserveEntries(std::min(fitting, static_cast<size_t>(recordCount)));
  limits_ = LimitsOf(cursor_.Fields());
  int lastPercent = 0;
  try {
    while (in_.Remaining() >= fieldCount && recordsRead_ < recordCount) {
      ReadStoredRecord();
      int percent = ProgressPercent(recordsRead_, recordCount);
      if (percent != lastPercent) cursor_.ReportProgress(percent);
      lastPercent = percent;
    }
    if (recordsRead_ != recordCount) {
      throw EArnoStoreError("Number of records read (" + std::to_string(recordsRead_) +
                            ") does not match declared record count (" +
                            std::to_string(recordCount) + ")");
    }
  } catch (const EArnoStoreError& damage) {
    // Damage found inside the records still leaves the records before it usable on request.
    if (!cursor_.PartialOpen()) throw;
    return damage.Message();
  }
  return {};
}

std::string ArnoTableReader::Load() {
  const int32_t recordCount = ReadTableHeader();
  if (cursor_.IsProtected()) DecipherBody();
  ReadNote();
  return ReadRecords(recordCount);
}

void ArnoTableReader::DecodeRecord(const TArnoCursor& cursor, std::span<const uint8_t> stored,
                                   uint8_t* record, std::span<const uint8_t> wanted) {
  ByteReader in(stored);
  StoredValues(in, cursor.Fields(), static_cast<size_t>(cursor.FieldCount()), 0)
      .Read(record, wanted);
}

void ArnoTableReader::DecodeField(const TArnoCursor& cursor, std::span<const uint8_t> stored,
                                  size_t index, uint8_t* slot) {
  ByteReader in(stored);
  StoredValues(in, cursor.Fields(), static_cast<size_t>(cursor.FieldCount()), 0)
      .ReadField(index, slot);
}

}  // namespace vz
