/*
 * Frames one import run and answers the names used inside mapping expressions. Execute checks the
 * properties and key lines, prepares the source, gets a display, opens progress, builds automatic
 * mapping lines when none exist and runs the row loop. It then settles the result and tears the
 * display down. Expressions are compiled once per distinct text into cached trees whose name
 * lookups go to ResolveReference, which handles LOOKUP, SUBSTITUTE or a column reference and
 * converts the value for the current target field. The DataSet pointer is kept valid through free
 * notifications.
 */
#include "import/ImportBaseComponent.h"

#include "db/DataSet.h"
#include "db/Field.h"
#include "import/ImpMessages.h"
#include "import/ImpParser.h"
#include "import/ImpValueConversion.h"
#include "rtl/ComponentRegistry.h"
#include "rtl/Text.h"

namespace vz {
namespace {

// Puts the name in place of the first "%s" of the message; a message without "%s" comes back
// unchanged, without the name.
std::string PropertyMissing(const std::string& name) {
  std::string text = ImpMessage(kImpMsgPropertyMissing);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, name);
  return text;
}

// Non-text values and tsNoTrim pass through. Unicode text stays Unicode and any other text comes
// back as ANSI. Every mode other than right and left trims both sides.
Variant TrimmedText(const Variant& value, TImpTrimSpaces mode) {
  if (!value.IsText() || mode == tsNoTrim) return value;
  if (value.Type() == VarType::UnicodeString) {
    const std::u16string text = value.ToUnicode();
    if (mode == tsTrimRight) return Variant(TrimRight(text));
    return Variant(mode == tsTrimLeft ? TrimLeft(text) : Trim(text));
  }
  const std::string text = value.ToAnsi();
  if (mode == tsTrimRight) return Variant::FromAnsi(TrimRight(text));
  return Variant::FromAnsi(mode == tsTrimLeft ? TrimLeft(text) : Trim(text));
}

// The reference without one enclosing pair of brackets or double quotes.
std::string Unquoted(std::string text) {
  // The size check keeps a lone "[" or a lone quote from being stripped. For example, "[Last
  // Name]" becomes "Last Name", while "[x\"" stays as it is.
  if (text.size() >= 2 &&
      ((text.front() == '[' && text.back() == ']') || (text.front() == '"' && text.back() == '"')))
    return text.substr(1, text.size() - 2);
  return text;
}

// An argument as text; Null and Empty read as the empty text.
std::string ArgText(const Variant& value) {
  return value.IsNullOrEmpty() ? std::string() : value.ToAnsi();
}

// The next item of a ";"-separated list from `pos` on, trailing blanks removed; empty past the
// end.
std::string NextItem(const std::string& list, size_t& pos) {
  // Example: for "a;b" with pos 0, end is 1, the item is "a" and pos becomes 2; the next call
  // returns "b" and pos becomes 4. Leading blanks are kept.
  if (pos >= list.size()) return {};
  const size_t end = std::min(list.find(';', pos), list.size());
  std::string item = TrimRight(list.substr(pos, end - pos));
  pos = end + 1;
  return item;
}

// SUBSTITUTE(value, from-list, to-list): the to-item beside the first from-item equal to the
// value (with case), or Null.
Variant SubstituteValue(const ExpArgs& args) {
  const std::string value = ArgText(args[0]);
  const std::string from = ArgText(args[1]);
  const std::string to = ArgText(args[2]);
  size_t fromPos = 0;
  size_t toPos = 0;
  // The to-list advances in step with the from-list. For value "B", from "A;B" and to "1;2", the
  // result is "2". A to-list that is too short yields empty text, which ResolveReference turns
  // into Null; an empty from-list yields Null.
  while (fromPos < from.size()) {
    const std::string item = NextItem(from, fromPos);
    std::string replacement = NextItem(to, toPos);
    if (item == value) return Variant::FromAnsi(std::move(replacement));
  }
  return Variant::Null();
}

}  // namespace

// The virtual GetDefaultExt called during construction resolves to this class's version, so the
// default name is "Import.IMP" even in subclasses.
TImportBaseComponent::TImportBaseComponent(TComponent* owner)
    : TComponent(owner),
      titleStatus_(ImpMessage(kImpMsgImporting)),
      sourceFileName_("Import" + GetDefaultExt()) {
  dataFormats_.BooleanTrue = ImpMessage(kImpMsgTrue);
  dataFormats_.BooleanFalse = ImpMessage(kImpMsgFalse);
}

TImportBaseComponent::~TImportBaseComponent() {
  Destroying();
}

void TImportBaseComponent::SetDataSet(TDataSet* value) {
  // Moves the free-notification registration, so only the current dataset reports its destruction;
  // assigning the same dataset again does nothing.
  if (value == dataSet_) return;
  if (dataSet_) dataSet_->RemoveFreeNotification(this);
  dataSet_ = value;
  if (dataSet_) dataSet_->FreeNotification(this);
}

void TImportBaseComponent::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Clears the pointer when the target is destroyed, so it never dangles.
  if (operation == TOperation::opRemove && component == dataSet_) dataSet_ = nullptr;
}

void TImportBaseComponent::Assign(const TImportBaseComponent& source) {
  animatedStatus_ = source.animatedStatus_;
  actionKind_ = source.actionKind_;
  // Goes through SetDataSet so that the free notification follows the copied target.
  SetDataSet(source.dataSet_);
  datasetKeys_ = source.datasetKeys_;
  useDisplayNames_ = source.useDisplayNames_;
  rowFirst_ = source.rowFirst_;
  rowLast_ = source.rowLast_;
  rowFieldNames_ = source.rowFieldNames_;
  mappings_.AddStrings(source.mappings_);
  mode_ = source.mode_;
  options_ = source.options_;
  sourceFileName_ = source.sourceFileName_;
  characterSet_ = source.characterSet_;
  trimSpaces_ = source.trimSpaces_;
  titleStatus_ = source.titleStatus_;
  OnCreateStructure = source.OnCreateStructure;
  OnErrorEvent = source.OnErrorEvent;
  OnGetCellParams = source.OnGetCellParams;
  OnBeforeRecordEvent = source.OnBeforeRecordEvent;
  OnAfterRecordEvent = source.OnAfterRecordEvent;
  OnLocateRecord = source.OnLocateRecord;
  OnBeforeUpdate = source.OnBeforeUpdate;
  OnBeforeFieldUpdate = source.OnBeforeFieldUpdate;
  statistic_.Assign(source.statistic_);
  dataFormats_.Assign(source.dataFormats_);
  loadCondition_.Assign(source.loadCondition_);
  commitCount_ = source.commitCount_;
  OnStartTransaction = source.OnStartTransaction;
  OnFinishTransaction = source.OnFinishTransaction;
}

std::string TImportBaseComponent::GetFilter() const {
  return ImpMessage(kImpMsgAllFiles);
}

std::string TImportBaseComponent::CheckProperties() const {
  // Only DataSet is required here; the answered name becomes the "%s" of the missing-property
  // message.
  return dataSet_ == nullptr ? "DataSet" : std::string();
}

void TImportBaseComponent::PrepareImport() {
  if (dataFormats_.UseRegionalSettings) dataFormats_.LoadRegionalSettings();
}

void TImportBaseComponent::ExecuteFromStream(TStream* stream) {
  sourceStream_ = stream;
  Execute();
}

void TImportBaseComponent::Execute() {
  // Reset before OnBeforeExecute. Anything raised before the try below reaches the caller with the
  // result still irUnknown and with no display created.
  statistic_.Result = irUnknown;
  if (OnBeforeExecute) OnBeforeExecute(*this);
  if (const std::string missing = CheckProperties(); !missing.empty())
    throw Exception(PropertyMissing(missing));
  // A key mode whose DatasetKeys holds only blanks or separators counts as missing its keys.
  if (IsKeyMode(mode_) && KeyNames().empty()) throw Exception(PropertyMissing("DatasetKeys"));
  // With no lines yet, the check waits; automatic lines are made later from the columns.
  if (mappings_.Count() > 0) CheckKeyLines();
  PrepareImport();

  display_ = displayFactory_ ? displayFactory_() : CreateImpDisplay();
  // A factory that returns none still leaves a display, so the code below can call display_
  // without null checks.
  if (!display_) display_ = std::make_unique<NullImpDisplay>();
  bool automatic = false;
  bool failed = false;
  try {
    if (options_.Contains(soWaitCursor)) display_->SetWaitCursor(true);
    if (animatedStatus_) {
      progressShown_ = display_->OpenProgress(
          {titleStatus_, ImpMessage(kImpMsgImporting), options_.Contains(soExtendedStatistic),
           options_.Contains(soUseAnimatedControl), ImpMessage(kImpMsgProcessed),
           ImpMessage(kImpMsgErrors), ImpMessage(kImpMsgAdded), ImpMessage(kImpMsgUpdated),
           ImpMessage(kImpMsgDeleted), ImpMessage(kImpMsgCancel)});
    }
    if (!IsSourceReadable()) throw Exception("The import source cannot be read.");
    if (OnSourceReady) OnSourceReady(*this);
    MakeAutomaticLines(automatic);
    RunImport();
  } catch (...) {
    failed = true;
  }
  // Lines made for this run never outlive it, whatever its outcome.
  if (automatic) mappings_.Clear();
  FinishExecute(SettleResult(failed));
}

void TImportBaseComponent::MakeAutomaticLines(bool& automatic) {
  if (mappings_.Count() > 0) return;
  columns_.Clear();
  BuildColumns();
  if (OnCreateStructure) OnCreateStructure(*this, columns_);
  // Lines that OnCreateStructure added are kept: automatic stays false and they are not cleared
  // after the run.
  if (mappings_.Count() > 0) return;
  automatic = true;
  AutoMapColumns();
}

// Sets the result and answers its text. A run that completed with failed rows says so.
std::string TImportBaseComponent::SettleResult(bool failed) {
  if (failed) {
    statistic_.Result = irFailed;
    return ImpMessage(kImpMsgFailed);
  }
  // Cancellation only matters when nothing was thrown; a failure takes precedence over a cancel.
  if (ProgressCanceled() || abort_) {
    statistic_.Result = irCanceled;
    return ImpMessage(kImpMsgCanceled);
  }
  statistic_.Result = irExecuted;
  // A run with failed rows still counts as irExecuted; only its text reports failure.
  return ImpMessage(statistic_.TotalErrors > 0 ? kImpMsgFailed : kImpMsgCompleted);
}

void TImportBaseComponent::FinishExecute(const std::string& resultText) {
  if (animatedStatus_) {
    // If OpenProgress answered false, there is no progress window to update or close.
    if (progressShown_) {
      UpdateProgress(resultText);
      display_->CloseProgress();
    }
  } else if (options_.Contains(soShowMessage)) {
    display_->ShowResultMessage(resultText);
  }
  progressShown_ = false;
  if (options_.Contains(soWaitCursor)) display_->SetWaitCursor(false);
  // The display is released before FinishImport and OnAfterExecute run, so neither may use it.
  // ProgressCanceled stays safe because progressShown_ was cleared above.
  display_.reset();
  FinishImport();
  if (OnAfterExecute) OnAfterExecute(*this);
}

bool TImportBaseComponent::ProgressCanceled() const {
  return progressShown_ && display_->ProgressCanceled();
}

void TImportBaseComponent::UpdateProgress(const std::string& status) {
  display_->UpdateProgress(status,
                           {statistic_.TotalImported, statistic_.TotalErrors, statistic_.TotalAdded,
                            statistic_.TotalDeleted, statistic_.TotalUpdated});
}

Variant TImportBaseComponent::GetColumnValue(const std::string& reference) {
  return Variant::FromAnsi(reference);
}

Variant TImportBaseComponent::EvaluateExpression(const std::string& expression) {
  if (!parser_) {
    parser_ = std::make_unique<TImpParser>();
    parser_->OnEvaluate = [this](TImpParser& sender, const std::string& name, ExpArgs& args,
                                 int argCount, Variant& value, bool& done) {
      ResolveReference(sender, name, args, argCount, value, done);
    };
  }
  // operator[] inserts an empty slot for a new text; the tree is then compiled and cached under
  // the exact expression text.
  std::unique_ptr<ExpTree>& tree = trees_[expression];
  if (!tree) tree = std::make_unique<ExpTree>(*parser_, expression);
  return tree->Evaluate();
}

void TImportBaseComponent::ResolveReference(TImpParser& /*sender*/, const std::string& name,
                                            ExpArgs& args, int /*argCount*/, Variant& value,
                                            bool& /*done*/) {
  const std::string reference = Unquoted(name);
  // Function names match without regard to case and may be quoted, so "[Lookup]" calls LOOKUP as
  // well.
  const std::string word = AnsiUpperCase(reference);
  Variant result = word == "LOOKUP"       ? LookupValue(args)
                   : word == "SUBSTITUTE" ? SubstituteValue(args)
                                          : GetColumnValue(reference);
  result = TrimmedText(result, trimSpaces_);
  // After trimming, empty text becomes Null. With trimming on, "  " is read as Null; with tsNoTrim
  // it stays text.
  if (result.IsNullOrEmpty() || (result.IsText() && result.ToAnsi().empty())) {
    value = Variant::Null();
    return;
  }
  // Conversion happens only while a target field is current, and LOOKUP and SUBSTITUTE results are
  // converted too.
  if (currentFieldIndex_ >= 0 && dataSet_) {
    const TField& field = *dataSet_->Fields(currentFieldIndex_);
    if (IsEncodedValue()) result = DecodeEncodedImpValue(result, field);
    result = ConvertImpValue(result, field, dataFormats_);
  }
  value = std::move(result);
}

Variant TImportBaseComponent::LookupValue(const ExpArgs& args) const {
  const std::string name = ArgText(args[0]);
  TComponent* found = nullptr;
  // "Form.Grid" splits at the first dot: the form comes from the application registry and the
  // component from that form.
  if (const size_t dot = name.find('.'); dot != std::string::npos) {
    if (TComponent* form = FindApplicationComponent(name.substr(0, dot)))
      found = form->FindComponent(name.substr(dot + 1));
  } else {
    found = (Owner() ? Owner() : this)->FindComponent(name);
  }
  if (found == nullptr) return Variant::Null();
  auto* dataSet = dynamic_cast<TDataSet*>(found);
  // A component that is found but is not a dataset raises rather than answering Null.
  if (dataSet == nullptr) throw EInvalidCast("Invalid class typecast");
  // A failed Locate answers Null; a found record answers the named result field of that dataset's
  // current record.
  if (!dataSet->Locate(ArgText(args[1]), args[2], {})) return Variant::Null();
  return dataSet->FieldByName(ArgText(args[3]))->AsVariant();
}

std::string TImportBaseComponent::DateTimeMask() const {
  return ImpDateTimeMask(dataFormats_);
}

std::string TImportBaseComponent::TimeMask() const {
  return ImpTimeMask(dataFormats_);
}

}  // namespace vz
