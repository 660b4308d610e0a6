#pragma once
// A writer of binary data streams for the tests: the header of one version, the field table
// and values in that version's layouts, written independently of the reader from the format's
// description (memdata/FieldReader.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "ByteBuffer.h"
#include "memdata/MemData.h"
#include "rtl/Stream.h"

namespace vz::test {

// Stream type numbers used by the tests.
enum StreamNo : int {
  kStreamString = 1,
  kStreamSmallint = 2,
  kStreamInteger = 3,
  kStreamBCD = 8,
  kStreamDateTime = 11,
  kStreamAutoInc = 12,
  kStreamBlob = 13,
  kStreamMemo = 14,
  kStreamWideString = 20,
  kStreamTimeStamp = 23,
};

class DataStreamWriter {
 public:
  // A stream of `version` with its header, or without one when `version` is 0.
  explicit DataStreamWriter(double version) : version_(version) {}

  DataStreamWriter& Field(std::string_view name, int typeNo, std::int32_t size) {
    ++count_;
    table_.U32(static_cast<std::uint32_t>(size)).U16(static_cast<unsigned>(typeNo));
    table_.U16(static_cast<unsigned>(name.size())).Ansi(name);
    return *this;
  }
  // An ordinal value; `present` false writes a null (version 0 has no nulls).
  DataStreamWriter& Int32(std::int32_t value, bool present = true) {
    if (version_ > 0) values_.U8(present ? 1 : 0);
    values_.U32(static_cast<std::uint32_t>(value));
    return *this;
  }
  DataStreamWriter& Raw(const Bytes& native, bool present = true) {
    if (version_ > 0) values_.U8(present ? 1 : 0);
    values_.Raw(native);
    return *this;
  }
  DataStreamWriter& Text(std::string_view text) {
    if (version_ >= 1.85) {
      values_.U8(1).U32(static_cast<std::uint32_t>(text.size())).Ansi(text);
    } else {
      values_.U32(static_cast<std::uint32_t>(text.size() + 1)).Ansi(text).U8(0);
    }
    return *this;
  }
  DataStreamWriter& Wide(std::u16string_view text) {
    if (version_ >= 1.85) {
      values_.U8(1).U32(static_cast<std::uint32_t>(text.size())).Wide(text);
    } else {
      values_.U32(static_cast<std::uint32_t>(text.size() + 1)).U8(0).Wide(text).U16(0);
    }
    return *this;
  }
  // A null text of either width.
  DataStreamWriter& NullText() {
    if (version_ >= 1.85) {
      values_.U8(0);
    } else {
      values_.U32(0);
    }
    return *this;
  }
  DataStreamWriter& Blob(std::string_view bytes) {
    values_.U32(static_cast<std::uint32_t>(bytes.size())).Ansi(bytes);
    return *this;
  }
  // Bytes written as they are, for damaged values.
  DataStreamWriter& Bytes(const test::Bytes& bytes) {
    values_.Raw(bytes);
    return *this;
  }

  // The header and field table alone.
  std::string Head() const {
    ByteBuffer head;
    if (version_ > 0) head.Ansi("Ver").F64(version_);
    head.U32(static_cast<std::uint32_t>(count_)).Raw(table_.bytes);
    return std::string(head.bytes.begin(), head.bytes.end());
  }
  std::string Stream() const {
    return Head() + std::string(values_.bytes.begin(), values_.bytes.end());
  }

 private:
  double version_;
  int count_ = 0;
  ByteBuffer table_;
  ByteBuffer values_;
};

// Loads `bytes` into `dataSet` through a memory stream.
inline void LoadStream(TCustomMemData& dataSet, std::string_view bytes) {
  TMemoryStream stream;
  stream.WriteBytes(bytes);
  stream.SetPosition(0);
  dataSet.LoadFromDataStream(stream);
}

}  // namespace vz::test
