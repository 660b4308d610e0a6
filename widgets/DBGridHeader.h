#pragma once
// DBGridHeader: the title row of a data grid, with an optional filter row under the titles.
// The filter row shows each column's condition text, or the prompt "Clicca qui per definire un
// filtro" across the row while there is none; a click on a column's filter cell opens an editor
// there, and every change of its text is reported at once. Title clicks are reported by
// QHeaderView's sectionClicked as usual; clicks on the filter row are not title clicks.
#include <QHeaderView>
#include <map>

class QLineEdit;

namespace vz {

class DBGridHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit DBGridHeader(QWidget* parent = nullptr);

  void setFilterRowVisible(bool value);
  bool filterRowVisible() const { return filterRow_; }
  // The condition text shown in `section`'s filter cell (no signal).
  void setFilterText(int section, const QString& text);
  QString filterText(int section) const;
  void clearFilterTexts();
  // Opens the filter editor on `section`, as a click on its filter cell does.
  void editFilter(int section);
  // The editor while it is open, else null.
  QLineEdit* openFilterEditor() const;
  // The filter cell of `section` in viewport coordinates.
  QRect filterRect(int section) const;

  QSize sizeHint() const override;

 signals:
  // The operator changed the condition text of `section`.
  void filterEdited(int section, const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int bandHeight() const;
  bool inBand(const QPoint& point) const;
  void closeFilterEditor();
  void placeEditor();

  std::map<int, QString> texts_;
  QLineEdit* editor_;
  int editing_ = -1;
  bool filterRow_ = false;
};

}  // namespace vz
