// Camera projections and conversions between world, viewport and screen points.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Shader.h"

namespace {
using namespace engine;

// EXPECT_NEAR does not stop the test, so a wrong vector reports each component that is off. The
// tolerance is absolute, not scaled to the values.
void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct CameraCase {
  const char* name;
  bool orthographic;
  Rect viewport;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CameraCase.
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

class CameraConversions : public ::testing::TestWithParam<CameraCase> {
 protected:
  void SetUp() override {
    Input::SetScreenSize(800, 600);
    GameObject* go = GameObject::Create("Cam");
    go->transform()->SetPosition({1, 2, -10});
    // Neither position nor rotation is the identity, so a conversion that drops one of them cannot
    // pass by chance.
    go->transform()->SetRotation(quat::Euler(10, 30, 0));
    cam = go->AddComponent<Camera>();
    cam->SetOrthographic(GetParam().orthographic);
    cam->SetOrthographicSize(3);
    cam->SetFieldOfView(50);
    cam->SetRect(GetParam().viewport);
  }
  engine::testing::Harness h;
  Camera* cam = nullptr;
};

TEST_P(CameraConversions, RoundTripsAndAgreesWithTheMatrices) {
  const Vector3 points[] = {{1, 2, 0}, {-3, 0.5f, 4}, {2, -1, 20}, {0.5f, 4, -2}};
  for (const Vector3& p : points) {
    Vector3 v = cam->WorldToViewportPoint(p);
    // A round trip only proves that the two directions undo each other; the depth and matrix
    // checks below tie the values to the camera's pose.
    ExpectVec(cam->ViewportToWorldPoint(v), p);
    Vector3 s = cam->WorldToScreenPoint(p);
    ExpectVec(cam->ScreenToWorldPoint(s), p);
    ExpectVec(cam->ScreenToViewportPoint(s), v);
    // z is the depth in front of the camera.
    EXPECT_NEAR(v.z, glm::dot(p - cam->transform()->position(), cam->transform()->forward()), 1e-3f);
    // The divide by w has meaning only in front of the camera, so nearer points skip the matrix
    // and ray checks.
    if (v.z > cam->nearClipPlane()) {
      // The GL matrices put the point at the same place of the viewport.
      Vector4 clip = cam->viewProjectionMatrix() * Vector4(p, 1);
      // Clip x over w runs from -1 to 1 across the viewport; the scaling turns -1 into 0, 0 into
      // 0.5 and 1 into 1.
      EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, v.x, 1e-3f);
      EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, v.y, 1e-3f);
      // A ray through the point's screen position passes through it.
      Ray r = cam->ScreenPointToRay(s);
      // The dot product is the distance along the ray to the point nearest p, so the sum equals p
      // only if p lies on the ray's line. This needs a direction of unit length.
      Vector3 toP = p - r.origin;
      ExpectVec(r.origin + r.direction * glm::dot(toP, r.direction), p);
    }
  }
}

TEST_P(CameraConversions, ViewportCornersMapToThePixelRect) {
  // For PerspectiveInset this is x 0.25 * 800 = 200, y 0.1 * 600 = 60, width 400 and height 360.
  Rect px = cam->pixelRect();
  const Rect& vp = GetParam().viewport;
  EXPECT_FLOAT_EQ(px.x, vp.x * 800);
  EXPECT_FLOAT_EQ(px.height, vp.height * 600);
  ExpectVec(cam->ViewportToScreenPoint({0, 0, 5}), {px.x, px.y, 5});
  ExpectVec(cam->ViewportToScreenPoint({1, 1, 5}), {px.x + px.width, px.y + px.height, 5});
  // The aspect follows the camera's own rect: PerspectiveInset has 400 / 360 = 1.11 where the
  // whole screen has 1.33.
  EXPECT_NEAR(cam->aspect(), px.width / px.height, 1e-5f);
  // The centre of the view lies straight ahead.
  ExpectVec(cam->ViewportToWorldPoint({0.5f, 0.5f, 7}), cam->transform()->position() + cam->transform()->forward() * 7.f);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cameras, CameraConversions,
                         ::testing::Values(CameraCase{"Perspective", false, {0, 0, 1, 1}},
                                           CameraCase{"Orthographic", true, {0, 0, 1, 1}},
                                           CameraCase{"PerspectiveInset", false, {0.25f, 0.1f, 0.5f, 0.6f}},
                                           CameraCase{"OrthographicInset", true, {0.5f, 0.5f, 0.5f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, OrthographicSizeIsHalfTheViewHeight) {
  engine::testing::Harness h;
  Input::SetScreenSize(400, 200);
  auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(5);
  // A 400 by 200 screen has aspect 2, so a half height of 5 gives a half width of 10.
  ExpectVec(cam->ViewportToWorldPoint({1, 1, 3}), {10, 5, 3});
  ExpectVec(cam->WorldToScreenPoint({-10, -5, 1}), {0, 0, 1});
}

TEST(Camera, TargetTextureSetsTheSizeAndRenderRunsOnDemand) {
  engine::testing::Harness h;
  Input::SetScreenSize(800, 600);
  RenderTexture rt(256, 128, 24);
  auto* cam = GameObject::Create("Scope")->AddComponent<Camera>();
  cam->SetTargetTexture(&rt);
  EXPECT_EQ(cam->pixelWidth(), 256);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.f);
  int drawn = 0;
  // The comparison adds 1 for this camera and 0 for another. The hook holds references to locals,
  // so it has to be cleared before they go out of scope.
  Camera::SetRenderHook([&](Camera& c) { drawn += &c == cam; });
  // With the camera disabled, the one draw counted can only come from the explicit Render call.
  cam->SetEnabled(false);
  cam->Render();
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(cam->renderCount(), 1);
  Camera::SetRenderHook(nullptr);

  // The shadow projector's camera draws casters with a replacement shader chosen by tag.
  cam->SetReplacementShader(Shader::Find("ProjectorShadow/ShadowCaster"), "RenderType");
  EXPECT_EQ(cam->replacementShader(), Shader::Find("ProjectorShadow/ShadowCaster"));
  EXPECT_EQ(cam->replacementTag(), "RenderType");
  cam->ResetReplacementShader();
  EXPECT_EQ(cam->replacementShader(), nullptr);
}

TEST(Camera, AllCamerasComeByDepthAndMainIsTagged) {
  engine::testing::Harness h;
  auto* gun = GameObject::Create("GunCamera")->AddComponent<Camera>();
  gun->SetDepth(2);
  auto* main = GameObject::Create("MainCamera")->AddComponent<Camera>();
  main->gameObject()->SetTag("MainCamera");
  auto* projector = GameObject::Create("Projector")->AddComponent<Camera>();
  projector->SetDepth(-100);
  // Creation order was gun, main, projector. The list runs by rising depth instead: -100, then
  // main's untouched default, then 2.
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{projector, main, gun}));
  EXPECT_EQ(Camera::main(), main);
  main->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras().size(), 2u);
}

TEST(Light, AStagesOwnLightWinsOverTheSunOnItsLayer) {
  engine::testing::Harness h;
  auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
  auto* stage = GameObject::Create("StageLight")->AddComponent<Light>();
  stage->SetCullingMask(1 << 10);
  auto* lamp = GameObject::Create("Lamp")->AddComponent<Light>();
  lamp->SetType(LightType::Point);
  // The lamp has the same narrow mask as the stage light, so only its type can keep it from being
  // chosen for layer 10.
  lamp->SetCullingMask(1 << 10);
  EXPECT_EQ(Light::ForLayer(0), sun) << "the stage light does not take layer 0";
  EXPECT_EQ(Light::ForLayer(10), stage) << "fewer layers wins; point lights never light";
  stage->SetEnabled(false);
  EXPECT_EQ(Light::ForLayer(10), sun);
  // This mask is every layer but 10. With the stage light off and the lamp a point light, nothing
  // is left for that layer.
  sun->SetCullingMask(~(1 << 10));
  EXPECT_EQ(Light::ForLayer(10), nullptr);
}

}  // namespace
