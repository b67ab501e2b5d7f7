#pragma once
// The social-login invitation: play as a guest, or link the social account; the first link pays a
// reward, once.
#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
}

class FaceBookLogin : public UIBaseWindow {
 public:
  engine::Ref<engine::ui::Button> _guestBtn;
  engine::Ref<engine::ui::Button> _faceBookLoginBtn;

  /// The social login's answer: true pays the reward (once per player) and shows it.
  void OnLoginAnswer(bool loggedIn);

  void Awake() override;
  void OnWindowEnable() override;

 private:
  void OnGuest();
  void OnFaceBookLogin();
};
