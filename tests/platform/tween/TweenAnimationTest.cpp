// The tween animation component as templates set it up and code drives it.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/tween/AnimationTargets.h"
#include "platform/tween/TweenAnimation.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using tween::TweenAnimation;

namespace {

/// Stands in for a UI graphic: something with a colour that a resolver exposes.
class Tint : public engine::Component {
 public:
  // White has alpha 1, which is where a fade starts unless the template gives another colour.
  Color color = Color::white();
};
// Lets the object text name "Tint" as a component type and set its colour.
ENGINE_REGISTER_COMPONENT(Tint, [](auto& t) { t.Field("color", &Tint::color); });
// The flag exists only so that the lambda runs during static initialisation, before any test. The
// resolver then stays registered for every test in the program.
const bool g_tintResolver [[maybe_unused]] = [] {
  tween::AnimationTargets::RegisterColor([](GameObject* go, tween::Property<Color>& out) {
    Tint* tint = go->GetComponent<Tint>();
    // False means this object has no colour to offer, and leaves out untouched. The canvas group
    // test below depends on this answer.
    if (!tint) return false;
    // Getter, setter and owner. Both lambdas hold a bare pointer to the component, so naming it as
    // the owner is what lets a tween stop once the component is gone.
    out = {[tint] { return tint->color; }, [tint](const Color& c) { tint->color = c; }, tint};
    return true;
  });
  return true;
}();

// Loads the text as a template and returns a live copy of its first top-level object. The text
// must hold at least one object, because front() on an empty list is undefined.
GameObject* Load(const std::string& text) {
  auto tops = engine::LoadObjectText(text, "test-template", false);
  return engine::Instantiate(tops.front());
}

// Gives each test a harness of its own, whose clock moves only when the test advances it.
class TweenAnimationTest : public ::testing::Test {
 protected:
  engine::testing::Harness h;
};

TEST_F(TweenAnimationTest, CodeRestartsAndReadsTheDurationOfATemplateAnimation) {
  GameObject* go = Load(R"({"name": "Pop", "transform": {"scale": [0, 0, 0]},
    "components": [{"type": "TweenAnimation", "animationType": "Scale", "duration": 0.5, "easeType": "Linear",
                    "endValueV3": [2, 2, 2], "autoPlay": false}]})");
  auto* anim = go->GetComponent<TweenAnimation>();
  ASSERT_NE(anim, nullptr);
  EXPECT_FLOAT_EQ(anim->duration, 0.5f);
  // Long enough for an animation of 0.5 s to show if it had started by itself.
  h.Advance(0.3);
  EXPECT_EQ(go->transform()->localScale(), Vector3(0)) << "no autoplay";

  anim->Restart();
  // Half of the 0.5 s duration, so the scale is halfway from 0 to 2.
  h.Advance(0.25);
  EXPECT_NEAR(go->transform()->localScale().x, 1, 0.05f);
  h.Advance(0.5);
  EXPECT_EQ(go->transform()->localScale(), Vector3(2));
  EXPECT_TRUE(anim->tween().IsComplete());

  // Restart goes back to the start value it found on its first play.
  anim->Restart();
  // Checked with no frame in between, so Restart itself has to write the start value.
  EXPECT_EQ(go->transform()->localScale(), Vector3(0));
  h.Advance(0.6);
  EXPECT_EQ(go->transform()->localScale(), Vector3(2));
}

TEST_F(TweenAnimationTest, PlaysBackwardsAndForwards) {
  GameObject* go = Load(R"({"name": "FadeUI", "components": [
    {"type": "Tint", "color": [1, 1, 1, 1]},
    {"type": "TweenAnimation", "animationType": "Fade", "duration": 1, "easeType": "Linear", "endValueFloat": 0.2,
     "autoPlay": false}]})");
  auto* anim = go->GetComponent<TweenAnimation>();
  auto* tint = go->GetComponent<Tint>();
  anim->PlayForward();
  // Halfway from 1 to 0.2 is 1 - 0.8 * 0.5 = 0.6.
  h.Advance(0.5);
  EXPECT_NEAR(tint->color.a, 0.6f, 0.02f);
  // Turns round where it stands and does not jump to the end: 0.25 s later the progress is back at
  // 0.25, so alpha is 1 - 0.8 * 0.25 = 0.8.
  anim->PlayBackwards();
  h.Advance(0.25);
  EXPECT_NEAR(tint->color.a, 0.8f, 0.02f);
  h.Advance(1);
  EXPECT_FLOAT_EQ(tint->color.a, 1) << "backwards stops at the start";
  // Having run back to the start, the same animation must be able to play its whole length again.
  anim->PlayForward();
  h.Advance(1.1);
  EXPECT_FLOAT_EQ(tint->color.a, 0.2f);
  // A fade changes alpha alone and leaves the other channels as they were.
  EXPECT_FLOAT_EQ(tint->color.r, 1);
}

TEST_F(TweenAnimationTest, AFadeOfAnObjectWithoutAGraphicFadesItsCanvasGroup) {
  GameObject* go = Load(R"({"name": "FadeUI", "rect": {}, "components": [
    {"type": "CanvasGroup"},
    {"type": "TweenAnimation", "animationType": "Fade", "duration": 0.4, "easeType": "Linear", "endValueFloat": 0.2,
     "autoPlay": false}]})");
  auto* group = go->GetComponent<engine::ui::CanvasGroup>();
  // With no Tint on the object the resolver above declines, and the fade falls to the group's
  // alpha.
  go->GetComponent<TweenAnimation>()->PlayForward();
  h.Advance(0.2);
  EXPECT_NEAR(group->alpha, 0.6f, 0.03f);
  go->GetComponent<TweenAnimation>()->PlayBackwards();
  h.Advance(0.5);
  EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(TweenAnimationTest, AutoPlayLoopsDelayAndATargetElsewhere) {
  GameObject* go = Load(R"({"name": "Sun", "children": [{"name": "Image_SunLight"}],
    "components": [{"type": "TweenAnimation", "animationType": "LocalRotate", "duration": 2, "easeType": "Linear",
                    "endValueV3": [0, 0, 360], "isRelative": true, "loops": -1, "loopType": "Incremental",
                    "delay": 0.5, "target": {"ref": "/Sun/Image_SunLight"}}]})");
  // The target is named by its path in the template, yet it is the copy's child that must turn, so
  // the reference has to follow the instantiation.
  auto* light = go->transform()->Find("Image_SunLight");
  h.Advance(0.5);
  EXPECT_NEAR(light->localEulerAngles().z, 0, 0.5f);
  h.Advance(1);  // halfway through the first turn
  EXPECT_NEAR(light->localEulerAngles().z, 180, 2.f);
  h.Advance(2.5);  // a whole turn more, then a quarter
  EXPECT_NEAR(light->localEulerAngles().z, 270, 2.f);
  // Only the target turns; the object that carries the component stays still.
  EXPECT_EQ(go->transform()->localEulerAngles(), Vector3(0));

  // Destroying the animated object ends the animation quietly; restarting does nothing.
  auto* anim = go->GetComponent<TweenAnimation>();
  engine::Destroy(light->gameObject());
  // Destroy takes effect with the frame, so a step is needed before the target is really gone;
  // light must not be used after it.
  h.Step();
  anim->Restart();
  h.Step();
  EXPECT_FALSE(anim->tween().IsActive());
}

TEST_F(TweenAnimationTest, HiddenAnimationsHoldAndCarryOn) {
  GameObject* go = Load(R"({"name": "Tip", "components": [{"type": "TweenAnimation", "animationType": "LocalMove",
    "duration": 1, "easeType": "Linear", "endValueV3": [10, 0, 0]}]})");
  // The template has no autoPlay key and nothing calls play, so this also shows that an animation
  // starts by itself by default.
  h.Advance(0.5);
  float x = go->transform()->localPosition().x;
  EXPECT_NEAR(x, 5, 0.2f);
  go->SetActive(false);
  // Longer than the half second left to play: if hidden time counted, x would be 10 when the
  // object is shown again.
  h.Advance(1);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, x);
  go->SetActive(true);
  h.Advance(0.6);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 10);
}

TEST_F(TweenAnimationTest, NothingToAnimateIsHarmless) {
  GameObject* go = Load(R"({"name": "Plain", "components": [{"type": "TweenAnimation", "animationType": "Fade",
    "duration": 1}]})");
  auto* anim = go->GetComponent<TweenAnimation>();
  h.Step(2);
  anim->Restart();
  anim->PlayBackwards();
  // The handle is empty, not merely inactive: with neither a colour nor a canvas group to fade, no
  // tween was ever made.
  EXPECT_FALSE(anim->tween());
}

}  // namespace
