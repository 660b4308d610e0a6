#pragma once
// Prepares a report: walks the bound datasets, evaluates texts and conditions, and lays the
// bands out on pages.
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "report/PreparedReport.h"
#include "report/ReportDataSource.h"
#include "rtl/Variant.h"

namespace vz {

// Answers a report variable. `name` is the variable's name as the template declares it (or as
// a reference writes it when it is not declared); `value` arrives holding the declared value
// (Empty when undeclared) and keeps it unless the handler assigns another.
using ReportGetValueEvent = std::function<void(const std::string& name, Variant& value)>;

struct ReportBinding {
  QString Name;                        // the dataset name templates use, e.g. "repDBDataset1"
  ReportDataSource* Source = nullptr;  // not owned; must outlive the preparation
  ReportRange Range = ReportRange::AllRecords;
};

// Lays out `tmpl` over `bindings` (dataset names compared without regard to case). Master-data
// bands repeat for every record of their dataset's range, placed in the page's columns in its
// fill order; the report title opens the first page, the page header and footer frame every
// page, the summary follows the data. Always gives at least one page. Throws Exception when a
// template refers to a dataset that is not bound, and passes on the errors of the datasets and
// of barcode encoding.
PreparedReport BuildReport(std::shared_ptr<const ReportTemplate> tmpl,
                           const std::vector<ReportBinding>& bindings,
                           const ReportGetValueEvent& onGetValue);

}  // namespace vz
