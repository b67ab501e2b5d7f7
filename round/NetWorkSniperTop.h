#pragma once
// The duel's top bar: both sides' avatars, names and flags, the card's distance, the points of the
// round in play, the shot timer, a row of cup slots per side filled round by round, and each
// side's emote bubble. It also picks the computer opponent's reactions to the shots.
#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tweener.h"
#include "round/FaceShowType.h"
#include "round/SettlementMode.h"

namespace engine {
class GameObject;
class Sprite;
namespace ui {
class Image;
class RawImage;
class Text;
}  // namespace ui
}  // namespace engine

class NetWorkSniperTop : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::RawImage> _selfHeadImg, _enemyHeadImg;
  engine::Ref<engine::ui::Text> _selfNameTxt, _enemyNameTxt;
  engine::Ref<engine::ui::Image> _selfCountryImg, _networkPlayerCountryImg;
  engine::Ref<engine::ui::Text> _nowScoreVsTxt;
  engine::Ref<engine::ui::Image> _timeReducingDownImg;
  engine::Ref<engine::ui::Text> _distanceTxt;
  engine::Ref<engine::GameObject> _selfPlayerShowFace, _networkPlayerShowFace;

  int selfPlayerPoint = 0, networkPlayerPoint = 0;
  /// The cup image of every slot of each row, in round order (sorted by name).
  std::vector<engine::Ref<engine::ui::Image>> _selfPlayerWinCupTips, _networkPlayerWinCupTips;
  int selfPlayerIndex = 0, networkPlayerIndex = 0;

  /// Adds a shot's points while its side's turn counter allows, or (a new round) clears them.
  void UpdateScore(int score, bool isSelfScore, bool isNewRound);
  void UpdateTimeReducingDownFillAmount(float value);
  /// Maybe shows the computer's reaction to a shot, 2 to 4 s later.
  void AIFaceShow(bool isSelf, int hittedNum);
  /// The computer's face for a shot by `isSelf`'s side scoring `hittedNum`; false for none.
  static bool AIFaceFor(bool isSelf, int hittedNum, FaceShowType& face);
  void ShowFace(bool isSelf, FaceShowType face);
  /// Fills the round's slot of one side when its flying cup has landed.
  void UpdateVictoryTimes(SettlementMode roundMode, std::function<void()> callBack, bool isSelf);
  engine::Vector3 GetSelfNextCupPosition() const;
  engine::Vector3 GetNetWorkNextCupPosition() const;
  void LoadHeadImgSuccess();
  /// The fixed information: names, avatars, flags and the distance.
  void InitNoChangeInfo();
  /// Shows a sprite's picture on a raw image (an avatar).
  static void ShowSprite(engine::ui::RawImage* image, engine::Sprite* sprite);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void GiveCup(std::vector<engine::Ref<engine::ui::Image>>& row, int& index, std::function<void()> callBack);
  void CupDoWinAnimation(engine::ui::Image* target, std::function<void()> callBack);
  void ShowNoCup(const std::vector<engine::Ref<engine::ui::Image>>& row, int index);
  void RedrawScore();
  tween::Tweener shake_;
};
