#pragma once
// The gift window: two tabs, the inbox and the ask-or-send panel; it opens on the latter.
#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Toggle;
}
}  // namespace engine

class GiftPlane : public UIBaseWindow {
 public:
  static engine::Ref<GiftPlane> Instance;

  engine::Ref<engine::ui::Toggle> _outBoxToggle, _inBoxToggle;
  engine::Ref<engine::GameObject> _inBoxPanel, _askOrSendPanel;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnToggle(bool on, engine::GameObject* show, engine::GameObject* hide);
};
