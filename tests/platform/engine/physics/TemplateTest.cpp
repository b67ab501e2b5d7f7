// Colliders and bodies read from a template file.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"

namespace {
using namespace engine;

TEST(PhysicsTemplates, CollidersAndBodiesComeFromFilesAndMoveTogether) {
  engine::testing::Harness h;
  auto old = Resources::Roots();
  Resources::SetRoots({std::string(PHYSICS_FIXTURES) + "/resources"});
  GameObject* tmpl = Resources::Load<GameObject>("Gaming/Bottle");
  // Stops the test here, since the template is passed to Instantiate below.
  ASSERT_NE(tmpl, nullptr);
  EXPECT_TRUE(Physics::RaycastAll({0, 0.5f, -5}, {0, 0, 1}).empty()) << "templates take no part";

  // Only this copy is live. The ray that found nothing above is cast again below and hits it.
  GameObject* bottle = Instantiate(tmpl, Vector3(0, 0, 0), quat::Identity());
  auto* body = bottle->GetComponent<Rigidbody>();
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FLOAT_EQ(body->mass(), 0.5f);
  EXPECT_EQ(bottle->GetComponent<BoxCollider>()->attachedRigidbody(), body);
  auto* cap = bottle->transform()->Find("Cap")->GetComponent<SphereCollider>();
  EXPECT_TRUE(cap->isTrigger());
  EXPECT_EQ(cap->attachedRigidbody(), body) << "children move with the parent's body";

  // From the front: the label quad, the capsule lying along Z, then the bottle's box.
  auto hits = Physics::RaycastAll({0, 0.5f, -5}, {0, 0, 1});
  std::vector<std::string> names;
  for (auto& hit : hits) names.push_back(hit.gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Label", "Label", "Bottle"}));
  // Label appears twice because it carries two colliders, and each one gives its own hit. The
  // count must be certain before the hits are indexed.
  ASSERT_EQ(hits.size(), 3u);
  // The ray starts at z = -5, so a distance is the surface's z plus 5: -0.5 gives 4.5 for the
  // capsule, -0.25 gives 4.75 for the quad and -0.2 gives 4.8 for the box.
  EXPECT_NEAR(hits[0].distance, 4.5f, 1e-4f);   // capsule tip at -0.25 - 0.25
  EXPECT_NEAR(hits[1].distance, 4.75f, 1e-4f);  // the quad
  EXPECT_NEAR(hits[2].distance, 4.8f, 1e-4f);   // the box's front face
  EXPECT_EQ(hits[2].rigidbody(), body);
  EXPECT_EQ(Physics::RaycastAll({0, 1.2f, -5}, {0, 0, 1}).size(), 1u) << "the trigger cap is hit";

  h.Advance(0.5);
  // Still kinematic, as the template set it, so half a second of gravity does not move the bottle.
  EXPECT_FLOAT_EQ(bottle->transform()->position().y, 0.f);
  body->SetIsKinematic(false);
  h.Advance(0.5);
  // Half a second of free fall is about 1.23 m; the bound of 0.9 leaves room for stepping.
  EXPECT_LT(bottle->transform()->position().y, -0.9f);
  // The children fell with it.
  EXPECT_NEAR(cap->transform()->position().y - bottle->transform()->position().y, 1.2f, 1e-4f);
  // Puts back the folders saved at the start, because SetRoots replaced the whole list.
  Resources::SetRoots(old);
}

}  // namespace
