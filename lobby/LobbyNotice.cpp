/*
 * Pushes the shared confirm window and then fills it in; the window is looked up only after the
 * push, and without a main controller the call returns at once and onSure is dropped.
 */
#include "lobby/LobbyNotice.h"

#include "app/utility/AppText.h"
#include "app/windows/CommonSecondLevelMenu.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"

void ShowLobbyNotice(int textId, bool onlySure, std::function<void()> onSure) {
  UIMainController* main = UIMainController::instance;
  if (!main) return;
  main->HttpPush(UIType::CommonSecondLevelMenu);
  if (UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::CommonSecondLevelMenu))
    if (auto* dialog = w->GetComponent<CommonSecondLevelMenu>())
      dialog->Init(std::move(onSure), AppText(3), AppText(textId), onlySure, "Sure");
}
