#pragma once
// The range's shooter rig, for the player and for the computer opponent of a battle. Each shot runs
// as a cycle: wait, raise the rifle and zoom, aim, fire, follow the bullet in slow motion, show the
// hit, reload. The human turns the view by dragging and shoots by holding and letting go; the
// computer aims for a few seconds and scores by its odds.
#include <memory>

#include "app/toolkit/Tav_ComponentSingletonObject.h"
#include "legacy/FireData.h"
#include "legacy/RangeEvent.h"
#include "platform/engine/Math.h"

namespace engine {
class AudioSource;
class Camera;
class Transform;
}  // namespace engine
class ShootingBullet;
class ShootingGun;
class ShootingRedDot;
class Tav_TweenRuntime;

class ShootingPlayerController : public Tav_ComponentSingletonObject<ShootingPlayerController> {
 public:
  enum class PlayerStatus { Load = 0, Wait = 1, ToAim = 2, Aim = 3, Fire = 4, BulletFly = 5, ShowHitPos = 6, LoadBullet = 7 };

  RangeEvent<PlayerStatus> onPlayerStatusChange;
  RangeEvent<const FireData&> onFire;
  RangeEvent<> onResetPlayer;

  PlayerStatus status = PlayerStatus::Wait;
  /// Templates; the arsenal's choices replace them.
  engine::Ref<ShootingGun> gun;
  engine::Ref<ShootingRedDot> redDot;
  engine::Ref<ShootingBullet> bullet;
  /// Played while the rifle comes up.
  engine::Ref<engine::AudioSource> breatheAudio;
  engine::Ref<ShootingGun> m_gunController;
  engine::Ref<ShootingRedDot> m_redDot;
  /// The child "Gun" that holds the gun.
  engine::Ref<engine::Transform> gunRoot;
  engine::Ref<engine::Camera> m_mainCamera, m_gunCamera, m_redDotCamera;
  engine::Ref<ShootingBullet> currentFireBullet;
  std::shared_ptr<FireData> fireData;
  bool m_isAIControl = false;
  bool isRotateView = false;
  /// Normal field of view (degrees).
  float standardField = 45;
  /// Narrowest field of view (degrees).
  float maxZoom = 14;
  /// Longest human aim (seconds).
  float aimTime = 20;
  /// The computer's aim (drawn for each of its shots).
  float aiAimTime = 5;
  double aimStartTime = 0;
  bool m_useClearWind = false, m_useMaxZoom = false, m_useScoreBouns = false;
  engine::Vector3 inputMousePosition{0, 0, 0}, changeValue{0, 0, 0};
  float rotateViewX = 0, rotateViewY = 0;

  void SetStatus(PlayerStatus s);
  /// Stops every sequence and puts the rig, cameras, gun and sight back at rest, waiting.
  void ResetPlayer();
  /// The human presses to aim.
  void Aim();
  /// The computer's turn.
  void AIAim();
  void Fire();
  void AIFire();
  void RotateView();
  bool PointerOverUI() const;
  /// The human shot along the view (bent by the wind), through puncture targets.
  std::shared_ptr<FireData> GetFrieData();
  /// The computer's shot: a drawn ring on the first target that has it.
  std::shared_ptr<FireData> GetBattleFireData();
  /// The computer's drawn score (12, 10, 9, 8 or 7), better on higher levels.
  int GetAIFireRing() const;
  /// The drawn score for level number `levelId`.
  static int AIFireRingFor(float levelId, float r);

  ShootingGun* gunController() const { return m_gunController.get(); }
  ShootingRedDot* redDotController() const { return m_redDot.get(); }
  engine::Camera* mainCamera() const { return m_mainCamera.get(); }
  engine::Camera* gunCamera() const { return m_gunCamera.get(); }
  engine::Camera* redDotCamera() const { return m_redDotCamera.get(); }
  bool isAIControl() const { return m_isAIControl; }
  bool isPlayerControlStatus() const {
    return status == PlayerStatus::Wait || status == PlayerStatus::ToAim || status == PlayerStatus::Aim;
  }
  /// Fraction of the aim time left.
  float getAimValue() const;
  bool useClearWind() const { return m_useClearWind; }
  void SetUseClearWind(bool on) { m_useClearWind = on; }
  bool useMaxZoom() const { return m_useMaxZoom; }
  void SetUseMaxZoom(bool on) { m_useMaxZoom = on; }
  bool useScoreBouns() const { return m_useScoreBouns; }
  void SetUseScoreBouns(bool on) { m_useScoreBouns = on; }
  /// The field of view the zoom goes to with the current sight and boosters.
  float TargetFieldOfView() const;

  void Awake() override;
  void Update() override;

 private:
  engine::Routine RaiseRifle(bool isAI);
  engine::Routine WaitOnly(float seconds);
  engine::Routine ShowHit(float duration);
  void EnterBulletFly();
  void EnterShowHitPos();
  void UpdateBulletFly();
  static void TweenOff(Tav_TweenRuntime* tween);
  static Tav_TweenRuntime* TweenOf(engine::Component* c);
  void PlayBreathing(bool on);
  engine::Vector3 firePoint() const;
};
