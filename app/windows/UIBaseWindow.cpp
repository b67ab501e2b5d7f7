/*
 * Links a window to its type and panel; UIWindowManager does this before caching the window.
 */
#include "app/windows/UIBaseWindow.h"

#include "app/windows/UIWindowPanel.h"
#include "platform/engine/Reflection.h"

void UIBaseWindow::InitUI(UIType uiType, UIWindowPanel* uiWindow) {
  selfUIType = uiType;
  uiWindowPanel = uiWindow;
}

ENGINE_REGISTER_COMPONENT(UIBaseWindow, [](auto& t) { t.template Base<engine::Component>(); });
