/*
 * Reads a report template from XML into a ReportTemplate and rejects anything it does not
 * recognise. Parser walks the document with a stream reader. The root must be <report>, and its
 * children are at most one <page>, any number of <variable> elements and <band> elements; a band's
 * children are text, barcode, line and rect objects. Each element's attributes pass through
 * Attributes, whose typed readers record the names they consume, so CheckAllUsed rejects any
 * attribute left over. Every problem is thrown as TemplateProblem, and ParseReportTemplate turns
 * it into an EReadError with the file name and the reader's current line.
 */
#include "report/TemplateReader.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>

#include "rtl/Exception.h"

namespace vz {
namespace {

// The upper bound for every length attribute; object positions and sizes also accept its negative.
constexpr double kMaxLengthMm = 2000;  // larger than any paper a printer takes

// A problem found in the file; carries the message without file and line, which the parser
// adds from the reader's position.
struct TemplateProblem {
  QString Message;
};

// Being noreturn lets readers such as Flag and Choice end on this call without a return.
[[noreturn]] void Problem(const QString& message) {
  throw TemplateProblem{message};
}

// The attributes of one element; reports any attribute that no handler consumed.
class Attributes {
 public:
  explicit Attributes(const QXmlStreamAttributes& attrs) : attrs_(attrs) {}

  bool Has(const char* name) const { return attrs_.hasAttribute(QLatin1String(name)); }

  // Marks the name as used even when it is absent. That does no harm, because CheckAllUsed only
  // looks at attributes that are present.
  QString Text(const char* name, const QString& fallback = {}) {
    used_.insert(QLatin1String(name));
    return Has(name) ? attrs_.value(QLatin1String(name)).toString() : fallback;
  }

  double Number(const char* name, double fallback, double low, double high) {
    if (!Has(name)) return fallback;
    bool ok = false;
    double value = Text(name).trimmed().toDouble(&ok);
    // The bounds are inclusive, and NaN or infinity is rejected. For example, " 12 " passes after
    // trimming, while "12mm" fails the conversion.
    if (!ok || !std::isfinite(value) || value < low || value > high) {
      Problem(QStringLiteral("attribute %1 must be a number from %2 to %3")
                  .arg(QLatin1String(name))
                  .arg(low)
                  .arg(high));
    }
    return value;
  }

  bool Flag(const char* name, bool fallback) {
    if (!Has(name)) return fallback;
    QString text = Text(name);
    // The match is exact and case-sensitive: "True" or "1" is reported as a problem.
    if (text == u"true") return true;
    if (text == u"false") return false;
    Problem(QStringLiteral("attribute %1 must be true or false").arg(QLatin1String(name)));
  }

  QColor Color(const char* name, const QColor& fallback) {
    if (!Has(name)) return fallback;
    QColor color = QColor::fromString(Text(name));
    if (!color.isValid())
      Problem(QStringLiteral("attribute %1: unknown colour").arg(QLatin1String(name)));
    return color;
  }

  // Maps the attribute's text through `choices` (name, value pairs).
  template <typename T, size_t N>
  T Choice(const char* name, T fallback, const std::pair<const char*, T> (&choices)[N]) {
    if (!Has(name)) return fallback;
    QString text = Text(name);
    for (const auto& [key, value] : choices) {
      // The comparison is exact and case-sensitive, and the first pair whose key matches gives the
      // value.
      if (text == QLatin1String(key)) return value;
    }
    Problem(QStringLiteral("attribute %1: unknown value '%2'").arg(QLatin1String(name), text));
  }

  void CheckAllUsed() const {
    // Reports the first leftover attribute in the order the document gives them.
    for (const QXmlStreamAttribute& a : attrs_) {
      if (!used_.contains(a.name().toString()))
        Problem(QStringLiteral("unknown attribute %1").arg(a.name()));
    }
  }

 private:
  QXmlStreamAttributes attrs_;
  QSet<QString> used_;
};

template <typename F>
auto Expression(F parse, const QString& text) {
  // Converts the Exception thrown by the parse function into a TemplateProblem, so the message
  // gets the file name and line. The catch branch always throws, through the noreturn Problem.
  try {
    return parse(text);
  } catch (const Exception& e) {
    Problem(QString::fromUtf8(e.what()));
  }
}

// Barcodes are encoded while pages are laid out, before the page count is known.
bool HasTotalPages(const TextExpression& e) {
  for (const Segment& s : e.Segments) {
    if (s.Kind == SegmentKind::TotalPages) return true;
  }
  return false;
}

void ReadPage(Attributes& a, ReportPage& page) {
  page.WidthMm = a.Number("width", page.WidthMm, 10, kMaxLengthMm);
  page.HeightMm = a.Number("height", page.HeightMm, 10, kMaxLengthMm);
  page.Orientation = a.Choice("orientation", page.Orientation,
                              {std::pair{"portrait", PageOrientation::Portrait},
                               {"landscape", PageOrientation::Landscape}});
  page.LeftMm = a.Number("left", page.LeftMm, 0, kMaxLengthMm);
  page.TopMm = a.Number("top", page.TopMm, 0, kMaxLengthMm);
  page.RightMm = a.Number("right", page.RightMm, 0, kMaxLengthMm);
  page.BottomMm = a.Number("bottom", page.BottomMm, 0, kMaxLengthMm);
  // The value is read as a double so that a fraction such as "2.5" is reported instead of
  // truncated.
  double columns = a.Number("columns", page.Columns, 1, 20);
  if (std::floor(columns) != columns) Problem(QStringLiteral("columns must be a whole number"));
  page.Columns = static_cast<int>(columns);
  page.ColumnWidthMm = a.Number("column-width", page.ColumnWidthMm, 0, kMaxLengthMm);
  page.Fill = a.Choice("fill", page.Fill,
                       {std::pair{"across", ColumnFill::Across}, {"down", ColumnFill::Down}});
  // Compares the margins with the paper after the orientation swap. For example, width 100 and
  // height 50 in landscape give a paper width of 50, so left 30 plus right 25 fails.
  if (page.LeftMm + page.RightMm >= page.PaperWidthMm() ||
      page.TopMm + page.BottomMm >= page.PaperHeightMm()) {
    Problem(QStringLiteral("the margins leave no room on the page"));
  }
}

void ReadBox(Attributes& a, ReportObject& o) {
  // Unlike page lengths, object positions and sizes may be negative, down to -2000.
  o.LeftMm = a.Number("left", 0, -kMaxLengthMm, kMaxLengthMm);
  o.TopMm = a.Number("top", 0, -kMaxLengthMm, kMaxLengthMm);
  o.WidthMm = a.Number("width", 0, -kMaxLengthMm, kMaxLengthMm);
  o.HeightMm = a.Number("height", 0, -kMaxLengthMm, kMaxLengthMm);
  o.VisibleIf = Expression(ParseCondition, a.Text("visible-if"));
  o.Color = a.Color("color", o.Color);
  o.LineWidthMm = a.Number("line-width", o.LineWidthMm, 0, 20);
}

void ReadTextStyle(Attributes& a, ReportObject& o) {
  o.FontFamily = a.Text("font", o.FontFamily);
  // Length limits on free text that is taken as it stands.
  if (o.FontFamily.size() > 100) Problem(QStringLiteral("font name too long"));
  o.FontSize = a.Number("size", o.FontSize, 1, 200);
  o.Bold = a.Flag("bold", o.Bold);
  o.Italic = a.Flag("italic", o.Italic);
}

void ReadTextAttributes(Attributes& a, ReportObject& o) {
  ReadTextStyle(a, o);
  o.Fill = a.Color("fill", o.Fill);
  o.WordWrap = a.Flag("wrap", o.WordWrap);
  o.Frame = a.Flag("frame", o.Frame);
  o.Align = a.Choice(
      "align", o.Align,
      {std::pair{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}});
  o.VerticalAlign = a.Choice(
      "valign", o.VerticalAlign,
      {std::pair{"top", VAlign::Top}, {"center", VAlign::Center}, {"bottom", VAlign::Bottom}});
  // When the attribute is absent this is an empty format, which Show treats as "no formatting".
  o.DisplayFormat = a.Text("format");
  if (o.DisplayFormat.size() > 100) Problem(QStringLiteral("format too long"));
}

class Parser {
 public:
  // Entity expansion is limited to zero characters, and NextElement and NextChild reject any DTD,
  // so a template cannot declare or expand its own entities.
  explicit Parser(const QByteArray& bytes) : xml_(bytes) { xml_.setEntityExpansionLimit(0); }

  QXmlStreamReader& Xml() { return xml_; }

  ReportTemplate Run() {
    if (!NextElement()) Problem(QStringLiteral("the file holds no <report> element"));
    if (xml_.name() != u"report") Problem(QStringLiteral("the root element must be <report>"));
    // No attribute is consumed here, so any attribute on <report> is reported as unknown.
    Attributes(xml_.attributes()).CheckAllUsed();
    ReportTemplate result;
    // <page> is optional; without it, the ReportPage defaults stay in place.
    bool pageSeen = false;
    while (NextChild()) {
      Attributes a(xml_.attributes());
      if (xml_.name() == u"page") {
        if (pageSeen) Problem(QStringLiteral("more than one <page>"));
        pageSeen = true;
        ReadPage(a, result.Page);
        a.CheckAllUsed();
        // Each handled element must be read through its end tag. Otherwise the next NextChild call
        // would return its children as siblings.
        NoChildren();
      } else if (xml_.name() == u"variable") {
        ReadVariable(a, result);
      } else if (xml_.name() == u"band") {
        ReadBand(a, result);
      } else {
        UnknownElement();
      }
    }
    // Reached after the closing </report>; nothing after that tag is read.
    if (xml_.hasError()) Problem(xml_.errorString());
    return result;
  }

 private:
  // Advances to the first element of the document, failing on a DTD.
  bool NextElement() {
    while (!xml_.atEnd()) {
      QXmlStreamReader::TokenType t = xml_.readNext();
      if (t == QXmlStreamReader::DTD)
        Problem(QStringLiteral("document type declarations are not allowed"));
      if (t == QXmlStreamReader::StartElement) return true;
    }
    // A document that ends before any element is an empty template file, not broken XML.
    if (xml_.hasError() && xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
      Problem(xml_.errorString());
    }
    return false;
  }

  // Advances to the next child element of the current element; false at its end tag.
  bool NextChild() {
    while (!xml_.atEnd()) {
      // Tokens such as comments and processing instructions fall through and are skipped.
      QXmlStreamReader::TokenType t = xml_.readNext();
      if (t == QXmlStreamReader::DTD)
        Problem(QStringLiteral("document type declarations are not allowed"));
      if (t == QXmlStreamReader::StartElement) return true;
      if (t == QXmlStreamReader::EndElement) return false;
      if (t == QXmlStreamReader::Characters && !xml_.isWhitespace()) {
        Problem(QStringLiteral("unexpected text"));
      }
    }
    if (xml_.hasError()) Problem(xml_.errorString());
    // The document ended inside an open element.
    Problem(QStringLiteral("unexpected end of file"));
  }

  void NoChildren() {
    // A false result means NextChild has consumed the element's end tag; a child element is
    // reported as unknown.
    if (NextChild()) UnknownElement();
  }

  // The text content of a text or barcode element, which may not hold elements.
  QString ElementText() {
    // Reads through the end tag. A nested element sets the reader's error, which is then reported
    // as a problem.
    QString text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (xml_.hasError()) Problem(xml_.errorString());
    return text;
  }

  [[noreturn]] void UnknownElement() {
    Problem(QStringLiteral("unknown element <%1>").arg(xml_.name()));
  }

  void ReadVariable(Attributes& a, ReportTemplate& result) {
    // The count is checked before reading, so the limit-plus-one element is the one that is
    // reported.
    if (static_cast<int>(result.Variables.size()) >= kMaxVariables)
      Problem(QStringLiteral("too many variables"));
    ReportVariable v{a.Text("name"), a.Text("value")};
    // An absent name reads as empty, and IsVariableName decides whether it is accepted.
    if (!IsVariableName(v.Name)) Problem(QStringLiteral("invalid variable name '%1'").arg(v.Name));
    a.CheckAllUsed();
    NoChildren();
    result.Variables.push_back(v);
  }

  void ReadBand(Attributes& a, ReportTemplate& result) {
    if (static_cast<int>(result.Bands.size()) >= kMaxBands)
      Problem(QStringLiteral("too many bands"));
    ReportBand band;
    // When kind is absent, the fallback is never kept, because the next line rejects it. An
    // unknown value fails inside Choice before that check runs.
    band.Kind = a.Choice("kind", BandKind::MasterData,
                         {std::pair{"report-title", BandKind::ReportTitle},
                          {"page-header", BandKind::PageHeader},
                          {"master-data", BandKind::MasterData},
                          {"page-footer", BandKind::PageFooter},
                          {"report-summary", BandKind::ReportSummary}});
    if (!a.Has("kind")) Problem(QStringLiteral("<band> needs a kind"));
    // Each kind may appear once, so a template has at most one master-data band.
    for (const ReportBand& b : result.Bands) {
      if (b.Kind == band.Kind)
        Problem(QStringLiteral("more than one band of kind %1").arg(a.Text("kind")));
    }
    band.HeightMm = a.Number("height", 0, 0, kMaxLengthMm);
    // A dataset on a band that is not master-data is consumed and stored, not rejected.
    band.DataSetName = a.Text("dataset");
    if (band.Kind == BandKind::MasterData && band.DataSetName.isEmpty()) {
      Problem(QStringLiteral("a master-data band needs a dataset"));
    }
    band.VisibleIf = Expression(ParseCondition, a.Text("visible-if"));
    a.CheckAllUsed();
    while (NextChild()) ReadObject(band);
    result.Bands.push_back(std::move(band));
  }

  void ReadObject(ReportBand& band) {
    if (static_cast<int>(band.Objects.size()) >= kMaxObjectsPerBand)
      Problem(QStringLiteral("too many objects in a band"));
    Attributes a(xml_.attributes());
    ReportObject o;
    if (xml_.name() == u"text") {
      o.Kind = ObjectKind::Text;
      ReadTextAttributes(a, o);
    } else if (xml_.name() == u"barcode") {
      o.Kind = ObjectKind::Barcode;
      ReadTextStyle(a, o);
      o.ShowBarcodeText = a.Flag("show-text", o.ShowBarcodeText);
    } else if (xml_.name() == u"line" || xml_.name() == u"rect") {
      o.Kind = xml_.name() == u"line" ? ObjectKind::Line : ObjectKind::Rect;
      if (o.Kind == ObjectKind::Rect) o.Fill = a.Color("fill", o.Fill);
    } else {
      UnknownElement();
    }
    // Read after the kind-specific attributes, so every kind shares the box, visibility, colour
    // and line width. A barcode gets the font attributes but not fill, alignment or format.
    ReadBox(a, o);
    a.CheckAllUsed();
    if (o.Kind == ObjectKind::Text || o.Kind == ObjectKind::Barcode) {
      // ElementText consumes the end tag here; lines and rects use NoChildren for the same
      // purpose.
      o.Content = Expression(ParseTextExpression, ElementText());
      if (o.Kind == ObjectKind::Barcode && HasTotalPages(o.Content)) {
        Problem(QStringLiteral("TotalPages# cannot be used in a barcode"));
      }
    } else {
      NoChildren();
    }
    band.Objects.push_back(std::move(o));
  }

  QXmlStreamReader xml_;
};

}  // namespace

ReportTemplate ParseReportTemplate(const QByteArray& bytes, const QString& fileName) {
  // Built outside the try block so that the catch can still read the line where the reader
  // stopped.
  Parser parser(bytes);
  try {
    return parser.Run();
  } catch (const TemplateProblem& p) {
    // Only TemplateProblem is converted here; any other exception passes through unchanged.
    throw EReadError(QStringLiteral("Report template \"%1\", line %2: %3")
                         .arg(fileName)
                         .arg(parser.Xml().lineNumber())
                         .arg(p.Message)
                         .toStdString());
  }
}

ReportTemplate LoadReportTemplate(const QString& path) {
  QFileInfo info(path);
  // Checked separately so that a missing file gets its own "not found" message.
  if (!info.exists())
    throw EFOpenError(QStringLiteral("Report template \"%1\" not found").arg(path).toStdString());
  QFile file(path);
  if (!info.isFile() || info.size() > kMaxTemplateBytes || !file.open(QIODevice::ReadOnly)) {
    throw EFOpenError(QStringLiteral("Cannot read report template \"%1\"").arg(path).toStdString());
  }
  // Reads at most one byte past the limit, so a file that grew after the size check is still
  // caught: if the file is now five bytes over the limit, the read returns limit plus one bytes
  // and fails.
  QByteArray bytes = file.read(kMaxTemplateBytes + 1);
  if (bytes.size() > kMaxTemplateBytes) {
    throw EFOpenError(QStringLiteral("Cannot read report template \"%1\"").arg(path).toStdString());
  }
  return ParseReportTemplate(bytes, path);
}

}  // namespace vz
