#pragma once
// Reads report templates: UTF-8 XML files that users may edit by hand. The format:
//
//   <report>
//     <page width="210" height="297" orientation="portrait" left="5" top="1" right="5"
//           bottom="1" columns="2" column-width="100" fill="across"/>
//     <variable name="Visibile" value="1"/>
//     <band kind="master-data" dataset="repDBDataset1" height="59" visible-if="...">
//       <text left="2" top="3" width="60" height="6" font="DejaVu Sans" size="10" bold="true"
//             italic="false" color="#000080" fill="white" align="left|center|right"
//             valign="top|center|bottom" wrap="true" frame="false" format="dd/mm/yyyy"
//             visible-if="Visibile = 1">Via: [repDBDataset1."Des_Indirizzo"]</text>
//       <line left="0" top="10" width="190" height="0" color="black" line-width="0.3"/>
//       <rect left="0" top="0" width="190" height="12" color="navy" fill="navy" line-width="0.2"/>
//       <barcode left="2" top="20" width="60" height="12" show-text="true" size="8">...</barcode>
//     </band>
//   </report>
//
// Band kinds: report-title, page-header, master-data, page-footer, report-summary (at most one
// of each). Lengths are millimetres, font sizes points. Colours are #rrggbb or SVG names.
// Unknown elements or attributes, out-of-range numbers and malformed expressions are errors,
// so a typo never silently changes a print. Square brackets always open a reference.
#include <QByteArray>
#include <QString>

#include "report/ReportTemplate.h"

namespace vz {

// Limits that keep a hostile or broken file from exhausting memory or time.
constexpr qint64 kMaxTemplateBytes = 1 << 20;
constexpr int kMaxBands = 5;
constexpr int kMaxObjectsPerBand = 500;
constexpr int kMaxVariables = 200;

// Parses the template held in `bytes`. On success returns the template; on failure throws
// EReadError "Report template \"<fileName>\", line <n>: <what>". `fileName` is used only in
// messages.
ReportTemplate ParseReportTemplate(const QByteArray& bytes, const QString& fileName);

// Reads and parses the file at `path`. Throws EFOpenError "Report template \"<path>\" not
// found" when it does not exist, EFOpenError "Cannot read report template \"<path>\"" when it
// cannot be read or exceeds kMaxTemplateBytes, and the errors of ParseReportTemplate.
ReportTemplate LoadReportTemplate(const QString& path);

}  // namespace vz
