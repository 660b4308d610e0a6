#pragma once
// A prepared report: its pages with every object placed and every text resolved, ready to be
// painted on any device. The preview, the printer and the PDF file all paint this same data.
#include <QRectF>
#include <QStringList>
#include <memory>
#include <vector>

#include "report/ReportTemplate.h"

namespace vz {

struct PreparedItem {
  const ReportObject* Style = nullptr;  // into PreparedReport::Template, for kind, font and colours
  QRectF BoxMm;                         // position on the paper
  // The text, split where the total page count goes: the final text is TextParts joined with
  // that count, which is known only after the last page is laid out.
  QStringList TextParts;
  std::vector<QRectF> Bars;  // barcodes: bars in unit coordinates of the bar area

  QString Text(int totalPages) const { return TextParts.join(QString::number(totalPages)); }
};

struct PreparedPage {
  std::vector<PreparedItem> Items;
};

struct PreparedReport {
  // The template the pages were made from; keeps what the items' Style points to alive.
  std::shared_ptr<const ReportTemplate> Template = std::make_shared<ReportTemplate>();
  std::vector<PreparedPage> Pages;

  double PaperWidthMm() const { return Template->Page.PaperWidthMm(); }
  double PaperHeightMm() const { return Template->Page.PaperHeightMm(); }
};

}  // namespace vz
