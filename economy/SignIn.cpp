/*
 * Shows the week's sign-in cells and pays the one whose turn it is. Awake finds the widgets and
 * cells; OnWindowEnable drops an old week's count, then RefreshView turns the count and today's
 * flag into a state for each cell. A click records the sign-in first, repaints, then pays and
 * opens the reward popup. The member signNum is a copy of SignInManager's count and must be read
 * again before RefreshView is called.
 */
#include "economy/SignIn.h"

#include "app/events/EventTriggerListener.h"
#include "app/utility/AppText.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "data/GamePlayData.h"
#include "economy/RecieveReward.h"
#include "economy/SignInItem.h"
#include "economy/SignInManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/Tweens.h"

void SignIn::Awake() {
  engine::GameObject* go = gameObject();
  _rewardItemList.clear();
  // Child order under Content is day order: the cell at index n pays the sign-in made when n are
  // already counted. Children without a SignInItem take no index.
  if (engine::Transform* content = GameUtility::FindDeepChild(go, "Content"))
    for (int i = 0; i < content->childCount(); ++i)
      if (auto* item = content->GetChild(i)->gameObject()->GetComponent<SignInItem>()) _rewardItemList.emplace_back(item);
  _recieveBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Recieve");
  _closeBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Close");
  _wholeImg = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_BG");
  _recieveTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Recieve");
  // Saved before RefreshView can gray the label, so that the original colour can be put back on an
  // unsigned day.
  if (_recieveTxt) oldRecoeveTxtColor = _recieveTxt->color();
  EventTriggerListener::OnClickAddListener(_recieveBtn.get(), [this] { OnClickRecieveBtn(); }, true);
  EventTriggerListener::OnClickAddListener(_closeBtn.get(), [] {
    if (UIMainController::instance) UIMainController::instance->HttpPop();
  }, true);
}

void SignIn::OnWindowEnable() {
  if (_wholeImg) _wholeImg->transform()->SetLocalScale({0, 0, 0});
  SignInManager& m = SignInManager::GetInstance();
  // Must come before the count is read, or a new week would open with last week's cells painted as
  // signed.
  m.CheckIsNeedCleanSignData(false);
  signNum = m.GetSignInNum();
  engine::Log::Info("signNum " + std::to_string(signNum));
  RefreshView();
  if (_wholeImg) tween::Scale(_wholeImg->transform(), 1.f, 0.5f).SetEase(tween::Ease::OutBack);
}

void SignIn::RefreshView() {
  isSignToday = SignInManager::GetInstance().IsSignInToday();
  if (_recieveBtn) {
    if (auto* image = _recieveBtn->GetComponent<engine::ui::Image>())
      image->SetMaterial(isSignToday ? ResourceManager::GetInstance().GetGrayMaterial() : nullptr);
  }
  if (_recieveTxt) {
    _recieveTxt->SetColor(isSignToday ? engine::Color::gray() : oldRecoeveTxtColor);
    _recieveTxt->SetText(AppText(isSignToday ? 51 : 50));
  }
  for (int k = 0; k < int(_rewardItemList.size()); ++k) {
    if (!_rewardItemList[k]) continue;
    // With signNum 2 and today unsigned, cells 0 and 1 get state 1, cell 2 gets 2 and later ones
    // 3. Once today is signed, signNum is 3 and cell 3 gets 3, not 2.
    int state = k < signNum ? 1 : (k == signNum && !isSignToday ? 2 : 3);
    _rewardItemList[k]->ChangeCurrentState(state);
  }
}

void SignIn::AddSiginInReward(ShopBeSoldType type, int num) {
  GamePlayData& d = GamePlayData::Instance();
  switch (type) {
    case ShopBeSoldType::Coin: d.AddCoinNum(num); break;
    case ShopBeSoldType::Diamond: d.AddDiamondNum(num); break;
    // The prop setters take a total, so the held number is added first: 2 held plus 3 gives 5.
    case ShopBeSoldType::Prop_NoWind: d.SetNoWindPropNum(d.NoWindPropNum() + num); break;
    case ShopBeSoldType::Prop_AddBullet: d.SetAddBulletPropNum(d.AddBulletPropNum() + num); break;
  }
}

void SignIn::OnClickRecieveBtn() {
  if (isSignToday) return;
  SignInManager& m = SignInManager::GetInstance();
  // A week already full (seven sign-ins) or fewer cells than sign-ins pays nothing and stores nothing.
  int cell = m.GetSignInNum();
  if (cell >= int(_rewardItemList.size()) || !_rewardItemList[cell]) return;
  // The count moves on here, which is why cell was read earlier: at count 2, cell 2 is paid and
  // the count becomes 3.
  m.SiginSuccessToday();
  signNum = m.GetSignInNum();
  RefreshView();
  SignInItem& c = *_rewardItemList[cell];
  std::vector<RewardTyeAndNum> list{{c.firstType, c.rewardNum}};
  list.insert(list.end(), c.rewardList.begin(), c.rewardList.end());
  for (const RewardTyeAndNum& r : list) AddSiginInReward(r.type, r.num);
  if (!UIMainController::instance) return;
  UIMainController::instance->HttpPush(UIType::RecieveRewardPlane);
  UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::RecieveRewardPlane);
  if (auto* popup = w ? w->GetComponent<RecieveReward>() : nullptr) popup->Init(list, nullptr);
}

ENGINE_REGISTER_COMPONENT(SignIn, [](auto& t) { t.template Base<UIBaseWindow>(); });
