#pragma once
// Sizes its own rectangle to the content's minimum or preferred size, per axis.
#include "platform/engine/Component.h"

namespace engine::ui {

class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit() const { return fit_[0]; }
  void SetHorizontalFit(FitMode m);
  FitMode verticalFit() const { return fit_[1]; }
  void SetVerticalFit(FitMode m);

  void SetLayoutHorizontal() { Fit(0); }
  void SetLayoutVertical() { Fit(1); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Fit(int axis);
  void SetDirty();
  FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace engine::ui
