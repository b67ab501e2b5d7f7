/*
 * Lays out a vertical list from the counts and sizes its data source gives, and keeps cells only
 * for the entries near the view. A reload returns the shown cells, measures the entries into two
 * parallel arrays of starts and sizes, then works out the visible range. Scrolling and resizing
 * reuse those arrays, so a size changed in the data counts only after another reload. Cells
 * leaving the range go to pools, and the data source gets them back through GetCellView when Show
 * asks it for an entry.
 */
#include "platform/listview/ListView.h"

#include <algorithm>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/listview/CellView.h"
#include "platform/listview/IListViewDataSource.h"

namespace listview {
namespace {
std::string PoolKey(const CellView& cell) {
  return cell.cellIdentifier.empty() ? cell.gameObject()->name() : cell.cellIdentifier;
}
}  // namespace

ListView::~ListView() = default;

void ListView::SetDelegate(IListViewDataSource* source) {
  delegate_ = source;
  auto* object = dynamic_cast<engine::Object*>(source);
  delegateObject_ = object;
  // The flag tells a destroyed object from a source that never was an engine object, since the Ref
  // is null in both cases. A source of the second kind is not watched, so its owner must replace
  // it here before it goes.
  delegateIsObject_ = object != nullptr;
}

IListViewDataSource* ListView::delegate() const {
  if (delegateIsObject_ && !delegateObject_) return nullptr;
  return delegate_;
}

void ListView::Awake() { Container(); }

void ListView::OnDestroy() {
  // Drops the references only; the cell objects themselves are not destroyed here.
  live_.clear();
  pools_.clear();
}

engine::Transform* ListView::Container() {
  if (!container) {
    engine::GameObject* go = engine::GameObject::Create("Container");
    go->transform()->SetParent(transform(), false);
    container = go->transform();
  }
  return container.get();
}

CellView* ListView::GetCellView(CellView* cellTemplate) {
  if (!cellTemplate) return nullptr;
  std::string key = PoolKey(*cellTemplate);
  auto& pool = pools_[key];
  while (!pool.empty()) {
    engine::Ref<CellView> cell = pool.back();
    pool.pop_back();
    if (!cell) continue;  // destroyed while pooled
    cell->gameObject()->SetActive(true);
    return cell.get();
  }
  CellView* cell = engine::Instantiate(cellTemplate, Container());
  if (!cell) return nullptr;
  // The copy carries the key itself, so it returns to its template's pool even when its object has
  // another name.
  cell->cellIdentifier = key;
  cell->gameObject()->SetActive(true);
  return cell;
}

// Lays the entries end to end. With paddingTop 10, spacing 5, sizes 20 and 30 and paddingBottom
// 10, the starts are 10 and 35 and the total is 75: no spacing follows the last entry. Negative
// counts and sizes are taken as zero.
void ListView::Measure() {
  sizes_.clear();
  starts_.clear();
  IListViewDataSource* source = delegate();
  int n = source ? std::max(0, source->GetNumberOfCells(*this)) : 0;
  sizes_.reserve(n);
  starts_.reserve(n);
  float at = paddingTop;
  for (int i = 0; i < n; ++i) {
    float size = std::max(0.f, source->GetCellViewSize(*this, i));
    starts_.push_back(at);
    sizes_.push_back(size);
    at += size + (i + 1 < n ? spacing : 0.f);
  }
  total_ = at + paddingBottom;
}

// Zero when the list is shorter than the view, which keeps the range valid for the clamps that use
// it.
float ListView::scrollSize() const { return std::max(0.f, total_ - viewportSize); }

float ListView::GetCellStart(int dataIndex) const {
  if (dataIndex < 0 || dataIndex >= int(starts_.size())) return 0;
  return starts_[dataIndex];
}

void ListView::SetScrollPosition(float position) {
  scrollPosition_ = std::clamp(position, 0.f, scrollSize());
  UpdateVisible(false);
}

void ListView::SetViewportSize(float size) {
  viewportSize = std::max(0.f, size);
  // A new view length changes scrollSize(), so the old position may now lie past the end.
  scrollPosition_ = std::clamp(scrollPosition_, 0.f, scrollSize());
  UpdateVisible(false);
}

void ListView::ReloadData(float scrollPositionFactor) {
  ClearAll();
  Measure();
  // A factor of 0.5 with a scroll size of 400 gives position 200. This has to follow Measure,
  // which sets the length that scrollSize() uses.
  scrollPosition_ = std::clamp(scrollPositionFactor, 0.f, 1.f) * scrollSize();
  UpdateVisible(true);
}

void ListView::ReloadDataAt(float scrollPosition) {
  ClearAll();
  Measure();
  scrollPosition_ = std::clamp(scrollPosition, 0.f, scrollSize());
  UpdateVisible(true);
}

void ListView::ClearAll() {
  // The map is emptied before recycling starts, because Recycle raises the visibility callback and
  // a listener should find no live cells by then.
  auto cells = std::move(live_);
  live_.clear();
  for (auto& [index, cell] : cells)
    if (cell) Recycle(cell.get());
  first_ = last_ = -1;
}

// For an entry of size 40 starting at 300, a view of 200 and both offsets 0.5, the position is 300
// + 20 - 100 = 220, which centres the entry; useSpacing with a spacing of 10 makes it 210.
// SetScrollPosition clamps the result, so entries near either end may land elsewhere in the view.
void ListView::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing) {
  if (sizes_.empty()) return;
  dataIndex = std::clamp(dataIndex, 0, int(sizes_.size()) - 1);
  float position = starts_[dataIndex];
  if (useSpacing && dataIndex > 0) position -= spacing;
  position += cellOffset * sizes_[dataIndex] - scrollerOffset * viewportSize;
  SetScrollPosition(position);
}

void ListView::RefreshActiveCellViews() {
  for (CellView* c : activeCellViews()) c->RefreshCellView();
}

CellView* ListView::GetCellViewAtDataIndex(int dataIndex) const {
  auto it = live_.find(dataIndex);
  return it == live_.end() ? nullptr : it->second.get();
}

std::vector<CellView*> ListView::activeCellViews() const {
  std::vector<CellView*> out;
  for (auto& [index, cell] : live_)
    if (cell) out.push_back(cell.get());
  return out;
}

void ListView::PlaceContainer() {
  if (!containerFollowsScroll) return;
  engine::Transform* c = Container();
  engine::Vector3 p = c->localPosition();
  if (p.y != scrollPosition_) c->SetLocalPosition({p.x, scrollPosition_, p.z});
}

// Both ends of the range come from binary searches, which need starts_ in ascending order. With
// four entries of 50 starting at 0, 50, 100 and 150, position 60, a view of 80 and no margin, top
// is 60 and bottom 140: entry 0 ends at 50 and entry 3 starts at 150, so entries 1 to 2 are shown.
void ListView::UpdateVisible(bool force) {
  PlaceContainer();
  int n = int(sizes_.size());
  int first = -1, last = -1;
  if (n > 0) {
    const float pad = std::max(0.f, margin);
    float top = scrollPosition_ - pad;
    // The largest float means "everything": top + it must not lose the list's far end.
    float bottom = viewportSize >= std::numeric_limits<float>::max() / 2 ? std::numeric_limits<float>::infinity()
                                                                          : scrollPosition_ + viewportSize + pad;
    auto idx = [](auto it, auto begin) { return int(it - begin); };
    // First entry ending below the top; entries of no size sitting at the top count as inside.
    int lo = 0, hi = n;
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      if (starts_[mid] + sizes_[mid] <= top) lo = mid + 1;
      else hi = mid;
    }
    first = lo;
    while (first > 0 && sizes_[first - 1] == 0 && starts_[first - 1] >= top) --first;
    last = idx(std::lower_bound(starts_.begin(), starts_.end(), bottom), starts_.begin()) - 1;
    // A view that lies wholly in a padding or a gap between entries touches none of them.
    if (first >= n || last < first) first = last = -1;
  }
  // An unchanged range means no cell enters or leaves, so small scroll steps ask nothing of the
  // data source.
  if (!force && first == first_ && last == last_) return;
  // Cells that left the view go back to their pools first, so the new entries can reuse them.
  for (auto it = live_.begin(); it != live_.end();) {
    // An entry whose cell was destroyed is dropped too, so the loop at the end asks for a new one.
    if (it->first < first || it->first > last || !it->second) {
      engine::Ref<CellView> cell = it->second;
      it = live_.erase(it);
      if (cell) Recycle(cell.get());
    } else {
      ++it;
    }
  }
  // Stored before Show runs, so the data source and the visibility callback read the new range.
  first_ = first;
  last_ = last;
  if (first < 0) return;
  for (int i = first; i <= last; ++i)
    if (!live_.count(i)) Show(i);
}

void ListView::Show(int dataIndex) {
  IListViewDataSource* source = delegate();
  if (!source) return;
  CellView* cell = source->GetCellView(*this, dataIndex, dataIndex);
  // The entry stays without a cell and is asked for again when the range next changes.
  if (!cell) return;
  engine::Transform* parent = Container();
  if (cell->transform()->parent() != parent) cell->transform()->SetParent(parent, false);
  cell->transform()->SetLocalPosition({0, -starts_[dataIndex], 0});
  cell->dataIndex = dataIndex;
  cell->cellIndex = dataIndex;
  cell->active = true;
  // Recorded before the callback, so a listener can already find the cell by its entry.
  live_[dataIndex] = cell;
  if (cellViewVisibilityChanged) cellViewVisibilityChanged(*cell);
}

void ListView::Recycle(CellView* cell) {
  cell->active = false;
  if (cellViewVisibilityChanged) cellViewVisibilityChanged(*cell);
  // The callback runs while the object is still active and may destroy the cell; a dead one is not
  // pooled.
  if (!cell->alive()) return;
  cell->gameObject()->SetActive(false);
  pools_[PoolKey(*cell)].push_back(cell);
}

ENGINE_REGISTER_COMPONENT_AS(ListView, "ListView", [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("paddingTop", &ListView::paddingTop)
      .Field("paddingBottom", &ListView::paddingBottom)
      .Field("spacing", &ListView::spacing)
      .Field("viewportSize", &ListView::viewportSize)
      .Field("margin", &ListView::margin)
      .Field("container", &ListView::container);
});

}  // namespace listview
