#pragma once
// TArnoDatabase: groups the tables of one folder. Tables point to it (TArnoTable::SetDatabase);
// it supplies the folder their file names are joined to, keeps the lists of its open datasets
// and of those holding unsaved changes, writes and accepts the changes of a set of them in one
// call (ApplyChanges), and closes them when it goes away.
//
// Only local table files are served. The server driver names and their parameter templates
// are kept so that settings read back unchanged, but no driver is ever loaded: every table of
// a database is written to its file whatever DriverName says.
#include <string>
#include <vector>

#include "rtl/Component.h"
#include "rtl/StringList.h"
#include "storage/ArnoDataset.h"

namespace vz {

enum TArnoDriverName : uint8_t { vdnArno, vdnMSSQL, vdnDAO, vdnMySQL, vdnRemote, vdnCustom };

class TArnoDatabase : public TComponent, public ArnoDatasetRegistry {
 public:
  // Registers with the session (ArnoSession).
  explicit TArnoDatabase(TComponent* owner = nullptr);
  // Closes every open dataset (a refusal is shown, never raised), then leaves the session.
  // Tables that still point here are told through the component's removal notice and drop
  // their reference.
  ~TArnoDatabase() override;

  // ---- Properties ----
  // The folder of the table files; a table name without a folder is appended to it as is.
  const std::string& DatabasePath() const { return databasePath_; }
  // An equal value does nothing. A non-empty folder gets a final '/' when it has none and the
  // driver is vdnArno. Nothing is reopened: later opens and saves use the new folder.
  void SetDatabasePath(const std::string& path);
  TArnoDriverName DriverName() const { return driverName_; }
  // A different value closes every open dataset (CloseAllDatasets; a refusal is raised and the
  // value stays), stores it and refills Params with the driver's empty parameter lines:
  // "Library=" (vdnCustom), "Server=" (all but vdnDAO), "DatabaseName=", then "UserName=",
  // "Password=", "RegInfo=" (all but vdnDAO); none for vdnArno. The date quote of change
  // scripts becomes '#' for vdnDAO when ConnectStr is empty at that moment, else '"'.
  void SetDriverName(TArnoDriverName driverName);
  const TStringList& Params() const { return params_; }
  // Copies the lines of `params`.
  void SetParams(const TStrings& params) { params_.Assign(params); }
  const std::string& ConnectStr() const { return connectStr_; }
  void SetConnectStr(const std::string& text) { connectStr_ = text; }
  const std::string& LogFile() const { return logFile_; }
  void SetLogFile(const std::string& path) { logFile_ = path; }
  bool KeepLog() const { return keepLog_; }
  void SetKeepLog(bool keepLog) { keepLog_ = keepLog; }
  // The date format of server statements ("mm/dd/yyyy"); local tables do not use it.
  const std::string& DateFormat() const { return dateFormat_; }
  void SetDateFormat(const std::string& format) { dateFormat_ = format; }

  // ---- Dataset lists (ArnoDatasetRegistry) ----
  // Each list holds a dataset at most once; removing an unlisted dataset does nothing.
  void RegisterOpenDataset(TArnoDataset& dataset) override;
  void UnregisterOpenDataset(TArnoDataset& dataset) override;
  // The unsaved list keeps the order in which the datasets got their first unsaved change.
  void RegisterUnsavedDataset(TArnoDataset& dataset) override;
  void UnregisterUnsavedDataset(TArnoDataset& dataset) override;
  // MySQL for vdnMySQL, the date quote chosen by SetDriverName, DateFormat.
  ArnoServerDialect ServerDialect() const override;
  const std::vector<TArnoDataset*>& OpenDatasets() const { return open_; }
  const std::vector<TArnoDataset*>& UnsavedDatasets() const { return unsaved_; }
  int UnsavedDatasetCount() const { return static_cast<int>(unsaved_.size()); }

  // ---- Operations ----
  // Writes and accepts the changes of `datasets` (every dataset of the unsaved list, in its
  // order, when empty). Nothing happens when no dataset of this database has unsaved changes.
  // Each dataset in turn is checked to belong here (else EDatabaseError "Dataset %s is not
  // belong to this database" with its component name, no prefix), posted when editing or
  // inserting, and flushed to its file; only when all were written are they accepted, in the
  // same order. On an error the datasets written so far stay written but unaccepted, and the
  // error (the check's, a post's or the file's) reaches the caller unchanged.
  void ApplyChanges(const std::vector<TArnoDataset*>& datasets = {});
  // Closes every open dataset, last opened first, then empties the open list. A dataset that
  // refuses to close raises its error; the ones after it in the walk stay open.
  void CloseAllDatasets();

 private:
  std::vector<TArnoDataset*> open_;
  std::vector<TArnoDataset*> unsaved_;
  std::string databasePath_;
  TArnoDriverName driverName_ = vdnArno;
  TStringList params_;
  std::string connectStr_;
  std::string logFile_;
  bool keepLog_ = false;
  std::string dateFormat_ = "mm/dd/yyyy";
  char dateQuote_ = '"';
};

}  // namespace vz
