#pragma once
// One slot of a lucky-draw disc: a wedge frame with the prize's amount and icon near the rim.
#include "data/LuckDrawInfo.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class LuckDrawItem : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> _frameImg;
  engine::Ref<engine::ui::Text> _numTxt;
  engine::Ref<engine::ui::Image> _typeImg;

  /// Shows row `info` in slot `index` of a wheel of `wheel`'s kind (frames alternate by index).
  void UpdateItem(const LuckDrawInfo& info, int index, LuckDrawType wheel);

  void Awake() override;
};
