#pragma once
// Keys and pointers as the game polls them. Backends (and tests) feed events in; the frame loop
// turns them into this frame's state at its first step.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

enum class KeyCode { None, Escape, Return, Backspace, Delete, Tab, Space, Left, Right, Up, Down, Home, End, A, C, V, X, Z };

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

/// One pointer (the mouse is pointer 0; touches keep their ids).
struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};
  PointerPhase phase = PointerPhase::Began;
};

/// A raw input event from the backend.
struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text };
  Kind kind;
  int pointerId = 0;
  Vector2 position{0, 0};  // pixels, y up
  KeyCode key = KeyCode::None;
  std::string text;
};

class Input {
 public:
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  /// Mouse button 0 stands for pointer 0 (the mouse or the first finger).
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();
  static int touchCount();
  static Touch GetTouch(int index);
  /// Text typed this frame (for focused input fields).
  static const std::string& inputString();
  /// Events of this frame in arrival order (the UI event system reads them).
  static const std::vector<InputEvent>& events();

  /// Queues an event for the next frame (thread: main).
  static void Push(InputEvent event);
  /// Frame loop: applies queued events as this frame's state.
  static void BeginFrame();
  static void Reset();

  /// Pointer events the UI did not take go on to `handler` (the physics library sets it, to send
  /// presses to the collider under the pointer). Releases and moves always go on.
  static void SetUnclaimedPointerHandler(std::function<void(const InputEvent&)> handler);
  /// The UI event system: hands on an event it did not take.
  static void DispatchUnclaimedPointer(const InputEvent& event);

  /// Screen size in pixels.
  static int screenWidth();
  static int screenHeight();
  static void SetScreenSize(int width, int height);
};

}  // namespace engine
