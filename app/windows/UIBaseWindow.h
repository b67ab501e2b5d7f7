#pragma once
// Base of every window: its type, the panel that holds it, and four hooks the stacks call.
#include "app/windows/UIType.h"
#include "platform/engine/Behaviour.h"

class UIWindowPanel;

class UIBaseWindow : public engine::Behaviour {
 public:
  UIType selfUIType = UIType::UnKnown;
  engine::Ref<UIWindowPanel> uiWindowPanel;

  UIType uiType() const { return selfUIType; }
  void InitUI(UIType uiType, UIWindowPanel* uiWindow);

  /// Shown with activation on a stack (its push).
  virtual void OnWindowEnable() {}
  /// Left a layer with deactivation (its pop or a clear).
  virtual void OnWindwoDisable() {}
  /// Top of its stack again after the window above it was popped.
  virtual void OnWindowEnter() {}
  /// Another window was pushed over it on the lobby main stack.
  virtual void OnWindowExit() {}
};
