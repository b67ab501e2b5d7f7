#pragma once
// The lobby's tab bar: opens the main screens, marks the current tab, shows a back button over a
// screen other than the lobby window and an offline notice.
#include <map>

#include "app/windows/UIType.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Button.h"

class BottomButtonControl : public engine::Component {
 public:
  static BottomButtonControl* Instance;

  engine::Vector2 _normalSize{150, 120};
  engine::Vector2 _bigSize{150, 140};
  float _bigScale = 1.1f;
  float _yUpNum = 18;
  bool isSelectedToBig = false;
  engine::ui::Button* _button_LikeOrReturn = nullptr;
  engine::ui::Button* _button_Gift = nullptr;
  engine::ui::Button* _button_Fight = nullptr;
  engine::ui::Button* _button_Equip = nullptr;
  engine::ui::Button* _button_Shop = nullptr;
  engine::ui::Button* _button_back = nullptr;
  engine::GameObject* _offlineFriendTips = nullptr;
  std::map<int, engine::ui::Button*> _index2ButtonDic;
  int _oldButtonIndex = 3;
  int _gameLanguage = 1;

  int CurrentButtonIndex() const { return _currentButtonIndex; }
  void SetCurrentButtonIndex(int index);
  void CurrentUIType(UIType type);
  void UpdateChooseBtnIndexState();
  void IsShowBackBtn(bool isShow);
  void OnPlayerOffline();
  void SetBtnPosition();
  /// How many times the tabs were redrawn (tests).
  int redrawCount() const { return redrawCount_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnClickGiftBtn();
  int _currentButtonIndex = 3;
  int redrawCount_ = 0;
};
