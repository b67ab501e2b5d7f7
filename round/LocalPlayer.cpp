/*
 * Runs one shooter rig, the player's own or the opponent's, from equipment to aim. Equipment
 * changes arrive as bus events or through CheckIsChangedPackageItem; the weapon handler builds the
 * model and takes the animator, fire point and scope from it, so the scope handler first makes
 * sure a weapon was built. SetPlayerState turns a state change into weapon animation and, for
 * Prepare, resets the facing. For a computer opponent, SetIsStartRotate stores where to look,
 * SetIsCanStartFire fires a head shot itself or stores the shot, and Update turns the root and
 * fires a stored shot on arrival.
 */
#include "round/LocalPlayer.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/sound/AudioManager.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "data/GamePlayData.h"
#include "match/NetworkMatchPlayerInfo.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/AnimationClip.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/render/AnimatorController.h"
#include "platform/engine/ui/Image.h"
#include "round/GameManager.h"
#include "round/GamingPlane.h"
#include "round/GunFireControl.h"
#include "round/PlayerDragCode.h"
#include "round/ScopeViewUV.h"
#include "round/WeaponType.h"

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

/// The item record of `id`; a stale or unknown id (a stored one, or an opponent's) falls back to
/// the first item of the kind.
std::shared_ptr<PackageItemInfo> Record(PackageItemType kind, int id) {
  GamePlayData& data = GamePlayData::Instance();
  if (auto info = data.GetPackageItemInfoByTypeAndId(kind, id)) return info;
  engine::Log::Error("No item " + std::to_string(id) + " of kind " + std::to_string(int(kind)) + "; using item 1");
  // Item 1 can be missing as well, so the result may be null and each caller tests it.
  return data.GetPackageItemInfoByTypeAndId(kind, 1);
}

void SetLayerRecursively(engine::GameObject* go, int layer) {
  go->VisitSubtree(true, [layer](engine::GameObject* o) {
    o->SetLayer(layer);
    return true;
  });
}
}  // namespace

// Null while the root has no child; callers then leave out the pitch part of their turn.
engine::Transform* LocalPlayer::pivot() const {
  return transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
}

void LocalPlayer::Awake() {
  _currentWeaponParent = GameUtility::FindDeepChild(gameObject(), "CurrentWeaponParent");
  gunFireInstance = GetComponent<GunFireControl>();
  _cameraAni = GetComponent<engine::Animator>();
  // The field starts as Prepare, so this does something only when another value was put in before
  // Awake.
  if (_playerState != PlayerState::Prepare) SetPlayerState(PlayerState::Prepare);
}

void LocalPlayer::OnEnable() {
  EventManager& bus = Bus();
  bus.AddEventListener(EventStringEnum::OnSelectedWeaponChanged, this, &LocalPlayer::OnWeaponChanged);
  bus.AddEventListener(EventStringEnum::OnSelectedScopeChanged, this, &LocalPlayer::OnScopeChanged);
  bus.AddEventListener(EventStringEnum::OnSelectedBulletChanged, this, &LocalPlayer::OnBulletChanged);
}

// Must mirror OnEnable entry for entry, or a disabled rig would go on changing its equipment.
void LocalPlayer::OnDisable() {
  EventManager& bus = Bus();
  bus.RemoveEventListener(EventStringEnum::OnSelectedWeaponChanged, this, &LocalPlayer::OnWeaponChanged);
  bus.RemoveEventListener(EventStringEnum::OnSelectedScopeChanged, this, &LocalPlayer::OnScopeChanged);
  bus.RemoveEventListener(EventStringEnum::OnSelectedBulletChanged, this, &LocalPlayer::OnBulletChanged);
}

void LocalPlayer::Start() {
  // The opponent's rig plays no intro move and does not unlock dragging.
  if (isNetworkPlayer) return;
  if (_cameraAni) _cameraAni->SetTrigger(engine::SceneManager::GetActiveScene().name == "Scene3" ? "special" : "normal");
  // Aiming unlocks 10/3, about 3.33, seconds after the start.
  Invoke("CanDrag", 10.f / 3.f, &LocalPlayer::CanDrag);
}

void LocalPlayer::OnDestroy() {}

void LocalPlayer::SetPlayerState(PlayerState state) {
  if (state == _playerState) return;
  _playerState = state;
  PlayStateAnimation();
}

void LocalPlayer::PlayStateAnimation() {
  engine::Animator* weapon = _localPlayerAnimator.get();
  switch (_playerState) {
    case PlayerState::Prepare: {
      isStartRotate = false;
      selfRotateAi = false;
      if (weapon) {
        weapon->Play("Idle");
        weapon->Play("PrepareIdle");
      }
      GameManager* gm = GameManager::Instance.get();
      // Without a round there is no stored rotation to return to, so the rig keeps its facing.
      if (!gm) break;
      // Every shot starts from the spawn facing: the root's own turn is the aim's yaw.
      transform()->SetRotation(engine::quat::Identity());
      // The opponent's stored rotation goes on the root and replaces the identity just set. The
      // player's goes on the pivot, so the root stays at identity.
      if (isNetworkPlayer)
        transform()->SetLocalEulerAngles(gm->oldTargetModelRotation);
      else if (engine::Transform* p = pivot())
        p->SetLocalEulerAngles(gm->oldTargetModelRotation);
      break;
    }
    case PlayerState::Loading:
      if (weapon) weapon->Play("Reload");
      break;
    case PlayerState::LoadComplete:
      if (weapon) weapon->Play("Idle");
      break;
    case PlayerState::Cancel:
      if (weapon) weapon->Play("Cancel");
      if (AudioManager::instance) {
        AudioManager::instance->StopLoopEffect();
        AudioManager::instance->PlayEffect(SoundType::Sound_Cancell);
      }
      break;
    // Shooting has no case, so entering it changes the stored state and leaves the weapon's
    // animation alone.
    default: break;
  }
}

void LocalPlayer::OnWeaponChanged(int itemId, bool isNet) {
  if (isNetworkPlayer && !isNet) return;
  // Keeps the requested id even when Record falls back. If 99 is unknown, item 1 is shown but
  // weaponId stays 99, so CheckIsChangedPackageItem sees no difference the next time it is asked
  // for 99.
  weaponId = itemId;
  auto info = Record(PackageItemType::Weapon, itemId);
  // Two ids can lead to the same record through the fallback; the model in hand is then kept
  // instead of being rebuilt.
  if (!info || info == currentWeaponInfo) return;
  currentWeaponInfo = info;
  if (_currentWeapon) {
    // Off at once, so nothing below finds the old model's parts.
    _currentWeapon->SetActive(false);
    engine::Destroy(_currentWeapon.get());
    _currentWeapon.reset();
  }
  engine::GameObject* model = ResourceManager::GetInstance().GetGameWeaponItem(info->itemModelName);
  if (!model || !_currentWeaponParent) {
    engine::Log::Error("No weapon model " + info->itemModelName);
    return;
  }
  engine::GameObject* go = engine::Instantiate(model, _currentWeaponParent.get(), false);
  go->transform()->SetLocalScale({1, 1, 1});
  go->transform()->SetLocalRotation(engine::quat::Identity());
  // The weapon is drawn by the gun camera only, whatever layers its model file carries.
  SetLayerRecursively(go, _currentWeaponParent->gameObject()->layer());
  go->SetActive(true);
  // From here on every reference into the old model is replaced. _currentWeapon has to be set
  // before TakeScope, which searches it for the scope.
  _currentWeapon = go;
  _localPlayerAnimator = go->GetComponentInChildren<engine::Animator>(true);
  _currentFireTrans = GameUtility::FindDeepChild(go, "FirePosition");
  _currentScopeParent = GameUtility::FindDeepChild(go, "ScropeParent");
  // The gun keeps its own reference to the fire point, so it must be handed the new model's one
  // after each swap.
  if (gunFireInstance) gunFireInstance->_firePositionTrans = _currentFireTrans;
  // A weapon changed while the rig already carries a scope (the in-round inventory) takes the
  // new model's own scope.
  if (currentScopeInfo) TakeScope();
  auto* kind = go->GetComponentInChildren<WeaponType>(true);
  if (kind && kind->weaponT == WeaponTypes::shotgun)
    if (GamingPlane* screen = GamingPlane::Instance.get()) screen->ChangeAim(isNet);
}

void LocalPlayer::OnScopeChanged(int itemId, bool isNet) {
  if (isNetworkPlayer && !isNet) return;
  scopeId = itemId;
  auto info = Record(PackageItemType::SniperScope, itemId);
  if (!info || info == currentScopeInfo) return;
  currentScopeInfo = info;
  // weaponId starts at 1, so CheckIsChangedPackageItem makes no weapon call when weapon 1 is
  // equipped. A scope change can therefore come first, and builds the weapon here. Passing
  // isNetworkPlayer as isNet gets the call past the filter on the opponent's rig.
  if (!_currentScopeParent) OnWeaponChanged(weaponId, isNetworkPlayer);
  TakeScope();
}

// The scope is a part of the weapon model; the chosen scope record does not select a model here.
// Running it twice for one weapon finds the same parts again, which happens when OnScopeChanged
// has to build the weapon.
void LocalPlayer::TakeScope() {
  _currentScope = _currentWeapon ? _currentWeapon->GetComponentInChildren<ScopeViewUV>(true) : nullptr;
  if (!_currentScope) return;
  _currentScope->gameObject()->SetActive(true);
  _fireStar = GameUtility::FindDeepChild<engine::ui::Image>(_currentScope->gameObject(), "Image (2)");
  // The mark is shown on the player's own rig only.
  if (_fireStar) _fireStar->gameObject()->SetActive(!isNetworkPlayer);
}

void LocalPlayer::OnBulletChanged(int itemId, bool isNet) {
  if (isNetworkPlayer && !isNet) return;
  bulletId = itemId;
  currentBulletInfo = Record(PackageItemType::Bullet, itemId);
  // Passes the id of the record really found, so an unknown bullet 99 becomes 1. The raw id is
  // used only when item 1 is missing too.
  if (gunFireInstance) gunFireInstance->SetBulletPrefab(currentBulletInfo ? currentBulletInfo->itemId : itemId);
}

void LocalPlayer::CheckIsChangedPackageItem() {
  GamePlayData& data = GamePlayData::Instance();
  int w = data.CurrentEquipWeaponId(), s = data.CurrentEquipScopeID(), b = data.CurrentEquipBulletId();
  if (isNetworkPlayer) {
    auto enemy = data.GetNetworkMatchEnemyPlayerInfo();
    w = enemy->weaponId;
    s = enemy->scopeId;
    b = enemy->bulletId;
  }
  // The weapon goes first so that a scope changed in the same pass is taken from the new model and
  // not from the one about to be destroyed.
  if (weaponId != w) OnWeaponChanged(w, isNetworkPlayer);
  if (scopeId != s) OnScopeChanged(s, isNetworkPlayer);
  if (bulletId != b) OnBulletChanged(b, isNetworkPlayer);
}

float LocalPlayer::GetLoadingAnimationCostTime() const {
  engine::Animator* a = _localPlayerAnimator.get();
  engine::AnimatorController* c = a ? a->runtimeAnimatorController() : nullptr;
  if (!c) return 0;
  auto clips = c->animationClips();
  // A first clip of 3 seconds gives 2. No animator, controller or clip gives 0, so a caller
  // waiting for this time does not wait at all.
  return clips.empty() || !clips.front() ? 0.f : clips.front()->length() / 1.5f;
}

void LocalPlayer::ChangeNetworkPlayerCameraRotation() {
  if (isNetworkPlayer && gunFireInstance) gunFireInstance->SetNetworkPlayerGunCamera();
}

void LocalPlayer::CanDrag() {
  if (auto* found = engine::FindObjectOfType<PlayerDragCode>()) _dragCode = found;
  if (_dragCode) _dragCode->SetCanDrag();
}

float LocalPlayer::DrawMoveSpeed(float max) {
  // The gap between -3.2 and 3.2 keeps the wobble from ever standing nearly still. The integer
  // draw yields 1 to 9, and 1 to 5 choose the negative side.
  return engine::Random::Range(1, 10) <= 5 ? engine::Random::Range(-max, -3.2f) : engine::Random::Range(3.2f, max);
}

void LocalPlayer::ChangeMoveSpeed() {
  maxX = DrawMoveSpeed(17.f);
  maxY = DrawMoveSpeed(17.f);
}

void LocalPlayer::SetIsStartRotate(bool isStart, engine::Vector3 target) {
  angleSpeed = 0.05f;
  // Clears the wobble timers under both names, the one started below and the one Update adds, so
  // repeated calls do not stack them. Any other pending call of this rig, such as CanDrag, goes
  // too.
  CancelInvoke();
  if (isStart) {
    maxX = DrawMoveSpeed(7.f);
    maxY = DrawMoveSpeed(7.f);
    // A head shot turns at once and faster, and wobbles after arriving. Any other shot only
    // wobbles for now; its turn begins in SetIsCanStartFire.
    if (isHeadShoot) {
      angleSpeed = 0.08f;
      isStartRotate = true;
    } else {
      selfRotateAi = true;
    }
    // The first second uses the rates capped at 7 drawn above; each later draw is capped at 17.
    InvokeRepeating("ChangeMoveSpeed", 1.f, 1.f, &LocalPlayer::ChangeMoveSpeed);
  } else {
    selfRotateAi = false;
    isStartRotate = false;
  }
  aiLookTarget = target;
}

void LocalPlayer::SetIsCanStartFire(bool isCan, engine::Vector3 target) {
  _fireTargetPosition = target;
  // The head shot's turn was already started by SetIsStartRotate, so the shot leaves now, whatever
  // the rig is facing, and the stored shot is cleared so Update cannot fire it again.
  if (isCan && isHeadShoot) {
    if (gunFireInstance) gunFireInstance->NetworkPlayerFire(target);
    _isCanStartFire = false;
    _fireTargetPosition = {0, 0, 0};
    return;
  }
  // Turns toward aiLookTarget, not toward the target given here, so SetIsStartRotate must have
  // been called before. With isCan false the rig still turns but does not fire on arrival.
  isStartRotate = true;
  _isCanStartFire = isCan;
  selfRotateAi = false;
}

void LocalPlayer::Update() {
  if (!isAI) return;
  GameManager* gm = GameManager::Instance.get();
  if (gm && gm->isMiddleLeaveTheGame) return;
  float dt = engine::Time::deltaTime();
  engine::Transform* root = transform();
  if (isStartRotate) {
    engine::Vector3 dir = aiLookTarget - root->position();
    // A target at the rig's own position has no direction to look along, so it counts as reached.
    bool reached = engine::vec::Magnitude(dir) < 1e-4f;
    if (!reached) {
      // Closes a fixed share of the remaining angle each frame. At 0.05, a 30 degree turn takes
      // about 112 frames to come under the 0.1 degree limit below; at 0.08, about 69. The turn
      // only approaches the target, so the limit is what ends it.
      root->SetLocalRotation(engine::quat::Slerp(root->localRotation(), engine::quat::LookRotation(dir), angleSpeed));
      reached = engine::vec::Angle(dir, root->forward()) < 0.1f;
    }
    if (reached) {
      isStartRotate = false;
      if (isHeadShoot) {
        selfRotateAi = true;
        InvokeRepeating("ChangeMoveSpeedAgain", 1.f, 1.f, &LocalPlayer::ChangeMoveSpeed);
      }
      if (_isCanStartFire) {
        // The stored shot is copied and cleared before firing, so a new shot stored during the
        // call is not wiped afterwards.
        engine::Vector3 at = _fireTargetPosition;
        _fireTargetPosition = {0, 0, 0};
        _isCanStartFire = false;
        if (gunFireInstance) gunFireInstance->NetworkPlayerFire(at);
      }
    }
  }
  if (selfRotateAi) {
    // Yaw goes on the root and pitch on the pivot. The drawn rates are scaled by speeds: at 0.06,
    // a rate of 17 turns 1.02 degrees a second.
    root->Rotate(engine::vec3::up, dt * maxX * speeds, engine::Space::Self);
    if (engine::Transform* p = pivot()) p->Rotate(engine::Vector3{-1, 0, 0}, dt * maxY * speeds, engine::Space::Self);
  }
}

ENGINE_REGISTER_ENUM(PlayerState, {{"Unknown", 0}, {"Prepare", 1}, {"Loading", 2}, {"LoadComplete", 3},
                                   {"Shooting", 4}, {"Cancel", 5}});

ENGINE_REGISTER_COMPONENT(LocalPlayer, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("_playerState", &LocalPlayer::_playerState)
      .Field("angleSpeed", &LocalPlayer::angleSpeed)
      .Field("speeds", &LocalPlayer::speeds)
      .Field("maxX", &LocalPlayer::maxX)
      .Field("maxY", &LocalPlayer::maxY);
});
