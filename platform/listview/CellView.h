#pragma once
// The base of a list cell. A list view sets the indexes and the active flag of the cells it shows;
// a cell also works placed by hand, outside any list (its indexes then stay -1).
#include <string>

#include "platform/engine/Behaviour.h"

namespace listview {

class CellView : public engine::Behaviour {
 public:
  /// Cells recycle among copies of the same identifier (the template's name when empty).
  std::string cellIdentifier;
  /// The entry shown, or -1.
  int dataIndex = -1;
  /// The slot in the list's run of shown cells, or -1.
  int cellIndex = -1;
  /// True while the cell shows an entry of a list.
  bool active = false;

  /// Called by RefreshActiveCellViews; cells override it to redraw from their data.
  virtual void RefreshCellView() {}
};

}  // namespace listview
