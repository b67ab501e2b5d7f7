/*
 * Runs a level scene's windows by keeping a list of types in step with the UIRootMain layer. Awake
 * publishes the instance and finds the layer, which must exist before the stack calls are used;
 * Start then places the in-round screen. Push, Pop and Replace change the list and the layer
 * together.
 */
#include "app/windows/UIGameController.h"

#include "app/sound/AudioManager.h"
#include "app/windows/GameUIRoot.h"
#include "app/windows/UIBaseWindow.h"
#include "app/windows/UIWindowManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

engine::Ref<UIGameController> UIGameController::instance;

void UIGameController::Awake() {
  instance = this;
  if (engine::Transform* t = transform()->Find("UIRootMain")) UIFrontMain = t->gameObject()->GetComponent<GameUIRoot>();
  windowStack.clear();
}

void UIGameController::Start() {
  // This goes straight to the layer and not into windowStack. Pop stops at an empty windowStack,
  // so it cannot take the in-round screen away.
  if (UIFrontMain) UIFrontMain->Push(UIType::GamingPlane, true);
  if (AudioManager::instance) AudioManager::instance->StopPlayGamingMusic();
}

void UIGameController::OnDisable() {
  if (AudioManager::instance) {
    AudioManager::instance->StopPlayGamingMusic();
    AudioManager::instance->StopLoopEffect();
  }
}

void UIGameController::Push(UIType type) {
  // A window that cannot be built is not recorded, so the stack stays what the layer shows.
  if (!UIWindowManager::GetInstance().GetWindow(type)) return;
  windowStack.push_back(type);
  UIFrontMain->Push(type, true);
}

void UIGameController::Pop() {
  if (windowStack.empty()) return;
  windowStack.pop_back();
  UIFrontMain->Pop(true);
  // The window now on top learns that it is uncovered; with an empty list the in-round screen gets
  // no such call.
  if (!windowStack.empty())
    if (UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(windowStack.back())) w->OnWindowEnter();
}

void UIGameController::Replace(UIType type) {
  if (!UIWindowManager::GetInstance().GetWindow(type)) return;
  if (!windowStack.empty()) windowStack.pop_back();
  UIFrontMain->Replace(type);
  windowStack.push_back(type);
}

void UIGameController::Clear() {
  // The whole layer is emptied, so the in-round screen goes too, although windowStack does not
  // list it.
  UIFrontMain->Clear();
  windowStack.clear();
}

UIType UIGameController::GetCurrentUIType() const {
  return windowStack.empty() ? UIType::UnKnown : windowStack.back();
}

ENGINE_REGISTER_COMPONENT(UIGameController, [](auto& t) { t.template Base<engine::Component>(); });
