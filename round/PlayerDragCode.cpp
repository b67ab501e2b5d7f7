/*
 * Turns the movement of one finger into a steady rotation of the player's rig. A press claims the
 * finger's id, OnDrag adds that finger's movement to two clamped sums, and Update turns the root
 * by one sum and its first child by the other. A release here frees the finger but keeps the sums;
 * SetCanDrag and SetCannotDrag zero them.
 */
#include "round/PlayerDragCode.h"

#include <algorithm>

#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/PointerEventData.h"
#include "round/GameManager.h"
#include "round/LocalPlayer.h"

void PlayerDragCode::Start() {
  GameManager* gm = GameManager::Instance.get();
  if (gm && gm->selfPlayer) _localPlayer = gm->selfPlayer->transform();
  // Replaces the header's limits of 30. With the default speeds of 0.06, a full sum of 320 turns
  // the rig 19.2 degrees per second.
  maxRotateSpeed = 320;
  minRotateSpeed = -320;
  if (gm) gm->_dragCode = this;
  currentFingerId = withOutDragIdNum;
}

void PlayerDragCode::SetCanDrag() {
  _isCanDragged = true;
  currentFingerId = withOutDragIdNum;
  maxX = maxY = 0;
}

void PlayerDragCode::SetCannotDrag() {
  _isCanDragged = false;
  currentFingerId = withOutDragIdNum;
  maxX = maxY = 0;
}

void PlayerDragCode::OnPointerDown(engine::ui::PointerEventData& data) {
  GameManager* gm = GameManager::Instance.get();
  if (currentFingerId == withOutDragIdNum && _isCanDragged) {
    currentFingerId = data.pointerId;
    if (gm) gm->PlayerStateChange(true);
  }
  // Runs for every press, even that of a second finger or one made while dragging is off.
  if (gm) gm->PointDownAction(data.position);
}

void PlayerDragCode::OnPointerUp(engine::ui::PointerEventData& data) {
  if (data.pointerId != currentFingerId || !_isCanDragged) return;
  currentFingerId = withOutDragIdNum;
  if (GameManager* gm = GameManager::Instance.get()) gm->PlayerStateChange(false);
}

void PlayerDragCode::OnBeginDrag(engine::ui::PointerEventData&) {}

void PlayerDragCode::OnDrag(engine::ui::PointerEventData& data) {
  if (data.pointerId != currentFingerId || !_isCanDragged) return;
  // Clamping at each event makes a reversal take effect at once: from 320, a delta of -20 gives
  // 300, however far the finger had gone beyond the limit.
  maxX = std::clamp(maxX + data.delta.x, minRotateSpeed, maxRotateSpeed);
  maxY = std::clamp(maxY + data.delta.y, minRotateSpeed, maxRotateSpeed);
}

void PlayerDragCode::Update() {
  if (!_isCanDragged || !_localPlayer) return;
  engine::Transform* root = _localPlayer.get();
  engine::Transform* pitch = root->childCount() > 0 ? root->GetChild(0) : nullptr;
  float dt = engine::Time::deltaTime();
  if (maxX != 0) root->Rotate(engine::vec3::up, dt * maxX * speeds, engine::Space::Self);
  if (maxY != 0 && pitch) pitch->Rotate(engine::vec3::left, dt * maxY * speeds, engine::Space::Self);

  float y = root->eulerAngles().y;
  // Angles are read as 0 to 360, so values above 180 stand for negative ones: with limits of ±60,
  // 65 is set to 60, and 290, meaning -70, is set to -60.
  if (y < 180 && y > maxImumY) root->SetEulerAngles({0, maxImumY, 0});
  if (y > 180 && y - 360 < minImumy) root->SetEulerAngles({0, minImumy, 0});
  if (!pitch) return;
  float x = pitch->localEulerAngles().x;
  float spawnYaw = GameManager::Instance ? GameManager::Instance->oldTargetModelRotation.y : 0.f;
  if (x < 180 && x > maxImumX) pitch->SetLocalEulerAngles({maxImumX, spawnYaw, 0});
  if (x > 180 && x - 360 < minImumX) pitch->SetLocalEulerAngles({minImumX, spawnYaw, 0});
}

ENGINE_REGISTER_COMPONENT(PlayerDragCode, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("maxImumX", &PlayerDragCode::maxImumX)
      .Field("minImumX", &PlayerDragCode::minImumX)
      .Field("maxImumY", &PlayerDragCode::maxImumY)
      .Field("minImumy", &PlayerDragCode::minImumy)
      .Field("speeds", &PlayerDragCode::speeds);
});
