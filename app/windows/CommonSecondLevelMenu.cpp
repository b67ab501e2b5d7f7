/*
 * Opens a confirm dialog on whichever window stack the scene has, fills it, and runs one of two
 * stored actions when a button is pressed. Show pushes the window, fetches that same window from
 * UIWindowManager and passes the texts and the action to Init. Init writes through widget pointers
 * that Awake looks up, so Awake has to run first; a widget that is still null is skipped. OnSure
 * and OnCancel both go through Close, which picks the stack in the same order as Show.
 */
#include "app/windows/CommonSecondLevelMenu.h"

#include "app/events/EventTriggerListener.h"
#include "app/utility/AppText.h"
#include "data/GamePlayData.h"
#include "app/utility/GameUtility.h"
#include "app/windows/UIGameController.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/RectTransform.h"

void CommonSecondLevelMenu::Awake() {
  _txt_Title = GameUtility::FindDeepChild<engine::ui::Text>(gameObject(), "Text_Title");
  _txt_Content = GameUtility::FindDeepChild<engine::ui::Text>(gameObject(), "Text_Content");
  _sureBtn = GameUtility::FindDeepChild<engine::ui::Button>(gameObject(), "Button_Sure");
  _quitBtn = GameUtility::FindDeepChild<engine::ui::Button>(gameObject(), "Button_Quit");
  _cancelBtn = GameUtility::FindDeepChild<engine::ui::Button>(gameObject(), "Button_Close");
  EventTriggerListener::OnClickAddListener(_sureBtn, [this] { OnSure(); }, true);
  EventTriggerListener::OnClickAddListener(_quitBtn, [this] { OnCancel(); }, true);
  // The close button shares the cancel action with the quit button. Init hides only the quit
  // button, so this one can still cancel a dialog shown with isOnlySureBtn.
  EventTriggerListener::OnClickAddListener(_cancelBtn, [this] { OnCancel(); }, true);
}

void CommonSecondLevelMenu::OnEnable() { _gameLanguage = int(GamePlayData::Instance().gameLanguage); }

void CommonSecondLevelMenu::Init(std::function<void()> callBack, const std::string& title,
                                 const std::string& content, bool isOnlySureBtn, const std::string& sureName) {
  if (_txt_Content) _txt_Content->SetText(content);
  if (_txt_Title) _txt_Title->SetText(title);
  _sureCallBack = std::move(callBack);
  if (_quitBtn) _quitBtn->gameObject()->SetActive(!isOnlySureBtn);
  if (_sureBtn) {
    // The exact text "Sure" is a key for AppText(23); another caption is shown as passed.
    std::string caption = sureName == "Sure" ? AppText(23) : sureName;
    if (auto* label = _sureBtn->GetComponentInChildren<engine::ui::Text>(true)) label->SetText(caption);
    if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(_sureBtn->transform())) {
      auto p = rt->anchoredPosition();
      // Only x moves: 0 when the confirm button stands alone, otherwise _sureBtnXPos, 176 by
      // default. The y from the resource is kept.
      rt->SetAnchoredPosition({isOnlySureBtn ? 0.f : _sureBtnXPos, p.y});
    }
  }
}

void CommonSecondLevelMenu::Init(std::function<void()> callBack, std::function<void()> cancellBack,
                                 const std::string& title, const std::string& content, bool isOnlySureBtn,
                                 const std::string& sureName) {
  Init(std::move(callBack), title, content, isOnlySureBtn, sureName);
  _cancalCallBack = std::move(cancellBack);
}

CommonSecondLevelMenu* CommonSecondLevelMenu::Show(const std::string& title, const std::string& content,
                                                   bool isOnlySureBtn, std::function<void()> callBack) {
  // The lobby stack is tried first. If the dialog is already open there, HttpPush closes what lies
  // above it and Init below refills the same window.
  if (UIMainController::instance)
    UIMainController::instance->HttpPush(UIType::CommonSecondLevelMenu);
  else if (UIGameController::instance)
    UIGameController::instance->Push(UIType::CommonSecondLevelMenu);
  else
    return nullptr;
  UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::CommonSecondLevelMenu);
  auto* dialog = w ? w->GetComponent<CommonSecondLevelMenu>() : nullptr;
  if (dialog) dialog->Init(std::move(callBack), title, content, isOnlySureBtn, "Sure");
  return dialog;
}

void CommonSecondLevelMenu::Close() {
  if (UIMainController::instance)
    UIMainController::instance->HttpPop();
  else if (UIGameController::instance)
    UIGameController::instance->Pop();
}

void CommonSecondLevelMenu::OnSure() {
  // Closing comes first so that the action can open a window, even this dialog again; a later
  // Close would take that new window off instead.
  Close();
  // The copy keeps the running function alive if the action calls Show, which assigns a new
  // _sureCallBack through Init.
  if (auto cb = _sureCallBack) cb();
}

void CommonSecondLevelMenu::OnCancel() {
  Close();
  if (auto cb = _cancalCallBack) cb();
}

ENGINE_REGISTER_COMPONENT(CommonSecondLevelMenu, [](auto& t) {
  t.template Base<UIBaseWindow>().Field("_sureBtnXPos", &CommonSecondLevelMenu::_sureBtnXPos);
});
