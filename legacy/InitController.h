#pragma once
// The range's start-up: keeps the screen awake at 60 frames a second (at most 1080 pixels wide),
// starts the day timer and the wallet, and opens the level list.
#include "platform/engine/Behaviour.h"

class InitController : public engine::Behaviour {
 public:
  static constexpr const char* kLevelListScene = "Level";
  void Awake() override;
};
