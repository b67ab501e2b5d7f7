#pragma once
// The shooter rig: a yaw root, a pitch pivot (the root's first child), the weapon model with its
// scope, the gun and the rig's cameras. It plays the weapon animation of each state, swaps the
// weapon, scope and bullet on the equipment events, and (for a computer opponent) turns and fires.
#include <memory>

#include "data/PackageItemInfo.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "round/PlayerState.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
namespace ui {
class Image;
}
}  // namespace engine
class GunFireControl;
class PlayerDragCode;
class ScopeViewUV;

class LocalPlayer : public engine::Behaviour {
 public:
  /// This is the opponent's rig.
  bool isNetworkPlayer = false;
  /// Driven by the computer.
  bool isAI = false;
  bool isStartRotate = false;
  PlayerState _playerState = PlayerState::Prepare;
  /// Animator of the current weapon model.
  engine::Ref<engine::Animator> _localPlayerAnimator;
  /// The fire mark inside the scope.
  engine::Ref<engine::ui::Image> _fireStar;
  std::shared_ptr<PackageItemInfo> currentWeaponInfo, currentScopeInfo, currentBulletInfo;
  engine::Ref<engine::GameObject> _currentWeapon;
  engine::Ref<ScopeViewUV> _currentScope;
  int weaponId = 1, scopeId = 1, bulletId = 1;
  engine::Ref<engine::Transform> _currentWeaponParent;
  engine::Ref<engine::Transform> _currentScopeParent;
  engine::Ref<engine::Transform> _currentFireTrans;
  /// Plays the intro camera move.
  engine::Ref<engine::Animator> _cameraAni;
  engine::Ref<GunFireControl> gunFireInstance;
  engine::Ref<PlayerDragCode> _dragCode;

  // Computer turning (duels).
  float angleSpeed = 0.05f;
  engine::Vector3 aiLookTarget{0, 0, 0};
  bool selfRotateAi = false;
  float speeds = 0.06f;
  float maxX = 3.2f, maxY = 3.2f;
  bool isHeadShoot = false;
  bool _isCanStartFire = false;
  engine::Vector3 _fireTargetPosition{0, 0, 0};

  PlayerState playerState() const { return _playerState; }
  /// A new value is stored and its animation played; the same value does nothing.
  void SetPlayerState(PlayerState state);

  /// Brings the carried equipment in line with the wanted ids.
  void CheckIsChangedPackageItem();
  void OnWeaponChanged(int itemId, bool isNet);
  void OnScopeChanged(int itemId, bool isNet);
  void OnBulletChanged(int itemId, bool isNet);
  /// The weapon's loading clip (its controller's first clip) length / 1.5.
  float GetLoadingAnimationCostTime() const;
  /// Opponent only: the gun camera takes the opponent's view of its gun.
  void ChangeNetworkPlayerCameraRotation();
  /// Finds the drag handler (keeping the known one when none is found) and unlocks aiming.
  void CanDrag();

  /// The pitch pivot (first child of the root).
  engine::Transform* pivot() const;

  /// Computer: starts (or stops) turning toward `target` and the idle wobble.
  void SetIsStartRotate(bool isStart, engine::Vector3 target);
  /// Computer: fires at `target` at once for a head shot, else once the turn has reached it.
  void SetIsCanStartFire(bool isCan, engine::Vector3 target);
  /// Re-draws the wobble rates (every second while the computer aims).
  void ChangeMoveSpeed();
  /// A wobble rate: 3.2 to `max` degrees a second, negative with odds 5 in 9.
  static float DrawMoveSpeed(float max);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void PlayStateAnimation();
  void TakeScope();
};
