#pragma once
// One row of the leaderboard: place, flag, avatar, name and value of a player, the profile
// parts filled from the profile cache.
#include "lobby/PlayerScore.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "social/Profile.h"

namespace engine::ui {
class Image;
class RawImage;
class Text;
}  // namespace engine::ui

class LeaderBoardItem : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> _withRecordRankImg;
  engine::Ref<engine::ui::Text> _rankNumTxt;
  engine::Ref<engine::ui::Image> _countryImg;
  engine::Ref<engine::ui::RawImage> _headRawImg;
  engine::Ref<engine::ui::Text> _playerNameTxt, _rankItemCountTxt;
  int _selfRankNum = 1;
  PlayerScore _currPlayerScore;

  void Init(const PlayerScore& pfpi, int rank);
  void UpdatePlayFabInfo();
  void OnUserProfileUpdated(Profile profile);
  void Clear();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Find();
  bool found_ = false;
};
