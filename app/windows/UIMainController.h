#pragma once
// The lobby scene's window stacks: the main stack of full screens over the front and back layers,
// and the dialog stack over the help layer. It also picks the first lobby screen.
#include <functional>
#include <vector>

#include "app/windows/UIType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

class GameUIRoot;

class UIMainController : public engine::Behaviour {
 public:
  static UIMainController* instance;

  GameUIRoot* uiRootBack = nullptr;
  GameUIRoot* uiRootFrontMain = nullptr;
  GameUIRoot* uiRootHelp = nullptr;
  std::vector<UIType> windowStack;
  std::vector<UIType> httpWindowStack;

  void Push(UIType type);
  void Pop();
  void PopTo(UIType type);
  void Replace(UIType type);
  void HttpPush(UIType type);
  void HttpPop();
  void PopToHttp(UIType type);
  void Clear();
  UIType GetCurrentUIType() const;
  UIType GetCurrentHTTPUIType() const;
  void DelayTimeCallBack(float time, std::function<void()> callback);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine DelayRoutine(float time, std::function<void()> callback);
};
