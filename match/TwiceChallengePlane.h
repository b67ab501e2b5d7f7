#pragma once
// The confirm window a result screen opens before it turns the score just made into a challenge:
// the player's own name and picture, the level, the score, the stake and the 24 hours the challenge
// stays open. Sure closes it and runs the action it was given; the close button only closes it.
#include <functional>
#include <string>

#include "app/windows/UIBaseWindow.h"

namespace engine::ui {
class Button;
class RawImage;
class Text;
}  // namespace engine::ui

class TwiceChallengePlane : public UIBaseWindow {
 public:
  engine::Ref<engine::ui::Text> _levelName, _displayName, _scoreText, _ticketText, _timeText, _txt_Content;
  engine::Ref<engine::ui::RawImage> _headRawImg;
  engine::Ref<engine::ui::Button> _sureBtn, _cancelBtn;
  std::function<void()> _sureCallBack;

  /// Fills the window; every text comes ready-made from the caller.
  void Init(std::function<void()> callBack, const std::string& content, const std::string& levelName,
            const std::string& bet, const std::string& score);
  void OnClickSureBtn();
  void OnClickQuitBtn();

  void Awake() override;
};
