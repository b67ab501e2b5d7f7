/*
 * Turns a stream of pushed events into per-frame answers for polling code. Push only appends to a
 * queue; BeginFrame makes that queue the frame's event list and replays it into key sets, touches
 * and the mouse position, which the getters then read until the next BeginFrame or Reset. All of
 * this sits in one State object with no locking. The handler for unclaimed pointer events is kept
 * apart from it.
 */
#include "platform/engine/Input.h"

#include <algorithm>
#include <map>
#include <set>

namespace engine {
namespace {
struct State {
  std::vector<InputEvent> queued, frame;
  std::set<KeyCode> held, down, up;
  std::map<int, Touch> touches;  // by id, in id order
  std::set<int> pressedThisFrame, releasedThisFrame;
  std::vector<int> endedIds;
  Vector2 mouse{0, 0};
  std::string text;
  int width = 750, height = 1334;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

bool Input::GetKeyDown(KeyCode k) { return S().down.count(k) != 0; }
bool Input::GetKey(KeyCode k) { return S().held.count(k) != 0; }
bool Input::GetKeyUp(KeyCode k) { return S().up.count(k) != 0; }
bool Input::GetMouseButtonDown(int b) { return S().pressedThisFrame.count(b) != 0; }
// A touch that ended this frame is still in the map, so its phase must be checked as well.
bool Input::GetMouseButton(int b) {
  auto it = S().touches.find(b);
  return it != S().touches.end() && it->second.phase != PointerPhase::Ended;
}
bool Input::GetMouseButtonUp(int b) { return S().releasedThisFrame.count(b) != 0; }
Vector3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0}; }
int Input::touchCount() { return int(S().touches.size()); }
// The index counts places in id order, not ids: with touches 0 and 3, index 1 gives touch 3. An
// index out of range gives a default Touch.
Touch Input::GetTouch(int index) {
  int i = 0;
  for (auto& [id, t] : S().touches)
    if (i++ == index) return t;
  return {};
}
const std::string& Input::inputString() { return S().text; }
const std::vector<InputEvent>& Input::events() { return S().frame; }
void Input::Push(InputEvent e) { S().queued.push_back(std::move(e)); }

void Input::BeginFrame() {
  State& s = S();
  s.down.clear();
  s.up.clear();
  s.pressedThisFrame.clear();
  s.releasedThisFrame.clear();
  s.text.clear();
  // Ended touches stay through the frame in which they ended, so that pollers can see that phase,
  // and go here.
  for (int id : s.endedIds) s.touches.erase(id);
  s.endedIds.clear();
  for (auto& [id, t] : s.touches) {
    t.phase = PointerPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  s.frame.swap(s.queued);
  // After the swap this holds last frame's events, which would be replayed if they stayed.
  s.queued.clear();
  for (const InputEvent& e : s.frame) {
    switch (e.kind) {
      case InputEvent::Kind::KeyDown:
        // A repeated KeyDown for a held key is no new press.
        if (!s.held.count(e.key)) s.down.insert(e.key);
        s.held.insert(e.key);
        break;
      case InputEvent::Kind::KeyUp:
        s.held.erase(e.key);
        s.up.insert(e.key);
        break;
      case InputEvent::Kind::Text: s.text += e.text; break;
      case InputEvent::Kind::PointerDown: {
        Touch& t = s.touches[e.pointerId];
        t.fingerId = e.pointerId;
        t.position = e.position;
        t.phase = PointerPhase::Began;
        s.pressedThisFrame.insert(e.pointerId);
        if (e.pointerId == 0) s.mouse = e.position;
        break;
      }
      case InputEvent::Kind::PointerMove: {
        if (e.pointerId == 0) s.mouse = e.position;
        auto it = s.touches.find(e.pointerId);
        if (it != s.touches.end()) {
          // Moves within one frame add up: x going 10, 13, 18 gives a delta of 8.
          it->second.deltaPosition += e.position - it->second.position;
          it->second.position = e.position;
          // Began outlasts moves in the same frame, so a new touch is not missed.
          if (it->second.phase == PointerPhase::Stationary) it->second.phase = PointerPhase::Moved;
        }
        break;
      }
      case InputEvent::Kind::PointerUp: {
        auto it = s.touches.find(e.pointerId);
        if (it != s.touches.end()) {
          it->second.position = e.position;
          it->second.phase = PointerPhase::Ended;
          s.endedIds.push_back(e.pointerId);
        }
        s.releasedThisFrame.insert(e.pointerId);
        if (e.pointerId == 0) s.mouse = e.position;
        break;
      }
    }
  }
}

void Input::Reset() {
  State& s = S();
  int w = s.width, h = s.height;
  // The unclaimed-pointer handler survives too, being outside State.
  s = State{};
  s.width = w;
  s.height = h;
}

int Input::screenWidth() { return S().width; }
int Input::screenHeight() { return S().height; }
void Input::SetScreenSize(int width, int height) {
  S().width = width;
  S().height = height;
}

namespace {
std::function<void(const InputEvent&)>& Unclaimed() {
  static std::function<void(const InputEvent&)> handler;
  return handler;
}
}  // namespace

void Input::SetUnclaimedPointerHandler(std::function<void(const InputEvent&)> handler) { Unclaimed() = std::move(handler); }
void Input::DispatchUnclaimedPointer(const InputEvent& event) {
  if (Unclaimed()) Unclaimed()(event);
}

}  // namespace engine
