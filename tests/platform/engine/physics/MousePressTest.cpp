// Presses the UI declines reach the 3D collider under the pointer (OnMouseDown, OnMouseUp), and
// a held pointer is read through engine::Input while it drags.
#include <gtest/gtest.h>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/TestMouse.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

namespace {
using namespace engine;

/// Counts its presses and, while held, what engine::Input says of the pointer.
class Pressable : public Behaviour {
 public:
  void OnMouseDown() override { ++downs; }
  void OnMouseUp() override { ++ups; }
  // A sample is added on each frame that button 0 is down, so the list runs in time order through
  // successive presses and is not cleared between them.
  void Update() override {
    if (Input::GetMouseButton(0)) held.push_back(Input::mousePosition().x);
  }
  int downs = 0, ups = 0;
  std::vector<float> held;
};

// Every test starts with one camera tagged MainCamera, set back to z = -10, and one default box
// left where it was created. The tests add to that scene or click on it.
class MousePressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::SetScreenSize(400, 300);
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    GameObject* box = GameObject::Create("Box");
    box->AddComponent<BoxCollider>();
    pressable = box->AddComponent<Pressable>();
    h.Step();
  }
  // As a member, the harness is constructed before SetUp creates any object and is destroyed only
  // after the test body has finished.
  engine::testing::Harness h;
  // Set by SetUp and null until then. The fixture never deletes it, as the component belongs to
  // the box it was added to.
  Pressable* pressable = nullptr;
};

TEST_F(MousePressTest, APressOnAColliderReachesItsObjectAndTheReleaseFollowsIt) {
  ASSERT_TRUE(TestMouse::Click("Box"));
  EXPECT_EQ(pressable->downs, 1);
  EXPECT_EQ(pressable->ups, 1);
  // Released away from the box, the release still goes to it; a press on nothing reaches nobody.
  ASSERT_TRUE(TestMouse::Drag("Box", {150, 0}, 3));
  // The counters are not reset between gestures: one press from the click plus one from the drag
  // makes 2, and the same holds for the releases.
  EXPECT_EQ(pressable->downs, 2);
  EXPECT_EQ(pressable->ups, 2);
  // This has to be an assertion that stops the test, because front() and back() below are
  // undefined on an empty vector.
  ASSERT_GE(pressable->held.size(), 3u);
  EXPECT_TRUE(std::is_sorted(pressable->held.begin(), pressable->held.end()));
  // The drag is asked to move 150 along x. The bound of 90 leaves room for held samples that do
  // not span the whole way.
  EXPECT_GT(pressable->held.back() - pressable->held.front(), 90) << "the drag reads the pointer moving";
  // The event is pushed by hand because TestMouse aims at a named object, and this press must land
  // on none: (10, 10) is close to a corner of the 400 by 300 screen.
  InputEvent down;
  down.kind = InputEvent::Kind::PointerDown;
  down.position = {10, 10};
  Input::Push(down);
  h.Step();
  EXPECT_EQ(pressable->downs, 2);
}

TEST_F(MousePressTest, APressTheUiTakesNeverReachesTheWorld) {
  GameObject* canvas = GameObject::Create("Canvas", "RectTransform");
  canvas->AddComponent<ui::CanvasScaler>();
  canvas->AddComponent<ui::Canvas>();
  GameObject* cover = GameObject::Create("Cover", "RectTransform");
  cover->transform()->SetParent(canvas->transform(), false);
  // The cast is unchecked. It holds because Cover was created with "RectTransform" as its
  // transform type.
  auto* rect = static_cast<ui::RectTransform*>(cover->transform());
  // Anchors from 0 to 1 with no extra size make the rectangle exactly as large as its parent, so
  // it lies over the box wherever the box appears on screen.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetSizeDelta({0, 0});
  cover->AddComponent<ui::Graphic>();
  h.Step();
  // Click returns true here although the box hears nothing, so its result does not say who
  // received the press. The counters below do.
  ASSERT_TRUE(TestMouse::Click("Box"));
  EXPECT_EQ(pressable->downs, 0);
  EXPECT_EQ(pressable->ups, 0);
  // The same click now gets through with the canvas still active, which shows that the zero counts
  // came from the cover and not from a click that missed.
  cover->SetActive(false);
  ASSERT_TRUE(TestMouse::Click("Box"));
  EXPECT_EQ(pressable->downs, 1);
}

}  // namespace
