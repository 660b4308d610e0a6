/*
 * Turns template text into segments and visibility conditions into two-operand comparisons.
 * ParseTextExpression scans for square brackets, gathering plain characters into literal segments
 * and passing each bracketed body to ParseReference. ParseCondition splits the text at the first =
 * or <> outside quotes, found by FindOperator, and parses each side with ParseOperand, which tries
 * a quoted text, then a number, then a reference. Every failure throws Exception with a bare
 * message, so the caller can add the file and line.
 */
#include "report/TextExpression.h"

#include "rtl/Exception.h"

namespace vz {
namespace {

[[noreturn]] void Fail(const QString& message) {
  throw Exception(message.toStdString());
}

// Letters and digits are meant in Qt's Unicode sense, so accented names pass too.
bool IsNameChar(QChar c) {
  return c.isLetterOrNumber() || c == u'_';
}

// Names of the engine's own values; compared without regard to case, like variables.
Segment NamedSegment(const QString& name) {
  struct Builtin {
    const char16_t* Name;
    SegmentKind Kind;
  };
  // Checked before IsVariableName, because '#' is not a name character: "Page#" and "TotalPages#"
  // could not pass it.
  static const Builtin kBuiltins[] = {{u"Date", SegmentKind::Date},
                                      {u"Time", SegmentKind::Time},
                                      {u"Page#", SegmentKind::PageNumber},
                                      {u"TotalPages#", SegmentKind::TotalPages}};
  for (const Builtin& b : kBuiltins) {
    if (name.compare(QString::fromUtf16(b.Name), Qt::CaseInsensitive) == 0) return {b.Kind, {}, {}};
  }
  if (!IsVariableName(name)) Fail(QStringLiteral("invalid name '%1'").arg(name));
  return {SegmentKind::Variable, name, {}};
}

// Parses one reference or operand: a name, or dataset."Field".
Segment ParseReference(const QString& ref) {
  QString body = ref.trimmed();
  if (body.isEmpty()) Fail(QStringLiteral("empty reference"));
  // Only the first dot splits, so `ds."a.b"` gives dataset "ds" and field "a.b".
  qsizetype dot = body.indexOf(u'.');
  if (dot < 0) return NamedSegment(body);
  QString dataSet = body.left(dot).trimmed();
  QString field = body.mid(dot + 1).trimmed();
  // A size under 3 rejects `""` and a lone quote, which would leave no field name once the quotes
  // are stripped.
  if (dataSet.isEmpty() || field.size() < 3 || !field.startsWith(u'"') || !field.endsWith(u'"')) {
    Fail(QStringLiteral("invalid field reference '%1'").arg(body));
  }
  field = field.mid(1, field.size() - 2);
  if (field.isEmpty() || field.contains(u'"'))
    Fail(QStringLiteral("invalid field reference '%1'").arg(body));
  for (QChar c : dataSet) {
    if (!IsNameChar(c)) Fail(QStringLiteral("invalid dataset name '%1'").arg(dataSet));
  }
  return {SegmentKind::Field, field, dataSet};
}

void CheckLength(const QString& text) {
  if (text.size() > kMaxExpressionLength)
    Fail(QStringLiteral("text longer than %1 characters").arg(kMaxExpressionLength));
}

Segment ParseOperand(const QString& text) {
  QString op = text.trimmed();
  if (op.isEmpty()) Fail(QStringLiteral("missing operand"));
  // Example: 'It''s' has the inner text It''s; with every '' removed no quote is left, so it is
  // accepted and becomes It's.
  if (op.startsWith(u'\'')) {
    if (op.size() < 2 || !op.endsWith(u'\'')) Fail(QStringLiteral("unclosed quote in %1").arg(op));
    QString inner = op.mid(1, op.size() - 2);
    // A lone quote inside would have ended the text: only doubled quotes are allowed.
    if (QString(inner).replace(QStringLiteral("''"), QString()).contains(u'\'')) {
      Fail(QStringLiteral("unescaped quote in %1").arg(op));
    }
    return {SegmentKind::Literal, inner.replace(QStringLiteral("''"), QStringLiteral("'")), {}};
  }
  // The literal keeps the text as written, so "1.0" stays "1.0" and is not rewritten as "1".
  bool isNumber = false;
  op.toDouble(&isNumber);
  if (isNumber) return {SegmentKind::Literal, op, {}};
  return ParseReference(op);
}

// Finds the comparison operator outside quotes; returns its position and sets `notEqual`.
qsizetype FindOperator(const QString& text, bool& notEqual) {
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    // Both quote kinds toggle one flag, so an = inside 'a=b' or "F=1" is skipped, and a doubled ''
    // toggles twice and changes nothing.
    if (c == u'\'' || c == u'"') quoted = !quoted;
    if (quoted) continue;
    // Example: in "Visibile <> 1" the '<' at index 9 is found first, so this returns 9 with
    // notEqual set.
    if (c == u'<' && i + 1 < text.size() && text[i + 1] == u'>') {
      notEqual = true;
      return i;
    }
    if (c == u'=') {
      notEqual = false;
      return i;
    }
  }
  return -1;
}

}  // namespace

bool IsVariableName(const QString& name) {
  if (name.isEmpty() || name.size() > 100) return false;
  for (QChar c : name) {
    if (!IsNameChar(c)) return false;
  }
  return true;
}

TextExpression ParseTextExpression(const QString& text) {
  CheckLength(text);
  TextExpression result;
  QString literal;
  qsizetype i = 0;
  // Plain characters pile up in `literal` and are flushed only before a reference or at the end,
  // so adjacent text becomes one segment. Example: `Via: [ds."X"]` gives Literal "Via: " and then
  // Field X of ds.
  while (i < text.size()) {
    if (text[i] == u']') Fail(QStringLiteral("']' without '['"));
    if (text[i] != u'[') {
      literal += text[i++];
      continue;
    }
    // The first ']' after the '[' closes the reference; any '[' before it is rejected, so
    // references never nest. "[]" reaches ParseReference empty and fails there.
    qsizetype close = text.indexOf(u']', i + 1);
    if (close < 0) Fail(QStringLiteral("'[' without ']'"));
    QString ref = text.mid(i + 1, close - i - 1);
    if (ref.contains(u'[')) Fail(QStringLiteral("'[' inside a reference"));
    if (!literal.isEmpty()) result.Segments.push_back({SegmentKind::Literal, literal, {}});
    literal.clear();
    result.Segments.push_back(ParseReference(ref));
    i = close + 1;
  }
  if (!literal.isEmpty()) result.Segments.push_back({SegmentKind::Literal, literal, {}});
  return result;
}

Condition ParseCondition(const QString& text) {
  CheckLength(text);
  Condition result;
  if (text.trimmed().isEmpty()) return result;
  bool notEqual = false;
  qsizetype at = FindOperator(text, notEqual);
  if (at < 0) Fail(QStringLiteral("condition '%1' needs = or <>").arg(text));
  result.Present = true;
  result.NotEqual = notEqual;
  result.Left = ParseOperand(text.left(at));
  // The right operand starts past the operator: two characters for <>, one for =. Example: "Page#
  // = 1" splits at index 6 into "Page# " and " 1".
  result.Right = ParseOperand(text.mid(at + (notEqual ? 2 : 1)));
  // The count is known only once every page is laid out, after the conditions have run.
  if (result.Left.Kind == SegmentKind::TotalPages || result.Right.Kind == SegmentKind::TotalPages) {
    Fail(QStringLiteral("TotalPages# cannot be used in a condition"));
  }
  return result;
}

}  // namespace vz
