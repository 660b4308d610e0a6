/*
 * Keeps a database's two dataset lists, open and unsaved, and runs the operations that act on many
 * datasets at once. Datasets add and remove themselves through the registry methods. ApplyChanges
 * posts and flushes each dataset of a list in turn, and accepts them only after every flush has
 * succeeded. CloseAllDatasets and the destructor walk a snapshot of the open list backwards and
 * close each dataset that is still listed. The session registration is made in the constructor and
 * dropped last in the destructor.
 */
#include "storage/ArnoDatabase.h"

#include <algorithm>

#include "db/ApplicationException.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"
#include "storage/ArnoSession.h"

namespace vz {

namespace {

// Registering the same dataset twice leaves the list as it was, so the unsaved list keeps the
// order of first changes.
void AddOnce(std::vector<TArnoDataset*>& list, TArnoDataset* dataset) {
  if (std::find(list.begin(), list.end(), dataset) == list.end()) list.push_back(dataset);
}

// Erase-remove idiom: drops every occurrence; an unlisted dataset changes nothing.
void Remove(std::vector<TArnoDataset*>& list, TArnoDataset* dataset) {
  list.erase(std::remove(list.begin(), list.end(), dataset), list.end());
}

bool Contains(const std::vector<TArnoDataset*>& list, TArnoDataset* dataset) {
  return std::find(list.begin(), list.end(), dataset) != list.end();
}

bool IsEditing(const TArnoDataset& dataset) {
  return dataset.State() == dsEdit || dataset.State() == dsInsert;
}

}  // namespace

TArnoDatabase::TArnoDatabase(TComponent* owner) : TComponent(owner) {
  ArnoSession().RegisterDatabase(this);
}

TArnoDatabase::~TArnoDatabase() {
  Destroying();
  // A copy is walked because Close calls back into UnregisterOpenDataset (InternalClose), which
  // would change open_ while it is being iterated.
  const std::vector<TArnoDataset*> open = open_;
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    // A dataset that left open_ while an earlier one closed is skipped.
    if (!Contains(open_, *it)) continue;
    try {
      (*it)->Close();
    } catch (...) {
      // A destructor must not throw, so a refusal goes to the application handler and the walk
      // goes on.
      HandleApplicationException(std::current_exception());
    }
  }
  open_.clear();
  unsaved_.clear();
  ArnoSession().UnregisterDatabase(this);
}

void TArnoDatabase::SetDatabasePath(const std::string& path) {
  if (path == databasePath_) return;
  databasePath_ = path;
  // Example: "data" becomes "data/" under vdnArno; under any other driver it stays "data".
  if (!path.empty() && path.back() != '/' && driverName_ == vdnArno) databasePath_ += '/';
}

void TArnoDatabase::SetDriverName(TArnoDriverName driverName) {
  if (driverName == driverName_) return;
  // Datasets close before anything changes; if one refuses, its error leaves the driver, quote and
  // params as they were.
  CloseAllDatasets();
  driverName_ = driverName;
  dateQuote_ = driverName == vdnDAO && connectStr_.empty() ? '#' : '"';
  params_.Clear();
  if (driverName == vdnArno) return;
  const bool dao = driverName == vdnDAO;
  // Example: vdnDAO yields only "DatabaseName="; vdnCustom yields all six lines.
  if (driverName == vdnCustom) params_.Add("Library=");
  if (!dao) params_.Add("Server=");
  params_.Add("DatabaseName=");
  if (dao) return;
  params_.Add("UserName=");
  params_.Add("Password=");
  params_.Add("RegInfo=");
}

ArnoServerDialect TArnoDatabase::ServerDialect() const {
  return {driverName_ == vdnMySQL, dateQuote_, dateFormat_};
}

void TArnoDatabase::RegisterOpenDataset(TArnoDataset& dataset) {
  AddOnce(open_, &dataset);
}

void TArnoDatabase::UnregisterOpenDataset(TArnoDataset& dataset) {
  Remove(open_, &dataset);
}

void TArnoDatabase::RegisterUnsavedDataset(TArnoDataset& dataset) {
  AddOnce(unsaved_, &dataset);
}

void TArnoDatabase::UnregisterUnsavedDataset(TArnoDataset& dataset) {
  Remove(unsaved_, &dataset);
}

void TArnoDatabase::ApplyChanges(const std::vector<TArnoDataset*>& datasets) {
  if (unsaved_.empty()) return;
  // The walk uses a copy so it does not depend on unsaved_ staying unchanged while datasets are
  // posted, flushed and accepted.
  const std::vector<TArnoDataset*> work = datasets.empty() ? unsaved_ : datasets;
  for (TArnoDataset* dataset : work) {
    // A null or foreign dataset raises before it is touched; the datasets flushed before it stay
    // written but unaccepted.
    if (!dataset || dataset->Database() != this) {
      const std::string name = dataset ? AnsiToUtf8(dataset->Name()) : std::string();
      throw EDatabaseError("Dataset " + name + " is not belong to this database");
    }
    if (IsEditing(*dataset)) dataset->Post();
    dataset->FlushToFile();
  }
  // Reached only when every flush succeeded.
  for (TArnoDataset* dataset : work) dataset->AcceptChanges();
}

void TArnoDatabase::CloseAllDatasets() {
  const std::vector<TArnoDataset*> open = open_;
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    // A dataset closed meanwhile (the clone of one closed before it) has left the list.
    if (Contains(open_, *it)) (*it)->Close();
  }
  open_.clear();
}

}  // namespace vz
