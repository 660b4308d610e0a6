#pragma once
// The report component: loads a template, binds datasets under their report names, prepares
// the pages and prints them, shows them in a modal preview or writes them to a PDF file.
//
//   Report report;
//   report.OnGetValue = [&](const std::string& name, Variant& value) { ... };
//   report.LoadFromFile("Brelico.fr3");
//   report.SetDataSet("repDBDataset1", &cards, ReportRange::CurrentRecord);
//   report.PrepareReport();
//   report.Print();
#include <QString>
#include <memory>
#include <vector>

#include "report/PreparedReport.h"
#include "report/ReportBuilder.h"

class QWidget;

namespace vz {

class Report {
 public:
  // Answers the report variables while the report is prepared (see ReportGetValueEvent).
  ReportGetValueEvent OnGetValue;

  // Drops the template and the prepared pages; the dataset bindings stay.
  void Clear();

  // Clears the report, then loads the template file `fileName` (a bare name is taken from the
  // current directory). Throws the errors of LoadReportTemplate (file missing or unreadable,
  // or malformed, naming the file and line); the report is then left empty.
  void LoadFromFile(const QString& fileName);

  // The template now loaded (an empty one after Clear). Its page can be changed with SetPage.
  const ReportTemplate& Template() const { return *template_; }
  void SetPage(const ReportPage& page);

  // Binds `source` (not owned; must outlive the preparations that use it) under `name`, which
  // templates use in field references; binding a name again replaces its source and range.
  void SetDataSet(const QString& name, ReportDataSource* source, ReportRange range);

  // Walks the bound datasets and lays the pages out. Throws the errors of BuildReport; the
  // previous pages are kept then.
  void PrepareReport();
  const PreparedReport& Prepared() const { return prepared_; }

  // Sends the prepared pages to the default printer. Where the machine has no printer, asks
  // for a PDF file name and writes the pages there. With a PDF output set, writes there without
  // asking. Returns false when the user cancels the file dialog (nothing printed), true once the
  // pages went out. Throws EFCreateError when the output fails.
  bool Print();

  // Shows the prepared pages in the modal preview, from which the user zooms, pages, sets up
  // the page, prints and exports to PDF. With a PDF output set, writes the pages there instead
  // and shows nothing.
  void ShowPreparedReport(QWidget* parent = nullptr);

  // Writes the prepared pages to the PDF file `path`. Throws EFCreateError "Cannot create file
  // \"<path>\"" when it cannot be written.
  void ExportToPdf(const QString& path) const;

  // The name the print queue lists the job under and the title of the PDF files the pages go
  // to; empty (the default) leaves both untitled. Kept by Clear and LoadFromFile, so the owner
  // sets it with each template it loads.
  void SetJobName(const QString& name) { jobName_ = name; }
  const QString& JobName() const { return jobName_; }

  // Directs Print and ShowPreparedReport to the PDF file `path` (empty: back to printer and
  // preview). For tests and for machines where output should land in a file.
  void SetPdfOutput(const QString& path) { pdfOutput_ = path; }
  const QString& PdfOutput() const { return pdfOutput_; }

 private:
  std::shared_ptr<const ReportTemplate> template_ = std::make_shared<ReportTemplate>();
  std::vector<ReportBinding> bindings_;
  PreparedReport prepared_;
  QString pdfOutput_;
  QString jobName_;
};

}  // namespace vz
