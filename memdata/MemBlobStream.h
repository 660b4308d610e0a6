#pragma once
// TMemBlobStream: the stream through which a blob field of an in-memory dataset is read and
// written. It lives for one read or write of one value. A stream that may write ("cached")
// works on the value in the active record buffer, which the post copies into the row and a
// cancel puts back; any other stream writes nothing and reads the value stored for the row at
// the cursor, or, while the filter handler runs, that of the row it judges.
//
// Positions are 64-bit and never overflow: seeks saturate, a negative position reads and writes
// nothing, and a value never grows beyond kMaxBlobSize bytes (a write or SetSize that would
// raises instead of allocating the gap).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "db/DataSetTypes.h"
#include "rtl/Stream.h"

namespace vz {

class TCustomMemData;
class TField;

class TMemBlobStream : public TStream {
 public:
  // The largest blob value a stream writes, in bytes.
  static constexpr std::int64_t kMaxBlobSize = std::int64_t{256} << 20;

  // A stream over `field` (a blob field of `dataSet`, which must outlive the stream). Without a
  // record to work on the stream stays closed: size 0, nothing read or written. A stream that
  // may write, opened on a field not yet modified, raises EDatabaseError "Field '%s' cannot be
  // modified" for a read-only field and "Dataset not in edit or insert mode" outside dsEdit,
  // dsInsert and dsSetKey. bmWrite starts with an empty value.
  TMemBlobStream(TCustomMemData& dataSet, TField* field, TBlobStreamMode mode);
  // After a write: marks the field modified and signals the field change; an error of that
  // signal goes to the application's exception handler instead of leaving the destructor.
  ~TMemBlobStream() override;
  TMemBlobStream(const TMemBlobStream&) = delete;
  TMemBlobStream& operator=(const TMemBlobStream&) = delete;

  size_t Read(void* buffer, size_t count) override;
  // Writes at the position, filling any gap before it with zero bytes. Writes nothing (and
  // answers 0) in bmRead mode, on a stream that cannot write or at a negative position.
  size_t Write(const void* buffer, size_t count) override;
  // The new position, which may lie before 0 or past the end.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() const override;
  // Cuts or zero-extends a value the stream may write; otherwise does nothing.
  void SetSize(int64_t size) override;

 private:
  bool CanWrite() const { return opened_ && cached_ && mode_ != bmRead; }
  std::string_view Value() const;
  void StoreValue(std::string_view value);
  // Raises unless a value of `size` bytes is allowed.
  void CheckSize(std::int64_t size) const;

  TCustomMemData& dataSet_;
  TField* field_;
  TRecordBuffer buffer_ = nullptr;
  TBlobStreamMode mode_;
  std::int64_t position_ = 0;
  bool opened_ = false;
  bool modified_ = false;
  bool cached_ = false;
  bool readsBuffer_ = false;  // reads the buffer's value rather than the cursor row's
};

}  // namespace vz
