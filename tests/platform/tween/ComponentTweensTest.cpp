// Tweens of UI colours, canvas groups, anchored positions and a camera's field of view.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Objects.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Ease.h"

namespace {

// The times are chosen so that each tween is first seen halfway and then past its end.
TEST(ComponentTweens, UiValuesAndFieldOfView) {
  engine::testing::Harness h;
  engine::GameObject* go = engine::GameObject::Create("Panel", "RectTransform");
  auto* graphic = go->AddComponent<engine::ui::Graphic>();
  auto* group = go->AddComponent<engine::ui::CanvasGroup>();
  auto* rect = static_cast<engine::ui::RectTransform*>(go->transform());
  auto* cam = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
  // The tween reads its start from the camera, so 60 here makes the halfway value (60 + 14) / 2 =
  // 37.
  cam->SetFieldOfView(60);

  tween::Fade(graphic, 0.f, 1.f).SetEase(tween::Ease::Linear);
  tween::Fade(group, 0.5f, 1.f).SetEase(tween::Ease::Linear);
  tween::AnchorPosY(rect, 200.f, 1.f).SetEase(tween::Ease::Linear);
  tween::FieldOfView(cam, 14.f, 1.f).SetEase(tween::Ease::Linear);
  // Half of each one-second linear tween: the graphic's alpha goes 1 to 0.5, the group's 1 to 0.75
  // and y 0 to 100.
  h.Advance(0.5);
  EXPECT_NEAR(graphic->color().a, 0.5f, 0.05f);
  EXPECT_NEAR(group->alpha, 0.75f, 0.05f);
  EXPECT_NEAR(rect->anchoredPosition().y, 100.f, 10.f);
  EXPECT_NEAR(cam->fieldOfView(), 37.f, 3.f);
  // At 1.1 s the tweens are over, so the values must be the end values themselves, not merely near
  // them.
  h.Advance(0.6);
  EXPECT_FLOAT_EQ(graphic->color().a, 0.f);
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 200.f);
  EXPECT_FLOAT_EQ(cam->fieldOfView(), 14.f);

  // A tween whose graphic is destroyed ends silently.
  auto t = tween::Fade(graphic, 1.f, 1.f);
  // Removes the object at once, not at the end of the frame, so graphic, group and rect must not
  // be read from here on; the handle t still can be.
  engine::DestroyImmediate(go);
  h.Advance(0.5);
  EXPECT_FALSE(t.IsActive());
}

}  // namespace
