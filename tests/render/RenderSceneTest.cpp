// The desktop renderer against the scene "RenderTest": pixels at places computed from the scene
// (a camera's projection of a world point, a UI element's corners), never whole-image hashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/backend/sdl_gl/GlRenderer.h"
#include "platform/engine/backend/sdl_gl/SceneRenderer.h"
#include "platform/engine/backend/sdl_gl/SdlGlBackend.h"
#include "platform/engine/backend/sdl_gl/UiRenderer.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Projector.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/render/TrailRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectMask2D.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/render/SceneRig.h"
#include "tests/render/TestWindow.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

int Distance(const Rgb& a, const Rgb& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

Rgb ToRgb(const Color& c) {
  auto ch = [](float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return {ch(c.r), ch(c.g), ch(c.b)};
}

Rgb Hex(const char* html) {
  Color c;
  Color::TryParseHtml(html, c);
  return ToRgb(c);
}

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A canvas drawn over everything else of the scene.
GameObject* OverlayCanvas(const char* name, int order = 100) {
  GameObject* canvas = GameObject::Create(name, "RectTransform");
  auto* cv = canvas->AddComponent<engine::ui::Canvas>();
  cv->SetOverrideSorting(true);
  cv->SetSortingOrder(order);
  return canvas;
}

// A box of `size` whose pivot stands at `position` from the parent's lower-left corner.
GameObject* Place(const char* name, engine::Transform* parent, engine::Vector2 position, engine::Vector2 size,
                  engine::Vector2 pivot = {0, 0}) {
  GameObject* go = GameObject::Create(name, "RectTransform");
  go->transform()->SetParent(parent, false);
  auto* rect = static_cast<engine::ui::RectTransform*>(go->transform());
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetPivot(pivot);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return go;
}

// A plain image filling its parent.
void Backdrop(const char* name, engine::Transform* parent, const Color& color) {
  GameObject* backdrop = GameObject::Create(name, "RectTransform");
  backdrop->transform()->SetParent(parent, false);
  auto* full = static_cast<engine::ui::RectTransform*>(backdrop->transform());
  full->SetAnchorMin({0, 0});
  full->SetAnchorMax({1, 1});
  full->SetSizeDelta({0, 0});
  backdrop->AddComponent<engine::ui::Image>()->SetColor(color);
}

class RenderSceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(rendertest::TestWindow::StartDisplay(error)) << error;
  }
  static void TearDownTestSuite() { rendertest::TestWindow::StopDisplay(); }

  void SetUp() override {
    harness_ = std::make_unique<engine::testing::Harness>();
    std::string error;
    ASSERT_TRUE(window_.Open(error, 450, 800)) << error;
    ASSERT_TRUE(harness_->LoadScene("RenderTest"));
    ASSERT_TRUE(rig_.Wire());
    harness_->Step(3);
    Capture();
  }

  void TearDown() override {
    window_.Close();
    harness_.reset();
  }

  void Capture() {
    pixels_ = window_->CaptureFrame();
    width_ = window_->pixelWidth();
    height_ = window_->pixelHeight();
    // LONGSHOT_RENDER_PNG=file keeps a picture of what the probes looked at.
    if (const char* png = std::getenv("LONGSHOT_RENDER_PNG")) window_->Screenshot(png);
  }

  /// Pixel (x, y) from the lower-left corner.
  Rgb At(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const unsigned char* p = &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  Rgb AtWorld(const Vector3& world) const {
    Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return At(int(s.x), int(s.y));
  }
  /// A UI element's rectangle on screen: x0, y0, x1, y1 in pixels.
  std::array<float, 4> ScreenRect(const std::string& name) const {
    auto* rt = dynamic_cast<engine::ui::RectTransform*>(harness_->Find(name)->transform());
    auto c = rt->GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
  }
  Rgb AtRectCentre(const std::string& name) const {
    auto r = ScreenRect(name);
    return At(int((r[0] + r[2]) / 2), int((r[1] + r[3]) / 2));
  }

  std::unique_ptr<engine::testing::Harness> harness_;
  rendertest::TestWindow window_;
  rendertest::SceneRig rig_;
  std::vector<unsigned char> pixels_;
  int width_ = 0, height_ = 0;
};

TEST_F(RenderSceneTest, WindowHasTheAskedSizeAndTheEngineSeesIt) {
  EXPECT_EQ(width_, 450);
  EXPECT_EQ(height_, 800);
  EXPECT_EQ(engine::Input::screenWidth(), 450);
  EXPECT_EQ(engine::Input::screenHeight(), 800);
}

struct FaceCase {
  const char* face;
  Vector3 point;   // the face's centre, nudged off the edges
  Vector3 normal;  // its outward normal
};

TEST_F(RenderSceneTest, LitCubeFacesTakeTheSunAndTheAmbient) {
  engine::Light* sun = engine::Light::main();
  ASSERT_NE(sun, nullptr);
  Color albedo = harness_->Find("Cube")->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color();
  Color ambient = engine::RenderSettings::ambientLight() * engine::RenderSettings::ambientIntensity();
  const FaceCase cases[] = {
      {"front", {-1.3f, 0.5f, -0.5f}, {0, 0, -1}},
      {"top", {-1.3f, 1.0f, 0.f}, {0, 1, 0}},
  };
  for (const FaceCase& c : cases) {
    SCOPED_TRACE(c.face);
    float diffuse = std::max(0.f, glm::dot(c.normal, -sun->direction()));
    Color lit = sun->color() * (sun->intensity() * diffuse) + ambient;
    Rgb expected = ToRgb({albedo.r * lit.r, albedo.g * lit.g, albedo.b * lit.b});
    Rgb seen = AtWorld(c.point);
    EXPECT_LE(Distance(seen, expected), 4) << "seen " << seen << ", expected " << expected;
  }
  // The faces differ, so the light's direction (not just its presence) reaches the shader.
  EXPECT_GT(Distance(AtWorld(cases[0].point), AtWorld(cases[1].point)), 20);
}

TEST_F(RenderSceneTest, LensShowsTheCameraItsTextureWasRenderedFrom) {
  const Rgb subject = ToRgb({1, 0.85f, 0.1f});  // the yellow cube only the lens camera sees
  const Rgb background = ToRgb({0, 0.8f, 0.8f});  // the lens camera's clear colour
  EXPECT_LE(Distance(AtWorld({0, 2.75f, 0}), subject), 6) << AtWorld({0, 2.75f, 0});
  EXPECT_LE(Distance(AtWorld({-0.7f, 3.45f, 0}), background), 6) << AtWorld({-0.7f, 3.45f, 0});
  EXPECT_LE(Distance(AtWorld({0.7f, 2.05f, 0}), background), 6) << AtWorld({0.7f, 2.05f, 0});
  // Rendered on demand: a disabled camera is not drawn again by the frames that followed.
  EXPECT_EQ(rig_.camera()->renderCount(), 1);
}

TEST_F(RenderSceneTest, MainCameraCullsTheLensLayer) {
  // The lens subject sits on layer 9, which the main camera leaves out: moved into its view, it
  // still does not show.
  Rgb before = AtWorld({0, 1.2f, -2.5f});
  harness_->Find("LensSubject")->transform()->SetPosition({0, 1.2f, -2.5f});
  Capture();
  EXPECT_LE(Distance(AtWorld({0, 1.2f, -2.5f}), before), 2);
}

TEST_F(RenderSceneTest, TextsDrawInsideTheirRectsAndNowhereElse) {
  const Rgb panel = Hex("#1c1d26");
  for (const char* name : {"TextLatin", "TextChinese", "TextArabic"}) {
    SCOPED_TRACE(name);
    auto r = ScreenRect(name);
    int inside = 0, outside = 0;
    const int margin = 8;
    for (int y = int(r[1]) - margin; y <= int(r[3]) + margin; ++y)
      for (int x = int(r[0]) - margin; x <= int(r[2]) + margin; ++x) {
        bool in = x >= r[0] && x < r[2] && y >= r[1] && y < r[3];
        bool ink = Distance(At(x, y), panel) > 40;
        if (ink && in) ++inside;
        if (ink && !in) ++outside;
      }
    float area = (r[2] - r[0]) * (r[3] - r[1]);
    EXPECT_GT(inside, int(area * 0.02f)) << "too little ink in the rect";
    EXPECT_EQ(outside, 0) << "ink outside the rect";
  }
}

TEST_F(RenderSceneTest, ScriptsDrawDifferently) {
  // Three scripts, three different ink patterns: the fallback face and the shaping took effect
  // rather than one missing-glyph box repeated.
  auto ink = [&](const char* name) {
    auto r = ScreenRect(name);
    std::vector<int> columns;
    for (int x = int(r[0]); x < int(r[2]); ++x) {
      int n = 0;
      for (int y = int(r[1]); y < int(r[3]); ++y) n += At(x, y).r > 128 ? 1 : 0;
      columns.push_back(n);
    }
    return columns;
  };
  auto latin = ink("TextLatin"), chinese = ink("TextChinese"), arabic = ink("TextArabic");
  EXPECT_NE(latin, chinese);
  EXPECT_NE(chinese, arabic);
  EXPECT_NE(latin, arabic);
}

TEST_F(RenderSceneTest, ImagesDrawTheirSpriteSimpleSlicedAndFilled) {
  const Rgb badge = Hex("#43a047"), panel = Hex("#1c1d26");
  for (const char* name : {"ImageSimple", "ImageSliced"}) {
    SCOPED_TRACE(name);
    EXPECT_LE(Distance(AtRectCentre(name), badge), 4) << AtRectCentre(name);
  }
  // Filled halfway from the left: the left quarter shows the sprite, the right quarter does not.
  auto r = ScreenRect("ImageFilled");
  int y = int((r[1] + r[3]) / 2);
  EXPECT_LE(Distance(At(int(r[0] + (r[2] - r[0]) * 0.25f), y), badge), 4);
  EXPECT_LE(Distance(At(int(r[0] + (r[2] - r[0]) * 0.75f), y), panel), 2);
}

TEST_F(RenderSceneTest, RawImageDrawsItsTexture) {
  // The procedural rings texture: yellow in the middle, white at the rim.
  auto r = ScreenRect("RawImageRings");
  EXPECT_LE(Distance(AtRectCentre("RawImageRings"), Hex("#ffd54f")), 6) << AtRectCentre("RawImageRings");
  EXPECT_LE(Distance(At(int(r[0]) + 2, int((r[1] + r[3]) / 2)), Hex("#ffffff")), 30);
}

TEST_F(RenderSceneTest, MaskClipsItsChildToItsGraphic) {
  const Rgb red = Hex("#e53935");
  auto box = ScreenRect("MaskBox");
  auto bar = ScreenRect("MaskedBar");
  int y = int((bar[1] + bar[3]) / 2);
  EXPECT_LE(Distance(At(int((box[0] + box[2]) / 2), y), red), 3);
  // The bar is wider than the box: where it sticks out, nothing of it is drawn.
  Rgb beside = At(int(box[0]) - 10, y);
  EXPECT_GT(Distance(beside, red), 60) << beside;
  // The mask graphic itself is hidden.
  EXPECT_GT(Distance(At(int((box[0] + box[2]) / 2), int(box[3]) - 3), ToRgb(Color::white())), 30);
}

TEST_F(RenderSceneTest, CanvasGroupAlphaFadesItsSubtree) {
  auto* group = harness_->Find("Faded")->GetComponent<engine::ui::CanvasGroup>();
  Rgb half = AtRectCentre("FadedFill");
  group->alpha = 0;
  Capture();
  Rgb none = AtRectCentre("FadedFill");
  group->alpha = 1;
  Capture();
  Rgb full = AtRectCentre("FadedFill");
  EXPECT_LE(Distance(full, ToRgb(Color::white())), 2);
  Rgb mid{(none.r + full.r) / 2, (none.g + full.g) / 2, (none.b + full.b) / 2};
  EXPECT_LE(Distance(half, mid), 3) << half << " vs " << mid;
}

TEST_F(RenderSceneTest, ProjectorDarkensTheGroundUnderTheSphere) {
  const Vector3 ground{1.4f, 0, -0.15f};
  Rgb shaded = AtWorld(ground);
  harness_->Find("BlobShadow")->GetComponent<engine::Projector>()->SetEnabled(false);
  Capture();
  Rgb plain = AtWorld(ground);
  EXPECT_LT(shaded.g, plain.g * 0.85) << shaded << " vs " << plain;
  EXPECT_GT(shaded.g, plain.g * 0.2) << shaded << " vs " << plain;
}

// The shooter stands inside his own blob shadow's volume: looking ahead, none of the shaded ground
// is in view and the shadow pass draws nothing; looking down, the ground at his feet is shaded.
TEST_F(RenderSceneTest, AProjectorAroundTheEyeShadesOnlyTheGroundInView) {
  engine::Camera* main = engine::Camera::main();
  engine::Projector* shadow = harness_->Find("BlobShadow")->GetComponent<engine::Projector>();
  harness_->Find("Sparks")->SetActive(false);  // their count changes from frame to frame
  main->transform()->SetPosition({1.4f, 1.2f, 0.5f});  // inside the volume: x 0.4-2.4, z -0.5-1.5
  main->transform()->SetEulerAngles({0, 0, 0});
  auto primitives = [&](bool shadowOn) {
    shadow->SetEnabled(shadowOn);
    harness_->Step(1);
    return rendertest::CameraPassPrimitives(*window_, *main);
  };
  const long ahead = primitives(true);
  EXPECT_EQ(ahead, primitives(false)) << "the shadow pass drew ground that is out of view";

  main->transform()->SetEulerAngles({90, 0, 0});
  const Vector3 feet{1.9f, 0, 1.1f};
  shadow->SetEnabled(true);
  harness_->Step(1);
  Capture();
  Rgb shaded = AtWorld(feet);
  shadow->SetEnabled(false);
  harness_->Step(1);
  Capture();
  Rgb plain = AtWorld(feet);
  EXPECT_LT(shaded.g, plain.g * 0.85) << shaded << " vs " << plain;
}

TEST_F(RenderSceneTest, ShadowCameraMaskProjectsTheCastersSilhouette) {
  // The game's shadow: a camera above draws the casters in white into a one-channel texture with
  // the caster replacement shader, and a projector with the same view darkens where it is white.
  harness_->Find("BlobShadow")->SetActive(false);
  engine::RenderTexture shadowMap(128, 128, 0, engine::RenderTextureFormat::R8);
  engine::Material shadowMaterial(engine::Shader::Find("Projector/Multiply"));
  shadowMaterial.SetTexture("_ShadowTex", &shadowMap);
  shadowMaterial.SetColor({0.3f, 0.3f, 0.3f, 1});
  const Vector3 at{1.4f, 3.5f, 0.5f};
  const Vector3 down{90, 0, 0};

  GameObject* camGo = GameObject::Create("ShadowCamera");
  camGo->transform()->SetPosition(at);
  camGo->transform()->SetEulerAngles(down);
  auto* cam = camGo->AddComponent<engine::Camera>();
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(1.5f);
  cam->SetNearClipPlane(0.1f);
  cam->SetFarClipPlane(10);
  cam->SetDepth(-100);
  cam->SetClearFlags(engine::CameraClearFlags::SolidColor);
  cam->SetBackgroundColor({0, 0, 0, 1});
  cam->SetCullingMask(1 << 8);  // the sphere's layer only
  cam->SetTargetTexture(&shadowMap);
  cam->SetReplacementShader(engine::Shader::Find("ProjectorShadow/ShadowCaster"), "RenderType");

  GameObject* projGo = GameObject::Create("ShadowProjector");
  projGo->transform()->SetPosition(at);
  projGo->transform()->SetEulerAngles(down);
  auto* projector = projGo->AddComponent<engine::Projector>();
  projector->SetOrthographic(true);
  projector->SetOrthographicSize(1.5f);
  projector->SetNearClipPlane(0.1f);
  projector->SetFarClipPlane(10);
  projector->SetIgnoreLayers(1 << 8);
  projector->SetMaterial(&shadowMaterial);
  harness_->Step(1);
  Capture();

  const Vector3 underSphere{1.4f, 0, -0.05f}, clear{2.6f, 0, -0.5f};  // inside and outside the silhouette
  Rgb shaded = AtWorld(underSphere), open = AtWorld(clear);
  projGo->SetActive(false);
  Capture();
  Rgb plainUnder = AtWorld(underSphere), plainOpen = AtWorld(clear);
  EXPECT_LT(shaded.g, plainUnder.g * 0.5) << shaded << " vs " << plainUnder;
  EXPECT_LE(Distance(open, plainOpen), 2) << open << " vs " << plainOpen;
  // The sphere itself is on an ignored layer: it keeps its colour.
  Rgb sphereLit = AtWorld({1.4f, 0.7f, -0.1f});
  projGo->SetActive(true);
  Capture();
  EXPECT_LE(Distance(AtWorld({1.4f, 0.7f, -0.1f}), sphereLit), 2);
  camGo->SetActive(false);  // before the texture it draws into goes
  projGo->SetActive(false);
}

TEST_F(RenderSceneTest, CamerasDrawByDepthInTheirViewports) {
  // A corner camera above the main one, clearing to magenta and drawing nothing else.
  engine::GameObject* corner = GameObject::Create("Corner");
  auto* cam = corner->AddComponent<engine::Camera>();
  cam->SetDepth(5);
  cam->SetRect({0.75f, 0.5f, 0.25f, 0.2f});
  cam->SetClearFlags(engine::CameraClearFlags::SolidColor);
  cam->SetBackgroundColor({1, 0, 1, 1});
  cam->SetCullingMask(0);
  harness_->Step(1);
  Capture();
  const Rgb magenta{255, 0, 255};
  EXPECT_LE(Distance(At(int(width_ * 0.9f), int(height_ * 0.6f)), magenta), 1);
  EXPECT_LE(Distance(At(int(width_ * 0.76f), int(height_ * 0.69f)), magenta), 1);
  EXPECT_GT(Distance(At(int(width_ * 0.74f), int(height_ * 0.6f)), magenta), 60);
  EXPECT_GT(Distance(At(int(width_ * 0.9f), int(height_ * 0.49f)), magenta), 60);
  // Lower than the main camera, it would be drawn over.
  cam->SetDepth(-5);
  Capture();
  EXPECT_GT(Distance(At(int(width_ * 0.9f), int(height_ * 0.6f)), magenta), 60);
}

TEST_F(RenderSceneTest, ACameraDrawsOnlyItsScissorPart) {
  // The corner camera of the test above, limited to the left half of its viewport: the right half
  // keeps what the main camera drew there.
  engine::GameObject* corner = GameObject::Create("Corner");
  auto* cam = corner->AddComponent<engine::Camera>();
  cam->SetDepth(5);
  cam->SetRect({0.5f, 0.5f, 0.5f, 0.2f});
  cam->SetClearFlags(engine::CameraClearFlags::SolidColor);
  cam->SetBackgroundColor({1, 0, 1, 1});
  cam->SetCullingMask(0);
  cam->SetScissorRect({0, 0, 0.5f, 1});
  harness_->Step(1);
  Capture();
  const Rgb magenta{255, 0, 255};
  EXPECT_LE(Distance(At(int(width_ * 0.52f), int(height_ * 0.6f)), magenta), 1);
  EXPECT_LE(Distance(At(int(width_ * 0.73f), int(height_ * 0.6f)), magenta), 1);
  EXPECT_GT(Distance(At(int(width_ * 0.77f), int(height_ * 0.6f)), magenta), 60);
  EXPECT_GT(Distance(At(int(width_ * 0.98f), int(height_ * 0.6f)), magenta), 60);
  // A lens's texture points pick the part: what they sample, and two pixels more.
  cam->ScissorToSampled({{0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.1f}, {0.5f, 0.9f}});
  const engine::Rect part = cam->scissorRect();
  const float px = 2.f / (float(width_) * 0.5f), py = 2.f / (float(height_) * 0.2f);
  EXPECT_NEAR(part.x, 0.25f - px, 1e-4f);
  EXPECT_NEAR(part.y, 0.1f - py, 1e-4f);
  EXPECT_NEAR(part.width, 0.5f + 2 * px, 1e-4f);
  EXPECT_NEAR(part.height, 0.8f + 2 * py, 1e-4f);
}

TEST_F(RenderSceneTest, SpriteDrawsItsTextureInItsPlane) {
  GameObject* go = GameObject::Create("Sprite");
  go->transform()->SetPosition({-1.6f, 2.2f, -2});
  go->transform()->SetLocalScale({2, 2, 1});
  auto* sr = go->AddComponent<engine::SpriteRenderer>();
  sr->SetSprite(engine::Resources::Load<engine::Sprite>("RenderTest/Badge"));
  ASSERT_NE(sr->sprite(), nullptr);
  harness_->Step(1);
  Capture();
  EXPECT_LE(Distance(AtWorld({-1.6f, 2.2f, -2}), Hex("#43a047")), 4) << AtWorld({-1.6f, 2.2f, -2});
  sr->SetColor({1, 0, 0, 1});  // the tint multiplies the sprite
  Capture();
  Rgb tinted = AtWorld({-1.6f, 2.2f, -2});
  EXPECT_LE(tinted.g, 2);
  EXPECT_GE(tinted.r, 0x43 - 3);
}

TEST_F(RenderSceneTest, TrailFollowsAMovingObject) {
  GameObject* go = GameObject::Create("Tracer");
  go->transform()->SetPosition({-2.2f, 2.0f, -2});
  auto* trail = go->AddComponent<engine::TrailRenderer>();
  trail->SetStartWidth(0.25f);
  trail->SetEndWidth(0.25f);
  const Vector3 middle{-1.4f, 2.0f, -2};
  const Vector3 above{-1.4f, 2.6f, -2};
  Rgb before = AtWorld(middle), beforeAbove = AtWorld(above);
  for (int i = 1; i <= 10; ++i) {
    go->transform()->SetPosition({-2.2f + 0.16f * float(i), 2.0f, -2});
    harness_->Step(1);
  }
  Capture();
  // The path it came along is drawn (in the default white), not only where it is now.
  EXPECT_GT(Distance(AtWorld(middle), before), 60) << AtWorld(middle) << " was " << before;
  EXPECT_LE(Distance(AtWorld(above), beforeAbove), 2);  // and no wider than it is
}

TEST_F(RenderSceneTest, SkyIsAGradientFromHorizonToZenith) {
  // Left edge, between the header and the ground: higher up is a deeper blue.
  Rgb low = At(3, int(height_ * 0.55f));
  Rgb high = At(3, int(height_ * 0.8f));
  EXPECT_GT(high.b - high.r, low.b - low.r) << low << " / " << high;
}

}  // namespace

// A window's backdrop over the whole screen hides the scene: the cameras drawing to the screen
// are skipped under it, but only when nothing of the scene could show through.
struct CoverCase {
  const char* name;
  Color color;
  engine::Vector2 anchorMax;
  float turn;  // degrees about the view axis
  bool hides;
};
class RenderCoverTest : public RenderSceneTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(RenderCoverTest, AFullScreenOpaqueWindowIsDrawnAloneOverTheRenderTextures) {
  const CoverCase& c = GetParam();
  engine::RenderTexture texture(64, 64, 24);
  auto* toTexture = GameObject::Create("ToTexture")->AddComponent<engine::Camera>();
  toTexture->SetTargetTexture(&texture);
  GameObject* canvas = OverlayCanvas("WindowCanvas");
  GameObject* backdrop = GameObject::Create("Backdrop", "RectTransform");
  backdrop->transform()->SetParent(canvas->transform(), false);
  auto* rect = static_cast<engine::ui::RectTransform*>(backdrop->transform());
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax(c.anchorMax);
  rect->SetSizeDelta({0, 0});
  rect->SetLocalRotation(engine::quat::Euler(0, 0, c.turn));
  backdrop->AddComponent<engine::ui::Image>()->SetColor(c.color);
  harness_->Step(1);
  // The cameras one frame draws: all of them, or under the cover only those filling textures.
  long all = 0, toTextures = 0;
  for (engine::Camera* cam : engine::Camera::allCameras()) ++all, toTextures += cam->targetTexture() ? 1 : 0;
  const engine::gl::SceneRenderer& scene = window_->renderer().scene();
  const long drawn = scene.camerasDrawn();
  harness_->Step(1);
  EXPECT_EQ(scene.camerasDrawn() - drawn, c.hides ? toTextures : all) << c.name;
  Capture();
  toTexture->SetTargetTexture(nullptr);
  if (c.hides) {
    const Rgb flat = ToRgb(c.color);
    for (auto [fx, fy] : {std::pair{0.02f, 0.02f}, {0.5f, 0.5f}, {0.98f, 0.98f}, {0.3f, 0.8f}})
      EXPECT_LE(Distance(At(int(width_ * fx), int(height_ * fy)), flat), 1) << c.name << " at " << fx << ", " << fy;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, RenderCoverTest,
    ::testing::Values(CoverCase{"opaque", {0.2f, 0.3f, 0.4f, 1}, {1, 1}, 0, true},
                      CoverCase{"translucent", {0.2f, 0.3f, 0.4f, 0.6f}, {1, 1}, 0, false},
                      CoverCase{"short of the top", {0.2f, 0.3f, 0.4f, 1}, {1, 0.9f}, 0, false},
                      CoverCase{"turned", {0.2f, 0.3f, 0.4f, 1}, {1, 1}, 10, false}),
    [](const auto& info) {
      std::string n = info.param.name;
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

// A depth-only camera over the scene (as the rifle's is) clears the depth just where its meshes
// can reach, unless a later camera keeps the depth: then that camera must still find it cleared
// everywhere, and draw a far mesh over the scene's near one.
TEST_F(RenderSceneTest, ADepthOnlyCameraDrawsOverTheSceneAndLaterCamerasFindItsDepthCleared) {
  engine::Camera* main = engine::Camera::main();
  auto addCamera = [&](const char* name, float depth, engine::CameraClearFlags flags, int layer) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(main->transform()->position());
    go->transform()->SetRotation(main->transform()->rotation());
    auto* cam = go->AddComponent<engine::Camera>();
    cam->SetFieldOfView(main->fieldOfView());
    cam->SetDepth(depth);
    cam->SetClearFlags(flags);
    cam->SetCullingMask(1 << layer);
    return cam;
  };
  std::vector<std::unique_ptr<engine::Material>> materials;
  auto addCube = [&](const char* name, const Vector3& at, float size, int layer, const Color& color) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(Vector3(size));
    go->AddComponent<engine::MeshFilter>()->SetMesh(engine::Mesh::Primitive(engine::PrimitiveType::Cube));
    materials.push_back(std::make_unique<engine::Material>(engine::Shader::Find("Unlit")));
    materials.back()->SetColor(color);
    go->AddComponent<engine::MeshRenderer>()->SetMaterial(materials.back().get());
    return go;
  };
  // The rifle's stand-in: near the eye, above the scene's red cube, half out of the view's left
  // edge. The scene's sparks are on a layer this camera does not draw.
  addCamera("Overlay", 5, engine::CameraClearFlags::Depth, 20);
  const Vector3 eye = main->transform()->position();
  const Vector3 redCube = harness_->Find("Cube")->transform()->position();
  const Vector3 forward = main->transform()->forward(), right = main->transform()->right(), up = main->transform()->up();
  const Vector3 nearCube = eye + forward * 2.f + right * 0.3f + up * 0.4f;
  addCube("NearCube", nearCube, 0.1f, 20, {0, 1, 0, 1});
  GameObject* edgeCube = addCube("EdgeCube", eye + forward * 2.f - right * 0.7f + up * 0.5f, 0.3f, 20, {1, 1, 0, 1});
  harness_->Step(1);
  Capture();
  const Rgb green{0, 255, 0}, yellow{255, 255, 0}, white{255, 255, 255};
  EXPECT_LE(Distance(AtWorld(nearCube), green), 2) << AtWorld(nearCube);
  Vector3 edge = main->WorldToScreenPoint(edgeCube->transform()->position());
  EXPECT_LE(Distance(At(1, int(edge.y)), yellow), 2) << At(1, int(edge.y));
  // A camera after it keeping the depth draws a cube far behind the red one: it shows over it.
  addCamera("Late", 10, engine::CameraClearFlags::Nothing, 21);
  const Vector3 farCube = eye + (redCube - eye) * 1.6f;
  addCube("FarCube", farCube, 0.3f, 21, {1, 1, 1, 1});
  harness_->Step(1);
  Capture();
  EXPECT_LE(Distance(AtWorld(farCube), white), 2) << AtWorld(farCube);
  EXPECT_LE(Distance(AtWorld(nearCube), green), 2) << AtWorld(nearCube);
}

TEST_F(RenderSceneTest, ParticlesShowOnlyInCamerasThatDrawTheirLayer) {
  // A black full-screen camera over the scene that draws another layer: the sparks stay under it.
  engine::Camera* main = engine::Camera::main();
  GameObject* go = GameObject::Create("Blackout");
  go->transform()->SetPosition(main->transform()->position());
  go->transform()->SetRotation(main->transform()->rotation());
  auto* cam = go->AddComponent<engine::Camera>();
  cam->SetFieldOfView(main->fieldOfView());
  cam->SetDepth(5);
  cam->SetClearFlags(engine::CameraClearFlags::SolidColor);
  cam->SetBackgroundColor({0, 0, 0, 1});
  cam->SetCullingMask(1 << 20);
  // The brightest pixel of the band between the canvas's header and its panel, where the scene shows.
  auto brightest = [&] {
    int most = 0;
    for (int y = int(height_ * 0.37f); y <= int(height_ * 0.63f); ++y)
      for (int x = 0; x < width_; ++x) most = std::max(most, Distance(At(x, y), {}));
    return most;
  };
  harness_->Step(1);
  Capture();
  EXPECT_LE(brightest(), 1);
  // On its layer they show.
  harness_->Find("Sparks")->SetLayer(20);
  harness_->Step(1);
  Capture();
  EXPECT_GT(brightest(), 40);
}

// A picture that changes along one axis only (a gradient backdrop) is drawn without its texture, as
// colour strips; it must come out as the same picture drawn from its texture, edges and wrap
// included. The reference is the same gradient with one texel changed in a corner, which makes
// it an ordinary texture; the band away from that corner is compared.
struct GradientCase {
  const char* name;
  bool vertical;  // the colour changes from bottom to top
  engine::TextureWrapMode wrap;
};
class GradientStripTest : public RenderSceneTest, public ::testing::WithParamInterface<GradientCase> {};

TEST_P(GradientStripTest, AOneAxisPictureDrawsAsItsTextureWould) {
  const GradientCase& c = GetParam();
  constexpr int kLong = 16, kShort = 8;
  auto make = [&](bool plain) {
    const int w = c.vertical ? kShort : kLong, h = c.vertical ? kLong : kShort;
    auto tex = std::make_unique<engine::Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float t = float(c.vertical ? y : x) / float(kLong - 1);
        tex->SetPixel(x, y, Color(0.1f + 0.8f * t, 0.9f - 0.7f * t, 0.3f + 0.4f * t * t, 1));
      }
    if (!plain) tex->SetPixel(0, 0, Color(1, 0, 1, 1));
    tex->SetWrapMode(c.wrap);
    tex->Apply();
    return engine::Sprite::CreateOwning(std::move(tex));
  };
  auto stripped = make(true), textured = make(false);
  GameObject* canvas = OverlayCanvas("GradientCanvas");
  const float x0[2] = {20, 240};
  engine::Sprite* sprites[2] = {stripped.get(), textured.get()};
  for (int i = 0; i < 2; ++i) {
    Place(i == 0 ? "Stripped" : "Textured", canvas->transform(), {x0[i], 100}, {190, 600})->AddComponent<engine::ui::Image>()->SetSprite(sprites[i]);
  }
  harness_->Step(1);
  Capture();
  auto a = ScreenRect("Stripped"), b = ScreenRect("Textured");
  const int w = int(a[2] - a[0]), h = int(a[3] - a[1]);
  int worst = 0;
  // Across the constant axis only the middle half, away from the changed corner texel.
  for (int y = 2; y < h - 2; ++y)
    for (int x = 2; x < w - 2; ++x) {
      const float across = c.vertical ? float(x) / float(w) : float(y) / float(h);
      if (across < 0.3f || across > 0.7f) continue;
      worst = std::max(worst, Distance(At(int(a[0]) + x, int(a[1]) + y), At(int(b[0]) + x, int(b[1]) + y)));
    }
  EXPECT_LE(worst, 2) << c.name;
  const Rgb start = c.vertical ? At(int(a[0]) + w / 2, int(a[1]) + 8) : At(int(a[0]) + 8, int(a[1]) + h / 2);
  const Rgb end = c.vertical ? At(int(a[0]) + w / 2, int(a[3]) - 8) : At(int(a[2]) - 8, int(a[1]) + h / 2);
  EXPECT_GT(Distance(start, end), 60) << c.name << ": no gradient drawn " << start << " " << end;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, GradientStripTest,
    ::testing::Values(GradientCase{"vertical_repeat", true, engine::TextureWrapMode::Repeat},
                      GradientCase{"vertical_clamp", true, engine::TextureWrapMode::Clamp},
                      GradientCase{"horizontal_repeat", false, engine::TextureWrapMode::Repeat}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderSceneTest, ARawImageShowsOnlyThePartItsCameraDraws) {
  // A camera fills its texture green once, then only the left half magenta: the raw image showing
  // it draws that half, and beside it the screen keeps what lies under the image, not the stale
  // green (the item preview keeps its camera to its model's box this way).
  auto texture = std::make_unique<engine::RenderTexture>(64, 64, 24);
  texture->Create();
  GameObject* picture = GameObject::Create("Picture");
  auto* cam = picture->AddComponent<engine::Camera>();
  cam->SetTargetTexture(texture.get());
  cam->SetCullingMask(0);
  cam->SetClearFlags(engine::CameraClearFlags::SolidColor);
  cam->SetBackgroundColor({0, 1, 0, 1});
  GameObject* canvas = OverlayCanvas("PictureCanvas");
  GameObject* shown = Place("Shown", canvas->transform(), {60, 200}, {320, 320});
  shown->AddComponent<engine::ui::RawImage>()->SetTexture(texture.get());
  shown->SetActive(false);
  harness_->Step(1);
  Capture();
  auto r = ScreenRect("Shown");
  const int y = int((r[1] + r[3]) / 2), left = int(r[0] + (r[2] - r[0]) * 0.2f),
            right = int(r[0] + (r[2] - r[0]) * 0.8f);
  const Rgb underLeft = At(left, y), under = At(right, y);
  shown->SetActive(true);
  cam->SetBackgroundColor({1, 0, 1, 1});
  cam->SetScissorRect({0, 0, 0.5f, 1});
  harness_->Step(1);
  Capture();
  EXPECT_LE(Distance(At(left, y), Rgb{255, 0, 255}), 1);
  EXPECT_LE(Distance(At(int(r[0] + (r[2] - r[0]) * 0.45f), y), Rgb{255, 0, 255}), 1);
  EXPECT_LE(Distance(At(right, y), under), 1) << At(right, y) << " over " << under;
  // No part: nothing of the picture.
  cam->SetScissorRect({0, 0, 0, 0});
  harness_->Step(1);
  Capture();
  EXPECT_LE(Distance(At(left, y), underLeft), 1) << At(left, y) << " over " << underLeft;
}

// The UI draws a frame's graphics of one picture together where that changes no pixel: graphics
// that overlap keep their order, those that do not may be drawn out of it. Four cells of a red
// square under a blue one take two draws, not eight; a red-blue-red stack keeps red on top; a
// picture scrolled out of its rect mask draws nothing and is no draw.
TEST_F(RenderSceneTest, GraphicsOfOnePictureDrawTogetherAndOverlapsKeepTheirOrder) {
  auto plain = [](const Color& c) {
    auto tex = std::make_unique<engine::Texture2D>(4, 4);
    tex->Fill(c);
    tex->SetPixel(1, 1, c * 0.997f);  // not flat along either axis: drawn textured, not as strips
    tex->Apply();
    return engine::Sprite::CreateOwning(std::move(tex));
  };
  auto red = plain({1, 0, 0, 1}), blue = plain({0, 0, 1, 1}), green = plain({0, 1, 0, 1});
  GameObject* canvas = OverlayCanvas("BatchCanvas", 1000);
  auto place = [](const char* name, engine::Transform* parent, float x, float y, float size) {
    return Place(name, parent, {x, y}, {size, size}, {0.5f, 0.5f});
  };
  // A full-screen backdrop first, so that only this canvas draws.
  Backdrop("BatchBackdrop", canvas->transform(), Color(0.2f, 0.2f, 0.2f, 1));
  for (int i = 0; i < 4; ++i) {
    const float x = 60 + 100 * float(i);
    place("Cell", canvas->transform(), x, 100, 80)->AddComponent<engine::ui::Image>()->SetSprite(red.get());
    place("Inner", canvas->transform(), x, 100, 40)->AddComponent<engine::ui::Image>()->SetSprite(blue.get());
  }
  harness_->Step(1);
  EXPECT_EQ(window_->renderer().ui().drawCalls(), 3);  // backdrop, reds, blues

  place("Outer", canvas->transform(), 200, 400, 160)->AddComponent<engine::ui::Image>()->SetSprite(red.get());
  place("Middle", canvas->transform(), 200, 400, 100)->AddComponent<engine::ui::Image>()->SetSprite(blue.get());
  place("Top", canvas->transform(), 200, 400, 40)->AddComponent<engine::ui::Image>()->SetSprite(red.get());
  GameObject* view = place("View", canvas->transform(), 200, 650, 100);
  view->AddComponent<engine::ui::RectMask2D>();
  place("ScrolledOut", view->transform(), 0, 150, 60)->AddComponent<engine::ui::Image>()->SetSprite(green.get());
  harness_->Step(1);
  Capture();
  EXPECT_EQ(window_->renderer().ui().drawCalls(), 4);  // and the red on top
  const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255};
  auto at = [&](float x, float y) {
    const float sx = float(width_) / float(engine::Input::screenWidth());
    const float sy = float(height_) / float(engine::Input::screenHeight());
    return At(int(x * sx), int(y * sy));
  };
  for (int i = 0; i < 4; ++i) {
    const float x = 60 + 100 * float(i);
    EXPECT_LE(Distance(at(x, 100), kBlue), 1) << "cell " << i;
    EXPECT_LE(Distance(at(x - 30, 100), kRed), 1) << "cell " << i;
  }
  EXPECT_LE(Distance(at(200, 400), kRed), 1);
  EXPECT_LE(Distance(at(200 - 35, 400), kBlue), 1);
  EXPECT_LE(Distance(at(200 - 65, 400), kRed), 1);
  EXPECT_GT(Distance(at(150, 750), Rgb{0, 255, 0}), 100);  // the view's lower left is (150, 600)
}

// Clear texels change no pixel, so a simple image draws only the box of its picture's visible
// texels (and one more for filtering); it must come out as the same picture drawn whole. The
// reference has one corner texel barely visible (alpha 1/255), which makes the box the whole
// picture and changes no pixel by more than a level. Repeating, a picture at one edge shows at the
// other too.
struct ContentCase {
  const char* name;
  int x0, y0, x1, y1;  // the visible texels (inclusive); none when x0 > x1
  engine::TextureWrapMode wrap;
};
class ContentBoxTest : public RenderSceneTest, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(ContentBoxTest, APictureWithClearMarginsDrawsAsItWouldWhole) {
  const ContentCase& c = GetParam();
  constexpr int kSize = 16;
  auto make = [&](bool reference) {
    auto tex = std::make_unique<engine::Texture2D>(kSize, kSize);
    tex->Fill(Color(1, 1, 1, 0));
    for (int y = c.y0; y <= c.y1; ++y)
      for (int x = c.x0; x <= c.x1; ++x)
        tex->SetPixel(x, y, Color(0.9f, 0.3f + 0.04f * float(x), 0.2f, 0.4f + 0.03f * float(y)));
    if (reference) tex->SetPixel(kSize - 1, 0, Color(1, 1, 1, 1.f / 255.f));
    tex->SetWrapMode(c.wrap);
    tex->Apply();
    return engine::Sprite::CreateOwning(std::move(tex));
  };
  auto trimmed = make(false), whole = make(true);
  GameObject* canvas = OverlayCanvas("ContentCanvas");
  // Both over one plain backdrop, as the scene behind differs from place to place.
  Backdrop("Backdrop", canvas->transform(), Color(0.2f, 0.25f, 0.3f, 1));
  const float x0[2] = {20, 240};
  engine::Sprite* sprites[2] = {trimmed.get(), whole.get()};
  for (int i = 0; i < 2; ++i) {
    Place(i == 0 ? "Trimmed" : "Whole", canvas->transform(), {x0[i], 300}, {190, 190})->AddComponent<engine::ui::Image>()->SetSprite(sprites[i]);
  }
  harness_->Step(1);
  Capture();
  auto a = ScreenRect("Trimmed"), b = ScreenRect("Whole");
  const int w = int(a[2] - a[0]), h = int(a[3] - a[1]);
  int worst = 0, strongest = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb p = At(int(a[0]) + x, int(a[1]) + y);
      worst = std::max(worst, Distance(p, At(int(b[0]) + x, int(b[1]) + y)));
      strongest = std::max(strongest, Distance(p, At(int(a[0]) - 6, int(a[1]) + y)));  // beside it
    }
  EXPECT_LE(worst, 2) << c.name;
  if (c.x0 <= c.x1) EXPECT_GT(strongest, 60) << c.name << ": the picture did not show";
}

INSTANTIATE_TEST_SUITE_P(Pictures, ContentBoxTest,
                         ::testing::Values(ContentCase{"middle", 5, 6, 10, 9, engine::TextureWrapMode::Repeat},
                                           ContentCase{"corner_repeat", 0, 11, 3, 15, engine::TextureWrapMode::Repeat},
                                           ContentCase{"edge_repeat", 6, 11, 9, 15, engine::TextureWrapMode::Repeat},
                                           ContentCase{"corner_clamp", 0, 11, 3, 15, engine::TextureWrapMode::Clamp},
                                           ContentCase{"one_texel", 8, 8, 8, 8, engine::TextureWrapMode::Clamp},
                                           ContentCase{"clear", 1, 1, 0, 0, engine::TextureWrapMode::Clamp}),
                         [](const auto& info) { return std::string(info.param.name); });

// A screen camera that clears and fills the whole screen (the bullet's over the range's) hides the
// screen cameras before it: they are skipped, and the cameras filling textures still draw.
struct OverCase {
  const char* name;
  engine::CameraClearFlags clear;
  engine::Rect rect, part;
  bool hides;
};
class RenderOverTest : public RenderSceneTest, public ::testing::WithParamInterface<OverCase> {};

TEST_P(RenderOverTest, AFullScreenCameraHidesTheScreenCamerasBeforeIt) {
  const OverCase& c = GetParam();
  engine::RenderTexture texture(64, 64, 24);
  auto* toTexture = GameObject::Create("ToTexture")->AddComponent<engine::Camera>();
  toTexture->SetTargetTexture(&texture);
  toTexture->SetDepth(-5);
  auto* over = GameObject::Create("Over")->AddComponent<engine::Camera>();
  over->SetDepth(50);
  over->SetClearFlags(c.clear);
  over->SetBackgroundColor({0.75f, 0.2f, 0.1f, 1});
  over->SetCullingMask(0);
  over->SetRect(c.rect);
  over->SetScissorRect(c.part);
  harness_->Step(1);
  long all = 0, toTextures = 0;
  for (engine::Camera* cam : engine::Camera::allCameras()) ++all, toTextures += cam->targetTexture() ? 1 : 0;
  const engine::gl::SceneRenderer& scene = window_->renderer().scene();
  const long drawn = scene.camerasDrawn();
  harness_->Step(1);
  EXPECT_EQ(scene.camerasDrawn() - drawn, c.hides ? toTextures + 1 : all) << c.name;
  Capture();
  if (c.hides && c.clear == engine::CameraClearFlags::SolidColor)
    for (auto [fx, fy] : {std::pair{0.9f, 0.6f}, {0.1f, 0.7f}, {0.75f, 0.62f}})
      EXPECT_LE(Distance(At(int(width_ * fx), int(height_ * fy)), Hex("#bf331a")), 2) << c.name << " at " << fx;
  toTexture->SetTargetTexture(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, RenderOverTest,
    ::testing::Values(OverCase{"sky", engine::CameraClearFlags::Skybox, {0, 0, 1, 1}, {0, 0, 1, 1}, true},
                      OverCase{"colour", engine::CameraClearFlags::SolidColor, {0, 0, 1, 1}, {0, 0, 1, 1}, true},
                      OverCase{"depth only", engine::CameraClearFlags::Depth, {0, 0, 1, 1}, {0, 0, 1, 1}, false},
                      OverCase{"lower half", engine::CameraClearFlags::SolidColor, {0, 0, 1, 0.5f}, {0, 0, 1, 1}, false},
                      OverCase{"scissored", engine::CameraClearFlags::SolidColor, {0, 0, 1, 1}, {0, 0, 0.5f, 1}, false}),
    [](const auto& info) {
      std::string n = info.param.name;
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

// The first screen camera keeps to a part of the screen: the frame clears the rest, which must
// not show an older frame.
TEST_F(RenderSceneTest, AScissoredFirstCameraLeavesTheRestOfTheScreenCleared) {
  engine::Camera* main = engine::Camera::main();
  ASSERT_NE(main, nullptr);
  Capture();
  const Rgb scene = At(int(width_ * 0.75f), int(height_ * 0.62f));
  ASSERT_GT(scene.r + scene.g + scene.b, 30) << scene;
  main->SetScissorRect({0, 0, 0.5f, 1});
  harness_->Step(1);
  Capture();
  EXPECT_LE(Distance(At(int(width_ * 0.75f), int(height_ * 0.62f)), Rgb{0, 0, 0}), 1);
  main->SetScissorRect({0, 0, 1, 1});
}
