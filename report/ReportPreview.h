#pragma once
// The modal preview of a prepared report: page navigation, zoom, page setup, printing and PDF
// export. It paints the pages with the same routine the printer and PDF files use.
#include <QDialog>

class QComboBox;
class QLabel;
class QScrollArea;

namespace vz {

class Report;

class ReportPreview : public QDialog {
  Q_OBJECT

 public:
  // Shows the pages `report` has prepared; `report` must outlive the dialog. A page setup
  // changes the report's page and prepares it again.
  explicit ReportPreview(Report& report, QWidget* parent = nullptr);

  int CurrentPage() const { return page_; }
  int PageCount() const;
  void GoToPage(int page);  // clamped to the pages there are
  double Zoom() const { return zoom_; }
  void SetZoom(double zoom);  // 1.0 shows the paper at its real size on screen; 0.1 to 4

 private:
  void BuildToolBar();
  void OpenAtPageWidth();
  void LayOut();
  QSizeF PageSize(double zoom) const;  // in screen pixels
  QSizeF PageRoom() const;
  double WidthFit() const;
  void ShowPage();
  void ZoomChosen(int index);
  void PrintPages();
  void ExportPdf();
  void SetUpPage();
  // Runs `action`, showing an error box with its message when it throws.
  template <typename F>
  void Guarded(F action);

  Report& report_;
  int page_ = 0;
  double zoom_ = 1.0;
  QComboBox* zoomBox_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QLabel* pageView_ = nullptr;
  QScrollArea* scroll_ = nullptr;
};

}  // namespace vz
