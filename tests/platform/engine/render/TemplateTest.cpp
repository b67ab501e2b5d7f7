// Render components read from a template file, and images decoded from PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <stb/stb_image_write.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/Projector.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/render/TrailRenderer.h"

namespace {
using namespace engine;

// Resource roots are process-wide state, so each test runs between a switch to its own roots and a
// restore. The fixture folder is set before each test body, and a test that writes its own files
// calls SetRoots again with its own folder. TearDown restores the saved list in both cases, even
// after a failed ASSERT, which only leaves the test body.
class Templates : public ::testing::Test {
 protected:
  void SetUp() override { Resources::SetRoots({std::string(RENDER_FIXTURES) + "/resources"}); }
  void TearDown() override { Resources::SetRoots(old_); }
  engine::testing::Harness h;
  // Read while the fixture object is being built, which googletest does before SetUp, so it holds
  // the roots from before the switch.
  std::vector<std::string> old_ = Resources::Roots();
};

// Loads the template, copies it with Instantiate and checks the copy, so a value has to survive
// both the file reader and the copying. The expected numbers mirror the fixture file and must
// change with it.
TEST_F(Templates, EveryRenderComponentReadsItsFields) {
  GameObject* tmpl = Resources::Load<GameObject>("Templates/Prop");
  ASSERT_NE(tmpl, nullptr);
  GameObject* prop = Instantiate(tmpl);
  // Meshes, materials and sprites are compared by pointer: the copy has to refer to the same
  // shared asset that a direct load returns, not to a duplicate with equal contents.
  EXPECT_EQ(prop->GetComponent<MeshFilter>()->sharedMesh(), Mesh::Primitive(PrimitiveType::Cylinder));
  auto* mr = prop->GetComponent<MeshRenderer>();
  EXPECT_EQ(mr->sharedMaterial(), Resources::Load<Material>("Materials/Lens"));
  EXPECT_EQ(mr->sortingOrder(), 2);
  EXPECT_NEAR(mr->bounds().size().y, 2.f, 1e-4f);
  auto* light = prop->GetComponent<Light>();
  EXPECT_EQ(light->type(), LightType::Directional);
  EXPECT_FLOAT_EQ(light->intensity(), 0.8f);
  EXPECT_EQ(Light::main(), light);
  auto* anim = prop->GetComponent<Animator>();
  EXPECT_FLOAT_EQ(anim->speed(), 0.5f);
  ASSERT_NE(anim->runtimeAnimatorController(), nullptr);
  auto* ps = prop->GetComponent<ParticleSystem>();
  EXPECT_FALSE(ps->isPlaying());
  // An ASSERT, because the next line indexes the first burst and would read past the end of an
  // empty list.
  ASSERT_EQ(ps->bursts.size(), 1u);
  EXPECT_EQ(ps->bursts[0].count, 3);
  EXPECT_EQ(ps->shape, ParticleShape::Sphere);
  EXPECT_EQ(ps->colorOverLifetime.Evaluate(1).g, 0.f);
  auto* line = prop->GetComponent<LineRenderer>();
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_FALSE(line->useWorldSpace());
  EXPECT_FALSE(prop->GetComponent<TrailRenderer>()->emitting());
  auto* projector = prop->GetComponent<Projector>();
  // 256 is 1 << 8, a mask with only bit 8 set; the camera's culling mask below has the same value.
  EXPECT_EQ(projector->ignoreLayers(), 256);
  EXPECT_EQ(projector->material(), mr->sharedMaterial());

  auto* cam = prop->transform()->Find("Cam")->GetComponent<Camera>();
  EXPECT_EQ(cam->rect(), Rect(0.5f, 0, 0.5f, 1));
  EXPECT_EQ(cam->clearFlags(), CameraClearFlags::SolidColor);
  EXPECT_FLOAT_EQ(cam->depth(), -100);
  EXPECT_FLOAT_EQ(cam->aspect(), 2);
  EXPECT_EQ(cam->cullingMask(), 256);
  EXPECT_TRUE(cam->orthographic());

  GameObject* decal = prop->transform()->Find("Decal")->gameObject();
  auto* sr = decal->GetComponent<SpriteRenderer>();
  EXPECT_EQ(sr->sprite(), Resources::Load<Sprite>("Sprites/Dot"));
  EXPECT_TRUE(sr->flipX());
  auto* skin = decal->GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(skin->sharedMesh(), nullptr);
  EXPECT_EQ(skin->sharedMesh()->vertexCount(), 4);
  // Index 3 is the last of the four vertices, so the whole colour list has to have been read.
  EXPECT_EQ(skin->sharedMesh()->colors()[3], Color::blue());
  // The bone must be the transform of the copy. If the copied component kept the template's
  // reference, this would compare against the wrong object and fail.
  EXPECT_EQ(skin->rootBone(), prop->transform()) << "references follow the copy";
}

// Writes a real PNG, points the roots at its folder and loads the one file as both a texture and a
// sprite, by a path without the extension.
TEST_F(Templates, PngFilesBecomeTexturesAndSprites) {
  std::string dir = h.dataDir() + "/png";
  std::filesystem::create_directories(dir + "/Icons");
  // 4 x 2: the top row red, the bottom row blue (files store the top row first).
  std::vector<uint8_t> px;
  // Four bytes a pixel, in the order red, green, blue, alpha: y = 0 gives 255, 0, 0, 255 and y = 1
  // gives 0, 0, 255, 255.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) px.insert(px.end(), {uint8_t(y == 0 ? 255 : 0), 0, uint8_t(y == 0 ? 0 : 255), 255});
  // The last argument is the row stride in bytes: 4 pixels of 4 channels make 16.
  ASSERT_TRUE(stbi_write_png((dir + "/Icons/Flag.png").c_str(), 4, 2, 4, px.data(), 16));
  Resources::SetRoots({dir});
  Texture2D* t = Resources::Load<Texture2D>("Icons/Flag");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 4);
  EXPECT_EQ(t->height(), 2);
  // The file's row r is read at y = height - 1 - r, so the red row 0 is at y = 1 and the blue row
  // 1 at y = 0.
  EXPECT_EQ(t->GetPixel(0, 1), Color::red()) << "rows count from the bottom";
  EXPECT_EQ(t->GetPixel(3, 0), Color::blue());
  Sprite* s = Resources::Load<Sprite>("Icons/Flag");
  ASSERT_NE(s, nullptr);
  // 4 pixels measure 0.04 units, which is 100 pixels to the unit.
  EXPECT_FLOAT_EQ(s->bounds().size().x, 0.04f);
  EXPECT_EQ(s->normalizedPivot(), Vector2(0.5f, 0.5f));
}

// A PNG's pixels are decoded when first read; its header is checked at load. A file that is not a
// picture fails to load, and one whose pixels are damaged loads, says so once and reads clear.
TEST_F(Templates, PngHeadersAreCheckedAtLoadAndDamagedPixelsAtFirstUse) {
  std::string dir = h.dataDir() + "/lazy";
  std::filesystem::create_directories(dir + "/Icons");
  // 64 x 64 of varied grey, so the image data is most of the file.
  std::vector<uint8_t> px(64 * 64 * 4, 255);
  // Steps over whole pixels and leaves the fourth byte at 255, so each stays opaque. The remainder
  // is at most 250 and fits a byte: pixel 0 gets 0, pixel 1 gets 4 * 7919 % 251 = 50.
  for (std::size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = uint8_t(i * 7919 % 251);
  ASSERT_TRUE(stbi_write_png((dir + "/Icons/Good.png").c_str(), 64, 64, 4, px.data(), 64 * 4));
  std::string good;
  {
    std::ifstream in(dir + "/Icons/Good.png", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The header intact, the image data scrambled.
  std::string cut = good;
  // Flips bits in 64 bytes from the middle, well past the header at the front. XOR with a non-zero
  // value changes every byte it touches, so the damage is certain whatever the encoder wrote.
  for (std::size_t i = cut.size() / 2; i < cut.size() / 2 + 64; ++i) cut[i] = char(cut[i] ^ 0x5a);
  // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
  // closed before anything loads it.
  std::ofstream(dir + "/Icons/Cut.png", std::ios::binary) << cut;
  std::ofstream(dir + "/Icons/Text.png", std::ios::binary) << "not a picture at all";
  Resources::SetRoots({dir});
  EXPECT_EQ(Resources::Load<Texture2D>("Icons/Text"), nullptr);
  Texture2D* damaged = Resources::Load<Texture2D>("Icons/Cut");
  ASSERT_NE(damaged, nullptr);
  // The size comes from the intact header, so it is right although the pixels cannot be decoded.
  EXPECT_EQ(damaged->width(), 64);
  Log::SetEnabled(true);
  // Capture has to start before the first GetPixel, since that call triggers the decoding and its
  // message.
  Log::StartCapture();
  EXPECT_EQ(damaged->GetPixel(3, 3), Color::clear());
  // A second read, which must give the same clear colour without logging again; the count below
  // would otherwise be 2.
  EXPECT_EQ(damaged->GetPixel(4, 4), Color::clear());
  auto said = Log::Captured();
  Log::StopCapture();
  Log::SetEnabled(false);
  EXPECT_EQ(std::count_if(said.begin(), said.end(), [](auto& l) { return l.text.find("Cut.png") != std::string::npos; }), 1);
  // The undamaged file is the control: it shows that the clear pixels above come from the damage
  // and not from the way the file was made.
  Texture2D* ok = Resources::Load<Texture2D>("Icons/Good");
  ASSERT_NE(ok, nullptr);
  // Pixel (0, 63) is the file's first: grey 0, fully opaque.
  EXPECT_EQ(ok->GetPixel(0, 63), Color(0, 0, 0, 1));
}

// A sprite template or a texture recipe that a template names is found at load and read when
// first drawn or measured: a missing one fails the template, a broken one loads, says once what
// is wrong with it when first used and draws nothing.
TEST_F(Templates, SpriteAndRecipeFilesAreFoundAtLoadAndReadAtFirstUse) {
  std::string dir = h.dataDir() + "/deferred";
  std::filesystem::create_directories(dir + "/Art");
  auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir + "/Art/" + name) << text; };
  write("Disc.json", R"({"name": "Disc", "components": [{"type": "SpriteRenderer",
                         "sprite": {"recipe": {"shape": "circle", "size": [24, 12], "color": "#ff0000"}}}]})");
  write("Plate.tex.json", R"({"shape": "rect", "size": [6, 10], "color": "#00ff00"})");
  // Three ways to be broken: valid JSON without a SpriteRenderer, text that is not JSON, and a
  // recipe whose shape is unknown.
  write("NoRenderer.json", R"({"name": "NoRenderer"})");
  write("Garbled.json", "{ this is not json");
  write("BadRecipe.tex.json", R"({"shape": "no such shape"})");
  // Writes a template whose SpriteRenderer names its sprite by path, unlike Disc, which carries
  // the recipe inline.
  auto holder = [&](const std::string& name, const std::string& sprite) {
    write(name + ".json", R"({"name": ")" + name + R"(", "components": [{"type": "SpriteRenderer", "sprite": ")" +
                              sprite + R"("}]})");
  };
  holder("UsesMissing", "Art/Missing");
  Resources::SetRoots({dir});
  Log::SetEnabled(true);
  Log::StartCapture();
  EXPECT_EQ(Resources::Load<GameObject>("Art/UsesMissing"), nullptr) << "a sprite that is not there fails at load";
  Log::StopCapture();

  Sprite* disc = Resources::Load<Sprite>("Art/Disc");
  ASSERT_NE(disc, nullptr);
  EXPECT_EQ(disc->name(), "Disc");
  EXPECT_EQ(disc->rect(), Rect(0, 0, 24, 12));
  ASSERT_NE(disc->texture(), nullptr);
  // (12, 6) is the middle of the 24 x 12 shape, well inside the ellipse and away from its edge.
  EXPECT_EQ(disc->texture()->GetPixel(12, 6), Color::red());
  Texture2D* plate = Resources::Load<Texture2D>("Art/Plate");
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->wrapMode(), TextureWrapMode::Clamp);
  EXPECT_EQ(plate->width(), 6);
  EXPECT_EQ(plate->height(), 10);
  EXPECT_EQ(plate->GetPixel(3, 5), Color::green());

  struct Broken {
    const char* path;
    bool texture;
  } broken[] = {{"Art/NoRenderer", false}, {"Art/Garbled", false}, {"Art/BadRecipe", true}};
  for (const Broken& b : broken) {
    // Drops the lines of the previous case, so that the emptiness check and the count cover this
    // path alone.
    Log::ClearCaptured();
    Log::StartCapture();
    // The two pointer types do not convert to each other, so both branches are cast to the common
    // base; the flag later picks the cast back.
    Object* loaded = b.texture ? static_cast<Object*>(Resources::Load<Texture2D>(b.path))
                               : static_cast<Object*>(Resources::Load<Sprite>(b.path));
    ASSERT_NE(loaded, nullptr) << b.path << ": found, not read yet";
    EXPECT_TRUE(Log::Captured().empty()) << b.path;
    // Two rounds: the first use reads the file and reports the fault, the second must give the
    // same empty values silently.
    for (int i = 0; i < 2; ++i) {
      if (b.texture) {
        EXPECT_EQ(static_cast<Texture2D*>(loaded)->width(), 0) << b.path;
        EXPECT_EQ(static_cast<Texture2D*>(loaded)->GetPixel(0, 0), Color::clear()) << b.path;
      } else {
        EXPECT_EQ(static_cast<Sprite*>(loaded)->texture(), nullptr) << b.path;
        EXPECT_EQ(static_cast<Sprite*>(loaded)->rect(), Rect()) << b.path;
      }
    }
    auto said = Log::Captured();
    Log::StopCapture();
    // Drops the four characters of "Art/", so "Art/Garbled" becomes "Garbled", which the message
    // has to contain.
    std::string file = std::string(b.path).substr(4);
    EXPECT_EQ(std::count_if(said.begin(), said.end(),
                            [&](auto& l) { return l.level == LogLevel::Error && l.text.find(file) != std::string::npos; }),
              1)
        << b.path << ": said once, naming the file";
  }
  Log::SetEnabled(false);
}

}  // namespace
