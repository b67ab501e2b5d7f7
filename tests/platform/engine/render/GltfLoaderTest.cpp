// glTF models: a hand-written skinned, animated fixture read into the engine's types (in our
// mirrored frame), used as a nested template with overrides and played by a controller; and
// models that are refused whole, with a message naming the file and what is wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/render/AnimationClip.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/render/GltfLoader.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"

namespace {
using namespace engine;

const std::string kModels = std::string(RENDER_FIXTURES) + "/resources/Models";

void ExpectNear(const Vector3& got, const Vector3& want, const char* what) {
  EXPECT_LT(glm::length(got - want), 2e-3f) << what << ": (" << got.x << ", " << got.y << ", " << got.z << ")";
}

class GltfLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { Resources::SetRoots({std::string(RENDER_FIXTURES) + "/resources"}); }
  void TearDown() override { Resources::SetRoots(old_); }
  engine::testing::Harness h;
  std::vector<std::string> old_ = Resources::Roots();
};

TEST_F(GltfLoaderTest, SkinAndClipPutTheJointsWhereTheFileSaysAtTwoTimes) {
  auto* tmpl = Resources::Load<GameObject>("Models/Arm");
  ASSERT_TRUE(tmpl);
  EXPECT_TRUE(tmpl->isAsset());
  GameObject* arm = Instantiate(tmpl);
  Transform* shoulder = arm->transform()->Find("Shoulder");
  Transform* forearm = arm->transform()->Find("Shoulder/Forearm");
  ASSERT_TRUE(shoulder && forearm);
  // glTF's +X is our -X.
  ExpectNear(forearm->localPosition(), {-1, 0, 0}, "forearm bind position");
  auto* skin = arm->transform()->Find("Skin")->gameObject()->GetComponent<SkinnedMeshRenderer>();
  ASSERT_TRUE(skin);
  ASSERT_EQ(skin->bones().size(), 2u);
  EXPECT_EQ(skin->bones()[1].get(), forearm);
  Mesh* mesh = skin->sharedMesh();
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->vertexCount(), 4);
  ASSERT_EQ(mesh->bindposes().size(), 2u);
  // Fronts stay fronts: the strip faces +Z in both frames, and its normals (made here) agree.
  const auto& v = mesh->vertices();
  const auto& t = mesh->GetTriangles(0);
  EXPECT_GT(glm::cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]).z, 0);
  EXPECT_GT(mesh->normals()[0].z, 0.99f);
  // The base colour is linear in the file and as seen here.
  Color c = skin->sharedMaterial()->color();
  EXPECT_NEAR(c.r, 0.5f, 0.01f);
  EXPECT_NEAR(c.b, 1.0f, 0.01f);

  auto* clip = Resources::Load<AnimationClip>("Models/Arm/Wave");
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->length(), 2.f);
  struct Case {
    float time;
    Vector3 shoulder, tip;
  };
  // The forearm turns 90 degrees about glTF's Z in the first second while the shoulder rises 1 a second.
  const float s = std::sqrt(0.5f);
  for (const Case& k : {Case{0.5f, {0, 0.5f, 0}, {-1 - s, 0.5f + s, 0}}, Case{1.f, {0, 1, 0}, {-1, 2, 0}}}) {
    SCOPED_TRACE(k.time);
    clip->SampleAnimation(arm, k.time);
    ExpectNear(shoulder->position(), k.shoulder, "shoulder");
    std::vector<Vector3> positions, normals;
    skin->Skin(positions, normals);
    ExpectNear(positions[2], k.tip, "skinned tip");
    ExpectNear(positions[0], k.shoulder, "skinned root");
  }
}

TEST_F(GltfLoaderTest, ModelNestsInATemplateWithOverridesAndPlaysThroughItsController) {
  auto* tmpl = Resources::Load<GameObject>("Templates/ArmWaving");
  ASSERT_TRUE(tmpl);
  GameObject* arm = Instantiate(tmpl);
  EXPECT_EQ(arm->name(), "ArmWaving");
  Transform* badge = arm->transform()->Find("Shoulder/Forearm/Badge");
  ASSERT_TRUE(badge);
  ASSERT_TRUE(arm->GetComponent<Animator>());
  ASSERT_TRUE(arm->GetComponent<Animator>()->runtimeAnimatorController());
  h.Advance(1.0);
  // The badge rides on the forearm: shoulder up 1, forearm at -1, turned -90 about our Z.
  ExpectNear(badge->position(), {-1, 2, 0}, "badge after one second");
}

// The fixture as JSON, to be spoilt one way per case.
nlohmann::json Fixture() {
  auto text = files::ReadFile(kModels + "/Arm.gltf");
  return nlohmann::json::parse(*text);
}

// A model's parts by material usually index one vertex list: those primitives share the vertices
// (a skinned mesh is posed once per vertex); a primitive with accessors of its own keeps its own.
TEST_F(GltfLoaderTest, PrimitivesOverTheSameAccessorsShareTheirVertices) {
  struct Case {
    const char* what;
    bool ownPositions;
    int vertices;
  };
  for (const Case& c : {Case{"the same accessors", false, 4}, Case{"positions of its own", true, 8}}) {
    SCOPED_TRACE(c.what);
    nlohmann::json j = Fixture();
    nlohmann::json second = j["meshes"][0]["primitives"][0];
    if (c.ownPositions) {
      j["accessors"].push_back(j["accessors"][0]);
      second["attributes"]["POSITION"] = j["accessors"].size() - 1;
    }
    j["meshes"][0]["primitives"].push_back(second);
    std::string text = j.dump();
    GltfModel model;
    std::string error;
    ASSERT_TRUE(ReadGltf({text.begin(), text.end()}, "Parts.gltf", kModels, model, error)) << error;
    ASSERT_EQ(model.meshes.size(), 1u);
    const Mesh& mesh = *model.meshes[0].object;
    EXPECT_EQ(mesh.vertexCount(), c.vertices);
    EXPECT_EQ(int(mesh.boneWeights().size()), c.vertices);
    ASSERT_EQ(mesh.subMeshCount(), 2);
    const auto& first = mesh.GetTriangles(0);
    const auto& other = mesh.GetTriangles(1);
    ASSERT_EQ(first.size(), other.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(other[i], first[i] + (c.ownPositions ? 4 : 0));
    // Normals made from the faces are the same whether the faces come once or twice.
    for (const Vector3& n : mesh.normals()) EXPECT_GT(n.z, 0.99f);
  }
}

TEST_F(GltfLoaderTest, BrokenOrOversizedModelsAreRefusedWholeWithTheFileAndTheFault) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> spoil;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"an accessor past its buffer", [](auto& j) { j["accessors"][0]["count"] = 400; }, "reaches past the end"},
      {"skin weights for fewer vertices", [](auto& j) { j["accessors"][0]["count"] = 2; }, "do not match its positions"},
      {"an index past the vertices",
       [](auto& j) {
         j["nodes"][3].erase("skin");
         j["meshes"][0]["primitives"][0]["attributes"] = {{"POSITION", 0}};
         j["accessors"][0]["count"] = 2;
       },
       "index past its vertices"},
      {"a node that is its own ancestor", [](auto& j) { j["nodes"][2]["children"] = {1}; }, "own ancestor"},
      {"a skin over the joint limit",
       [](auto& j) {
         j["skins"][0]["joints"] = std::vector<int>(GltfLimits::kMaxJoints + 1, 2);
       },
       "over the limit"},
      {"a buffer from outside the model's folder",
       [](auto& j) { j["buffers"][0]["uri"] = "../../../../CMakeLists.txt"; }, "outside the model's folder"},
      {"animation times that are not numbers", [](auto& j) { j["animations"][0]["samplers"][0]["input"] = 6; },
       "wrong element type"},
      {"no version", [](auto& j) { j.erase("asset"); }, "not a glTF 2.0 model"},
      {"nodes nested deeper than the limit",
       [](auto& j) {
         auto& nodes = j["nodes"];
         int first = int(nodes.size());
         nodes[j["scenes"][0]["nodes"][0].template get<int>()]["children"].push_back(first);
         for (int i = 0; i < GltfLimits::kMaxDepth; ++i) nodes.push_back({{"children", {first + i + 1}}});
         nodes.push_back(nlohmann::json::object());
       },
       "deeper than the limit"},
      {"a JPEG whose Huffman counts add up past 256 values",
       [](auto& j) { j["images"] = {{{"uri", "data:image/jpeg;base64,/9j/xAEFAf8h"}}}; }, "image 0: bad JPEG image"},
  };
  std::size_t objects = World::Get().Roots(kAssetScene).size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json j = Fixture();
    c.spoil(j);
    std::string text = j.dump();
    GltfModel model;
    std::string error;
    EXPECT_FALSE(ReadGltf({text.begin(), text.end()}, "Spoilt.gltf", kModels, model, error));
    EXPECT_EQ(error.rfind("Spoilt.gltf: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_FALSE(model.root);
  }
  EXPECT_EQ(World::Get().Roots(kAssetScene).size(), objects) << "nothing of a refused model is left behind";

  // Extras nested 40,000 levels deep, as text and as a .glb's JSON chunk: the reader walks them
  // recursively, so they must be refused before it sees them.
  std::string deep = R"({"asset":{"version":"2.0"},"extras":)" + std::string(40000, '[') + std::string(40000, ']') + "}";
  std::vector<uint8_t> glb = {'g', 'l', 'T', 'F', 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'J', 'S', 'O', 'N'};
  uint32_t chunk = uint32_t(deep.size()), total = uint32_t(20 + deep.size());
  std::memcpy(&glb[8], &total, 4);
  std::memcpy(&glb[12], &chunk, 4);
  glb.insert(glb.end(), deep.begin(), deep.end());
  for (const auto& bytes : {std::vector<uint8_t>(deep.begin(), deep.end()), glb}) {
    GltfModel model;
    std::string error;
    EXPECT_FALSE(ReadGltf(bytes, "Deep.glb", "", model, error));
    EXPECT_EQ(error, "Deep.glb: not a glTF 2.0 model: nested deeper than 128 levels");
  }

  std::vector<uint8_t> huge(GltfLimits::kMaxFileBytes + 1, ' ');
  GltfModel model;
  std::string error;
  EXPECT_FALSE(ReadGltf(huge, "Huge.glb", "", model, error));
  EXPECT_NE(error.find("larger than the limit"), std::string::npos) << error;
}

}  // namespace

namespace {

// Scenes carry their render settings; a bad one names the file and the key like any other fault.
TEST(SceneRenderSettings, AreAppliedOnLoadAndCheckedWhenRead) {
  engine::testing::Harness h;
  std::vector<std::function<void()>> setup;
  auto tops = engine::LoadObjectText(
      R"({"renderSettings": {"ambientLight": "#336699", "fog": true, "fogMode": "Exponential", "fogDensity": 0.05,
                             "skyZenith": [0, 0, 1, 1]}, "objects": []})",
      "Range.json", true, &setup);
  ASSERT_EQ(setup.size(), 1u);
  EXPECT_FALSE(engine::RenderSettings::fog()) << "read, not yet applied";
  setup[0]();
  EXPECT_TRUE(engine::RenderSettings::fog());
  EXPECT_EQ(engine::RenderSettings::fogMode(), engine::FogMode::Exponential);
  EXPECT_NEAR(engine::RenderSettings::ambientLight().b, 0.6f, 0.01f);
  EXPECT_EQ(engine::RenderSettings::skyZenith(), engine::Color(0, 0, 1, 1));
  for (const char* bad : {R"({"renderSettings": {"fgo": 1}, "objects": []})", R"({"renderSettings": {"fog": 1}, "objects": []})",
                          R"({"renderSettings": {"fogMode": "Thick"}, "objects": []})"}) {
    try {
      engine::LoadObjectText(bad, "Range.json", true);
      ADD_FAILURE() << bad;
    } catch (const engine::LoadError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Range.json: renderSettings.", 0), 0u) << e.what();
    }
  }
}

}  // namespace
