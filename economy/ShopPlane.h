#pragma once
// The shop window. Only the section scroll the lobby's tab bar uses is here so far.
#include "app/windows/UIBaseWindow.h"
#include "data/ShopBeSoldType.h"

class ShopPlane : public UIBaseWindow {
 public:
  /// The goods kind scrolled to (coins at the top).
  ShopBeSoldType currentSection = ShopBeSoldType::Coin;
  void ChangeContentParentTrans(ShopBeSoldType type);
};
