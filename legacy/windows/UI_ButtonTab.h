#pragma once
// One tab of the range menu's bottom bar, with the panel it opens.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine
class GUI_Button;

class UI_ButtonTab : public engine::Behaviour {
 public:
  enum class UIType { GameLevel = 0, About = 1, Battle = 2, Arsenal = 3, Store = 4 };

  engine::Color highlightColor = engine::Color::white();
  engine::Color standardColor = engine::Color::white();
  engine::Ref<engine::ui::Image> background;
  engine::Ref<engine::ui::Image> iconImage;
  engine::Ref<GUI_Button> button;
  /// Child "Name".
  engine::Ref<engine::GameObject> nameUI;
  /// Child "Icon" (its child "IconImage" is the picture).
  engine::Ref<engine::ui::RectTransform> iconUI;
  int m_id = 0;
  UIType uiType = UIType::GameLevel;

  /// The open tab's look: highlight colour, name shown, full-size white icon.
  void Highlight();
  /// A closed tab's look: plain colour, no name, a smaller grey icon.
  void ClearHighlight();

  void Awake() override;
};
