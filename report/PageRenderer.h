#pragma once
// Paints prepared pages. One painting routine serves the preview, the printer and PDF files,
// so what the preview shows is what prints.
#include <QImage>
#include <QPageLayout>

#include "report/PreparedReport.h"
#include "report/ReportTemplate.h"

class QPainter;
class QPagedPaintDevice;

namespace vz {

// Paints page `index` of `report` with `painter`, whose device has the paper's top-left corner
// at (0, 0); lengths follow the device's resolution. `index` must be a valid page index.
void PaintPage(QPainter& painter, const PreparedReport& report, size_t index);

// Sets `device` (a QPrinter or QPdfWriter) to the report's paper without margins and paints
// every page on it. Returns false when the device cannot be painted on (for example a PDF
// file that cannot be created).
bool PaintReport(const PreparedReport& report, QPagedPaintDevice& device);

// The paper, orientation and margins of `page`, for the dialogs that set up a print: a
// template's own paper (a 4 x 3 inch card) is offered as it is, not the printer's default.
QPageLayout TemplatePageLayout(const ReportPage& page);

// Page `index` as a white image at `dpi` dots per inch (the preview's pages).
QImage RenderPage(const PreparedReport& report, size_t index, double dpi);

}  // namespace vz
