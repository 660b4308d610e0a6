/*
 * Implements the blob stream over an in-memory copy of one field value. The constructor checks the
 * dataset and fills the buffer unless writing. Write and SetSize mark the copy changed. The
 * destructor hands the bytes to StoreBlobValue while the edit ticket it took is still alive.
 */
#include "storage/ArnoBlobStream.h"

#include "db/Field.h"
#include "storage/ArnoDataset.h"

namespace vz {

TArnoBlobStream::TArnoBlobStream(TArnoDataset& dataset, TField* field, TBlobStreamMode mode)
    : dataset_(dataset), field_(field) {
  dataset.CheckActive();
  if (dataset.IsEmpty()) return;
  if (mode != bmRead) {
    if (field->ReadOnly())
      dataset.DatabaseError("Field '" + field->DisplayName() + "' is read only!");
    if (dataset.State() != dsEdit && dataset.State() != dsInsert)
      dataset.DatabaseError("Table is not in edit or insert mode");
    // Only writable streams take the ticket, so a read stream that was written to finds no ticket
    // on destruction and writes nothing.
    ticket_ = dataset.editTicket_;
  }
  if (mode == bmWrite) {
    modified_ = true;
    return;
  }
  const std::span<const uint8_t> value = dataset.BlobValue(*field);
  TMemoryStream::Write(value.data(), value.size());
  SetPosition(0);
}

TArnoBlobStream::~TArnoBlobStream() {
  if (!modified_) return;
  const std::shared_ptr<ArnoEditTicket> ticket = ticket_.lock();
  if (!ticket || (dataset_.State() != dsEdit && dataset_.State() != dsInsert)) return;
  try {
    dataset_.StoreBlobValue(
        *field_, {reinterpret_cast<const uint8_t*>(Memory()), static_cast<size_t>(Size())});
  } catch (...) {
    // Errors go to the dataset's handler because nothing may leave the destructor.
    dataset_.InternalHandleException();
  }
}

size_t TArnoBlobStream::Write(const void* buffer, size_t count) {
  modified_ = true;
  return TMemoryStream::Write(buffer, count);
}

void TArnoBlobStream::SetSize(int64_t size) {
  modified_ = true;
  TMemoryStream::SetSize(size);
}

}  // namespace vz
