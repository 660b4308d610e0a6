#include "report/ReportPreview.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>
#include <exception>

#include "report/PageRenderer.h"
#include "report/Report.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

// Zoom choices; 0 and -1 stand for "fit the page width" and "fit the whole page".
constexpr double kFitWidth = 0, kFitPage = -1;
const std::pair<const char*, double> kZoomChoices[] = {{"50%", 0.5},
                                                       {"75%", 0.75},
                                                       {"100%", 1.0},
                                                       {"150%", 1.5},
                                                       {"200%", 2.0},
                                                       {"Larghezza pagina", kFitWidth},
                                                       {"Pagina intera", kFitPage}};

constexpr double kMmPerInch = 25.4;
// The size the preview opens at when the page and the screen leave it the choice.
constexpr QSize kOpeningSize(900, 1000);
// Pixels kept free around a page fitted into the window.
constexpr int kPageGap = 20;

// Qt's page-setup dialog lists the printer's papers (with no printer, the standard ones) and,
// when the printer's paper is not among them, shows the printer's default or the first of the
// list, which OK then applies: a label's own size would turn into A4 or Letter. So the
// template's paper is chosen in the list, added to it when it is missing.
void ShowPaper(QPageSetupDialog& dialog, const QPageSize& paper) {
  auto* papers = dialog.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
  if (papers == nullptr) return;
  int index = -1;
  for (int i = 0; i < papers->count() && index < 0; ++i) {
    if (papers->itemData(i).value<QPageSize>().isEquivalentTo(paper)) index = i;
  }
  if (index < 0) {
    papers->addItem(paper.name(), QVariant::fromValue(paper));
    index = papers->count() - 1;
  }
  papers->setCurrentIndex(index);
}

}  // namespace

ReportPreview::ReportPreview(Report& report, QWidget* parent) : QDialog(parent), report_(report) {
  setWindowTitle(QStringLiteral("Anteprima di stampa"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  BuildToolBar();
  scroll_ = new QScrollArea(this);
  scroll_->setAlignment(Qt::AlignHCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  pageView_ = new QLabel;
  scroll_->setWidget(pageView_);
  layout->addWidget(scroll_);
  OpenAtPageWidth();
}

// The window takes the width the page needs at its real size, but no more than the screen's
// free area; where that is too narrow, the page opens zoomed to its width, so no part of it,
// the right side of a landscape list least of all, is hidden until the operator scrolls. The
// frame the window manager puts around the window is known only once it is shown: the style's
// title bar and frame width stand in for it.
void ReportPreview::OpenAtPageWidth() {
  const QScreen* shownOn = parentWidget() ? parentWidget()->screen() : screen();
  const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  const QSize free =
      shownOn->availableGeometry().size() -
      QSize(2 * border, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border);
  resize(kOpeningSize.boundedTo(free));
  LayOut();
  const double besidePage = width() - PageRoom().width();
  const int wanted = static_cast<int>(std::ceil(PageSize(1.0).width() + besidePage));
  resize(QSize(std::max(width(), wanted), height()).boundedTo(free));
  LayOut();
  const double zoom = std::min(1.0, WidthFit());
  zoomBox_->setCurrentIndex(zoomBox_->findData(zoom < 1.0 ? kFitWidth : 1.0));
  SetZoom(zoom);
}

// Places the tool bar and the scroll area in the window's present size, which a window not
// yet shown does only when it is shown.
void ReportPreview::LayOut() {
  layout()->setGeometry(rect());
}

void ReportPreview::BuildToolBar() {
  auto* bar = new QToolBar(this);
  layout()->addWidget(bar);
  connect(bar->addAction(QStringLiteral("Stampa")), &QAction::triggered, this,
          &ReportPreview::PrintPages);
  connect(bar->addAction(QStringLiteral("Esporta PDF")), &QAction::triggered, this,
          &ReportPreview::ExportPdf);
  connect(bar->addAction(QStringLiteral("Imposta pagina")), &QAction::triggered, this,
          &ReportPreview::SetUpPage);
  bar->addSeparator();
  zoomBox_ = new QComboBox(bar);
  for (const auto& [label, zoom] : kZoomChoices) zoomBox_->addItem(QString::fromUtf8(label), zoom);
  zoomBox_->setCurrentIndex(2);
  connect(zoomBox_, &QComboBox::activated, this, &ReportPreview::ZoomChosen);
  bar->addWidget(zoomBox_);
  bar->addSeparator();
  connect(bar->addAction(QStringLiteral("|<")), &QAction::triggered, this, [this] { GoToPage(0); });
  connect(bar->addAction(QStringLiteral("<")), &QAction::triggered, this,
          [this] { GoToPage(page_ - 1); });
  pageLabel_ = new QLabel(bar);
  bar->addWidget(pageLabel_);
  connect(bar->addAction(QStringLiteral(">")), &QAction::triggered, this,
          [this] { GoToPage(page_ + 1); });
  connect(bar->addAction(QStringLiteral(">|")), &QAction::triggered, this,
          [this] { GoToPage(PageCount() - 1); });
  bar->addSeparator();
  connect(bar->addAction(QStringLiteral("Chiudi")), &QAction::triggered, this, &QDialog::accept);
}

int ReportPreview::PageCount() const {
  return static_cast<int>(report_.Prepared().Pages.size());
}

void ReportPreview::GoToPage(int page) {
  page_ = std::clamp(page, 0, std::max(0, PageCount() - 1));
  ShowPage();
}

void ReportPreview::SetZoom(double zoom) {
  // Past 4x a page image of A4 would take hundreds of megabytes.
  zoom_ = std::clamp(zoom, 0.1, 4.0);
  ShowPage();
}

QSizeF ReportPreview::PageSize(double zoom) const {
  const PreparedReport& r = report_.Prepared();
  return QSizeF(r.PaperWidthMm(), r.PaperHeightMm()) / kMmPerInch * logicalDpiX() * zoom;
}

// The room for the page in the scroll area, kept clear of a vertical scroll bar so that a page
// fitted to the width needs no horizontal one.
QSizeF ReportPreview::PageRoom() const {
  const QSize viewport = scroll_->maximumViewportSize();
  return QSizeF(viewport.width() - scroll_->verticalScrollBar()->sizeHint().width() - kPageGap,
                viewport.height() - kPageGap);
}

double ReportPreview::WidthFit() const {
  return PageRoom().width() / PageSize(1.0).width();
}

void ReportPreview::ZoomChosen(int index) {
  const double choice = zoomBox_->itemData(index).toDouble();
  if (choice == kFitWidth) {
    SetZoom(WidthFit());
  } else if (choice == kFitPage) {
    SetZoom(std::min(WidthFit(), PageRoom().height() / PageSize(1.0).height()));
  } else {
    SetZoom(choice);
  }
}

void ReportPreview::ShowPage() {
  int count = PageCount();
  pageLabel_->setText(QStringLiteral(" Pagina %1 di %2 ").arg(count ? page_ + 1 : 0).arg(count));
  if (count == 0) {
    pageView_->clear();
    return;
  }
  double dpi = logicalDpiX() * zoom_;
  QImage image = RenderPage(report_.Prepared(), static_cast<size_t>(page_), dpi);
  pageView_->setPixmap(QPixmap::fromImage(image));
  pageView_->resize(image.size());
}

template <typename F>
void ReportPreview::Guarded(F action) {
  try {
    action();
  } catch (const std::exception& e) {
    QMessageBox::critical(this, windowTitle(), QString::fromUtf8(e.what()));
  }
}

void ReportPreview::PrintPages() {
  Guarded([this] {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(TemplatePageLayout(report_.Template().Page));
    printer.setFullPage(true);
    printer.setDocName(report_.JobName());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    if (!PaintReport(report_.Prepared(), printer))
      throw EFCreateError("Cannot print on \"" + printer.printerName().toStdString() + "\"");
  });
}

void ReportPreview::ExportPdf() {
  Guarded([this] {
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Esporta in PDF"), QString(),
                                                QStringLiteral("File PDF (*.pdf)"));
    if (!path.isEmpty()) report_.ExportToPdf(path);
  });
}

void ReportPreview::SetUpPage() {
  Guarded([this] {
    ReportPage page = report_.Template().Page;
    QPrinter printer(QPrinter::HighResolution);
    const QPageLayout layout = TemplatePageLayout(page);
    printer.setPageLayout(layout);
    QPageSetupDialog dialog(&printer, this);
    ShowPaper(dialog, layout.pageSize());
    if (dialog.exec() != QDialog::Accepted) return;
    QPageLayout chosen = printer.pageLayout();
    QSizeF paper = chosen.pageSize().size(QPageSize::Millimeter);
    QMarginsF margins = chosen.margins(QPageLayout::Millimeter);
    page.WidthMm = paper.width();
    page.HeightMm = paper.height();
    page.Orientation = chosen.orientation() == QPageLayout::Portrait ? PageOrientation::Portrait
                                                                     : PageOrientation::Landscape;
    page.LeftMm = margins.left();
    page.TopMm = margins.top();
    page.RightMm = margins.right();
    page.BottomMm = margins.bottom();
    report_.SetPage(page);
    report_.PrepareReport();
    GoToPage(page_);
  });
}

}  // namespace vz
