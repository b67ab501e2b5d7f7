#pragma once
// The result window of a level scene. After a single-player level or a challenge attempt it shows
// the score, the time and the medal, pays the medal's coins (a tenth on a replay), offers a video
// that pays them once more, the ad removal, the challenge button and the ways back to the lobby.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/windows/UIBaseWindow.h"
#include "economy/AdsState.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "round/LocalSettlementInfo.h"
#include "round/SettlementMode.h"

class GoldCoinHeap;
class RoundItemScore;

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class RawImage;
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

  // ---- the duel ----
  engine::Ref<engine::GameObject> _judgeSettlement, _realSettlement, _roundItemParent, _matchTablePlane;
  engine::Ref<engine::ui::Image> _selfCupImg, _networkCupImg, _matchBg;
  engine::Ref<engine::ui::Text> _txtJudgeTitle;
  engine::Ref<GoldCoinHeap> _goldCoinHeap;
  engine::Ref<engine::GameObject> _selfPlayerCoin, _networkPlayerCoin;
  engine::Ref<engine::ui::Text> _txtSelfPlayerCostNum, _txtNetworkPlayerCostNum, _txtRewardNumGray, _txtRewardNumWhite;
  engine::Ref<engine::ui::RawImage> _selfHead, _networkHead;
  engine::Ref<engine::ui::Text> _txtSelfName, _txtNetworkName;
  engine::Ref<engine::ui::Image> _selfCountry, _networkCountry;
  engine::Ref<engine::ui::Button> _networkLeaveBtn, _replayAgainBtn, _doubleRewardBtnNet;
  /// The judging rows, in child order: row i shows round i + 1.
  std::vector<engine::Ref<RoundItemScore>> _listRoundItemScore;

  /// The pot: twice the entry cost.
  int _netTotalRewardNum = 0;
  std::map<int, std::vector<int>> _roundScoreDict;
  /// The round being judged, from 0.
  int _roundNum = 0;
  int selfCupNum = 0, netWorkCupNum = 0;
  bool _isSelfWin = false;
  bool _isDoJudgeResultAnimation = false, _isDoWinAnimation = false;
  bool _isStartCoinNumChanged = false;
  float _totalCoinChangeNum = 0, _playerChangeCoinNum = 0;
  float num = 0, num2 = 0;
  engine::Ref<engine::ui::Text> _winnerTxt;
  int _matchSceneIndex = 1;
  /// This window shows a duel; its pot, match count and pool record are settled (once).
  bool isDuel = false, isDuelSettled = false;

  /// One judging step: the next round's cups and row, or the outcome when none is left.
  void DealJudgeSettlement(bool isAddRoundNum);
  void SettlemntCupAnimation(engine::ui::Image* targetDoScale, int cupNum, int selfScore, int networkScore, int roundNum,
                             SettlementMode mode, bool isDraw, bool isFromSelfWhileDraw);
  /// The player's result of round `roundIndex` (from 0): points for rounds 0-2, then distances
  /// (no shot, negative, loses; the player's checked first; nearer wins).
  static SettlementMode JudgeRound(int roundIndex, int self, int network);
  /// Judges the table as the window does, over at most `rows` rounds and up to the first gap;
  /// the player wins on more cups.
  static bool JudgeDuel(const std::map<int, std::vector<int>>& table, int rows, int* selfCups = nullptr,
                        int* networkCups = nullptr);
  /// Digits in groups of three with commas, zero as an empty text ("###,###").
  static std::string FormatCoins(int value);

  void Awake() override;
  void Update() override;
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
  void SettleDuel();
  void CommitToPool();
  void DealJudgeResultAnimation();
  void DealWinAnimation();
  void ShowDuelButtons();
  void OnClickNetworkLeaveBtn();
  void OnClickReplayAgainBtn();
  static engine::Routine MedalBlink(engine::Ref<Settlement> self);
};
