/*
 * Offers guest play or a social login, and pays a reward for the login. OnFaceBookLogin asks the
 * Facebook controller, whose answer comes back through OnLoginAnswer; a refusal leaves the window
 * as it was. A success hides the login button, closes this window if it is still on top and, when
 * the archive flag allows it, adds the reward and opens the reward window.
 */
#include "social/windows/FaceBookLogin.h"

#include <vector>

#include "app/events/EventTriggerListener.h"
#include "app/utility/AppText.h"
#include "app/utility/GameUtility.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "economy/RecieveReward.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "social/PersonaLoomManager.h"
#include "social/ProfileFacebookController.h"

namespace {
// Texts of the window, in the text table.
constexpr int kInvitationText = 206, kGuestText = 207, kLinkText = 208;

void SetCaption(engine::ui::Button* button, int textId) {
  if (!button) return;
  if (auto* label = button->GetComponentInChildren<engine::ui::Text>(true)) label->SetText(AppText(textId));
}
}  // namespace

void FaceBookLogin::Awake() {
  _guestBtn = GameUtility::FindDeepChild<engine::ui::Button>(gameObject(), "Button_Guest");
  _faceBookLoginBtn = GameUtility::FindDeepChild<engine::ui::Button>(gameObject(), "Button_FaceBookLogin");
  engine::Ref<FaceBookLogin> self(this);
  EventTriggerListener::OnClickAddListener(_guestBtn.get(), [self] {
    if (self) self->OnGuest();
  });
  EventTriggerListener::OnClickAddListener(_faceBookLoginBtn.get(), [self] {
    if (self) self->OnFaceBookLogin();
  });
}

void FaceBookLogin::OnWindowEnable() {
  if (auto* text = GameUtility::FindDeepChild<engine::ui::Text>(gameObject(), "Text_Invitation"))
    text->SetText(AppText(kInvitationText));
  SetCaption(_guestBtn.get(), kGuestText);
  SetCaption(_faceBookLoginBtn.get(), kLinkText);
}

void FaceBookLogin::OnGuest() {
  if (UIMainController::instance) UIMainController::instance->HttpPop();
}

void FaceBookLogin::OnFaceBookLogin() {
  PersonaLoomManager* m = PersonaLoomManager::Instance();
  // Until the Facebook controller reports that it is initialised, a press does nothing.
  if (!m || !m->FacebookController || !m->FacebookController->IsFacebookInited()) return;
  engine::Ref<FaceBookLogin> self(this);
  m->FacebookController->LogIn([self](bool loggedIn) {
    // The login can outlast the window; its answer is then dropped, reward included.
    if (self) self->OnLoginAnswer(loggedIn);
  });
}

void FaceBookLogin::OnLoginAnswer(bool loggedIn) {
  if (!loggedIn) return;  // the window stays
  // OnWindowEnable does not show the button again, so reopening the same window object leaves it
  // hidden.
  if (_faceBookLoginBtn) _faceBookLoginBtn->gameObject()->SetActive(false);
  // A second answer (two quick presses) comes with another window on top: it closes nothing else.
  UIMainController* main = UIMainController::instance;
  if (main && main->GetCurrentHTTPUIType() == UIType::FaceBookLogin) main->HttpPop();
  // Paid once per player: the flag is taken before anything is paid.
  ArchiveData& archive = ArchiveData::GetInstance();
  if (!archive.GetFaceBookLoginSuccess()) return;
  archive.SetFaceBookLoginSuccess();
  GamePlayData& data = GamePlayData::Instance();
  data.SetNoWindPropNum(data.NoWindPropNum() + 5);
  data.AddCoinNum(30000);
  data.SetAddBulletPropNum(data.AddBulletPropNum() + 5);
  // The amounts are already added, so without a main screen only the display is skipped.
  if (!main) return;
  main->HttpPush(UIType::RecieveRewardPlane);
  // These figures repeat the amounts added above and must be changed together with them.
  std::vector<RewardTyeAndNum> rewards = {{ShopBeSoldType::Prop_NoWind, 5},
                                          {ShopBeSoldType::Coin, 30000},
                                          {ShopBeSoldType::Prop_AddBullet, 5}};
  // The push comes first so that there is a window for this lookup to return.
  if (auto* pop = dynamic_cast<RecieveReward*>(UIWindowManager::GetInstance().GetWindow(UIType::RecieveRewardPlane)))
    pop->Init(rewards, nullptr);
}

ENGINE_REGISTER_COMPONENT(FaceBookLogin, [](auto& t) { t.template Base<UIBaseWindow>(); });
