/*
 * Keeps the snapshot's bytes in a memory stream, rewound after each change, and hands them to the
 * dataset when it is loaded.
 */
#include "memdata/MemPersistent.h"

#include "memdata/MemData.h"

namespace vz {

void TMemPersistent::ReadData(TStream& stream) {
  data_.Clear();
  // Only the part of the stream behind its current position is taken; an exhausted stream leaves
  // the snapshot empty.
  const std::int64_t left = stream.Size() - stream.Position();
  if (left > 0) data_.CopyFrom(stream, left);
  data_.SetPosition(0);
}

void TMemPersistent::Assign(const TMemPersistent& source) {
  if (&source == this) return;
  option_ = source.option_;
  data_.Clear();
  data_.WriteBytes(source.data_.View());
  data_.SetPosition(0);
}

void TMemPersistent::LoadData() {
  if (data_.Size() == 0) return;
  data_.SetPosition(0);
  dataSet_.LoadFromDataStream(data_);
}

}  // namespace vz
