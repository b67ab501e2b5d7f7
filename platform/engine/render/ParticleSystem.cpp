/*
 * Runs particle emitters on the CPU. A system registered at start-up calls TickAll in the render
 * phase, which advances the enabled emitters. Advance first ages and moves the live particles,
 * then lets EmitDuring work out how many new ones are due and Spawn create them. Play, Stop, Pause
 * and Clear only change the state or particle list of the system and, if asked, its children.
 * Simulate drives the same Advance by hand.
 */
#include "platform/engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/LiveList.h"

namespace engine {
namespace {
constexpr float kGravity = -9.81f;
const bool g_system [[maybe_unused]] = Engine::AddSystem(Phase::Render, "particles", [] { ParticleSystem::TickAll(); });
}  // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() { LiveList<ParticleSystem>::Get().Remove(this); }

void ParticleSystem::OnEnable() {
  LiveList<ParticleSystem>::Get().Add(this);
  if (playOnAwake) DoPlay();
}

void ParticleSystem::OnDisable() {
  LiveList<ParticleSystem>::Get().Remove(this);
  DoStopAndClear();
}

void ParticleSystem::ForSelfAndChildren(bool withChildren, void (ParticleSystem::*fn)()) {
  (this->*fn)();
  if (!withChildren || !gameObject()) return;
  for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>())
    if (p != this) (p->*fn)();
}

void ParticleSystem::Play(bool withChildren) { ForSelfAndChildren(withChildren, &ParticleSystem::DoPlay); }
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForSelfAndChildren(withChildren, behavior == ParticleSystemStopBehavior::StopEmitting
                                       ? &ParticleSystem::DoStop
                                       : &ParticleSystem::DoStopAndClear);
}
void ParticleSystem::Pause(bool withChildren) { ForSelfAndChildren(withChildren, &ParticleSystem::DoPause); }
void ParticleSystem::Clear(bool withChildren) { ForSelfAndChildren(withChildren, &ParticleSystem::DoClear); }

void ParticleSystem::DoPlay() {
  if (state_ == State::Playing) return;
  // Only a stopped system starts its cycle over; a paused one keeps its clock, delay and carry and
  // goes on from there.
  if (state_ == State::Stopped) {
    time_ = 0;
    emitCarry_ = 0;
    delayLeft_ = startDelay;
    emitting_ = true;
  }
  state_ = State::Playing;
}
// Live particles stay: TickAll keeps advancing a stopped system until its list is empty, and
// Advance skips emission meanwhile.
void ParticleSystem::DoStop() {
  state_ = State::Stopped;
  emitting_ = false;
}
void ParticleSystem::DoStopAndClear() {
  DoStop();
  particles_.clear();
}
void ParticleSystem::DoPause() {
  if (state_ == State::Playing) state_ = State::Paused;
}
void ParticleSystem::DoClear() { particles_.clear(); }

void ParticleSystem::Simulate(float t, bool withChildren, bool restart, bool fixedTimeStep) {
  std::vector<ParticleSystem*> all{this};
  if (withChildren)
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>())
      if (p != this) all.push_back(p);
  for (ParticleSystem* p : all) {
    if (restart || p->state_ == State::Stopped) {
      p->particles_.clear();
      p->state_ = State::Stopped;
      p->DoPlay();
    }
    float step = fixedTimeStep ? Time::fixedDeltaTime() : t;
    // A fixed step of zero or less would never use up the time, so the whole of t is taken in one
    // step.
    if (step <= 0) step = t;
    // The last step is cut to what is left: t = 0.05 with a step of 0.02 gives 0.02, 0.02 and
    // 0.01. The small threshold drops rounding residue.
    for (float left = t; left > 1e-7f; left -= step) p->Advance(std::min(step, left));
    p->state_ = State::Paused;
  }
}

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::Spawn(int count) {
  // The generator is made at the first spawn and kept, so later spawns continue its sequence. A
  // seed of 0 falls back to the instance id.
  if (!random_) random_ = std::make_unique<Random::Generator>(randomSeed ? uint32_t(randomSeed) : uint32_t(GetInstanceID()));
  Random::Generator& rng = *random_;
  Transform* t = transform();
  // Particles beyond maxParticles are dropped, not queued.
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
    Vector3 dir = vec3::forward, pos{0};
    if (shape == ParticleShape::Sphere) {
      Vector3 d{rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f)};
      dir = glm::length(d) > 1e-4f ? glm::normalize(d) : vec3::up;
      pos = dir * shapeRadius * rng.Range(0.f, 1.f);
    } else if (shape == ParticleShape::Cone) {
      // The direction leans from the z axis by at most shapeAngle: at 25 degrees, spread reaches
      // about 0.47 against a z of 1.
      float a = rng.Range(0.f, mathf::PI * 2), spread = std::tan(shapeAngle * mathf::Deg2Rad) * rng.Range(0.f, 1.f);
      dir = glm::normalize(Vector3(std::cos(a) * spread, std::sin(a) * spread, 1.f));
      // The square root spreads the births evenly over the disc: a draw of 0.25 gives half the
      // radius, which encloses a quarter of the area.
      float r = shapeRadius * std::sqrt(rng.Range(0.f, 1.f));
      pos = {std::cos(a) * r, std::sin(a) * r, 0};
    }
    Particle p;
    p.lifetime = startLifetime;
    p.size = startSize;
    p.startColor = p.color = startColor;
    if (simulationSpace == ParticleSimulationSpace::World) {
      p.position = t->TransformPoint(pos);
      p.velocity = t->TransformDirection(dir) * startSpeed;
    } else {
      p.position = pos;
      p.velocity = dir * startSpeed;
    }
    if (colorOverLifetimeEnabled) p.color = p.startColor * colorOverLifetime.Evaluate(0);
    particles_.push_back(p);
  }
}

void ParticleSystem::EmitDuring(float from, float to) {
  // The fraction of a particle is carried over, so slow rates still emit. At 10 per second, a span
  // of 0.25 s gives 2.5: 2 are born and 0.5 is kept, and the next such span gives 3.
  emitCarry_ += rateOverTime * (to - from);
  int n = int(std::floor(emitCarry_));
  emitCarry_ -= float(n);
  for (const ParticleBurst& b : bursts)
    for (int k = 0; k < std::max(b.cycles, 1); ++k) {
      float at = b.time + float(k) * b.repeatInterval;
      // The span takes in its start but not its end, so a burst on the border of two steps fires
      // in the second one only.
      if (at >= from && at < to && at < duration) n += b.count;
    }
  Spawn(n);
}

void ParticleSystem::Advance(float dt) {
  if (dt <= 0) return;
  // Existing particles age and move first; the ones born in this step start fresh.
  Vector3 gravity{0, kGravity * gravityModifier, 0};
  // Particles in local space need the world's downward pull turned into the emitter's axes, or a
  // tilted emitter would have them fall sideways.
  if (simulationSpace == ParticleSimulationSpace::Local && gameObject())
    gravity = transform()->InverseTransformDirection(gravity);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    if (colorOverLifetimeEnabled) p.color = p.startColor * colorOverLifetime.Evaluate(std::min(p.age / p.lifetime, 1.f));
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (state_ != State::Playing || !emitting_) return;
  if (delayLeft_ > 0) {
    // Only the part of the step after the delay emits: 0.3 s of delay in a 0.5 s step leaves 0.2
    // s.
    float used = std::min(delayLeft_, dt);
    delayLeft_ -= used;
    dt -= used;
    if (dt <= 0) return;
  }
  // Split the step at the end of the cycle so that each burst fires once per cycle.
  float left = dt;
  // A zero duration would give a looping system zero-length segments for ever, hence the check.
  while (left > 1e-7f && emitting_ && duration > 0) {
    // With a duration of 5, a time of 4.9 and 0.3 s to go, a looping system runs 4.9 to 5 and then
    // 0 to 0.2. If duration was lowered below time_, the segment is 0 and the cycle ends at once.
    float segment = std::min(left, std::max(duration - time_, 0.f));
    EmitDuring(time_, time_ + segment);
    time_ += segment;
    left -= segment;
    if (time_ >= duration - 1e-6f) {
      if (looping) time_ = 0;
      else emitting_ = false;
    }
  }
  if (!emitting_ && !looping) state_ = State::Stopped;
}

void ParticleSystem::TickAll() {
  for (ParticleSystem* p : LiveList<ParticleSystem>::Get().Snapshot()) {
    if (p->state_ == State::Paused) continue;
    if (p->state_ == State::Stopped && p->particles_.empty()) continue;
    p->Advance(p->useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
  }
}

ENGINE_REGISTER_ENUM(ParticleShape, {{"Point", 0}, {"Sphere", 1}, {"Cone", 2}});
ENGINE_REGISTER_ENUM(ParticleSimulationSpace, {{"Local", 0}, {"World", 1}});
ENGINE_REGISTER_RECORD(ParticleBurst, [](auto& r) {
  r.Field("time", &ParticleBurst::time)
      .Field("count", &ParticleBurst::count)
      .Field("cycles", &ParticleBurst::cycles)
      .Field("repeatInterval", &ParticleBurst::repeatInterval);
});
// Only the settings are registered; clock, state and live particles are run-time data.
ENGINE_REGISTER_COMPONENT(ParticleSystem, [](auto& t) {
  t.template Base<Component>()
      .Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startDelay", &ParticleSystem::startDelay)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("colorOverLifetimeEnabled", &ParticleSystem::colorOverLifetimeEnabled)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .Field("shape", &ParticleSystem::shape)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("randomSeed", &ParticleSystem::randomSeed);
});

}  // namespace engine
