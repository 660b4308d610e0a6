/*
 * Gives a blob field of an in-memory dataset a seekable byte-stream view over one record buffer.
 * The constructor picks the buffer, checks that writing is allowed, and decides whether the value
 * comes from that buffer or from the current stored row. Each Read, Write and SetSize fetches the
 * whole value again, and each change replaces the whole value through SetBufferBlob. The
 * destructor marks the field modified and sends one field-change event for all the changes.
 */
#include "memdata/MemBlobStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "db/DatabaseError.h"
#include "db/Field.h"
#include "memdata/MemData.h"
#include "rtl/Text.h"

namespace vz {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  if (b > 0 && a > kMax - b) return kMax;
  if (b < 0 && a < kMin - b) return kMin;
  return a + b;
}

}  // namespace

TMemBlobStream::TMemBlobStream(TCustomMemData& dataSet, TField* field, TBlobStreamMode mode)
    : dataSet_(dataSet), field_(field), mode_(mode) {
  buffer_ = dataSet_.GetActiveRecBuf();
  if (!buffer_) return;
  // An unmodified field opened for writing reads and writes its buffer. That needs a writable
  // field and the edit, insert or set-key state.
  if (!field_->Modified() && mode_ != bmRead) {
    cached_ = true;
    if (field_->ReadOnly()) {
      DatabaseError(FormatMessage("Field '%s' cannot be modified", {field_->DisplayName()}));
    }
    const TDataSetState state = dataSet_.State();
    if (state != dsEdit && state != dsInsert && state != dsSetKey) {
      DatabaseError("Dataset not in edit or insert mode");
    }
  } else {
    // When reading, or when the field is already modified, the buffer is used only if it is the
    // active buffer.
    cached_ = buffer_ == dataSet_.ActiveBuffer();
  }
  // The row the filter handler judges is not the cursor's: its values come with its buffer.
  readsBuffer_ = cached_ || dataSet_.State() == dsFilter;
  opened_ = true;
  if (mode_ == bmWrite) {
    // Write mode starts from an empty value and counts as a change even if nothing is written.
    dataSet_.SetBufferBlob(buffer_, field_, {});
    modified_ = true;
  }
}

TMemBlobStream::~TMemBlobStream() {
  if (opened_ && modified_) field_->SetModified(true);
  if (!modified_) return;
  // The event fires inside a destructor, so its exceptions go to the dataset's handler instead of
  // escaping.
  try {
    dataSet_.DataEvent(deFieldChange, reinterpret_cast<std::intptr_t>(field_));
  } catch (...) {
    dataSet_.InternalHandleException();
  }
}

std::string_view TMemBlobStream::Value() const {
  if (!opened_) return {};
  return readsBuffer_ ? dataSet_.GetBufferBlob(buffer_, field_) : dataSet_.CurrentRowBlob(field_);
}

void TMemBlobStream::StoreValue(std::string_view value) {
  dataSet_.SetBufferBlob(buffer_, field_, value);
  modified_ = true;
}

void TMemBlobStream::CheckSize(std::int64_t size) const {
  if (size <= kMaxBlobSize) return;
  DatabaseError(FormatMessage("Blob value of field '%s' would exceed %s bytes",
                              {field_->DisplayName(), std::to_string(kMaxBlobSize)}));
}

int64_t TMemBlobStream::Size() const {
  return static_cast<std::int64_t>(Value().size());
}

size_t TMemBlobStream::Read(void* buffer, size_t count) {
  const std::string_view value = Value();
  const auto size = static_cast<std::int64_t>(value.size());
  // A position before 0, or at or past the end, reads nothing. Seek may leave the position there.
  if (position_ < 0 || position_ >= size || count == 0) return 0;
  const auto n = static_cast<std::size_t>(
      std::min<std::uint64_t>(count, static_cast<std::uint64_t>(size - position_)));
  std::memcpy(buffer, value.data() + position_, n);
  position_ += static_cast<std::int64_t>(n);
  return n;
}

size_t TMemBlobStream::Write(const void* buffer, size_t count) {
  if (!CanWrite() || position_ < 0 || count == 0) return 0;
  // An oversized count is clamped, and SaturatingAdd keeps the end from wrapping, so CheckSize
  // sees the too-large size and raises.
  const auto added = static_cast<std::int64_t>(std::min<std::uint64_t>(count, kMax));
  const std::int64_t end = SaturatingAdd(position_, added);
  CheckSize(end);
  std::string value(Value());
  // Writing past the end grows the value with zero bytes. For example, 2 bytes written at position
  // 10 into a 4-byte value give 12 bytes, with bytes 4 to 9 zero.
  if (value.size() < static_cast<std::size_t>(end)) value.resize(static_cast<std::size_t>(end));
  std::memcpy(value.data() + position_, buffer, count);
  StoreValue(value);
  position_ = end;
  return count;
}

int64_t TMemBlobStream::Seek(int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case soBeginning:
      position_ = offset;
      break;
    case soCurrent:
      position_ = SaturatingAdd(position_, offset);
      break;
    case soEnd:
      position_ = SaturatingAdd(Size(), offset);
      break;
  }
  return position_;
}

void TMemBlobStream::SetSize(int64_t size) {
  if (!CanWrite()) return;
  CheckSize(size);
  std::string value(Value());
  // A negative size empties the value.
  value.resize(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)));
  StoreValue(value);
}

}  // namespace vz
