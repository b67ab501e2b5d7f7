// Pointer routing: topmost target, bubbling, press ownership, hover while held, drags, pointers.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/engine/Objects.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/TestPointer.h"

namespace uitest {
namespace {

using namespace engine;
using namespace engine::ui;
using Strings = std::vector<std::string>;

// The canvas centre is the screen centre (375, 667) at the reference resolution.
Vector2 Screen(Vector2 canvasPoint) { return canvasPoint + Vector2(375, 667); }

// The recorders append "Name.Event" strings to one shared list, Events(), in the order of
// delivery. Comparing the whole list therefore checks the order and also that nothing extra was
// sent.
class EventRouting : public UiTest {};

// Under spans x from -100 to 100 and Over from -50 to 150, so x = 60 hits both and x = -90 hits
// only Under.
TEST_F(EventRouting, ThePressGoesToTheTopmostTarget) {
  auto* under = Element("Under", canvas, {0, 0}, {200, 200})->AddComponent<PointerRecorder>();
  auto* over = Element("Over", canvas, {50, 0}, {200, 200})->AddComponent<PointerRecorder>();  // drawn later
  TestPointer::Down(Screen({60, 0}));
  TestPointer::Up(Screen({60, 0}));
  EXPECT_EQ(Events(), (Strings{"Over.Enter", "Over.Down", "Over.Up", "Over.Click"}));
  EXPECT_EQ(over->last.pointerPressRaycast.gameObject.get(), over->gameObject());
  (void)under;
  // Only the log is emptied; the pointer still counts as being over Over, which is why the next
  // press begins with Over.Exit.
  Events().clear();
  TestPointer::Down(Screen({-90, 0}));  // only Under is there
  EXPECT_EQ(Events(), (Strings{"Over.Exit", "Under.Enter", "Under.Down"}));
}

TEST_F(EventRouting, EventsBubbleToTheNearestHandler) {
  GameObject* panel = Element("Panel", canvas, {0, 0}, {400, 400});
  panel->AddComponent<PointerRecorder>();
  GameObject* icon = Element("Icon", panel, {0, 0}, {50, 50});  // a graphic with no handler
  (void)icon;
  // The click is aimed at Icon, which is hit but handles nothing, so its parent Panel receives
  // each event under its own name.
  TestPointer::Click("Icon");
  EXPECT_EQ(Events(), (Strings{"Panel.Enter", "Panel.Down", "Panel.Up", "Panel.Click"}));
}

// Glass and Fade both lie above Back and would take the click. Each opts out in a different way,
// one through its graphic's raycast flag and one through its CanvasGroup, so both have to be
// honoured for Back to be reached.
TEST_F(EventRouting, TouchesPassThroughWhatDoesNotTakeThem) {
  Element("Back", canvas, {0, 0}, {300, 300})->AddComponent<PointerRecorder>();
  GameObject* glass = Element("Glass", canvas, {0, 0}, {300, 300});
  glass->AddComponent<PointerRecorder>();
  glass->GetComponent<Graphic>()->SetRaycastTarget(false);
  GameObject* fade = Element("Fade", canvas, {0, 0}, {300, 300});
  fade->AddComponent<PointerRecorder>();
  fade->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  TestPointer::Click("Back");
  EXPECT_EQ(Events(), (Strings{"Back.Enter", "Back.Down", "Back.Up", "Back.Click"}));
}

TEST_F(EventRouting, TheReleaseGoesToWhatTookThePress) {
  Element("A", canvas, {-100, 0}, {100, 100})->AddComponent<PointerRecorder>();
  Element("B", canvas, {100, 0}, {100, 100})->AddComponent<PointerRecorder>();
  TestPointer::Down(Screen({-100, 0}));
  TestPointer::Move(Screen({100, 0}));
  TestPointer::Up(Screen({100, 0}));
  // Enter and exit follow the held pointer; the release (and no click) goes to A.
  EXPECT_EQ(Events(), (Strings{"A.Enter", "A.Down", "A.Exit", "B.Enter", "A.Up"}));
}

TEST_F(EventRouting, AFingerLeavesOnReleaseTheMouseStays) {
  Element("A", canvas, {0, 0}, {100, 100})->AddComponent<PointerRecorder>();
  // Pointer 0 acts as the mouse: the click is the last event, with no Exit after it, and the
  // pointer still hovers.
  TestPointer::Click("A", {0, 0}, /*pointerId=*/0);
  EXPECT_EQ(Events().back(), "A.Click");
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
  Events().clear();
  // Pointer 3 acts as a finger and has its own hover state, so A gets another Enter although the
  // mouse never left, and an Exit once the finger lifts.
  TestPointer::Click("A", {0, 0}, /*pointerId=*/3);
  EXPECT_EQ(Events(), (Strings{"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"}));
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(3));
}

// With a threshold of 10, the move to 6 is held back and the move to 12 sends BeginDrag and the
// first Drag together. The click survives because the dragged object is also the pressed one.
TEST_F(EventRouting, DragStartsPastTheThresholdWithDeltasBetweenDragEvents) {
  auto* handle = Element("Handle", canvas, {0, 0}, {300, 300})->AddComponent<DragRecorder>();
  EventSystem::SetPixelDragThreshold(10);
  const Vector2 start = Screen({0, 0});
  TestPointer::Down(start);
  TestPointer::Move(start + Vector2(6, 0));  // under the threshold: no drag yet
  EXPECT_EQ(Events().back(), "Handle.Down");
  TestPointer::Move(start + Vector2(12, 0));
  TestPointer::Move(start + Vector2(15, 4));
  TestPointer::Up(start + Vector2(15, 4));
  EXPECT_EQ(Events(), (Strings{"Handle.Enter", "Handle.Down", "Handle.BeginDrag", "Handle.Drag", "Handle.Drag",
                               "Handle.Up", "Handle.Click", "Handle.EndDrag"}));
  ASSERT_EQ(handle->deltas.size(), 2u);
  // Measured from the previous pointer position, not from the press: 12 - 6 = 6. The next is (15,
  // 4) - (12, 0) = (3, 4).
  EXPECT_EQ(handle->deltas[0], Vector2(6, 0));
  EXPECT_EQ(handle->deltas[1], Vector2(3, 4));
  EXPECT_EQ(handle->last.pressPosition, start);
}

// Item takes the press but cannot drag, so the drag goes to its parent List. As it begins, Item
// gets its Up early, before the first List.Drag, and no Click follows.
TEST_F(EventRouting, ADragThatIsNotThePressedObjectsCancelsTheClick) {
  Element("List", canvas, {0, 0}, {400, 400})->AddComponent<DragRecorder>();
  GameObject* item = Element("Item", GameObject::Find("List"), {0, 0}, {100, 100});
  item->AddComponent<PointerRecorder>();
  TestPointer::Drag("Item", {0, 40}, 2);
  EXPECT_EQ(Events(), (Strings{"Item.Enter", "List.Enter", "Item.Down", "List.BeginDrag", "Item.Up", "List.Drag",
                               "List.Drag", "List.EndDrag"}));
}

TEST_F(EventRouting, EventDataCarriesPointerAndPress) {
  auto* a = Element("A", canvas, {0, 0}, {100, 100})->AddComponent<PointerRecorder>();
  TestPointer::Down(Screen({10, 20}), 2);
  EXPECT_EQ(a->last.pointerId, 2);
  EXPECT_EQ(a->last.position, Screen({10, 20}));
  EXPECT_EQ(a->last.pressPosition, Screen({10, 20}));
  EXPECT_EQ(a->last.pointerPressRaycast.gameObject.get(), a->gameObject());
  EXPECT_EQ(a->last.pointerPressRaycast.screenPosition, Screen({10, 20}));
  TestPointer::Move(Screen({15, 20}), 2);
  TestPointer::Up(Screen({15, 21}), 2);
  // The release itself moved the pointer from (15, 20) to (15, 21), so its event carries that last
  // step, while the press position stays where the finger went down.
  EXPECT_EQ(a->last.delta, Vector2(0, 1));
  EXPECT_EQ(a->last.pressPosition, Screen({10, 20}));
}

// Hover and press are kept per pointer. B is entered twice, once by each finger, and finger 1
// gives B no Up or Click because its press belongs to A.
TEST_F(EventRouting, TwoPointersAtOnceKeepTheirOwnPresses) {
  Element("A", canvas, {-100, 0}, {100, 100})->AddComponent<PointerRecorder>();
  Element("B", canvas, {100, 0}, {100, 100})->AddComponent<PointerRecorder>();
  TestPointer::Down(Screen({-100, 0}), 1);
  TestPointer::Down(Screen({100, 0}), 2);
  TestPointer::Up(Screen({100, 0}), 1);  // finger 1 lifts over B: its press was A's
  TestPointer::Up(Screen({100, 0}), 2);
  EXPECT_EQ(Events(), (Strings{"A.Enter", "A.Down", "B.Enter", "B.Down",       // both press
                               "A.Exit", "B.Enter", "A.Up", "B.Exit",          // finger 1 over B, lifts
                               "B.Up", "B.Click", "B.Exit"}));                  // finger 2 clicks B
}

// An element of a nested canvas that overrides sorting takes the touch over a sibling drawn later.
TEST_F(EventRouting, NestedCanvasWithOverrideSortingTakesTouchesAbove) {
  GameObject* popup = Element("Popup", canvas, {0, 0}, {300, 300});
  auto* nested = popup->AddComponent<Canvas>();
  Element("PopupButton", popup, {0, 0}, {100, 100})->AddComponent<PointerRecorder>();
  Element("Later", canvas, {0, 0}, {300, 300})->AddComponent<PointerRecorder>();  // drawn after the popup
  // The name only supplies the screen position to click; whatever is topmost there takes the
  // events, here the larger Later.
  TestPointer::Click("PopupButton");
  EXPECT_EQ(Events().front(), "Later.Enter") << "without override the later sibling is on top";
  Events().clear();
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(10);
  TestPointer::Click("PopupButton");
  // Later.Exit comes first because the pointer was left hovering over it by the click before.
  EXPECT_EQ(Events(), (Strings{"Later.Exit", "PopupButton.Enter", "PopupButton.Down", "PopupButton.Up",
                               "PopupButton.Click"}));
}

// Both buttons lie at the centre of the screen. The click is aimed at BackButton, yet the canvas
// with sorting order 5 is asked first, although its button was created earlier.
TEST_F(EventRouting, HigherRootCanvasTakesTheTouch) {
  GameObject* front = MakeCanvas("Front");
  front->GetComponent<Canvas>()->SetSortingOrder(5);
  Element("FrontButton", front, {0, 0}, {100, 100})->AddComponent<PointerRecorder>();
  Element("BackButton", canvas, {0, 0}, {100, 100})->AddComponent<PointerRecorder>();
  TestPointer::Click("BackButton");
  EXPECT_EQ(Events().back(), "FrontButton.Click");
}

// The release finds its press target gone: no Up, Click or Exit is sent, and the destroyed object
// must not be touched.
TEST_F(EventRouting, APressedObjectDestroyedBeforeTheReleaseIsForgotten) {
  GameObject* a = Element("A", canvas, {0, 0}, {100, 100});
  a->AddComponent<PointerRecorder>();
  TestPointer::Down(Screen({0, 0}));
  DestroyImmediate(a);
  TestPointer::Up(Screen({0, 0}));
  EXPECT_EQ(Events(), (Strings{"A.Enter", "A.Down"}));
}

// A has no handler at all, so being over the UI depends on hitting a graphic and not on anyone
// listening. The second point is off A and still within the canvas, which by itself does not
// count.
TEST_F(EventRouting, PointerOverUi) {
  Element("A", canvas, {0, 0}, {100, 100});
  TestPointer::Move(Screen({0, 0}));
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  TestPointer::Move(Screen({300, 300}));
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

}  // namespace
}  // namespace uitest
