#pragma once
// Images that glint one at a time, in random turn, while the game is online.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Graphic.h"

class BlingImage : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::ui::Graphic>> _blingImgList;
  float delayTime = 0.5f;

  void Start() override;

 private:
  engine::Routine Glint(engine::Ref<engine::ui::Graphic> image);
  void FadeEnded(engine::Ref<engine::ui::Graphic> image);
};
