// tools/modelgen: the same bytes on every run, no work for a second build, shapes whose
// triangles face outwards, and the item models' named points where the game looks for them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/GltfLoader.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/Resources.h"
#include "tools/modelgen/Shapes.h"

namespace {
namespace fs = std::filesystem;

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

std::vector<char> Bytes(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> Models(const fs::path& root) {
  std::vector<fs::path> out;
  for (auto& e : fs::recursive_directory_iterator(root))
    if (e.path().extension() == ".glb") out.push_back(fs::relative(e.path(), root));
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ModelgenTest, TwoRunsWriteTheSameBytesAndASecondBuildRunsNothing) {
  fs::path base = fs::temp_directory_path() / ("longshot-modelgen-" + std::to_string(::getpid()));
  fs::remove_all(base);
  for (const char* run : {"a", "b"}) ASSERT_EQ(Shell(std::string(MODELGEN_PATH) + " " + (base / run).string()), "");
  auto a = Models(base / "a"), b = Models(base / "b");
  ASSERT_EQ(a, b);
  ASSERT_GE(a.size(), 30u);
  for (const auto& f : a) EXPECT_EQ(Bytes(base / "a" / f), Bytes(base / "b" / f)) << f;
  // The build's own copy is the same as well.
  for (const auto& f : a) EXPECT_EQ(Bytes(base / "a" / f), Bytes(fs::path(LONGSHOT_BINARY_DIR) / "generated/resources" / f)) << f;
  fs::remove_all(base);
  // The models are up to date after the build that ran these tests: building them again makes nothing.
  std::string again = Shell("cmake --build " + std::string(LONGSHOT_BINARY_DIR) + " --target models");
  EXPECT_EQ(again.find("Generating models"), std::string::npos) << again;
}

TEST(ModelgenTest, OutlinesWithHolesFillExactlyTheirArea) {
  using modelgen::vec2;
  auto area = [](const std::vector<vec2>& p) {
    float s = 0;
    for (std::size_t i = 0; i < p.size(); ++i) s += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return std::abs(s) / 2;
  };
  // A concave outline (an L) with two square holes, one wound each way.
  std::vector<vec2> outline = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
  std::vector<std::vector<vec2>> holes = {{{0.2f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.8f}, {0.2f, 0.8f}},
                                          {{0.3f, 2.5f}, {0.3f, 3.2f}, {0.7f, 3.2f}, {0.7f, 2.5f}}};
  std::vector<vec2> all = outline;
  for (auto& h : holes) all.insert(all.end(), h.begin(), h.end());
  auto tris = modelgen::Triangulate(outline, holes);
  float filled = 0;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) filled += area({all[tris[i]], all[tris[i + 1]], all[tris[i + 2]]});
  EXPECT_NEAR(filled, area(outline) - area(holes[0]) - area(holes[1]), 1e-4f);
}

// Every generated model, read back through the game's loader.
class GeneratedModelsTest : public ::testing::Test {
 protected:
  engine::testing::Harness h;
  const fs::path root = fs::path(LONGSHOT_BINARY_DIR) / "generated/resources";
};

TEST_F(GeneratedModelsTest, EveryTriangleFacesTheWayItsNormalsDo) {
  for (const auto& f : Models(root)) {
    SCOPED_TRACE(f.string());
    engine::GltfModel model;
    std::string error;
    ASSERT_TRUE(engine::ReadGltfFile((root / f).string(), model, error)) << error;
    EXPECT_TRUE(model.warnings.empty());
    for (auto& part : model.meshes) {
      const engine::Mesh& m = *part.object;
      int wrong = 0, total = 0;
      for (int s = 0; s < m.subMeshCount(); ++s) {
        const auto& t = m.GetTriangles(s);
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
          const auto &a = m.vertices()[t[i]], &b = m.vertices()[t[i + 1]], &c = m.vertices()[t[i + 2]];
          engine::Vector3 face = glm::cross(b - a, c - a);
          engine::Vector3 n = m.normals()[t[i]] + m.normals()[t[i + 1]] + m.normals()[t[i + 2]];
          ++total;
          if (glm::dot(face, n) <= 0) ++wrong;
        }
      }
      EXPECT_EQ(wrong, 0) << part.name << ": " << wrong << " of " << total << " triangles face inwards";
    }
  }
}

TEST_F(GeneratedModelsTest, ItemsCarryTheirNamedPoints) {
  auto load = [&](const std::string& path) {
    engine::GltfModel model;
    std::string error;
    EXPECT_TRUE(engine::ReadGltfFile((root / (path + ".glb")).string(), model, error)) << error;
    return model;
  };
  for (int id = 1; id <= 10; ++id) {
    SCOPED_TRACE(id);
    auto m = load("Models/Weapon/Weapon" + std::to_string(id));
    ASSERT_TRUE(m.root);
    auto* muzzle = m.root->transform()->Find("FirePosition");
    auto* mount = m.root->transform()->Find("ScropeParent");
    ASSERT_TRUE(muzzle && mount);
    // The muzzle leads along +Z, well ahead of the mount, and the mount sits above the bore.
    EXPECT_GT(muzzle->localPosition().z, mount->localPosition().z + 0.4f);
    EXPECT_GT(mount->localPosition().y, muzzle->localPosition().y);
  }
  for (int id = 1; id <= 6; ++id) {
    SCOPED_TRACE(id);
    auto m = load("Models/Scope/Scope" + std::to_string(id));
    ASSERT_TRUE(m.root);
    auto* lens = m.root->transform()->Find("Lens");
    ASSERT_TRUE(lens && m.root->transform()->Find("FrontLens"));
    // The eyepiece lies in its x-z plane, facing the eye behind the scope.
    EXPECT_LT(glm::length(lens->up() - engine::Vector3(0, 0, -1)), 1e-4f);
    auto* b = load("Models/Bullet/Bullet" + std::to_string(id)).root;
    ASSERT_TRUE(b && b->transform()->Find("Case") && b->transform()->Find("Projectile"));
  }
  auto person = load("Models/People/Person1");
  ASSERT_TRUE(person.root);
  std::vector<std::string> clips;
  for (auto& c : person.clips) clips.push_back(c.name);
  EXPECT_EQ(clips, (std::vector<std::string>{"Idle", "Hit", "Fall", "Clap", "Cheer", "Kiss"}));
  auto* skin = person.root->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
  ASSERT_TRUE(skin);
  EXPECT_EQ(skin->bones().size(), 18u);
}

// A tree is one mesh: each part's colour must ride on that part's own vertices through the file
// (the trunk brown below the needles, the tiers green), or the forest comes out painted wrong.
TEST_F(GeneratedModelsTest, TreesCarryTheirPartsColoursOnTheirOwnVertices) {
  const struct {
    const char* path;
    float trunkTop;  // the trunk stays below this; the leaves reach above it
  } trees[] = {{"Models/Scenery/Pine.glb", 2.0f}, {"Models/Scenery/Oak.glb", 2.8f}};
  for (const auto& tree : trees) {
    SCOPED_TRACE(tree.path);
    engine::GltfModel model;
    std::string error;
    ASSERT_TRUE(engine::ReadGltfFile((root / tree.path).string(), model, error)) << error;
    ASSERT_EQ(model.meshes.size(), 1u);
    const engine::Mesh& m = *model.meshes[0].object;
    ASSERT_EQ(m.colors().size(), m.vertices().size());
    int bark = 0, leaves = 0;
    for (std::size_t i = 0; i < m.vertices().size(); ++i) {
      const engine::Color c = m.colors()[i];
      if (std::abs(c.r - 0.35f) < 0.01f && std::abs(c.g - 0.24f) < 0.01f && std::abs(c.b - 0.15f) < 0.01f) {
        ++bark;
        EXPECT_LE(m.vertices()[i].y, tree.trunkTop + 1e-4f);
      } else {
        ++leaves;
        EXPECT_GT(c.g, c.r + 0.1f) << "a green part at vertex " << i;
      }
    }
    EXPECT_GT(bark, 0);
    EXPECT_GT(leaves, bark);
  }
}

// The red dot's glass layer draws only part of its quad or disc: every texel of its mask that is
// not clear must still lie under it, with the texel around it that filtering reaches, or the dot or
// the glass's dark rim loses pixels.
TEST_F(GeneratedModelsTest, TheRedDotLayerCoversEveryTexelOfItsMaskThatShows) {
  auto* mask = engine::Resources::Load<engine::Texture2D>("Range/Textures/RedDotMask");
  ASSERT_TRUE(mask);
  const int size = mask->width();
  ASSERT_EQ(mask->height(), size);
  constexpr float kPi = 3.14159265f;
  // Inside the engine's disc: its 32 corners at radius 0.5 from angle 0.
  auto inDisc = [&](engine::Vector2 p) {
    const float a = std::atan2(p.y, p.x), step = 2 * kPi / 32;
    const float edge = 0.5f * std::cos(step / 2) / std::cos(std::fmod(a + 2 * kPi, step) - step / 2);
    return glm::length(p) <= edge;
  };
  const struct {
    const char* mesh;
    bool round;
  } layers[] = {{"Models/Range/RangeLensMask/LensMask", false}, {"Models/Range/RangeLensMask/LensMaskRound", true}};
  for (const auto& layer : layers) {
    SCOPED_TRACE(layer.mesh);
    auto* mesh = engine::Resources::Load<engine::Mesh>(layer.mesh);
    ASSERT_TRUE(mesh);
    const auto& v = mesh->vertices();
    const auto& t = mesh->GetTriangles(0);
    float area = 0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
      area += std::fabs(glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).z) / 2;
    auto covered = [&](engine::Vector2 p) {
      for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const engine::Vector2 a(v[t[i]]), b(v[t[i + 1]]), c(v[t[i + 2]]);
        auto side = [&](engine::Vector2 from, engine::Vector2 to) {
          return (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x);
        };
        const float d0 = side(a, b), d1 = side(b, c), d2 = side(c, a);
        if ((d0 >= -1e-6f && d1 >= -1e-6f && d2 >= -1e-6f) || (d0 <= 1e-6f && d1 <= 1e-6f && d2 <= 1e-6f)) return true;
      }
      return false;
    };
    int shown = 0, missed = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        if (mask->GetPixel(x, y).a <= 0) continue;
        ++shown;
        // The texel's centre and the corners of the square a bilinear fetch reaches it from.
        for (float dx : {-1.f, 0.f, 1.f})
          for (float dy : {-1.f, 0.f, 1.f}) {
            const engine::Vector2 p{std::clamp((x + 0.5f + dx) / size, 0.f, 1.f) - 0.5f,
                                    std::clamp((y + 0.5f + dy) / size, 0.f, 1.f) - 0.5f};
            if ((!layer.round || inDisc(p)) && !covered(p)) ++missed;
          }
      }
    EXPECT_GT(shown, 0);
    EXPECT_EQ(missed, 0);
    // What it is for: most of the glass is clear and left undrawn.
    EXPECT_LT(area, 0.3f);
  }
}

}  // namespace
