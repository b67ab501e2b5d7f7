#pragma once
// Puts up the range level's result: the lose window at once, the complete window a moment after
// the HUD has gone.
#include "legacy/windows/UI_RangeWindow.h"

class UI_GamingUIManager : public UI_RangeWindow<UI_GamingUIManager> {
 public:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnStatus(int status);
  engine::Routine ShowComplete();
};
