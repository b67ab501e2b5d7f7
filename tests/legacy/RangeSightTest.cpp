// The red-dot sight's glass, headless: it tints the view camera's own picture only while the
// red-dot camera would see exactly that; anything that makes the two differ brings the red-dot
// camera's picture back. The red-dot camera draws only while its glass is on the screen.
#include <functional>

#include <gtest/gtest.h>

#include "legacy/ShootingPlayerController.h"
#include "legacy/ShootingRedDot.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/ui/TestPointer.h"
#include "tests/legacy/driver/RangeFixture.h"

namespace rangetest {
namespace {

// Follows one hold of the pointer, from the lowered rifle to the settled aim, and checks at each
// stage which picture the glass carries. Two helpers read that from the live objects, one by the
// texture on the lens material alone and the other also by whether the red-dot camera runs. Once
// the aim has settled, a table of cases upsets one setting at a time and undoes it, so each case
// starts from the state in which the two cameras agree.
bool GlassShowsThePicture(const ShootingRedDot& sight) {
  return sight.lens->sharedMaterial()->mainTexture() == sight.rt.get();
}
// The texture alone is not enough: at rest it is on the glass while the camera is off.
bool ShowsItsPicture(const ShootingRedDot& sight) {
  return sight.redDotCamera->isActiveAndEnabled() && GlassShowsThePicture(sight);
}

TEST_F(RangeTest, TheGlassShowsTheRedDotPictureWheneverItDiffersFromTheView) {
  ASSERT_TRUE(player->Start());
  ASSERT_TRUE(player->PlayLevel(1));
  harness->Advance(0.5);
  ShootingRedDot* sight = player->rig()->m_redDot.get();
  ASSERT_TRUE(sight && sight->lens && sight->redDotCamera && sight->rt);
  EXPECT_TRUE(GlassShowsThePicture(*sight)) << "at rest the red-dot camera is turned off the view";
  const engine::Rect part = sight->redDotCamera->scissorRect();
  EXPECT_TRUE(part.width <= 0 || part.height <= 0) << "the lowered rifle holds its glass off the screen";
  EXPECT_FALSE(sight->redDotCamera->isActiveAndEnabled()) << "nothing of its picture is shown";
  // Read before the aim and compared after it, so the change of picture must leave the material's
  // colour as it was.
  const engine::Color tint = sight->lens->sharedMaterial()->color();

  engine::ui::TestPointer::Down(RangePlayer::ViewPoint());
  EXPECT_TRUE(player->StepUntil([&] { return ShowsItsPicture(*sight); }, 3, "the glass on the screen as the rifle comes up"));
  ASSERT_TRUE(player->StepUntil([&] { return player->rig()->status == ShootingPlayerController::PlayerStatus::Aim; }, 3,
                                "the aim"));
  harness->Advance(1.0);
  ASSERT_FALSE(ShowsItsPicture(*sight)) << "at the eye the glass tints the view's own picture";
  EXPECT_EQ(sight->lens->sharedMaterial()->color(), tint);

  engine::Camera* red = sight->redDotCamera.get();
  engine::Camera* view = player->rig()->m_mainCamera.get();
  // Kept outside the table because one case's change stores the object here and its undo destroys
  // it.
  engine::GameObject* between = nullptr;
  const struct {
    const char* what;
    std::function<void()> change, undo;
  } cases[] = {
      {"the red-dot camera turned", [&] { red->transform()->SetLocalEulerAngles({0.5f, 0, 0}); },
       [&] { red->transform()->SetLocalEulerAngles({0, 0, 0}); }},
      {"another culling mask", [&] { red->SetCullingMask(view->cullingMask() & ~1); },
       [&] { red->SetCullingMask(view->cullingMask()); }},
      {"another far plane", [&] { red->SetFarClipPlane(view->farClipPlane() / 2); },
       [&] { red->SetFarClipPlane(view->farClipPlane()); }},
      {"a camera drawn on the screen between the view and the rifle",
       [&] {
         between = engine::GameObject::Create("Between");
         between->AddComponent<engine::Camera>()->SetDepth(0.5f);
       },
       [&] { engine::DestroyImmediate(between); }},
  };
  for (const auto& c : cases) {
    c.change();
    // The cameras are changed outside a frame, so one frame must run before the glass can answer.
    harness->Step();
    EXPECT_TRUE(ShowsItsPicture(*sight)) << c.what;
    c.undo();
    // The undo gets its own frame too, which hands the next case a glass that is back to tinting.
    harness->Step();
    EXPECT_FALSE(ShowsItsPicture(*sight)) << c.what << ", undone";
  }
  engine::ui::TestPointer::Up(RangePlayer::ViewPoint());
}

}  // namespace
}  // namespace rangetest
