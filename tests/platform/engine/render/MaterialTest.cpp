// Meshes, materials and textures: shared until written, then private to the writer.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/render/TextureRecipe.h"

#include <nlohmann/json.hpp>

namespace {
using namespace engine;

class RenderResources : public ::testing::Test {
 protected:
  // The roots are global, so each test points them at the fixtures and TearDown puts the earlier
  // ones back.
  void SetUp() override { Resources::SetRoots({std::string(RENDER_FIXTURES) + "/resources"}); }
  void TearDown() override { Resources::SetRoots(old_); }
  engine::testing::Harness h;
  // Filled while the fixture is constructed, which is before SetUp runs, so it holds the roots
  // from before the switch.
  std::vector<std::string> old_ = Resources::Roots();

  // Each quad starts out on the one shared primitive mesh, which is what the copy-on-write checks
  // rely on. The material may be null where a test only looks at meshes.
  static GameObject* Quad(const char* name, Material* m) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
    return go;
  }
};

TEST_F(RenderResources, LensUvRewriteStaysWithTheLens) {
  GameObject* lens = Quad("Lens", nullptr);
  GameObject* other = Quad("Other", nullptr);
  Mesh* shared = Mesh::Primitive(PrimitiveType::Quad);
  // Taken by value: a reference would change along with the shared mesh and hide a write that
  // leaked into it.
  const std::vector<Vector2> before = shared->uv();

  MeshFilter* f = lens->GetComponent<MeshFilter>();
  // The first mesh() call clones the shared mesh and puts the clone in the filter's slot, so from
  // then on sharedMesh() returns the clone too.
  Mesh* own = f->mesh();
  ASSERT_NE(own, shared);
  EXPECT_EQ(f->mesh(), own) << "one copy, made on the first call";
  EXPECT_EQ(f->sharedMesh(), own);
  EXPECT_EQ(lens->GetComponent<MeshRenderer>()->mesh(), own) << "the renderer draws the copy";
  // Every frame the lens maps its corners to a part of the scope's view.
  for (int frame = 0; frame < 3; ++frame) {
    std::vector<Vector2> uv = before;
    // Each frame starts again from the untouched coordinates, so the halving does not compound. A
    // corner at 0 gets 0.25, 0.26 and then 0.27 over the three frames.
    for (auto& t : uv) t = t * 0.5f + Vector2(0.25f + 0.01f * frame);
    // Read before the write, because the version has to grow with each SetUVs, not just once after
    // the copy is made.
    uint64_t version = own->version();
    own->SetUVs(uv);
    EXPECT_GT(own->version(), version);
  }
  EXPECT_NEAR(own->uv()[0].x, 0.27f, 1e-6f);
  EXPECT_EQ(shared->uv(), before);
  EXPECT_EQ(other->GetComponent<MeshFilter>()->sharedMesh(), shared);

  // A copy of the lens keeps the edit in a copy of its own.
  GameObject* copy = Instantiate(lens);
  // Read through sharedMesh(), since mesh() could make the copy itself and hide whether
  // Instantiate had done so.
  Mesh* copied = copy->GetComponent<MeshFilter>()->sharedMesh();
  ASSERT_NE(copied, own);
  EXPECT_EQ(copied->uv(), own->uv());
  // Writing the old coordinates to the copy must leave the first lens at 0.27, its value from the
  // last frame.
  copy->GetComponent<MeshFilter>()->mesh()->SetUVs(before);
  EXPECT_NEAR(own->uv()[0].x, 0.27f, 1e-6f);
}

TEST_F(RenderResources, WritingThroughMaterialMakesAPerRendererInstance) {
  Material* lens = Resources::Load<Material>("Materials/Lens");
  ASSERT_NE(lens, nullptr);
  MeshRenderer* a = Quad("A", lens)->GetComponent<MeshRenderer>();
  MeshRenderer* b = Quad("B", lens)->GetComponent<MeshRenderer>();

  EXPECT_EQ(a->sharedMaterial(), lens);
  // Like mesh(), the first material() call clones the shared material and puts the clone in this
  // renderer's slot. The writes below go to the clone, so the loaded material and renderer b keep
  // their colours.
  Material* own = a->material();
  own->SetColor(Color::red());
  own->SetColor("_TintColor", Color::blue());
  EXPECT_NE(own, lens);
  EXPECT_EQ(own->name(), "Lens (Instance)");
  EXPECT_EQ(a->material(), own) << "one instance, made on first access";
  EXPECT_EQ(a->sharedMaterial(), own);
  EXPECT_EQ(b->sharedMaterial(), lens);
  EXPECT_EQ(lens->color(), Color::white());
  EXPECT_EQ(b->sharedMaterial()->GetColor("_TintColor"), Color(0.5f, 0.5f, 0.5f, 0.25f));
  EXPECT_EQ(own->mainTexture(), lens->mainTexture()) << "the instance starts as a copy";

  // Reading sharedMaterial never copies; writing to it changes every user.
  b->sharedMaterial()->SetFloat("_Glossiness", 0.9f);
  EXPECT_EQ(b->sharedMaterial(), lens);
  // The instance was copied before the shared material was written, so it keeps the 0.2 it started
  // with.
  EXPECT_FLOAT_EQ(own->GetFloat("_Glossiness"), 0.2f);

  GameObject* copy = Instantiate(a->gameObject());
  // As with meshes, sharedMaterial() is used here because material() could make the copy that
  // Instantiate is expected to have made.
  Material* copied = copy->GetComponent<MeshRenderer>()->sharedMaterial();
  ASSERT_NE(copied, own);
  EXPECT_EQ(copied->color(), Color::red());
  copy->GetComponent<MeshRenderer>()->material()->SetColor(Color::green());
  EXPECT_EQ(own->color(), Color::red());
}

TEST_F(RenderResources, MaterialFileGivesShaderPropertiesAndTextures) {
  Material* lens = Resources::Load<Material>("Materials/Lens");
  ASSERT_NE(lens, nullptr);
  EXPECT_EQ(lens->shader(), Shader::Find("Unlit"));
  EXPECT_FALSE(lens->shader()->lit());
  EXPECT_EQ(lens->renderQueue(), 2000);
  // The test above sets this property to 0.9 on the material loaded from the same path, so finding
  // 0.2 here also relies on that write not outliving its test.
  EXPECT_FLOAT_EQ(lens->GetFloat("_Glossiness"), 0.2f);
  EXPECT_EQ(lens->mainTextureScale(), Vector2(2, 2));
  EXPECT_EQ(lens->mainTextureOffset(), Vector2(0.5f, 0));
  // The cast gives null both when there is no texture and when it is of another kind, so the
  // assertion below covers both.
  auto* ring = dynamic_cast<Texture2D*>(lens->mainTexture());
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring, Resources::Load<Texture2D>("Textures/Ring")) << "one texture per path";
  EXPECT_FALSE(lens->HasProperty("_Nothing"));
  EXPECT_EQ(Shader::Find("Additive")->blend(), BlendMode::Additive);
  EXPECT_EQ(Shader::Find("ProjectorShadow/ShadowCaster")->GetTag("RenderType"), "Opaque");
  // An unknown shader name is reported by a null result, not by an exception.
  EXPECT_EQ(Shader::Find("No/Such/Shader"), nullptr);
}

TEST_F(RenderResources, RingRecipePaintsBandsFromTheOutsideIn) {
  Texture2D* ring = Resources::Load<Texture2D>("Textures/Ring");
  ASSERT_NE(ring, nullptr);
  ASSERT_EQ(ring->width(), 64);
  // The centre is at 32, so the probes sit at radius 0, 16 and 28, one in each band. The corner is
  // about 45 pixels out, beyond the ring's radius of 32, and has to be transparent.
  struct Probe {
    int x, y;
    Color want;
  } probes[] = {{32, 32, Color::red()}, {32 + 16, 32, Color::black()}, {32 + 28, 32, Color::white()}, {0, 0, Color::clear()}};
  for (auto& p : probes) {
    Color c = ring->GetPixel(p.x, p.y);
    // Red, green and alpha are enough to tell red, black, white and clear apart, so blue is not
    // compared.
    EXPECT_NEAR(c.r, p.want.r, 0.02f) << p.x;
    EXPECT_NEAR(c.g, p.want.g, 0.02f) << p.x;
    EXPECT_NEAR(c.a, p.want.a, 0.02f) << p.x;
  }
}

TEST(TextureRecipes, LabelsAreDrawnCentredAndBadRecipesSayWhy) {
  // Counts the pixels that are more than half opaque and sets centre to their mean position.
  auto ink = [](const Texture2D& t, Vector2& centre) {
    int n = 0;
    centre = {0, 0};
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x)
        if (t.GetPixel(x, y).a > 0.5f) {
          ++n;
          // Pixel x covers x to x + 1, so its middle is at x + 0.5. Ink in columns 31 and 32 then
          // averages to exactly 32, the middle of a 64 pixel label.
          centre += Vector2(x + 0.5f, y + 0.5f);
        }
    // With no ink the centre stays at (0, 0) instead of becoming a division by zero.
    if (n) centre /= float(n);
    return n;
  };
  std::string error;
  auto regular = TextureRecipe::Paint(nlohmann::json::parse(R"({"shape": "label", "text": "10", "size": [64, 32],
      "color": "#ff0000", "fontSize": 24})"), error);
  ASSERT_NE(regular, nullptr) << error;
  auto bold = TextureRecipe::Paint(nlohmann::json::parse(R"({"shape": "label", "text": "10", "size": [64, 32],
      "color": "#ff0000", "fontSize": 24, "bold": true})"), error);
  ASSERT_NE(bold, nullptr) << error;
  Vector2 c;
  int thin = ink(*regular, c);
  EXPECT_GT(thin, 40);
  // The bounds are loose because this is the mean of the ink, and the two digits do not carry
  // equal amounts of it.
  EXPECT_NEAR(c.x, 32, 3);
  EXPECT_NEAR(c.y, 16, 4);
  // The middle row crosses the digits. Pure red has no green, so green in an opaque pixel would
  // mean another colour got mixed in.
  for (int x = 0; x < 64; ++x) {
    Color px = regular->GetPixel(x, 16);
    if (px.a > 0.5f) {
      EXPECT_EQ(px.g, 0.f) << "ink is the recipe's colour";
    }
  }
  // Same text, size and font size, so more ink can only come from the bold strokes.
  EXPECT_GT(ink(*bold, c), thin);

  struct Bad {
    const char* recipe;
    const char* says;
  } bad[] = {{R"({"shape": "star"})", "unknown shape"},
             {R"({"shape": "rings"})", "colors"},
             {R"({"shape": "label"})", "text"},
             {R"({"size": 100000})", "size"},
             {R"({"color": "#zz"})", "colour"}};
  for (auto& b : bad) {
    // Cleared for each recipe, so that a message left by the one before cannot satisfy the search.
    error.clear();
    EXPECT_EQ(TextureRecipe::Paint(nlohmann::json::parse(b.recipe), error), nullptr) << b.recipe;
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
}

// Layers paint in their own boxes, in order, each over what is below; a turned layer turns about
// its box's centre; polygons fill by the even-odd rule with their border inside the outline.
TEST(TextureRecipes, LayersAndPolygonsCompose) {
  std::string error;
  // The white bar's box spans x 0 to 32 and y 28 to 36, with its centre at (16, 32). Turned by 90
  // degrees it spans x 12 to 20 and y 16 to 48.
  auto tex = TextureRecipe::Paint(nlohmann::json::parse(R"({"shape": "layers", "size": 64, "background": "#0000ff",
      "layers": [
        {"shape": "rect", "offset": [0, 0], "size": [32, 32], "color": "#ff0000"},
        {"shape": "polygon", "offset": [32, 32], "size": 32, "points": [[0, 0], [32, 0], [0, 32]], "color": "#00ff00"},
        {"shape": "rect", "offset": [0, 28], "size": [32, 8], "color": "#ffffff", "rotation": 90, "opacity": 0.5}
      ]})"), error);
  ASSERT_NE(tex, nullptr) << error;
  // The triangle's points are relative to its box, so on the texture its slanted edge is x + y =
  // 96: (36, 36) adds up to 72 and is inside, (60, 60) to 120 and is outside. (16, 40) is below
  // neither the red square nor the triangle, so half white over blue gives (0.5, 0.5, 1).
  struct Probe {
    int x, y;
    Color want;
    const char* what;
  } probes[] = {{4, 4, Color::red(), "first layer"},
                {60, 60, Color::blue(), "background outside the triangle"},
                {36, 36, Color::green(), "inside the triangle"},
                {16, 40, Color(0.5f, 0.5f, 1, 1), "turned bar, half over the background"},
                {4, 32, Color::blue(), "the bar no longer lies across"}};
  for (const Probe& p : probes) {
    Color c = tex->GetPixel(p.x, p.y);
    EXPECT_NEAR(c.r, p.want.r, 0.03f) << p.what;
    EXPECT_NEAR(c.g, p.want.g, 0.03f) << p.what;
    EXPECT_NEAR(c.b, p.want.b, 0.03f) << p.what;
  }
  // The large values are valid JSON, so parsing lets them through and Paint has to refuse them. It
  // must do so before converting, as a double too large for an int has undefined behaviour when
  // cast. 2.1e27 would fit a float but not an int; 1e300 fits neither.
  struct Bad {
    const char* recipe;
    const char* says;
  } bad[] = {{R"({"shape": "polygon", "points": [[0, 0], [1, 1]]})", "three"},
             {R"({"shape": "layers"})", "layers"},
             {R"({"shape": "layers", "layers": [{"shape": "rect", "offset": 3}]})", "offset"},
             // Numbers no recipe needs, which would not fit the pixels' int or float.
             {R"({"shape": "layers", "layers": [{"shape": "rect", "size": [2.1e27, 56]}]})", "out of range"},
             {R"({"shape": "layers", "layers": [{"shape": "rect", "offset": [1e300, 0]}]})", "out of range"},
             {R"({"shape": "rect", "radius": -5000000000})", "out of range"},
             {R"({"shape": "rings", "colors": ["#fff", "#000"], "widths": [1, 18446744073709551615]})", "out of range"}};
  for (auto& b : bad) {
    error.clear();
    EXPECT_EQ(TextureRecipe::Paint(nlohmann::json::parse(b.recipe), error), nullptr) << b.recipe;
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
}

TEST_F(RenderResources, SpriteTemplateGivesItsSpriteAtHundredPixelsPerUnit) {
  // The same path serves two types: asked for a Sprite it gives the template's sprite, asked for a
  // GameObject, further down, the template itself.
  Sprite* dot = Resources::Load<Sprite>("Sprites/Dot");
  ASSERT_NE(dot, nullptr);
  ASSERT_NE(dot->texture(), nullptr);
  EXPECT_EQ(dot->texture()->width(), 50);
  EXPECT_FLOAT_EQ(dot->pixelsPerUnit(), 100);
  Bounds b = dot->bounds();  // pivot at the lower-left corner
  EXPECT_NEAR(b.min().x, 0, 1e-6f);
  // 50 pixels at 100 per unit are 0.5 units.
  EXPECT_NEAR(b.max().x, 0.5f, 1e-6f);
  EXPECT_NEAR(b.max().y, 0.2f, 1e-6f);
  GameObject* tmpl = Resources::Load<GameObject>("Sprites/Dot");
  EXPECT_NEAR(tmpl->GetComponent<SpriteRenderer>()->color().a, 128 / 255.f, 1e-6f);
  EXPECT_EQ(Resources::Load<Sprite>("Sprites/Missing"), nullptr);
}

TEST(Primitives, ShapesHaveTheirSizesAndFaceOutward) {
  struct Case {
    PrimitiveType type;
    Vector3 size;
  } cases[] = {{PrimitiveType::Cube, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}},  {PrimitiveType::Cylinder, {1, 2, 1}},
               {PrimitiveType::Capsule, {1, 2, 1}},  {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}},
               {PrimitiveType::Cone, {1, 1, 1}},     {PrimitiveType::Disc, {1, 1, 0}}};
  for (auto& c : cases) {
    auto m = Mesh::CreatePrimitive(c.type);
    SCOPED_TRACE(m->name());
    Vector3 size = m->bounds().size();
    EXPECT_NEAR(size.x, c.size.x, 1e-3f);
    EXPECT_NEAR(size.y, c.size.y, 1e-3f);
    EXPECT_NEAR(size.z, c.size.z, 1e-3f);
    // Each shape is centred on the origin, the cone included, so a side of length 1 runs from -0.5
    // to 0.5.
    EXPECT_NEAR(glm::length(m->bounds().center), 0, 1e-3f);
    // Fatal, because the loop below uses vertex indices to read the normals and would run past a
    // shorter list.
    ASSERT_EQ(m->normals().size(), m->vertices().size());
    ASSERT_EQ(m->uv().size(), m->vertices().size());
    auto tri = m->triangles();
    // Without triangles the count of inward faces would be 0 and the check would pass on nothing.
    ASSERT_FALSE(tri.empty());
    int inward = 0;
    for (std::size_t i = 0; i < tri.size(); i += 3) {
      const auto& v = m->vertices();
      // The cross product of two edges points to the side given by the winding order. It is
      // compared with the sum of the three corner normals, because on a curved shape no single
      // corner's normal is that of the face. A triangle with no area gives 0 and is not counted.
      Vector3 face = glm::cross(v[tri[i + 1]] - v[tri[i]], v[tri[i + 2]] - v[tri[i]]);
      if (glm::dot(face, m->normals()[tri[i]] + m->normals()[tri[i + 1]] + m->normals()[tri[i + 2]]) < 0) ++inward;
    }
    EXPECT_EQ(inward, 0) << "clockwise seen from the front";
  }
}

}  // namespace
