#pragma once
// Marquee lights: every `speed` seconds the lights below it either alternate (flash) or a window
// of `openCount` lit lights steps along the row (move); optionally the mode changes at random.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class GUI_Milight;

enum class LightType { flash = 0, move = 1 };

class GUI_MiLightList : public engine::Component {
 public:
  bool randomType = false;
  LightType lightType = LightType::flash;
  /// Seconds per step.
  float speed = 0.5f;
  double time = 0;
  std::vector<engine::Ref<GUI_Milight>> lights;
  float randomTime = 2;
  double randomTimeNote = 0;
  bool flashOff = false;
  int curLight = 0;
  int openCount = 1;

  void Start() override;
  void Update() override;
  void RandomLight();
  /// One step of the current mode.
  void Light();
};
