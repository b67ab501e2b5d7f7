#pragma once
// Fades a whole widget tree: every graphic below keeps its own alpha times the group's.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Graphic.h"

class GUI_Alpha : public engine::Component {
 public:
  struct AlphaInfo {
    engine::Ref<engine::ui::Graphic> graphic;
    float startAlpha = 1;
  };
  float _alpha = 1;
  std::vector<AlphaInfo> alphaInfos;

  float alpha() const { return _alpha; }
  /// Applied only when it changes.
  void SetAlphaValue(float a);
  /// Applies the current alpha again.
  void SetAlpha();

  void Awake() override { Collect(); }
  void OnTransformChildrenChanged() override { Collect(); }

 private:
  void Collect();
};
