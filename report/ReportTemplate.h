#pragma once
// The in-memory form of a report template: one page description, the declared variables and
// the bands with their objects. Every length is in millimetres from the top-left corner of the
// band (objects) or of the page (margins). TemplateReader fills it from the XML file; the
// builder only reads it.
#include <QColor>
#include <QString>
#include <vector>

#include "report/TextExpression.h"

namespace vz {

enum class PageOrientation { Portrait, Landscape };

// How master-data bands fill several page columns: Across puts consecutive records side by
// side (left to right, then the next row), Down fills a column top to bottom before the next.
enum class ColumnFill { Across, Down };

struct ReportPage {
  double WidthMm = 210;  // as given for portrait; Landscape swaps width and height
  double HeightMm = 297;
  PageOrientation Orientation = PageOrientation::Portrait;
  double LeftMm = 10, TopMm = 10, RightMm = 10, BottomMm = 10;
  int Columns = 1;
  double ColumnWidthMm = 0;  // 0: the printable width divided by Columns
  ColumnFill Fill = ColumnFill::Across;

  double PaperWidthMm() const {
    return Orientation == PageOrientation::Portrait ? WidthMm : HeightMm;
  }
  double PaperHeightMm() const {
    return Orientation == PageOrientation::Portrait ? HeightMm : WidthMm;
  }
};

struct ReportVariable {
  QString Name;
  QString Value;  // the value the engine passes to the value callback before it answers
};

enum class ObjectKind { Text, Line, Rect, Barcode };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct ReportObject {
  ObjectKind Kind = ObjectKind::Text;
  double LeftMm = 0, TopMm = 0, WidthMm = 0, HeightMm = 0;
  Condition VisibleIf;  // empty: always visible

  // Text and barcode content: literal text mixed with [references].
  TextExpression Content;
  QString DisplayFormat;  // applied to date and number values of Content's references

  QString FontFamily = QStringLiteral("DejaVu Sans");
  double FontSize = 10;  // points
  bool Bold = false, Italic = false, WordWrap = false;
  HAlign Align = HAlign::Left;
  VAlign VerticalAlign = VAlign::Top;
  QColor Color = Qt::black;  // text, line and frame colour
  QColor Fill;               // invalid: transparent
  double LineWidthMm = 0.2;  // lines and rectangle frames
  bool Frame = false;        // text objects: draw the frame around the box

  bool ShowBarcodeText = true;  // barcodes: print the encoded data under the bars
};

enum class BandKind { ReportTitle, PageHeader, MasterData, PageFooter, ReportSummary };

struct ReportBand {
  BandKind Kind = BandKind::MasterData;
  double HeightMm = 0;
  QString DataSetName;  // master data only: the bound dataset whose records the band repeats
  Condition VisibleIf;  // false: the band is not printed and takes no room
  std::vector<ReportObject> Objects;
};

struct ReportTemplate {
  ReportPage Page;
  std::vector<ReportVariable> Variables;
  std::vector<ReportBand> Bands;

  bool IsEmpty() const { return Bands.empty(); }
};

}  // namespace vz
