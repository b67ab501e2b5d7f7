/*
 * Holds the ticker's state: both lines draw from one tip list through a shared index, so each
 * refill takes the next tip whichever line asks.
 */
#pragma once
// A two-line ticker that scrolls the loading tips upward every 3 s.
#include <vector>

#include "data/GameLittleTips.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Text.h"

class LittleTip : public engine::Behaviour {
 public:
  float moveFloatY = 60;
  // Seconds per move; it stays below the three-second wait so one move ends before the next
  // begins.
  float moveTime = 0.4f;
  engine::ui::Text* _firstTipTxt = nullptr;
  engine::ui::Text* _secondTipTxt = nullptr;
  std::vector<GameLittleTips> tipsList;
  int tipIndex = 0;
  int _sysLanguage = 1;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Fill(engine::ui::Text* text);
  engine::Routine Scroll();
  void MoveEnded(engine::ui::Text* text);
};
