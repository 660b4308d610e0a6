#pragma once
// One column of a data grid: the field it shows, its title and width, and whether the operator
// may change its values.
#include <QString>
#include <string>

namespace vz {

struct DBGridColumn {
  std::string fieldName;
  // The title; empty: the field's display label.
  QString title;
  // Width in pixels; 0: the header's default width.
  int width = 0;
  // A read-only column never edits, also in an editable grid.
  bool readOnly = false;
  bool visible = true;
};

}  // namespace vz
