/*
 * Runs the reward boxes beside the map. The current level decides which boxes are open, and the
 * archive remembers which were claimed. Every change of view and every claim ends in RefreshUI,
 * which redraws both views from that data, so the handlers only change state and call it. A tap on
 * a box goes to OnClickRewardBoxBtn, which either hands out the weapon or lets ShowMessage toggle
 * a hint.
 */
#include "lobby/SingleLevelRewardPlane.h"

#include <string>

#include "app/events/EventTriggerListener.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "economy/Package.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace {
// Takes a Ref to an object or to a component, whose object is then switched, and ignores an empty
// one.
template <class T>
void Show(const engine::Ref<T>& c, bool on) {
  if (!c) return;
  if constexpr (std::is_same_v<T, engine::GameObject>) c->SetActive(on);
  else c->gameObject()->SetActive(on);
}
}  // namespace

void SingleLevelRewardPlane::Start() {
  // The hint waits for level 3, where the first box opens by default, and needs the tip to be
  // unset. RefreshUI hides it again, so it lasts until the next redraw.
  if (ArchiveData::GetInstance().GetFirstRewardBtnTip() == 0 && GamePlayData::Instance().CurrentSingleLevel() > 2)
    Show(_firstClickTurtoise, true);
  EventTriggerListener::OnClickAddListener(_detailClickBtn.get(), [this] { OnDetailBtnClick(); }, true);
  EventTriggerListener::OnClickAddListener(_quickClickBtn.get(), [this] { OnQuickBtnClick(); }, true);
}

void SingleLevelRewardPlane::OnEnable() { RefreshUI(); }

// Falls back to the compact view, so the panel is not tall when it is next enabled.
void SingleLevelRewardPlane::OnDisable() {
  if (_currentType != rewardType::detail) return;
  _currentType = rewardType::quick;
  RefreshUI();
}

void SingleLevelRewardPlane::OnDetailBtnClick() {
  if (_currentType == rewardType::detail) return;
  _currentType = rewardType::detail;
  RefreshUI();
}

void SingleLevelRewardPlane::OnQuickBtnClick() {
  if (_currentType != rewardType::detail) return;
  _currentType = rewardType::quick;
  RefreshUI();
}

// The unlock level itself already opens the box: at level 7 a box with unlock level 7 is not
// locked.
bool SingleLevelRewardPlane::BoxLocked(int unlockLevel) const {
  return GamePlayData::Instance().CurrentSingleLevel() < unlockLevel;
}

bool SingleLevelRewardPlane::BoxRewardGot(int boxId) const { return ArchiveData::GetInstance().GetRewardBox(boxId); }

float SingleLevelRewardPlane::ProgressFill(int level, const std::vector<int>& u) {
  if (u.empty() || level < u.front()) return 0;
  // Each gap between unlock levels is a quarter of the bar, so five levels fill it exactly. For 3,
  // 7, 12, 30 and 60, level 9 lies in the second gap: 0.25 + 0.25 * 2 / 5 = 0.35. The divisor is
  // above zero, because a gap is reached only when the level is at or past its start and below its
  // end.
  for (std::size_t k = 0; k + 1 < u.size(); ++k)
    if (level < u[k + 1]) return 0.25f * float(k) + 0.25f * float(level - u[k]) / float(u[k + 1] - u[k]);
  return 1;
}

void SingleLevelRewardPlane::RefreshUI() {
  const bool detail = _currentType == rewardType::detail;
  // Open hints and messages close on each redraw, so none is left over from the previous view or
  // box.
  Show(_firstClickTurtoise, false);
  if (detail)
    for (auto& m : _detailMessageLsit) Show(m, false);
  Show(_quickMessage, false);
  Show(_detailClickBtn, !detail);
  Show(_quickClickBtn, detail);
  if (_bgRect) {
    // Only the height changes with the view; the width stays as laid out.
    engine::Vector2 size = _bgRect->sizeDelta();
    _bgRect->SetSizeDelta({size.x, detail ? maxHeight : minHeight});
  }
  GamePlayData& d = GamePlayData::Instance();
  const int level = d.CurrentSingleLevel();
  if (_totalLevelProgressText)
    _totalLevelProgressText->SetText(std::to_string(level) + "/" + std::to_string(d.level2LevelInfo.size()));
  if (_progressFill) _progressFill->SetFillAmount(ProgressFill(level, _rewardUnLockLevel));
  Show(_quickBtnPlane, !detail);
  Show(_detailsPlane, detail);
  const int boxes = int(_rewardUnLockLevel.size());
  // The compact view takes the first unclaimed box, even if it is still locked, and the last box
  // once all are claimed. With boxes 0 and 1 claimed it shows box 2, whose default unlock level is
  // 12.
  quickIndex = boxes > 0 ? boxes - 1 : 0;
  for (int i = 0; i < boxes; ++i)
    if (!BoxRewardGot(i)) {
      quickIndex = i;
      break;
    }
  engine::Material* grey = ResourceManager::GetInstance().GetGrayMaterial();
  if (_quickBtn && quickIndex < boxes) {
    // The box behind this button can change with each redraw, so the old handler goes before the
    // new one is added. The box number is captured by value and stays fixed for that handler.
    _quickBtn->onClick().RemoveAllListeners();
    const int box = quickIndex;
    EventTriggerListener::OnClickAddListener(_quickBtn.get(), [this, box] { OnClickRewardBoxBtn(box); }, true);
    if (_quickLevelText) _quickLevelText->SetText(std::to_string(_rewardUnLockLevel[std::size_t(box)]));
    if (_quickBtnImg) {
      if (std::size_t(box) < _boxSpriteList.size()) _quickBtnImg->SetSprite(_boxSpriteList[std::size_t(box)].get());
      _quickBtnImg->SetMaterial(BoxRewardGot(boxes - 1) ? grey : nullptr);
    }
    // The effect marks a box that can be claimed now: open and not yet taken.
    Show(_quickBtnEffect, !BoxLocked(_rewardUnLockLevel[std::size_t(box)]) && !BoxRewardGot(box));
  }
  for (std::size_t i = 0; i < _rewardBoxBtnList.size() && int(i) < boxes; ++i) {
    // In the tall view a button keeps its box for good, so it is bound on the first redraw only.
    // Binding again would make one tap run the handler several times.
    if (firstTime) {
      const int box = int(i);
      EventTriggerListener::OnClickAddListener(_rewardBoxBtnList[i].get(), [this, box] { OnClickRewardBoxBtn(box); }, true);
    }
    if (i < _rewardBoxTextList.size() && _rewardBoxTextList[i]) _rewardBoxTextList[i]->SetText(std::to_string(_rewardUnLockLevel[i]));
    const bool got = BoxRewardGot(int(i));
    if (i < _rewardBoxImageList.size() && _rewardBoxImageList[i]) _rewardBoxImageList[i]->SetMaterial(got ? grey : nullptr);
    if (i < _rewardBoxEffectList.size()) Show(_rewardBoxEffectList[i], !got && !BoxLocked(_rewardUnLockLevel[i]));
  }
  firstTime = false;
}

// A box pays out once: the claim is stored before the weapon is given, and a later tap finds it
// claimed and only toggles the message. Numbers outside the unlock list are ignored.
void SingleLevelRewardPlane::OnClickRewardBoxBtn(int boxId) {
  if (boxId < 0 || boxId >= int(_rewardUnLockLevel.size())) return;
  if (BoxLocked(_rewardUnLockLevel[std::size_t(boxId)]) || BoxRewardGot(boxId)) {
    ShowMessage(boxId);
    return;
  }
  ArchiveData& archive = ArchiveData::GetInstance();
  GamePlayData& d = GamePlayData::Instance();
  // Claiming any box also settles the first-time hint, so Start does not show it again.
  archive.SetFirstRewardBtnTip();
  archive.SetRewardBox(boxId);
  // With the default lists, box 2 gives weapon 6.
  const int weaponId = std::size_t(boxId) < _rewardWeaponIDList.size() ? _rewardWeaponIDList[std::size_t(boxId)] : 0;
  d.AddOwnedWeaponId(weaponId);
  // Owned and equipped, with its scope, in the same frame, so one settings write keeps them together.
  if (auto weapon = d.GetPackageItemInfoByTypeAndId(PackageItemType::Weapon, weaponId)) {
    d.SetCurrentEquipWeaponId(weapon->itemId);
    d.SetCurrentEquipScopeID(weapon->ScopeId);
  }
  // The package window is pushed first so that the lookup can find it, then it is set to the owned
  // weapons, where the new one belongs.
  if (UIMainController::instance) {
    UIMainController::instance->Push(UIType::Package);
    if (UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::Package))
      if (auto* package = w->GetComponent<Package>()) {
        package->targetGoodsType = GoodsType::Owned;
        package->UpdatePackageItemType(PackageItemType::Weapon);
      }
  }
  // Redraws the claimed box in grey and moves the compact view on to the next unclaimed one.
  RefreshUI();
}

void SingleLevelRewardPlane::ShowMessage(int boxId) {
  if (_currentType == rewardType::detail) {
    for (std::size_t i = 0; i < _detailMessageLsit.size(); ++i) {
      auto& m = _detailMessageLsit[i];
      if (!m) continue;
      // A second tap on the same box closes its message, and a tap on another box closes this one
      // and opens its own, so at most one is open.
      m->SetActive(int(i) == boxId ? !m->activeSelf() : false);
    }
    return;
  }
  // The compact view has one message panel for all boxes, so its picture is set to the weapon of
  // the box that was tapped.
  if (_quickMessage) _quickMessage->SetActive(!_quickMessage->activeSelf());
  const int weaponId = std::size_t(boxId) < _rewardWeaponIDList.size() ? _rewardWeaponIDList[std::size_t(boxId)] : 0;
  if (auto weapon = GamePlayData::Instance().GetPackageItemInfoByTypeAndId(PackageItemType::Weapon, weaponId))
    if (_qucikMessageImg) _qucikMessageImg->SetSprite(ResourceManager::GetInstance().GetPackageItemSprite(weapon->spriteName));
}

// The numbers have to match the enum's own values, because _currentType is a registered field of
// this type.
ENGINE_REGISTER_ENUM(SingleLevelRewardPlane::rewardType, {{"quick", 0}, {"detail", 1}});
ENGINE_REGISTER_COMPONENT(SingleLevelRewardPlane, [](auto& t) {
  using P = SingleLevelRewardPlane;
  // The string is the registered name and is separate from the member. Renaming a member such as
  // _detailMessageLsit alone leaves the registered name as it was.
  t.template Base<engine::Component>()
      .Field("_currentType", &P::_currentType)
      .Field("_rewardUnLockLevel", &P::_rewardUnLockLevel)
      .Field("_rewardWeaponIDList", &P::_rewardWeaponIDList)
      .Field("maxHeight", &P::maxHeight)
      .Field("minHeight", &P::minHeight)
      .Field("_bgRect", &P::_bgRect)
      .Field("_totalLevelProgressText", &P::_totalLevelProgressText)
      .Field("_progressFill", &P::_progressFill)
      .Field("_quickBtnPlane", &P::_quickBtnPlane)
      .Field("_detailsPlane", &P::_detailsPlane)
      .Field("_quickBtn", &P::_quickBtn)
      .Field("_quickBtnImg", &P::_quickBtnImg)
      .Field("_quickLevelText", &P::_quickLevelText)
      .Field("_quickBtnEffect", &P::_quickBtnEffect)
      .Field("_quickMessage", &P::_quickMessage)
      .Field("_qucikMessageImg", &P::_qucikMessageImg)
      .Field("_detailClickBtn", &P::_detailClickBtn)
      .Field("_quickClickBtn", &P::_quickClickBtn)
      .Field("_rewardBoxBtnList", &P::_rewardBoxBtnList)
      .Field("_rewardBoxImageList", &P::_rewardBoxImageList)
      .Field("_rewardBoxEffectList", &P::_rewardBoxEffectList)
      .Field("_rewardBoxTextList", &P::_rewardBoxTextList)
      .Field("_detailMessageLsit", &P::_detailMessageLsit)
      .Field("_boxSpriteList", &P::_boxSpriteList)
      .Field("_firstClickTurtoise", &P::_firstClickTurtoise);
});
