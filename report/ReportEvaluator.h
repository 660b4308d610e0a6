#pragma once
// Evaluates the references of a template against the bound datasets, the report variables and
// the engine's own values (date, time, page number).
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "report/ReportBuilder.h"
#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"

namespace vz {

class ReportEvaluator {
 public:
  // Keeps references to all three; `now` is the moment [Date] and [Time] show.
  ReportEvaluator(const ReportTemplate& tmpl, const std::vector<ReportBinding>& bindings,
                  const ReportGetValueEvent& onGetValue, TDateTime now);

  void SetPageNumber(int page) { page_ = page; }

  // The binding named `name` (without regard to case). Throws Exception "Report dataset
  // \"<name>\" is not bound" when there is none.
  const ReportBinding& Binding(const QString& name) const;

  // The text of `expr`, split where the total page count goes (see PreparedItem). Dates and
  // numbers of fields and variables are shown with `format` when it is not empty.
  QStringList Text(const TextExpression& expr, const QString& format) const;

  // True when `condition` is not present or holds: both operands numbers and equal in value,
  // or otherwise equal as texts (for = ; the opposite for <>).
  bool Holds(const Condition& condition) const;

 private:
  Variant Value(const Segment& s) const;
  Variant VariableValue(const QString& name) const;
  QString Show(const Variant& v, const QString& format) const;

  const ReportTemplate& tmpl_;
  const std::vector<ReportBinding>& bindings_;
  const ReportGetValueEvent& onGetValue_;
  TDateTime now_;
  TFormatSettings fs_ = TFormatSettings::Italian();
  int page_ = 1;
};

}  // namespace vz
