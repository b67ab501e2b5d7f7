/*
 * Moves a window's panel within the layers and switches it on or off, then notifies the window
 * given to Init, if there is one.
 */
#include "app/windows/UIWindowPanel.h"

#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Reflection.h"

void UIWindowPanel::Awake() {
  // Without that child bgImage stays unset, and ShowBg and HideBg do nothing.
  if (engine::Transform* bg = transform()->Find("Image_Bg")) bgImage = bg->gameObject();
}

void UIWindowPanel::Init(UIBaseWindow* window) { uiwindow = window; }

void UIWindowPanel::OnEnter(engine::Transform* layer, bool onEnter) {
  transform()->SetParent(layer, false);
  transform()->SetAsLastSibling();
  if (onEnter) {
    gameObject()->SetActive(true);
    if (uiwindow) uiwindow->OnWindowEnable();
  }
}

void UIWindowPanel::OnExit(bool onExit) {
  // With onExit false the panel still drops to index 1, but stays active and its window hears
  // nothing.
  transform()->SetSiblingIndex(1);
  if (onExit) {
    gameObject()->SetActive(false);
    if (uiwindow) uiwindow->OnWindwoDisable();
  }
}

void UIWindowPanel::ShowBg() {
  if (bgImage) bgImage->SetActive(true);
}

void UIWindowPanel::HideBg() {
  if (bgImage) bgImage->SetActive(false);
}

ENGINE_REGISTER_COMPONENT(UIWindowPanel, [](auto& t) { t.template Base<engine::Component>(); });
