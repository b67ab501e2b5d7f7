#pragma once
// A screen layer: the windows placed on it, most recent on top.
#include <vector>

#include "app/windows/UIType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class UIBaseWindow;

class GameUIRoot : public engine::Component {
 public:
  std::vector<engine::Ref<UIBaseWindow>> windowStack;

  void Push(UIType type, bool onEnter);
  void Pop(bool onExit);
  void Replace(UIType type);
  void Clear();
  void SetCameraBlurRadius(UIType uiType);

  void Awake() override;
};
