#pragma once
// The content of the details window: one challenge in full, its ranked participants (up to 20),
// the player's own row, join, join again and the claim.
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
class Text;
}  // namespace engine::ui
class ChallengeMatchPlayerItem;

class GlobalChallengeMatchDetailsItem : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> titleText, matchName, matchTotalPlayer, matchTotalBet, matchPerBet;
  engine::Ref<engine::GameObject> loadingImage, joinMatchPlane, matchPlayerListParent, noJoinedPlayer;
  engine::Ref<engine::ui::Button> joinMatchBtn, retryMatchBtn, getRewardBtn;
  engine::Ref<ChallengeMatchPlayerItem> selfChallengeItem;
  std::shared_ptr<MatchSummary> matchSummaryData;
  bool isMatchFinished = false;
  std::vector<engine::Ref<ChallengeMatchPlayerItem>> challengePlayerList;
  /// A join is under way: further presses are ignored.
  bool isInRetry = false;

  /// Shows one challenge under the name given.
  void DoInit(std::shared_ptr<MatchSummary> summary, const std::string& name);
  void SetTopPlayers(const MatchSummary::PlayerMap& players);
  void OnJoinMatchBtnClicked();
  void OnGetRewardBtnClicked();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Find();
  void CountDown();
  bool found_ = false;
  engine::DateTime deadline_;
  match::MatchWatch updates_;
};
