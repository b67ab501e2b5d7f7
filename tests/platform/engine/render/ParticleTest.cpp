// Particle counts over time, bursts, Simulate, and play on activation.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/ParticleSystem.h"

namespace {
using namespace engine;

// The system may already be playing when the fields are set, since adding the component starts it.
// Tests that need a clean start stop it first.
ParticleSystem* Emitter(float rate, float lifetime, float duration, bool looping) {
  auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  ps->rateOverTime = rate;
  ps->startLifetime = lifetime;
  ps->duration = duration;
  ps->looping = looping;
  return ps;
}

TEST(Particles, CountFollowsRateAndLifetime) {
  engine::testing::Harness h;
  // playOnAwake: playing as soon as it exists.
  ParticleSystem* ps = Emitter(20, 1, 5, true);
  EXPECT_TRUE(ps->isPlaying());
  // The expected count is rate times the smaller of time and lifetime: 20 * 0.25 = 5, 20 * 0.5 =
  // 10, then a steady 20. The probe at 6 s lies past the 5 s duration and shows that looping keeps
  // emitting.
  struct Probe {
    double at;
    int low, high;
  } probes[] = {{0.25, 4, 6}, {0.5, 9, 11}, {2.0, 19, 21}, {4.0, 19, 21}, {6.0, 19, 21}};
  double now = 0;
  for (auto& p : probes) {
    // Advance takes a span, not a moment, so the probes have to be in rising order of time.
    h.Advance(p.at - now);
    now = p.at;
    EXPECT_GE(ps->particleCount(), p.low) << p.at;
    EXPECT_LE(ps->particleCount(), p.high) << p.at;
  }
}

TEST(Particles, OneShotSystemEndsAfterItsLastParticleDies) {
  engine::testing::Harness h;
  ParticleSystem* ps = Emitter(0, 0.5f, 1, false);
  ps->bursts.push_back({0, 30, 1, 0});
  // Five particles at 0.2 s and five more 0.1 s later, so 30 + 5 + 5 = 40 are alive at 0.35 s.
  ps->bursts.push_back({0.2f, 5, 2, 0.1f});
  // The system was running before it had bursts. Stopping, clearing and playing again takes it
  // back to time 0, where the first burst is due.
  ps->Stop();
  ps->Clear();
  ps->Play();
  h.Step(1);
  EXPECT_EQ(ps->particleCount(), 30);
  h.Advance(0.35);
  EXPECT_EQ(ps->particleCount(), 40);
  // By now the 1 s duration is over and the last particles, born at 0.3 s with 0.5 s to live, are
  // gone too.
  h.Advance(0.7);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
}

TEST(Particles, SimulateAdvancesNowAndLeavesItPausedUntilPlay) {
  engine::testing::Harness h;
  ParticleSystem* ps = Emitter(10, 2, 5, true);
  ps->playOnAwake = false;
  ps->Stop();
  ps->Simulate(1.f, false, true);
  EXPECT_NEAR(ps->particleCount(), 10, 1);
  EXPECT_NEAR(ps->time(), 1.f, 1e-4f);
  EXPECT_TRUE(ps->isPaused());
  h.Advance(1.0);
  EXPECT_NEAR(ps->particleCount(), 10, 1) << "paused after Simulate";
  ps->Play();
  h.Advance(1.0);
  // One simulated second and one played make 2 s at 10 a second, and with a lifetime of 2 s hardly
  // any have died yet.
  EXPECT_NEAR(ps->particleCount(), 20, 1) << "continues from the simulated state";
  // Without restart, simulating goes on from where it is.
  ps->Simulate(0.5f, false, false);
  EXPECT_NEAR(ps->time(), 2.5f, 0.05f);
}

TEST(Particles, PlaysOnActivationStopsOnDeactivationAndFollowsGravity) {
  engine::testing::Harness h;
  GameObject* parent = GameObject::Create("Fx");
  parent->SetActive(false);
  auto* ps = GameObject::Create("Stars")->AddComponent<ParticleSystem>();
  ps->transform()->SetParent(parent->transform());
  ps->rateOverTime = 0;
  // With no speed and a point shape, gravity alone moves the particle.
  ps->startSpeed = 0;
  ps->shape = ParticleShape::Point;
  ps->gravityModifier = 1;
  ps->simulationSpace = ParticleSimulationSpace::World;
  ps->bursts.push_back({0, 1, 1, 0});
  // The object itself is active; its inactive parent is what keeps the system from playing.
  EXPECT_FALSE(ps->isPlaying());
  parent->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  h.Advance(0.5);
  ASSERT_EQ(ps->particleCount(), 1);
  // Free fall for 0.5 s: 0.5 * 9.81 * 0.25 = 1.23 down. The tolerance leaves room for the error of
  // moving in steps.
  EXPECT_NEAR(ps->particles()[0].position.y, -0.5f * 9.81f * 0.25f, 0.1f);
  parent->SetActive(false);
  // Deactivation removes the live particles at once instead of letting them finish.
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST(Particles, RealTimeSystemsIgnoreTheTimeScaleAndColourFollowsLife) {
  engine::testing::Harness h;
  ParticleSystem* scaled = Emitter(10, 5, 5, true);
  ParticleSystem* real = Emitter(10, 5, 5, true);
  real->useUnscaledTime = true;
  real->colorOverLifetimeEnabled = true;
  real->colorOverLifetime = Gradient({{Color::white(), 0}, {Color::black(), 1}}, {{1, 0}, {0, 1}});
  Time::SetTimeScale(0);
  h.Advance(1.0);
  EXPECT_EQ(scaled->particleCount(), 0);
  EXPECT_NEAR(real->particleCount(), 10, 1);
  Time::SetTimeScale(1);
  const auto& oldest = real->particles().front();
  // Alpha runs from 1 to 0 over the 5 s lifetime, so a particle aged 1 s should be at 0.8.
  EXPECT_NEAR(oldest.color.a, 1.f - oldest.age / 5.f, 0.02f);
  EXPECT_LT(oldest.color.r, 1.f);
}

}  // namespace
