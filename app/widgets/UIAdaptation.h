#pragma once
// The reference rectangle other widgets size themselves against: the enabled instance's
// rectangle and its canvas's scale.
#include "platform/engine/Component.h"

class UIAdaptation : public engine::Component {
 public:
  /// The enabled instance (the last one enabled); none while none is.
  static UIAdaptation* defaultManager;

  static float Width();
  static float Height();
  static float ScaleFactor();

  void OnEnable() override { defaultManager = this; }
  void OnDisable() override {
    if (defaultManager == this) defaultManager = nullptr;
  }
  void OnDestroy() override {
    if (defaultManager == this) defaultManager = nullptr;
  }
};
