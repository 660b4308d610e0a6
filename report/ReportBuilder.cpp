/*
 * Lays a template's bands out on pages in one pass. Each page opens with the title and header,
 * master-data records fill a grid of columns, and a band that would cross the footer's top moves
 * to a new column or a new page. All texts and visibility conditions go through one
 * ReportEvaluator, which is told each page's number before that page's bands are placed.
 */
#include "report/ReportBuilder.h"

#include "report/Barcode.h"
#include "report/ReportEvaluator.h"
#include "rtl/Clock.h"

namespace vz {
namespace {

class Builder {
 public:
  Builder(std::shared_ptr<const ReportTemplate> tmpl, const std::vector<ReportBinding>& bindings,
          const ReportGetValueEvent& onGetValue)
      : tmpl_(*tmpl), page_(tmpl_.Page), eval_(tmpl_, bindings, onGetValue, Now()) {
    result_.Template = std::move(tmpl);
    for (const ReportBand& b : tmpl_.Bands) bands_[static_cast<int>(b.Kind)] = &b;
  }

  PreparedReport Run() {
    StartPage();
    if (const ReportBand* data = Band(BandKind::MasterData)) RunData(*data);
    if (const ReportBand* summary = Band(BandKind::ReportSummary)) {
      if (eval_.Holds(summary->VisibleIf)) {
        if (y_ + summary->HeightMm > Bottom() && y_ > dataTop_) NewPage();
        Place(*summary, page_.LeftMm, y_);
      }
    }
    FinishPage();
    return std::move(result_);
  }

 private:
  const ReportBand* Band(BandKind kind) const { return bands_[static_cast<int>(kind)]; }

  double Bottom() const {
    const ReportBand* footer = Band(BandKind::PageFooter);
    // With 76.2 mm paper, a 5 mm bottom margin and a 10 mm footer, data may reach down to 61.2 mm.
    return page_.PaperHeightMm() - page_.BottomMm - (footer ? footer->HeightMm : 0);
  }

  double ColumnWidth() const {
    if (page_.ColumnWidthMm > 0) return page_.ColumnWidthMm;
    // Unless a width is set, the columns share the printable width: 101.6 mm paper with 5 mm side
    // margins in 2 columns gives 45.8 mm per column.
    return (page_.PaperWidthMm() - page_.LeftMm - page_.RightMm) / page_.Columns;
  }

  // Full-width bands at the top of a page: the title on the first page, then the header.
  void StartPage() {
    result_.Pages.emplace_back();
    eval_.SetPageNumber(static_cast<int>(result_.Pages.size()));
    y_ = page_.TopMm;
    column_ = 0;
    for (BandKind kind : {BandKind::ReportTitle, BandKind::PageHeader}) {
      const ReportBand* band = Band(kind);
      if (!band || (kind == BandKind::ReportTitle && result_.Pages.size() > 1)) continue;
      if (!eval_.Holds(band->VisibleIf)) continue;
      Place(*band, page_.LeftMm, y_);
      y_ += band->HeightMm;
    }
    dataTop_ = y_;
    dataBottom_ = y_;
  }

  void FinishPage() {
    const ReportBand* footer = Band(BandKind::PageFooter);
    if (footer && eval_.Holds(footer->VisibleIf)) Place(*footer, page_.LeftMm, Bottom());
  }

  void NewPage() {
    FinishPage();
    StartPage();
  }

  void RunData(const ReportBand& band) {
    const ReportBinding& binding = eval_.Binding(band.DataSetName);
    ReportDataSource& source = *binding.Source;
    if (binding.Range == ReportRange::CurrentRecord) {
      if (!source.IsEmpty()) Record(band);
    } else {
      for (source.First(); !source.Eof(); source.Next()) Record(band);
    }
    // Moves below the lowest data band, so an unfinished across row does not overlap the summary.
    y_ = dataBottom_;
  }

  // Places one record's band in the next free cell of the column grid. A band taller than an
  // empty page's room is placed anyway (and cut by the paper), so every record moves on.
  void Record(const ReportBand& band) {
    if (!eval_.Holds(band.VisibleIf)) return;
    double h = band.HeightMm;
    bool across = page_.Fill == ColumnFill::Across;
    // A band counts as overflowing only once the page holds data, so the first band on a page is
    // always placed.
    bool full = y_ + h > Bottom() && y_ > dataTop_;
    // Across checks for overflow only at a row's first column; down moves to the next column's
    // top, and after the last column to a new page.
    if (full && across && column_ == 0) {
      NewPage();
    } else if (full && !across) {
      if (++column_ < page_.Columns) {
        y_ = dataTop_;
      } else {
        NewPage();
      }
    }
    Place(band, page_.LeftMm + column_ * ColumnWidth(), y_);
    dataBottom_ = std::max(dataBottom_, y_ + h);
    if (!across) {
      y_ += h;
    } else if (++column_ == page_.Columns) {
      column_ = 0;
      y_ += h;
    }
  }

  void Place(const ReportBand& band, double x, double y) {
    PreparedPage& page = result_.Pages.back();
    for (const ReportObject& o : band.Objects) {
      if (!eval_.Holds(o.VisibleIf)) continue;
      PreparedItem item;
      item.Style = &o;
      item.BoxMm = QRectF(x + o.LeftMm, y + o.TopMm, o.WidthMm, o.HeightMm);
      if (o.Kind == ObjectKind::Text || o.Kind == ObjectKind::Barcode) {
        item.TextParts = eval_.Text(o.Content, o.DisplayFormat);
      }
      // Barcodes are encoded now, so a text that Code 128 cannot hold fails the preparation rather
      // than the painting.
      if (o.Kind == ObjectKind::Barcode) item.Bars = EncodeCode128(item.TextParts.join(QString()));
      page.Items.push_back(std::move(item));
    }
  }

  const ReportTemplate& tmpl_;
  const ReportPage& page_;
  ReportEvaluator eval_;
  PreparedReport result_;
  const ReportBand* bands_[5] = {};
  double y_ = 0;           // top of the next row of data bands
  double dataTop_ = 0;     // where data bands start on the current page
  double dataBottom_ = 0;  // lowest edge of the data bands placed on the current page
  int column_ = 0;
};

}  // namespace

PreparedReport BuildReport(std::shared_ptr<const ReportTemplate> tmpl,
                           const std::vector<ReportBinding>& bindings,
                           const ReportGetValueEvent& onGetValue) {
  return Builder(std::move(tmpl), bindings, onGetValue).Run();
}

}  // namespace vz
