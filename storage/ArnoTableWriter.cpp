/*
 * Serializes the store into a table image. Write sends the header straight to the stream, then
 * gathers the note and each live record in chunk_. Flush enciphers chunk_ and writes it whenever
 * it holds a full chunk, and once more at the end. Each record is a block of length bytes, one per
 * field, followed by the values that AppendValue appends. The record count and total length are
 * written as zero placeholders and patched after the records.
 */
#include "storage/ArnoTableWriter.h"

#include <cmath>
#include <cstring>

#include "rtl/Stream.h"
#include "storage/ArnoCursor.h"
#include "storage/ArnoPassword.h"
#include "storage/ArnoTableFormat.h"

namespace vz {
namespace {

constexpr size_t kChunkSize = 64 * 1024;

template <typename T>
void AppendLE(std::vector<uint8_t>& out, T value) {
  uint8_t bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  out.insert(out.end(), bytes, bytes + sizeof value);
}

// Zero numbers, false, midnight, no date and NaN take no bytes.
bool IsZeroValue(const TArnoField& field, const uint8_t* slot) {
  switch (field.TypeCode) {
    case TArnoFieldType::Double:
    case TArnoFieldType::Currency:
    case TArnoFieldType::DateTime: {
      double value = LoadSlot<double>(slot);
      return value == 0 || std::isnan(value);
    }
    default:
      return IsAllZero(slot, static_cast<size_t>(FixedValueWidth(field.TypeCode)));
  }
}

}  // namespace

ArnoTableWriter::ArnoTableWriter(TArnoCursor& cursor) : cursor_(cursor) {}

uint8_t ArnoTableWriter::AppendValue(const TArnoField& field, const uint8_t* slot) {
  if (IsFixedType(field.TypeCode)) {
    // A zero value gets length byte 0 and no bytes; any other fixed value takes its full width,
    // which is also its length byte.
    if (IsZeroValue(field, slot)) return 0;
    chunk_.insert(chunk_.end(), slot, slot + FixedValueWidth(field.TypeCode));
    return static_cast<uint8_t>(FixedValueWidth(field.TypeCode));
  }
  std::string_view text;
  std::span<const uint8_t> bytes;
  switch (field.TypeCode) {
    case TArnoFieldType::SmallStr:
      text = std::string_view(reinterpret_cast<const char*>(slot), field.Size);
      // The text ends at the first NUL; with none, find gives npos and all Size bytes are kept.
      text = text.substr(0, std::min(text.size(), text.find('\0')));
      chunk_.insert(chunk_.end(), text.begin(), text.end());
      return static_cast<uint8_t>(text.size());
    case TArnoFieldType::String:
      // A longer text could not be read back; values are at most 8191 characters.
      text = StrSlotText(slot).substr(0, kMaxStringLength);
      bytes = {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
      break;
    case TArnoFieldType::BLOB:
    case TArnoFieldType::Memo:
    case TArnoFieldType::FmtMemo:
    case TArnoFieldType::Graphic:
      bytes = BlobSlotBytes(slot);
      break;
    default:
      return 0;
  }
  // An empty counted value takes no bytes and length 0; any other takes an int32 count and then
  // the bytes, with length byte 4.
  if (bytes.empty()) return 0;
  AppendLE<int32_t>(chunk_, static_cast<int32_t>(bytes.size()));
  chunk_.insert(chunk_.end(), bytes.begin(), bytes.end());
  return 4;
}

void ArnoTableWriter::AppendRecord(const uint8_t* record) {
  size_t lengthsAt = chunk_.size();
  std::span<const TArnoField> fields = cursor_.Fields();
  // The length block is reserved before any value so that it comes first. It is filled by index
  // because appending values may reallocate chunk_.
  chunk_.resize(lengthsAt + fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    const TArnoField& field = fields[i];
    uint8_t length = AppendValue(field, record + field.Offset);
    chunk_[lengthsAt + i] = length;
  }
}

void ArnoTableWriter::Flush(TStream& stream, bool force) {
  if (chunk_.empty() || (!force && chunk_.size() < kChunkSize)) return;
  // Chunks are enciphered in the order they are written, continuing the cipher's state, so the
  // note and records must pass through chunk_ in file order.
  if (protected_) cipher_.EncryptBuffer(chunk_.data(), chunk_.size());
  stream.WriteBuffer(chunk_.data(), chunk_.size());
  chunk_.clear();
}

int32_t ArnoTableWriter::Write(TStream& stream) {
  int64_t start = stream.Position();
  protected_ = !cursor_.Password().empty();
  stream.WriteInt32(0);
  stream.WriteByte(protected_ ? kKindProtected : kKindPlain);
  if (protected_) {
    const TPasswordBlock& plain = cursor_.PasswordBlock();
    TPasswordBlock stored = EncipherPasswordBlock(plain, cursor_.Password(), cipher_);
    stream.WriteBuffer(stored.data(), stored.size());
    // Only the header and the stored password block go out unenciphered. The body's key is set
    // here from the plain block, after EncipherPasswordBlock has used the same cipher object.
    cipher_.SetCipherKey(
        std::string_view(reinterpret_cast<const char*>(plain.data()), kGuidTextLength));
  }
  int64_t countAt = stream.Position();
  stream.WriteInt32(0);
  stream.WriteInt32(cursor_.FieldCount());
  stream.WriteInt32(static_cast<int32_t>(cursor_.DescriptorText().size()));
  stream.WriteBytes(cursor_.DescriptorText());

  chunk_.clear();
  chunk_.reserve(kChunkSize + static_cast<size_t>(cursor_.RecordSize()) * 2);
  const std::string& note = cursor_.Note();
  if (!note.empty()) {
    chunk_.push_back(kNoteMarker);
    AppendLE<int16_t>(chunk_, static_cast<int16_t>(note.size()));
    chunk_.insert(chunk_.end(), note.begin(), note.end());
  }
  int32_t written = 0;
  int lastPercent = 0;
  const int total = cursor_.EntryCount();
  // Records not decoded since the load are decoded into one scratch record, not kept.
  ScratchRecord scratch(cursor_);
  for (int i = 0; i < total; ++i) {
    const TArnoEntry& entry = *cursor_.EntryAt(i);
    // Deleted and dead entries are skipped and not counted, so the patched count is the number of
    // records actually written.
    if (entry.Status() == esDeleted || entry.Status() == esDead) continue;
    AppendRecord(cursor_.PeekEntryValues(entry, scratch.record.get(), {}));
    ++written;
    Flush(stream, false);
    int percent = ProgressPercent(i + 1, total);
    if (percent != lastPercent) cursor_.ReportProgress(percent);
    lastPercent = percent;
  }
  Flush(stream, true);

  int64_t end = stream.Position();
  // Patch the placeholders: first the written count, then the length from start to end. Then
  // return to the end so the stream is left after the image.
  stream.SetPosition(countAt);
  stream.WriteInt32(written);
  stream.SetPosition(start);
  stream.WriteInt32(static_cast<int32_t>(end - start));
  stream.SetPosition(end);
  return static_cast<int32_t>(end - start);
}

}  // namespace vz
