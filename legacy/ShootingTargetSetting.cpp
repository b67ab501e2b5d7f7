/*
 * Runs two separate behaviours for a target group. Moving targets are frozen when the player rig
 * reports a shot and released when it resets, with each runner's elapsed time kept in paused_ at
 * the same index as in tweenRuntings. Falling targets are spawned on a timer; each one hides
 * itself when its tween ends and waits in hideTarget to be used again before a new copy is made.
 * The two do not mix, because the runner list is gathered in Awake before the first falling target
 * exists.
 */
#include "legacy/ShootingTargetSetting.h"

#include "app/toolkit/Tav_PositionTween.h"
#include "app/toolkit/Tav_TweenRuntime.h"
#include "legacy/ShootingPlayerController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void ShootingTargetSetting::Awake() {
  tweenRuntings.clear();
  for (Tav_TweenRuntime* r : GetComponentsInChildren<Tav_TweenRuntime>(true)) tweenRuntings.emplace_back(r);
  paused_.assign(tweenRuntings.size(), -1);
  if (type == TargetSettingType::SpawnTarget) {
    // The first target falls at once, from lower down; the next come at random intervals.
    if (engine::GameObject* first = SpawnFallingTarget())
      if (auto* tw = first->GetComponent<Tav_PositionTween>()) {
        // The spawn has already started this tween from height 20; it is restarted from 12 with
        // the same end and duration, so the first target covers 13 units in the time later ones
        // cover 21.
        engine::Vector3 p = first->transform()->position();
        tw->fromVector = {p.x, 12, p.z};
        tw->Play();
      }
    // With spawnTimeNote still 0, the first Update at a time above 0 spawns the next target, and
    // from then on the wait is 5 to 8 seconds.
    spawnTimeInterval = 0;
  }
}

void ShootingTargetSetting::OnEnable() { Subscribe(true); }
void ShootingTargetSetting::OnDisable() { Subscribe(false); }

// The flag keeps repeated calls from adding the handlers twice. They capture this object, so they
// are taken off again when it is disabled. Without a rig nothing changes, the flag included.
void ShootingTargetSetting::Subscribe(bool on) {
  ShootingPlayerController* rig = ShootingPlayerController::instance();
  if (!rig) return;
  if (on && !subscribed_) {
    rig->onFire.Add(this, [this](const FireData&) { Stop(); });
    rig->onResetPlayer.Add(this, [this] { Play(); });
    subscribed_ = true;
  } else if (!on && subscribed_) {
    rig->onFire.Remove(this);
    rig->onResetPlayer.Remove(this);
    subscribed_ = false;
  }
}

namespace {
// Stop and Play must read the same clock for a runner, since the saved time is a difference
// between two readings of it.
double RunnerClock(const Tav_TweenRuntime& r) {
  return r.lgnoreTimeScale ? engine::Time::time() : engine::Time::realtimeSinceStartup();
}
}  // namespace

void ShootingTargetSetting::Play() {
  for (std::size_t i = 0; i < tweenRuntings.size() && i < paused_.size(); ++i) {
    Tav_TweenRuntime* r = tweenRuntings[i].get();
    // Only runners that Stop froze are restarted; one that was already idle at the shot stays
    // idle.
    if (!r || paused_[i] < 0) continue;
    // Go on from where the target stopped, in the direction it was going.
    r->_isPlaying = true;
    r->SetEnabled(true);
    // Moves the start time forward by the length of the pause. A runner started at 10 and stopped
    // at 14 saved 4; resumed at 20 it gets a start of 16, so it has still run for 4.
    r->playTimeNote = RunnerClock(*r) - paused_[i];
    paused_[i] = -1;
  }
}

void ShootingTargetSetting::Stop() {
  for (std::size_t i = 0; i < tweenRuntings.size() && i < paused_.size(); ++i) {
    Tav_TweenRuntime* r = tweenRuntings[i].get();
    // A second shot before the reset finds the runner no longer playing and so keeps the time
    // saved first.
    if (!r || !r->isPlaying()) continue;
    paused_[i] = RunnerClock(*r) - r->playTimeNote;
    r->_isPlaying = false;
    r->SetEnabled(false);
  }
}

engine::Transform* ShootingTargetSetting::moveTran() const {
  for (const auto& r : tweenRuntings)
    if (r) return r->transform();
  return nullptr;
}

void ShootingTargetSetting::Update() {
  if (type != TargetSettingType::SpawnTarget) return;
  const double now = engine::Time::time();
  if (now - spawnTimeNote <= spawnTimeInterval) return;
  // The timer restarts even when no target could be spawned, so a group without templates tries
  // again only after the next interval.
  spawnTimeNote = now;
  spawnTimeInterval = engine::Random::Range(5.f, 8.f);
  SpawnFallingTarget();
}

engine::GameObject* ShootingTargetSetting::SpawnFallingTarget() {
  engine::GameObject* target = nullptr;
  // Takes the most recently hidden target and drops entries whose object no longer exists.
  while (!hideTarget.empty() && !target) {
    target = hideTarget.back().get();
    hideTarget.pop_back();
  }
  if (target) {
    target->SetActive(true);
  } else {
    std::vector<engine::GameObject*> templates;
    for (auto& t : spawnTarget)
      if (t) templates.push_back(t.get());
    if (templates.empty()) return nullptr;
    target = engine::Instantiate(templates[std::size_t(engine::Random::Range(0, int(templates.size())))], transform(), false);
    auto* tw = target->GetComponent<Tav_PositionTween>();
    if (!tw) tw = target->AddComponent<Tav_PositionTween>();
    engine::Ref<engine::GameObject> self = target;
    // Added only when the copy is made. A reused target keeps this callback, and adding another
    // would put it into hideTarget twice per fall. The reference is checked because the object may
    // be gone by the time the tween ends.
    tw->onFinishing.push_back([this, self](engine::GameObject*) {
      if (!self) return;
      self->SetActive(false);
      hideTarget.push_back(self);
    });
  }
  const float z = transform()->position().z;
  // World coordinates: x stays within 3 of the world's centre line, while z follows the group,
  // within 2 either way.
  engine::Vector3 start{engine::Random::Range(-3.f, 3.f), 20, engine::Random::Range(z - 2, z + 2)};
  target->transform()->SetPosition(start);
  auto* tw = target->GetComponent<Tav_PositionTween>();
  // The end points are world positions, so the tween must not treat them as local to the parent.
  tw->isLocal = false;
  tw->fromVector = start;
  tw->toVector = {start.x, -1, start.z};
  tw->animationTime = moveTime;
  tw->Play();
  return target;
}

// The numbers must match the enum's values in the header.
ENGINE_REGISTER_ENUM(ShootingTargetSetting::TargetSettingType, {{"Standard", 0}, {"SpawnTarget", 1}});

ENGINE_REGISTER_COMPONENT(ShootingTargetSetting, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("type", &ShootingTargetSetting::type)
      .Field("spawnTarget", &ShootingTargetSetting::spawnTarget)
      .Field("moveTime", &ShootingTargetSetting::moveTime)
      .Field("spawnTimeInterval", &ShootingTargetSetting::spawnTimeInterval);
});
