#pragma once
// One offer of the range's store: a booster, how many come with it, and its price.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class GUI_Button;

class UI_Store_ItemUI : public engine::Behaviour {
 public:
  engine::Ref<GUI_Button> buyButton;
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Text> price, itemName, getCount;
  /// Index of its offer.
  int m_data = 0;
};
