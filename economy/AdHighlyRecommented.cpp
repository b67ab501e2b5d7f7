/*
 * Runs a promotion pop-up whose entry is drawn at random by weight. Enabling the component starts
 * a short delay, after which the play counter kept in LoadingOnces is compared with the manager's
 * interval, and the pop-up is shown or hidden. Showing draws an entry, keeps a copy in adhrm and
 * starts a pulsing animation. The store buttons later open the page of that copy, so a draw has to
 * come before a press can lead anywhere.
 */
#include "economy/AdHighlyRecommented.h"

#include <algorithm>

#include "app/events/EventTriggerListener.h"
#include "app/startup/LoadingOnces.h"
#include "app/utility/GameUtility.h"
#include "app/windows/UIMainController.h"
#include "economy/PromotionGameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/os/System.h"
#include "platform/tween/Tweens.h"

AdHighlyRecommented* AdHighlyRecommented::Instance = nullptr;

void AdHighlyRecommented::Awake() {
  Instance = this;
  engine::GameObject* go = gameObject();
  if (engine::Transform* t = GameUtility::FindDeepChild(go, "RecommentedSonTrans")) _recommentedSonTrans = t->gameObject();
  _animationLayerTrans = GameUtility::FindDeepChild(go, "AnimationLayerTrans");
  _recommentedImg = GameUtility::FindDeepChild<engine::ui::RawImage>(go, "Image_App");
  _closeBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Close");
  _recommentedBgBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Bg");
  _openBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_DownLoad");
  // Image_App is looked up twice, as picture and as button, so pressing the picture opens the
  // store page just as Button_DownLoad does.
  _selfAppBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Image_App");
  EventTriggerListener::OnClickAddListener(_closeBtn.get(), [this] { HideAdHighlyRecommented(); }, true);
  EventTriggerListener::OnClickAddListener(_openBtn.get(), [this] { OpenStorePage(); }, true);
  EventTriggerListener::OnClickAddListener(_selfAppBtn.get(), [this] { OpenStorePage(); }, true);
}

void AdHighlyRecommented::OnDestroy() {
  // Clears the pointer only while it still names this object, so destroying an older copy does not
  // drop a newer one.
  if (Instance == this) Instance = nullptr;
}

void AdHighlyRecommented::OnEnable() {
  engine::Ref<AdHighlyRecommented> self(this);
  // The singletons are read when the 0.2 s are over, not when the component is enabled, and the
  // Ref is tested because the component may be gone by then. A pop-up already on screen is left
  // alone, so its entry does not change under the player.
  Invoke("CheckFromSettlement", 0.2f, [self] {
    LoadingOnces* once = LoadingOnces::Instance;
    UIMainController* main = UIMainController::instance;
    if (!self || !once || !once->isShowAdsFromSettlement || self->IsShown()) return;
    if (main && main->GetCurrentUIType() == UIType::GameLobby) return;
    self->CheckIsShowAdHighlyRecommented(false);
  });
}

// The pulse loops without end, so it has to be stopped here.
void AdHighlyRecommented::OnDisable() { _animationTweener.Kill(); }

bool AdHighlyRecommented::IsShown() const { return _recommentedSonTrans && _recommentedSonTrans->activeSelf(); }

void AdHighlyRecommented::OpenStorePage() {
  HideAdHighlyRecommented();
  if (adhrm) os::System::OpenURL(PromotionStoreLink(adhrm->highlyGamePackageId));
}

void AdHighlyRecommented::CheckIsShowAdHighlyRecommented(bool isForce) {
  PromotionGameManager* manager = PromotionGameManager::instance;
  engine::Log::Info("highlyRecommended count " +
                    std::to_string(manager ? manager->HighlyPromotionGameInfoList().size() : 0));
  if (!manager || manager->HighlyPromotionGameInfoList().empty()) return;
  LoadingOnces* once = LoadingOnces::Instance;
  // With showInterval 3, a counter of 3 is due and goes back to 0, while 2 is not due and hides
  // the pop-up. A forced show that is not due leaves the counter as it is.
  const bool due = once && once->alreadyPlayTimes >= manager->showInterval;
  if (due) once->alreadyPlayTimes = 0;
  if (due || isForce) ShowAdHighlyRecommented();
  else HideAdHighlyRecommented();
}

int AdHighlyRecommented::TotalWeight(const std::vector<HighlyPromotionGameInfo>& list) {
  int total = 0;
  // The limit of 8 and the clamping of negative weights must match GetShowIndex, or some r up to
  // the total would find no entry.
  for (std::size_t i = 0; i < list.size() && i < 8; ++i) total += std::max(0, list[i].showWeight);
  return total;
}

// Returns the first entry whose running sum reaches r. Weights 3, 0, 5 give sums 3, 3, 8: r = 3
// picks index 0 and r = 4 picks index 2, so an entry of weight 0 is not picked.
int AdHighlyRecommented::GetShowIndex(const std::vector<HighlyPromotionGameInfo>& list, int r) {
  int running = 0;
  for (std::size_t i = 0; i < list.size() && i < 8; ++i) {
    running += std::max(0, list[i].showWeight);
    if (running >= r && r >= 1) return int(i);
  }
  return -1;
}

void AdHighlyRecommented::ShowAdHighlyRecommented() {
  PromotionGameManager* manager = PromotionGameManager::instance;
  if (!manager) return;
  const auto& list = manager->HighlyPromotionGameInfoList();
  const int total = TotalWeight(list);
  // Weights that add up to nothing show nothing, rather than an entry past the walked ones.
  if (total <= 0) return;
  int r = 1;
  if (!forcedR.empty()) {
    r = forcedR.front();
    forcedR.erase(forcedR.begin());
  } else {
    // The draw starts at 1 because GetShowIndex answers -1 for 0.
    r = engine::Random::Range(1, total + 1);
  }
  engine::Log::Info("random   " + std::to_string(r) + "     totalNum  " + std::to_string(total));
  int index = GetShowIndex(list, r);
  // A forced r outside 1..total ends up at the first entry, which exists because the total is
  // above 0.
  if (index < 0 || index >= int(list.size())) index = 0;
  if (_recommentedSonTrans) _recommentedSonTrans->SetActive(true);
  adhrm = list[std::size_t(index)];
  engine::Log::Info("last show ShowAdHighlyRecommented    " + std::to_string(index));
  if (_recommentedImg) _recommentedImg->SetTexture(adhrm->highlyGameIconTexture.get());
  // The old pulse is ended before the scale is reset, so two loops never work on the same
  // transform. Each new one swings between 1 and 0.95, half a second each way.
  _animationTweener.Kill();
  if (_animationLayerTrans) {
    _animationLayerTrans->SetLocalScale({1, 1, 1});
    _animationTweener = tween::Scale(_animationLayerTrans.get(), 0.95f, 0.5f)
                            .SetEase(tween::Ease::Linear)
                            .SetLoops(-1, tween::LoopType::Yoyo);
  }
}

void AdHighlyRecommented::HideAdHighlyRecommented() {
  if (_recommentedSonTrans) _recommentedSonTrans->SetActive(false);
}

ENGINE_REGISTER_COMPONENT(AdHighlyRecommented, [](auto& t) { t.template Base<engine::Component>(); });
