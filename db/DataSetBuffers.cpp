// The ring of record buffers and navigation over the engine's cursor.
//
// buffers_ holds bufferCount_ + 1 buffers while the dataset is open. The first recordCount_ of
// them hold consecutive records of the engine; activeRecord_ indexes the current one; the buffer
// at index recordCount_ is the spare one that fetches land in before they are rotated into place.
// currentRecord_ is the index of the buffer the engine's cursor sits on, -1 when unknown.
#include <algorithm>

#include "db/DataSet.h"
#include "db/DataSource.h"

namespace vz {

TRecordBuffer TDataSet::TempBuffer() const {
  if (buffers_.empty()) return nullptr;
  return buffers_[static_cast<std::size_t>(recordCount_)];
}

void TDataSet::SetBufListSize(int size) {
  const auto wanted = static_cast<std::size_t>(size);
  while (buffers_.size() > wanted) {
    FreeRecordBuffer(buffers_.back());
    buffers_.pop_back();
  }
  while (buffers_.size() < wanted) buffers_.push_back(AllocRecordBuffer());
}

void TDataSet::FreeAllBuffers() {
  SetBufListSize(0);
  calcBuffer_ = nullptr;
  bufferCount_ = 0;
}

// Grows or shrinks the ring to `count` record buffers, keeping the active record.
void TDataSet::SetBufferCount(int count) {
  if (count == bufferCount_) return;
  if (recordCount_ > count) {
    // Keep the window of `count` records that still holds the active one.
    const int drop = std::max(0, activeRecord_ - (count - 1));
    for (int i = 0; i < drop; ++i) MoveBuffer(0, static_cast<int>(buffers_.size()) - 1);
    activeRecord_ -= drop;
    recordCount_ = count;
    CursorPosChanged();
  }
  SetBufListSize(count + 1);
  bufferCount_ = count;
  GetNextRecords();
  GetPriorRecords();
}

void TDataSet::UpdateBufferCount() {
  if (!active_) return;
  int count = 1;
  for (TDataSource* source : dataSources_) count = std::max(count, source->MaxBufferCount());
  SetBufferCount(count);
}

void TDataSet::ClearBuffers() {
  recordCount_ = 0;
  activeRecord_ = 0;
  currentRecord_ = -1;
  bof_ = true;
  eof_ = true;
}

void TDataSet::ActivateBuffers() {
  recordCount_ = 1;
  activeRecord_ = 0;
  bof_ = false;
  eof_ = false;
}

// Moves the buffer at `from` to `to`, shifting the ones between by one place.
void TDataSet::MoveBuffer(int from, int to) {
  if (from == to) return;
  auto first = buffers_.begin();
  if (from < to) {
    std::rotate(first + from, first + from + 1, first + to + 1);
  } else {
    std::rotate(first + to, first + from, first + from + 1);
  }
}

void TDataSet::SetCurrentRecord(int index) {
  if (currentRecord_ == index) return;
  TRecordBuffer buffer = buffers_[static_cast<std::size_t>(index)];
  switch (GetBookmarkFlag(buffer)) {
    case bfCurrent:
    case bfInserted:
      InternalSetToRecord(buffer);
      break;
    case bfBOF:
      InternalFirst();
      break;
    case bfEOF:
      InternalLast();
      break;
  }
  currentRecord_ = index;
}

void TDataSet::InitRecord(TRecordBuffer buffer) {
  InternalInitRecord(buffer);
  ClearCalcFields(buffer);
  SetBookmarkFlag(buffer, bfInserted);
}

void TDataSet::UpdateCursorPos() {
  if (recordCount_ > 0) SetCurrentRecord(activeRecord_);
}

TGetResult TDataSet::Fetch(TRecordBuffer buffer, TGetMode mode, bool doCheck) {
  const TGetResult result = GetRecord(buffer, mode, doCheck);
  if (result == grOK) GetCalcFields(buffer);
  return result;
}

bool TDataSet::GetNextRecord() {
  TGetMode mode = gmNext;
  if (recordCount_ > 0) {
    SetCurrentRecord(recordCount_ - 1);
    // A record being inserted before the cursor's record: the cursor's record comes next.
    if (state_ == dsInsert && currentRecord_ == activeRecord_ &&
        GetBookmarkFlag(ActiveBuffer()) == bfCurrent) {
      mode = gmCurrent;
    }
  }
  if (Fetch(TempBuffer(), mode, true) != grOK) {
    CursorPosChanged();
    return false;
  }
  if (recordCount_ == 0) {
    ActivateBuffers();
  } else if (recordCount_ < bufferCount_) {
    ++recordCount_;
  } else {
    MoveBuffer(0, recordCount_);
  }
  currentRecord_ = recordCount_ - 1;
  return true;
}

bool TDataSet::GetPriorRecord() {
  if (recordCount_ > 0) SetCurrentRecord(0);
  if (Fetch(TempBuffer(), gmPrior, true) != grOK) {
    CursorPosChanged();
    return false;
  }
  if (recordCount_ == 0) {
    ActivateBuffers();
  } else {
    MoveBuffer(recordCount_, 0);
    if (recordCount_ < bufferCount_) {
      ++recordCount_;
      ++activeRecord_;
    }
  }
  currentRecord_ = 0;
  return true;
}

int TDataSet::GetNextRecords() {
  int added = 0;
  while (recordCount_ < bufferCount_ && GetNextRecord()) ++added;
  return added;
}

int TDataSet::GetPriorRecords() {
  int added = 0;
  while (recordCount_ < bufferCount_ && GetPriorRecord()) ++added;
  return added;
}

void TDataSet::First() {
  ReadFromEnd(false);
}

void TDataSet::Last() {
  ReadFromEnd(true);
}

// First (fromLast false) or Last: fills the buffers from one end of the records.
void TDataSet::ReadFromEnd(bool fromLast) {
  CheckBrowseMode();
  DoBeforeScroll();
  ClearBuffers();
  auto settle = [&] {
    (fromLast ? eof_ : bof_) = true;
    DataEvent(deDataSetChange, 0);
  };
  try {
    if (fromLast) {
      InternalLast();
      GetPriorRecord();
      GetPriorRecords();
    } else {
      InternalFirst();
      GetNextRecord();
      GetNextRecords();
    }
  } catch (...) {
    settle();
    throw;
  }
  settle();
  DoAfterScroll();
}

int TDataSet::MoveBy(int distance) {
  CheckBrowseMode();
  DoBeforeScroll();
  if (!((distance > 0 && !eof_) || (distance < 0 && !bof_))) return 0;
  bof_ = false;
  eof_ = false;
  const int oldRecordCount = recordCount_;
  int scrolled = 0;  // how far the records moved inside the ring
  int moved = 0;
  auto notify = [&] {
    if (recordCount_ != oldRecordCount) {
      DataEvent(deDataSetChange, 0);
    } else {
      DataEvent(deDataSetScroll, scrolled);
    }
  };
  try {
    for (; distance > 0; --distance, ++moved) {
      if (activeRecord_ < recordCount_ - 1) {
        ++activeRecord_;
        continue;
      }
      const bool full = recordCount_ == bufferCount_;
      if (!GetNextRecord()) {
        eof_ = true;
        break;
      }
      if (full) --scrolled;
      activeRecord_ = recordCount_ - 1;
    }
    for (; distance < 0; ++distance, ++moved) {
      if (activeRecord_ > 0) {
        --activeRecord_;
        continue;
      }
      const bool full = recordCount_ == bufferCount_;
      if (!GetPriorRecord()) {
        bof_ = true;
        break;
      }
      if (full) ++scrolled;
      activeRecord_ = 0;
    }
  } catch (...) {
    notify();
    throw;
  }
  notify();
  DoAfterScroll();
  return moved;
}

void TDataSet::Resync(TResyncMode mode) {
  TRecordBuffer spare = TempBuffer();
  if (mode.Contains(rmExact)) {
    CursorPosChanged();
    if (Fetch(spare, gmCurrent, true) != grOK) DatabaseError("Record not found");
  } else if (Fetch(spare, gmCurrent, false) != grOK && Fetch(spare, gmNext, false) != grOK &&
             Fetch(spare, gmPrior, false) != grOK) {
    ClearBuffers();
    DataEvent(deDataSetChange, 0);
    return;
  }
  int before = mode.Contains(rmCenter) ? (bufferCount_ - 1) / 2 : activeRecord_;
  MoveBuffer(recordCount_, 0);
  ActivateBuffers();
  currentRecord_ = 0;
  try {
    while (before > 0 && GetPriorRecord()) --before;
    GetNextRecords();
    GetPriorRecords();
  } catch (...) {
    DataEvent(deDataSetChange, 0);
    throw;
  }
  DataEvent(deDataSetChange, 0);
}

}  // namespace vz
