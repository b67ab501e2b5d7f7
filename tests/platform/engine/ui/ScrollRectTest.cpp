// Scroll rects: drag, clamping, elastic edges, inertia, normalised position and the mask.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectMask2D.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/TestPointer.h"

namespace uitest {
namespace {

using namespace engine;
using namespace engine::ui;

// A 300 x 300 view at the screen centre over a 1000 high content, top edges together.
class Scrolling : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    view = Element("View", canvas, {0, 0}, {300, 300});
    view->AddComponent<RectMask2D>();
    scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject* c = GameObject::Create("Content", "RectTransform");
    c->transform()->SetParent(view->transform(), false);
    content = Rect(c);
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1000});
    content->SetAnchoredPosition({0, 0});
    scroll->SetContent(content);
    EventSystem::SetPixelDragThreshold(10);
  }
  // Drags from the view's centre by `dy` screen pixels in `steps` moves, one frame each.
  void DragBy(float dy, int steps = 10) {
    const Vector2 start(375, 667);
    TestPointer::Down(start);
    for (int i = 1; i <= steps; ++i) TestPointer::Move(start + Vector2(0, dy * i / steps));
    TestPointer::Up(start + Vector2(0, dy));
  }
  GameObject* view = nullptr;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};


TEST_F(Scrolling, DragMovesTheContentFromWhereTheDragBegan) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->inertia = false;
  DragBy(200, 10);  // the drag begins at the second move (20 px), so the content follows 180
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 180);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 180.f / 700, 1e-5);
}

TEST_F(Scrolling, ClampedContentStopsAtItsEdges) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->inertia = false;
  DragBy(-200);  // pulling the top down: already at the top
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
  DragBy(900);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 700);  // 1000 - 300: the bottom edges meet
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
}

TEST_F(Scrolling, ElasticEdgesGiveAndComeBack) {
  scroll->inertia = false;
  DragBy(-200);
  const float pulled = content->anchoredPosition().y;
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -180);  // less than the finger moved
  h.Advance(1.0);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1);
}

TEST_F(Scrolling, InertiaCarriesOnAndSlowsDown) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  DragBy(200, 4);  // fast: 50 px a frame
  const float released = content->anchoredPosition().y;
  EXPECT_GT(scroll->velocity().y, 0);
  h.Step(10);
  const float later = content->anchoredPosition().y;
  EXPECT_GT(later, released);
  const float speed = scroll->velocity().y;
  h.Step(10);
  EXPECT_LT(scroll->velocity().y, speed);
  h.Advance(5);
  EXPECT_EQ(scroll->velocity().y, 0);
}

TEST_F(Scrolling, NormalisedPositionMovesTheContent) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  std::vector<Vector2> heard;
  scroll->onValueChanged().AddListener([&](Vector2 v) { heard.push_back(v); });
  h.Step();
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 700);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 350);
  content->SetAnchoredPosition({0, 70});  // code may set the position directly
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.9f, 1e-5);
  h.Step();
  ASSERT_FALSE(heard.empty());
  EXPECT_NEAR(heard.back().y, 0.9f, 1e-5);
}

TEST_F(Scrolling, TheMaskHidesContentOutsideTheView) {
  GameObject* item = Element("FarItem", content->gameObject(), {0, 0}, {100, 100});
  auto* button = item->AddComponent<Button>();
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });
  Rect(item)->SetAnchoredPosition({0, -400});  // 400 below the content's centre: below the view
  TestPointer::Click("FarItem");
  EXPECT_EQ(clicks, 0);
  Rect(item)->SetAnchoredPosition({0, 400});  // inside the view
  TestPointer::Click("FarItem");
  EXPECT_EQ(clicks, 1);
}

TEST_F(Scrolling, DraggingOverAButtonScrollsInsteadOfClicking) {
  scroll->inertia = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  GameObject* item = Element("Item", content->gameObject(), {0, 0}, {300, 300});
  Rect(item)->SetAnchoredPosition({0, 350});  // under the view's centre
  int clicks = 0;
  item->AddComponent<Button>()->onClick().AddListener([&] { ++clicks; });
  DragBy(100);
  EXPECT_EQ(clicks, 0);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 90);
}

}  // namespace
}  // namespace uitest
