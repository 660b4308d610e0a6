// The snapshot in the binary data stream: loading it, and when the dataset does so by itself.
#include <optional>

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
  RebuildFilterList();
  SortRows();
  First();
}

void TCustomMemData::Loaded() {
  TDataSet::Loaded();
  for (const auto& index : indexes_) index->ApplyPendingName();
  if (Active() && persistent_.Option() == poLoad) LoadSnapshotOfOpen(true);
}

void TCustomMemData::LoadSnapshotOfOpen(bool openAnnounced) {
  try {
    persistent_.LoadData();
  } catch (...) {
    // The open fails as a whole, as an engine's failing open does. Handlers that were not told
    // of the open are not told of the close either.
    std::optional<MemDataLoading> quiet;
    if (!openAnnounced) quiet.emplace(*this);
    Close();
    throw;
  }
}

}  // namespace vz
