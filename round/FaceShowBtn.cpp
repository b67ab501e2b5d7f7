/*
 * Hands two kinds of touch to the round's singletons: a click on an emote button sends its emote
 * and closes the panel, and a press on the catcher goes to GameManager with its screen point. The
 * singletons are looked up at each touch, so a touch without them does nothing.
 */
#include "round/FaceShowBtn.h"

#include "app/events/EventTriggerListener.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/PointerEventData.h"
#include "round/GameManager.h"
#include "round/GamingPlane.h"

void FaceShowBtn::Start() {
  _sendBtn = GetComponent<engine::ui::Button>();
  EventTriggerListener::OnClickAddListener(_sendBtn.get(), [this] { OnCliclSendBtn(); });
}

void FaceShowBtn::OnCliclSendBtn() {
  if (GameManager* gm = GameManager::Instance.get()) gm->SelfFaceShow(faceShowType);
  if (GamingPlane* screen = GamingPlane::Instance.get()) screen->FaceShowPlaneState(false);
}

void OnPointDownPlane::OnPointerDown(engine::ui::PointerEventData& data) {
  // A press without a valid raycast still needs a point, so the pointer's own position is used.
  const engine::Vector2 at = data.pointerPressRaycast.isValid() ? data.pointerPressRaycast.screenPosition : data.position;
  if (GameManager* gm = GameManager::Instance.get()) gm->PointDownAction(at);
}

ENGINE_REGISTER_ENUM(FaceShowType, {{"Angry", 1}, {"Embarrass", 2}, {"LadyKiller", 3}, {"Laugh", 4}, {"Sad", 5},
                                    {"Smile", 6}});

ENGINE_REGISTER_COMPONENT(FaceShowBtn, [](auto& t) {
  t.template Base<engine::Behaviour>().Field("faceShowType", &FaceShowBtn::faceShowType);
});
ENGINE_REGISTER_COMPONENT(OnPointDownPlane, [](auto& t) { t.template Base<engine::Behaviour>(); });
