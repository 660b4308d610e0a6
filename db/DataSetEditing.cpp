// Opening, closing and the change cycle (edit, insert, post, cancel, delete) in the order of
// hooks and events that every engine relies on (see the contract in DataSet.h).
#include "db/ApplicationException.h"
#include "db/DataSet.h"
#include "db/Field.h"
#include "rtl/Exception.h"

namespace vz {

void TDataSet::SetActive(bool value) {
  if (IsLoading()) {
    streamedActive_ = value;
    return;
  }
  if (value == Active()) return;
  if (value) {
    DoBeforeOpen();
    OpenCursor();
    SetState(dsBrowse);
    DoAfterOpen();
    if (!IsEmpty()) DoAfterScroll();
    return;
  }
  if (!IsDestroying()) DoBeforeClose();
  SetState(dsInactive);
  try {
    CloseCursor();
  } catch (...) {
    // The engine refused to close and is still open, so the dataset stays open at its first record.
    if (IsCursorOpen()) {
      active_ = true;
      InternalFirst();
      UpdateBufferCount();
      SetState(dsBrowse);
    }
    throw;
  }
  if (!IsDestroying()) DoAfterClose();
}

void TDataSet::Loaded() {
  SetLoading(false);
  if (streamedActive_) {
    streamedActive_ = false;
    Open();
  }
}

void TDataSet::InternalHandleException() {
  HandleApplicationException(std::current_exception());
}

void TDataSet::OpenCursor() {
  defaultFields_ = fields_.empty();
  try {
    InternalOpen();
    active_ = true;
    bof_ = true;
    UpdateBufferCount();
  } catch (...) {
    try {
      CloseCursor();
    } catch (...) {
    }
    throw;
  }
}

void TDataSet::CloseCursor() {
  ClearBuffers();
  FreeAllBuffers();
  active_ = false;
  InternalClose();
  defaultFields_ = false;
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  DataEvent(deCheckBrowseMode, 0);
  switch (state_) {
    case dsEdit:
    case dsInsert:
      UpdateRecord();
      if (modified_) {
        Post();
      } else {
        Cancel();
      }
      break;
    case dsSetKey:
      Post();
      break;
    default:
      break;
  }
}

void TDataSet::UpdateRecord() {
  if (state_ != dsEdit && state_ != dsInsert && state_ != dsSetKey) {
    DatabaseError("Dataset not in edit or insert mode");
  }
  DataEvent(deUpdateRecord, 0);
}

// Runs `operation`; on a database error the handler may ask to fail (default), abort or retry.
void TDataSet::RunOperation(void (TDataSet::*operation)(), const TDataSetErrorEvent& onError) {
  for (;;) {
    try {
      (this->*operation)();
      return;
    } catch (EDatabaseError& error) {
      // The engine may have moved its cursor before failing.
      CursorPosChanged();
      TDataAction action = daFail;
      if (onError) onError(*this, error, action);
      if (action == daFail) throw;
      if (action == daAbort) Abort();
    }
  }
}

void TDataSet::Edit() {
  if (state_ == dsEdit || state_ == dsInsert) return;
  if (recordCount_ == 0) {
    Insert();
    return;
  }
  CheckBrowseMode();
  CheckCanModify();
  DoBeforeEdit();
  UpdateCursorPos();
  RunOperation(&TDataSet::InternalEdit, OnEditError);
  GetCalcFields(ActiveBuffer());
  SetState(dsEdit);
  DataEvent(deRecordChange, 0);
  DoAfterEdit();
}

void TDataSet::BeginInsertAppend() {
  CheckBrowseMode();
  CheckCanModify();
  DoBeforeInsert();
  DoBeforeScroll();
}

// Makes the active buffer a new record: before the current record (insert) or after the last.
void TDataSet::PrepareNewRecord(bool append) {
  if (append) {
    ClearBuffers();
    TRecordBuffer buffer = buffers_[0];
    InitRecord(buffer);
    SetBookmarkFlag(buffer, bfEOF);
    recordCount_ = 1;
    bof_ = false;
    GetPriorRecords();
    return;
  }
  TBookmark current(static_cast<std::size_t>(bookmarkSize_));
  const bool empty = recordCount_ == 0;
  if (!empty && bookmarkSize_ > 0) GetBookmarkData(ActiveBuffer(), current.data());
  MoveBuffer(recordCount_, activeRecord_);
  TRecordBuffer buffer = ActiveBuffer();
  InitRecord(buffer);
  if (empty) {
    SetBookmarkFlag(buffer, bfBOF);
  } else if (bookmarkSize_ > 0) {
    SetBookmarkData(buffer, current.data());
  }
  if (recordCount_ < bufferCount_) ++recordCount_;
  CursorPosChanged();
}

void TDataSet::EndInsertAppend() {
  try {
    InternalInsert();
    SetState(dsInsert);
    DoOnNewRecord();
  } catch (...) {
    AbandonNewRecord();
    throw;
  }
  modified_ = false;
  DataEvent(deDataSetChange, 0);
  DoAfterInsert();
  DoAfterScroll();
}

// Drops a new record that failed before it was posted: the cursor goes back to where the record
// was to be placed and the buffers are read again.
void TDataSet::AbandonNewRecord() {
  InternalAbandonInsert();
  CursorPosChanged();
  UpdateCursorPos();
  ReturnToBrowse(true);
}

void TDataSet::Insert() {
  BeginInsertAppend();
  PrepareNewRecord(false);
  EndInsertAppend();
}

void TDataSet::Append() {
  BeginInsertAppend();
  PrepareNewRecord(true);
  EndInsertAppend();
}

void TDataSet::AddRecord(const std::vector<Variant>& values, bool append) {
  BeginInsertAppend();
  PrepareNewRecord(append);
  SetState(dsInsert);
  try {
    DoOnNewRecord();
    const std::size_t count = std::min(values.size(), fields_.size());
    for (std::size_t i = 0; i < count; ++i) {
      if (!values[i].IsEmpty()) fields_[i]->SetAsVariant(values[i]);
    }
    DoBeforePost();
    CheckRequiredFields();
    UpdateCursorPos();
    InternalAddRecord(ActiveBuffer(), append);
  } catch (...) {
    AbandonNewRecord();
    throw;
  }
  ReturnToBrowse(false);
  DoAfterPost();
}

void TDataSet::Post() {
  if (state_ == dsSetKey) {
    SetState(dsBrowse);
    return;
  }
  UpdateRecord();
  if (state_ != dsEdit && state_ != dsInsert) return;
  DataEvent(deCheckBrowseMode, 0);
  DoBeforePost();
  UpdateCursorPos();
  RunOperation(&TDataSet::PostCurrent, OnPostError);
  ReturnToBrowse(false);
  DoAfterPost();
}

void TDataSet::Cancel() {
  if (state_ == dsSetKey) {
    SetState(dsBrowse);
    return;
  }
  if (state_ != dsEdit && state_ != dsInsert) return;
  DataEvent(deCheckBrowseMode, 0);
  DoBeforeCancel();
  UpdateCursorPos();
  InternalCancel();
  ReturnToBrowse(true);
  DoAfterCancel();
}

void TDataSet::Delete() {
  CheckActive();
  if (state_ == dsInsert || state_ == dsSetKey) {
    Cancel();
    return;
  }
  if (recordCount_ == 0) DatabaseError("Cannot perform this operation on an empty dataset");
  DataEvent(deCheckBrowseMode, 0);
  DoBeforeDelete();
  CheckCanModify();
  DoBeforeScroll();
  UpdateCursorPos();
  RunOperation(&TDataSet::InternalDelete, OnDeleteError);
  ReturnToBrowse(true);
  DoAfterDelete();
  DoAfterScroll();
}

void TDataSet::Refresh() {
  CheckBrowseMode();
  DoBeforeRefresh();
  UpdateCursorPos();
  InternalRefresh();
  Resync({});
  DoAfterRefresh();
}

// Ends the field-level editing of a record: blob values written but not posted go back to the
// engine (CloseBlob) when the edit was abandoned, and every field forgets its change.
void TDataSet::FinishFieldEditing(bool cancelled) {
  for (TField* field : fields_) {
    if (cancelled && field->IsBlob() && field->Modified()) CloseBlob(field);
    field->SetModified(false);
  }
}

// After a post, cancel or delete: back to browse state with the buffers read again.
void TDataSet::ReturnToBrowse(bool cancelled) {
  FinishFieldEditing(cancelled);
  SetState(dsBrowse);
  Resync({});
}

void TDataSet::CheckCanModify() {
  if (!GetCanModify()) DatabaseError("Cannot modify a read-only dataset");
}

void TDataSet::CheckRequiredFields() {
  for (TField* field : fields_) {
    if (field->Required() && !field->ReadOnly() && field->FieldKind() == fkData &&
        field->IsNull()) {
      field->FocusControl();
      DatabaseError("Field '" + field->DisplayName() + "' must have a value");
    }
  }
}

}  // namespace vz
