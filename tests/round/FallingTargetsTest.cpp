// Falling items and their spawner on small fixtures: the spawn cycle and its cap, the spawn points
// in turn, each item's look and speed, the pause while a shot flies, the end of the game, and an
// item leaving the range.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "round/SelfDownTarget.h"

namespace {

using engine::GameObject;
using engine::Vector3;

EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

/// A spawner whose template "Model" (inactive, as a resource holds it) has three looks.
SelfDownTarget* MakeSpawner(int maxNum, std::vector<Vector3> points, Vector3 euler = {0, 0, 0}) {
  GameObject* root = GameObject::Create("Spawner");
  root->transform()->SetLocalEulerAngles(euler);
  GameObject* model = GameObject::Create("Model");
  model->SetActive(false);
  model->transform()->SetParent(root->transform(), false);
  auto* item = model->AddComponent<BallonTarget>();
  for (const char* name : {"Apple", "Pear", "Melon"}) {
    GameObject* look = GameObject::Create(name);
    look->transform()->SetParent(model->transform(), false);
    look->SetActive(false);
    item->fruits.push_back(look);
  }
  root->SetActive(false);
  auto* spawner = root->AddComponent<SelfDownTarget>();
  spawner->maxNum = maxNum;
  spawner->targetPosition = std::move(points);
  root->SetActive(true);
  return spawner;
}

std::vector<BallonTarget*> Items(SelfDownTarget* spawner) {
  std::vector<BallonTarget*> out;
  for (auto* item : spawner->GetComponentsInChildren<BallonTarget>(false)) out.push_back(item);
  return out;
}

TEST(FallingTargetsTest, TheSpawnerDropsUpToItsCapEveryThreeSecondsAtItsPointsInTurn) {
  engine::testing::Harness h;
  const std::vector<Vector3> points{{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}};
  SelfDownTarget* spawner = MakeSpawner(4, points);
  EXPECT_EQ(SelfDownTarget::instance.get(), spawner);
  EXPECT_FALSE(spawner->TargetPrefab()->activeSelf()) << "the template itself never falls";
  std::vector<double> created;
  std::vector<float> xs;
  double t = 0;
  while (t < 15) {
    const int before = spawner->targetNum;
    h.Step();
    t += engine::Time::deltaTime();
    if (spawner->targetNum > before) created.push_back(t);
  }
  ASSERT_EQ(created.size(), 4u) << "nothing leaves the range, so the cap holds";
  const double expected[] = {0.2, 3.2, 6.2, 9.2};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(created[i], expected[i], 0.05) << "item " << i;
  auto items = Items(spawner);
  ASSERT_EQ(items.size(), 4u);
  // Items fall along the world's down; their local X tells the spawn point they were made at.
  const float wantX[] = {-2, 0, 2, -2};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(items[i]->transform()->localPosition().x, wantX[i]) << "item " << i;
}

TEST(FallingTargetsTest, AnItemWearsOneLookFallsAtItsSpeedAndStandsStillWhileAShotFlies) {
  engine::testing::Harness h;
  SelfDownTarget* spawner = MakeSpawner(3, {{0, 20, 0}});
  h.Advance(6.5);
  auto items = Items(spawner);
  ASSERT_EQ(items.size(), 3u);
  for (BallonTarget* item : items) {
    int shown = -1, count = 0;
    for (int i = 0; i < 3; ++i)
      if (item->fruits[i]->activeSelf()) shown = i, ++count;
    ASSERT_EQ(count, 1) << "exactly one look";
    EXPECT_FLOAT_EQ(item->moveSpeed, 4 + 0.2f * shown) << "look " << shown;
  }
  auto heights = [&] {
    std::vector<float> ys;
    for (auto* item : items) ys.push_back(item->transform()->position().y);
    return ys;
  };
  auto before = heights();
  h.Advance(1);
  auto after = heights();
  for (size_t i = 0; i < items.size(); ++i) EXPECT_NEAR(before[i] - after[i], items[i]->moveSpeed, 0.1) << "item " << i;

  Bus().TriggerEvent(EventStringEnum::OnPlayerFiredOrCanStartNextFire, true);
  before = heights();
  h.Advance(1);
  EXPECT_EQ(heights(), before) << "still while the shot flies";
  Bus().TriggerEvent(EventStringEnum::OnPlayerFiredOrCanStartNextFire, false);
  h.Advance(0.5);
  EXPECT_LT(heights()[0], before[0]) << "the next shot's start lets them fall again";

  Bus().TriggerEvent(EventStringEnum::OnGameEnd);
  EXPECT_TRUE(spawner->isGameEnd);
  before = heights();
  h.Advance(1);
  EXPECT_EQ(heights(), before) << "the game's end stops them";

  // Without a spawner an item does not move.
  engine::Destroy(spawner->gameObject());
  h.Step();
  EXPECT_FALSE(SelfDownTarget::instance);
  GameObject* loose = GameObject::Create("Loose");
  loose->AddComponent<BallonTarget>();
  h.Advance(1);
  EXPECT_EQ(loose->transform()->position(), Vector3(0, 0, 0));
}

TEST(FallingTargetsTest, AnItemPastItsFloorIsRemovedAndFreesItsPlace) {
  engine::testing::Harness h;
  // Turned so that the spawner's local Z points up: falling lowers an item's local Z.
  SelfDownTarget* spawner = MakeSpawner(1, {{0, 0, 3}}, {-90, 0, 0});
  ASSERT_NEAR(spawner->transform()->TransformDirection({0, 0, 1}).y, 1, 1e-4);
  spawner->TargetPrefab()->GetComponent<BallonTarget>()->minTargetYPosition = 0;
  h.Advance(0.3);
  ASSERT_EQ(spawner->targetNum, 1);
  h.Advance(1.0);  // 3 units at 4 a second or more
  EXPECT_EQ(spawner->targetNum, 0);
  EXPECT_TRUE(Items(spawner).empty());
  h.Advance(2.0);  // the check at 3.2 s drops the next one
  EXPECT_EQ(spawner->targetNum, 1);
  EXPECT_EQ(Items(spawner).size(), 1u);
}

}  // namespace
