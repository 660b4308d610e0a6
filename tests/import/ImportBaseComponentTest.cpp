/*
 * Runs the import component end to end against the fixture's in-memory target and recording
 * display. OnBeforeExecute fires before the property checks, and a failed check throws out of
 * Execute without OnAfterExecute. The tests cover each import mode with keys found through
 * OnLocateRecord, failures with or without OnErrorEvent, and row selection by blank-row skipping,
 * row range and load conditions. They also cover transaction batching by CommitCount, the progress
 * window or final message, and Assign. Statistic holds the counters and Result that each case
 * checks after the run.
 */
#include <gmock/gmock.h>

#include "ImportBaseComponentFixture.h"
#include "import/ImpMessages.h"
#include "import/ImportBaseComponent.h"

namespace vz::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The display and message receive these texts verbatim, so any wording change must be made here
// too.
const std::string kCompleted = "The data import process has completed successfully.";
const std::string kFailed = "An error has occurred during the data import process.";
const std::string kCanceled = "The data import process was canceled by the user.";

class ImportBaseComponentTest : public ImportFixture {};

TEST_F(ImportBaseComponentTest, NewComponentHasTheDocumentedDefaults) {
  CellImporter fresh;
  // The default option set is compared through its byte value.
  EXPECT_EQ(fresh.Options().ToByte(), 31);
  EXPECT_EQ(fresh.CommitCount(), 300);
  EXPECT_EQ(fresh.TitleStatus(), "Importing...");
  EXPECT_EQ(fresh.SourceFileName(), "Import.IMP");
  EXPECT_EQ(fresh.RowFirst(), 1);
  // The largest int, so by default every row after RowFirst is read.
  EXPECT_EQ(fresh.RowLast(), 2147483647);
  EXPECT_EQ(fresh.RowFieldNames(), 1);
  EXPECT_EQ(fresh.Mode(), imAppend);
  EXPECT_TRUE(fresh.AbortOnProblem());
  EXPECT_TRUE(fresh.AnimatedStatus());
  EXPECT_EQ(fresh.DataFormats().BooleanTrue, "True");
  EXPECT_EQ(fresh.DataFormats().BooleanFalse, "False");
  EXPECT_EQ(fresh.Statistic().UpdateStep, 1);
  EXPECT_EQ(fresh.Statistic().Result, irUnknown);
  EXPECT_EQ(fresh.GetFilter(), "All files (*.*)|*.*");
  // The About setter ignores its argument.
  fresh.SetAbout("x");
  EXPECT_EQ(fresh.About(), "");
}

TEST_F(ImportBaseComponentTest, MissingPropertiesStopTheRunBeforeItStarts) {
  struct Case {
    bool dataSet;
    TImportMode mode;
    const char* keys;
    const char* error;
  };
  // Update and delete need keys, and a key list made only of spaces and separators counts as none.
  // Every key needs a mapping line, and the message names the key uppercased.
  const Case kCases[] = {
      {false, imAppend, "", "Property DataSet wasn't specified."},
      {true, imUpdate, "", "Property DatasetKeys wasn't specified."},
      {true, imDelete, " ; ", "Property DatasetKeys wasn't specified."},
      {true, imAppendUpdate, "Numero; Citta", "Key field CITTA has no mapping line."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.error);
    CellImporter run;
    if (c.dataSet) run.SetDataSet(target.get());
    run.SetMode(c.mode);
    run.SetDatasetKeys(c.keys);
    run.Mappings().Add("Numero='A'");
    int before = 0, after = 0;
    run.OnBeforeExecute = [&](TImportBaseComponent&) { ++before; };
    run.OnAfterExecute = [&](TImportBaseComponent&) { ++after; };
    try {
      run.Execute();
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
    // OnBeforeExecute already ran, OnAfterExecute never does, and Result stays irUnknown.
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(run.Statistic().Result, irUnknown);
  }
}

TEST_F(ImportBaseComponentTest, EachModeAppliesTheRowsAndCountsThem) {
  struct Case {
    TImportMode mode;
    std::vector<std::string> rows;
    int added, updated, deleted;
  };
  // The target holds 1 Anna and 2 Bruno; the sheet brings 2 Xeno and 3 Yves. imAppend adds both,
  // duplicating 2. imUpdate rewrites 2 and ignores 3, while imAppendUpdate rewrites 2 and adds 3.
  // imDelete removes 2. imCopy clears the two old rows before adding both new ones.
  // imAppendNewOnly adds only 3. TotalImported is 2 in every mode, even for rows that change
  // nothing.
  const Case kCases[] = {
      {imAppend, {"1 Anna", "2 Bruno", "2 Xeno", "3 Yves"}, 2, 0, 0},
      {imUpdate, {"1 Anna", "2 Xeno"}, 0, 1, 0},
      {imAppendUpdate, {"1 Anna", "2 Xeno", "3 Yves"}, 1, 1, 0},
      {imDelete, {"1 Anna"}, 0, 0, 1},
      {imCopy, {"2 Xeno", "3 Yves"}, 2, 0, 2},
      {imAppendNewOnly, {"1 Anna", "2 Bruno", "3 Yves"}, 1, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    ResetTarget();
    Fill({{"1", "Anna"}, {"2", "Bruno"}});
    importer.SetRows({{"2", "Xeno"}, {"3", "Yves"}});
    MapNumeroNome();
    importer.SetMode(c.mode);
    importer.SetDatasetKeys("Numero");
    LocateByWalking();
    importer.Execute();
    const TImpStatistic& s = importer.Statistic();
    EXPECT_EQ(s.Result, irExecuted);
    EXPECT_EQ(s.TotalCount, 2);
    EXPECT_EQ(s.TotalImported, 2);
    EXPECT_EQ(s.TotalAdded, c.added);
    EXPECT_EQ(s.TotalUpdated, c.updated);
    EXPECT_EQ(s.TotalDeleted, c.deleted);
    EXPECT_EQ(s.TotalErrors, 0);
    EXPECT_TRUE(target->Bof()) << "the run ends on the target's first record";
    EXPECT_THAT(Rows(), ElementsAreArray(c.rows));
  }
}

// The handler gets DatasetKeys exactly as set. Values come in key order, Numero before Nome, even
// though Nome is mapped first.
TEST_F(ImportBaseComponentTest, SeveralKeysAreLocatedAsAnArrayInKeyOrder) {
  importer.SetRows({{"7", "Anna"}});
  importer.Mappings().Add("Nome='B'");
  importer.Mappings().Add(" numero = 'A'");
  importer.SetMode(imAppendUpdate);
  importer.SetDatasetKeys("Numero ;Nome");
  std::string fields;
  std::vector<std::string> values;
  importer.OnLocateRecord = [&](TImportBaseComponent&, const std::string& keyFields,
                                const Variant& keys, bool& exist, bool& executeLocate) {
    fields = keyFields;
    for (int i = keys.ArrayLow(); i <= keys.ArrayHigh(); ++i) values.push_back(keys.At(i).ToAnsi());
    exist = false;
    executeLocate = false;
  };
  importer.Execute();
  EXPECT_EQ(fields, "Numero ;Nome");
  EXPECT_THAT(values, ElementsAre("7", "Anna"));
  EXPECT_THAT(Rows(), ElementsAre("7 Anna"));
}

// The handler leaves exist as it came in and skips the search, which counts as found. The update
// then lands on whatever record the handler positioned, here 1 Anna.
TEST_F(ImportBaseComponentTest, HandlerThatKeepsExistAndSkipsTheSearchMeansFound) {
  Fill({{"1", "Anna"}});
  importer.SetRows({{"9", "Zoe"}});
  MapNumeroNome();
  importer.SetMode(imUpdate);
  importer.SetDatasetKeys("Numero");
  importer.OnLocateRecord = [&](TImportBaseComponent&, const std::string&, const Variant&, bool&,
                                bool& executeLocate) {
    executeLocate = false;
    target->First();
  };
  importer.Execute();
  EXPECT_EQ(importer.Statistic().TotalUpdated, 1);
  EXPECT_THAT(Rows(), ElementsAre("9 Zoe"));
}

// Nome is required, so the second row's post fails.
class ImportBaseComponentTest_Failures : public ImportFixture {
 protected:
  // Row 2 has an empty Nome, which the required field rejects at post.
  ImportBaseComponentTest_Failures() {
    ResetTarget(true);
    importer.SetRows({{"1", "Anna"}, {"2", ""}, {"3", "Carla"}});
    MapNumeroNome();
  }
};

// With no OnErrorEvent, the failed row is dropped and the target is back in browse, yet the run
// still reports irExecuted.
TEST_F(ImportBaseComponentTest_Failures, FailedPostWithoutHandlerIsDroppedAndReported) {
  importer.Execute();
  const TImpStatistic& s = importer.Statistic();
  EXPECT_EQ(s.Result, irExecuted);
  EXPECT_EQ(s.TotalImported, 3);
  EXPECT_EQ(s.TotalAdded, 2);
  EXPECT_EQ(s.TotalErrors, 1);
  EXPECT_EQ(target->State(), dsBrowse);
  EXPECT_THAT(Rows(), ElementsAre("1 Anna", "3 Carla"));
  // The window's last words tell of the error, although the run completed.
  EXPECT_THAT(log.calls, Contains("update " + kFailed + " 3/1/2/0/0"));
}

TEST_F(ImportBaseComponentTest_Failures, ErrorHandlerHearsEachFailureOnceAndMayEndTheRun) {
  struct Case {
    bool abort;
    TImpResult result;
    std::vector<std::string> rows;
  };
  const Case kCases[] = {
      {true, irFailed, {"1 Anna"}},
      {false, irExecuted, {"1 Anna", "3 Carla"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.abort);
    // The fixture target persists between cases, so it is emptied first.
    target->First();
    while (!target->Eof()) target->Delete();
    std::vector<std::string> errors;
    // The handler hears each failure once, with abort starting as AbortOnProblem. Keeping abort
    // true ends the run as irFailed after row 1; setting it false skips the bad row and goes on.
    importer.OnErrorEvent = [&](TImportBaseComponent&, const std::exception& error, bool& abort) {
      EXPECT_TRUE(abort) << "Abort starts as AbortOnProblem";
      errors.push_back(error.what());
      abort = c.abort;
    };
    importer.Execute();
    EXPECT_EQ(importer.Statistic().Result, c.result);
    EXPECT_EQ(importer.Statistic().TotalErrors, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Nome"), std::string::npos) << errors[0];
    EXPECT_THAT(Rows(), ElementsAreArray(c.rows));
  }
}

TEST_F(ImportBaseComponentTest_Failures, RowThatFailsWhileEvaluatedIsCountedOnce) {
  importer.Mappings().Clear();
  // Dividing by zero fails while the row is evaluated. That failure counts once, and the row never
  // reaches the post.
  importer.Mappings().Add("Numero='A'/0");
  importer.Mappings().Add("Nome='B'");
  importer.SetRows({{"1", "Anna"}});
  int events = 0;
  importer.OnErrorEvent = [&](TImportBaseComponent&, const std::exception&, bool& abort) {
    ++events;
    abort = false;
  };
  importer.Execute();
  EXPECT_EQ(importer.Statistic().Result, irExecuted);
  EXPECT_EQ(importer.Statistic().TotalErrors, 1);
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(ImportBaseComponentTest, BlankRowsAreSkippedOnlyWhenAsked) {
  struct Case {
    bool skip;
    bool acceptInEvent;
    int added;
  };
  // With soSkipEmptyRow, a row of empty or space-only cells reaches OnBeforeRecordEvent with
  // accept false, and the handler may set it back to true. TotalImported counts the blank row
  // either way.
  const Case kCases[] = {{false, false, 3}, {true, false, 2}, {true, true, 3}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.skip << c.acceptInEvent);
    ResetTarget();
    importer.SetRows({{"1", "Anna"}, {"", "  "}, {"3", "Carla"}});
    MapNumeroNome();
    TImpOptions options = TImpOptions::All();
    if (!c.skip) options.Exclude(soSkipEmptyRow);
    importer.SetOptions(options);
    std::vector<bool> accepts;
    importer.OnBeforeRecordEvent = [&](TImportBaseComponent&, const std::string&, Variant&,
                                       bool& accept) {
      accepts.push_back(accept);
      if (c.acceptInEvent) accept = true;
    };
    importer.Execute();
    EXPECT_EQ(importer.Statistic().TotalImported, 3);
    EXPECT_EQ(importer.Statistic().TotalAdded, c.added);
    EXPECT_THAT(accepts, ElementsAre(true, !c.skip, true));
  }
}

TEST_F(ImportBaseComponentTest, RowRangeLimitsTheRowsAndTheCount) {
  struct Case {
    int first, last;
    int count;
    std::vector<std::string> rows;
  };
  // TotalCount is RowLast capped at the sheet size, not the number of rows in range. For example,
  // 2..3 gives 3, and 3..2 gives 2 with no rows written.
  const Case kCases[] = {
      {1, 2147483647, 4, {"1 a", "2 b", "3 c", "4 d"}},
      {2, 3, 3, {"2 b", "3 c"}},
      {3, 2, 2, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
    ResetTarget();
    importer.SetRows({{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}});
    MapNumeroNome();
    importer.SetRowFirst(c.first);
    importer.SetRowLast(c.last);
    importer.Execute();
    EXPECT_EQ(importer.Statistic().TotalCount, c.count);
    EXPECT_THAT(Rows(), ElementsAreArray(c.rows));
  }
}

TEST_F(ImportBaseComponentTest, LoadConditionsSelectTheRows) {
  struct Case {
    const char* loadWhen;
    const char* skipIf;
    std::vector<std::string> rows;
  };
  // A row loads only if LoadWhen holds and SkipIf does not, and skipped rows are neither errors
  // nor missing from TotalImported. In the last case LoadWhen keeps rows 1 and 3, then SkipIf
  // drops row 3.
  const Case kCases[] = {
      {"'C'='si'", "", {"1 a", "3 c"}},
      {"", "'C'='si'", {"2 b"}},
      {"", "1", {}},  // a number that is not 0 skips
      {"", "0", {"1 a", "2 b", "3 c"}},
      {"'C'='si'", "'A'=3", {"1 a"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.loadWhen << " / " << c.skipIf);
    ResetTarget();
    importer.SetRows({{"1", "a", "si"}, {"2", "b", "no"}, {"3", "c", "si"}});
    MapNumeroNome();
    importer.LoadCondition().LoadWhen = c.loadWhen;
    importer.LoadCondition().SkipIf = c.skipIf;
    importer.Execute();
    EXPECT_EQ(importer.Statistic().TotalImported, 3);
    EXPECT_EQ(importer.Statistic().TotalErrors, 0);
    EXPECT_THAT(Rows(), ElementsAreArray(c.rows));
  }
}

TEST_F(ImportBaseComponentTest, AfterRecordAbortStopsAfterThatRow) {
  importer.SetRows({{"1", "a"}, {"2", "b"}, {"3", "c"}});
  importer.Mappings().Add("Numero='A'");
  // Abort set after a row ends the run as irCanceled; that row stays written.
  importer.OnAfterRecordEvent = [](TImportBaseComponent& sender, bool& abort) {
    abort = sender.Statistic().TotalImported == 2;
  };
  importer.Execute();
  EXPECT_EQ(importer.Statistic().Result, irCanceled);
  EXPECT_EQ(importer.Statistic().TotalImported, 2);
  EXPECT_EQ(importer.Statistic().TotalAdded, 2);
}

TEST_F(ImportBaseComponentTest, TransactionStepsFollowCommitCount) {
  struct Case {
    int commitCount;
    int rows;
    std::vector<std::string> steps;
  };
  // Start fires each time TotalImported reaches a multiple of CommitCount, and finish fires at the
  // next multiple and at the end. So 7 rows in steps of 3 give start 3, finish 6, start 6, finish
  // 7. With fewer rows than CommitCount, or a count of zero or less, no transaction events fire.
  const Case kCases[] = {
      {3, 7, {"start 3", "finish 6", "start 6", "finish 7"}},
      {3, 6, {"start 3", "finish 6", "start 6", "finish 6"}},
      {3, 2, {}},
      {0, 4, {}},
      {-1, 4, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.commitCount);
    SheetRows rows;
    for (int i = 1; i <= c.rows; ++i) rows.push_back({std::to_string(i)});
    importer.SetRows(rows);
    importer.Mappings().Clear();
    importer.Mappings().Add("Numero='A'");
    importer.SetCommitCount(c.commitCount);
    std::vector<std::string> steps;
    importer.OnStartTransaction = [&](TImportBaseComponent& sender) {
      steps.push_back("start " + std::to_string(sender.Statistic().TotalImported));
    };
    importer.OnFinishTransaction = [&](TImportBaseComponent& sender) {
      steps.push_back("finish " + std::to_string(sender.Statistic().TotalImported));
    };
    importer.Execute();
    EXPECT_EQ(importer.Statistic().Result, irExecuted);
    EXPECT_THAT(steps, ElementsAreArray(c.steps));
  }
}

TEST_F(ImportBaseComponentTest, ProgressWindowShowsTheRunAndItsOutcome) {
  importer.SetRows({{"1"}, {"2"}, {"3"}});
  importer.Mappings().Add("Numero='A'");
  TImpOptions options = TImpOptions::All();
  options.Exclude(soUseAnimatedControl);
  importer.SetOptions(options);
  importer.SetTitleStatus("Importazione");
  importer.Execute();
  // The window shows one update per row. The final update replaces the status with the completion
  // text, and the wait cursor is turned off after the window closes.
  EXPECT_THAT(log.calls,
              ElementsAre("wait 1", "open Importazione|Importing...|1|0", "range 0 3 0",
                          "update Importing... 1/0/1/0/0", "update Importing... 2/0/2/0/0",
                          "update " + kCompleted + " 3/0/3/0/0", "close", "wait 0"));
}

TEST_F(ImportBaseComponentTest, CancelInTheWindowEndsTheRunWithItsCounters) {
  importer.SetRows({{"1"}, {"2"}, {"3"}, {"4"}});
  importer.Mappings().Add("Numero='A'");
  // The recording display reports a cancel after two updates. The row in progress still completes,
  // so the counters show 3 rows.
  log.cancelAfterUpdates = 2;
  importer.Execute();
  EXPECT_EQ(importer.Statistic().Result, irCanceled);
  EXPECT_EQ(importer.Statistic().TotalImported, 3);
  EXPECT_THAT(log.calls, Contains("update " + kCanceled + " 3/0/3/0/0"));
}

TEST_F(ImportBaseComponentTest, WithoutTheWindowTheOutcomeIsAMessageWhenAsked) {
  importer.SetRows({{"1"}});
  importer.Mappings().Add("Numero='A'");
  // Without the animated status, soShowMessage produces a single message call and no window.
  importer.SetAnimatedStatus(false);
  importer.SetOptions({soShowMessage});
  importer.Execute();
  EXPECT_THAT(log.calls, ElementsAre("message " + kCompleted));
}

TEST_F(ImportBaseComponentTest, UnreadableSourceFailsBeforeTheTargetChanges) {
  Fill({{"1", "Anna"}});
  importer.SetRows({{"2", "Bruno"}});
  importer.SetMode(imCopy);
  importer.readable = false;
  int ready = 0;
  importer.OnSourceReady = [&](TImportBaseComponent&) { ++ready; };
  // An unreadable source fails before OnSourceReady and before copy mode clears the target, so the
  // old row survives.
  importer.Execute();
  EXPECT_EQ(importer.Statistic().Result, irFailed);
  EXPECT_EQ(ready, 0);
  EXPECT_THAT(Rows(), ElementsAre("1 Anna"));

  importer.readable = true;
  // On a readable run the hook fires before the copy clear, while the old row is still present.
  importer.OnSourceReady = [&](TImportBaseComponent&) {
    ++ready;
    EXPECT_EQ(target->RecordCount(), 1) << "the copy mode clears after the hook";
  };
  importer.Execute();
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(importer.Statistic().TotalDeleted, 1);
}

TEST_F(ImportBaseComponentTest, TargetDestroyedEmptiesTheProperty) {
  importer.SetDataSet(target.get());
  // Destroying the target clears the importer's DataSet property.
  target.reset();
  EXPECT_EQ(importer.DataSet(), nullptr);
}

TEST_F(ImportBaseComponentTest, AssignAppendsTheLinesAndCopiesTheSettings) {
  CellImporter other;
  other.Mappings().Add("Nome='B'");
  other.SetMode(imAppendUpdate);
  other.SetDatasetKeys("Numero");
  other.SetCommitCount(10);
  other.SetAbortOnProblem(false);
  other.LoadCondition().SkipIf = "'C'";
  importer.Mappings().Add("Numero='A'");
  // Assign appends the other component's lines after the existing ones. It copies mode, keys,
  // commit count and load condition, but not AbortOnProblem; the DataSet follows the other
  // component's, which is none.
  importer.Assign(other);
  EXPECT_THAT(importer.Mappings().Text(), "Numero='A'\r\nNome='B'\r\n");
  EXPECT_EQ(importer.Mode(), imAppendUpdate);
  EXPECT_EQ(importer.DatasetKeys(), "Numero");
  EXPECT_EQ(importer.CommitCount(), 10);
  EXPECT_EQ(importer.LoadCondition().SkipIf, "'C'");
  EXPECT_TRUE(importer.AbortOnProblem()) << "not copied";
  EXPECT_EQ(importer.DataSet(), nullptr) << "the other component's target, none";
}

}  // namespace
}  // namespace vz::test
