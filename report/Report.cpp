/*
 * Holds the loaded template as a shared read-only object, together with the dataset bindings and
 * the last prepared pages, and sends those pages to a printer, a PDF file or the preview.
 */
#include "report/Report.h"

#include <QFileDialog>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "report/PageRenderer.h"
#include "report/ReportPreview.h"
#include "report/TemplateReader.h"
#include "rtl/Exception.h"

namespace vz {

void Report::Clear() {
  template_ = std::make_shared<ReportTemplate>();
  prepared_ = PreparedReport();
}

void Report::LoadFromFile(const QString& fileName) {
  Clear();
  // Clear runs first, so a load that throws leaves an empty template behind.
  template_ = std::make_shared<ReportTemplate>(LoadReportTemplate(fileName));
}

void Report::SetPage(const ReportPage& page) {
  // The template is copied rather than edited, so pages prepared earlier keep the objects their
  // Style pointers refer to.
  auto changed = std::make_shared<ReportTemplate>(*template_);
  changed->Page = page;
  template_ = std::move(changed);
}

void Report::SetDataSet(const QString& name, ReportDataSource* source, ReportRange range) {
  for (ReportBinding& b : bindings_) {
    if (b.Name.compare(name, Qt::CaseInsensitive) == 0) {
      b.Source = source;
      b.Range = range;
      return;
    }
  }
  bindings_.push_back({name, source, range});
}

void Report::PrepareReport() {
  // BuildReport either returns or throws before the assignment, so a failed preparation keeps the
  // old pages.
  prepared_ = BuildReport(template_, bindings_, OnGetValue);
}

void Report::ExportToPdf(const QString& path) const {
  QPdfWriter writer(path);
  writer.setResolution(600);
  writer.setCreator(QStringLiteral("Vorzano"));
  writer.setTitle(jobName_);
  if (!PaintReport(prepared_, writer)) {
    throw EFCreateError("Cannot create file \"" + path.toStdString() + "\"");
  }
}

bool Report::Print() {
  if (!pdfOutput_.isEmpty()) {
    ExportToPdf(pdfOutput_);
    return true;
  }
  // With no printer installed, the user picks a PDF file instead; an empty path means the dialog
  // was cancelled.
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    QString path = QFileDialog::getSaveFileName(nullptr, QStringLiteral("Salva la stampa in PDF"),
                                                QString(), QStringLiteral("File PDF (*.pdf)"));
    if (path.isEmpty()) return false;
    ExportToPdf(path);
    return true;
  }
  QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
  // Full-page mode puts the origin at the paper's corner, which is where PaintPage expects it.
  printer.setFullPage(true);
  printer.setDocName(jobName_);
  if (!PaintReport(prepared_, printer))
    throw EFCreateError("Cannot print on \"" + printer.printerName().toStdString() + "\"");
  return true;
}

void Report::ShowPreparedReport(QWidget* parent) {
  if (!pdfOutput_.isEmpty()) {
    ExportToPdf(pdfOutput_);
    return;
  }
  ReportPreview preview(*this, parent);
  preview.exec();
}

}  // namespace vz
