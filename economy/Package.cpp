#include "economy/Package.h"

#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "app/windows/UIGameController.h"
#include "app/windows/UIMainController.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"

void Package::Awake() {
  if (engine::Transform* t = GameUtility::FindDeepChild(gameObject(), "Button_Quit")) {
    _quitPackageBtn = t->gameObject();
    _quitPackageBtn->SetActive(false);
    EventTriggerListener::OnClickAddListener(t->gameObject()->GetComponent<engine::ui::Button>(),
                                             [this] { OnClickQuitBtn(); }, true);
  }
}

void Package::UpdatePackageItemType(PackageItemType pit) { currentPackageItemType = pit; }

void Package::WithQuitBtnPackage() {
  if (_quitPackageBtn) _quitPackageBtn->SetActive(true);
}

void Package::OnClickQuitBtn() {
  // Opened from a level scene the window sits on that scene's stack; in the lobby on the main one.
  if (UIGameController::instance)
    UIGameController::instance->Pop();
  else if (UIMainController::instance)
    UIMainController::instance->Pop();
}

ENGINE_REGISTER_COMPONENT(Package, [](auto& t) { t.template Base<UIBaseWindow>(); });
