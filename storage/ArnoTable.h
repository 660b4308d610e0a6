#pragma once
// TArnoTable: the table component, the one dataset class that is instantiated. It binds a
// TArnoDataset to the source of its records, chosen by LoadMode:
//   lmClear  - a new empty table built from FieldDefs; never written;
//   lmFile   - the table file TableName (joined to the database's folder when it names no
//              folder); written back there;
//   lmClone  - the store of the open table CloneDS, shared: both see each other's posted
//              records, each keeps its own list, position, keys, filter and sort; written to
//              the file of the table that owns the store;
//   lmStream - the image in LoadingStream from its position; never written.
//
// Clones share the store by reference, so a store lives as long as any table holding it. A
// source keeps the list of its clones and refuses to close while one is attached; when the
// source is destroyed it first closes and detaches its clones (they fall back to lmClear).
//
// Changes reach the file only through FlushToFile or the database's ApplyChanges. Errors are
// EDatabaseError with the component's name prefix ("Clienti: Error opening file /p/Clienti.d").
#include <optional>
#include <string>
#include <vector>

#include "storage/ArnoDataset.h"

namespace vz {

class TArnoDatabase;
class TStream;

enum TArnoLoadMode : uint8_t { lmClear, lmFile, lmClone, lmStream };

class TArnoTable : public TArnoDataset {
 public:
  explicit TArnoTable(TComponent* owner = nullptr);
  // Closes and detaches the clones, then closes; never raises (a refusal is shown through the
  // application's exception handler).
  ~TArnoTable() override;

  // ---- Source ----
  TArnoTable* CloneDS() const { return cloneDS_; }
  // A table: stored, then LoadMode := lmClone; null: cleared, then LoadMode := lmClear. A
  // different source closes an open table first.
  void SetCloneDS(TArnoTable* source);
  const std::string& TableName() const { return tableName_; }
  // An equal text does nothing; otherwise closes an open table, stores the name and sets
  // LoadMode to lmFile (lmClear for the empty text).
  void SetTableName(const std::string& name);
  TArnoLoadMode LoadMode() const { return loadMode_; }
  // An equal value does nothing; otherwise closes an open table and stores it.
  void SetLoadMode(TArnoLoadMode mode);
  // The stream lmStream reads; not owned, must outlive the open.
  TStream* LoadingStream() const { return loadingStream_; }
  void SetLoadingStream(TStream* stream) { loadingStream_ = stream; }
  bool StoreDefs() const { return storeDefs_; }
  void SetStoreDefs(bool value) { storeDefs_ = value; }

  // ---- Database ----
  TArnoDatabase* Database() const { return arnoDatabase_; }
  // A different database closes the table first. When the new database has a DatabasePath,
  // TableName loses its folder (the table keeps its mode and is not reopened).
  void SetDatabase(TArnoDatabase* database);
  void AssignDatabase(ArnoDatasetRegistry* database) override;
  // The file of `name` for `database`: the database's folder followed by the name when the
  // name holds no '/' and a database is given; the name as given otherwise.
  static std::string TablePath(const std::string& name, const TArnoDatabase* database);

  // ---- Password ----
  // Open: the password that opened the table's store (or was set since); closed: the text
  // set last. Never anything else the session knows.
  std::string Password() const;
  // Makes a non-empty value known to the session; the empty value releases the table's
  // previous one. On an open table the store takes it and it counts as an unsaved change, so
  // the next save writes the file protected with it (plain when empty).
  void SetPassword(const std::string& password);

  // ---- Clones (called on the source by its clones) ----
  // Adds `clone` to the list unless it is there and gives it this table's store.
  void AttachClone(TArnoTable& clone);
  // Removes it from the list; the clone drops its store when it closes.
  void DetachClone(TArnoTable& clone);
  int CloneCount() const override { return static_cast<int>(clones_.size()); }

  // Undoes (accepts) every unsaved change of the shared store; every other open table on the
  // same store gets its count back to zero and leaves its database's unsaved list as well.
  void CancelChanges() override;
  void AcceptChanges() override;

  std::optional<std::string> PublishedText(const std::string& name) const override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void DefChanged() override;
  void InternalOpen() override;
  void InternalClose() override;
  void OpenFromSource() override;
  void SaveIfModified() override;
  // A clone never reads; a source with clones keeps the store they show (a reload would give
  // the source a new store and leave its clones on the old one).
  // A stream was read once from its position on; reading it again would start past the image.
  bool ReloadsFromSource() const override {
    return loadMode_ != lmClone && loadMode_ != lmStream && clones_.empty();
  }
  void PrepareStore(TArnoCursor& cursor) override;

 private:
  void CreateEmptyTable();
  void OpenTableFile();
  void OpenClone();
  void OpenStream();
  // The table whose file holds this table's store: itself for lmFile, the source chain's
  // file table for lmClone; null when the store has no file.
  const TArnoTable* FileOwner() const;
  // The root of the share group and every table attached to it, directly or through a clone.
  std::vector<TArnoTable*> ShareGroup();
  // Closes and detaches every clone (the source is going away); they fall back to lmClear.
  void ReleaseClones();
  // Drops CloneDS without reopening: detached, lmClear.
  void LeaveSource();
  // Close without raising (a refusal is shown); the clones of this table are closed first.
  void CloseQuietly();
  void CloseWithClones();

  TArnoTable* cloneDS_ = nullptr;
  std::vector<TArnoTable*> clones_;
  TArnoDatabase* arnoDatabase_ = nullptr;
  std::string tableName_;
  TArnoLoadMode loadMode_ = lmClear;
  TStream* loadingStream_ = nullptr;
  std::string heldPassword_;  // the password this table holds known in the session
  bool storeDefs_ = false;
};

}  // namespace vz
