#pragma once
// A CPU particle emitter: a playback cycle of `duration` seconds (optionally looping) that emits
// at a rate and in bursts; particles live, move under gravity and change colour over their life.
// It plays when its object becomes active (playOnAwake) and stops and clears when it goes inactive.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Curve.h"
#include "platform/engine/Math.h"

namespace engine {

/// A number of particles emitted at once at `time` into the cycle, `cycles` times `repeatInterval` apart.
struct ParticleBurst {
  float time = 0;
  int count = 0;
  int cycles = 1;
  float repeatInterval = 0.01f;
};

enum class ParticleShape { Point = 0, Sphere = 1, Cone = 2 };
enum class ParticleSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

class ParticleSystem : public Component {
 public:
  struct Particle {
    Vector3 position{0};  // in the simulation space
    Vector3 velocity{0};
    float age = 0, lifetime = 1, size = 1;
    Color startColor = Color::white();
    Color color = Color::white();
  };

  ParticleSystem();
  ~ParticleSystem() override;

  /// Starts (or resumes after Pause/Simulate). Already playing: nothing changes.
  void Play(bool withChildren = true);
  /// Stops emitting; live particles finish their lives unless cleared.
  void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  /// Removes every live particle.
  void Clear(bool withChildren = true);
  /// Advances by `t` seconds now (in steps of the fixed step when `fixedTimeStep`), from the start
  /// when `restart`, then leaves the system paused.
  void Simulate(float t, bool withChildren = true, bool restart = true, bool fixedTimeStep = true);
  /// Emits `count` particles at once.
  void Emit(int count);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  /// Not playing and no particle left.
  bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
  bool isEmitting() const { return state_ == State::Playing && emitting_; }
  int particleCount() const { return int(particles_.size()); }
  /// Seconds into the current cycle.
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  /// Advances every live system by the frame's time (scaled or real, as each is set).
  static void TickAll();

  void OnEnable() override;
  void OnDisable() override;

  // ---- settings (serialised) ----
  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::white();
  /// Multiplies the world's gravity (0, -9.81, 0).
  float gravityModifier = 0;
  int maxParticles = 1000;
  bool useUnscaledTime = false;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  bool colorOverLifetimeEnabled = false;
  Gradient colorOverLifetime;
  ParticleShape shape = ParticleShape::Cone;
  /// Cone half-angle in degrees.
  float shapeAngle = 25;
  float shapeRadius = 1;
  /// 0 picks a seed per system.
  int randomSeed = 0;

 private:
  enum class State { Stopped, Playing, Paused };
  void ForSelfAndChildren(bool withChildren, void (ParticleSystem::*fn)());
  void DoPlay();
  void DoStop();
  void DoStopAndClear();
  void DoPause();
  void DoClear();
  void Advance(float dt);
  void EmitDuring(float from, float to);
  void Spawn(int count);
  State state_ = State::Stopped;
  bool emitting_ = false;
  float time_ = 0;
  float delayLeft_ = 0;
  float emitCarry_ = 0;
  std::unique_ptr<Random::Generator> random_;
  std::vector<Particle> particles_;
};

}  // namespace engine
