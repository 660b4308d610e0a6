/*
 * Turns template references into values and text. Value resolves one segment from a bound
 * dataset's current record, from a template variable passed through the value callback, or from
 * the stored moment and page number. Show renders a value, formatting dates and numbers with
 * Italian settings when a format is given. Text joins the segments into strings, starting a new
 * string at each total-page marker. Holds compares two segment values. SetPageNumber must be
 * called before Text for the page number segment to be right, because Value reads page_ as it was
 * last set.
 */
#include "report/ReportEvaluator.h"

#include <cmath>

#include "rtl/Exception.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

namespace vz {
namespace {

std::string ToAnsi(const QString& text) {
  return WideToAnsi(text.toStdU16String());
}
QString FromAnsi(const std::string& text) {
  return QString::fromStdU16String(AnsiToWide(text));
}

// A value taken as a number: numeric variants, and texts that read as a number ("1", "2.5").
bool AsNumber(const Variant& v, double& out) {
  if (v.IsNumeric()) {
    out = v.ToDouble();
    return true;
  }
  if (!v.IsText()) return false;
  bool ok = false;
  // Surrounding blanks are trimmed, so a text of " 2.5 " counts as the number 2.5.
  out = QString::fromStdU16String(v.ToUnicode()).trimmed().toDouble(&ok);
  return ok;
}

}  // namespace

ReportEvaluator::ReportEvaluator(const ReportTemplate& tmpl,
                                 const std::vector<ReportBinding>& bindings,
                                 const ReportGetValueEvent& onGetValue, TDateTime now)
    : tmpl_(tmpl), bindings_(bindings), onGetValue_(onGetValue), now_(now) {}

const ReportBinding& ReportEvaluator::Binding(const QString& name) const {
  for (const ReportBinding& b : bindings_) {
    // A binding without a Source is skipped, so it throws like an unbound name; with duplicate
    // names the first one wins.
    if (b.Source && b.Name.compare(name, Qt::CaseInsensitive) == 0) return b;
  }
  throw Exception("Report dataset \"" + name.toStdString() + "\" is not bound");
}

Variant ReportEvaluator::VariableValue(const QString& name) const {
  Variant value;
  std::string asked = ToAnsi(name);
  for (const ReportVariable& v : tmpl_.Variables) {
    if (v.Name.compare(name, Qt::CaseInsensitive) == 0) {
      // The callback gets the declared spelling of a known variable and the asked spelling of an
      // unknown one; the value starts as the declared text, or empty, and the callback may replace
      // it.
      asked = ToAnsi(v.Name);
      value = Variant::FromUnicode(v.Value.toStdU16String());
      break;
    }
  }
  if (onGetValue_) onGetValue_(asked, value);
  return value;
}

Variant ReportEvaluator::Value(const Segment& s) const {
  switch (s.Kind) {
    case SegmentKind::Literal:
      return Variant::FromUnicode(s.Text.toStdU16String());
    case SegmentKind::Field:
      return Binding(s.DataSet).Source->FieldValue(ToAnsi(s.Text));
    case SegmentKind::Variable:
      return VariableValue(s.Text);
    case SegmentKind::Date:
      // Date keeps the whole days and Time the fraction: with now_ at 45000.75, Date gives 45000
      // and Time 0.75.
      return Variant::FromDate(std::floor(now_));
    case SegmentKind::Time:
      return Variant::FromDate(now_ - std::floor(now_));
    case SegmentKind::PageNumber:
      return Variant(static_cast<int32_t>(page_));
    case SegmentKind::TotalPages:
      // Text handles TotalPages without calling Value, so only a condition operand reaches the
      // throw below.
      break;
  }
  throw Exception("The total page count cannot be used here");
}

QString ReportEvaluator::Show(const Variant& v, const QString& format) const {
  if (v.IsNullOrEmpty()) return {};
  if (!format.isEmpty()) {
    if (v.Type() == VarType::Date) return FromAnsi(FormatDateTime(ToAnsi(format), v.ToDate(), fs_));
    if (v.IsNumeric()) return FromAnsi(FormatFloat(ToAnsi(format), v.ToDouble(), fs_));
  }
  return QString::fromStdU16String(v.ToUnicode());
}

QStringList ReportEvaluator::Text(const TextExpression& expr, const QString& format) const {
  // Starts with one part, so a text without a total-page marker gives one string; n markers give
  // n+1 strings for the caller to join around the count.
  QStringList parts{QString()};
  for (const Segment& s : expr.Segments) {
    switch (s.Kind) {
      case SegmentKind::Literal:
        parts.back() += s.Text;
        break;
      case SegmentKind::TotalPages:
        parts.append(QString());
        break;
      case SegmentKind::Date:
        // Without a format, the date is shown by DateToStr from now_ itself; with one, Show
        // formats the floored value that Value returns.
        parts.back() += format.isEmpty() ? FromAnsi(DateToStr(now_, fs_)) : Show(Value(s), format);
        break;
      case SegmentKind::Time:
        parts.back() += format.isEmpty() ? FromAnsi(TimeToStr(now_, fs_)) : Show(Value(s), format);
        break;
      default:
        parts.back() += Show(Value(s), format);
        break;
    }
  }
  return parts;
}

bool ReportEvaluator::Holds(const Condition& condition) const {
  if (!condition.Present) return true;
  Variant left = Value(condition.Left);
  Variant right = Value(condition.Right);
  double a = 0, b = 0;
  // Numbers compare by value, so "1" equals 1.0. Otherwise the unformatted shown texts compare,
  // and a Null operand shows as empty text.
  bool equal = AsNumber(left, a) && AsNumber(right, b) ? a == b : Show(left, {}) == Show(right, {});
  // NotEqual inverts the result, turning = into <>.
  return equal != condition.NotEqual;
}

}  // namespace vz
