#pragma once
// Copies many rows from another dataset into an open in-memory dataset straight into its row
// store, without the editing cycle of a record: no Append/Post, no field-change events, no
// calculated-field pass per value. Copying a hundred thousand rows of ninety fields this way
// takes a fraction of the time the editing cycle needs.
#include <string>
#include <vector>

namespace vz {

class TCustomMemData;
class TField;
class TMemField;

class MemRowCopier {
 public:
  // One field of the target dataset and the field of the other dataset whose value it takes.
  struct FieldPair {
    TField* target;
    const TField* source;
  };

  // Starts a batch on `dataSet`, which must be open and modifiable (a pending edit is posted
  // first). Every target must be a field of `dataSet` holding a stored value (no blob, no
  // calculated field) of the same type as its source, an auto-increment and an integer counting
  // as the same; otherwise raises EDatabaseError and nothing changes.
  MemRowCopier(TCustomMemData& dataSet, std::vector<FieldPair> pairs);
  // A batch left without Finish (a failure on the way) is finished here, quietly, so that the
  // dataset shows the rows it holds.
  ~MemRowCopier();
  MemRowCopier(const MemRowCopier&) = delete;
  MemRowCopier& operator=(const MemRowCopier&) = delete;

  // Appends one row after the last stored one: each target takes its source's current value
  // (text cut to the target's size), the other fields are null, the record id and
  // auto-increment fields number the row as a posted one. The dataset's cursor and buffers are
  // left as they were until Finish.
  void AppendRow();
  // Ends the batch: the filter decides about the new rows, the rows are sorted again when a sort
  // field is set, the indexes are rebuilt when next used, and the dataset stands on its first
  // row.
  void Finish();

 private:
  struct Column {
    const TMemField* target;
    const TField* source;
  };

  TCustomMemData& dataSet_;
  std::vector<Column> columns_;
  std::vector<unsigned char> value_;  // one source value in its native form
  std::u16string wideValue_;          // the native form of a wide text
  bool pending_ = false;              // rows were appended since the last Finish
};

}  // namespace vz
