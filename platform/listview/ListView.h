#pragma once
// A recycling vertical list: only the entries inside the view have live cells; cells that scroll out
// go back to a pool per template and are handed out again for entries that scroll in.
//
// Positions run down from the top: entry i starts at paddingTop + the sizes and spacings before it.
// The scroll position is the distance of the view's top from the list's top, 0..scrollSize(). Cells
// hang under `container` at local y = -start, and the container sits at local y = scrollPosition,
// so a cell's world place follows the scroll. The view's length is `viewportSize`; a UI scroll rect
// drives both through SetViewportSize and SetScrollPosition.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Transform.h"

namespace listview {

class CellView;
class IListViewDataSource;

class ListView : public engine::Behaviour {
 public:
  ~ListView() override;

  // ---- serialised settings ----
  float paddingTop = 0;
  float paddingBottom = 0;
  float spacing = 0;
  /// Length of the visible area. The largest float gives every entry a live cell (for measuring).
  float viewportSize = 0;
  /// Entries this far above or below the view get live cells too, so a cell is ready before it
  /// scrolls in.
  float margin = 0;
  /// Parent of the cells; a child "Container" is made when not set.
  engine::Ref<engine::Transform> container;
  /// When false the container stays where it is put (a scroll rect moves it instead).
  bool containerFollowsScroll = true;

  /// Raised when a cell starts showing an entry (`active` true) and when it stops (false).
  std::function<void(CellView&)> cellViewVisibilityChanged;

  /// The data source (the list forgets it if it is a component that gets destroyed).
  void SetDelegate(IListViewDataSource* source);
  IListViewDataSource* delegate() const;

  /// A recycled cell made from `cellTemplate`, or a new copy of it under the container.
  CellView* GetCellView(CellView* cellTemplate);
  /// Asks the data source again for everything; the scroll position becomes
  /// `scrollPositionFactor` (0 top .. 1 bottom) of the scroll size.
  void ReloadData(float scrollPositionFactor = 0);
  /// The same, keeping the scroll position (within the new scroll size).
  void ReloadDataAt(float scrollPosition);
  /// Every shown cell goes back to its pool.
  void ClearAll();
  /// Shows the entry at the top of the view: `scrollerOffset` (fraction of the view) moves that top
  /// down, `cellOffset` (fraction of the cell) moves the cell up; `useSpacing` keeps the gap above it.
  void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0, bool useSpacing = true);
  /// Redraws every shown cell (RefreshCellView).
  void RefreshActiveCellViews();

  float scrollPosition() const { return scrollPosition_; }
  /// Kept within 0..scrollSize().
  void SetScrollPosition(float position);
  /// The largest scroll position: the list's length beyond the view.
  float scrollSize() const;
  /// Whole length of the list, paddings included.
  float totalSize() const { return total_; }
  void SetViewportSize(float size);
  /// Start of an entry measured from the list's top.
  float GetCellStart(int dataIndex) const;
  int numberOfCells() const { return int(sizes_.size()); }

  /// The first and last entries with live cells (-1 when none).
  int startDataIndex() const { return first_; }
  int endDataIndex() const { return last_; }
  /// The live cell of an entry, or nullptr.
  CellView* GetCellViewAtDataIndex(int dataIndex) const;
  /// Live cells in entry order.
  std::vector<CellView*> activeCellViews() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Transform* Container();
  void Measure();
  void UpdateVisible(bool force);
  void Recycle(CellView* cell);
  void Show(int dataIndex);
  void PlaceContainer();

  IListViewDataSource* delegate_ = nullptr;
  engine::Ref<engine::Object> delegateObject_;
  bool delegateIsObject_ = false;
  std::vector<float> sizes_;
  std::vector<float> starts_;
  float total_ = 0;
  float scrollPosition_ = 0;
  int first_ = -1, last_ = -1;
  std::map<int, engine::Ref<CellView>> live_;
  std::map<std::string, std::vector<engine::Ref<CellView>>> pools_;
  bool updating_ = false;
};

}  // namespace listview
