// A Bezier path drawn into a line renderer, and a toolkit button that plays its clip.
#include <cmath>
#include <string>

#include "app/widgets/GUI_Button.h"
#include "app/widgets/GUI_ButtonPlaySound.h"
#include "app/toolkit/Tav_AudioManager.h"
#include "app/toolkit/Tav_BezierCurve.h"
#include "app/toolkit/Tav_BezierCurveLineRender.h"
#include "app/toolkit/Tav_BezierPoint.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/ui/Graphic.h"
#include "tests/app/AppFixture.h"

using LineAndSoundTest = AppTest;

// Drawing happens inside SetBezierCurve and SetPointDistance, without waiting for a frame. Only a
// move of the object needs the next Step to show.
TEST_F(LineAndSoundTest, APathIsDrawnEveryPointDistanceAndFollowsItsObject) {
  auto* go = engine::GameObject::Create("Path");
  auto* path = go->AddComponent<Tav_BezierCurve>();
  path->AddPoint();
  path->AddPoint()->transform()->SetLocalPosition({2, 0, 0});
  auto* line = go->AddComponent<engine::LineRenderer>();
  auto* drawer = go->AddComponent<Tav_BezierCurveLineRender>();
  // Assigned before SetBezierCurve, because that call draws with whatever spacing is set at the
  // time.
  drawer->pointDistance = 0.3f;
  drawer->SetBezierCurve(path);
  const float length = path->curveLenght();
  // The number of whole spacings that fit on the path. The line has one point more, as both ends
  // are drawn: a length of 2 would give n = 6 and 7 points.
  const int n = int(std::floor(length / 0.3f));
  ASSERT_GT(n, 0);
  ASSERT_EQ(line->positionCount(), n + 1);
  EXPECT_NEAR(glm::length(line->GetPosition(0) - path->GetPointInCurve(0)), 0.f, 1e-4f);
  // The last point lies exactly on the end of the path, even when the length is no multiple of the
  // spacing.
  EXPECT_NEAR(glm::length(line->GetPosition(n) - path->GetPointInCurve(1)), 0.f, 1e-4f);

  // Coarser spacing: fewer points at once.
  drawer->SetPointDistance(1.1f * length / 2);
  // The spacing is now 0.55 of the length, so one whole spacing fits and only the two end points
  // remain.
  EXPECT_EQ(line->positionCount(), 2);

  // Moving the object redraws on the next frame.
  engine::Vector3 before = line->GetPosition(0);
  go->transform()->SetPosition({0, 5, 0});
  harness->Step();
  EXPECT_NEAR(line->GetPosition(0).y - before.y, 5.f, 1e-4f);
}

// At 1.5 times the length no whole spacing fits, so the count of spacings is 0 and the drawer
// leaves the line untouched.
TEST_F(LineAndSoundTest, APathShorterThanOneSpacingLeavesTheLineAlone) {
  auto* go = engine::GameObject::Create("Path");
  auto* path = go->AddComponent<Tav_BezierCurve>();
  path->AddPoint();
  path->AddPoint()->transform()->SetLocalPosition({0.05f, 0, 0});
  auto* line = go->AddComponent<engine::LineRenderer>();
  // Gives the line a count that the drawer would not produce for such a short path, so any drawing
  // would be noticed.
  line->SetPositionCount(3);
  auto* drawer = go->AddComponent<Tav_BezierCurveLineRender>();
  drawer->pointDistance = path->curveLenght() * 1.5f;
  drawer->SetBezierCurve(path);
  EXPECT_EQ(line->positionCount(), 3);
}

// The player gains one entry in playAudios for each click, so two clicks in a row must add two.
TEST_F(LineAndSoundTest, AButtonWithASoundPlaysItOnEveryUsableClick) {
  auto* go = engine::GameObject::Create("Btn", "RectTransform");
  go->AddComponent<engine::ui::Graphic>();
  auto* button = go->AddComponent<GUI_Button>();
  auto* sound = go->AddComponent<GUI_ButtonPlaySound>();
  sound->audioClip = engine::Resources::Load<engine::AudioClip>("Music/Sound_Coin");
  // Stops here if the clip did not load, since the counts below would then say nothing about the
  // button.
  ASSERT_TRUE(sound->audioClip);
  harness->Step();  // Start wires the click
  auto* player = Tav_AudioManager::inter();
  // The count is taken relative to this value, so sounds already in the player do not matter.
  const std::size_t before = player->playAudios.size();
  button->onClick().Invoke();
  button->onClick().Invoke();
  EXPECT_EQ(player->playAudios.size(), before + 2) << "played each time, not only once";
}

#include "app/effects/ProjectorShadow.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Projector.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Shader.h"

// The component builds its texture and camera by itself during the first frame, from the
// projector's clip planes and its own size and layer fields. All of these are therefore set before
// Step.
TEST_F(LineAndSoundTest, AProjectedShadowDrawsItsCastersIntoTheProjectorsTexture) {
  auto* go = engine::GameObject::Create("Shadow");
  auto* projector = go->AddComponent<engine::Projector>();
  projector->SetNearClipPlane(0.5f);
  projector->SetFarClipPlane(40);
  // Lives on the stack while the projector is given its address, so it has to stay in scope for as
  // long as the projector uses it.
  engine::Material material(engine::Shader::Find("Projector/Multiply"));
  projector->SetMaterial(&material);
  auto* shadow = go->AddComponent<ProjectorShadow>();
  shadow->mProjectorSize = 12;
  // Layers are given as bit masks: 1 << 9 is 512 and selects layer 9 alone. The caster mask ends
  // up as the camera's culling mask, and the ignore mask goes to the projector.
  shadow->mLayerCaster = 1 << 9;
  shadow->mLayerIgnoreReceiver = 1 << 5;
  harness->Step();

  engine::RenderTexture* rt = shadow->mShadowRT();
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->name(), "ShadowRT");
  EXPECT_EQ(rt->width(), 1024);
  EXPECT_EQ(rt->height(), 1024);
  EXPECT_EQ(rt->depth(), 0);
  EXPECT_EQ(rt->format(), engine::RenderTextureFormat::R8);
  EXPECT_EQ(rt->wrapMode(), engine::TextureWrapMode::Clamp);
  EXPECT_EQ(rt->filterMode(), engine::FilterMode::Bilinear);

  // Projector and camera must agree on projection and size, 12 for both, so that the texture
  // covers the same area it is projected onto.
  EXPECT_TRUE(projector->orthographic());
  EXPECT_FLOAT_EQ(projector->orthographicSize(), 12);
  EXPECT_EQ(projector->ignoreLayers(), 1 << 5);
  // The link between the two halves: the texture the camera renders into is the one the
  // projector's material reads.
  EXPECT_EQ(material.GetTexture("_ShadowTex"), rt);

  auto* cam = go->GetComponent<engine::Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam, shadow->mShadowCam.get());
  EXPECT_EQ(cam->targetTexture(), rt);
  EXPECT_EQ(cam->clearFlags(), engine::CameraClearFlags::SolidColor);
  EXPECT_EQ(cam->backgroundColor(), engine::Color::black());
  EXPECT_TRUE(cam->orthographic());
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 12);
  EXPECT_FLOAT_EQ(cam->depth(), -100);
  // Copied from the projector, so the camera sees the same depth range that the shadow is
  // projected through.
  EXPECT_FLOAT_EQ(cam->nearClipPlane(), 0.5f);
  EXPECT_FLOAT_EQ(cam->farClipPlane(), 40);
  EXPECT_EQ(cam->cullingMask(), 1 << 9);
  ASSERT_NE(cam->replacementShader(), nullptr);
  EXPECT_EQ(cam->replacementShader()->name(), "ProjectorShadow/ShadowCaster");
  EXPECT_EQ(cam->replacementTag(), "RenderType");
}
