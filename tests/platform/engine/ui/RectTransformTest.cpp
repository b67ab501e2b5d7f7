/*
 * Checks how anchors, pivot, anchored position and size delta turn into a rect and a local
 * position, and how changing one of these values moves the others. The tests hang transforms under
 * a root of 750 x 1334, change the root, the parent or the transform itself, and read the results
 * back without running a frame. A rect is relative to its own pivot, while a local position is
 * relative to the parent's pivot. The later tests add reparenting, world corners under scale, and
 * copies made from a loaded template.
 */
#include "platform/engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/World.h"

namespace engine::ui {
namespace {

// The cast holds because the object is created with a RectTransform as its transform. Passing
// false to SetParent keeps the local values, so the defaults are not recalculated to hold a world
// position.
RectTransform* Make(const char* name, RectTransform* parent = nullptr) {
  auto* rt = static_cast<RectTransform*>(GameObject::Create(name, "RectTransform")->transform());
  if (parent) rt->SetParent(parent, false);
  return rt;
}

// Compares with a few units of float rounding allowed, which an exact comparison of the vectors
// would not do. The label tells which check failed.
void ExpectVec(Vector2 actual, Vector2 expected, const char* what) {
  EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
  EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
}

class RectTransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = Make("Root");
    // The root has no parent to stretch against, so its size delta is its size.
    root->SetSizeDelta({750, 1334});
  }
  engine::testing::Harness h;
  RectTransform* root = nullptr;
};

TEST_F(RectTransformTest, DefaultsAreACentredHundredSquare) {
  RectTransform* rt = Make("A", root);
  // The pivot is in the middle, so the rect starts at minus half the size on both axes.
  EXPECT_EQ(rt->rect(), (Rect{-50, -50, 100, 100}));
  EXPECT_EQ(rt->localPosition(), Vector3(0, 0, 0));
}

// Worked placements inside the 750 x 1334 root (its rect runs from (-375, -667) to (375, 667)).
TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRect) {
  // The size is the parent's size times the anchor span, plus sizeDelta; the rect starts at -pivot
  // * size; the local position is the anchor point plus the anchored position. For the top strip
  // the width is 750 * 1 + 0 and the height 0 + 80, the pivot (0.5, 1) puts the rect's start at
  // (-375, -80), and y = 667 - 10 = 657.
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect rect;
    Vector2 local;
  } cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {200, 100}, {-100, -50, 200, 100}, {10, 20}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {0, -50, 100, 50}, {-365, 647}},
      {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {40, 40}, {-40, 0, 40, 40}, {370, -662}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-365, -647, 730, 1294}, {0, 0}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}, {-375, -80, 750, 80}, {0, 657}},
  };
  for (const auto& c : cases) {
    // Each case gets a transform of its own, so nothing is carried over from the case before.
    RectTransform* rt = Make(c.what, root);
    rt->SetAnchorMin(c.anchorMin);
    rt->SetAnchorMax(c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchored);
    EXPECT_EQ(rt->rect(), c.rect) << c.what;
    ExpectVec(Vector2(rt->localPosition()), c.local, c.what);
  }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsSize) {
  RectTransform* panel = Make("Panel", root);
  panel->SetAnchorMin({0, 0});
  panel->SetAnchorMax({1, 1});
  panel->SetSizeDelta({0, 0});
  RectTransform* corner = Make("Corner", panel);
  corner->SetAnchorMin({0, 1});
  corner->SetAnchorMax({0, 1});
  corner->SetPivot({0, 1});
  corner->SetAnchoredPosition({10, -20});
  ExpectVec(Vector2(corner->localPosition()), {-365, 647}, "before");
  // Nothing is called on the panel or the corner. The root's left edge moves from -375 to -500,
  // the stretched panel follows it, and the corner's x becomes -500 + 10 = -490.
  root->SetSizeDelta({1000, 1334});  // a wider screen
  EXPECT_FLOAT_EQ(panel->rect().width, 1000);
  ExpectVec(Vector2(corner->localPosition()), {-490, 647}, "after");
  ExpectVec(corner->anchoredPosition(), {10, -20}, "anchored position kept");
}

TEST_F(RectTransformTest, OffsetsAndSizeWithCurrentAnchors) {
  RectTransform* rt = Make("A", root);
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  // The edges lie at -375 + 10 = -365 and 375 - 30 = 345, which is 710 wide with its middle at
  // -10. That middle is the anchored position, and the rect starts half the width to its left, at
  // -355.
  EXPECT_EQ(rt->rect(), (Rect{-355, -637, 710, 1274}));
  ExpectVec(rt->anchoredPosition(), {-10, -10}, "anchored");
  ExpectVec(rt->offsetMin(), {10, 20}, "offsetMin");
  ExpectVec(rt->offsetMax(), {-30, -40}, "offsetMax");
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 200);
  EXPECT_FLOAT_EQ(rt->rect().width, 200);
  // The anchors still span the parent's 750, so a width of 200 needs a delta of 200 - 750 = -550.
  EXPECT_FLOAT_EQ(rt->sizeDelta().x, -550);
  EXPECT_FLOAT_EQ(rt->rect().height, 1274);
}

TEST_F(RectTransformTest, PivotMovesTheRectNotThePosition) {
  RectTransform* rt = Make("A", root);
  rt->SetAnchoredPosition({5, 5});
  rt->SetPivot({0, 0});
  // The position stays at (5, 5) and the rect now begins there, so the square itself has moved by
  // 50 to the right and up.
  EXPECT_EQ(rt->rect(), (Rect{0, 0, 100, 100}));
  ExpectVec(Vector2(rt->localPosition()), {5, 5}, "local");
}

TEST_F(RectTransformTest, SettingTheLocalPositionMovesTheAnchoredPosition) {
  RectTransform* rt = Make("A", root);
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetLocalPosition({0, 0, 3});
  // The anchor is the root's lower-left corner at (-375, -667), so a local position of zero lies
  // 375 and 667 away from it.
  ExpectVec(rt->anchoredPosition(), {375, 667}, "anchored");
  root->SetSizeDelta({750, 1000});
  // It is the distance from the anchor that is kept, not the local position: the corner is now at
  // y = -500, and -500 + 667 = 167.
  ExpectVec(Vector2(rt->localPosition()), {0, 167}, "still pinned to the lower-left anchor");
  EXPECT_FLOAT_EQ(rt->localPosition().z, 3);
}

TEST_F(RectTransformTest, ReparentingKeepsAnchorsOrWorldPosition) {
  RectTransform* other = Make("Other", root);
  other->SetSizeDelta({200, 200});
  other->SetAnchoredPosition({100, 0});
  RectTransform* a = Make("A", root);
  a->SetAnchorMin({0, 0});
  a->SetAnchorMax({0, 0});
  a->SetAnchoredPosition({10, 10});
  a->SetParent(other, false);  // keep local values: same anchored position in the new parent
  ExpectVec(a->anchoredPosition(), {10, 10}, "anchored kept");
  // The new parent is 200 x 200, so its lower-left corner is at (-100, -100), and adding 10 gives
  // -90.
  ExpectVec(Vector2(a->localPosition()), {-90, -90}, "local from the new parent");
  RectTransform* b = Make("B", root);
  b->SetAnchoredPosition({30, 40});
  b->SetParent(other, true);  // keep the world position
  ExpectVec(Vector2(b->position()), {30, 40}, "world kept");
  // The new parent sits 100 to the right, so staying at world x = 30 takes an anchored x of 30 -
  // 100 = -70.
  ExpectVec(b->anchoredPosition(), {-70, 40}, "anchored follows");
}

TEST_F(RectTransformTest, WorldCornersFollowScaleAndPosition) {
  root->SetLocalScale({0.5f, 0.5f, 1});
  root->SetLocalPosition({375, 667, 0});
  RectTransform* rt = Make("A", root);
  rt->SetSizeDelta({100, 60});
  auto corners = rt->GetWorldCorners();
  // In the root's space the corner is at (-50, -30). Halved by the scale and moved by the root's
  // position, it becomes (375 - 25, 667 - 15) = (350, 652).
  ExpectVec(Vector2(corners[0]), {350, 652}, "lower-left");
  ExpectVec(Vector2(corners[2]), {400, 682}, "upper-right");
  ExpectVec(Vector2(rt->position()), {375, 667}, "world position");
}

TEST_F(RectTransformTest, TemplatesAndCopiesKeepTheRect) {
  GameObject* tmpl = LoadObjectText(R"({"name": "Panel", "rect": {"sizeDelta": [300, 200]},
      "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20],
                    "pivot": [0, 0.5], "anchoredPosition": [0, 4]}}]})",
                                    "inline.json", false)
                         .front();
  GameObject* copy = World::Get().Instantiate(*tmpl, root, false);
  // Looked up by name under the copy, so the child and its rect must have been copied along with
  // the panel.
  auto* label = static_cast<RectTransform*>(copy->transform()->Find("Label"));
  ASSERT_NE(label, nullptr);
  // 300 - 20 = 280 by 200 - 20 = 180. The pivot (0, 0.5) starts the rect at x = 0 and y = -90 and
  // puts the label's position on the panel's left edge, -150, raised by the 4 of the anchored
  // position.
  EXPECT_EQ(label->rect(), (Rect{0, -90, 280, 180}));
  ExpectVec(Vector2(label->localPosition()), {-150, 4}, "local");
}

}  // namespace
}  // namespace engine::ui
