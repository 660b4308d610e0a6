#include "storage/ArnoTable.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "rtl/Exception.h"
#include "rtl/Stream.h"
#include "rtl/Text.h"
#include "storage/ArnoDatabase.h"
#include "storage/ArnoDescriptors.h"
#include "storage/ArnoSession.h"

namespace vz {

TArnoTable::TArnoTable(TComponent* owner) : TArnoDataset(owner) {}

TArnoTable::~TArnoTable() {
  Destroying();
  ReleaseClones();
  CloseQuietly();
  LeaveSource();
  // Still open only when the close was refused: the database must not keep a pointer to a
  // dataset that is going away.
  if (Active()) {
    if (ArnoDatasetRegistry* database = TArnoDataset::Database()) {
      database->UnregisterUnsavedDataset(*this);
      database->UnregisterOpenDataset(*this);
    }
    ForgetDatabase();
  }
}

void TArnoTable::CloseQuietly() {
  try {
    Close();
  } catch (...) {
    InternalHandleException();
  }
}

// ---- Properties ----

void TArnoTable::SetCloneDS(TArnoTable* source) {
  if (source != cloneDS_) {
    if (Active()) Close();
    if (cloneDS_) cloneDS_->RemoveFreeNotification(this);
    cloneDS_ = source;
    if (source) source->FreeNotification(this);
  }
  SetLoadMode(source ? lmClone : lmClear);
}

void TArnoTable::SetTableName(const std::string& name) {
  if (name == tableName_) return;
  if (Active()) Close();
  tableName_ = name;
  SetLoadMode(name.empty() ? lmClear : lmFile);
}

void TArnoTable::SetLoadMode(TArnoLoadMode mode) {
  if (mode == loadMode_) return;
  if (Active()) Close();
  loadMode_ = mode;
}

void TArnoTable::DefChanged() {
  TArnoDataset::DefChanged();
  storeDefs_ = loadMode_ == lmClear;
}

std::optional<std::string> TArnoTable::PublishedText(const std::string& name) const {
  if (SameText(name, "TableName")) return tableName_;
  return TArnoDataset::PublishedText(name);
}

// ---- Database and paths ----

void TArnoTable::SetDatabase(TArnoDatabase* database) {
  AssignDatabase(database);
}

void TArnoTable::AssignDatabase(ArnoDatasetRegistry* database) {
  if (database != TArnoDataset::Database()) {
    TArnoDataset::AssignDatabase(database);
    if (arnoDatabase_) arnoDatabase_->RemoveFreeNotification(this);
    arnoDatabase_ = dynamic_cast<TArnoDatabase*>(database);
    if (arnoDatabase_) arnoDatabase_->FreeNotification(this);
  }
  if (arnoDatabase_ && !arnoDatabase_->DatabasePath().empty() && !tableName_.empty()) {
    tableName_ = tableName_.substr(tableName_.rfind('/') + 1);
  }
}

std::string TArnoTable::TablePath(const std::string& name, const TArnoDatabase* database) {
  if (database && name.find('/') == std::string::npos) return database->DatabasePath() + name;
  return name;
}

void TArnoTable::Notification(TComponent* component, TOperation operation) {
  TArnoDataset::Notification(component, operation);
  if (operation != TOperation::opRemove || component == nullptr) return;
  if (component == cloneDS_) {
    CloseWithClones();
    LeaveSource();
  }
  if (arnoDatabase_ && component == static_cast<TComponent*>(arnoDatabase_)) {
    // A database being destroyed has closed its datasets already and can no longer be
    // called; one that is only leaving its owner is alive and is told of the close.
    if (!arnoDatabase_->IsDestroying()) CloseQuietly();
    ForgetDatabase();
    arnoDatabase_ = nullptr;
  }
}

// ---- Opening ----

void TArnoTable::PrepareStore(TArnoCursor& cursor) {
  // No capture: the store may outlive this table (a clone still holds it).
  cursor.SetPasswordChecker([](TPasswordBlock& block, std::string& password) {
    return ArnoSession().CheckPassword(block, password);
  });
}

void TArnoTable::InternalOpen() {
  TArnoDataset::InternalOpen();
  // The password that opened the file (possibly one the session knew) is the table's now.
  if (loadMode_ != lmClone && Store()) SetPasswordText(Store()->Password());
}

void TArnoTable::OpenFromSource() {
  switch (loadMode_) {
    case lmClear:
      CreateEmptyTable();
      break;
    case lmFile:
      OpenTableFile();
      break;
    case lmClone:
      OpenClone();
      break;
    case lmStream:
      OpenStream();
      break;
  }
}

void TArnoTable::CreateEmptyTable() {
  if (FieldDefs().Count() == 0) DatabaseError("Error creating table (no field descriptions)");
  TMemoryStream stream;
  try {
    stream.WriteBytes(EmptyTableImage(FieldDefs()));
  } catch (const Exception& error) {
    DatabaseError(error.Message());
  }
  LoadStoreFromStream(stream, false);
}

void TArnoTable::OpenTableFile() {
  const std::string path = TablePath(tableName_, arnoDatabase_);
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored)) DatabaseError("Error opening file " + path);
  // The file is read once, straight into the image the load parses.
  ByteBlock image;
  try {
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    image = ByteBlock(static_cast<size_t>(std::max<int64_t>(file.Size(), 0)));
    file.ReadBuffer(image.Data(), image.Size());
  } catch (const Exception& error) {
    DatabaseError(error.Message());
  }
  LoadStoreFromImage(std::move(image));
}

void TArnoTable::OpenClone() {
  if (!cloneDS_ || !cloneDS_->Active()) DatabaseError("Cloned table is not active!");
  cloneDS_->AttachClone(*this);
}

void TArnoTable::OpenStream() {
  if (!loadingStream_) DatabaseError("Loading stream is not assigned");
  LoadStoreFromStream(*loadingStream_, true);
}

void TArnoTable::InternalClose() {
  // The dataset refuses first while clones are attached, so a refused close changes nothing.
  TArnoDataset::InternalClose();
  if (loadMode_ == lmClone && cloneDS_) cloneDS_->DetachClone(*this);
}

// ---- Saving ----

const TArnoTable* TArnoTable::FileOwner() const {
  const TArnoTable* table = this;
  // Bounded walk: a chain of sources longer than the tables alive would be a cycle.
  for (int steps = 0; table->loadMode_ == lmClone && table->cloneDS_; ++steps) {
    if (steps > 1000) return nullptr;
    table = table->cloneDS_;
  }
  return table->loadMode_ == lmFile ? table : nullptr;
}

void TArnoTable::SaveIfModified() {
  if (!HasUnsavedChanges()) return;
  // A clone writes the file of the table that read the store, at that table's folder; a store
  // built from field definitions or read from a stream has no file.
  const TArnoTable* owner = FileOwner();
  if (!owner) return;
  const std::string path = TablePath(owner->tableName_, owner->arnoDatabase_);
  if (path.empty()) return;
  SaveToTableFile(path);
  if (loadMode_ == lmClone && cloneDS_ && cloneDS_->Active()) cloneDS_->RebuildRecordList(true);
}

// ---- Password ----

std::string TArnoTable::Password() const {
  if (Active() && Store()) return Store()->Password();
  return PasswordText();
}

void TArnoTable::SetPassword(const std::string& password) {
  TArnoSession& session = ArnoSession();
  if (!password.empty() && password != heldPassword_) {
    session.AddKnownPassword(password);
    heldPassword_ = password;
  } else if (password.empty() && !heldPassword_.empty()) {
    session.RemoveKnownPassword(heldPassword_);
    heldPassword_.clear();
  }
  SetPasswordText(password);
  TArnoCursor* store = Store();
  if (!store) return;
  if (Active()) {
    store->SetPassword(password);
    CountChange();
  } else if (loadMode_ != lmClone) {
    // A closed table keeps its store, and the next open offers the store's password first.
    store->SetPassword(password);
  }
}

}  // namespace vz
