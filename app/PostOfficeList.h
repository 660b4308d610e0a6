#pragma once
// The drop-down button beside the card's post-office edit: it lists one text field of the
// rows of a data source's dataset (the post offices' `Ufficio`) and tells which one the
// operator picked. Closing the list without picking (Escape, a click elsewhere) picks nothing.
#include <QToolButton>
#include <string>

namespace vz {

class TDataSource;

class TPostOfficeList : public QToolButton {
  Q_OBJECT

 public:
  explicit TPostOfficeList(QWidget* parent = nullptr);

  // The listed rows and the field shown and returned; neither is owned, and the source must
  // outlive the list or be unset first. Without a source the list is empty.
  void SetListSource(TDataSource* source) { source_ = source; }
  TDataSource* ListSource() const { return source_; }
  void SetListField(std::string fieldName) { field_ = std::move(fieldName); }

  // The texts the list shows now, in the dataset's order. The dataset's current row is kept.
  QStringList Items() const;
  // Picks `item` as the operator does: the dataset moves to the first row that holds it and
  // chosen() is raised. Returns false, with nothing moved or raised, when no row holds it.
  bool Choose(const QString& item);

 signals:
  // The operator picked a row; the dataset stands on it.
  void chosen(const QString& item);

 private:
  void FillMenu();

  TDataSource* source_ = nullptr;
  std::string field_;
};

}  // namespace vz
