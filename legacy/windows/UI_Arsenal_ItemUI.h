#pragma once
// One item's button on an arsenal page: its icon, and "Lock", "Bullet" or "Eauipped".
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class GUI_Button;
class GUI_Materials;

class UI_Arsenal_ItemUI : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> iconImage;
  engine::Ref<GUI_Button> button;
  engine::Ref<engine::ui::Text> statusText;
  engine::Ref<engine::GameObject> lockUI, unlockUI;
  /// Index of its item in the page's list.
  int m_itemData = 0;
  int m_ID = 0;
  engine::Ref<GUI_Materials> guiMaterials;

  void Update() override;
};
