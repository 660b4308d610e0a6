#pragma once
// TArnoBlobStream: the stream through which blob and memo fields of a table dataset read and
// write one value (CreateBlobStream). It holds a copy of the value; a stream opened for
// writing puts its bytes back into the record when it is destroyed, and the record reaches
// the store only when it is posted.
//
// Write-back happens only when all of these hold at destruction:
//   - the stream was opened with bmWrite or bmReadWrite on a dataset showing a record;
//   - it was written to or resized since (bmWrite counts as written from the start, so an
//     untouched write stream empties the value);
//   - its dataset still exists and is still in the edit or insert it was opened in.
// A stream that outlives its edit or its dataset writes nothing and raises nothing; an error
// of the write-back itself goes to the application's exception handler, never out of the
// destructor. An empty value leaves the field null.
#include <memory>

#include "db/DataSetTypes.h"
#include "rtl/Stream.h"

namespace vz {

class TArnoDataset;
class TField;
struct ArnoEditTicket;

class TArnoBlobStream : public TMemoryStream {
 public:
  // Raises "Cannot perform this operation on a closed dataset" when the dataset is closed. On a
  // dataset showing a record, bmWrite and bmReadWrite raise "Field '<display name>' is read
  // only!" for a read-only field and "Table is not in edit or insert mode" outside edit and
  // insert. bmWrite starts empty; the other modes start with the field's value at position 0.
  // On a dataset without records the stream starts empty and never writes back. `dataset` and
  // `field` need not outlive the stream; `field` is looked at only on an open dataset.
  TArnoBlobStream(TArnoDataset& dataset, TField* field, TBlobStreamMode mode);
  ~TArnoBlobStream() override;
  TArnoBlobStream(const TArnoBlobStream&) = delete;
  TArnoBlobStream& operator=(const TArnoBlobStream&) = delete;

  size_t Write(const void* buffer, size_t count) override;
  void SetSize(int64_t size) override;

 private:
  TArnoDataset& dataset_;
  TField* field_;
  // Set only for a stream that may write back: it expires when its edit ends or the dataset dies.
  std::weak_ptr<ArnoEditTicket> ticket_;
  bool modified_ = false;
};

}  // namespace vz
