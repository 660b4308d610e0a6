/*
 * Checks DataSetReportSource, which lets BuildReport read a TDataSet. Each test fills a
 * three-record vector dataset and builds a one-band template that prints one field. It then
 * compares the first page's texts and where the dataset cursor is left afterwards.
 */
#include <gtest/gtest.h>

#include "VectorDataSetFixture.h"
#include "report/DataSetReportSource.h"
#include "report/ReportBuilder.h"
#include "report/TemplateReader.h"

namespace vz {
namespace {

// Builds with the source bound under the name the templates use, and returns the text of every
// item on the first page.
std::vector<std::string> Lines(const std::shared_ptr<ReportTemplate>& tmpl,
                               DataSetReportSource& source, ReportRange range) {
  PreparedReport r = BuildReport(tmpl, {{QStringLiteral("repDBDataset1"), &source, range}}, {});
  std::vector<std::string> lines;
  for (const PreparedItem& item : r.Pages.at(0).Items) lines.push_back(item.Text(1).toStdString());
  return lines;
}

class DataSetReportSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { test::Fill(*ds_, 3); }

  // The field name is pasted inside the quoted field reference, so an unknown name only fails when
  // the report is built.
  std::shared_ptr<ReportTemplate> Template(const char* field) {
    std::string xml =
        std::string(
            R"(<report><band kind="master-data" dataset="repDBDataset1" height="5"><text>[repDBDataset1.")") +
        field + R"("]</text></band></report>)";
    return std::make_shared<ReportTemplate>(
        ParseReportTemplate(QByteArray::fromStdString(xml), "t.fr3"));
  }

  std::unique_ptr<test::TVectorDataSet> ds_ = test::MakeDataSet();
  DataSetReportSource source_{ds_.get()};
};

TEST_F(DataSetReportSourceTest, AllRecordsWalksTheDatasetToItsEnd) {
  // The cursor starts on the second record, yet all three print: AllRecords begins at the first
  // record and leaves the dataset at Eof.
  ds_->Next();
  EXPECT_EQ(Lines(Template("Nome"), source_, ReportRange::AllRecords),
            (std::vector<std::string>{"R1", "R2", "R3"}));
  EXPECT_TRUE(ds_->Eof());
}

TEST_F(DataSetReportSourceTest, CurrentRecordReadsTheCardWhereTheDatasetStands) {
  ds_->Last();
  ASSERT_TRUE(ds_->Eof());  // at the last record Eof is true, and the current card must still print
  EXPECT_EQ(Lines(Template("Numero"), source_, ReportRange::CurrentRecord),
            std::vector<std::string>{"3"});
  // Reading the current record does not move the cursor.
  EXPECT_EQ(ds_->RecNo(), 3);

  ds_->Close();
  ds_->Open();
  while (!ds_->IsEmpty()) ds_->Delete();
  EXPECT_TRUE(Lines(Template("Nome"), source_, ReportRange::CurrentRecord).empty());
}

TEST_F(DataSetReportSourceTest, UnknownFieldAndMissingDatasetRaise) {
  EXPECT_THROW(Lines(Template("Via"), source_, ReportRange::AllRecords), EDatabaseError);
  // A default-constructed source has no dataset and raises as soon as the report reads from it.
  DataSetReportSource none;
  EXPECT_THROW(Lines(Template("Nome"), none, ReportRange::AllRecords), EDatabaseError);
}

}  // namespace
}  // namespace vz
