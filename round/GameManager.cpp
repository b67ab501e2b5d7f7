/*
 * Runs one level scene from spawn to result screen. Start builds the target and the shooter rigs;
 * a press then leads through PlayerStateChange and PrepareShooting to SelfFire, ShoottedTarget
 * handles the hit, and WaitForNextFire readies the next shot. In a duel ResetPlayer also passes
 * the turn, with WaitForeFireMaxTime limiting the player's turn and AIPreparePlayer playing the
 * computer's. These steps share _nowPlayPlayer, the permission flags and _currentGameState, so
 * their order matters. The end goes through ChangeGameState, which acts once.
 */
#include "round/GameManager.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include <fmt/format.h>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/sound/AudioManager.h"
#include "app/startup/LoadScenesManager.h"
#include "app/startup/LoadingOnces.h"
#include "app/utility/AppText.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/CommonSecondLevelMenu.h"
#include "app/windows/UIGameController.h"
#include "app/windows/UIWindowManager.h"
#include "app/toolkit/Tav_TweenRuntime.h"
#include "data/ArchiveData.h"
#include "data/GameConfig.h"
#include "data/GamePlayData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/fracture/MeshFracture.h"
#include "platform/spline/SplineFollower.h"
#include "round/BalloonTarget.h"
#include "round/FireGameManager.h"
#include "round/GamingPlane.h"
#include "round/GunBullet.h"
#include "round/GunFireControl.h"
#include "round/HitTarget.h"
#include "round/LocalPlayer.h"
#include "round/PlayerDragCode.h"
#include "round/ScopeViewUV.h"
#include "round/TargetMovers.h"
#include "round/Settlement.h"
#include "match/MatchManager.h"
#include "match/NetworkMatchPlayerInfo.h"
#include "match/RoundBasePlayerData.h"
#include "round/HumanHitTarget.h"


// Set in Awake and emptied in OnDestroy; the hook below also empties it when the engine resets.
engine::Ref<GameManager> GameManager::Instance;

namespace {
[[maybe_unused]] const bool kReset = engine::Engine::AddResetHook([] { GameManager::Instance.reset(); });

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

/// Animated targets on this layer freeze while a bullet flies.
constexpr int kFreezingLayer = 17;

void PlaySound(SoundType type) {
  if (AudioManager::instance) AudioManager::instance->PlayEffect(type);
}

// Searches upwards from the struck object, since the HitTarget may sit on a parent of the part
// that was hit. Null means the surface belongs to no target.
HitTarget* TargetOf(engine::GameObject* go) { return go ? go->GetComponentInParent<HitTarget>() : nullptr; }

// Null without a rig or when the rig has no gun, so callers test the result before use.
GunFireControl* GunOf(const engine::Ref<LocalPlayer>& rig) { return rig ? rig->gunFireInstance.get() : nullptr; }

GamingPlane* Screen() { return GamingPlane::Instance.get(); }
}  // namespace

// ===================== life cycle =====================

void GameManager::Awake() {
  Instance = this;
  // Delayed actions that belong to a round run only while a controller lives.
  GameUtility::isRoundAlive = [] { return bool(GameManager::Instance); };
  windPower2UI = 0;
  GamePlayData& data = GamePlayData::Instance();
  _gameMode = data.gameMode;
  // Fixed here for the whole scene: both the visible countdown and WaitForeFireMaxTime read it, so
  // they run out together.
  waitforFireMaxTime = _gameMode == GameMode::NetWorkFight ? GameConfig::networkWaitForFire : GameConfig::singleWaitForFire;
  data.ClearSettlement();
}

// Applies the saved sound settings at once, because the event reports only later changes. Each
// listener added here is removed in OnDisable, so add or drop them in pairs.
void GameManager::OnEnable() {
  SoundVolumeChanged();
  EventManager& bus = Bus();
  bus.AddEventListener(EventStringEnum::OnSoundVloumeChanged, this, &GameManager::SoundVolumeChanged);
  bus.AddEventListener(EventStringEnum::OnPlayerLeavedTheGame_Network, this, &GameManager::OnPlayerLeavedTheGameNetwork);
  bus.AddEventListener(EventStringEnum::OnPlayerLeavedTheGame_Self, this, &GameManager::OnPlayerLeavedTheGameSelf);
  bus.AddEventListener(EventStringEnum::OnApplicationRunInBackground, this, &GameManager::OnApplicationRunInBackground);
}

void GameManager::OnDisable() {
  EventManager& bus = Bus();
  bus.RemoveEventListener(EventStringEnum::OnSoundVloumeChanged, this, &GameManager::SoundVolumeChanged);
  bus.RemoveEventListener(EventStringEnum::OnPlayerLeavedTheGame_Network, this,
                          &GameManager::OnPlayerLeavedTheGameNetwork);
  bus.RemoveEventListener(EventStringEnum::OnPlayerLeavedTheGame_Self, this, &GameManager::OnPlayerLeavedTheGameSelf);
  bus.RemoveEventListener(EventStringEnum::OnApplicationRunInBackground, this,
                          &GameManager::OnApplicationRunInBackground);
}

// Builds the round in order: rules, level data, music, target model, rigs, distance and first
// wind. A missing level record, model, spawn point or rig ends the method early with selfPlayer
// unset, and PlayerStateChange then ignores presses.
void GameManager::Start() {
  GamePlayData& data = GamePlayData::Instance();
  // Fresh rules for each scene, so no prop flag or threshold carries over from the last level.
  FireGameManager* rules = FireGameManager::InitGameManager();

  std::string scene, targetName;
  int spawn = 0;
  float distance = 0;
  if (IsSingleMode()) {
    auto row = data.level2LevelInfo.find(data.TargetLocalLevelIndex());
    if (row == data.level2LevelInfo.end() || row->second.targetDistance.empty()) {
      engine::Log::Error(fmt::format("Level {} has no playable record", data.TargetLocalLevelIndex()));
      return;
    }
    const LocalGameLevelInfo& level = row->second;
    rules->InitLocalLevelInfo(level);
    if (GamingPlane* screen = Screen()) screen->SetLocalInfo(level);
    scene = level.sceneName;
    targetName = level.targetRunPrefabName;
    spawn = level.playerSpawn;
    // The empty list was refused above, so there is a first entry. WaitForNextFire shows the later
    // distances as _localDistanceIndex advances.
    distance = float(level.targetDistance.front());
  } else if (_gameMode == GameMode::NetWorkFight) {
    const ClassicLevelInfo& card = data.currentClassicLevelInfo;
    scene = card.sceneName;
    targetName = card.targetName;
    distance = float(card.distance);
    // The duel stand of the last card sits at the range's third firing point.
    spawn = targetName == "Match5" ? 2 : 0;
    // The lambda holds a Ref rather than this, because the shared delay can outlast the scene; the
    // Ref then tests false.
    engine::Ref<GameManager> self(this);
    auto check = [self] {
      if (!self) return;
      PlaySound(SoundType::Sound_PVPStart);
      self->OpponentLeftCheck();
    };
    if (GameUtility::ist)
      GameUtility::ist->DelayTime(1.f, check, false);
    else
      Invoke("PVPStart", 1.f, check);
  } else {
    // Only the single-player modes and duels are played here; anything else goes back to the lobby.
    engine::Log::Error(fmt::format("A level scene was entered in game mode {}; back to the lobby", int(_gameMode)));
    LoadScenesManager::Instance().LoadScene("Lobby");
    return;
  }

  if (AudioManager::instance) {
    MusicType music = scene == "Scene18"  ? MusicType::Music_SnowIce
                      : scene == "Scene5" ? MusicType::Music_Water
                      : scene == "Scene3" ? MusicType::Music_captol
                                          : MusicType::Music_forest;
    AudioManager::instance->PlayBackGroundMusic(music, true);
  }

  engine::GameObject* model = ResourceManager::GetInstance().GetHitTarget(targetName);
  if (!model) {
    engine::Log::Error("No target model " + targetName);
    return;
  }
  targetModel = engine::Instantiate(model);
  // People stay out of the list because the round ends when it is empty: with three bottles and
  // one bystander, the third bottle ends the game.
  for (HitTarget* t : targetModel->GetComponentsInChildren<HitTarget>(true))
    if (t->hitModelType() != HitTagetModelType::People) _allGameTargetList.emplace_back(t);

  // CreatePlayer and CreateDuelPlayers index _playerSpawn without a test of their own, so both the
  // range and the slot are checked here.
  if (spawn < 0 || spawn >= int(_playerSpawn.size()) || !_playerSpawn[std::size_t(spawn)]) {
    engine::Log::Error(fmt::format("Spawn point {} is not in the scene", spawn));
    return;
  }
  if (_gameMode == GameMode::NetWorkFight)
    CreateDuelPlayers(spawn);
  else
    CreatePlayer(spawn);
  if (!selfPlayer) return;

  if (HitTarget::instance) HitTarget::instance->ShowDistance(distance);
  // The opponent's wind is drawn when its turn begins.
  if (!(_gameMode == GameMode::NetWorkFight && _nowPlayPlayer != selfPlayer))
    Invoke("UpdateWindPower", 0.1f, [this] { UpdateWindPower(false); });
  if (MatchManager::Instance) MatchManager::Instance->RemoveAllMatchSummaryListner();
}

// Puts a copy of the shooter template at the spawn point and turns only its pivot to the spawn's
// rotation; the root keeps the template's. Returns null after logging when the template or its
// LocalPlayer is missing, and the caller must then stop.
LocalPlayer* GameManager::MakeRig(engine::Transform* spawn, const std::string& name) {
  engine::GameObject* rigTemplate = ResourceManager::GetInstance().GetLocalPlayer();
  if (!rigTemplate) {
    engine::Log::Error("No shooter rig template");
    return nullptr;
  }
  // The rig belongs to this scene: it goes with the scene and never draws a frame of the next.
  engine::GameObject* go = engine::Instantiate(rigTemplate);
  go->SetName(name);
  go->transform()->SetLocalScale({1, 1, 1});
  go->transform()->SetPosition(spawn->position());
  auto* rig = go->GetComponent<LocalPlayer>();
  if (!rig) {
    engine::Log::Error("The shooter rig template has no LocalPlayer");
    return nullptr;
  }
  if (engine::Transform* pivot = rig->pivot()) pivot->SetRotation(spawn->rotation());
  return rig;
}

// Makes the single rig of a single-player round, so selfPlayer and _nowPlayPlayer are the same rig
// throughout. Both are set before the equipment events go out.
void GameManager::CreatePlayer(int spawnIndex) {
  engine::Transform* spawn = _playerSpawn[std::size_t(spawnIndex)].get();
  // GetArrowAngle reads this yaw later to decide whether the wind arrow has to be mirrored.
  oldTargetModelRotation = spawn->localEulerAngles();
  LocalPlayer* rig = MakeRig(spawn, "SelfPlayer");
  if (!rig) return;
  selfPlayer = rig;
  _nowPlayPlayer = rig;
  GamePlayData& data = GamePlayData::Instance();
  data.selfLocalPlayer = rig;

  // A lent weapon comes with its own scope; a lent bullet replaces the equipped one.
  ArchiveData& archive = ArchiveData::GetInstance();
  int tryWeapon = archive.GetTryWeaponID();
  int tryBullet = archive.GetTryBulletID();
  // Zero means nothing is lent. If weapon 7 is lent and its record names scope 3, the rig gets
  // scope 3 whatever is equipped; without a record the equipped scope stays.
  int weapon = tryWeapon != 0 ? tryWeapon : data.CurrentEquipWeaponId();
  int scope = data.CurrentEquipScopeID();
  if (tryWeapon != 0)
    if (auto info = data.GetPackageItemInfoByTypeAndId(PackageItemType::Weapon, tryWeapon)) scope = info->ScopeId;
  int bullet = tryBullet != 0 ? tryBullet : data.CurrentEquipBulletId();
  RaiseEquipment(weapon, scope, bullet, false);

  // The shadow list may be shorter than the spawn list or have empty slots, so it gets its own
  // check.
  if (spawnIndex < int(_shadowSpawn.size()) && _shadowSpawn[std::size_t(spawnIndex)])
    _shadowSpawn[std::size_t(spawnIndex)]->SetActive(true);
  // ShoottedTarget subtracts this point from the hit point to throw fragments away from the
  // shooter.
  if (GunFireControl* gun = GunOf(selfPlayer))
    if (gun->_sceneCamera) ShootOrigin = gun->_sceneCamera->transform()->position();
}

// The flag tells listeners whose equipment this is: false for the player's rig, true for the
// opponent's.
void GameManager::RaiseEquipment(int weapon, int scope, int bullet, bool isNet) {
  EventManager& bus = Bus();
  bus.TriggerEvent(EventStringEnum::OnSelectedWeaponChanged, weapon, isNet);
  bus.TriggerEvent(EventStringEnum::OnSelectedScopeChanged, scope, isNet);
  bus.TriggerEvent(EventStringEnum::OnSelectedBulletChanged, bullet, isNet);
}

// Makes both rigs on the same spawn point and leaves both inactive; DecisionFirstShooting wakes
// the one that opens. The members are assigned only when both rigs exist, so a failure halfway
// leaves selfPlayer unset and Start stops.
void GameManager::CreateDuelPlayers(int spawnIndex) {
  engine::Transform* spawn = _playerSpawn[std::size_t(spawnIndex)].get();
  oldTargetModelRotation = spawn->localEulerAngles();
  GamePlayData& data = GamePlayData::Instance();
  networkPlayerInfo = data.GetNetworkMatchEnemyPlayerInfo();

  // Each rig hears only its own equipment: the player's is off before the opponent's is made.
  LocalPlayer* self = MakeRig(spawn, "SelfPlayer");
  if (!self) return;
  self->isNetworkPlayer = false;
  RaiseEquipment(data.CurrentEquipWeaponId(), data.CurrentEquipScopeID(), data.CurrentEquipBulletId(), false);
  self->gameObject()->SetActive(false);

  LocalPlayer* other = MakeRig(spawn, "NetworkPlayer");
  if (!other) return;
  // MakeRig turned the pivot; here the root takes the rotation instead. Keeping both would turn
  // the rig twice: a spawn yaw of 90 would end as 180.
  if (engine::Transform* p = other->pivot()) p->SetLocalRotation(engine::quat::Identity());
  other->transform()->SetRotation(spawn->rotation());
  other->isNetworkPlayer = true;
  other->isAI = networkPlayerInfo->isAI;
  other->ChangeNetworkPlayerCameraRotation();
  RaiseEquipment(networkPlayerInfo->weaponId, networkPlayerInfo->scopeId, networkPlayerInfo->bulletId, true);
  other->gameObject()->SetActive(false);

  selfPlayer = self;
  networkPlayer = other;
  data.selfLocalPlayer = self;
  data.networkPlayer = other;
  if (GunFireControl* gun = GunOf(selfPlayer))
    if (gun->_sceneCamera) ShootOrigin = gun->_sceneCamera->transform()->position();
  // Comes after both refs are set, since it returns without choosing anyone when either is empty.
  DecisionFirstShooting();
  if (spawnIndex < int(_shadowSpawn.size()) && _shadowSpawn[std::size_t(spawnIndex)])
    _shadowSpawn[std::size_t(spawnIndex)]->SetActive(true);
}

// The clock stops at the end of the round and at 3600 seconds. The running sum is rounded to three
// decimals each frame: 1.25 plus 0.0167 is kept as 1.267.
void GameManager::Update() {
  if (_currentGameState == GameState::End) return;
  spendTime = std::min(engine::mathf::Round(spendTime + engine::Time::deltaTime(), 3), 3600.0);
  if (GameUtility::ist) gameTime = GameUtility::ist->MSecondToTimeString(spendTime);
}

// Drops the shared refs before destroying the rigs, so GamePlayData never leads to a dying rig.
// Instance is emptied only if it is still this object, because another controller may already have
// taken its place in Awake.
void GameManager::OnDestroy() {
  GamePlayData& data = GamePlayData::Instance();
  data.selfLocalPlayer.reset();
  data.networkPlayer.reset();
  for (auto* rig : {&selfPlayer, &networkPlayer})
    if (*rig) engine::Destroy((*rig)->gameObject());
  if (Instance == this) Instance.reset();
}

// ===================== state and end =====================

void GameManager::SetCurrentGameState(GameState state) {
  _currentGameState = state;
  // Acts only on End; any other state is just stored.
  ChangeGameState(state);
}

// In single-player a count of 0 or less sets the gun's last-bullet mark and any higher count
// clears it. A duel does not touch the mark.
void GameManager::SetBulletNum(int n) {
  _bulletNum = n;
  if (IsSingleMode())
    if (GunFireControl* gun = GunOf(selfPlayer)) gun->SetIsLAstBulletFire(n <= 0);
}

// Takes one target off the list of those still to be hit and ends the round with the last. With
// two left, the first call leaves one and the second ends the game; a repeat for a removed target
// finds nothing.
void GameManager::RemoveTargetHit(HitTarget* target) {
  if (!target || target->hitModelType() == HitTagetModelType::People) return;
  auto it = std::find_if(_allGameTargetList.begin(), _allGameTargetList.end(),
                         [&](const engine::Ref<HitTarget>& t) { return t.raw() == target; });
  // Only a target that was still to be hit can end the game by being the last one.
  if (it == _allGameTargetList.end()) return;
  _allGameTargetList.erase(it);
  if (_allGameTargetList.empty()) SetCurrentGameState(GameState::End);
}

void GameManager::ChangeGameState(GameState state) {
  if (state != GameState::End) return;
  // Set again for callers that come here without going through SetCurrentGameState.
  _currentGameState = GameState::End;
  // The end runs once: a late request (a falling piece breaking a bottle, a second caller) would
  // open a second result screen and pay the medal twice.
  if (endHandled_) return;
  endHandled_ = true;
  // The countdown stops now, not with the delayed steps, so it cannot run on during the two
  // seconds before the result screen.
  ReducingFillAmountValueToZero();
  Bus().TriggerEvent(EventStringEnum::OnGameEnd);
  engine::Ref<GameManager> self(this);
  auto step = [self] {
    if (self) self->RunEndSteps();
  };
  if (GameUtility::ist)
    GameUtility::ist->DelayTime(2.f, step, false);
  else
    Invoke("EndSteps", 2.f, step);
}

// Opens the result screen, fills it and, after a single-player win, moves the saved progress on.
// The screen is pushed before Settlement::Instance is read, because the result goes to the
// instance that is up at that moment.
void GameManager::RunEndSteps() {
  if (AudioManager::instance) AudioManager::instance->StopPlayGamingMusic();
  if (!UIGameController::instance) return;
  GamePlayData& data = GamePlayData::Instance();
  if (_gameMode == GameMode::NetWorkFight) {
    UIGameController::instance->Push(UIType::Settlement);
    // The comparison is strict: equal wins, such as 1 to 1, do not count as a win for the player.
    bool isWin = data.GetWinNum(true) > data.GetWinNum(false);
    if (Settlement* result = Settlement::Instance.get()) result->Init(isWin, _isNetworkPlayerLeavedGame);
    return;
  }
  if (!IsSingleMode()) return;
  UIGameController::instance->Push(UIType::Settlement);
  FireGameManager* rules = FireGameManager::instance;
  LocalSettlementInfo info;
  // Reaching the bronze score exactly is enough: with a threshold of 20, a total of 20 wins and 19
  // loses. Without rules the result is a loss.
  info.isWin = rules && _totalHittedRingNumber >= rules->nowLevelBronzeMedalNeedRingNum;
  info.getScore = _totalHittedRingNumber;
  if (rules) info.localGameLevelInfo = rules->_localGameLevelInfo;
  if (Settlement* result = Settlement::Instance.get()) result->Init(info);
  if (!info.isWin) return;
  if (_gameMode == GameMode::ChallengeMode) {
    // A won challenge lifts a saved level of 5 or less to 6 and leaves later progress alone.
    if (data.CurrentSingleLevel() <= 5) data.SetCurrentSingleLevel(6);
  } else if (data.TargetLocalLevelIndex() == data.CurrentSingleLevel()) {
    // Only the player's current level moves progress: replaying level 3 with progress at 8 changes
    // nothing, while winning level 8 makes it 9.
    data.SetCurrentSingleLevel(data.TargetLocalLevelIndex() + 1);
  }
}

// Silences the breathing loop and ends the countdown. The repeat is cancelled before the bar is
// set to 0, otherwise its next tick would fill the bar again.
void GameManager::ReducingFillAmountValueToZero() {
  if (AudioManager::instance) AudioManager::instance->StopLoopEffect();
  CancelInvoke("InvokeReducingFillAmount");
  if (GamingPlane* screen = Screen()) screen->UpdateTimeReducingDownFillAmount(0);
}

// ===================== hits =====================

void GameManager::ShoottedTarget(const engine::RaycastHit& hit, bool isShootted) {
  engine::Time::SetTimeScale(1);
  // Kept for later: WaitForNextFire finds the target again through it, and the battle distance
  // below is measured from it.
  _hitted = hit;
  // Three outcomes: a shot reported as not hitting scores 0 and leaves a temporary mark, a hit on
  // a target is handled by its kind, and a surface without a target scores 0 without a mark.
  if (!isShootted) {
    AddHittedRingNumber(0, true, false, false);
    PlaceBulletHole(hit, true);
    ShowHitParticle(hit);
  } else if (HitTarget* target = TargetOf(hit.gameObject())) {
    _hitTargetModelType = target->hitModelType();
    PlayHitTargetSoundType(_hitTargetModelType);
    engine::GameObject* hitObject = hit.gameObject();
    engine::Vector3 away = hit.point - ShootOrigin;
    switch (_hitTargetModelType) {
      case HitTagetModelType::CircleOnce:
        // The struck object and the point go in before HitRingNum is read, so that the ring
        // belongs to this shot.
        target->hitObject = hitObject;
        target->SetHitPoint(hit.point);
        // Ring 1 or better shatters the target. Ring 0 leaves it whole, with a hole that has no
        // removal timer.
        if (target->HitRingNum() >= 1) {
          engine::GameObject* extra = target->extraExplore.get();
          // Detached before hitObject is broken, so the extra piece is no longer part of that
          // hierarchy and can be shattered on its own.
          if (extra) extra->transform()->SetParent(nullptr);
          ExploreObjs(hitObject, away, 10, 3, false);
          if (extra) ExploreObjs(extra, away, 10, 10, false);
        } else {
          PlaceBulletHole(hit, false);
          ShowHitParticle(hit);
        }
        break;
      case HitTagetModelType::Beer:
      case HitTagetModelType::Fruit:
        target->DealHitted(false);
        ExploreObjs(hitObject, away, 5, 30, true);
        break;
      case HitTagetModelType::Animal:
        target->DealHitted(false);
        // The visible body of an animal is a skinned mesh on some child, so that child is broken
        // and not the object the bullet struck. Without such a mesh nothing is shattered.
        if (auto* body = target->GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
          ExploreObjs(body->gameObject(), away, 1, 5, true);
        break;
      case HitTagetModelType::Explosion:
      case HitTagetModelType::People:
        // These kinds show their whole effect in DealHitted, so no hole, particle or break is
        // added here.
        target->DealHitted(false);
        break;
      default:
        target->hitObject = hitObject;
        target->SetHitPoint(hit.point);
        // A shot balloon or saucer pops: it is used up and cannot score again.
        if (dynamic_cast<BalloonTarget*>(target))
          if (auto* balloon = hitObject ? hitObject->GetComponentInParent<SniperBallon>() : nullptr) balloon->OnHitted();
        PlaceBulletHole(hit, true);
        ShowHitParticle(hit);
        break;
    }
    if (IsSingleMode()) {
      // Only levels with several distances advance. With {10, 20} and index 0, the first hit makes
      // the index 1 and WaitForNextFire shows 20; a second hit makes it 2, past the list, and the
      // target keeps its distance.
      if (FireGameManager::instance && FireGameManager::instance->_localGameLevelInfo.targetDistance.size() >= 2)
        ++_localDistanceIndex;
      if (_hitTargetModelType == HitTagetModelType::Circle || _hitTargetModelType == HitTagetModelType::Human)
        if (GunFireControl* gun = GunOf(selfPlayer)) gun->CameraShake();
    }
  } else {
    // A tagged surface outside every target: a miss without a mark.
    AddHittedRingNumber(0, true, false, false);
  }
  // In a battle round the distance from the target's centre is kept for the current shooter and
  // shown: 0.1 units off gives 0.1 * 21 = 2.1. A miss is measured as well, from wherever the
  // bullet landed.
  if (_currentGameState == GameState::BattleRound && HitTarget::instance && HitTarget::instance->BattleMiddlePosition) {
    float d = engine::vec::Distance(HitTarget::instance->BattleMiddlePosition->position(), _hitted.point) * 21;
    if (_nowPlayPlayer == selfPlayer)
      selfToTargetMiddleCircleDistance = d;
    else
      networkToTargetMiddleCircleDistance = d;
    if (GamingPlane* screen = Screen()) screen->UpdateDistance(d);
  }
}

// Lays a random hole just off the surface, 0.005 along the normal, so that the two do not flicker
// through each other, and turns its first child to the normal. The hole becomes a child of what
// was hit, so it follows a moving target and is destroyed with it.
void GameManager::PlaceBulletHole(const engine::RaycastHit& hit, bool removeLater) {
  engine::GameObject* hole = GetHittedHoleObj(0);
  if (!hole) return;
  engine::GameObject* mark = engine::Instantiate(hole, hit.point + hit.normal * 0.005f, engine::quat::Identity());
  mark->transform()->SetLocalScale({0.02f, 0.02f, 0.02f});
  if (mark->transform()->childCount() > 0)
    mark->transform()->GetChild(0)->SetRotation(engine::quat::FromToRotation(engine::vec3::up, hit.normal));
  mark->SetActive(true);
  if (engine::GameObject* on = hit.gameObject()) mark->transform()->SetParent(on->transform(), true);
  if (removeLater) engine::Destroy(mark, 4.f);
}

// Uses the particle of the current shooter's gun, so in a duel each side brings its own. No gun or
// no prefab means no effect.
void GameManager::ShowHitParticle(const engine::RaycastHit& hit) {
  GunFireControl* gun = GunOf(_nowPlayPlayer);
  if (!gun || !gun->_bulletHitParticlePrefab) return;
  engine::GameObject* fx =
      engine::Instantiate(gun->_bulletHitParticlePrefab.get(), hit.point + hit.normal * 0.05f, engine::quat::Identity());
  fx->SetActive(true);
  engine::Destroy(fx, 4.f);
}

// Loads the decals on first use and picks one at random. The upper bound is exclusive: four decals
// give an index from 0 to 3.
engine::GameObject* GameManager::GetHittedHoleObj(int) {
  if (_bulletHoleList.empty()) _bulletHoleList = ResourceManager::GetInstance().GetBulletHoleList();
  // An empty decal folder gives no hole rather than an index into nothing.
  if (_bulletHoleList.empty()) return nullptr;
  return _bulletHoleList[std::size_t(engine::Random::Range(0, int(_bulletHoleList.size())))];
}

// Adds to the total and reports the shot. A negative number lowers the score, 20 and -5 give 15,
// and shows the person-hit tip; a zero flagged as a miss shows the miss tip. The time-out mark
// gets through only with a zero, so a shot that scored is never shown as timed out.
void GameManager::AddHittedRingNumber(int hittedNum, bool isMiss, bool isOverTime, bool NoNeedBullet) {
  _totalHittedRingNumber += hittedNum;
  GamingPlane* screen = Screen();
  if (hittedNum != 0) {
    if (hittedNum < 0 && screen) screen->DoHitPersonTips();
    isOverTime = false;
  } else if (screen) {
    if (isMiss) screen->DoMissTips();
  } else {
    isOverTime = false;
  }
  if (screen) screen->UpdateScore(hittedNum, _nowPlayPlayer == selfPlayer, isOverTime, NoNeedBullet);
}

// Fills in the shared breaker and shatters the object. Each call overwrites the settings of the
// one before, so all of them must be written before Explode.
void GameManager::ExploreObjs(engine::GameObject* hitObject, engine::Vector3 forceDir, float force, int mount,
                              bool isExplore) {
  fracture::MeshFracture* breaker = meshFracture.get();
  if (!breaker || !hitObject) return;
  // A zero direction stays zero (a contact without relative speed) before the lift is set.
  engine::Vector3 v = engine::vec::Normalize(forceDir);
  // Set after normalising, so even a shot aimed downwards throws the pieces up: (0, -3, 4) becomes
  // (0, -0.6, 0.8) and then (0, 0.6, 0.8).
  v.y = 0.6f;
  breaker->forceVector = v;
  breaker->force = force;
  breaker->outward = isExplore;
  breaker->fragmentCount = mount;
  breaker->Explode(hitObject);
}

void GameManager::PlayHitTargetSoundType(HitTagetModelType kind) {
  // The draw gives 1 to 99, so where a kind has two sounds they play 50 and 49 times in 99.
  int r = engine::Random::Range(1, 100);
  switch (kind) {
    case HitTagetModelType::Human: PlaySound(r <= 50 ? SoundType::Sound_Hit_Iron2 : SoundType::Sound_Hit_Iron1); break;
    case HitTagetModelType::Saucer:
    case HitTagetModelType::Saucer_Circle: PlaySound(SoundType::Sound_Hit_Plate); break;
    case HitTagetModelType::Beer: PlaySound(SoundType::Sound_Beer); break;
    default: PlaySound(r <= 50 ? SoundType::Sound_Hit_Wood2 : SoundType::Sound_Hit_Wood1); break;
  }
}

// ===================== the shot cycle =====================

namespace {
// Two separate reasons to refuse: in a duel it is the other side's turn and the player may not
// prepare, or in any mode the pointer is locked after a shot. PointDownAction and
// PlayerStateChange share this test, so the wrong-action mark and the refusal agree.
bool PressRefused(const GameManager& gm) {
  bool otherTurn = gm._gameMode == GameMode::NetWorkFight && gm._nowPlayPlayer != gm.selfPlayer && !gm._isSelfCanPrepare;
  return otherTurn || !gm._isSelfCanPointDown;
}
}  // namespace

void GameManager::PointDownAction(engine::Vector2 pressPoint) {
  if (!PressRefused(*this)) return;
  if (GamingPlane* screen = Screen()) screen->ShowWrongActionTips(pressPoint);
}

// A press starts loading and the release decides: once PrepareShooting has set _isCanFire the shot
// goes off, before that the load is cancelled. With a loading time of 1.2 s, letting go at 0.8 s
// cancels and at 1.5 s fires.
void GameManager::PlayerStateChange(bool isDown) {
  if (PressRefused(*this) || !selfPlayer) return;
  if (isDown) {
    // Restarted from the beginning, because a load left over from an earlier press would permit
    // firing too soon.
    StopRoutine("PrepareShooting");
    StartRoutine("PrepareShooting", PrepareShooting(this));
    selfPlayer->SetPlayerState(PlayerState::Loading);
    if (GamingPlane* screen = Screen()) screen->ShowGamingRacePropItem(false);
    return;
  }
  // Needed after a full aim too: the routine still waits a second before the breathing loop, which
  // would otherwise start after the shot.
  StopRoutine("PrepareShooting");
  if (_dragCode) _dragCode->SetCanDrag();
  if (_isCanFire) {
    SelfFire();
  } else {
    StopRoutine("CancelShoot");
    StartRoutine("CancelShoot", CancelShoot(this));
  }
}

// The scope's first amount is a percentage taken off a view of 60 degrees: 40 gives 60 - 24 = 36,
// and 0 leaves 60.
float GameManager::ScopeFieldOfView() const {
  if (!selfPlayer) return 60;
  // A scope record without amounts has no zoom.
  const auto& scope = selfPlayer->currentScopeInfo;
  int a = scope && !scope->_addAttributeNumList.empty() ? scope->_addAttributeNumList[0] : 0;
  return 60.f - 60.f * float(a) / 100.f;
}

// The timeline of one press: load sound at 0.3 s, scope, zoom and permission to fire at the
// loading time, breathing one second after that. PlayerStateChange stops it by name when the press
// ends.
engine::Routine GameManager::PrepareShooting(engine::Ref<GameManager> self) {
  self->_isFired = false;
  float t = self->selfPlayer ? self->selfPlayer->GetLoadingAnimationCostTime() : 0.f;
  co_await engine::Wait(0.3f);
  PlaySound(SoundType::Sound_LoadWeapon);
  // A weapon whose loading is shorter than the load sound's delay aims right after it.
  co_await engine::Wait(std::max(t - 0.3f, 0.f));
  // The scene may have gone during the wait, so the Ref is tested before the controller is used
  // again.
  if (!self) co_return;
  if (self->selfPlayer && self->selfPlayer->_currentScope) self->selfPlayer->_currentScope->StartAim(true);
  if (GunFireControl* gun = GunOf(self->selfPlayer)) gun->PlayerPrepareForShooting(self->ScopeFieldOfView());
  PlaySound(SoundType::Sound_AimWeapon);
  self->_isCanFire = true;
  co_await engine::Wait(1.f);
  if (AudioManager::instance) AudioManager::instance->PlayLoopEffect(SoundType::Sound_Breath);
}

// Undoes a press released before the aim was ready. Half a second after the cancel state,
// ResetPlayer(false) readies the rig again with the same wind and the same turn.
engine::Routine GameManager::CancelShoot(engine::Ref<GameManager> self) {
  if (GamingPlane* screen = Screen()) screen->CloseCancell();
  if (GunFireControl* gun = GunOf(self->selfPlayer)) gun->ResetPlayer();
  if (self->selfPlayer) self->selfPlayer->SetPlayerState(PlayerState::Cancel);
  co_await engine::Wait(0.5f);
  if (self) self->ResetPlayer(false);
}

// Stops the turn timer first, so a shot released at the last moment is not also counted as a
// time-out. The pointer is locked and the permission cleared before Fire, so a second release
// cannot fire again.
void GameManager::SelfFire() {
  StopRoutine("WaitForeFireMaxTime");
  ReducingFillAmountValueToZero();
  _isSelfCanPointDown = false;
  _isCanFire = false;
  if (GunFireControl* gun = GunOf(selfPlayer)) gun->Fire();
  // Takes down the warning that the countdown raises in its last three seconds.
  Bus().TriggerEvent(EventStringEnum::OnPlayerFireTimeOutTips, false);
  if (_dragCode) _dragCode->SetCannotDrag();
}

// Holds the scene still for the bullet's flight: no dragging, no pending load, no moving targets.
// The 1000 seconds only need to outlast the flight, since WaitForNextFire resumes the targets.
void GameManager::PlayerFire(engine::Vector3 hitPoint, engine::Vector3) {
  _isCanFire = false;
  _hitPoint = hitPoint;
  if (_dragCode) _dragCode->SetCannotDrag();
  StopRoutine("PrepareShooting");
  PauseMovingTargets(1000);
  if (_nowPlayPlayer) _nowPlayPlayer->SetPlayerState(PlayerState::Prepare);
  // The player may prepare again only when PlayerChange hands the turn back.
  if (_gameMode == GameMode::NetWorkFight) _isSelfCanPrepare = false;
}

void GameManager::CanNextFire() {
  GunFireControl* gun = IsSingleMode() ? GunOf(selfPlayer) : GunOf(_nowPlayPlayer);
  if (gun) gun->PlayerFireThirdStep();
}

// Closes a shot after the given wait. Single-player first clears the balloon count, shows the next
// distance and tells the listeners; then, in either mode, the targets move again and ResetPlayer
// readies the next shot.
engine::Routine GameManager::WaitForNextFire(engine::Ref<GameManager> self, float waitTime) {
  co_await engine::Wait(waitTime);
  if (!self) co_return;
  if (self->IsSingleMode()) {
    if (HitTarget* target = TargetOf(self->_hitted.gameObject())) {
      if (auto* balloons = dynamic_cast<BalloonTarget*>(target)) balloons->SetBallonHittedNum(0);
      const auto* rules = FireGameManager::instance;
      if (rules && self->_localDistanceIndex < int(rules->_localGameLevelInfo.targetDistance.size()))
        target->ShowDistance(float(rules->_localGameLevelInfo.targetDistance[std::size_t(self->_localDistanceIndex)]));
    }
    Bus().TriggerEvent(EventStringEnum::OnPlayerFiredOrCanStartNextFire, false);
  }
  self->ResumeMovingTargets();
  self->ResetPlayer(true);
}

// Readies the rig after a shot, a cancel or a time-out. With isRoundComplete true, single-player
// draws a new wind and reopens the pointer, and a duel passes the turn; false, as after a cancel,
// keeps both as they are.
void GameManager::ResetPlayer(bool isRoundComplete) {
  if (IsSingleMode()) {
    if (FireGameManager* rules = FireGameManager::instance) {
      rules->isUsedNoWindProp = false;
      rules->isAddBulletProp = false;
    }
    if (selfPlayer) selfPlayer->SetPlayerState(PlayerState::Prepare);
    if (GunFireControl* gun = GunOf(selfPlayer)) gun->ResetPlayer();
    if (_dragCode) _dragCode->SetCanDrag();
    if (GamingPlane* screen = Screen()) screen->ShowGamingRacePropItem(true);
    // After the end the pointer stays locked, otherwise the player could go on shooting until the
    // result screen appears.
    if (isRoundComplete && _currentGameState != GameState::End) {
      UpdateWindPower(false);
      _isSelfCanPointDown = true;
    }
  } else if (_gameMode == GameMode::NetWorkFight) {
    if (_nowPlayPlayer) _nowPlayPlayer->SetPlayerState(PlayerState::Prepare);
    if (GunFireControl* gun = GunOf(_nowPlayPlayer)) gun->ResetPlayer();
    // Comes after the reset of the current rig, because this call changes _nowPlayPlayer to the
    // other one.
    if (isRoundComplete) ChangeRoundPlayer();
    if (GamingPlane* screen = Screen()) screen->ShowGamingRacePropItem(true);
  }
  engine::Time::SetTimeScale(1);
  _isFired = false;
}

namespace {

/// What a shot stands still and the bullet's landing sets going again.
struct MovingParts {
  std::vector<spline::SplineFollower*> followers;
  std::vector<SelfDoRotate*> rotators;
  std::vector<SelfDoRotateOver360*> spinners;
  std::vector<SelfDoMove*> sliders;
  std::vector<engine::Animator*> animators;  // those on the freezing layer
};

// Bits rather than plain numbers, so one class can be of several kinds and the cache still holds a
// single value: 1 | 8 = 9 means follower and slider.
enum MovingKind : unsigned { kFollower = 1, kRotator = 2, kSpinner = 4, kSlider = 8, kAnimator = 16 };

/// The moving kinds a component's class is, worked out once per class: five failed casts on each
/// of a duel's ~1,600 components cost its shot frames most of a millisecond.
unsigned MovingKindsOf(engine::Component* c) {
  // The key is the object's real class, so a subclass gets an entry of its own. A result of 0 is
  // stored too, which spares the many classes that never move from being cast again.
  static std::unordered_map<const std::type_info*, unsigned> known;
  const std::type_info* type = &typeid(*c);
  auto it = known.find(type);
  if (it != known.end()) return it->second;
  unsigned kinds = (dynamic_cast<spline::SplineFollower*>(c) ? kFollower : 0u) |
                   (dynamic_cast<SelfDoRotate*>(c) ? kRotator : 0u) |
                   (dynamic_cast<SelfDoRotateOver360*>(c) ? kSpinner : 0u) |
                   (dynamic_cast<SelfDoMove*>(c) ? kSlider : 0u) | (dynamic_cast<engine::Animator*>(c) ? kAnimator : 0u);
  known.emplace(type, kinds);
  return kinds;
}

/// One walk over the live objects for every kind.
MovingParts FindMovingParts() {
  // The parts are gathered first and changed by the caller afterwards, so pausing or resuming
  // cannot disturb the walk.
  MovingParts parts;
  engine::ForEachActiveObject([&](engine::GameObject* go) {
    for (const auto& c : go->components()) {
      engine::Component* p = c.get();
      const unsigned kinds = MovingKindsOf(p);
      if (!kinds) continue;
      if (kinds & kFollower) parts.followers.push_back(dynamic_cast<spline::SplineFollower*>(p));
      if (kinds & kRotator) parts.rotators.push_back(dynamic_cast<SelfDoRotate*>(p));
      if (kinds & kSpinner) parts.spinners.push_back(dynamic_cast<SelfDoRotateOver360*>(p));
      if (kinds & kSlider) parts.sliders.push_back(dynamic_cast<SelfDoMove*>(p));
      // Animators on other layers are left out and keep playing during the shot.
      if ((kinds & kAnimator) && go->layer() == kFreezingLayer) parts.animators.push_back(dynamic_cast<engine::Animator*>(p));
    }
    return true;
  });
  return parts;
}

}  // namespace

// Looks the parts up anew on each call, since targets may have appeared or been destroyed since
// the last one. Only the followers take a time; the other kinds stand still until
// ResumeMovingTargets.
void GameManager::PauseMovingTargets(float seconds) {
  MovingParts parts = FindMovingParts();
  for (auto* follower : parts.followers) follower->Pause(seconds);
  for (auto* mover : parts.rotators) mover->SetIsRotate(false);
  for (auto* mover : parts.spinners) mover->SetIsRotate(false);
  for (auto* mover : parts.sliders) mover->SelfIsMove(false);
  for (auto* animator : parts.animators) animator->SetSpeed(0);
}

// Searches again instead of remembering what was paused, so it also reaches parts that appeared in
// between. Animators go back to speed 1, whatever they had before.
void GameManager::ResumeMovingTargets() {
  MovingParts parts = FindMovingParts();
  for (auto* follower : parts.followers) follower->Resume();
  for (auto* mover : parts.rotators) mover->SetIsRotate(true);
  for (auto* mover : parts.spinners) mover->SetIsRotate(true);
  for (auto* mover : parts.sliders) mover->SelfIsMove(true);
  for (auto* animator : parts.animators) animator->SetSpeed(1);
}

// ===================== duel turns =====================

void GameManager::DecisionFirstShooting() {
  if (!selfPlayer || !networkPlayer) return;
  // The opponent is always played here: the player opens 69 times in 99.
  bool isSelfFirst = engine::Random::Range(1, 100) > 30;
  _nowPlayPlayer = isSelfFirst ? selfPlayer : networkPlayer;
  // CreateDuelPlayers left both rigs inactive, so only the opener is switched on.
  _nowPlayPlayer->gameObject()->SetActive(true);
  if (!isSelfFirst) {
    // Set before the delayed step below runs, which reads it to decide whether the player's timer
    // starts.
    _isSelfCanPrepare = false;
    AIPreparePlayer();
  }
  StartRoutine("FirstTurnBanner", FirstTurnBanner(this, isSelfFirst));
  // A turn is counted when it begins, not when the bullet lands. PlayerChange does the same for
  // later turns.
  UpdateShootTimes(false);
  Invoke("FirstTurn", 0.01f, [this] {
    if (_isSelfCanPrepare) {
      StopRoutine("WaitForeFireMaxTime");
      StartRoutine("WaitForeFireMaxTime", WaitForeFireMaxTime(this));
      if (_dragCode) _dragCode->SetCanDrag();
    }
    StartInvokingTime();
  });
}

// Announces the opener two seconds into the duel and puts the round number at 0; StartNewRound
// raises it to 1 once both sides have had their turns.
engine::Routine GameManager::FirstTurnBanner(engine::Ref<GameManager> self, bool isSelfFirst) {
  co_await engine::Wait(2.f);
  if (!self) co_return;
  PlaySound(SoundType::Sound_Set1);
  if (GamingPlane* screen = Screen()) screen->ShowTurnTips(isSelfFirst);
  GamePlayData::Instance().roundNum = 0;
}

// Counts turns per side within a round. When a battle round is due, one turn counts as 2, which
// fills the quota in ChangeRoundPlayer in both the one-bullet and the two-bullet mode.
void GameManager::UpdateShootTimes(bool isClear) {
  if (isClear) {
    _selfShootTimes = 0;
    _networkPlayerShootTimes = 0;
    return;
  }
  int step = GamePlayData::Instance().GetIsNeedBattleRound() ? 2 : 1;
  if (_nowPlayPlayer == selfPlayer)
    _selfShootTimes += step;
  else
    _networkPlayerShootTimes += step;
}

// Passes the turn, then checks whether the round is full. With one bullet each, the opener's turn
// makes 1 to 0, so the other side shoots in the same round; PlayerChange makes it 1 to 1, and
// after that shot a new round begins.
void GameManager::ChangeRoundPlayer() {
  if (AudioManager::instance) AudioManager::instance->StopLoopEffect();
  ChangePlayerState();
  int shots = is2BulletMode ? 2 : 1;
  if (_selfShootTimes < shots || _networkPlayerShootTimes < shots) {
    CheckCurrentRoundState(false);
    return;
  }
  // Cleared before the callback can run, because PlayerChange counts the first turn of the new
  // round from zero.
  UpdateShootTimes(true);
  engine::Ref<GameManager> self(this);
  StartNewRound([self] {
    if (self) self->CheckCurrentRoundState(true);
  });
}

// Swaps the active rig, so that one shooter at a time is in the scene. The outgoing rig gets its
// state before it is switched off, and the incoming one is switched on before it is set up.
void GameManager::ChangePlayerState() {
  if (!selfPlayer || !networkPlayer) return;
  if (_nowPlayPlayer) {
    _nowPlayPlayer->SetPlayerState(PlayerState::Prepare);
    _nowPlayPlayer->gameObject()->SetActive(false);
  }
  _nowPlayPlayer = _nowPlayPlayer == selfPlayer ? networkPlayer : selfPlayer;
  _nowPlayPlayer->gameObject()->SetActive(true);
  _nowPlayPlayer->CheckIsChangedPackageItem();
  _nowPlayPlayer->SetPlayerState(PlayerState::Prepare);
  if (GunFireControl* gun = GunOf(_nowPlayPlayer)) gun->ResetPlayer();
  // The turn is compared when the second has passed, not now. On the opponent's turn the pointer
  // stays locked.
  Invoke("SelfCanPointDown", 1.f, [this] { _isSelfCanPointDown = _nowPlayPlayer == selfPlayer; });
}

// The round number goes up before the screen shows the victories. The duel goes on through the
// callback, which the screen receives; without a screen it runs at once.
void GameManager::StartNewRound(std::function<void()> callback) {
  ++GamePlayData::Instance().roundNum;
  if (GamingPlane* screen = Screen())
    screen->UpdateVictoryTimes(std::move(callback));
  else if (callback)
    callback();
}

// Only a new round can become a battle round or end the duel; between two turns of one round this
// goes straight to PlayerChange. The battle test comes first and returns, so a duel that needs a
// battle round is not ended here.
void GameManager::CheckCurrentRoundState(bool isNewRound) {
  GamePlayData& data = GamePlayData::Instance();
  if (isNewRound && data.GetIsNeedBattleRound()) {
    _currentGameState = GameState::BattleRound;
    engine::Ref<GameManager> self(this);
    auto next = [self] {
      if (self) self->PlayerChange();
    };
    if (GamingPlane* screen = Screen())
      screen->BattleTips(next);
    else
      next();
    return;
  }
  if (isNewRound && data.GetIsGameEnd()) {
    SetCurrentGameState(GameState::End);
    if (_dragCode) _dragCode->SetCannotDrag();
  }
  // Returns at once if the end was just set, so no further turn starts.
  PlayerChange();
}

// Begins the turn of the rig ChangePlayerState chose. The player gets dragging, the right to
// prepare and a time limit; a computer opponent gets its scheduled steps. The wind is drawn last,
// for the gun of the side now shooting.
void GameManager::PlayerChange() {
  if (_currentGameState == GameState::End) return;
  UpdateShootTimes(false);
  GamingPlane* screen = Screen();
  if (_nowPlayPlayer == selfPlayer) {
    if (_dragCode) _dragCode->SetCanDrag();
    _isSelfCanPrepare = true;
    if (screen) screen->ShowTurnTips(true);
    StopRoutine("WaitForeFireMaxTime");
    StartRoutine("WaitForeFireMaxTime", WaitForeFireMaxTime(this));
  } else {
    if (networkPlayer && networkPlayer->isAI)
      AIPreparePlayer();
    else
      StartInvokingTime();
    if (_dragCode) _dragCode->SetCannotDrag();
    if (screen) screen->ShowTurnTips(false);
  }
  UpdateWindPower(false);
  int round = GamePlayData::Instance().roundNum;
  // This runs for each turn, so the flags keep a set's call from playing twice in one round.
  if (round == 1 && !_isSet2Played) {
    PlaySound(SoundType::Sound_Set2);
    _isSet2Played = true;
  } else if (round == 2 && !_isSet3Played) {
    PlaySound(SoundType::Sound_Set3);
    _isSet3Played = true;
  }
}

// Starts the visible countdown from a full bar. The old repeat is cancelled first; two at once
// would drain the bar at double speed.
void GameManager::StartInvokingTime() {
  _timeReducingMiddleValue = waitforFireMaxTime;
  if (GamingPlane* screen = Screen()) screen->UpdateTimeReducingDownFillAmount(1);
  CancelInvoke("InvokeReducingFillAmount");
  InvokeRepeating("InvokeReducingFillAmount", 0.01f, 0.01f, &GameManager::InvokeReducingFillAmount);
}

// One tick of 0.01 s. With a limit of 20, a thousand ticks leave 10 and a bar of 0.5. It moves
// only the display and the warning; passing the player's turn is left to WaitForeFireMaxTime.
void GameManager::InvokeReducingFillAmount() {
  if (_gameMode != GameMode::NetWorkFight) return;
  _timeReducingMiddleValue -= 0.01f;
  GamingPlane* screen = Screen();
  if (screen) screen->UpdateTimeReducingDownFillAmount(_timeReducingMiddleValue / waitforFireMaxTime);
  // Raised again on each tick under three seconds of the player's turn, so listeners must bear
  // repeats.
  if (_timeReducingMiddleValue < 3 && _nowPlayPlayer == selfPlayer)
    Bus().TriggerEvent(EventStringEnum::OnPlayerFireTimeOutTips, true);
  if (_timeReducingMiddleValue < 0) {
    CancelInvoke("InvokeReducingFillAmount");
    Bus().TriggerEvent(EventStringEnum::OnPlayerFireTimeOutTips, false);
    if (screen) screen->UpdateDistance(-1);
  }
}

// Limits the player's turn. SelfFire stops it by name when a shot is fired in time; otherwise it
// records the time-out, takes back the permissions and the aim, and 0.1 s later passes the turn
// through ResetPlayer(true).
engine::Routine GameManager::WaitForeFireMaxTime(engine::Ref<GameManager> self) {
  self->StartInvokingTime();
  co_await engine::Wait(self->waitforFireMaxTime);
  if (!self) co_return;
  // Time is up: the shot counts 0 with the time-out mark and the turn passes.
  if (self->_currentGameState == GameState::BattleRound) self->selfToTargetMiddleCircleDistance = -1;
  // Neither a score nor a miss: only the time-out argument is set, so no miss tip appears.
  self->AddHittedRingNumber(0, false, true, false);
  if (self->_dragCode) self->_dragCode->SetCannotDrag();
  self->_isCanFire = false;
  self->_isSelfCanPrepare = false;
  self->ResumeMovingTargets();
  if (self->selfPlayer) self->selfPlayer->SetPlayerState(PlayerState::Prepare);
  if (GunFireControl* gun = GunOf(self->selfPlayer)) gun->ResetPlayer();
  co_await engine::Wait(0.1f);
  if (!self) co_return;
  self->ResetPlayer(true);
  // A press may still be loading; stopped here, it cannot grant permission to fire after the turn
  // has passed.
  self->StopRoutine("PrepareShooting");
  co_await engine::Wait(3.f);
  if (!self) co_return;
  Bus().TriggerEvent(EventStringEnum::OnPlayerFiredOrCanStartNextFire, false);
}

// Tries the silhouette's own choice first, then the target's centre point, then the model's
// position.
engine::Vector3 GameManager::GetAIFireTarget() {
  HumanHitTarget* figure = targetModel ? targetModel->GetComponentInChildren<HumanHitTarget>(true) : nullptr;
  if (figure) return figure->GetAIFireTarget();
  // Without a silhouette there is nothing to aim for by ring: the computer still fires, at the
  // target's centre point or its model, so the duel goes on.
  engine::Log::Error("The duel's target has no silhouette; the computer aims at its centre");
  if (HitTarget::instance && HitTarget::instance->BattleMiddlePosition)
    return HitTarget::instance->BattleMiddlePosition->position();
  if (targetModel) return targetModel->transform()->position();
  // The last resort is a point 20 units from the shooter along the world's forward axis, so the
  // caller gets a point in every case.
  return ShootOrigin + engine::vec3::forward * 20.f;
}

// Schedules the computer's whole turn. After a pause w of 3 to 7 s come the load sound at 0.3, the
// aim at the loading time t, the turning at t + 0.2 and leave to fire at 6 to 8. With w = 4 and t
// = 2 it aims 6 s into the turn, turns at 6.2 and may fire between 10 and 12.
void GameManager::AIPreparePlayer() {
  if (isMiddleLeaveTheGame) return;
  StartInvokingTime();
  // Each step finds the controller and the rig still there, or does nothing: the steps run on the
  // shared delays, which nothing stops when the scene goes.
  engine::Ref<GameManager> self(this);
  engine::Ref<LocalPlayer> rig = networkPlayer;
  // The leave flag is tested as well, because the controller lives on behind the leave dialog
  // while the opponent must no longer shoot.
  auto alive = [self, rig] { return self && rig && !self->isMiddleLeaveTheGame; };
  auto later = [self](float seconds, std::function<void()> step) {
    if (GameUtility::ist)
      GameUtility::ist->DelayTime(seconds, std::move(step), false);
    else if (self)
      self->Invoke("AIStep", seconds, std::move(step));
  };
  float w = engine::Random::Range(3.f, 7.f);
  // The steps capture by value, since this method has long returned when they run.
  later(w, [self, rig, alive, later] {
    if (!alive()) return;
    rig->SetPlayerState(PlayerState::Loading);
    if (GunFireControl* gun = rig->gunFireInstance.get())
      if (gun->_sceneCamera)
        if (auto* runner = gun->_sceneCamera->GetComponent<Tav_TweenRuntime>()) runner->SetEnabled(true);
    // Chosen once per turn, so the turning and the firing steps use the same point.
    engine::Vector3 p = self->GetAIFireTarget();
    float t = rig->GetLoadingAnimationCostTime();
    later(0.3f, [alive] {
      if (alive()) PlaySound(SoundType::Sound_LoadWeapon);
    });
    later(t, [rig, alive] {
      if (!alive()) return;
      PlaySound(SoundType::Sound_AimWeapon);
      if (rig->_currentScope) rig->_currentScope->StartAim(true);
      // The computer's view is a fixed 45, not worked out from its scope as ScopeFieldOfView does
      // for the player.
      if (GunFireControl* gun = rig->gunFireInstance.get()) gun->PlayerPrepareForShooting(45);
    });
    later(t + 0.2f, [rig, alive, p] {
      if (alive()) rig->SetIsStartRotate(true, p);
    });
    later(engine::Random::Range(6.f, 8.f), [rig, alive, p] {
      if (alive()) rig->SetIsCanStartFire(true, p);
    });
  });
}

void GameManager::SelfFaceShow(FaceShowType face) {
  if (_gameMode != GameMode::NetWorkFight) return;
  if (GamingPlane* screen = Screen()) screen->UpdateFaceShow(face, true);
}

// Called one second after the duel starts and again on the leave event, so an opponent who left
// before the scene was ready is noticed too.
void GameManager::OpponentLeftCheck() {
  // Every opponent is played on this device, so this acts only for one that is not.
  if (!networkPlayer || !networkPlayerInfo || networkPlayerInfo->isAI) return;
  if (!GamePlayData::Instance().IsNetworkPlayerLeavedTheGame || _currentGameState == GameState::End) return;
  // Stopped before the dialog opens, so the turn does not time out behind it.
  StopTimers();
  _isNetworkPlayerLeavedGame = true;
  if (!UIGameController::instance) return;
  UIGameController::instance->Push(UIType::CommonSecondLevelMenu);
  auto* dialog = dynamic_cast<CommonSecondLevelMenu*>(UIWindowManager::GetInstance().GetWindow(UIType::CommonSecondLevelMenu));
  engine::Ref<GameManager> self(this);
  if (dialog)
    dialog->Init([self] { if (self) self->SetCurrentGameState(GameState::End); }, AppText(3), AppText(64), true, "Sure");
}

// ===================== wind =====================

void GameManager::UpdateWindPower(bool isUserNoWindProp) {
  if (_currentGameState == GameState::End) return;
  // Stays zero in single-player when the no-wind prop is used or there are no rules.
  engine::Vector3 wind{0, 0, 0};
  FireGameManager* rules = FireGameManager::instance;
  if (IsSingleMode()) {
    if (!isUserNoWindProp && rules) wind = rules->GetPowerOfWind();
    if (GunFireControl* gun = GunOf(selfPlayer)) gun->SetWindPower(wind);
  } else if (_gameMode == GameMode::NetWorkFight) {
    if (rules) wind = rules->GetPowerOfWind(_gameMode);
    if (GunFireControl* gun = GunOf(_nowPlayPlayer)) gun->SetWindPower(wind);
  }
  // Written after the draw, because each draw stores its own strength there.
  if (isUserNoWindProp) windPower2UI = 0;
  windPowerAngle = isUserNoWindProp ? 0 : GetArrowAngle(wind.y, wind.x);
  if (GamingPlane* screen = Screen()) screen->WindPowerUpdate(!isUserNoWindProp);
}

float GameManager::GetArrowAngle(float y, float x) {
  // A rig turned round sees the wind's side mirrored.
  if (oldTargetModelRotation.y == 180.f) x = -x;
  float angle = 0;
  // Handled apart from the slanted case, where the length of a zero wind would be the divisor.
  if (x == 0 && y == 0) {
    angle = 0;
  } else if (x == 0) {
    angle = y > 0 ? 0.f : 180.f;
  } else if (y == 0) {
    angle = x < 0 ? 90.f : -90.f;
  } else {
    // The angle from the vertical, between 0 and 90, turned from radians into degrees. Both parts
    // of a drawn wind have the same size, so it comes out as 45.
    float theta = std::acos(std::fabs(y) / std::sqrt(x * x + y * y)) * 57.295776f;
    engine::Log::Info(fmt::format("x {}  y {}  angle {}", x, y, theta));
    if (x > 0 && y > 0) angle = theta;
    else if (x > 0 && y < 0) angle = -theta;
    else if (x < 0 && y < 0) angle = -(theta + 90);
    else angle = -(theta + 180);
  }
  return angle;
}

// ===================== listeners =====================

void GameManager::SoundVolumeChanged() {
  if (!AudioManager::instance) return;
  ArchiveData& archive = ArchiveData::GetInstance();
  AudioManager::instance->SetIsMusicVolumeOn(archive.GetMusicIsOn());
  AudioManager::instance->SetIsSoundVolumeOn(archive.GetMusicAndParticle());
}

// Opens the leave dialog for the player's own departure. Does nothing after the end or in an
// offline single-player game; a long stay in the background also leads here.
void GameManager::OnPlayerLeavedTheGameSelf() {
  if (_currentGameState == GameState::End) return;
  if (IsSingleMode() && GamePlayData::Instance().IsOffline()) return;
  SelfLeaveDialog(_gameMode == GameMode::ChallengeMode ? 65 : 55);
}

void GameManager::OnPlayerLeavedTheGameNetwork() { OpponentLeftCheck(); }

// The flag is set as well as the timers stopped, because the computer's steps run on the shared
// delays, which StopTimers does not reach. The dialog's callback holds no controller, so it can
// load the lobby whatever has become of this one.
void GameManager::SelfLeaveDialog(int contentTextId) {
  isMiddleLeaveTheGame = true;
  StopTimers();
  if (!UIGameController::instance) return;
  UIGameController::instance->Push(UIType::CommonSecondLevelMenu);
  auto* dialog = dynamic_cast<CommonSecondLevelMenu*>(UIWindowManager::GetInstance().GetWindow(UIType::CommonSecondLevelMenu));
  if (dialog)
    dialog->Init([] { LoadScenesManager::Instance().LoadScene("Lobby"); }, AppText(3), AppText(contentTextId), true,
                 "Sure");
}

// Ends this controller's own routines and invokes. Delays handed to GameUtility::ist go on, so
// their steps must check a Ref themselves.
void GameManager::StopTimers() {
  StopAllRoutines();
  CancelInvoke();
}

// Going to the background counts as a release only when the aim is ready: the shot is fired, while
// an unfinished load is left alone. On return, a background time above 15 counts as leaving;
// exactly 15 does not.
void GameManager::OnApplicationRunInBackground(bool isBackground) {
  if (isBackground) {
    if (_nowPlayPlayer == selfPlayer && _isCanFire) SelfFire();
    return;
  }
  if (LoadingOnces::Instance && LoadingOnces::Instance->_runInBackGroundTime > 15) OnPlayerLeavedTheGameSelf();
}

ENGINE_REGISTER_COMPONENT(GameManager, [](auto& t) {
  // After the game-scene window controller, whose start puts up the in-round screen.
  t.template Base<engine::Behaviour>()
      .Order(100)
      .Field("meshFracture", &GameManager::meshFracture)
      .Field("_playerSpawn", &GameManager::_playerSpawn)
      .Field("_shadowSpawn", &GameManager::_shadowSpawn);
});
