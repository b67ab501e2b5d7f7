// A list driven by a UI scroll rect: dragging the content scrolls the list, jumping the list
// moves the content, and the content is sized to the list.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/listview/CellView.h"
#include "platform/listview/IListViewDataSource.h"
#include "platform/listview/ListView.h"
#include "platform/listview/ListViewScrollRect.h"

using engine::GameObject;
using engine::ui::RectTransform;
using engine::ui::ScrollRect;

namespace {

// Checks that a list and a UI scroll rect stay in step through ListViewScrollRect, with the three
// components on one object. The test builds a viewport and a content rect, loads 100 equal rows,
// then moves first the content and later the list. After each move a frame has to pass before the
// other side is read.
class Line : public listview::CellView {};
ENGINE_REGISTER_COMPONENT(Line, [](auto& t) { t.template Base<listview::CellView>(); });

// A hundred rows of 50 make a content height of 5000. The index is ignored, as the rows share one
// template.
class Lines : public engine::Behaviour, public listview::IListViewDataSource {
 public:
  Line* cellTemplate = nullptr;
  int GetNumberOfCells(listview::ListView&) override { return 100; }
  float GetCellViewSize(listview::ListView&, int) override { return 50; }
  listview::CellView* GetCellView(listview::ListView& v, int, int) override { return v.GetCellView(cellTemplate); }
};

// Valid just for objects created with a "RectTransform", as those in this test are; the cast
// itself checks nothing.
RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

TEST(ScrollRectAdapter, ScrollingEitherWayKeepsListAndContentInStep) {
  engine::testing::Harness h;
  GameObject* root = GameObject::Create("Scroller", "RectTransform");
  Rect(root)->SetSizeDelta({400, 300});
  GameObject* viewport = GameObject::Create("Viewport", "RectTransform");
  viewport->transform()->SetParent(root->transform(), false);
  // Anchors in opposite corners with no size of its own stretch the viewport over the root, so it
  // is 300 high.
  Rect(viewport)->SetAnchorMin({0, 0});
  Rect(viewport)->SetAnchorMax({1, 1});
  Rect(viewport)->SetSizeDelta({0, 0});
  GameObject* content = GameObject::Create("Content", "RectTransform");
  content->transform()->SetParent(viewport->transform(), false);
  // Pinned to the viewport's top edge with its pivot at the top, the content grows downwards, and
  // its anchored y equals the distance scrolled.
  Rect(content)->SetAnchorMin({0, 1});
  Rect(content)->SetAnchorMax({1, 1});
  Rect(content)->SetPivot({0.5f, 1});
  Rect(content)->SetSizeDelta({0, 0});

  auto* scroll = root->AddComponent<ScrollRect>();
  scroll->SetViewport(Rect(viewport));
  scroll->SetContent(Rect(content));
  GameObject* tmplGo = GameObject::Create("LineTemplate", "RectTransform");
  auto* tmpl = tmplGo->AddComponent<Line>();
  tmplGo->SetActive(false);
  auto* lines = root->AddComponent<Lines>();
  lines->cellTemplate = tmpl;
  auto* list = root->AddComponent<listview::ListView>();
  root->AddComponent<listview::ListViewScrollRect>();
  list->SetDelegate(lines);
  list->ReloadData();
  h.Step(2);

  // The test never sets this value; it was taken over from the viewport rect.
  EXPECT_FLOAT_EQ(list->viewportSize, 300.f);
  EXPECT_FLOAT_EQ(Rect(content)->sizeDelta().y, 5000.f);
  // Six rows of 50 fill a view of 300, and the limit leaves room for two more.
  EXPECT_LE(content->transform()->childCount(), 8) << "only what fits in view plus a margin is live";

  // A drag moved the content 1000 up: the list shows entries from 20 on.
  Rect(content)->SetAnchoredPosition({0, 1000});
  h.Step();
  EXPECT_FLOAT_EQ(list->scrollPosition(), 1000.f);
  // 1000 / 50 = 20, so the row starting at the view's top comes first.
  EXPECT_EQ(list->startDataIndex(), 20);

  // Code jumped the list: the content follows.
  list->JumpToDataIndex(60);
  h.Step();
  // Row 60 starts at 60 * 50 = 3000, with no spacing to take off.
  EXPECT_FLOAT_EQ(Rect(content)->anchoredPosition().y, 3000.f);
  EXPECT_EQ(list->startDataIndex(), 60);
}

}  // namespace
