#pragma once
// A level scene's one window stack over "UIRootMain"; the in-round screen sits under it.
#include <vector>

#include "app/windows/UIType.h"
#include "platform/engine/Component.h"

class GameUIRoot;

class UIGameController : public engine::Component {
 public:
  /// Keeps pointing at a dead controller after its scene: test it with alive().
  static engine::Ref<UIGameController> instance;
  static UIGameController* GetInstance() { return instance.get(); }

  GameUIRoot* UIFrontMain = nullptr;
  std::vector<UIType> windowStack;

  void Push(UIType type);
  void Pop();
  void Replace(UIType type);
  void Clear();
  UIType GetCurrentUIType() const;
  void PushHttp() {}
  void PopHttp() {}

  void Awake() override;
  void Start() override;
  void OnDisable() override;
};
