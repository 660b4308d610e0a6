/*
 * Paints prepared items onto any Qt paint device, scaling millimetres by the device's logical DPI.
 * PaintPage makes one Painter per page, and that Painter saves and restores the QPainter around
 * every item, so one item's pen, font or clip never reaches the next. PaintReport and RenderPage
 * both paint through PaintPage, one on a paged device sized to the paper and the other on a white
 * image.
 */
#include "report/PageRenderer.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace vz {
namespace {

constexpr double kMmPerInch = 25.4;
// The smallest type a text shrinks to so as to fit its box; still legible on a card.
constexpr double kMinFontPt = 6;
// Each shrink step takes half a point off: a 10 pt text tries 9.5, then 9, and so on down to 6.
constexpr double kFontStepPt = 0.5;

int AlignmentFlags(const ReportObject& o) {
  int flags = o.WordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
  flags |= o.Align == HAlign::Left     ? Qt::AlignLeft
           : o.Align == HAlign::Center ? Qt::AlignHCenter
                                       : Qt::AlignRight;
  flags |= o.VerticalAlign == VAlign::Top      ? Qt::AlignTop
           : o.VerticalAlign == VAlign::Center ? Qt::AlignVCenter
                                               : Qt::AlignBottom;
  return flags;
}

class Painter {
 public:
  // Pixels per millimetre from the horizontal logical DPI, used for both axes; at 600 dpi this is
  // about 23.6.
  explicit Painter(QPainter& p) : p_(p), scale_(p.device()->logicalDpiX() / kMmPerInch) {}

  void Item(const PreparedItem& item, int totalPages) {
    const ReportObject& o = *item.Style;
    QRectF box(item.BoxMm.x() * scale_, item.BoxMm.y() * scale_, item.BoxMm.width() * scale_,
               item.BoxMm.height() * scale_);
    p_.save();
    switch (o.Kind) {
      case ObjectKind::Text:
        Text(o, box, item.Text(totalPages));
        break;
      case ObjectKind::Line:
        p_.setPen(Pen(o));
        // A line runs from the box's top-left corner to its bottom-right corner, so a box of zero
        // height draws a horizontal line.
        p_.drawLine(box.topLeft(), box.bottomRight());
        break;
      case ObjectKind::Rect:
        if (o.Fill.isValid()) p_.fillRect(box, o.Fill);
        if (o.LineWidthMm > 0) Frame(o, box);
        break;
      case ObjectKind::Barcode:
        Barcode(o, box, item);
        break;
    }
    p_.restore();
  }

 private:
  QPen Pen(const ReportObject& o) const {
    // The pen is never thinner than one device pixel, so a zero width still shows; flat caps stop
    // the line at its endpoints instead of half a pen width beyond them.
    QPen pen(o.Color, std::max(1.0, o.LineWidthMm * scale_));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
  }

  void Frame(const ReportObject& o, const QRectF& box) {
    p_.setPen(Pen(o));
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(box);
  }

  QFont Font(const ReportObject& o, double size) const {
    QFont font(o.FontFamily);
    font.setPointSizeF(size);
    font.setBold(o.Bold);
    font.setItalic(o.Italic);
    return QFont(font, p_.device());
  }
  QFont Font(const ReportObject& o) const { return Font(o, o.FontSize); }

  bool FitsOneLine(const QFont& font, const QRectF& box, const QString& text) const {
    return QFontMetricsF(font, p_.device()).horizontalAdvance(text) <= box.width();
  }
  bool FitsWrapped(const QFont& font, const QRectF& box, const QString& text) const {
    const QRectF needed = QFontMetricsF(font, p_.device())
                              .boundingRect(QRectF(0, 0, box.width(), 1e6), Qt::TextWordWrap, text);
    return needed.width() <= box.width() && needed.height() <= box.height();
  }

  // A text that does not fit its box wraps onto further lines and, where these do not fit the
  // box's height either, shrinks step by step down to kMinFontPt: a card's street keeps its
  // house number and a long name is not cut mid-word.
  void Text(const ReportObject& o, const QRectF& box, const QString& text) {
    if (o.Fill.isValid()) p_.fillRect(box, o.Fill);
    if (o.Frame) Frame(o, box);
    // A text never spills into its neighbours: a label's long street stays on its label.
    p_.setClipRect(box);
    int flags = AlignmentFlags(o);
    QFont font = Font(o);
    // The fit check follows the object's own wrap setting; only a text that fails it is switched
    // to word wrap and then shrunk.
    if (o.WordWrap ? !FitsWrapped(font, box, text) : !FitsOneLine(font, box, text)) {
      flags = (flags & ~Qt::TextSingleLine) | Qt::TextWordWrap;
      // Stops once the wrapped text fits or the size reaches kMinFontPt; a text still too big at
      // the minimum is drawn at that size and clipped.
      for (double size = o.FontSize; !FitsWrapped(font, box, text) && size > kMinFontPt;) {
        size = std::max(kMinFontPt, size - kFontStepPt);
        font = Font(o, size);
      }
    }
    p_.setFont(font);
    p_.setPen(o.Color);
    p_.drawText(box, flags, text);
  }

  void Barcode(const ReportObject& o, const QRectF& box, const PreparedItem& item) {
    QRectF bars = box;
    QString text = item.Text(0);
    // The text's line height is taken off the bottom of the box and the bars fill what remains;
    // with no bars the text is not drawn.
    if (o.ShowBarcodeText && !item.Bars.empty()) {
      QFont font = Font(o);
      double textHeight = QFontMetricsF(font, p_.device()).height();
      bars.setHeight(std::max(0.0, box.height() - textHeight));
      p_.setFont(font);
      p_.setPen(o.Color);
      p_.drawText(QRectF(box.left(), bars.bottom(), box.width(), textHeight),
                  Qt::AlignHCenter | Qt::AlignTop, text);
    }
    for (const QRectF& bar : item.Bars) {
      // Unit coordinates scale into the bar area: a bar at x 0.1 in an area 200 px wide starts 20
      // px from the area's left edge.
      p_.fillRect(QRectF(bars.left() + bar.x() * bars.width(), bars.top() + bar.y() * bars.height(),
                         bar.width() * bars.width(), bar.height() * bars.height()),
                  o.Color);
    }
  }

  QPainter& p_;
  double scale_;  // device pixels per millimetre
};

}  // namespace

void PaintPage(QPainter& painter, const PreparedReport& report, size_t index) {
  Painter p(painter);
  int total = static_cast<int>(report.Pages.size());
  for (const PreparedItem& item : report.Pages.at(index).Items) p.Item(item, total);
}

QPageLayout TemplatePageLayout(const ReportPage& page) {
  const QPageSize size(QSizeF(page.WidthMm, page.HeightMm), QPageSize::Millimeter, QString(),
                       QPageSize::FuzzyMatch);
  const QPageLayout::Orientation orientation = page.Orientation == PageOrientation::Portrait
                                                   ? QPageLayout::Portrait
                                                   : QPageLayout::Landscape;
  return QPageLayout(size, orientation,
                     QMarginsF(page.LeftMm, page.TopMm, page.RightMm, page.BottomMm),
                     QPageLayout::Millimeter);
}

bool PaintReport(const PreparedReport& report, QPagedPaintDevice& device) {
  QPageSize size(QSizeF(report.PaperWidthMm(), report.PaperHeightMm()), QPageSize::Millimeter,
                 QString(), QPageSize::ExactMatch);
  device.setPageLayout(
      QPageLayout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
  QPainter painter;
  if (!painter.begin(&device)) return false;
  for (size_t i = 0; i < report.Pages.size(); ++i) {
    // A new page starts only between pages, so no blank page comes first.
    if (i > 0) device.newPage();
    PaintPage(painter, report, i);
  }
  return painter.end();
}

QImage RenderPage(const PreparedReport& report, size_t index, double dpi) {
  // Millimetres divided by 25.4 and multiplied by dpi, then rounded: paper 101.6 mm wide at 96 dpi
  // gives 384 pixels.
  QSize pixels(static_cast<int>(std::lround(report.PaperWidthMm() / kMmPerInch * dpi)),
               static_cast<int>(std::lround(report.PaperHeightMm() / kMmPerInch * dpi)));
  QImage image(pixels, QImage::Format_RGB32);
  // Setting dpi / 0.0254 dots per metre (3780 at 96 dpi) makes the painter's logical DPI match
  // `dpi`, so the item scale agrees with the image size.
  int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  PaintPage(painter, report, index);
  return image;
}

}  // namespace vz
