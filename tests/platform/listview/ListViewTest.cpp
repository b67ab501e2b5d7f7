// The recycling list: live cells, recycling across templates, jumps, sizes and measuring.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/listview/CellView.h"
#include "platform/listview/IListViewDataSource.h"
#include "platform/listview/ListView.h"

using engine::GameObject;
using listview::CellView;
using listview::ListView;

namespace {

// Checks a scrolling list that keeps cells just for the entries near its view and reuses them
// while scrolling. MakeList builds a data source, its templates and the list, but does not load
// it: a test sets padding or margin first and then calls ReloadData. The list asks Rows for the
// count, the sizes and a cell per entry, and Rows in turn asks the list for a copy of the right
// template. Rows names that copy after its entry, so comparing the name with dataIndex reveals a
// cell showing the wrong one.
class RowCell : public CellView {
 public:
  int shown = -1;
  int refreshes = 0;
  void RefreshCellView() override { refreshes++; }
};
ENGINE_REGISTER_COMPONENT(RowCell, [](auto& t) { t.template Base<CellView>(); });

/// Data source with a size per entry and a template per entry kind.
class Rows : public engine::Behaviour, public listview::IListViewDataSource {
 public:
  std::vector<float> sizes;
  std::vector<RowCell*> templates;  // entry i uses templates[i % templates.size()]
  // Counts requests for a cell, reused ones included, so it is not the number of objects created.
  int made = 0;
  int GetNumberOfCells(ListView&) override { return int(sizes.size()); }
  float GetCellViewSize(ListView&, int i) override { return sizes[i]; }
  CellView* GetCellView(ListView& view, int i, int) override {
    // Hands the template to the view's own GetCellView, which gives back a copy to fill. The cast
    // holds because the templates are RowCells. The template list must not be empty, or the
    // remainder would divide by zero.
    auto* cell = static_cast<RowCell*>(view.GetCellView(templates[i % templates.size()]));
    // Done on each request, since a reused cell still carries the name of its former entry.
    cell->gameObject()->SetName("Row " + std::to_string(i));
    made++;
    return cell;
  }
};

class ListViewTest : public ::testing::Test {
 protected:
  RowCell* Template(const std::string& id) {
    GameObject* go = GameObject::Create("Template" + id);
    auto* cell = go->AddComponent<RowCell>();
    cell->cellIdentifier = id;
    // The template is hidden so that it does not appear as a row itself.
    go->SetActive(false);
    return cell;
  }
  ListView* MakeList(std::vector<float> sizes, float viewport, float spacing = 0, int templates = 1) {
    GameObject* go = GameObject::Create("Scroller");
    rows = go->AddComponent<Rows>();
    rows->sizes = std::move(sizes);
    // Identifiers are the template's position as text, "0", "1" and so on, which lets a test work
    // out the expected one from the entry number.
    for (int i = 0; i < templates; ++i) rows->templates.push_back(Template(std::to_string(i)));
    ListView* view = go->AddComponent<ListView>();
    view->viewportSize = viewport;
    view->spacing = spacing;
    view->SetDelegate(rows);
    return view;
  }
  /// Entries a plain walk over the sizes says are inside [top, top + viewport).
  static std::pair<int, int> Expected(const ListView& v, const std::vector<float>& sizes, float top) {
    // Both stay at -1 when no entry is in view. The starts come from the list itself, so this walk
    // checks which entries are chosen, not where they are placed.
    int first = -1, last = -1;
    for (int i = 0; i < int(sizes.size()); ++i) {
      float s = v.GetCellStart(i), e = s + sizes[i];
      // Touching an edge does not count. With entries of 100, a viewport of 300 and top at 100,
      // entry 0 ends at 100 and is out, entry 4 starts at 400 and is out, so the answer is 1 to 3.
      if (e > top && s < top + v.viewportSize) {
        if (first < 0) first = i;
        last = i;
      }
    }
    return {first, last};
  }
  Rows* rows = nullptr;
  engine::testing::Harness h;
};

TEST_F(ListViewTest, ThousandEntriesLiveInNoMoreCellsThanFitPlusTwo) {
  ListView* view = MakeList(std::vector<float>(1000, 100), 450);
  view->ReloadData();
  const std::size_t fit = 5;  // 450 / 100, rounded up
  EXPECT_LE(view->activeCellViews().size(), fit + 2);
  EXPECT_EQ(view->startDataIndex(), 0);
  EXPECT_EQ(view->endDataIndex(), 4);
  EXPECT_FLOAT_EQ(view->scrollSize(), 100000 - 450);
  // Scroll the whole list; copies are reused, never piled up.
  for (float p = 0; p <= view->scrollSize(); p += 37) {
    // Steps of 37 do not divide 100, so the view's top falls at many different offsets within an
    // entry.
    view->SetScrollPosition(p);
    ASSERT_LE(view->activeCellViews().size(), fit + 2) << p;
    for (CellView* c : view->activeCellViews())
      EXPECT_EQ(c->gameObject()->name(), "Row " + std::to_string(c->dataIndex));
  }
  // Counts children of the container whether live or idle, so copies left lying there would break
  // the limit too.
  EXPECT_LE(std::size_t(view->container->childCount()), fit + 2);
  EXPECT_GT(rows->made, 900);
  // Clamped at both ends.
  view->SetScrollPosition(1e9f);
  EXPECT_FLOAT_EQ(view->scrollPosition(), view->scrollSize());
  EXPECT_EQ(view->endDataIndex(), 999);
  view->SetScrollPosition(-5);
  EXPECT_EQ(view->scrollPosition(), 0);
}

TEST_F(ListViewTest, JumpToDataIndexLandsOnTheEntry) {
  ListView* view = MakeList(std::vector<float>(1000, 80), 400, 10);
  view->paddingTop = 20;
  view->ReloadData();
  view->JumpToDataIndex(500);
  // An entry takes 80 plus 10, so entry 500 starts at 20 + 45000 = 45020 and the jump lands at
  // 45010. Entry 499 ends at exactly 45010, which is why 500 is the first one in view.
  EXPECT_FLOAT_EQ(view->scrollPosition(), 20 + 500 * 90 - 10) << "the spacing above the entry stays in view";
  EXPECT_EQ(view->startDataIndex(), 500);
  CellView* cell = view->GetCellViewAtDataIndex(500);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->gameObject()->name(), "Row 500");
  // The entry's top sits `spacing` below the view's top (y runs up).
  float topOfView = view->container->localPosition().y;
  // The container has moved up by 45010 and the cell sits at -45020 inside it, which leaves -10.
  EXPECT_FLOAT_EQ(topOfView + cell->transform()->localPosition().y, -10);

  // The false leaves out the spacing, so the entry's top meets the view's top.
  view->JumpToDataIndex(500, 0, 0, false);
  EXPECT_FLOAT_EQ(view->scrollPosition(), 20 + 500 * 90);
  // The entry would want 89920, but the scroll range ends at 89610.
  view->JumpToDataIndex(999);  // the last entry: kept inside the scroll range
  EXPECT_FLOAT_EQ(view->scrollPosition(), view->scrollSize());
  EXPECT_EQ(view->endDataIndex(), 999);
}

TEST_F(ListViewTest, VariableSizesPlaceAndShowTheRightEntries) {
  std::vector<float> sizes;
  // Sizes cycle through 40, 75, 110, 145 and 180, except for entry 7, which has none.
  for (int i = 0; i < 300; ++i) sizes.push_back(i == 7 ? 0.f : 40.f + float(i % 5) * 35.f);
  ListView* view = MakeList(sizes, 333, 6);
  view->paddingTop = 12;
  view->paddingBottom = 30;
  view->ReloadData();
  // There are 299 gaps between 300 entries: the entry without a size still takes its spacing.
  float total = 12 + 30 + 6 * 299;
  for (float s : sizes) total += s;
  EXPECT_FLOAT_EQ(view->totalSize(), total);
  for (float top : {0.f, 1.f, 250.f, 1234.5f, 9000.f, view->scrollSize()}) {
    view->SetScrollPosition(top);
    auto [first, last] = Expected(*view, sizes, view->scrollPosition());
    // The first index is compared when entry 7, the one without a size, is outside the expected
    // range; the last index is compared at each position.
    if (first > 7 || last < 7) {
      EXPECT_EQ(view->startDataIndex(), first) << top;
    }
    EXPECT_EQ(view->endDataIndex(), last) << top;
    for (CellView* c : view->activeCellViews())
      EXPECT_FLOAT_EQ(c->transform()->localPosition().y, -view->GetCellStart(c->dataIndex));
  }
  // A start worked out by hand: 12 + 225 + 18 = 255.
  EXPECT_FLOAT_EQ(view->GetCellStart(3), 12 + (40 + 75 + 110) + 3 * 6);
}

TEST_F(ListViewTest, CellsRecycleWithinTheirOwnTemplate) {
  ListView* view = MakeList(std::vector<float>(200, 50), 260, 0, 3);
  // Holds addresses, so its size is the number of different cells seen over the whole scroll. A
  // view of 260 touches at most 7 entries of 50, so at most 3 of one template; one more coming in
  // makes 4.
  std::set<const CellView*> copies;
  view->ReloadData();
  for (float p = 0; p < view->scrollSize(); p += 23) {
    view->SetScrollPosition(p);
    for (CellView* c : view->activeCellViews()) {
      EXPECT_EQ(c->cellIdentifier, std::to_string(c->dataIndex % 3)) << c->dataIndex;
      copies.insert(c);
    }
  }
  // Per template at most what one template's entries can occupy in a view, plus one coming in.
  EXPECT_LE(copies.size(), 3u * 4u);
}

TEST_F(ListViewTest, VisibilityCallbackHandsCellsTheirEntry) {
  ListView* view = MakeList(std::vector<float>(50, 100), 300);
  int shownEvents = 0, hiddenEvents = 0;
  // Called both when a cell gets an entry and when it gives it up; the active flag tells which.
  view->cellViewVisibilityChanged = [&](CellView& c) {
    if (c.active) {
      static_cast<RowCell&>(c).shown = c.dataIndex;
      shownEvents++;
    } else {
      hiddenEvents++;
    }
  };
  view->ReloadData();
  EXPECT_EQ(shownEvents, 3);
  // Moves from entries 0 to 2 straight to 10 to 12. Nothing overlaps, so three cells are hidden
  // and three shown: 6 shown less 3 hidden leaves 3 live.
  view->SetScrollPosition(1000);
  for (CellView* c : view->activeCellViews()) EXPECT_EQ(static_cast<RowCell*>(c)->shown, c->dataIndex);
  EXPECT_EQ(hiddenEvents, 3);
  EXPECT_EQ(int(view->activeCellViews().size()), shownEvents - hiddenEvents);
  view->RefreshActiveCellViews();
  // Exactly 1 also proves that scrolling and reuse do not refresh a cell by themselves.
  for (CellView* c : view->activeCellViews()) EXPECT_EQ(static_cast<RowCell*>(c)->refreshes, 1);
  view->ClearAll();
  EXPECT_TRUE(view->activeCellViews().empty());
  // Clearing reports the remaining cells as hidden, so the two counts meet at 6.
  EXPECT_EQ(shownEvents, hiddenEvents);
}

TEST_F(ListViewTest, LargestViewportGivesEveryEntryALiveCell) {
  // The chat's measuring pass: entries start with no size and every one gets a cell.
  ListView* view = MakeList(std::vector<float>(40, 0), 300, 4);
  view->SetViewportSize(std::numeric_limits<float>::max());
  view->ReloadData();
  EXPECT_EQ(view->activeCellViews().size(), 40u);
  // The content is far smaller than this viewport, and the scroll size stops at zero instead of
  // going negative.
  EXPECT_EQ(view->scrollSize(), 0);
  // Measured sizes, the real view again: back to the few that fit.
  rows->sizes.assign(40, 120);
  view->SetViewportSize(300);
  view->ReloadData();
  // Entries now start at 0, 124 and 248; the fourth, at 372, is below a view of 300.
  EXPECT_EQ(view->activeCellViews().size(), 3u);
  EXPECT_FLOAT_EQ(view->scrollSize(), 40 * 120 + 39 * 4 - 300);
}

TEST_F(ListViewTest, ReloadKeepsTheScrollFactorAndEmptyListsHaveNoCells) {
  ListView* view = MakeList(std::vector<float>(100, 10), 100);
  // The argument is a fraction of the scroll size: 1 means the end, 1000 - 100 = 900.
  view->ReloadData(1);
  EXPECT_FLOAT_EQ(view->scrollPosition(), 900);
  rows->sizes.clear();
  view->ReloadData();
  EXPECT_TRUE(view->activeCellViews().empty());
  EXPECT_EQ(view->startDataIndex(), -1);
  view->JumpToDataIndex(3);  // nothing to jump to
  EXPECT_EQ(view->scrollPosition(), 0);
}

TEST_F(ListViewTest, AMarginGivesEntriesNearTheViewLiveCellsAndReloadingCanKeepThePlace) {
  ListView* view = MakeList(std::vector<float>(50, 100), 300);
  // The margin widens the view on both sides before entries are picked. Margin 150 at 500 covers
  // 350 to 950, so entries 3 to 9; in the last row the position is clamped to 4700, and 4650 to
  // 5050 gives 46 to 49.
  const struct {
    float margin, position;
    int first, last;
  } cases[] = {
      {0, 0, 0, 2},       // the view alone
      {100, 0, 0, 3},     // one entry below the view
      {150, 500, 3, 9},   // half an entry more on both sides rounds out to whole entries
      {50, 1e9f, 46, 49}, // at the far end nothing past the last entry
  };
  for (const auto& c : cases) {
    view->margin = c.margin;
    view->ReloadData();
    view->SetScrollPosition(c.position);
    EXPECT_EQ(view->startDataIndex(), c.first) << c.margin << " at " << c.position;
    EXPECT_EQ(view->endDataIndex(), c.last) << c.margin << " at " << c.position;
    EXPECT_EQ(int(view->activeCellViews().size()), c.last - c.first + 1);
  }
  view->margin = 0;
  // Takes a position, not a fraction: 1234 falls inside entry 12.
  view->ReloadDataAt(1234);
  EXPECT_FLOAT_EQ(view->scrollPosition(), 1234);
  EXPECT_EQ(view->startDataIndex(), 12);
  rows->sizes.resize(10);  // fewer entries: the place is kept within the new scroll size
  view->ReloadDataAt(1234);
  // Ten entries of 100 less the view of 300 leave a scroll size of 700.
  EXPECT_FLOAT_EQ(view->scrollPosition(), 700);
  EXPECT_EQ(view->endDataIndex(), 9);
}

TEST_F(ListViewTest, DestroyedDataSourceIsForgotten) {
  ListView* view = MakeList(std::vector<float>(10, 10), 100);
  // The list was given this object and is not told that it is gone; the reload has to notice.
  engine::DestroyImmediate(rows);
  view->ReloadData();
  EXPECT_EQ(view->delegate(), nullptr);
  EXPECT_TRUE(view->activeCellViews().empty());
}

TEST_F(ListViewTest, CellWorksOutsideAList) {
  // A challenge window places its own cells under a parent and reuses them.
  RowCell* original = Template("Global");
  GameObject* parent = GameObject::Create("MatchItemContent");
  auto* cell = engine::Instantiate(original, parent->transform());
  cell->gameObject()->SetActive(true);
  EXPECT_EQ(cell->cellIdentifier, "Global");
  // An index of -1 and an active flag of false are the state of a cell that no list has placed.
  EXPECT_EQ(cell->dataIndex, -1);
  EXPECT_FALSE(cell->active);
  cell->RefreshCellView();
  h.Step();
  // The frame before this adds no refresh, so the count comes from the direct call alone.
  EXPECT_EQ(cell->refreshes, 1);
  EXPECT_TRUE(cell->isActiveAndEnabled());
}

}  // namespace
