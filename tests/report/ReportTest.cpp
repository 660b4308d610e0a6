/*
 * Checks the Report object end to end: loading templates from files, binding sources by name,
 * preparing, PDF export, printing and the ReportPreview window. Each test writes its template into
 * a temporary folder, then calls LoadFromFile, SetDataSet and PrepareReport in that order before
 * reading Prepared or opening a preview. Modal dialogs are answered by handlers registered before
 * the command that opens them. Printing goes to a CUPS queue the test starts itself, and those
 * cases are skipped where the scheduler is not installed.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QTemporaryDir>

#include "FileDialogAnswer.h"
#include "NextModal.h"
#include "PdfText.h"
#include "PreviewCommand.h"
#include "PrintServer.h"
#include "VectorSource.h"
#include "report/Report.h"
#include "report/ReportPreview.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

// A 100 x 40 mm page with no margins and a 10 mm band, which gives four records per page.
const char kList[] =
    R"(<report><page width="100" height="40" left="0" top="0" right="0" bottom="0"/>
  <band kind="master-data" dataset="repDBDataset1" height="10"><text width="50" height="5">[repDBDataset1."N"]</text></band></report>)";

class ReportTest : public ::testing::Test {
 protected:
  // The helper uses EXPECT rather than ASSERT, since it returns a value.
  QString Write(const char* name, const QByteArray& bytes) {
    QString path = dir_.filePath(QString::fromUtf8(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  static std::vector<TestRecord> Records(int count) {
    std::vector<TestRecord> records;
    for (int i = 1; i <= count; ++i) records.push_back({{"N", Variant(static_cast<int32_t>(i))}});
    return records;
  }

  QTemporaryDir dir_;
  Report report_;
};

TEST_F(ReportTest, FailedLoadLeavesTheReportEmptyAndNamesTheFile) {
  // A good template is loaded first, so the checks show that a failed load clears it rather than
  // keeping the old one.
  report_.LoadFromFile(Write("Lista.fr3", kList));
  ASSERT_FALSE(report_.Template().IsEmpty());

  QString missing = dir_.filePath(QStringLiteral("Brelico.fr3"));
  try {
    report_.LoadFromFile(missing);
    FAIL() << "no error";
  } catch (const EFOpenError& e) {
    // The message must include the full path of the missing file.
    EXPECT_NE(std::string(e.what()).find(missing.toStdString()), std::string::npos);
  }
  EXPECT_TRUE(report_.Template().IsEmpty());

  QString broken = Write(
      "Rotto.fr3",
      "<report>\n<band kind=\"master-data\" dataset=\"d\">\n<text>[x</text>\n</band>\n</report>");
  try {
    report_.LoadFromFile(broken);
    FAIL() << "no error";
  } catch (const EReadError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Report template \"" + broken.toStdString() + "\", line 3: '[' without ']'");
  }
  EXPECT_TRUE(report_.Template().IsEmpty());
}

TEST_F(ReportTest, RebindingANameReplacesItsSourceAndRange) {
  VectorSource first(Records(3)), second(Records(5));
  report_.LoadFromFile(Write("Lista.fr3", kList));
  report_.SetDataSet(QStringLiteral("repDBDataset1"), &first, ReportRange::CurrentRecord);
  // Names match without regard to case, so this call replaces the first binding. That gives five
  // records in all: four on page 1 and the fifth alone on page 2.
  report_.SetDataSet(QStringLiteral("REPDBDATASET1"), &second, ReportRange::AllRecords);
  report_.PrepareReport();
  ASSERT_EQ(report_.Prepared().Pages.size(), 2u);
  EXPECT_EQ(report_.Prepared().Pages[1].Items[0].Text(2), QStringLiteral("5"));
}

TEST_F(ReportTest, AnEmptyReportPreparesOneBlankPage) {
  // Nothing was loaded, yet preparing gives a single empty page, and export writes a file. Only a
  // folder that does not exist makes export fail.
  report_.PrepareReport();
  ASSERT_EQ(report_.Prepared().Pages.size(), 1u);
  EXPECT_TRUE(report_.Prepared().Pages[0].Items.empty());
  QString pdf = dir_.filePath(QStringLiteral("vuoto.pdf"));
  report_.ExportToPdf(pdf);
  EXPECT_TRUE(QFile::exists(pdf));
  EXPECT_THROW(report_.ExportToPdf(dir_.filePath(QStringLiteral("manca/vuoto.pdf"))),
               EFCreateError);
}

TEST_F(ReportTest, ChangedPageLaysTheReportOutAgain) {
  VectorSource source(Records(9));
  report_.LoadFromFile(Write("Lista.fr3", kList));
  report_.SetDataSet(QStringLiteral("repDBDataset1"), &source, ReportRange::AllRecords);
  ReportPage page = report_.Template().Page;
  page.Orientation = PageOrientation::Landscape;  // 100 x 40 turns into 40 x 100: ten rows fit
  report_.SetPage(page);
  report_.PrepareReport();
  EXPECT_EQ(report_.Prepared().PaperWidthMm(), 40);
  // 100 mm of height at 10 mm per band is ten rows, so nine records stay on one page.
  EXPECT_EQ(report_.Prepared().Pages.size(), 1u);
}

TEST_F(ReportTest, PreviewPagesAndZooms) {
  VectorSource source(Records(9));
  report_.LoadFromFile(Write("Lista.fr3", kList));
  report_.SetDataSet(QStringLiteral("repDBDataset1"), &source, ReportRange::AllRecords);
  report_.PrepareReport();
  ReportPreview preview(report_);
  // Nine records at four per page make three pages. GoToPage clamps to 0..2, so 7 lands on 2 and
  // -1 on 0.
  EXPECT_EQ(preview.PageCount(), 3);
  preview.GoToPage(7);
  EXPECT_EQ(preview.CurrentPage(), 2);
  preview.GoToPage(-1);
  EXPECT_EQ(preview.CurrentPage(), 0);
  // The page is drawn as a pixmap on the label inside the scroll area. Doubling the zoom doubles
  // its width, give or take rounding.
  auto* page = qobject_cast<QLabel*>(preview.findChild<QScrollArea*>()->widget());
  int width = page->pixmap().width();
  preview.SetZoom(2.0);
  EXPECT_NEAR(page->pixmap().width(), 2 * width, 2);
}

// The print and page-setup dialogs of the preview start from the template's own paper, here
// the 4 x 3 inch card, and not from the printer's default page.
TEST_F(ReportTest, PreviewDialogsStartFromTheTemplatesPaper) {
  const char kCard[] =
      R"(<report><page width="101.6" height="76.2" left="3" top="3" right="3" bottom="3"/>
  <band kind="master-data" dataset="repDBDataset1" height="10"><text width="50" height="5">[repDBDataset1."N"]</text></band></report>)";
  VectorSource source(Records(1));
  report_.LoadFromFile(Write("Cartolina.fr3", kCard));
  report_.SetDataSet(QStringLiteral("repDBDataset1"), &source, ReportRange::AllRecords);
  report_.PrepareReport();
  ReportPreview preview(report_);
  preview.show();
  for (const char* command : {"Stampa", "Imposta pagina"}) {
    QSizeF offered;
    // The dialog is modal, so the handler must be set before the command runs. It reads the
    // offered paper size in millimetres and closes the dialog.
    test::OnNextModal([&](QWidget* dialog) {
      QPrinter* printer = nullptr;
      if (auto* print = qobject_cast<QPrintDialog*>(dialog)) printer = print->printer();
      if (auto* setup = qobject_cast<QPageSetupDialog*>(dialog)) printer = setup->printer();
      if (printer) offered = printer->pageLayout().pageSize().size(QPageSize::Millimeter);
      dialog->close();
    });
    test::RunPreviewCommand(preview, command);
    EXPECT_NEAR(offered.width(), 101.6, 0.5) << command;
    EXPECT_NEAR(offered.height(), 76.2, 0.5) << command;
  }
}

// The job name goes out with the pages every way they leave the report: the title of a PDF
// written at once or exported from the preview, and the document name of the preview's
// printer, here the print dialog's PDF file printer.
TEST_F(ReportTest, EveryWayOutCarriesTheJobName) {
  const struct Case {
    const char* name;
    std::function<void(const QString& pdf)> output;
    bool toPrinter = false;  // else the pages go to the PDF file, whose title holds the name
  } kCases[] = {
      {"print to the default printer, with no dialog",
       [&](const QString&) { EXPECT_TRUE(report_.Print()); }, true},
      {"print to the PDF output",
       [&](const QString& pdf) {
         report_.SetPdfOutput(pdf);
         EXPECT_TRUE(report_.Print());
       }},
      {"preview to the PDF output",
       [&](const QString& pdf) {
         report_.SetPdfOutput(pdf);
         report_.ShowPreparedReport();
       }},
      {"Esporta PDF",
       [&](const QString& pdf) {
         ReportPreview preview(report_);
         preview.show();
         // The file dialog handler must be set before the command opens the dialog.
         test::OnNextDialog<QFileDialog>(
             [&](QFileDialog& files) { test::AcceptTypedPath(files, pdf); });
         test::RunPreviewCommand(preview, "Esporta PDF");
       }},
      {"Stampa to a PDF file",
       [&](const QString& pdf) {
         ReportPreview preview(report_);
         preview.show();
         test::OnNextDialog<QPrintDialog>([&](QPrintDialog& print) {
           // The file printer is the last of the printers offered.
           auto* printers = print.findChild<QComboBox*>(QStringLiteral("printers"));
           printers->setCurrentIndex(printers->count() - 1);
           // The file printer writes to the path typed into the dialog's file name field.
           print.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(pdf);
           print.accept();
         });
         test::RunPreviewCommand(preview, "Stampa");
       }},
  };
  VectorSource source(Records(2));
  report_.LoadFromFile(Write("Lista.fr3", kList));
  report_.SetDataSet(QStringLiteral("repDBDataset1"), &source, ReportRange::AllRecords);
  // The name holds a non-ASCII letter, so its encoding is checked on every way out.
  report_.SetJobName(QStringLiteral("Elenco di prova \u00E0"));
  report_.PrepareReport();
  test::PrintServer printers(test::PrintServer::Printers::DefaultCupsQueue);
  // Without cupsd the printer case is skipped, but when cupsd is installed the queue must be
  // running.
  ASSERT_TRUE(!printers.Installed() || printers.Ready()) << printers.Log().toStdString();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.toPrinter && !printers.Installed()) continue;
    // Two cases set a PDF output, and clearing it first keeps one case's output from carrying into
    // the next.
    report_.SetPdfOutput(QString());
    const QString pdf = dir_.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
    c.output(pdf);
    // Printer cases are checked through the queue's job list, the rest through the written PDF's
    // title.
    const QString job = c.toPrinter ? printers.JobNames().join(u'|') : PdfTitle(pdf);
    EXPECT_EQ(job.toStdString(), "Elenco di prova \u00E0");
  }
  // The skip comes last, so the PDF cases still run and count without a printer.
  if (!printers.Installed()) GTEST_SKIP() << "the CUPS scheduler cupsd is not installed";
}

}  // namespace
}  // namespace vz
