#pragma once
// TImportBaseComponent: the import component. It walks the rows of a source, evaluates the
// mapping lines (one per target field: name "=" expression) for each row and applies the row to
// a target dataset in one of six modes (append, update, append-or-update, delete, copy,
// append-new-only), or composes one SQL statement per row instead. It counts what it did in
// Statistic() and raises events at fixed points so that an owner can veto, change or watch
// each row.
//
// The component has no source of its own: a subclass walks one (FirstRow, HasRow, NextRow,
// GetRowCount) and answers column references (GetColumnValue). It reaches the target only
// through the dataset interface, and the operator only through an ImpDisplay, so it runs
// without a display.
//
// A failing row never stops a run by itself: it is dropped, counted in TotalErrors and
// reported once to OnErrorEvent, whose handler may end the run (Abort, starting as
// AbortOnProblem).
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "import/ExpNode.h"
#include "import/ImpColumns.h"
#include "import/ImpDataFormats.h"
#include "import/ImpDisplay.h"
#include "import/ImpTypes.h"
#include "rtl/Component.h"
#include "rtl/StringList.h"
#include "rtl/Variant.h"

namespace vz {

class TDataSet;
class TField;
class TImpParser;
class ImpSqlStatement;
class TImportBaseComponent;
class TStream;

// LOOKUP named a component that is no dataset.
class EInvalidCast : public Exception {
 public:
  using Exception::Exception;
};

using TImpNotifyEvent = std::function<void(TImportBaseComponent& Sender)>;
using TErrorEvent =
    std::function<void(TImportBaseComponent& Sender, const std::exception& Error, bool& Abort)>;
// `Field` is none when the mapping names no target field.
using TGetCellParamsEvent =
    std::function<void(TImportBaseComponent& Sender, TField* Field, Variant& Value)>;
// `Values`: an array with one array per merged entry: name, expression, value, field position.
// Values the handler changes in place are what the row writes.
using TBeforeRecordEvent = std::function<void(
    TImportBaseComponent& Sender, const std::string& Fields, Variant& Values, bool& Accept)>;
using TAfterRecordEvent = std::function<void(TImportBaseComponent& Sender, bool& Abort)>;
using TBeforeFieldEvent =
    std::function<void(TImportBaseComponent& Sender, TField& Field, Variant& Value, bool& Accept)>;
using TImpSpecificationEvent =
    std::function<void(TImportBaseComponent& Sender, std::string& AFileName)>;
// `Values`: the single key value, or an array of the key values in key order. A handler that
// clears ExecuteLocate answers the search itself through Exist (and positions the target).
using TLocateRecordEvent =
    std::function<void(TImportBaseComponent& Sender, const std::string& KeyFields,
                       const Variant& Values, bool& Exist, bool& ExecuteLocate)>;
using TImpOnCreateStructure =
    std::function<void(TImportBaseComponent& Sender, TImpColumns& Columns)>;

class TImportBaseComponent : public TComponent {
 public:
  explicit TImportBaseComponent(TComponent* owner = nullptr);
  ~TImportBaseComponent() override;

  // ---- Properties ----
  // Always empty; assigning leaves it empty.
  std::string About() const { return {}; }
  void SetAbout(const std::string& /*value*/) {}
  bool AbortOnProblem() const { return abortOnProblem_; }
  void SetAbortOnProblem(bool value) { abortOnProblem_ = value; }
  TImpActionKind ActionKind() const { return actionKind_; }
  void SetActionKind(TImpActionKind value) { actionKind_ = value; }
  bool AnimatedStatus() const { return animatedStatus_; }
  void SetAnimatedStatus(bool value) { animatedStatus_ = value; }
  TImpCharacterSet CharacterSet() const { return characterSet_; }
  void SetCharacterSet(TImpCharacterSet value) { characterSet_ = value; }
  TImpDataFormats& DataFormats() { return dataFormats_; }
  void SetDataFormats(const TImpDataFormats& value) { dataFormats_.Assign(value); }
  // The target; not owned. The property empties itself when the dataset is destroyed.
  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* value);
  // Key field names separated by ";" (the key modes find the target record by them).
  const std::string& DatasetKeys() const { return datasetKeys_; }
  void SetDatasetKeys(const std::string& value) { datasetKeys_ = value; }
  TImpLoadCondition& LoadCondition() { return loadCondition_; }
  void SetLoadCondition(const TImpLoadCondition& value) { loadCondition_.Assign(value); }
  TStringList& Mappings() { return mappings_; }
  void SetMappings(const TStrings& value) { mappings_.Assign(value); }
  TImportMode Mode() const { return mode_; }
  void SetMode(TImportMode value) { mode_ = value; }
  TImpOptions Options() const { return options_; }
  void SetOptions(TImpOptions value) { options_ = value; }
  const std::string& TitleStatus() const { return titleStatus_; }
  void SetTitleStatus(const std::string& value) { titleStatus_ = value; }
  TImpStatistic& Statistic() { return statistic_; }
  const TImpStatistic& Statistic() const { return statistic_; }
  void SetStatistic(const TImpStatistic& value) { statistic_.Assign(value); }
  const std::string& SpecificationDir() const { return specificationDir_; }
  void SetSpecificationDir(const std::string& value) { specificationDir_ = value; }
  bool UseDisplayNames() const { return useDisplayNames_; }
  void SetUseDisplayNames(bool value) { useDisplayNames_ = value; }
  TImpTrimSpaces TrimSpaces() const { return trimSpaces_; }
  void SetTrimSpaces(TImpTrimSpaces value) { trimSpaces_ = value; }
  // Rows per transaction step; below 1 no step is ever opened.
  int CommitCount() const { return commitCount_; }
  void SetCommitCount(int value) { commitCount_ = value; }

  // Source and row range, published by the importers of real sources.
  const std::string& SourceFileName() const { return sourceFileName_; }
  void SetSourceFileName(const std::string& value) { sourceFileName_ = value; }
  int RowFirst() const { return rowFirst_; }
  void SetRowFirst(int value) { rowFirst_ = value; }
  int RowLast() const { return rowLast_; }
  void SetRowLast(int value) { rowLast_ = value; }
  int RowFieldNames() const { return rowFieldNames_; }
  void SetRowFieldNames(int value) { rowFieldNames_ = value; }
  // The stream of the last ExecuteFromStream (not owned; the caller keeps it alive), or none.
  TStream* SourceStream() const { return sourceStream_; }

  TImpColumns& Columns() { return columns_; }
  // Position of the target field whose mapping is being evaluated; -1 when none.
  int CurrentFieldIndex() const { return currentFieldIndex_; }
  // The masks that date, date-time and time texts are read with.
  std::string DateTimeMask() const;
  std::string TimeMask() const;
  // Where the runs get their display; empty (the default): the process-wide factory.
  void SetDisplayFactory(ImpDisplayFactory factory) { displayFactory_ = std::move(factory); }

  // ---- Running ----
  // Runs one import; the outcome is Statistic().Result. Raises only before the run starts: for
  // a missing property ("Property DataSet wasn't specified."), for a key without a mapping line,
  // and what PrepareImport raises.
  void Execute();
  // As Execute, reading `stream` (not owned) instead of the file; it stays the source of later
  // runs.
  virtual void ExecuteFromStream(TStream* stream);
  // Copies the settings, mapping lines (appended to this component's lines) and handlers of
  // another import component; AbortOnProblem, SpecificationDir, OnBeforeExecute,
  // OnAfterExecute and the load and save events of saved import settings stay as they are.
  void Assign(const TImportBaseComponent& source);

  // ---- Events ----
  TErrorEvent OnErrorEvent;
  TGetCellParamsEvent OnGetCellParams;
  TImpNotifyEvent OnBeforeExecute;
  TImpNotifyEvent OnAfterExecute;
  TBeforeRecordEvent OnBeforeRecordEvent;
  TAfterRecordEvent OnAfterRecordEvent;
  TImpNotifyEvent OnBeforeUpdate;
  TBeforeFieldEvent OnBeforeFieldUpdate;
  // Kept for stored settings; never raised.
  TImpSpecificationEvent OnBeforeLoadSpecification, OnAfterLoadSpecification;
  TImpSpecificationEvent OnBeforeSaveSpecification, OnAfterSaveSpecification;
  TLocateRecordEvent OnLocateRecord;
  TImpNotifyEvent OnStartTransaction;
  TImpNotifyEvent OnFinishTransaction;
  TImpOnCreateStructure OnCreateStructure;
  // Raised once the source is known to be readable, before anything changes the target (the
  // copy mode's clearing comes after it); a handler may prepare the target.
  TImpNotifyEvent OnSourceReady;

  // The open-dialog filter of the source files.
  virtual std::string GetFilter() const;
  // The default extension of source files (".IMP").
  virtual std::string GetDefaultExt() const { return ".IMP"; }

 protected:
  // The row loop.
  virtual void RunImport();
  // Opens the source; the base reloads the regional data formats when asked to.
  virtual void PrepareImport();
  // Closes the source.
  virtual void FinishImport() {}
  // The merged entries from the mapping and key entries.
  virtual void MergeColumns();
  // The key entries, then the mapping entries.
  virtual void ParseMappings();
  // Evaluates the current row; false skips it. May raise (the row then fails).
  virtual bool LoadRecord();
  virtual void FirstRow() {}
  virtual void NextRow() {}
  virtual bool HasRow() { return false; }
  virtual int GetRowCount() { return 0; }
  // The value of a column reference in the current row; the base answers the reference itself.
  virtual Variant GetColumnValue(const std::string& reference);
  // Evaluates `expression` for the current row, under CurrentFieldIndex(). Each distinct text
  // is compiled once per run.
  virtual Variant EvaluateExpression(const std::string& expression);
  // True: expressions from mapping lines are cut to their first 10 characters.
  virtual bool UsesShortNames() const { return false; }
  // True for a source that delivers base64-encoded values: a "[CDATA[...]" text, and any value
  // bound for a blob field, is decoded before it is converted. No importer of this system
  // answers true.
  virtual bool IsEncodedValue() const { return false; }
  // The name of a property that must be set but is not; empty when all are set.
  virtual std::string CheckProperties() const;
  // One column per target field.
  virtual void BuildColumns();
  // Mapping lines from the columns.
  virtual void AutoMapColumns();
  // False when the source could not be read; the run then fails before the target changes.
  virtual bool IsSourceReadable() const { return true; }

  void Notification(TComponent* component, TOperation operation) override;

  // The name-resolution handler of the run's expressions: LOOKUP, SUBSTITUTE or a column
  // reference, trimmed by TrimSpaces; an empty text becomes Null, any other value is converted
  // for the target field whose mapping is being evaluated.
  virtual void ResolveReference(TImpParser& sender, const std::string& name, ExpArgs& args,
                                int argCount, Variant& value, bool& done);

  const ImpEntries& KeyEntries() const { return keyEntries_; }
  const ImpEntries& MappingEntries() const { return mappingEntries_; }
  const ImpEntries& MergedEntries() const { return mergedEntries_; }

 private:
  // Thrown past the row level when an OnErrorEvent handler ends the run; not an std::exception,
  // so that no row-level handler takes it for a row failure.
  struct RunAborted {};

  // The names of DatasetKeys: trimmed, upper-cased, empty ones left out.
  std::vector<std::string> KeyNames() const;
  void CheckKeyLines() const;
  // LOOKUP(dataset, key fields, key value, result field): the result field of the record found,
  // or Null. `dataset` is "Form.Component" (a form of the application's registry) or a component
  // of this component's owner (of this component without an owner).
  Variant LookupValue(const ExpArgs& args) const;
  std::string SettleResult(bool failed);
  void FinishExecute(const std::string& resultText);
  void MakeAutomaticLines(bool& automatic);
  void EndRun();
  void RunRows();
  void ClearTarget();
  void TransactionStep();
  void ProcessRow();
  bool LocateTarget();
  TImpAction ChooseAction(bool found) const;
  void WriteRow();
  void ApplyRow(ImpSqlStatement& sql);
  void WriteField(TField& field, const Variant& value);
  void ReportFailure(const std::exception& error);
  void EvaluateMergedEntries();
  void ApplyCellParams();
  bool AcceptRow();
  void RaiseBeforeRecord(bool& accept);
  void TieEntries();
  bool ProgressCanceled() const;
  void UpdateProgress(const std::string& status);
  TField* TargetField(int position) const;
  // The target field of a key or mapping entry's merged entry, or none.
  TField* FieldOf(const ImpEntry& entry) const;

  bool abortOnProblem_ = true;
  TImpActionKind actionKind_ = akDatasetApply;
  bool animatedStatus_ = true;
  TImpCharacterSet characterSet_ = csiANSI_WINDOWS;
  TImpDataFormats dataFormats_;
  TDataSet* dataSet_ = nullptr;
  std::string datasetKeys_;
  TImpLoadCondition loadCondition_;
  TStringList mappings_;
  TImportMode mode_ = imAppend;
  TImpOptions options_ = TImpOptions::All();
  std::string titleStatus_;
  TImpStatistic statistic_;
  std::string specificationDir_;
  bool useDisplayNames_ = false;
  TImpTrimSpaces trimSpaces_ = tsNoTrim;
  int commitCount_ = 300;
  std::string sourceFileName_;
  int rowFirst_ = 1;
  int rowLast_ = 2147483647;
  int rowFieldNames_ = 1;
  TStream* sourceStream_ = nullptr;
  TImpColumns columns_;
  ImpDisplayFactory displayFactory_;

  // Run state.
  ImpEntries keyEntries_, mappingEntries_, mergedEntries_;
  int currentFieldIndex_ = -1;
  bool transactionOpen_ = false;
  bool abort_ = false;
  std::unique_ptr<ImpDisplay> display_;
  bool progressShown_ = false;
  std::unique_ptr<TImpParser> parser_;
  std::unordered_map<std::string, std::unique_ptr<ExpTree>> trees_;
};

}  // namespace vz
