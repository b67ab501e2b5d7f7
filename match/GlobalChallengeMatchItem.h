#pragma once
// One cell of the challenge list: name, countdown or "Finished", players, pot, entry bet, the best
// three and the player's own row; join, join again, claim, and the details on a tap. The list window
// hands its cells from entry to entry as the list scrolls.
#include <memory>
#include <string>

#include "match/ChallengeRows.h"
#include "match/MatchSummary.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Object.h"
#include "platform/listview/CellView.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
class ChallengeMatchPlayerItem;

class GlobalChallengeMatchItem : public listview::CellView {
 public:
  engine::Ref<engine::ui::Text> titleText, matchName, matchTotalPlayer, matchTotalBet, matchPerBet;
  engine::Ref<engine::GameObject> loadingImage;
  engine::Ref<engine::ui::Button> joinMatchBtn, retryMatchBtn, getRewardBtn, ShowDetailPlaneBtn;
  engine::Ref<ChallengeMatchPlayerItem> topChallengeItem, secondChallengeItem, thirdChallengeItem, selfChallengeItem;
  engine::Ref<engine::GameObject> topChallengeMessage, topChallengeNobody, secondChallengeMessage,
      secondChallengeNobody, thirdChallengeMessage, thirdChallengeNobody, selfMessage;
  std::shared_ptr<MatchSummary> matchSummaryData;
  bool isMatchFinished = false;
  bool initRetried = false;
  std::string nameText;
  int nowGlobalLevel = 0, nowChallengeLevel = 0;
  bool isInRetry = false;

  /// The global tab's set-up: summary (with its best players watched), one retry 1 s later.
  void DoInit(const std::string& matchId);
  /// The joined tab's set-up: no retry, finished by deadline or player limit.
  void Init(const std::string& matchId);
  void SetTopPlayers(const MatchSummary::PlayerMap& players);
  void OnJoinMatchBtnClicked();
  void OnGetRewardBtnClicked();
  void OnDetailBtnClicked();

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Find();
  /// The cell now shows `matchId`: what it held of another challenge goes, and only that
  /// challenge's answers are taken.
  void Begin(const std::string& matchId);
  void SetUp(std::shared_ptr<MatchSummary> summary, bool joinedTab);
  void CountDown();
  bool found_ = false;
  engine::DateTime deadline_;
  std::string shownId_;
  match::MatchWatch updates_;
};
