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

// Length bytes a field may carry: up to the value width, up to the declared size of a
// SmallStr, 0 or 4 for the types stored with an int32 length.
bool LengthFits(const TArnoField& field, uint8_t length) {
  if (IsFixedType(field.TypeCode)) return length <= FixedValueWidth(field.TypeCode);
  if (field.TypeCode == TArnoFieldType::SmallStr) return length <= field.Size;
  return length == 0 || length == 4;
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

// A record being read: its heap values are freed unless it reaches the store.
struct PendingRecord {
  explicit PendingRecord(const TArnoCursor& owner) : cursor(owner), bytes(owner.NewRecord()) {}
  ~PendingRecord() { cursor.DisposeRecord(bytes); }
  const TArnoCursor& cursor;
  ArnoRecordBytes bytes;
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

void ArnoTableReader::ReadValue(uint8_t length, const TArnoField& field, uint8_t* record) {
  uint8_t* slot = record + field.Offset;
  if (field.TypeCode <= TArnoFieldType::SmallStr) {
    std::string_view bytes = in_.Bytes(length);
    std::memcpy(slot, bytes.data(), bytes.size());
    return;
  }
  int32_t n = in_.I32();
  if (field.TypeCode == TArnoFieldType::String) {
    if (n < 0 || n > kMaxStringLength) {
      throw EArnoStoreError(RecordMessage("String field", field, n, recordsRead_ + 1));
    }
    SetStrSlotText(slot, in_.Bytes(static_cast<size_t>(n)));
    return;
  }
  if (n < 0 || n > kMaxBlobLength) {
    throw EArnoStoreError(RecordMessage("BLOB field", field, n, recordsRead_ + 1));
  }
  std::string_view bytes = in_.Bytes(static_cast<size_t>(n));
  SetBlobSlotBytes(slot, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

void ArnoTableReader::ReadFieldValues(uint8_t* record) {
  std::span<const TArnoField> fields = cursor_.Fields();
  std::string_view lengths = in_.Bytes(static_cast<size_t>(cursor_.FieldCount()));
  for (size_t i = 0; i < fields.size(); ++i) {
    auto length = static_cast<uint8_t>(lengths[i]);
    if (!LengthFits(fields[i], length)) {
      throw EArnoStoreError(RecordMessage("Field", fields[i], length, recordsRead_ + 1));
    }
    if (length != 0) ReadValue(length, fields[i], record);
  }
}

void ArnoTableReader::ReadStoredRecord() {
  PendingRecord record(cursor_);
  try {
    ReadFieldValues(record.bytes.get());
  } catch (const EReadError&) {
    throw EArnoStoreError(kMsgUnexpectedEnd);
  }
  cursor_.AppendStoredRecord(std::move(record.bytes));
  ++recordsRead_;
}

std::string ArnoTableReader::ReadRecords(int32_t recordCount) {
  size_t fieldCount = static_cast<size_t>(cursor_.FieldCount());
  size_t fitting = fieldCount == 0 ? 0 : in_.Remaining() / fieldCount;
  cursor_.ReserveEntries(std::min(fitting, static_cast<size_t>(recordCount)));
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

}  // namespace vz
