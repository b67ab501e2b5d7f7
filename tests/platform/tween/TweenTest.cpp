// Tweens driven by the frame loop on the virtual clock (60 frames a second).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using tween::Ease;
using tween::LoopType;

namespace {

// Supplies objects at the default place, position 0 and scale 1, and a clock that moves only
// through h.Advance and h.Step, so the values can be worked out from the times alone.
class TweenTest : public ::testing::Test {
 protected:
  Transform* Make(const std::string& name = "Thing") { return GameObject::Create(name)->transform(); }
  engine::testing::Harness h;
};

// One way of looping, looked at after one length of time.
struct LoopCase {
  const char* name;
  // How many rounds are played; -1 repeats without end.
  int loops;
  LoopType type;
  float at;        // seconds
  float expected;  // local x
  // Whether the handle should report completion at that time.
  bool complete;
};

// Takes its parameter through WithParamInterface because TweenTest already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, ValueAfterTime) {
  const LoopCase& c = GetParam();
  Transform* t = Make();
  // A round lasts 1 s and covers 10 units, so a quarter of a second is worth 2.5.
  auto tw = tween::LocalMoveX(t, 10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
  h.Advance(c.at);
  // One frame moves x by 10 / 60, about 0.17, so the tolerance of 0.05 would notice a single frame
  // gained or lost.
  EXPECT_NEAR(t->localPosition().x, c.expected, 0.05f);
  EXPECT_EQ(tw.IsComplete(), c.complete);
}

// At 1.25 s the second round is a quarter done: Restart gives 2.5, Yoyo 10 - 2.5 = 7.5 and
// Incremental 10 + 2.5 = 12.5. At 5.25 s five rounds are over and the sixth, a backward one for
// Yoyo, is a quarter done, which gives 7.5 again. By 2.5 s two rounds are over, and the value must
// rest where the last one ended.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenLoops,
    ::testing::Values(LoopCase{"RestartMidSecondRound", 2, LoopType::Restart, 1.25f, 2.5f, false},
                      LoopCase{"RestartEndsAtEnd", 2, LoopType::Restart, 2.5f, 10, true},
                      LoopCase{"YoyoRunsBack", 2, LoopType::Yoyo, 1.25f, 7.5f, false},
                      LoopCase{"YoyoEndsAtStart", 2, LoopType::Yoyo, 2.5f, 0, true},
                      LoopCase{"IncrementalCarriesOn", 2, LoopType::Incremental, 1.25f, 12.5f, false},
                      LoopCase{"IncrementalEndsTwiceAsFar", 2, LoopType::Incremental, 2.5f, 20, true},
                      LoopCase{"InfiniteNeverCompletes", -1, LoopType::Restart, 5.25f, 2.5f, false},
                      LoopCase{"InfiniteYoyo", -1, LoopType::Yoyo, 5.25f, 7.5f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, DefaultEaseIsOutQuadAndEndsExactly) {
  Transform* t = Make();
  auto tw = tween::LocalMoveY(t, 100, 1);
  h.Advance(0.5);
  // Out-quad at half time is 1 - 0.5 * 0.5 = 0.75, where a linear tween would be at 50.
  EXPECT_NEAR(t->localPosition().y, 75, 1.0f);
  h.Advance(0.6);
  EXPECT_FLOAT_EQ(t->localPosition().y, 100);
  EXPECT_TRUE(tw.IsComplete());
  // A finished tween is no longer active and the manager has dropped it, but its handle still
  // knows that it completed.
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(tween::TweenManager::Get().count(), 0u);
}

TEST_F(TweenTest, RelativeMovesAddToTheStartValue) {
  Transform* t = Make();
  t->SetLocalPosition({5, 1, 2});
  // Moves by 3 from wherever x is, so it ends at 5 + 3 = 8; without SetRelative it would end at 3.
  tween::LocalMoveX(t, 3, 0.2f).SetRelative();
  h.Advance(0.3);
  EXPECT_FLOAT_EQ(t->localPosition().x, 8);
  // Starts from what the first move left, (8, 1, 2), and adds -2 to z alone.
  tween::LocalMove(t, {0, 0, -2}, 0.2f).SetRelative();
  h.Advance(0.3);
  EXPECT_EQ(t->localPosition(), Vector3(8, 1, 0));
}

TEST_F(TweenTest, BlendableRelativeMovesAddUp) {
  Transform* t = Make();
  // Two quick presses of a carousel: the second starts while the first is still moving.
  tween::LocalMoveX(t, 520, 0.2f).SetRelative().SetBlendable().SetEase(Ease::Linear);
  h.Advance(0.1);
  // The first move has reached 260 by now. If this one wrote plain values it would end at 260 +
  // 520 = 780; blended tweens add only their own change each frame, so both distances count in
  // full and x ends at 1040.
  tween::LocalMoveX(t, 520, 0.2f).SetRelative().SetBlendable().SetEase(Ease::Linear);
  tween::LocalMoveY(t, -10, 0.2f).SetRelative().SetBlendable();
  h.Advance(0.5);
  // The sum is built up from many small steps, so a little float error is allowed.
  EXPECT_NEAR(t->localPosition().x, 1040, 1e-2f);
  EXPECT_NEAR(t->localPosition().y, -10, 1e-3f);
}

TEST_F(TweenTest, WorldMoveUnderAParent) {
  Transform* parent = Make("Parent");
  parent->SetPosition({10, 0, 0});
  parent->SetLocalScale({2, 2, 2});
  Transform* child = Make("Child");
  // With false the child keeps its local values, so it starts on the parent's origin, at x 10 in
  // the world.
  child->SetParent(parent, false);
  tween::Move(child, {0, 4, 0}, 0.5f);
  h.Advance(0.6);
  EXPECT_NEAR(glm::distance(child->position(), Vector3(0, 4, 0)), 0, 1e-3f);
  // World x is 10 + 2 * local x, so reaching 0 takes a local x of -5: the target is a world
  // position, not a local one.
  EXPECT_NEAR(child->localPosition().x, -5, 1e-3f);
}

TEST_F(TweenTest, RotationsBeyond360CountFullTurns) {
  Transform* a = Make("A");
  Transform* b = Make("B");
  Transform* c = Make("C");
  // In this mode the angle is taken as written, a whole turn backwards. By the shortest way -360
  // is the same as 0 and nothing would turn.
  tween::LocalRotate(a, {0, 0, -360}, 2, tween::RotateMode::FastBeyond360).SetEase(Ease::Linear);
  tween::LocalRotate(b, {0, 0, 360}, 2, tween::RotateMode::FastBeyond360)
      .SetEase(Ease::Linear)
      .SetRelative()
      .SetLoops(-1, LoopType::Incremental);
  // The shortest way from 0 to 350 goes back through 355.
  tween::LocalRotate(c, {0, 0, 350}, 1).SetEase(Ease::Linear);
  h.Advance(0.5);
  // A quarter of the way each: a is at -90, which reads back as 270, and b at 90.
  EXPECT_NEAR(a->localEulerAngles().z, 270, 0.5f);
  EXPECT_NEAR(b->localEulerAngles().z, 90, 0.5f);
  EXPECT_NEAR(c->localEulerAngles().z, 355, 0.5f);
  h.Advance(2.5);  // 3 s: b has made one and a half turns
  EXPECT_NEAR(b->localEulerAngles().z, 180, 0.5f);
  EXPECT_NEAR(a->localEulerAngles().z, 0, 0.5f);
}

TEST_F(TweenTest, UniformAndSingleAxisScales) {
  Transform* t = Make();
  tween::Scale(t, 3.f, 0.5f);
  Transform* u = Make("U");
  u->SetLocalScale({2, 2, 2});
  // Out-back overshoots, so y goes below 0 on the way and must still come to rest on exactly 0.
  tween::ScaleY(u, 0, 0.5f).SetEase(Ease::OutBack);
  h.Advance(0.6);
  EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
  EXPECT_EQ(u->localScale(), Vector3(2, 0, 2));
}

TEST_F(TweenTest, KillMidwayStopsWithoutCompleting) {
  Transform* t = Make();
  bool completed = false;
  auto tw = tween::LocalMoveX(t, 10, 1).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
  h.Advance(0.5);
  // Kill leaves the value where it is: it neither jumps to the end nor goes back to the start.
  tw.Kill();
  float x = t->localPosition().x;
  h.Advance(1);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(tw.IsComplete());
  EXPECT_FALSE(tw.IsActive());
  EXPECT_NEAR(x, 5, 0.1f);
  EXPECT_FLOAT_EQ(t->localPosition().x, x);
  tw.Kill();  // killing twice is harmless
  // A handle that never had a tween must take the same calls.
  tween::Tweener empty;
  empty.Kill();
  EXPECT_FALSE(empty.IsComplete());
}

TEST_F(TweenTest, CallbackOrderUpdateThenCompleteThenChain) {
  Transform* t = Make();
  std::vector<std::string> calls;
  // The callbacks refer to the test's own variables, so both tweens have to end before the test
  // returns.
  tween::LocalMoveX(t, 1, 0.1f)
      .OnUpdate([&] { calls.push_back("update " + std::to_string(int(t->localPosition().x * 1000))); })
      .OnComplete([&] {
        calls.push_back("complete " + std::to_string(int(t->localPosition().x * 1000)));
        // A second move chained on completion.
        tween::LocalMoveX(t, 2, 0.1f).OnComplete([&] { calls.push_back("second"); });
      });
  // Covers both moves of 0.1 s. The second is created from inside the first one's completion
  // callback, so starting a tween there has to work.
  h.Advance(0.5);
  // Stops the test here if entries are missing, since the lines below count back from the end of
  // the list.
  ASSERT_GE(calls.size(), 4u);
  // The last update already sees the exact end value, and comes before completion. The chained
  // move has no update callback, so it adds a single entry.
  EXPECT_EQ(calls[calls.size() - 3], "update 1000");
  EXPECT_EQ(calls[calls.size() - 2], "complete 1000");
  EXPECT_EQ(calls.back(), "second");
  EXPECT_FLOAT_EQ(t->localPosition().x, 2);
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenItEnds) {
  Transform* t = Make();
  auto tw = tween::LocalMoveX(t, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  h.Advance(0.4);
  EXPECT_EQ(t->localPosition().x, 0);
  t->SetLocalPosition({6, 0, 0});  // moved by someone else during the delay
  h.Advance(0.6);                  // 0.5 s into the tween
  // Halfway from 6 to 10 is 8. A start value read when the tween was created would be 0 and give
  // 5.
  EXPECT_NEAR(t->localPosition().x, 8, 0.1f);
  EXPECT_FALSE(tw.IsComplete());
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
  GameObject* go = GameObject::Create("Doomed");
  bool completed = false, updatedAfter = false, dead = false;
  auto tw = tween::LocalMoveX(go->transform(), 10, 0.5f).OnComplete([&] { completed = true; }).OnUpdate([&] {
    // Counts only updates after the target is gone; earlier ones are expected.
    if (dead) updatedAfter = true;
  });
  Color colour = Color::white();
  GameObject* owner = GameObject::Create("Owner");
  // The colour itself lives on in the test; it is the owner given with the property whose end must
  // stop this fade.
  auto fade = tween::Fade({[&] { return colour; }, [&](const Color& c) { colour = c; }, owner}, 0, 0.5f);
  // Three frames are 0.05 s, a tenth of the way, so neither tween is near its end when its object
  // goes.
  h.Step(3);
  engine::Destroy(go);
  engine::Destroy(owner);
  // Destruction takes effect during this frame, so the flag is set only after it.
  h.Step();
  dead = true;
  h.Advance(1);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(updatedAfter);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_FALSE(tw.IsComplete());
  EXPECT_FALSE(fade.IsActive());
  // The fade stopped early and was not carried on to 0.
  EXPECT_GT(colour.a, 0.5f);
  EXPECT_EQ(tween::TweenManager::Get().count(), 0u);
}

TEST_F(TweenTest, ScaledAgainstUnscaledTime) {
  Transform* scaled = Make("Scaled");
  Transform* unscaled = Make("Unscaled");
  tween::LocalMoveX(scaled, 1, 1).SetEase(Ease::Linear);
  tween::LocalMoveX(unscaled, 1, 1).SetEase(Ease::Linear).SetUnscaledTime();
  // Set after both tweens were created, so the scale has to be applied while they run.
  engine::Time::SetTimeScale(0);
  h.Advance(0.5);
  EXPECT_EQ(scaled->localPosition().x, 0) << "time scale 0 freezes scaled tweens";
  EXPECT_NEAR(unscaled->localPosition().x, 0.5f, 0.02f);
  engine::Time::SetTimeScale(0.5f);
  // At half speed one second counts as 0.5 s for the scaled tween, while the other has had 1.5 s
  // and is done.
  h.Advance(1);
  EXPECT_NEAR(scaled->localPosition().x, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(unscaled->localPosition().x, 1);
  // The time scale is static state, so it is put back for whatever runs next.
  engine::Time::SetTimeScale(1);
}

TEST_F(TweenTest, FadeKeepsTheOtherChannelsAndColourBlends) {
  Color colour{0.2f, 0.4f, 0.6f, 1};
  // A null owner means there is no object to watch, so the tween cannot tell when the variables
  // behind it go away.
  tween::Property<Color> p{[&] { return colour; }, [&](const Color& c) { colour = c; }, nullptr};
  auto fade = tween::Fade(p, 0.4f, 0.7f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  // Half of the first round: 1 - 0.6 * 0.5 = 0.7.
  h.Advance(0.35);
  EXPECT_NEAR(colour.a, 0.7f, 0.02f);
  EXPECT_FLOAT_EQ(colour.r, 0.2f);
  EXPECT_FLOAT_EQ(colour.b, 0.6f);
  // 1.05 s is one and a half rounds, so the value passes 0.7 again on its way back to 1.
  h.Advance(0.7);  // back on the way up
  EXPECT_NEAR(colour.a, 0.7f, 0.02f);
  // This tween has no end and writes to a local variable, so it has to be stopped before the
  // variable goes out of scope.
  fade.Kill();

  Color c2 = Color::black();
  tween::ColorTo({[&] { return c2; }, [&](const Color& c) { c2 = c; }, nullptr}, Color::white(), 0.2f);
  h.Advance(0.3);
  EXPECT_EQ(c2, Color::white());
}

TEST_F(TweenTest, FloatAnchoredAndFieldOfViewProperties) {
  float fov = 70;
  Vector2 anchored{0, -100};
  tween::FieldOfView({[&] { return fov; }, [&](const float& v) { fov = v; }, nullptr}, 50, 0.5f);
  auto ap = tween::AnchorPosY({[&] { return anchored; }, [&](const Vector2& v) { anchored = v; }, nullptr}, 300, 2)
                .SetEase(Ease::InOutBack);
  // An eighth of the way in, where in-out-back is about -0.05; over the span of 400 that puts y
  // some 21 below the start.
  h.Advance(0.25);
  EXPECT_LT(anchored.y, -100) << "in-out-back dips below the start first";
  h.Advance(2);
  EXPECT_FLOAT_EQ(fov, 50);
  // Only y was tweened, so x is still 0.
  EXPECT_EQ(anchored, Vector2(0, 300));
  EXPECT_TRUE(ap.IsComplete());
}

TEST_F(TweenTest, ShakesSettleBackOnTheStartValue) {
  Transform* t = Make();
  t->SetLocalScale({1, 1, 1});
  t->SetLocalPosition({3, 3, 3});
  float widest = 0;
  auto s = tween::ShakeScale(t, 2, 0.1f, 5, 16, true).SetEase(Ease::Linear).OnUpdate([&] {
    // Measured on every update, because the swings within one Advance cannot be seen from outside.
    widest = std::max(widest, glm::length(t->localScale() - Vector3(1)));
  });
  auto p = tween::ShakePosition(t, 0.5f, 1, 10, 90, false);
  h.Advance(2.1);
  // Makes sure the shake moved at all; the bound below would also hold for one that did nothing.
  EXPECT_GT(widest, 0.01f);
  EXPECT_LE(widest, 0.1f + 1e-4f);
  // Compared exactly: a shake has to finish on the start value itself, not on a very small offset
  // from it.
  EXPECT_EQ(t->localScale(), Vector3(1));
  EXPECT_EQ(t->localPosition(), Vector3(3));
  EXPECT_TRUE(s.IsComplete());
  EXPECT_TRUE(p.IsComplete());
}

TEST_F(TweenTest, EndlessShakeRestartsAroundTheSamePlace) {
  Transform* t = Make();
  auto s = tween::ShakeScale(t, 0.5f, 0.1f, 5, 16, true).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
  // Six rounds of 0.5 s. If a round took the shaken scale as its new centre, the offsets could add
  // up and pass the strength of 0.1.
  h.Advance(3);
  EXPECT_LE(glm::length(t->localScale() - Vector3(1)), 0.1f + 1e-4f);
  EXPECT_TRUE(s.IsActive());
  s.Kill();
}

TEST_F(TweenTest, NullTargetsGiveEmptyHandles) {
  // The setters are chained on the empty handle, so they must accept it and do nothing.
  auto tw = tween::LocalMoveX(nullptr, 1, 1).SetEase(Ease::Linear).OnComplete([] {});
  EXPECT_FALSE(tw);
  EXPECT_FALSE(tween::Fade({}, 0, 1));
  // Neither call may leave an entry behind in the manager.
  EXPECT_EQ(tween::TweenManager::Get().count(), 0u);
}

}  // namespace

namespace {
TEST_F(TweenTest, PausedTweenOfADestroyedTargetIsDropped) {
  GameObject* go = GameObject::Create("Paused");
  auto tw = tween::LocalMoveX(go->transform(), 1, 1);
  h.Step();
  tw.Pause();
  // Read after the pause, so the five frames that follow must not change it.
  float x = go->transform()->localPosition().x;
  h.Step(5);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, x);
  tw.Play();
  h.Step();
  EXPECT_GT(go->transform()->localPosition().x, x);
  // Paused again before the target goes: a paused tween does not move its value, but its target
  // still has to be checked, or it would stay in the manager for good.
  tw.Pause();
  engine::Destroy(go);
  h.Step(2);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(tween::TweenManager::Get().count(), 0u);
}
}  // namespace
