#pragma once
// Drives a list view from a UI scroll rect on the same object: the viewport's height is the list's
// view, the scroll rect's content holds the cells and is sized to the list, and scrolling either
// way (a drag, or code jumping the list) keeps the two in step.
#include "platform/engine/Behaviour.h"

namespace listview {

class ListView;

class ListViewScrollRect : public engine::Behaviour {
 public:
  void Awake() override;
  void LateUpdate() override;
  /// Brings the list and the scroll rect into step now.
  void Sync();

 private:
  float lastScroll_ = -1;
  float lastContentY_ = -1;
};

}  // namespace listview
