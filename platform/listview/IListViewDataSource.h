#pragma once
// What a list view asks of the object that owns its data.
namespace listview {

class CellView;
class ListView;

class IListViewDataSource {
 public:
  virtual ~IListViewDataSource() = default;
  virtual int GetNumberOfCells(ListView& view) = 0;
  /// Length of the entry along the list (its height).
  virtual float GetCellViewSize(ListView& view, int dataIndex) = 0;
  /// A cell for the entry, normally `view.GetCellView(template)` filled in for `dataIndex`.
  virtual CellView* GetCellView(ListView& view, int dataIndex, int cellIndex) = 0;
};

}  // namespace listview
