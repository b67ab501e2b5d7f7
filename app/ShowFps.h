#pragma once
// A frame-rate readout measured on real time.
#include "platform/engine/Component.h"

class ShowFps : public engine::Component {
 public:
  float UpdateInterval = 0.1f;
  bool Show = false;
  float fps() const { return _fps; }

  void OnEnable() override;
  void Update() override;

 private:
  double _lastInterval = 0;
  int _frames = 0;
  float _fps = 0;
};
