/*
 * Hosts the details item of one challenge and switches between it and the notice that the
 * challenge is gone. Init hands the summary to the item; after a claim the item calls back through
 * the static instance and the notice appears.
 */
#include "match/GlobalChallengeMatchDetailsPlane.h"

#include "app/utility/GameUtility.h"
#include "match/GlobalChallengeMatchDetailsItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

engine::Ref<GlobalChallengeMatchDetailsPlane> GlobalChallengeMatchDetailsPlane::instance;

void GlobalChallengeMatchDetailsPlane::Awake() {
  instance = this;
  challengeDetailItem = gameObject()->GetComponentInChildren<GlobalChallengeMatchDetailsItem>(true);
  if (engine::Transform* t = GameUtility::FindDeepChild(gameObject(), "GameRemoved")) gameRemoved = t->gameObject();
}

void GlobalChallengeMatchDetailsPlane::OnEnable() {
  if (challengeDetailItem) challengeDetailItem->gameObject()->SetActive(true);
  if (gameRemoved) gameRemoved->SetActive(false);
}

void GlobalChallengeMatchDetailsPlane::OnDestroy() {
  // Only the registered window clears the pointer, so a newer window that has already put itself
  // there stays reachable.
  if (instance == this) instance.reset();
}

void GlobalChallengeMatchDetailsPlane::Init(std::shared_ptr<MatchSummary> summary, const std::string& name) {
  matchSummaryData = summary;
  matchName = name;
  if (challengeDetailItem) {
    // Activated before DoInit, which starts watching for updates only on an active item. A claim
    // may have hidden it earlier.
    challengeDetailItem->gameObject()->SetActive(true);
    challengeDetailItem->DoInit(std::move(summary), name);
  }
  if (gameRemoved) gameRemoved->SetActive(false);
}

void GlobalChallengeMatchDetailsPlane::MatchItemRemoved() {
  if (gameRemoved) gameRemoved->SetActive(true);
}

ENGINE_REGISTER_COMPONENT(GlobalChallengeMatchDetailsPlane, [](auto& t) { t.template Base<UIBaseWindow>(); });
