#pragma once
// The single-player top bar: the bronze score, bullets left, the score against gold on a bar with
// three medal stars, and the clock. It gives the round its bullets and ends the game when the last
// one has been used.
#include <array>
#include <vector>

#include "data/LocalGameLevelInfo.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class LocalSniperStar;

class LocalSniperTop : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> _targetScoreTxt;
  engine::Ref<engine::ui::Text> _totalBulletNumTxt;
  engine::Ref<engine::ui::Text> _nowScoreTxt;
  engine::Ref<engine::ui::Image> _scoreImage_Slider;
  engine::Ref<engine::ui::Text> _costTimeValue;
  std::vector<engine::Ref<LocalSniperStar>> _starList;
  LocalGameLevelInfo _lgi;
  int _targetScore = 0;
  int _bulletNum = 0;
  int _nowScore = 0;
  std::array<int, 3> _eachStarTargetScore{0, 0, 0};

  /// Sets up the bar for the round's level and gives the round its bullets.
  void Init(const LocalGameLevelInfo& lgi);
  void UpdateScore(int getScoreNum, bool noNeedBullet);
  /// Shows the current bullet count (after the add-bullet prop).
  void ChangeBulletNum();
  void InitStarPosition();
  void Score2StarAnimation();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  int Gold() const { return _eachStarTargetScore[2]; }
  void ShowBullets();
  static engine::Routine PointsSound(int score);
  static engine::Routine ScoreGot(int score);
};
