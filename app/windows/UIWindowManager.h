#pragma once
// Builds each window on first use in a scene and hands out the same one until the scene ends.
#include <map>

#include "app/windows/UIType.h"
#include "platform/engine/Object.h"

class UIBaseWindow;

class UIWindowManager {
 public:
  static UIWindowManager& GetInstance();
  static void Reset();

  std::map<UIType, engine::Ref<UIBaseWindow>> allWindowDic;

  /// The live window of that type, built when needed; none when its resource is missing.
  UIBaseWindow* GetWindow(UIType type);
};
