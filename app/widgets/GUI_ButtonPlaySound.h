#pragma once
// Plays a toolkit effect whenever the toolkit button on the same object is clicked.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class GUI_Button;
namespace engine {
class AudioClip;
}

class GUI_ButtonPlaySound : public engine::Component {
 public:
  engine::Ref<GUI_Button> button;
  engine::Ref<engine::AudioClip> audioClip;

  void Start() override;
};
