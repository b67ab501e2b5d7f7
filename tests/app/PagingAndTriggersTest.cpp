// Paging a scroll view, and pointer events reaching code through the engine's event trigger.
#include <string>
#include <vector>

#include "app/events/EventTriggerListener.h"
#include "app/widgets/PageView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "tests/app/AppFixture.h"

using PagingTest = AppTest;
using engine::ui::EventTriggerType;

namespace {
// The page callback keeps a pointer to this struct, so it must stay at one address. That is why
// MakePager fills in a caller's object and does not return one.
struct Pager {
  engine::ui::ScrollRect* scroll = nullptr;
  PageView* view = nullptr;
  std::vector<int> changes;
};

// A 300-wide view over `pages` pages.
void MakePager(Pager& p, int pages) {
  auto* canvas = engine::GameObject::Create("Canvas", "RectTransform");
  canvas->AddComponent<engine::ui::Canvas>();
  auto* viewObject = engine::GameObject::Create("View", "RectTransform");
  viewObject->transform()->SetParent(canvas->transform(), false);
  viewObject->GetComponent<engine::ui::RectTransform>()->SetSizeDelta({300, 200});
  auto* contentObject = engine::GameObject::Create("Content", "RectTransform");
  contentObject->transform()->SetParent(viewObject->transform(), false);
  auto* content = contentObject->GetComponent<engine::ui::RectTransform>();
  // Anchored and pivoted on its left edge, so extra width for more pages extends to the right.
  content->SetAnchorMin({0, 0});
  content->SetAnchorMax({0, 1});
  content->SetPivot({0, 0.5f});
  content->SetSizeDelta({300, 0});
  // The pages are in place before PageView is added, so that it finds them when it starts on the
  // first frame.
  for (int i = 0; i < pages; ++i) {
    auto* page = engine::GameObject::Create("Page" + std::to_string(i), "RectTransform");
    page->transform()->SetParent(contentObject->transform(), false);
  }
  p.scroll = viewObject->AddComponent<engine::ui::ScrollRect>();
  p.scroll->SetContent(content);
  p.scroll->vertical = false;
  // Without inertia the scroll view does not drift after a release, which leaves the glide to
  // PageView.
  p.scroll->inertia = false;
  p.scroll->movementType = engine::ui::ScrollRect::MovementType::Clamped;
  p.view = viewObject->AddComponent<PageView>();
  p.view->OnPageChanged = [&p](int page) { p.changes.push_back(page); };
}
}  // namespace

// Normalized positions divide the range by the gaps between pages: three pages have two gaps,
// giving 0, 0.5 and 1. The content set up 300 wide grows to 3 x 300 = 900.
TEST_F(PagingTest, PagesGetEvenScrollPositions) {
  Pager p;
  MakePager(p, 3);
  harness->Step();
  EXPECT_EQ(p.view->posList, (std::vector<float>{0, 0.5f, 1}));
  EXPECT_FLOAT_EQ(p.view->content->rect().width, 900);
}

// From 0.4 the page at 0.5 is only 0.1 away and the one at 0 is 0.4 away, so page 1 wins. The
// index and the callback change on release, before the glide has moved anything.
TEST_F(PagingTest, ADragEndsOnTheNearestPageAndGlidesThere) {
  Pager p;
  MakePager(p, 3);
  harness->Step();
  engine::ui::PointerEventData data;
  p.view->OnBeginDrag(data);
  // Stands in for the finger's movement, as PageView picks the page from the scroll position at
  // release.
  p.scroll->SetHorizontalNormalizedPosition(0.4f);
  p.view->OnEndDrag(data);
  EXPECT_EQ(p.view->currentPageIndex, 1);
  EXPECT_EQ(p.changes, (std::vector<int>{1}));
  harness->Advance(0.5);  // the glide ends when startTime x smooting reaches 1
  EXPECT_TRUE(p.view->stopMove);
  EXPECT_NEAR(p.scroll->horizontalNormalizedPosition(), 0.5f, 1e-3);
}

// pageTo moves without a glide, so no frame is needed before the position is checked. A repeat of
// the current page and an index out of range on either side leave both the page and the change
// list as they were.
TEST_F(PagingTest, PageToJumpsAndTellsOnlyChanges) {
  Pager p;
  MakePager(p, 3);
  harness->Step();
  p.view->pageTo(2);
  EXPECT_NEAR(p.scroll->horizontalNormalizedPosition(), 1.f, 1e-4);
  p.view->pageTo(2);
  p.view->pageTo(3);   // no such page
  p.view->pageTo(-1);
  EXPECT_EQ(p.changes, (std::vector<int>{2}));
  EXPECT_EQ(p.view->currentPageIndex, 2);
}

// The values are bound when the listener is added and handed over when the event fires. The
// pointer data itself is not passed on: 7 comes back as "up7", and 1 + 2 + 3 as "exit6".
TEST_F(PagingTest, EventTriggerFormsRunTheirListenerWithTheGivenValues) {
  auto* go = engine::GameObject::Create("Hot", "RectTransform");
  std::vector<std::string> heard;
  EventTriggerListener::AddEventListener(EventTriggerType::PointerDown, go, [&] { heard.push_back("down"); });
  EventTriggerListener::AddEventListener<int>(EventTriggerType::PointerUp, go,
                                              std::function<void(int)>([&](int a) { heard.push_back("up" + std::to_string(a)); }), 7);
  EventTriggerListener::AddEventListener<int, std::string>(
      EventTriggerType::PointerEnter, go,
      std::function<void(int, std::string)>([&](int a, std::string b) { heard.push_back("enter" + std::to_string(a) + b); }),
      1, "x");
  EventTriggerListener::AddEventListener<int, int, int>(
      EventTriggerType::PointerExit, go,
      std::function<void(int, int, int)>([&](int a, int b, int c) { heard.push_back("exit" + std::to_string(a + b + c)); }),
      1, 2, 3);
  auto* trigger = EventTriggerListener::GetEventTrigger(go);
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(go->GetComponents<engine::ui::EventTrigger>().size(), 1u) << "one trigger serves every entry";
  engine::ui::PointerEventData data;
  trigger->OnPointerDown(data);
  trigger->OnPointerUp(data);
  trigger->OnPointerEnter(data);
  trigger->OnPointerExit(data);
  trigger->OnPointerClick(data);  // nothing wired to clicks
  EXPECT_EQ(heard, (std::vector<std::string>{"down", "up7", "enter1x", "exit6"}));
  // A null object is accepted without a crash, and adding a listener does not run it.
  EventTriggerListener::AddEventListener(EventTriggerType::PointerDown, nullptr, [&] { heard.push_back("none"); });
  EXPECT_EQ(heard.size(), 4u);
}

#include "app/widgets/GUI_ScrollChildCenter.h"
#include "platform/engine/ui/GridLayoutGroup.h"

namespace {
// Four 100-wide cells; the pager starts on child `start`.
GUI_ScrollChildCenter* MakeCentrePager(int start) {
  // Needs one Step from the caller before use, since content and startIndex are assigned after the
  // component is added.
  auto* root = engine::GameObject::Create("Pager", "RectTransform");
  auto* contentObject = engine::GameObject::Create("Content", "RectTransform");
  contentObject->transform()->SetParent(root->transform(), false);
  auto* grid = contentObject->AddComponent<engine::ui::GridLayoutGroup>();
  grid->SetCellSize({100, 100});
  for (int i = 0; i < 4; ++i) {
    auto* c = engine::GameObject::Create("Cell" + std::to_string(i), "RectTransform");
    c->transform()->SetParent(contentObject->transform(), false);
  }
  auto* pager = root->AddComponent<GUI_ScrollChildCenter>();
  pager->content = contentObject->GetComponent<engine::ui::RectTransform>();
  pager->startIndex = start;
  return pager;
}

// A drag of `dx` units in one event, then the release, then time to settle.
float DragAndSettle(engine::testing::Harness& harness, GUI_ScrollChildCenter* pager, float dx) {
  // Press, move and release follow each other with no frame in between, so the outcome depends on
  // dx alone. The final Advance gives the pager time to come to rest before its position is read.
  engine::ui::PointerEventData data;
  data.position = {200, 0};
  pager->OnBeginDrag(data);
  data.position = {200 + dx, 0};
  pager->OnDrag(data);
  pager->OnEndDrag(data);
  harness.Advance(3);
  return pager->content->localPosition().x;
}
}  // namespace

// Child i has its middle at 50 + 100 x i, and the content moves left by that amount: child 2 gives
// -250 and child 3 gives -350.
TEST_F(PagingTest, CentringPlacesEachChildAtTheMiddle) {
  auto* pager = MakeCentrePager(2);
  harness->Step();
  EXPECT_NEAR(pager->content->localPosition().x, -250, 1e-3);
  struct Case {
    int index;
    float x;
  };
  // Indices 4 and 9 lie past the last child and get its target, -350.
  for (Case c : {Case{0, -50}, Case{3, -350}, Case{4, -350}, Case{9, -350}})
    EXPECT_FLOAT_EQ(pager->TargetOf(c.index).x, c.x) << c.index;
  // Unlike TargetOf, SetCenter does not fall back to the last child, which would have moved the
  // content to -350.
  pager->SetCenter(7);  // no such child: stays
  EXPECT_NEAR(pager->content->localPosition().x, -250, 1e-3);
}

TEST_F(PagingTest, ASlowDragStaysAndAFastOneTurnsThePage) {
  struct Case {
    const char* what;
    float dx;
    float endX;
  };
  // Starting on child 1 at -150, a drag of 5 springs back and a drag of 30 turns one page.
  // Dragging left leads to child 2 at -250, dragging right to child 0 at -50.
  const Case cases[] = {
      {"slow to the left", -5, -150},
      {"fast to the left", -30, -250},
      {"slow to the right", 5, -150},
      {"fast to the right", 30, -50},
  };
  for (const Case& c : cases) {
    // A new pager per case, so each drag starts from child 1 and not from where the last one
    // ended.
    auto* pager = MakeCentrePager(1);
    harness->Step();
    EXPECT_NEAR(DragAndSettle(*harness, pager, c.dx), c.endX, 0.5) << c.what;
  }
}
