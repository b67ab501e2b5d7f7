/*
 * Builds windows on demand and hands out the same object for a type for as long as it lives.
 * GetWindow answers from its map or creates the window and its panel, links them and stores the
 * result. Callers must handle null, which means a resource or component is missing.
 */
#include "app/windows/UIWindowManager.h"

#include <memory>

#include "app/utility/ResourceManager.h"
#include "app/windows/UIBaseWindow.h"
#include "app/windows/UIResourceDefines.h"
#include "app/windows/UIWindowPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Transform.h"

namespace {
// A function-local static is created on first use, so it does not depend on the initialisation
// order of other globals.
std::unique_ptr<UIWindowManager>& Slot() {
  static std::unique_ptr<UIWindowManager> s;
  return s;
}
// An engine reset drops the manager with its map; the next GetInstance starts empty.
[[maybe_unused]] const bool kReset = engine::Engine::AddResetHook([] { UIWindowManager::Reset(); });
}  // namespace

UIWindowManager& UIWindowManager::GetInstance() {
  if (!Slot()) Slot() = std::make_unique<UIWindowManager>();
  return *Slot();
}

void UIWindowManager::Reset() { Slot().reset(); }

UIBaseWindow* UIWindowManager::GetWindow(UIType type) {
  auto it = allWindowDic.find(type);
  if (it != allWindowDic.end()) {
    if (it->second) return it->second.get();
    // The cached window no longer exists, so its entry is dropped and a new one is built below.
    allWindowDic.erase(it);
  }
  engine::GameObject* windowPrefab = ResourceManager::GetInstance().GetWindowPrefab(type);
  engine::GameObject* panelPrefab = ResourceManager::GetInstance().GetUIWindowPanelPrefab();
  if (!windowPrefab || !panelPrefab) {
    engine::Log::Error("No window resource for " + UITypeName(type));
    return nullptr;
  }
  engine::GameObject* windowGo = engine::Instantiate(windowPrefab);
  windowGo->SetName(UITypeName(type));
  engine::GameObject* panelGo = engine::Instantiate(panelPrefab);
  panelGo->SetName(UITypeName(type) + "Panel");
  windowGo->transform()->SetParent(panelGo->transform(), false);
  auto* panel = panelGo->GetComponent<UIWindowPanel>();
  auto* window = windowGo->GetComponent<UIBaseWindow>();
  if (!panel || !window) {
    engine::Log::Error("Window resource of " + UITypeName(type) + " lacks its window or panel component");
    return nullptr;
  }
  panel->Init(window);
  window->InitUI(type, panel);
  // Stored only after both links are set. A failed build leaves no entry, so the next call tries
  // again.
  allWindowDic[type] = window;
  return window;
}
