// Breaking meshes: piece count, markers, pushes of both blast kinds, sticky settings.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/fracture/FragmentOption.h"
#include "platform/fracture/MeshFracture.h"
#ifdef LONGSHOT_FRACTURE_PHYSICS
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#endif

using engine::GameObject;
using engine::Vector3;
using fracture::FragmentOption;
using fracture::MeshFracture;

namespace {

// Breaks objects with a MeshFracture component and checks the number of pieces, their meshes,
// layers, impulses and lifetime. SetUp creates the component; a test then writes its public
// fields, calls Explode and inspects the returned objects. Settings stay on the component between
// calls, so a test that breaks several things must set again whatever should differ. The harness
// moves time on where a result needs frames to pass. Checks on rigid bodies and colliders are
// compiled in just when LONGSHOT_FRACTURE_PHYSICS is defined.
class FractureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit = GameObject::Create("Fracture")->AddComponent<MeshFracture>();
  }
  // Builds a plain mesh object, without a skinned renderer. The scale of 2 is there so that pieces
  // which lose the original's scale are noticed.
  GameObject* Bottle(Vector3 at, engine::PrimitiveType shape = engine::PrimitiveType::Sphere) {
    GameObject* go = GameObject::Create("Bottle");
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::Primitive(shape));
    go->AddComponent<engine::MeshRenderer>();
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale({2, 2, 2});
    return go;
  }
  MeshFracture* kit = nullptr;
  // As a member the harness is built before SetUp runs, so it is already there when the first
  // object is created.
  engine::testing::Harness h;
};

TEST_F(FractureTest, PiecesReplaceTheHiddenOriginal) {
  GameObject* bottle = Bottle({1, 2, 3});
  kit->fragmentCount = 10;
  // A raw pointer could not tell whether the object was destroyed; the reference tests false once
  // it is.
  engine::Ref<GameObject> original(bottle);
  auto pieces = kit->Explode(bottle);
  ASSERT_EQ(pieces.size(), 10u);
  EXPECT_TRUE(original) << "kept, not destroyed";
  EXPECT_FALSE(bottle->activeSelf());
  std::size_t triangles = 0;
  // The distance limit of 1.75 lies just above 1.73, the half-diagonal of a box 2 units wide.
  for (GameObject* p : pieces) {
    EXPECT_TRUE(p->activeInHierarchy());
    EXPECT_NE(p->GetComponent<FragmentOption>(), nullptr);
    auto* filter = p->GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->sharedMesh(), nullptr);
    // The list holds three vertex indices per triangle.
    triangles += filter->sharedMesh()->triangles().size() / 3;
    // Pieces sit inside the original's box.
    EXPECT_LE(glm::distance(p->transform()->position(), Vector3(1, 2, 3)), 1.75f);
    EXPECT_EQ(p->transform()->localScale(), Vector3(2, 2, 2));
#ifdef LONGSHOT_FRACTURE_PHYSICS
    EXPECT_NE(p->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_NE(p->GetComponent<engine::BoxCollider>(), nullptr);
#endif
  }
  // Pieces may hold more triangles together than the source mesh, but not fewer.
  EXPECT_GE(triangles, engine::Mesh::Primitive(engine::PrimitiveType::Sphere)->triangles().size() / 3)
      << "every triangle of the mesh lands in a piece";
  // A hidden object does not break twice.
  EXPECT_TRUE(kit->Explode(bottle).empty());
  EXPECT_TRUE(kit->Explode(nullptr).empty());
}

TEST_F(FractureTest, PiecesGoOnTheirOwnLayerSoShotsPassThem) {
  struct Case {
    int setting, expected;
  };
  // Settings 2 and 9 are used as given, while -1 makes the pieces take the layer of the broken
  // object, which is 5 here.
  for (const Case& c : {Case{2, 2}, Case{9, 9}, Case{-1, 5}}) {
    SCOPED_TRACE(c.setting);
    GameObject* bottle = Bottle({0, 0, 0});
    bottle->SetLayer(5);
    kit->fragmentLayer = c.setting;
    for (GameObject* p : kit->Explode(bottle)) EXPECT_EQ(p->layer(), c.expected);
  }
  // Asks a fresh component, because the loop has overwritten the setting on the kit and left it at
  // -1.
  EXPECT_EQ(MeshFracture().fragmentLayer, 2) << "by default, the layer default ray casts skip";
}

TEST_F(FractureTest, DirectedBlastPushesEveryPieceAlongTheForceVector) {
  // The vector is about 1.17 long and is not normalised again: times a force of 10 it must give
  // exactly (6, 6, 8).
  kit->forceVector = {0.6f, 0.6f, 0.8f};  // a normalised direction with y replaced by 0.6
  kit->force = 10;
  kit->outward = false;
  kit->fragmentCount = 3;
  auto pieces = kit->Explode(Bottle({0, 0, 0}));
  ASSERT_EQ(pieces.size(), 3u);
  for (GameObject* p : pieces)
    EXPECT_LT(glm::distance(p->GetComponent<FragmentOption>()->impulse, Vector3(6, 6, 8)), 1e-4f);
#ifdef LONGSHOT_FRACTURE_PHYSICS
  // The bodies really fly that way.
  h.Step(2);
  // Compares directions and leaves speed out. A dot product of 0.95 allows about 18 degrees
  // between the flight and the push.
  for (GameObject* p : pieces) {
    Vector3 v = p->GetComponent<engine::Rigidbody>()->velocity();
    EXPECT_GT(glm::dot(engine::vec::Normalize(v), engine::vec::Normalize(Vector3(6, 6, 8))), 0.95f) << v.x << " " << v.y << " " << v.z;
  }
#endif
}

TEST_F(FractureTest, OutwardBlastPushesPiecesAwayFromTheCentre) {
  // Still set to a clear direction, to show that the outward blast pays no attention to it.
  kit->forceVector = {0, 0, 1};
  kit->force = 5;
  kit->outward = true;
  kit->fragmentCount = 30;
  Vector3 centre{4, 1, -2};
  auto pieces = kit->Explode(Bottle(centre));
  ASSERT_EQ(pieces.size(), 30u);
  int forward = 0;
  for (GameObject* p : pieces) {
    Vector3 impulse = p->GetComponent<FragmentOption>()->impulse;
    EXPECT_NEAR(glm::length(impulse), 5, 1e-3f);
    // A positive dot product means that the push points from the centre towards the piece's side.
    EXPECT_GT(glm::dot(impulse, p->transform()->position() - centre), 0);
    if (impulse.z > 0) forward++;
  }
  // Were the force vector used, all 30 pieces would go towards positive z. Some must, but not all.
  EXPECT_GT(forward, 0);
  EXPECT_LT(forward, 30) << "outward ignores the force vector";
}

TEST_F(FractureTest, SettingsStickBetweenCallers) {
  // The round sets the kit up once; a barrel's blast later uses whatever was left.
  MeshFracture* shared = engine::FindObjectOfType<MeshFracture>();
  // The lookup has to find the component made in SetUp, since both callers are meant to share one
  // set of settings.
  ASSERT_EQ(shared, kit);
  shared->forceVector = {1, 0.6f, 0};
  shared->force = 1;
  shared->outward = false;
  shared->fragmentCount = 5;
  kit->Explode(Bottle({0, 0, 0}));
  // Nothing is set before this second break, and the shape and place differ. It must still give 5
  // pieces pushed by (1, 0.6, 0) times 1.
  auto later = engine::FindObjectOfType<MeshFracture>()->Explode(Bottle({10, 0, 0}, engine::PrimitiveType::Cube));
  ASSERT_EQ(later.size(), 5u);
  for (GameObject* p : later)
    EXPECT_LT(glm::distance(p->GetComponent<FragmentOption>()->impulse, Vector3(1, 0.6f, 0)), 1e-5f);
  EXPECT_EQ(kit->fragmentCount, 5);
}

TEST_F(FractureTest, SkinnedBodiesBreakAndPiecesGoAfterAWhile) {
  GameObject* animal = GameObject::Create("Animal");
  // There is no mesh filter on this object, so the mesh can come just from the skinned renderer.
  auto* skin = animal->AddComponent<engine::SkinnedMeshRenderer>();
  skin->SetSharedMesh(engine::Mesh::Primitive(engine::PrimitiveType::Capsule));
  kit->fragmentCount = 5;
  kit->outward = true;
  kit->fragmentLifetime = 2;
  auto pieces = kit->Explode(animal);
  ASSERT_EQ(pieces.size(), 5u);
  // The pieces are destroyed later in the test, so references are kept to ask about them; the raw
  // pointers would dangle.
  std::vector<engine::Ref<GameObject>> refs(pieces.begin(), pieces.end());
  // The capsule is tall: pieces spread along its height.
  float low = 1e9f, high = -1e9f;
  for (GameObject* p : pieces) low = std::min(low, p->transform()->position().y), high = std::max(high, p->transform()->position().y);
  EXPECT_GT(high - low, 0.8f);
  // At 1.5 seconds the lifetime of 2 has not run out. The next advance brings the total to 2.5,
  // past it.
  h.Advance(1.5);
  for (auto& r : refs) EXPECT_TRUE(r);
  h.Advance(1);
  for (auto& r : refs) EXPECT_FALSE(r);
  // The lifetime applies to the pieces; the object that carries the component stays.
  EXPECT_NE(GameObject::Find("Fracture"), nullptr);
}

// A model of one material painted part by part (a deer, a bottle) breaks into pieces of the parts'
// own colours: here red above the middle and blue below, the painted mesh both plain and skinned.
TEST_F(FractureTest, PaintedPartsKeepTheirColoursInThePieces) {
  // One mesh, owned by the test, is lent to both passes of the loop.
  std::unique_ptr<engine::Mesh> painted = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Sphere);
  std::vector<engine::Color> colors;
  // Vertices at exactly zero height come out blue, which is why those near the equator are skipped
  // in the check.
  for (const Vector3& v : painted->vertices()) colors.push_back(v.y > 0 ? engine::Color::red() : engine::Color::blue());
  painted->SetColors(colors);
  for (bool skinned : {false, true}) {
    SCOPED_TRACE(skinned ? "skinned" : "plain");
    GameObject* go = GameObject::Create("Painted");
    if (skinned) {
      go->AddComponent<engine::SkinnedMeshRenderer>()->SetSharedMesh(painted.get());
    } else {
      go->AddComponent<engine::MeshFilter>()->SetSharedMesh(painted.get());
      go->AddComponent<engine::MeshRenderer>();
    }
    go->transform()->SetPosition({0, 5, 0});
    kit->fragmentCount = 8;
    int red = 0, blue = 0;
    for (GameObject* p : kit->Explode(go)) {
      const engine::Mesh* m = p->GetComponent<engine::MeshFilter>()->sharedMesh();
      // Stops here on a mismatch, because the loop below indexes the colours by vertex number.
      ASSERT_EQ(m->colors().size(), m->vertices().size());
      for (std::size_t i = 0; i < m->vertices().size(); ++i) {
        // A piece's vertices are in its own space, so they are taken to the world and the object's
        // height of 5 is removed. A vertex at world height 5.3 gives 0.3 and must be red.
        const float y = p->transform()->TransformPoint(m->vertices()[i]).y - 5;
        if (std::abs(y) < 1e-4f) continue;  // the equator's vertices belong to both halves
        EXPECT_EQ(m->colors()[i], y > 0 ? engine::Color::red() : engine::Color::blue()) << "at height " << y;
        (y > 0 ? red : blue)++;
      }
    }
    // Without these two counts the test would pass with no pieces at all, as the loop would have
    // nothing to compare.
    EXPECT_GT(red, 0);
    EXPECT_GT(blue, 0);
  }
}

TEST_F(FractureTest, ObjectsWithoutAMeshStillBreak) {
  GameObject* plain = GameObject::Create("Plain");
  kit->fragmentCount = 4;
  auto pieces = kit->Explode(plain);
  ASSERT_EQ(pieces.size(), 4u);
  // With no source mesh to cut, the pieces still have to carry a mesh with vertices in it.
  for (GameObject* p : pieces) EXPECT_GT(p->GetComponent<engine::MeshFilter>()->sharedMesh()->vertexCount(), 0);
  EXPECT_FALSE(plain->activeSelf());
}

}  // namespace
