/*
 * Keeps the windows of one layer in a vector and leaves entering and leaving to their panels. Push
 * gets the window from UIWindowManager, records it and hands its panel this layer's transform; Pop
 * and Clear take windows off through OnExit. The bool of Push and Pop goes to the panel unchanged.
 */
#include "app/windows/GameUIRoot.h"

#include "app/windows/UIBaseWindow.h"
#include "app/windows/UIWindowManager.h"
#include "app/windows/UIWindowPanel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"

void GameUIRoot::Awake() {
  windowStack.clear();
  if (gameObject()->name() == "UIRootBack" && transform()->childCount() > 0)
    if (auto* canvas = transform()->GetChild(0)->gameObject()->GetComponent<engine::ui::Canvas>())
      canvas->SetSortingOrder(100);
}

void GameUIRoot::Push(UIType type, bool onEnter) {
  UIBaseWindow* window = UIWindowManager::GetInstance().GetWindow(type);
  if (!window) return;
  windowStack.push_back(window);
  if (window->uiWindowPanel) window->uiWindowPanel->OnEnter(transform(), onEnter);
  SetCameraBlurRadius(type);
}

void GameUIRoot::Pop(bool onExit) {
  if (windowStack.empty()) return;
  // The local copy keeps the window reachable after pop_back, so the stack no longer lists it by
  // the time OnExit runs.
  engine::Ref<UIBaseWindow> top = windowStack.back();
  windowStack.pop_back();
  if (top && top->uiWindowPanel) top->uiWindowPanel->OnExit(onExit);
}

void GameUIRoot::Replace(UIType type) {
  // A type that cannot be built would still cost the top window here, so both controllers check
  // GetWindow before they call this.
  Pop(true);
  Push(type, true);
}

void GameUIRoot::Clear() {
  for (auto& w : windowStack)
    if (w && w->uiWindowPanel) w->uiWindowPanel->OnExit(true);
  windowStack.clear();
}

// No blur is set here: a push on any layer puts the UIRootFront canvas in camera mode, and UnKnown
// selects overlay mode.
void GameUIRoot::SetCameraBlurRadius(UIType uiType) {
  engine::GameObject* front = engine::GameObject::Find("UIRootFront");
  if (!front) return;
  if (auto* canvas = front->GetComponent<engine::ui::Canvas>())
    canvas->SetRenderMode(uiType != UIType::UnKnown ? engine::ui::RenderMode::ScreenSpaceCamera
                                                    : engine::ui::RenderMode::ScreenSpaceOverlay);
}

ENGINE_REGISTER_COMPONENT(GameUIRoot, [](auto& t) { t.template Base<engine::Component>(); });
