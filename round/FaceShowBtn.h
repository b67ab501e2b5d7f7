#pragma once
// One emote button of the duel's emote panel (sends its emote and closes the panel), and the
// duel screen's press catcher.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/EventHandlers.h"
#include "round/FaceShowType.h"

namespace engine::ui {
class Button;
}

class FaceShowBtn : public engine::Behaviour {
 public:
  FaceShowType faceShowType = FaceShowType::Laugh;
  engine::Ref<engine::ui::Button> _sendBtn;

  void OnCliclSendBtn();
  void Start() override;
};

/// The press catcher: every press on its element goes to the round controller, which shows the
/// wrong-action mark when pressing is not allowed.

class OnPointDownPlane : public engine::Behaviour, public engine::ui::IPointerDownHandler {
 public:
  void OnPointerDown(engine::ui::PointerEventData& data) override;
};
