// The generated models drawn in a real window: every model of the build on a plain stage (kept as
// pictures in test-output/models/), and a skinned person whose hand is where its clip puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/backend/sdl_gl/GlResources.h"
#include "platform/engine/backend/sdl_gl/SdlGlBackend.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/RenderSettings.h"
#include "tests/render/TestWindow.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class ModelRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(rendertest::TestWindow::StartDisplay(error)) << error;
  }
  static void TearDownTestSuite() { rendertest::TestWindow::StopDisplay(); }

  void SetUp() override {
    harness_ = std::make_unique<engine::testing::Harness>();
    std::string error;
    ASSERT_TRUE(window_.Open(error, 480, 360)) << error;
    ASSERT_TRUE(harness_->LoadScene("ModelTest"));
  }
  void TearDown() override {
    window_.Close();
    harness_.reset();
  }

  static engine::Bounds BoundsOf(GameObject* go) {
    engine::Bounds b;
    bool first = true;
    for (auto* r : go->GetComponentsInChildren<engine::Renderer>()) {
      if (first) b = r->bounds(), first = false;
      else b.Encapsulate(r->bounds());
    }
    return b;
  }

  /// Puts the camera so the object fills most of the picture, seen from `from` (a direction).
  void Frame(GameObject* go, Vector3 from) {
    engine::Bounds b = BoundsOf(go);
    float radius = std::max(glm::length(b.extents), 0.01f);
    auto* cam = engine::Camera::main();
    float distance = radius / std::sin(glm::radians(cam->fieldOfView() * 0.5f)) * 0.9f;
    from = glm::normalize(from);
    cam->SetNearClipPlane(distance * 0.05f);
    cam->SetFarClipPlane(distance * 10);
    cam->transform()->SetPosition(b.center + from * distance);
    cam->transform()->SetRotation(engine::quat::LookRotation(-from));
  }

  void Save(const std::string& name) {
    window_.Screenshot("models/" + name + ".png");
  }

  struct Rgb {
    int r, g, b;
  };
  Rgb At(int x, int y) {
    const unsigned char* p = &pixels_[(std::size_t(y) * std::size_t(window_->pixelWidth()) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  Rgb AtWorld(const Vector3& w) {
    Vector3 s = engine::Camera::main()->WorldToScreenPoint(w);
    return At(std::clamp(int(s.x), 0, window_->pixelWidth() - 1), std::clamp(int(s.y), 0, window_->pixelHeight() - 1));
  }
  static bool IsBackground(const Rgb& c) {
    return std::abs(c.r - 158) < 6 && std::abs(c.g - 184) < 6 && std::abs(c.b - 209) < 6;
  }

  std::unique_ptr<engine::testing::Harness> harness_;
  rendertest::TestWindow window_;
  std::vector<unsigned char> pixels_;
};

// Vertex colours are packed to bytes for every streamed vertex; out-of-range and broken values
// (a NaN from a bad animation curve, say) must clamp, never overflow the byte.
TEST(VertexColour, PacksEveryFloatIntoAByte) {
  const struct {
    float in;
    int out;
  } cases[] = {{0.f, 0}, {1.f, 255}, {0.5f, 128}, {-3.f, 0}, {7.f, 255}, {std::nanf(""), 0},
               {INFINITY, 255}, {-INFINITY, 0}};
  for (const auto& c : cases) EXPECT_EQ(int(engine::gl::ColorByte(c.in)), c.out) << c.in;
}

TEST_F(ModelRenderTest, EveryGeneratedModelDrawsWhereItStands) {
  auto root = std::filesystem::path(LONGSHOT_BINARY_DIR) / "generated" / "resources";
  std::vector<std::string> paths;
  for (auto& e : std::filesystem::recursive_directory_iterator(root / "Models"))
    if (e.path().extension() == ".glb") paths.push_back(std::filesystem::relative(e.path(), root).replace_extension().string());
  std::sort(paths.begin(), paths.end());
  ASSERT_GE(paths.size(), 22u);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    auto* tmpl = engine::Resources::Load<GameObject>(path);
    ASSERT_TRUE(tmpl);
    GameObject* go = engine::Instantiate(tmpl);
    // Stood on the floor.
    go->transform()->SetPosition({0, 0.002f - BoundsOf(go).min().y, 0});
    // Long items are seen from their right side, a little from above and behind; the rest from the front.
    bool item = path.find("Weapon") != std::string::npos || path.find("Scope") != std::string::npos ||
                path.find("Bullet") != std::string::npos;
    Frame(go, item ? Vector3(1, 0.35f, -0.45f) : Vector3(0.35f, 0.3f, 1));
    harness_->Step(1);
    pixels_ = window_->CaptureFrame();
    Save(path.substr(path.find_last_of('/') + 1));
    EXPECT_FALSE(IsBackground(AtWorld(BoundsOf(go).center))) << "nothing drawn at the model's centre";
    engine::Destroy(go);
    harness_->Step(1);
  }
}

TEST_F(ModelRenderTest, SceneRenderSettingsGiveTheAmbientAndTheFog) {
  EXPECT_FLOAT_EQ(engine::RenderSettings::ambientLight().r, 0.42f) << "read from the scene file";
  auto* cam = engine::Camera::main();
  cam->transform()->SetPosition({0, 3, -6});
  cam->transform()->SetRotation(engine::quat::LookRotation({0, -0.3f, 1}));
  harness_->Step(1);
  pixels_ = window_->CaptureFrame();
  Rgb clear = AtWorld({0, 0, 8});
  engine::RenderSettings::SetFog(true);
  engine::RenderSettings::SetFogColor({1, 1, 1, 1});
  engine::RenderSettings::SetFogMode(engine::FogMode::Linear);
  engine::RenderSettings::SetFogDistances(2, 12);
  harness_->Step(1);
  pixels_ = window_->CaptureFrame();
  Save("Fog");
  Rgb near = AtWorld({0, 0, -3.5f}), far = AtWorld({0, 0, 8});
  EXPECT_GT(far.r + far.g + far.b, clear.r + clear.g + clear.b + 150) << "the far floor fades to white";
  EXPECT_LT(near.r + near.g + near.b, far.r + far.g + far.b - 100) << "the near floor much less";
  // The next load of the scene starts from its own settings again.
  ASSERT_TRUE(harness_->LoadScene("ModelTest"));
  EXPECT_FALSE(engine::RenderSettings::fog());
}

TEST_F(ModelRenderTest, SkinnedPersonRaisesItsHandWhereTheClipPutsIt) {
  auto* tmpl = engine::Resources::Load<GameObject>("RenderTest/Person");
  ASSERT_TRUE(tmpl);
  GameObject* person = engine::Instantiate(tmpl);
  auto* cam = engine::Camera::main();
  cam->transform()->SetPosition({0, 1.2f, 3.6f});
  cam->transform()->SetRotation(engine::quat::LookRotation({0, 0, -1}));
  auto* animator = person->GetComponent<engine::Animator>();
  ASSERT_TRUE(animator);
  // The stage without the person, to tell drawn pixels from the backdrop.
  person->SetActive(false);
  harness_->Step(1);
  std::vector<unsigned char> empty = window_->CaptureFrame();
  person->SetActive(true);
  harness_->Step(2);
  auto drawn = [&](const Vector3& world) {
    Vector3 s = cam->WorldToScreenPoint(world);
    std::size_t i = (std::size_t(s.y) * std::size_t(window_->pixelWidth()) + std::size_t(s.x)) * 4;
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(pixels_[i + std::size_t(c)]) - int(empty[i + std::size_t(c)])));
    return d > 12;
  };
  engine::Transform* hand = person->transform()->Find("Root/Hips/Spine/Chest/UpperArm_R/LowerArm_R/Hand_R");
  ASSERT_TRUE(hand);
  // Idle: the hand hangs by the hip, and the place over the head is empty.
  const Vector3 overHead{0.3f, 2.2f, 0};
  Vector3 handIdle = hand->position();
  EXPECT_LT(handIdle.y, 1.1f);
  pixels_ = window_->CaptureFrame();
  Save("PersonIdle");
  EXPECT_TRUE(drawn(handIdle));
  EXPECT_FALSE(drawn(overHead));

  animator->SetTrigger("PlayFirework");
  harness_->Advance(0.5);  // half way through the cheer: arms up, at their lowest
  Vector3 handUp = hand->position();
  EXPECT_GT(handUp.y, 1.95f) << "the cheer raises the hand over the head";
  pixels_ = window_->CaptureFrame();
  Save("PersonCheer");
  EXPECT_TRUE(drawn(handUp)) << "the skinned hand is drawn where its bone is";
  EXPECT_FALSE(drawn(handIdle)) << "and no longer by the hip";
}

}  // namespace
