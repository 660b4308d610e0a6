// The snapshot in the binary data stream: loading it, and when the dataset does so by itself.
#include "db/DataSetGuards.h"
#include "memdata/MemData.h"
#include "memdata/MemDataLoading.h"
#include "memdata/MemDataStreamReader.h"
#include "rtl/Stream.h"

namespace vz {

void TCustomMemData::LoadFromDataStream(TStream& stream) {
  const std::int64_t left = stream.Size() - stream.Position();
  const std::string bytes = stream.ReadBytes(left > 0 ? static_cast<std::size_t>(left) : 0);
  // The header and field table are checked before anything changes.
  TMemDataStreamReader reader(*this, bytes);
  ControlsDisabler controls(*this);
  MemDataLoading::ReplaceRows(*this, [&reader] { reader.Read(); });
  First();
}

void TCustomMemData::Loaded() {
  TDataSet::Loaded();
  if (Active() && persistent_.Option() == poLoad) persistent_.LoadData();
}

}  // namespace vz
