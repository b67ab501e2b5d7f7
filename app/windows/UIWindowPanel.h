#pragma once
// The wrapper every window sits in; the stacks move panels between screen layers.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

class UIBaseWindow;

class UIWindowPanel : public engine::Component {
 public:
  engine::Ref<UIBaseWindow> uiwindow;
  /// The panel's own background image (its child "Image_Bg").
  engine::Ref<engine::GameObject> bgImage;

  void Init(UIBaseWindow* window);
  void OnEnter(engine::Transform* layer, bool onEnter);
  void OnExit(bool onExit);
  void ShowBg();
  void HideBg();

  void Awake() override;
};
