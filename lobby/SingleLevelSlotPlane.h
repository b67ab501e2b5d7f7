#pragma once
// The try-weapon slot machine beside the map: a reel of the weapons and bullets the player does
// not own, turning slowly; after a watched video it spins for 5 s and stops on one of them, lent
// (not given) for the next level the player starts. The loan is cleared whenever the machine is
// shown again, so one spin per showing.
#include <array>
#include <memory>
#include <vector>

#include "data/GamePlayData.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tweener.h"

namespace engine {
class Animator;
class Sprite;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

class SingleLevelSlotPlane : public engine::Behaviour {
 public:
  enum class SlotType { Null = 0, Idle = 1, Rotate = 2, Finish = 3 };

  SlotType _currentType = SlotType::Idle;
  /// The reel's cells in list order top, middle, bottom; each sits in its own moving parent.
  std::vector<engine::Ref<engine::ui::Image>> _slotSpriteList;
  float _eachIdleMoveTime = 1;
  float _eachRotateMoveTime = 0.05f;
  engine::Ref<engine::ui::Button> _watchSlotMovieBtn;
  float _slotRotateTime = 5;
  engine::Ref<engine::GameObject> choiceObj;

  PackageItemList _tryWeaponList;
  std::vector<engine::Ref<engine::Sprite>> _tryWeaponSpriteList;
  float _moveY = 85;
  float _slotMoveSpeed = 1;
  std::vector<engine::Vector3> _tweenerMovePoY;
  std::array<tween::Tweener, 3> idleAnimation;
  float _slotRotateSpend = 0;
  std::shared_ptr<PackageItemInfo> _slotReward;
  engine::Ref<engine::Animator> _slotEndAni;
  bool isChange = true;
  int spriteId = 2;

  void OnClickMovie();
  /// Draws the prize and starts the spin.
  void StartRotateSlot();
  /// The same for a given draw `r` (0..99): 70 or less lends a weapon, 71 or more a bullet.
  void StartRotateSlot(int r);
  static PackageItemType PrizeKind(int r) { return r <= 70 ? PackageItemType::Weapon : PackageItemType::Bullet; }
  void FinishRotate();
  void ShowEffect();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void LoadIcons();
  void Step();
  void EndStep(engine::ui::Image* cell);
  void KillSteps();
  void ShowIcon(engine::ui::Image* cell, engine::Sprite* icon);
};
