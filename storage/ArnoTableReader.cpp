#include "storage/ArnoTableReader.h"

#include <cmath>
#include <cstring>

#include "rtl/Exception.h"
#include "rtl/Text.h"
#include "storage/ArnoCursor.h"
#include "storage/ArnoDescriptors.h"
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

}  // namespace

ArnoTableReader::ArnoTableReader(TArnoCursor& cursor, std::span<uint8_t> image)
    : cursor_(cursor), image_(image), in_(std::span<const uint8_t>(image.data(), image.size())) {}

bool ArnoTableReader::ReadPasswordBlock(std::string& message) {
  std::string_view stored = in_.Bytes(kPasswordBlockSize);
  TPasswordBlock block;
  std::memcpy(block.data(), stored.data(), block.size());
  std::string password = cursor_.password_;
  bool opened = cursor_.checkPassword_ ? cursor_.checkPassword_(block, password)
                                       : cursor_.DefaultPasswordCheck(block, password);
  if (!opened) {
    message = kMsgInvalidPassword;
    return false;
  }
  cursor_.passwordBlock_ = block;
  cursor_.password_ = password;
  cursor_.protected_ = true;
  return true;
}

bool ArnoTableReader::ReadTableHeader(std::string& message, int32_t& recordCount) {
  try {
    in_.I32();  // TotalLength: never trusted, the image's own size bounds every read
    uint8_t kind = in_.U8();
    if (kind == kKindError) {
      std::string_view rest = in_.Bytes(in_.Remaining());
      message = AnsiToUtf8(rest.substr(0, std::min(rest.size(), rest.find('\0'))));
      return false;
    }
    if (kind == kKindProtected && !ReadPasswordBlock(message)) return false;
    recordCount = in_.I32();
    cursor_.fieldCount_ = in_.I32();
    int32_t descriptorLength = in_.I32();
    // Negative counts are damage; a length beyond the image would make Bytes() throw.
    // Records without length bytes would occupy no bytes: only an empty table may have no
    // fields.
    if (recordCount < 0 || cursor_.fieldCount_ < 0 || descriptorLength < 0 ||
        (recordCount > 0 && cursor_.fieldCount_ == 0)) {
      message = kMsgCorruption;
      return false;
    }
    cursor_.descriptorText_ = std::string(in_.Bytes(static_cast<size_t>(descriptorLength)));
  } catch (const EReadError&) {
    message = kMsgCorruption;
    return false;
  }
  return true;
}

bool ArnoTableReader::ParseFieldDescriptors(std::string& message) {
  if (!ParseDescriptorText(cursor_.descriptorText_, cursor_.fieldCount_, cursor_.fields_,
                           message)) {
    return false;
  }
  int64_t recordSize = 0;
  for (size_t i = 0; i < cursor_.fields_.size(); ++i) {
    const TArnoField& field = cursor_.fields_[i];
    recordSize += field.Width;
    if (field.TypeCode == TArnoFieldType::AutoInc && cursor_.autoIncIndex_ < 0) {
      cursor_.autoIncIndex_ = static_cast<int>(i);
      cursor_.autoIncName_ = field.Name;
    }
  }
  cursor_.recordSize_ = static_cast<int>(recordSize);
  return true;
}

void ArnoTableReader::DecipherBody() {
  size_t start = in_.Position();
  std::string_view key(reinterpret_cast<const char*>(cursor_.passwordBlock_.data()), 38);
  cursor_.cipher_.SetCipherKey(key);
  cursor_.cipher_.DecryptBuffer(image_.data() + start, image_.size() - start);
}

bool ArnoTableReader::ReadNote(std::string& message) {
  // A record never starts with '*' (no first length byte can be 42), so the marker is
  // unambiguous; three bytes are enough for an empty note.
  if (in_.Remaining() < kNoteHeaderSize || image_[in_.Position()] != kNoteMarker) return true;
  in_.Skip(1);
  int16_t length = in_.I16();
  if (length < 0 || static_cast<size_t>(length) > in_.Remaining()) {
    message = kMsgCorruption;
    return false;
  }
  cursor_.note_ = std::string(in_.Bytes(static_cast<size_t>(length)));
  return true;
}

bool ArnoTableReader::ReadValue(uint8_t length, const TArnoField& field, uint8_t* record,
                                std::string& message) {
  uint8_t* slot = record + field.Offset;
  if (field.TypeCode <= TArnoFieldType::SmallStr) {
    std::string_view bytes = in_.Bytes(length);
    std::memcpy(slot, bytes.data(), bytes.size());
    return true;
  }
  int32_t n = in_.I32();
  if (field.TypeCode == TArnoFieldType::String) {
    if (n < 0 || n > kMaxStringLength) {
      message = RecordMessage("String field", field, n, recordsRead_ + 1);
      return false;
    }
    SetStrSlotText(slot, in_.Bytes(static_cast<size_t>(n)));
    return true;
  }
  if (n < 0 || n > kMaxBlobLength) {
    message = RecordMessage("BLOB field", field, n, recordsRead_ + 1);
    return false;
  }
  std::string_view bytes = in_.Bytes(static_cast<size_t>(n));
  SetBlobSlotBytes(slot, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  return true;
}

namespace {

// A record being read: its heap values are freed unless it reaches the store.
struct PendingRecord {
  explicit PendingRecord(const TArnoCursor& owner) : cursor(owner), bytes(owner.NewRecord()) {}
  ~PendingRecord() { cursor.DisposeRecord(bytes); }
  const TArnoCursor& cursor;
  ArnoRecordBytes bytes;
};

}  // namespace

bool ArnoTableReader::ReadStoredRecord(std::string& message) {
  message = kMsgUnexpectedEnd;
  PendingRecord record(cursor_);
  bool complete = false;
  try {
    std::string_view lengths = in_.Bytes(static_cast<size_t>(cursor_.fieldCount_));
    complete = true;
    for (size_t i = 0; i < cursor_.fields_.size() && complete; ++i) {
      const TArnoField& field = cursor_.fields_[i];
      auto length = static_cast<uint8_t>(lengths[i]);
      if (!LengthFits(field, length)) {
        message = RecordMessage("Field", field, length, recordsRead_ + 1);
        complete = false;
      } else if (length != 0) {
        complete = ReadValue(length, field, record.bytes.get(), message);
      }
    }
  } catch (const EReadError&) {
    message = kMsgUnexpectedEnd;
    complete = false;
  }
  if (!complete) return false;
  message.clear();
  cursor_.AppendEntry(esUnchanged, std::move(record.bytes));
  ++recordsRead_;
  return true;
}

void ArnoTableReader::ReadRecords(int32_t recordCount, std::string& message) {
  size_t fieldCount = static_cast<size_t>(cursor_.fieldCount_);
  size_t fitting = fieldCount == 0 ? 0 : in_.Remaining() / fieldCount;
  cursor_.order_.reserve(std::min(fitting, static_cast<size_t>(recordCount)));
  cursor_.owned_.reserve(std::min(fitting, static_cast<size_t>(recordCount)));
  int lastPercent = 0;
  while (in_.Remaining() >= fieldCount && recordsRead_ < recordCount) {
    if (!ReadStoredRecord(message)) return;
    int percent = ProgressPercent(recordsRead_, recordCount);
    if (cursor_.onProgress_ && percent != lastPercent) cursor_.onProgress_(percent);
    lastPercent = percent;
  }
  if (recordsRead_ != recordCount) {
    message = "Number of records read (" + std::to_string(recordsRead_) +
              ") does not match declared record count (" + std::to_string(recordCount) + ")";
  }
}

bool ArnoTableReader::Load(std::string& message) {
  message.clear();
  cursor_.ClearStore(true);
  cursor_.note_.clear();
  cursor_.protected_ = false;
  int32_t recordCount = 0;
  bool usable = ReadTableHeader(message, recordCount) && ParseFieldDescriptors(message);
  if (usable) {
    if (cursor_.protected_) DecipherBody();
    usable = ReadNote(message);
  }
  if (usable) {
    ReadRecords(recordCount, message);
    // Damage found inside the records still leaves the records before it usable on request.
    usable = message.empty() || cursor_.partialOpen_;
  }
  if (!usable) {
    cursor_.ClearStore(true);
    return false;
  }
  cursor_.ComputeAutoIncCounter(0);
  return true;
}

}  // namespace vz
