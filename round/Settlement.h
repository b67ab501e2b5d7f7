#pragma once
// The result window of a level scene. After a single-player level or a challenge attempt it shows
// the score, the time and the medal, pays the medal's coins (a tenth on a replay), offers a video
// that pays them once more, the ad removal, the challenge button and the ways back to the lobby.
#include <memory>
#include <string>

#include "app/windows/UIBaseWindow.h"
#include "economy/AdsState.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "round/LocalSettlementInfo.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class Settlement : public UIBaseWindow {
 public:
  /// The result window of the running level scene (the last one created).
  static engine::Ref<Settlement> Instance;

  engine::Ref<engine::GameObject> _singleSettlement, _networkSettlement;
  engine::Ref<engine::ui::Text> _txtWin, _txtLose, _txtChallengeTitle;
  engine::Ref<engine::ui::Text> _txtScore, _txtTime;
  engine::Ref<engine::ui::Image> _winMedal;
  engine::Ref<engine::GameObject> _winMedalShining;
  engine::Ref<engine::ui::Image> _medalBling;
  engine::Ref<engine::GameObject> _loseMedal, _redHeart, _loseEnergy;
  engine::Ref<engine::ui::Text> _txtGold, _txtSilver, _txtBronze;
  engine::Ref<engine::GameObject> _singleBottomPlane;
  engine::Ref<engine::ui::Image> _singleBg;
  engine::Ref<engine::GameObject> _singleTable;
  engine::Ref<engine::ui::Text> _txtCoinReward;
  engine::Ref<engine::ui::Button> _returnBtn, _nextBtn, _returnChallengeBtn;
  engine::Ref<engine::GameObject> _txtNext, _txtContinue;
  engine::Ref<engine::ui::Button> _challengeBtn;
  engine::Ref<engine::GameObject> _challengeTip;
  engine::Ref<engine::ui::Button> _doubleRewardBtn, _noAdsSingleBtn;
  /// The duel's own ad-removal button (hidden with the single one after the purchase).
  engine::Ref<engine::GameObject> _noAdsBtn;

  std::unique_ptr<LocalSettlementInfo> _localSettlementInfo;
  std::string _noAdsProductId;
  /// The level had been cleared before this game.
  bool isReplay = false;
  /// A signed-in player not already playing a challenge on this level.
  bool canChallenge = false;

  /// Starts the single-player (or challenge) result.
  void Init(const LocalSettlementInfo& localSettlementInfo);
  /// Starts the duel's result: the player won (more round wins), or the opponent left.
  void Init(bool isWin, bool isNetworkPlayerLeaved);
  /// The duel's outcome as handed over at its end.
  bool isNetworkWin = false, isNetworkPlayerLeaved = false;
  /// "BronzeMedal", "SilverMedal" or "GoldMedal" by score alone; also records it in the level.
  std::string GetWinMedalName();
  /// Coins for a medal: 1000, 2000, 3000 (1000 for any other name), a tenth on a replay.
  int GetRewardNum(const std::string& medel) const;
  void ShowRewardVideoResult(AdsState state);
  void OnClickWatchVideoBtn();
  void OnClickNoAdsBtn();
  void CheckIsShowRatePlane();

  void OnClickNextBtn();
  void OnClickReturnBtn();
  void OnClickReturnChallengeBtn();
  /// The stake of a challenge on this level: level × 100 + 500 coins.
  int GetLevelChallengeBet() const;
  /// The creator's score: the points, and for a game under 1000 s the time in the fraction.
  static double ChallengeScore(int points, double seconds);
  void OnClickChallengeBtn();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void CreateChallenge(int bet, const std::string& name, int points);
  bool _isCreatingChallenge = false;
  void OnPurchaseSuccessed(const std::string& id);
  void OnPurchaseFailed(const std::string& id);
  void ShowMedal(bool won);
  void TitleAnimation(bool won);
  void ShowButtons(bool won);
  void Leave();
  static engine::Routine MedalBlink(engine::Ref<Settlement> self);
};
