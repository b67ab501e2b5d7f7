#pragma once
// The blocking overlay shown while the game waits; what it shows comes from its resource.
#include "app/windows/UIBaseWindow.h"
#include "platform/engine/GameObject.h"

class GlobalLoadingTips : public UIBaseWindow {
 public:
  engine::Ref<engine::GameObject> _loadingTips;
};
