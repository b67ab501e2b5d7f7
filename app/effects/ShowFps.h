#pragma once
// A frame-rate readout measured on real time, drawn top-left while `Show` is set.
#include <memory>

#include "app/effects/FpsLabel.h"
#include "platform/engine/Component.h"

class ShowFps : public engine::Component {
 public:
  float UpdateInterval = 0.1f;
  bool Show = false;
  float fps() const { return _fps; }
  /// The readout on screen; none while it is not shown.
  engine::ui::Text* label() const { return _label.text(); }

  void OnEnable() override;
  void Update() override;
  void OnDisable() override { _label.Hide(); }

 private:
  double _lastInterval = 0;
  int _frames = 0;
  float _fps = 0;
  FpsLabel _label{0, 0, 20, engine::Color::white()};
};
