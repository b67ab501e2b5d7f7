/*
 * Turns raw pointer events into enter, exit, down, up, click and drag calls on UI components. For
 * each event, Handle finds the topmost graphic under the pointer, updates the hover, then passes
 * the event to Press, Move or Release. These share one PointerEventData per pointer id, which
 * remembers the pressed and dragged objects from one event to the next. Moves and releases, and
 * presses that hit no graphic, are also offered to the world through Input. The input system fits
 * the canvases before it handles the frame's events.
 */
#include "platform/engine/ui/EventSystem.h"

#include <algorithm>
#include <map>

#include "platform/engine/Engine.h"
#include "platform/engine/HookGuard.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Immortal.h"
#include "platform/engine/ui/RectMask2D.h"
#include "platform/engine/ui/Selectable.h"

namespace engine::ui {
namespace {

// What is remembered about one pointer between events. `pressed` pairs a release with its press;
// `seen` tells that `data.position` holds a real earlier position.
struct PointerState {
  PointerEventData data;
  bool pressed = false;
  bool seen = false;
};

struct State {
  std::map<int, PointerState> pointers;
  int dragThreshold = 10;
  Ref<GameObject> selected;
};

State& S() {
  static Immortal<State> state;
  return state.get();
}

// Sends exit to what the pointer left and enter to what it reached, up to their common ancestor.
void UpdateHover(PointerEventData& data, GameObject* target) {
  GameObject* old = data.pointerEnter.get();
  if (old == target) return;
  std::vector<GameObject*> oldChain, newChain;
  for (GameObject* o = old; o; o = o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr) {
    oldChain.push_back(o);
  }
  for (GameObject* o = target; o; o = o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr) {
    newChain.push_back(o);
  }
  GameObject* common = nullptr;
  // Walks up from the new target, so the first object also in the old chain is the closest shared
  // ancestor. Moving from A/B to A/C sends exit to B and enter to C, while A gets neither. A null
  // target leaves no common object, so the whole old chain gets exit.
  for (GameObject* o : newChain) {
    if (std::find(oldChain.begin(), oldChain.end(), o) != oldChain.end()) {
      common = o;
      break;
    }
  }
  for (GameObject* o : oldChain) {
    if (o == common) break;
    EventSystem::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  }
  // Set between the two loops: exit handlers still see the old object here, enter handlers the new
  // one.
  data.pointerEnter = target;
  for (GameObject* o : newChain) {
    if (o == common) break;
    EventSystem::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
  }
}

void Press(PointerEventData& data, GameObject* hit) {
  // A press selects the nearest selectable under it (or nothing), as focus follows the finger.
  EventSystem::SetSelectedGameObject(EventSystem::GetEventHandler<Selectable>(hit));
  // The press position and flags are set before the handlers run, since they receive this same
  // data.
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  data.eligibleForClick = true;
  data.dragging = false;
  data.delta = {0, 0};
  GameObject* pressed =
      EventSystem::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // Nothing handles the press itself: the click handler still owns it.
  if (!pressed) pressed = EventSystem::GetEventHandler<IPointerClickHandler>(hit);
  // `pointerPress` is the object that handles the press, often an ancestor of the graphic that was
  // hit, which is kept in `rawPointerPress`.
  data.pointerPress = pressed;
  data.rawPointerPress = hit;
  data.clickCount = 1;
  // Looked up apart from the press, so a button inside a draggable parent takes the press while
  // the parent waits for the drag. The drag itself starts in Move.
  GameObject* drag = EventSystem::GetEventHandler<IDragHandler>(hit);
  data.pointerDrag = drag;
  if (drag) {
    EventSystem::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
  }
}

void Move(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.get();
  if (!drag) return;
  if (!data.dragging) {
    const Vector2 moved = data.position - data.pressPosition;
    const float threshold = static_cast<float>(S().dragThreshold);
    // Compares squared lengths to avoid a square root. With a threshold of 10, a move of (6, 7)
    // gives 85 < 100 and waits; (6, 8) gives 100 and starts the drag.
    if (glm::dot(moved, moved) < threshold * threshold) return;
    EventSystem::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
    // A drag that starts on something else than the pressed object takes the press from it.
    if (data.pointerPress && data.pointerPress.get() != drag) {
      // The pressed object gets its up now; clearing `pointerPress` keeps Release from sending a
      // second up or a click. When one object handles both press and drag, the press stays and can
      // still end in a click.
      EventSystem::Execute<IPointerUpHandler>(data.pointerPress.get(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
      data.eligibleForClick = false;
      data.pointerPress = nullptr;
      data.rawPointerPress = nullptr;
    }
  }
  // Read again because the handlers above get `data` by reference and may have changed the drag
  // target.
  if (GameObject* d = data.pointerDrag.get()) {
    EventSystem::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data); });
  }
}

void Release(PointerEventData& data, GameObject* hit) {
  // The up goes to the object that took the press, wherever the pointer is now.
  if (GameObject* pressed = data.pointerPress.get()) {
    EventSystem::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickHandler = EventSystem::GetEventHandler<IPointerClickHandler>(hit);
    // A click needs the release to be over the same click handler as the press: pressing one
    // button and letting go over another clicks neither.
    if (data.eligibleForClick && clickHandler == pressed) {
      EventSystem::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
  }
  // Only a drag that passed the threshold gets an end, matching the begin sent in Move.
  if (data.dragging) {
    if (GameObject* d = data.pointerDrag.get()) {
      EventSystem::Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
  }
  // Cleared even when nothing handled the press, so no target carries over to the next one. The
  // hover is left to Handle.
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  data.pointerDrag = nullptr;
  data.dragging = false;
}

}  // namespace

GameObject* EventSystem::Parent(GameObject* go) {
  Transform* p = go->transform()->parent();
  return p ? p->gameObject() : nullptr;
}

void EventSystem::Guard(Component* c, const std::function<void()>& fn) {
  GuardCall(c->gameObject()->name() + ": pointer handler", fn);
}

int EventSystem::pixelDragThreshold() { return S().dragThreshold; }
// Negative values become 0, at which the first move after a press starts a drag.
void EventSystem::SetPixelDragThreshold(int pixels) { S().dragThreshold = std::max(0, pixels); }

GameObject* EventSystem::currentSelectedGameObject() { return S().selected.get(); }
void EventSystem::SetSelectedGameObject(GameObject* go) { S().selected = go; }

void EventSystem::Reset() {
  State& s = S();
  s.pointers.clear();
  s.selected = nullptr;
  // The same default as in State; the two must be changed together.
  s.dragThreshold = 10;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) {
  struct Hit {
    Graphic* graphic;
    int order;
    std::vector<int> path;
  };
  std::vector<Hit> hits;
  for (Graphic* g : Graphic::All()) {
    if (!g->raycastTarget() || !g->isActiveAndEnabled()) continue;
    if (!g->Raycast(screen)) continue;  // the cheap test first: most graphics are elsewhere
    Canvas* canvas = g->canvas();
    // A graphic outside a canvas has no draw order, so it cannot be hit.
    if (!canvas || !CanvasGroup::BlocksRaycastsFor(*g)) continue;
    if (!RectMask2D::Reveals(*g, screen)) continue;
    // The order and path are worked out once here, so the sort does not climb the hierarchy at
    // each comparison.
    hits.push_back({g, canvas->renderOrder(), DrawPath(g->transform())});
  }
  // Higher canvases first; within one order, what draws later is on top.
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.order != b.order) return a.order > b.order;
    // The reverse of the draw order: a child at {0, 2, 1} comes ahead of its parent at {0, 2}.
    return a.path > b.path;
  });
  std::vector<RaycastResult> out;
  out.reserve(hits.size());
  for (const Hit& h : hits) {
    RaycastResult r;
    r.gameObject = h.graphic->gameObject();
    r.screenPosition = screen;
    r.worldPosition = Vector3(screen.x, screen.y, 0);
    out.push_back(r);
  }
  return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  for (const auto& [id, state] : S().pointers) {
    // A negative id asks about any pointer. Lifted fingers are erased in Handle, so their last hit
    // does not count, while pointer 0 keeps its own.
    if ((pointerId < 0 || id == pointerId) && state.data.pointerCurrentRaycast.isValid()) return true;
  }
  return false;
}

void EventSystem::Handle(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  if (event.kind != Kind::PointerDown && event.kind != Kind::PointerMove && event.kind != Kind::PointerUp) return;
  // Creates the state at the first event of an id.
  PointerState& state = S().pointers[event.pointerId];
  PointerEventData& data = state.data;
  data.pointerId = event.pointerId;
  // The first event has no earlier position to subtract, so its delta is zero. This must come
  // before the position is overwritten.
  data.delta = state.seen ? event.position - data.position : Vector2(0, 0);
  data.position = event.position;
  state.seen = true;
  auto hits = RaycastAll(event.position);
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  GameObject* hit = data.pointerCurrentRaycast.gameObject.get();

  // Runs before the press is handled, so an object gets its enter before its down.
  UpdateHover(data, hit);
  // What the UI declines goes on to the 3D world (presses on colliders).
  if (event.kind != Kind::PointerDown || !hit) Input::DispatchUnclaimedPointer(event);
  switch (event.kind) {
    case Kind::PointerDown:
      if (state.pressed) Release(data, hit);  // a lost release: end the old press first
      Press(data, hit);
      state.pressed = true;
      break;
    case Kind::PointerMove:
      if (state.pressed) Move(data);
      break;
    case Kind::PointerUp:
      // A release without a press sends no up or click.
      if (!state.pressed) break;
      Release(data, hit);
      state.pressed = false;
      // A finger that lifts leaves everything; the mouse stays where it is.
      if (event.pointerId != 0) {
        UpdateHover(data, nullptr);
        // The exits above must come first: erasing destroys `state` and `data`, which nothing may
        // use afterwards.
        S().pointers.erase(event.pointerId);
      }
      break;
    default:
      break;
  }
}

void EventSystem::Process() {
  // Each event does its own raycast, so a handler that hides or moves something affects the next
  // event of the same frame.
  for (const InputEvent& e : Input::events()) Handle(e);
}

namespace {
// Canvases are fitted to the screen first, so touches hit this frame's rectangles.
[[maybe_unused]] const bool kProcess = Engine::AddSystem(Phase::Input, "ui.events", [] {
  Canvas::UpdateRootCanvases();
  EventSystem::Process();
});
// Drops held pointers and the selection on an engine reset, so a press from before it cannot
// finish after it.
[[maybe_unused]] const bool kReset = Engine::AddResetHook([] { EventSystem::Reset(); });
}  // namespace

}  // namespace engine::ui
