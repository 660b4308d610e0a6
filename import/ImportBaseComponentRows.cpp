// The row loop of the import component: reading, locating and writing each row, the copy
// mode's clearing, the transaction steps and the handling of failing rows.
#include "db/DataSet.h"
#include "db/Field.h"
#include "import/ImpMessages.h"
#include "import/ImpParser.h"
#include "import/ImpSqlText.h"
#include "import/ImportBaseComponent.h"

namespace vz {
namespace {

// True while the data set holds an unposted record; only then does ApplyRow write fields or
// WriteRow cancel a failed row.
bool IsEditing(const TDataSet& dataSet) {
  const TDataSetState state = dataSet.State();
  return state == dsEdit || state == dsInsert || state == dsSetKey;
}

// A null or empty value, or the empty text.
bool HasEmptyText(const Variant& value) {
  return value.IsNullOrEmpty() || (value.IsText() && value.ToAnsi().empty());
}

}  // namespace

// Controls stay disabled through the whole row loop; EndRun re-enables them whether RunRows
// returns or throws, and in the throwing case the exception then goes on to the caller.
void TImportBaseComponent::RunImport() {
  // EndRun finishes a transaction only when this is set, so a flag left from an earlier run must
  // not count.
  transactionOpen_ = false;
  ParseMappings();
  MergeColumns();
  dataSet_->DisableControls();
  try {
    RunRows();
  } catch (...) {
    EndRun();
    throw;
  }
  EndRun();
}

// Closes an open transaction step, puts the target on its first record (a card import posts
// its last card there) and lets its controls show it again; the run's compiled expressions go.
void TImportBaseComponent::EndRun() {
  trees_.clear();
  parser_.reset();
  try {
    if (transactionOpen_) {
      transactionOpen_ = false;
      if (OnFinishTransaction) OnFinishTransaction(*this);
    }
    dataSet_->First();
  } catch (...) {
    dataSet_->EnableControls();
    throw;
  }
  dataSet_->EnableControls();
}

void TImportBaseComponent::RunRows() {
  statistic_.ResetCounters();
  if (mode_ == imCopy) ClearTarget();
  FirstRow();
  statistic_.TotalCount = std::min(GetRowCount(), rowLast_);
  if (progressShown_) display_->SetProgressRange(0, statistic_.TotalCount, 0);
  abort_ = false;
  int refresh = 0;
  while (!abort_ && !ProgressCanceled() && HasRow()) {
    // refresh counts rows since the last update: with UpdateStep 10 the progress moves before rows
    // 11, 21, 31 and so on, and an UpdateStep of 0 or less moves it before every row.
    if (progressShown_ && refresh >= statistic_.UpdateStep) {
      UpdateProgress(ImpMessage(kImpMsgImporting));
      refresh = 0;
    }
    ++refresh;
    ++statistic_.TotalImported;
    // OnAfterRecordEvent sees iaUnknown for a row that was skipped or failed before its action was
    // chosen.
    statistic_.LastAction = iaUnknown;
    TransactionStep();
    ProcessRow();
    // Whatever set abort_ earlier is dropped; only a handler that sets it stops the loop, at the
    // next test after NextRow.
    abort_ = false;
    if (OnAfterRecordEvent) OnAfterRecordEvent(*this, abort_);
    NextRow();
  }
}

// Empties the target before the first row; in SQL mode only the statement says so.
void TImportBaseComponent::ClearTarget() {
  if (actionKind_ == akGenerateSQL) {
    statistic_.LastStatement = "DELETE FROM " + DatasetTableName(dataSet_);
    return;
  }
  // Relies on Delete leaving the cursor on the following record, so it repeats until Eof and
  // counts each deletion.
  for (dataSet_->First(); !dataSet_->Eof(); ++statistic_.TotalDeleted) dataSet_->Delete();
}

void TImportBaseComponent::TransactionStep() {
  // A commitCount_ below 1 turns steps off; with 50 a step runs before rows 50, 100, 150 and so
  // on, since TotalImported already holds this row's 1-based number.
  if (commitCount_ < 1 || statistic_.TotalImported % commitCount_ != 0) return;
  if (transactionOpen_) {
    transactionOpen_ = false;
    if (OnFinishTransaction) OnFinishTransaction(*this);
  }
  if (OnStartTransaction) {
    OnStartTransaction(*this);
    // Only a started transaction is marked open, so without OnStartTransaction no finish call
    // follows.
    transactionOpen_ = true;
  }
}

void TImportBaseComponent::ProcessRow() {
  try {
    // A row LoadRecord rejects is not written and moves no counter but TotalImported.
    if (!LoadRecord()) return;
    const bool found = LocateTarget();
    if (OnBeforeUpdate) OnBeforeUpdate(*this);
    // Chosen after OnBeforeUpdate, which therefore still sees iaUnknown; WriteRow counts its own
    // failures, the catch below those before it.
    statistic_.LastAction = ChooseAction(found);
    WriteRow();
  } catch (const std::exception& error) {
    ++statistic_.TotalErrors;
    ReportFailure(error);
  }
}

// Tells OnErrorEvent about a failed row; a handler that leaves Abort set ends the run.
void TImportBaseComponent::ReportFailure(const std::exception& error) {
  if (!OnErrorEvent) return;
  // The handler starts from abortOnProblem_ and may change it; without OnErrorEvent a failure is
  // only counted and the run goes on.
  bool abort = abortOnProblem_;
  OnErrorEvent(*this, error, abort);
  if (abort) throw RunAborted{};
}

bool TImportBaseComponent::LocateTarget() {
  if (!IsKeyMode(mode_) || keyEntries_.empty()) return false;
  std::vector<Variant> keys;
  for (const ImpEntry& key : keyEntries_) keys.push_back(key.Value);
  // One key passes its bare value, several an array in key order.
  const Variant values = keys.size() == 1 ? keys.front() : Variant::ArrayOf(std::move(keys));
  bool exist = true;
  bool executeLocate = true;
  // The handler may clear exist to report not found without a search, or clear executeLocate to
  // make exist itself the answer.
  if (OnLocateRecord) OnLocateRecord(*this, datasetKeys_, values, exist, executeLocate);
  if (exist && executeLocate) return dataSet_->Locate(datasetKeys_, values, {});
  return exist;
}

TImpAction TImportBaseComponent::ChooseAction(bool found) const {
  // iaUnknown writes nothing: an update or delete of a missing record, or a new-only append of an
  // existing one.
  switch (mode_) {
    case imAppend:
    case imCopy:
      return iaAdd;
    case imUpdate:
      return found ? iaUpdate : iaUnknown;
    case imAppendUpdate:
      return found ? iaUpdate : iaAdd;
    case imDelete:
      return found ? iaDelete : iaUnknown;
    case imAppendNewOnly:
      return found ? iaUnknown : iaAdd;
  }
  return iaUnknown;
}

// Applies the row's action; a failure cancels the row, counts it and is reported here, once.
void TImportBaseComponent::WriteRow() {
  const bool sqlMode = actionKind_ == akGenerateSQL;
  try {
    ImpSqlStatement sql;
    ApplyRow(sql);
    // Counters move only after ApplyRow returns, so a failing row counts only as an error.
    switch (statistic_.LastAction) {
      case iaAdd:
        ++statistic_.TotalAdded;
        break;
      case iaUpdate:
        ++statistic_.TotalUpdated;
        break;
      case iaDelete:
        ++statistic_.TotalDeleted;
        break;
      case iaUnknown:
        break;
    }
  } catch (const std::exception& error) {
    // Drops the half-written append or edit so the next row starts from browse state.
    if (!sqlMode && IsEditing(*dataSet_)) dataSet_->Cancel();
    ++statistic_.TotalErrors;
    ReportFailure(error);
  }
}

void TImportBaseComponent::ApplyRow(ImpSqlStatement& sql) {
  const bool sqlMode = actionKind_ == akGenerateSQL;
  const TImpAction action = statistic_.LastAction;
  if (!sqlMode) {
    // Fields are written only after Append or Edit: after Delete or with iaUnknown the IsEditing
    // check below returns first.
    if (action == iaAdd) dataSet_->Append();
    if (action == iaUpdate) dataSet_->Edit();
    if (action == iaDelete) dataSet_->Delete();
  }
  if (sqlMode) {
    for (const ImpEntry& key : keyEntries_) sql.AddKey(key.Name, key.Value, FieldOf(key));
  }
  if (!sqlMode && !IsEditing(*dataSet_)) return;
  for (const ImpEntry& entry : mappingEntries_) {
    TField* field = FieldOf(entry);
    if (field == nullptr) continue;
    Variant value = entry.Value;
    // Blob fields start rejected in SQL mode; the handler may change the value and accept or
    // reject any field.
    bool accept = !(sqlMode && field->IsBlob());
    if (OnBeforeFieldUpdate) OnBeforeFieldUpdate(*this, *field, value, accept);
    if (!accept) continue;
    if (sqlMode)
      sql.AddField(*field, value, action);
    else
      WriteField(*field, value);
  }
  if (sqlMode)
    statistic_.LastStatement = sql.Compose(action, DatasetTableName(dataSet_));
  else
    dataSet_->Post();
}

void TImportBaseComponent::WriteField(TField& field, const Variant& value) {
  if (HasEmptyText(value))
    field.Clear();
  else if (field.DataType() == ftLargeint)
    field.SetAsString(value.ToAnsi());
  else
    field.SetAsVariant(value);
}

TField* TImportBaseComponent::TargetField(int position) const {
  return position < 0 ? nullptr : dataSet_->Fields(position);
}

TField* TImportBaseComponent::FieldOf(const ImpEntry& entry) const {
  if (entry.Position < 0) return nullptr;
  // entry.Position indexes mergedEntries_, whose Position indexes the fields: e.g. 2 gives
  // mergedEntries_[2], whose Position 5 gives Fields(5); a negative value at either step gives no
  // field.
  return TargetField(mergedEntries_[static_cast<size_t>(entry.Position)].Position);
}

}  // namespace vz
