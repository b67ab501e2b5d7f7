/*
 * Runs the reel as a chain of short tweens: OnEnable resets the state and starts the first step,
 * and the end of one step starts the next through EndStep until KillSteps breaks the chain. A
 * finished rewarded video draws the prize at once, before the reel speeds up, so the spin is
 * display only. Update then counts the spin time and hands over to FinishRotate, which puts the
 * prize in the middle cell and schedules ShowEffect. _currentType decides what Update does, and
 * _slotSpriteList is kept in top-to-bottom order while the cells wrap around.
 */
#include "lobby/SingleLevelSlotPlane.h"

#include <algorithm>
#include <string>

#include "app/events/EventTriggerListener.h"
#include "app/sound/AudioManager.h"
#include "app/utility/ResourceManager.h"
#include "data/ArchiveData.h"
#include "economy/AdIronSourcesManager.h"
#include "lobby/LobbyNotice.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/Tweens.h"

namespace {
// What moves is the parent, not the image, so resizing an icon in ShowIcon leaves the reel's
// positions alone.
engine::Transform* Holder(engine::ui::Image* cell) { return cell ? cell->transform()->parent() : nullptr; }
}  // namespace

void SingleLevelSlotPlane::Awake() {
  _moveY = 85;
  _slotEndAni = GetComponent<engine::Animator>();
  _tweenerMovePoY.clear();
  // Rest positions are kept by list index, with a zero vector for a missing cell so that later
  // indices still match.
  for (auto& cell : _slotSpriteList) {
    engine::Transform* h = Holder(cell.get());
    _tweenerMovePoY.push_back(h ? h->localPosition() : engine::Vector3(0, 0, 0));
  }
  EventTriggerListener::OnClickAddListener(_watchSlotMovieBtn.get(), [this] { OnClickMovie(); }, true);
}

void SingleLevelSlotPlane::OnEnable() {
  spriteId = 2;
  isChange = true;
  _currentType = SlotType::Idle;
  // The list may have been rotated since Awake. That does no harm: whichever cell is now first
  // takes the top position, the second the middle one, and so on.
  for (std::size_t i = 0; i < _slotSpriteList.size() && i < _tweenerMovePoY.size(); ++i)
    if (engine::Transform* h = Holder(_slotSpriteList[i].get())) h->SetLocalPosition(_tweenerMovePoY[i]);
  ArchiveData& archive = ArchiveData::GetInstance();
  // Zero in both ids ends the earlier loan; StartRotateSlot writes one of them again.
  archive.SetTryBulletID(0);
  archive.SetTryWeaponID(0);
  _slotReward.reset();
  if (choiceObj) choiceObj->SetActive(false);
  LoadIcons();
  _currentType = SlotType::Idle;
  // Step reads the speed when it builds the tweens, so it must be set before the call.
  _slotMoveSpeed = _eachIdleMoveTime;
  Step();
}

void SingleLevelSlotPlane::OnDisable() { KillSteps(); }

void SingleLevelSlotPlane::KillSteps() {
  for (auto& t : idleAnimation) t.Kill();
}

// The icons of what the player does not own, shuffled. A player who owns everything still sees a
// turning reel: of every weapon and bullet.
void SingleLevelSlotPlane::LoadIcons() {
  _tryWeaponSpriteList.clear();
  GamePlayData& d = GamePlayData::Instance();
  _tryWeaponList = d.TryWeaponDictionary();
  // The fallback goes into this copy. _tryWeaponList stays as it came, because StartRotateSlot
  // draws the prize from it.
  PackageItemList shown = _tryWeaponList;
  if (shown.empty())
    for (PackageItemType kind : {PackageItemType::Weapon, PackageItemType::Bullet}) {
      auto it = d.packType2PackaItemInfo.find(kind);
      if (it != d.packType2PackaItemInfo.end()) shown.insert(shown.end(), it->second.begin(), it->second.end());
    }
  for (const auto& item : shown)
    _tryWeaponSpriteList.emplace_back(ResourceManager::GetInstance().GetPackageItemSprite(item->spriteName));
  // Each position swaps with one drawn from all but the last; with fewer than two there is no draw.
  const int count = int(_tryWeaponSpriteList.size());
  if (count < 2) return;
  for (int i = 0; i < count; ++i) {
    // The upper bound is exclusive: with five icons the draw is 0 to 3.
    int j = engine::Random::Range(0, count - 1);
    if (j != i) std::swap(_tryWeaponSpriteList[std::size_t(i)], _tryWeaponSpriteList[std::size_t(j)]);
  }
}

void SingleLevelSlotPlane::ShowIcon(engine::ui::Image* cell, engine::Sprite* icon) {
  if (!cell) return;
  cell->SetSprite(icon);
  // The cell's first child, if it has an image, shows the same icon and has to change with it.
  if (cell->transform()->childCount() > 0)
    if (auto* inner = cell->transform()->GetChild(0)->gameObject()->GetComponent<engine::ui::Image>()) inner->SetSprite(icon);
  // The size follows the sprite's name: one containing "Bullet" gets 128 a side, anything else, a
  // null icon included, gets 256.
  const bool bullet = icon && icon->name().find("Bullet") != std::string::npos;
  const float side = bullet ? 128.f : 256.f;
  cell->rectTransform()->SetSizeDelta({side, side});
}

// Moves the three holders down by _moveY together. The duration is fixed here, so a new
// _slotMoveSpeed counts from the next step: a spin that begins in the middle of a one-second idle
// step lets that step run out first.
void SingleLevelSlotPlane::Step() {
  for (std::size_t i = 0; i < _slotSpriteList.size() && i < idleAnimation.size(); ++i) {
    engine::ui::Image* cell = _slotSpriteList[i].get();
    engine::Transform* h = Holder(cell);
    if (!h) continue;
    auto step = tween::LocalMoveY(h, h->localPosition().y - _moveY, _slotMoveSpeed).SetEase(tween::Ease::Linear);
    // The three tweens last equally long, so the bottom one alone reports the end; a handler on
    // each would start three new rounds per step.
    if (i == 2) {
      engine::Ref<SingleLevelSlotPlane> self(this);
      engine::Ref<engine::ui::Image> bottom(cell);
      step.OnComplete([self, bottom] {
        if (self && bottom) self->EndStep(bottom.get());
      });
    }
    idleAnimation[i] = step;
  }
}

// Every second step the bottom cell has left the window: it wraps to the top with the next icon.
void SingleLevelSlotPlane::EndStep(engine::ui::Image* cell) {
  // isChange starts true, so the first step after OnEnable already wraps a cell, and after that
  // steps 3, 5, 7 and so on.
  if (isChange) {
    isChange = false;
    if (!_tryWeaponSpriteList.empty()) {
      // Goes back to 0 after the last icon. With five icons and the starting value 2, the wraps
      // show 3, 4, 0, 1.
      spriteId = spriteId + 1 >= int(_tryWeaponSpriteList.size()) ? 0 : spriteId + 1;
      ShowIcon(cell, _tryWeaponSpriteList[std::size_t(spriteId)].get());
    }
    if (engine::Transform* h = Holder(cell)) {
      engine::Vector3 p = h->localPosition();
      // A cell wraps once in three wraps, which is six steps. It has then fallen 6 * 85 = 510,
      // exactly what is added here, so the reel never drifts.
      h->SetLocalPosition({p.x, p.y + 6 * _moveY, p.z});
    }
    // Top, middle, bottom becomes bottom, top, middle: the wrapped cell is now first, and index 2
    // is again the lowest cell, as Step expects.
    if (_slotSpriteList.size() == 3) std::rotate(_slotSpriteList.begin(), _slotSpriteList.begin() + 2, _slotSpriteList.end());
  } else {
    isChange = true;
  }
  Step();
}

void SingleLevelSlotPlane::Update() {
  // The button shows in Idle only, which keeps a second video from being started during or after a
  // spin.
  if (_watchSlotMovieBtn) _watchSlotMovieBtn->gameObject()->SetActive(_currentType == SlotType::Idle);
  if (_currentType == SlotType::Rotate) {
    _slotMoveSpeed = _eachRotateMoveTime;
    _slotRotateSpend += engine::Time::deltaTime();
    // At the default 5 s and 0.05 s a step, a spin is roughly 100 steps.
    if (_slotRotateSpend >= _slotRotateTime) FinishRotate();
  } else if (_currentType == SlotType::Idle) {
    _slotMoveSpeed = _eachIdleMoveTime;
  }
}

void SingleLevelSlotPlane::OnClickMovie() {
  AdIronSourcesManager* ads = AdIronSourcesManager::instance;
  if (ads && ads->_rewardedVideoLoaded) {
    engine::Ref<SingleLevelSlotPlane> self(this);
    // The answer comes after the video, when this object may be gone, hence the Ref. A video
    // broken off starts nothing.
    ads->ShowRewardVedio([self](bool finished) {
      if (self && finished) self->StartRotateSlot();
    });
    return;
  }
  ShowLobbyNotice(4, true);
}

void SingleLevelSlotPlane::StartRotateSlot() { StartRotateSlot(engine::Random::Range(0, 100)); }

void SingleLevelSlotPlane::StartRotateSlot(int r) {
  GamePlayData& d = GamePlayData::Instance();
  // 0 to 70 gives a weapon and 71 to 99 a bullet, so 71 draws in 100 lend a weapon.
  const PackageItemType kind = PrizeKind(r);
  PackageItemList unowned;
  for (const auto& item : _tryWeaponList)
    if (item->packageType == kind) unowned.push_back(item);
  const int id = d.GetPackageItemId(unowned);
  // The loan is stored before the reel spins, so it does not depend on the spin reaching its end.
  if (kind == PackageItemType::Weapon) ArchiveData::GetInstance().SetTryWeaponID(id);
  else ArchiveData::GetInstance().SetTryBulletID(id);
  _slotReward = d.GetPackageItemInfoByTypeAndId(kind, id);
  _currentType = SlotType::Rotate;
  _slotRotateSpend = 0;
  if (AudioManager::instance) {
    // The music stays paused until ShowEffect starts it again.
    AudioManager::instance->PauseBackgroundMusic();
    AudioManager::instance->PlayEffect(SoundType::Sound_LuckDraw);
  }
}

void SingleLevelSlotPlane::FinishRotate() {
  // Comes first: a step still running would go on moving the holders after they are put back, and
  // its end would start another.
  KillSteps();
  for (std::size_t i = 0; i < _slotSpriteList.size() && i < _tweenerMovePoY.size(); ++i)
    if (engine::Transform* h = Holder(_slotSpriteList[i].get())) h->SetLocalPosition(_tweenerMovePoY[i]);
  _slotRotateSpend = 0;
  _currentType = SlotType::Finish;
  // Index 1 is the middle cell, where the prize is shown. Without a reward it keeps the icon it
  // has.
  if (_slotReward && _slotSpriteList.size() > 1)
    ShowIcon(_slotSpriteList[1].get(), ResourceManager::GetInstance().GetPackageItemSprite(_slotReward->spriteName));
  if (_slotEndAni) _slotEndAni->Play("EndSlot", 0, 0.f);
  // choiceObj and the result sound wait 1.333 s, counted from the start of the end animation.
  Invoke("ShowEffect", 1.333f, [this] { ShowEffect(); });
}

void SingleLevelSlotPlane::ShowEffect() {
  if (AudioManager::instance) {
    AudioManager::instance->PlayEffect(SoundType::Sound_LuckDrawResult);
    AudioManager::instance->PlayBackgroundMusic();
  }
  if (choiceObj) choiceObj->SetActive(true);
}

ENGINE_REGISTER_ENUM(SingleLevelSlotPlane::SlotType, {{"Null", 0}, {"Idle", 1}, {"Rotate", 2}, {"Finish", 3}});
ENGINE_REGISTER_COMPONENT(SingleLevelSlotPlane, [](auto& t) {
  using P = SingleLevelSlotPlane;
  t.template Base<engine::Component>()
      .Field("_currentType", &P::_currentType)
      .Field("_slotSpriteList", &P::_slotSpriteList)
      .Field("_eachIdleMoveTime", &P::_eachIdleMoveTime)
      .Field("_eachRotateMoveTime", &P::_eachRotateMoveTime)
      .Field("_watchSlotMovieBtn", &P::_watchSlotMovieBtn)
      .Field("_slotRotateTime", &P::_slotRotateTime)
      .Field("choiceObj", &P::choiceObj);
});
