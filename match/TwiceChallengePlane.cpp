/*
 * Finds the window's widgets by name, fills them from the caller's texts and the current user's
 * profile, and routes the two buttons. Awake must run before Init, because Init skips widgets that
 * have not been found. Init also stores the action that the confirm button later runs, while both
 * buttons pop the top window.
 */
#include "match/TwiceChallengePlane.h"

#include "app/utility/GameUtility.h"
#include "app/events/EventTriggerListener.h"
#include "app/windows/UIGameController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "social/PersonaLoomManager.h"

namespace {
// Gives null when the child or its component is missing, so users of the result must test it.
template <class T>
T* Find(engine::GameObject* root, const char* name) {
  engine::Transform* t = GameUtility::FindDeepChild(root, name);
  return t ? t->gameObject()->GetComponent<T>() : nullptr;
}
}  // namespace

void TwiceChallengePlane::Awake() {
  engine::GameObject* go = gameObject();
  _levelName = Find<engine::ui::Text>(go, "Text_Level");
  _displayName = Find<engine::ui::Text>(go, "Text_DisplayName");
  _scoreText = Find<engine::ui::Text>(go, "Text_Score");
  _ticketText = Find<engine::ui::Text>(go, "Text_PerBet1");
  _timeText = Find<engine::ui::Text>(go, "Text_MatchStatus");
  _txt_Content = Find<engine::ui::Text>(go, "Text_Content");
  _headRawImg = Find<engine::ui::RawImage>(go, "Image_Avatar");
  _sureBtn = Find<engine::ui::Button>(go, "Button_Sure");
  _cancelBtn = Find<engine::ui::Button>(go, "Button_Close");
  EventTriggerListener::OnClickAddListener(_sureBtn.get(), [this] { OnClickSureBtn(); });
  EventTriggerListener::OnClickAddListener(_cancelBtn.get(), [this] { OnClickQuitBtn(); });
}

// Replaces the stored action and the texts on each call. Without a profile, the name and picture
// stay as they were.
void TwiceChallengePlane::Init(std::function<void()> callBack, const std::string& content,
                               const std::string& levelName, const std::string& bet, const std::string& score) {
  _sureCallBack = std::move(callBack);
  if (_txt_Content) _txt_Content->SetText(content);
  if (_levelName) _levelName->SetText(levelName);
  if (_ticketText) _ticketText->SetText(bet);
  if (_scoreText) _scoreText->SetText(score);
  if (_timeText) _timeText->SetText("24h");
  if (PersonaLoomManager* profile = PersonaLoomManager::Instance(); profile && profile->ProfileController) {
    const Profile& me = profile->ProfileController->CURRENT_USER_DATA();
    // Names are shown as they are, never read as markup.
    if (_displayName) {
      _displayName->SetSupportRichText(false);
      _displayName->SetText(me.DisplayName);
    }
    if (GameUtility::ist && _headRawImg) GameUtility::ist->CheckAndUpdateAvatar(me.AvatarUrl, _headRawImg.get());
  }
}

void TwiceChallengePlane::OnClickSureBtn() {
  // The local copy stays valid even if Pop destroys this window along with its member.
  std::function<void()> action = _sureCallBack;
  if (UIGameController::instance) UIGameController::instance->Pop();
  // Runs after Pop, so a window the action opens is not the one popped. The test matters because
  // calling an empty std::function throws.
  if (action) action();
}

void TwiceChallengePlane::OnClickQuitBtn() {
  if (UIGameController::instance) UIGameController::instance->Pop();
}

ENGINE_REGISTER_COMPONENT(TwiceChallengePlane, [](auto& t) { t.template Base<UIBaseWindow>(); });
