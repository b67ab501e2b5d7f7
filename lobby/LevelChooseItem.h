#pragma once
// One card of the duel carousel: a duel level's entry cost, its prize and a made-up count of
// players online; pressed, dragged and tapped to move the carousel or to choose the level.
#include "data/ClassicLevelInfo.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/tween/Tweener.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class LevelChooseItem : public engine::Behaviour,
                        public engine::ui::IPointerDownHandler,
                        public engine::ui::IPointerUpHandler,
                        public engine::ui::IDragHandler {
 public:
  engine::Ref<engine::ui::Text> _costNumTxt, _reawardNumTxt, _onLinerPlayerNumTxt;
  engine::Ref<engine::ui::Button> _watchVideoForFreePlayBtn;
  int _levelItemIndex = 1;
  ClassicLevelInfo _cli;
  int _currentPlayerNum = 0;
  bool _isBig = false;
  bool _isdrag = false;
  bool _isContinueDrag = true;
  tween::Tweener _doLocalScale;

  void AddBtnListener();
  void Init(const ClassicLevelInfo& cli, int index);
  void CurrentItemOn(bool isOn);
  void DoAnimation(bool isBig, float duration);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(engine::ui::PointerEventData& data) override;
  void OnPointerUp(engine::ui::PointerEventData& data) override;
  void OnDrag(engine::ui::PointerEventData& data) override;

 private:
  void FindChildren();
  void OnClickVideo();
  void RefreshPlayerCount();
  void SchedulePlayerCount();
  bool found_ = false;
};
