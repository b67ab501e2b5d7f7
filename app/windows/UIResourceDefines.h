#pragma once
// Where each window's template lies.
#include <map>
#include <string>

#include "app/windows/UIType.h"

class UIResourceDefines {
 public:
  static const std::map<UIType, std::string> windowPrefabPathDic;
  static constexpr const char* UIRelativePath = "UIInterface/";
  /// "Prefabs/UIWindows/" + name for the friends list and chat, "UIInterface/" + name otherwise;
  /// "" for UnKnown, which has no window.
  static std::string GetUIPrefabPath(UIType uiType);
};
