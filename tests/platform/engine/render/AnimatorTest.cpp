// Animators: states, triggers, speed, clip order, events and the last Play of a frame.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/AnimationClip.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/render/AnimatorController.h"
#include "platform/engine/render/SpriteRenderer.h"

namespace rendertest {

/// Receives the clips' events and an animated field.
class Counter : public engine::Component {
 public:
  void Tick(int v) { ticks.push_back(v); }
  void Reloaded() { ++reloads; }
  std::vector<int> ticks;
  int reloads = 0;
  int level = 0;
};

}  // namespace rendertest

ENGINE_REGISTER_COMPONENT_AS(rendertest::Counter, "Counter", [](auto& t) {
  t.template Base<engine::Component>()
      .Field("level", &rendertest::Counter::level)
      .Method("Tick", &rendertest::Counter::Tick)
      .Method("Reloaded", &rendertest::Counter::Reloaded);
});

namespace {
using namespace engine;
using rendertest::Counter;

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoots({std::string(RENDER_FIXTURES) + "/resources"});
    GameObject* go = GameObject::Create("Weapon");
    GameObject* sight = GameObject::Create("Sight");
    sight->transform()->SetParent(go->transform());
    sightRenderer = sight->AddComponent<SpriteRenderer>();
    counter = go->AddComponent<Counter>();
    animator = go->AddComponent<Animator>();
    controller = Resources::Load<AnimatorController>("Anim/Gun");
    ASSERT_NE(controller, nullptr);
    animator->SetRuntimeAnimatorController(controller);
  }
  void TearDown() override { Resources::SetRoots(old_); }
  std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
  float X() const { return animator->transform()->localPosition().x; }

  engine::testing::Harness h;
  std::vector<std::string> old_ = Resources::Roots();
  SpriteRenderer* sightRenderer = nullptr;
  Counter* counter = nullptr;
  Animator* animator = nullptr;
  AnimatorController* controller = nullptr;
};

TEST_F(AnimatorTest, ClipLengthsComeInTheControllersOrder) {
  std::vector<float> lengths;
  for (AnimationClip* c : controller->animationClips()) lengths.push_back(c->length());
  EXPECT_EQ(lengths, (std::vector<float>{1.f, 2.f, 0.5f}));
  EXPECT_EQ(controller->animationClips()[1]->name(), "Gun_Reload");
}

TEST_F(AnimatorTest, StartsInTheDefaultStateAndSamplesItsCurves) {
  h.Advance(0.25);
  EXPECT_EQ(State(), "Idle");
  EXPECT_NEAR(X(), 0.25f, 0.02f);
  h.Advance(1.0);  // loops
  EXPECT_NEAR(X(), 0.25f, 0.02f);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.25f, 0.02f);
}

TEST_F(AnimatorTest, TheLastPlayOfAFrameWinsAndPlayRestarts) {
  h.Advance(0.5);
  animator->Play("Reload");
  animator->Play("Cancel");
  animator->Play("Idle");
  EXPECT_EQ(State(), "Idle") << "nothing changes before animators advance";
  h.Step(1);
  EXPECT_EQ(State(), "Idle");
  EXPECT_LT(X(), 0.05f) << "Play restarted the state";

  animator->Play("Cancel");
  animator->Play("Reload");
  h.Step(1);
  EXPECT_EQ(State(), "Reload");
  animator->Play("Reload", 0, 0.5f);
  h.Step(1);
  EXPECT_NEAR(animator->transform()->localEulerAngles().y, 45.f, 1.f);
}

TEST_F(AnimatorTest, TriggersLeadToStatesAndWaitUntilUsable) {
  h.Step(1);
  animator->SetTrigger("special");
  h.Step(1);
  EXPECT_EQ(State(), "Reload");
  // "normal" only leads out of Idle: it waits through the reload, then fires.
  animator->SetTrigger("normal");
  h.Advance(1.0);
  EXPECT_EQ(State(), "Reload");
  h.Advance(1.1);
  EXPECT_EQ(State(), "Cancel");
  // The cancel clip hides the sight and writes a registered field.
  EXPECT_FALSE(sightRenderer->gameObject()->activeSelf());
  EXPECT_EQ(counter->level, 3);
  animator->SetTrigger("normal");
  animator->ResetTrigger("normal");
  h.Advance(0.3);  // Cancel runs at speed 2 and holds its last frame
  EXPECT_EQ(State(), "Cancel");
}

TEST_F(AnimatorTest, SpeedZeroFreezesPoseTimeAndEvents) {
  h.Advance(0.3);
  animator->SetSpeed(0);
  h.Step(1);
  float x = X();
  float t = animator->GetCurrentAnimatorStateInfo().normalizedTime;
  h.Advance(2.0);
  EXPECT_FLOAT_EQ(X(), x);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, t);
  EXPECT_TRUE(counter->ticks.empty());
  animator->SetSpeed(1);
  h.Advance(0.5);
  EXPECT_GT(X(), x);
  EXPECT_EQ(counter->ticks, (std::vector<int>{7}));
}

TEST_F(AnimatorTest, EventsCallBoundMethodsOncePerPass) {
  h.Advance(3.25);  // passes through 0.5, 1.5 and 2.5 of a one-second loop
  EXPECT_EQ(counter->ticks, (std::vector<int>{7, 7, 7}));
  animator->Play("Reload");
  h.Advance(2.5);  // the event at 1 s fires once; then back to Idle
  EXPECT_EQ(counter->reloads, 1);
  EXPECT_EQ(State(), "Idle");
  // The colour track ran on the child's sprite renderer.
  EXPECT_NEAR(sightRenderer->color().r, 1.f, 1e-3f);
}

TEST_F(AnimatorTest, StepsOfAnySizeFireEachEventOncePerPass) {
  // Large frames that cross the loop point several times still call once per pass.
  for (float dt : {0.1f, 0.6f, 1.3f, 2.0f}) {
    counter->ticks.clear();
    animator->Play("Idle");
    animator->Advance(0.f);
    float total = 0;
    while (total + dt <= 4.0f + 1e-4f) {
      animator->Advance(dt);
      total += dt;
    }
    // Events at 0.5, 1.5, ... strictly before the time played.
    int passes = int(std::floor(total - 0.5f - 1e-3f)) + 1;
    EXPECT_EQ(int(counter->ticks.size()), passes) << "dt " << dt;
  }
}

}  // namespace
