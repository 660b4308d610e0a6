#pragma once
// TMemPersistent: a snapshot of rows that an in-memory dataset carries with its settings, as the
// bytes of a binary data stream (memdata/MemDataStreamReader.h), and when it is loaded. There is
// no window resource to store it in here: the owner of the dataset hands the bytes over (ReadData,
// from a stream or a file) while it sets the dataset up, and the dataset loads them by Option.
#include <string>

#include "rtl/Stream.h"

namespace vz {

class TCustomMemData;

// When the snapshot is loaded: never; after every Open that is not part of a load (the default);
// once, when the dataset's settings are complete (Loaded) and it is then open.
enum TMemPersistentOption { poNone, poActive, poLoad };

class TMemPersistent {
 public:
  // The holder of `dataSet`, which must outlive it; option poActive, no data.
  explicit TMemPersistent(TCustomMemData& dataSet) : dataSet_(dataSet) {}
  TMemPersistent(const TMemPersistent&) = delete;
  TMemPersistent& operator=(const TMemPersistent&) = delete;

  TMemPersistentOption Option() const { return option_; }
  void SetOption(TMemPersistentOption option) { option_ = option; }
  // The snapshot's bytes; loading never changes them.
  const TMemoryStream& Data() const { return data_; }
  // Replaces the snapshot by the bytes of `stream` from its position to its end.
  void ReadData(TStream& stream);
  // Replaces the snapshot by the bytes of the file at `path` (UTF-8); raises EFOpenError.
  void ReadDataFromFile(const std::string& path) { data_.LoadFromFile(path); }
  // Copies the option and the bytes of `source`.
  void Assign(const TMemPersistent& source);
  // Loads the snapshot into the dataset (TCustomMemData::LoadFromDataStream) when there is one;
  // an empty snapshot changes nothing.
  void LoadData();

 private:
  TCustomMemData& dataSet_;
  TMemoryStream data_;
  TMemPersistentOption option_ = poActive;
};

}  // namespace vz
