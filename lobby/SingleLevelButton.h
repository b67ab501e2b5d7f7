#pragma once
// One level of the map: its frame (passed, current or locked), number, medal, and the tap that
// opens the level card or, on a locked level, plays the lock animation.
#include <map>

#include "data/LocalGameLevelInfo.h"
#include "data/SingleLevelRecordType.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

class SingleLevelButton : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> _levelStateSprite;
  engine::Ref<engine::ui::Button> _levelBtn;
  engine::Ref<engine::Animator> _btnClickAnimator;
  engine::Ref<engine::ui::Text> _levelNum;
  engine::Ref<engine::ui::Text> _numberChoice;
  engine::Ref<engine::GameObject> _choiceObj;
  engine::Ref<engine::ui::Image> _starImg;
  int _levelIndex = 0;
  bool _isCreateBtn = false;
  bool _isLocked = true;
  SingleLevelRecordType _singleRecordType = SingleLevelRecordType::Null;
  int _currentLevel = 1;
  int _totalLevel = 0;
  /// 1 passed, 2 current, 3 locked.
  int _frameState = 3;

  int LevelIndex() const { return _levelIndex; }
  /// The first set shows the level (frame, number, lock, medal); later sets only store it.
  void SetLevelIndex(int level);
  void OnClick();

  void Awake() override;

 private:
  void ApplyLevel();
  void ShowMedal();
};
