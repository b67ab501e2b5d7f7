#pragma once
// One expandable cell of the joined-challenge window: level, countdown or "Finished", players and
// pot; opened, the ranked participants and the player's own place; join again, claim, and the
// challenge's group chat from three players on.
#include <memory>
#include <string>
#include <vector>

#include "match/ChallengeRows.h"
#include "match/MatchSummary.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui
class ChallengeMatchPlayerItem;

class ChallengeMatchItem : public engine::Behaviour {
 public:
  static constexpr int minGroupChatPlayers = 3;
  engine::Ref<engine::ui::RectTransform> matchItemRect;
  engine::Ref<engine::ui::Button> showDetailsBtn, getRewardBtn, getRewardTitleBtn, retryBtn, groupChatBtn;
  engine::Ref<engine::GameObject> matchPlayerListParent, loadingImage, matchStatusObj, arrowKai, arrowGuan, detailObj;
  engine::Ref<engine::ui::Text> matchStatus, challengeLevel, totalPlayers, totalBet, getRewardTitleText;
  engine::Ref<ChallengeMatchPlayerItem> selfChallengeItem;
  std::shared_ptr<MatchSummary> currMatchData;
  bool isMatchFinished = false, canRetry = false, requestFinish = false, isShowDetails = false, isInRetry = false;
  float heightMin = 163, heightMax = 640;
  std::shared_ptr<PlayerData> selfPlayerData;
  int currentRank = -1;
  std::vector<engine::Ref<ChallengeMatchPlayerItem>> challengePlayerList;

  /// Sets the cell up for one joined challenge on the finished (true) or running tab.
  void Init(const std::string& matchId, bool isFinished);
  void SetTopPlayers(const MatchSummary::PlayerMap& players);
  void OnShowDetailsBtnClicked();
  void OnRetryBtnClicked();
  void OnGetRewardBtnClicked();
  void OnGroupChatBtnClicked();

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Find();
  void CountDown();
  void SetHeight(float height);
  bool found_ = false;
  engine::DateTime deadline_;
  match::MatchWatch updates_;
};
