/*
 * Checks how BuildReport lays a template out on pages. It covers columns filled across or down,
 * title, header, footer and summary bands, and current-record ranges. It also covers variables
 * asked through the get-value callback, value formats, hidden bands and oversized bands. Templates
 * are written inline as XML, parsed with ParseReportTemplate and bound to a VectorSource under the
 * name repDBDataset1. Texts then turns each page's text items into "text@x,y" strings for
 * comparison.
 */
#include <gtest/gtest.h>

#include "VectorSource.h"
#include "report/ReportBuilder.h"
#include "report/TemplateReader.h"
#include "rtl/Clock.h"
#include "rtl/DateTime.h"

namespace vz {
namespace {

// Each record holds one field N, numbered from 1.
std::vector<TestRecord> Numbered(int count) {
  std::vector<TestRecord> records;
  for (int i = 1; i <= count; ++i) records.push_back({{"N", Variant(static_cast<int32_t>(i))}});
  return records;
}

PreparedReport Build(const std::string& xml, VectorSource& source,
                     ReportRange range = ReportRange::AllRecords,
                     const ReportGetValueEvent& onGetValue = {}) {
  auto tmpl = std::make_shared<ReportTemplate>(
      ParseReportTemplate(QByteArray::fromStdString(xml), "t.fr3"));
  return BuildReport(tmpl, {{QStringLiteral("repDBDataset1"), &source, range}}, onGetValue);
}

// Every text item of a page as "text@x,y" (millimetres, rounded).
std::vector<std::string> Texts(const PreparedReport& r, size_t page) {
  std::vector<std::string> out;
  for (const PreparedItem& item : r.Pages.at(page).Items) {
    if (item.Style->Kind != ObjectKind::Text) continue;
    // The page count is passed in so that [TotalPages#] can be resolved.
    out.push_back(item.Text(static_cast<int>(r.Pages.size())).toStdString() + "@" +
                  std::to_string(std::lround(item.BoxMm.x())) + "," +
                  std::to_string(std::lround(item.BoxMm.y())));
  }
  return out;
}

// Labels of 40 mm in two 100 mm columns, or in the columns `columns` names.
std::string Labels(const std::string& fill,
                   const std::string& columns = R"(columns="2" column-width="100")") {
  // The page is 210 mm wide with 5 mm side margins, leaving 200 mm, and 100 mm high with no top or
  // bottom margin. So two 40 mm bands fit in a column, and a third would need 120 mm.
  return R"(<report><page width="210" height="100" left="5" top="0" right="5" bottom="0" )" +
         columns + R"( fill=")" + fill + R"("/>
    <band kind="master-data" dataset="repDBDataset1" height="40">
      <text left="1" top="2" width="20" height="5">[repDBDataset1."N"]</text></band></report>)";
}

TEST(ReportBuilderTest, ColumnsFillAcrossOrDown) {
  struct Case {
    const char* fill;
    const char* columns;
    int records;
    std::vector<std::string> page1, page2;
  };
  // Positions add the left margin and the text's own offset. The first label is at 5+1=6, 2; the
  // second column starts 100 mm on, at 106; the second row is 40 mm down, at 42. Four labels fill
  // a page, so the fifth opens page 2.
  const Case kCases[] = {
      {"across",
       R"(columns="2" column-width="100")",
       5,
       {"1@6,2", "2@106,2", "3@6,42", "4@106,42"},
       {"5@6,2"}},
      {"down",
       R"(columns="2" column-width="100")",
       5,
       {"1@6,2", "2@6,42", "3@106,2", "4@106,42"},
       {"5@6,2"}},
      // Without a width the 200 mm between the margins are shared: 66.67 mm each.
      {"across",
       R"(columns="3")",
       7,
       {"1@6,2", "2@73,2", "3@139,2", "4@6,42", "5@73,42", "6@139,42"},
       {"7@6,2"}},
  };
  for (const Case& c : kCases) {
    // The trace names only the columns, which the first two cases share, so the fill goes into
    // each message instead.
    SCOPED_TRACE(c.columns);
    VectorSource source(Numbered(c.records));
    PreparedReport r = Build(Labels(c.fill, c.columns), source);
    ASSERT_EQ(r.Pages.size(), 2u) << c.fill;
    EXPECT_EQ(Texts(r, 0), c.page1) << c.fill;
    EXPECT_EQ(Texts(r, 1), c.page2) << c.fill;
  }
}

TEST(ReportBuilderTest, TitleHeaderFooterAndSummaryFrameTheData) {
  const std::string xml =
      R"(<report><page width="100" height="60" left="0" top="0" right="0" bottom="0"/>
    <band kind="report-title" height="10"><text>T</text></band>
    <band kind="page-header" height="5"><text>H</text></band>
    <band kind="master-data" dataset="repDBDataset1" height="10"><text>[repDBDataset1."N"]</text></band>
    <band kind="report-summary" height="10"><text>S</text></band>
    <band kind="page-footer" height="5"><text>Page [Page#] of [TotalPages#]</text></band></report>)";
  VectorSource source(Numbered(6));
  // Page 2 has no title, so the header takes 0-5, the last rows 5-25, and the summary follows at
  // 25. The footer stays at 60-5=55 on both pages.
  PreparedReport r = Build(xml, source);
  // Page 1: title 0-10, header 10-15, rows 15..55 is room for 4 before the footer at 55.
  ASSERT_EQ(r.Pages.size(), 2u);
  EXPECT_EQ(Texts(r, 0), (std::vector<std::string>{"T@0,0", "H@0,10", "1@0,15", "2@0,25", "3@0,35",
                                                   "4@0,45", "Page 1 of 2@0,55"}));
  EXPECT_EQ(Texts(r, 1),
            (std::vector<std::string>{"H@0,0", "5@0,5", "6@0,15", "S@0,25", "Page 2 of 2@0,55"}));
}

TEST(ReportBuilderTest, CurrentRecordRangeReadsOnlyThatRecordAndStaysThere) {
  VectorSource source(Numbered(3));
  // MoveTo takes a zero-based index, so record 2 prints, and the source is still at index 1
  // afterwards.
  source.MoveTo(1);
  PreparedReport r = Build(Labels("across"), source, ReportRange::CurrentRecord);
  EXPECT_EQ(Texts(r, 0), std::vector<std::string>{"2@6,2"});
  EXPECT_EQ(source.Current(), 1u);

  // An empty source with the current-record range still yields a page, with no text on it.
  VectorSource empty({});
  EXPECT_TRUE(Texts(Build(Labels("across"), empty, ReportRange::CurrentRecord), 0).empty());
}

TEST(ReportBuilderTest, VariablesAreAskedByTheirDeclaredNameAndKeepTheirValueWhenUnanswered) {
  const std::string xml =
      R"(<report><variable name="Visibile" value="1"/><variable name="Nota" value="declared"/>
    <band kind="master-data" dataset="repDBDataset1" height="10">
      <text visible-if="VISIBILE = 1">[repDBDataset1."N"] [nota] [Altro]</text></band></report>)";
  VectorSource source(Numbered(3));
  std::vector<std::string> asked;
  // The template writes VISIBILE and nota, but the callback is asked Visibile and Nota, as they
  // were declared. Altro, never declared, is asked as written.
  auto answer = [&](const std::string& name, Variant& value) {
    asked.push_back(name);
    // On the second record Visibile answers 0, so its text is hidden. Nota gets no answer and
    // keeps its declared value. The unanswered Altro prints as nothing, which leaves the trailing
    // space.
    if (name == "Visibile") value = Variant(static_cast<int32_t>(source.Current() == 1 ? 0 : 1));
  };
  PreparedReport r = Build(xml, source, ReportRange::AllRecords, answer);
  // With no <page> element the first text lands at 10,10. The third record is at 30 because a
  // hidden text leaves its band's 10 mm in place.
  EXPECT_EQ(Texts(r, 0), (std::vector<std::string>{"1 declared @10,10", "3 declared @10,30"}));
  EXPECT_EQ(asked[0], "Visibile");
  EXPECT_EQ(asked[1], "Nota");
  EXPECT_EQ(asked[2], "Altro");
}

TEST(ReportBuilderTest, FormatsDatesAndAmountsAndTheEngineValues) {
  const std::string xml = R"(<report><band kind="master-data" dataset="repDBDataset1" height="10">
      <text format="dd/mm/yyyy">[repDBDataset1."D"]</text>
      <text format="#,##0.00">[repDBDataset1."A"]</text>
      <text>[repDBDataset1."A"]|[repDBDataset1."Empty"]|</text>
      <text>[Date] [Time]</text>
      <text format="yyyy">[Date]</text></band></report>)";
  // The clock is fixed so that [Date] and [Time] print a known moment.
  ScopedClock clock(EncodeDate(2026, 3, 7) + EncodeTime(9, 5, 30, 0));
  VectorSource source({{{"D", Variant::FromDate(EncodeDate(2026, 2, 1))},
                        {"A", Variant(1234.5)},
                        {"Empty", Variant::Null()}}});
  PreparedReport r = Build(xml, source);
  std::vector<std::string> texts;
  for (const std::string& t : Texts(r, 0)) texts.push_back(t.substr(0, t.find('@')));
  // The formatted amount uses a dot for thousands and a comma for decimals. The unformatted 1234.5
  // prints as 1234,5, and the null field as nothing between the bars.
  EXPECT_EQ(texts, (std::vector<std::string>{"01/02/2026", "1.234,50", "1234,5||",
                                             "07/03/2026 09:05:30", "2026"}));
}

TEST(ReportBuilderTest, HiddenBandTakesNoRoomAndUnboundDatasetFails) {
  const std::string xml =
      R"(<report><page left="0" top="0"/><band kind="master-data" dataset="repDBDataset1" height="10"
      visible-if="repDBDataset1.&quot;N&quot; &lt;&gt; 2"><text>[repDBDataset1."N"]</text></band></report>)";
  VectorSource source(Numbered(3));
  // The band's condition, with its quotes and <> escaped for XML, hides record 2. Unlike a hidden
  // text, the hidden band takes no room, so record 3 moves up to 10.
  EXPECT_EQ(Texts(Build(xml, source), 0), (std::vector<std::string>{"1@0,0", "3@0,10"}));

  auto tmpl = std::make_shared<ReportTemplate>(
      ParseReportTemplate(QByteArray::fromStdString(xml), "t.fr3"));
  // The template names repDBDataset1, so building with no bindings raises.
  EXPECT_THROW(BuildReport(tmpl, {}, {}), Exception);
}

TEST(ReportBuilderTest, OversizedBandStillMovesOn) {
  const std::string xml =
      R"(<report><page width="100" height="50" left="0" top="0" right="0" bottom="0"/>
    <band kind="master-data" dataset="repDBDataset1" height="80"><text>[repDBDataset1."N"]</text></band></report>)";
  VectorSource source(Numbered(3));
  // An 80 mm band cannot fit on a 50 mm page, yet the build still moves on: three records give
  // three pages.
  EXPECT_EQ(Build(xml, source).Pages.size(), 3u);
}

}  // namespace
}  // namespace vz
