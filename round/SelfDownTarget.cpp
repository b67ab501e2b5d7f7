/*
 * Spawns falling items and moves them. The spawner hides its template child, then runs a chain of
 * timed checks, each adding one copy if the count allows and starting the next. An item that drops
 * out of range reports back through the static instance, which lowers the count and lets a later
 * check spawn again. The game's end stops both the chain and the fall, while a shot in flight
 * holds only the items.
 */
#include "round/SelfDownTarget.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/utility/GameUtility.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
}  // namespace

engine::Ref<SelfDownTarget> SelfDownTarget::instance;

void BallonTarget::Start() {
  if (fruits.empty()) return;
  // Later looks in the list fall faster.
  const int look = engine::Random::Range(0, int(fruits.size()));
  if (fruits[look]) fruits[look]->SetActive(true);
  // The look at index 3 turns a speed of 4 into 4 + 3 * 0.2 = 4.6.
  moveSpeed += look * 0.2f;
}

void BallonTarget::OnEnable() {
  Bus().AddEventListener(EventStringEnum::OnPlayerFiredOrCanStartNextFire, this, &BallonTarget::OnPlayerFired);
}

void BallonTarget::OnDisable() {
  Bus().RemoveEventListener(EventStringEnum::OnPlayerFiredOrCanStartNextFire, this, &BallonTarget::OnPlayerFired);
}

void BallonTarget::Update() {
  SelfDownTarget* spawner = SelfDownTarget::instance.get();
  engine::Transform* t = transform();
  if (t->localPosition().z < minTargetYPosition) {
    // Giving the place back lets the spawner's next check drop a new item.
    if (spawner) spawner->AddTargetNum(false);
    engine::Destroy(gameObject());
    return;
  }
  if (_ismoveDown && spawner && !spawner->isGameEnd)
    t->Translate(engine::Vector3(0, -moveSpeed * engine::Time::deltaTime(), 0), engine::Space::World);
}

void SelfDownTarget::Awake() {
  instance = this;
  engine::Transform* model = GameUtility::FindDeepChild(gameObject(), "Model");
  _targetPrefab = model ? model->gameObject() : nullptr;
}

void SelfDownTarget::Start() {
  if (_targetPrefab) _targetPrefab->SetActive(false);
}

void SelfDownTarget::OnEnable() {
  CreateTargetByTime(0.2f);
  Bus().AddEventListener(EventStringEnum::OnGameEnd, this, &SelfDownTarget::OnGameEnd);
}

void SelfDownTarget::OnDisable() { Bus().RemoveEventListener(EventStringEnum::OnGameEnd, this, &SelfDownTarget::OnGameEnd); }

void SelfDownTarget::CreateTargetByTime(float time) {
  if (isGameEnd) return;
  StartRoutine("CreateTargetByTime", CreateAfter(engine::Ref<SelfDownTarget>(this), time));
}

engine::Routine SelfDownTarget::CreateAfter(engine::Ref<SelfDownTarget> self, float time) {
  co_await engine::Wait(time);
  // The spawner may have gone during the wait, so the reference is tested before use.
  if (!self) co_return;
  if (self->targetNum < self->maxNum) self->CreateDownTarget();
  // The chain goes on even when the count was full, and ends in CreateTargetByTime once the game
  // is over.
  self->CreateTargetByTime(3.f);
}

void SelfDownTarget::CreateDownTarget() {
  if (!_targetPrefab) return;
  // Three points are used as 0, 1, 2, 0; an empty list leaves the index at 0 and fails the test
  // below.
  if (positionIndex >= int(targetPosition.size())) positionIndex = 0;
  engine::GameObject* item = engine::Instantiate(_targetPrefab.get(), transform(), false);
  // Without spawn points the copy stays where the template stands.
  if (positionIndex < int(targetPosition.size())) item->transform()->SetLocalPosition(targetPosition[positionIndex]);
  // Start switched the template off, so its copy has to be switched on.
  item->SetActive(true);
  ++targetNum;
  ++positionIndex;
}

ENGINE_REGISTER_COMPONENT(BallonTarget, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("minTargetYPosition", &BallonTarget::minTargetYPosition)
      .Field("moveSpeed", &BallonTarget::moveSpeed)
      .Field("fruits", &BallonTarget::fruits);
});
ENGINE_REGISTER_COMPONENT(SelfDownTarget, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("maxNum", &SelfDownTarget::maxNum)
      .Field("targetPosition", &SelfDownTarget::targetPosition);
});
